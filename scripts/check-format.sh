#!/usr/bin/env bash
# Fails when a C++ source file of the project is not formatted as
# .clang-format says; lists the files that are not. It says first what it
# checks, since the check takes a while.
set -euo pipefail
cd "$(dirname "$0")/.."
count=$(git ls-files -- '*.cpp' '*.h' | wc -l)
echo "check-format: checking the $count C++ files of the repository (*.cpp, *.h) against" \
    ".clang-format with $(clang-format --version | head -1), one file at a time"
unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: these files are not formatted (clang-format -i FILE):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "check-format: every source file is formatted"
