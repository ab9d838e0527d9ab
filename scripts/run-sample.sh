#!/usr/bin/env bash
# The main job: builds Lumo and starts LUMO on the bundled sample world, from
# samples/. With a display it opens the window and you drive it; without one
# it plays samples/sample.script headless (compile, turn and zoom the view,
# render with each of the four renderers, quit) and says where the pictures
# are; so it does when the display is set but cannot be opened. Arguments
# are passed to LUMO (driver and mode, e.g. "VESA 800").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
lumo="$root/build/modeller/lumo"
if [ ! -x "$lumo" ]; then
    echo "run-sample: lumo is not built yet"
    exit 1
fi
cd samples

display=${LUMO_DISPLAY:-}
if [ -z "$display" ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        display=window
    else
        display=headless
    fi
fi

if [ "$display" = window ] && [ -z "${LUMO_SCRIPT:-}" ]; then
    echo "run-sample: LUMO opens its window on samples/WORLD.WLD."
    echo "  Compile, then Move (drag with the left button; the right button changes"
    echo "  the mode; any key ends it) and Render. File > Quit ends LUMO."
    echo "  The editor: Options > Editor, e.g. $root/build/editor/leditor"
    # LUMO's messages still reach the terminal; a copy tells whether its
    # window could not be opened at all.
    errors=$(mktemp)
    trap 'rm -f "$errors"' EXIT
    status=0
    { LUMO_DISPLAY=window "$lumo" "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2; } 3>&1 || status=$?
    if [ "$status" -ne 3 ] || ! grep -q "could not be opened" "$errors"; then
        exit "$status"
    fi
    echo "run-sample: no display can be opened, so LUMO runs headless on the sample script."
fi

# Headless: the sample script drives LUMO.
shots="$root/samples/screenshots"
mkdir -p "$shots"
rm -f sample-*.bin "$shots"/*.png
status=0
LUMO_DISPLAY=headless LUMO_SCRIPT="$root/samples/sample.script" LUMO_SCREENSHOT_DIR="$shots" \
    "$lumo" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "run-sample: lumo ended with status $status"
    exit "$status"
fi
echo
echo "run-sample: the pictures (TraceImage files, 320 x 240, one per renderer):"
for picture in sample-first.bin sample-recursive.bin sample-supersample.bin sample-intelligent.bin; do
    [ -f "$picture" ] && echo "  $root/samples/$picture"
done
echo "run-sample: screenshots of the session: $shots/"
if [ -x "$root/build/converters/pixtor" ]; then
    echo "run-sample: convert a picture to BMP with: (cd samples && ../build/converters/pixtor sample-recursive.bin)"
fi
if [ -x "$root/build/viewer/okula" ]; then
    echo "run-sample: show one with: (cd samples && ../build/viewer/okula sample-recursive.bin)"
fi
