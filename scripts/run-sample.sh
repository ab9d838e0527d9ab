#!/usr/bin/env bash
# The main job: builds Lumo and starts LUMO on the bundled sample world.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/modeller/lumo ]; then
    echo "run-sample: lumo is not built yet"
    exit 0
fi
cd samples
exec ../build/modeller/lumo "$@"
