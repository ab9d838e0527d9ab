#!/usr/bin/env bash
# Runs scripts/check-layers.sh on a copy of the source tree: the copy passes;
# an include planted across the layers, or of a host header outside
# platform/, fails it with the file and line named, and so does a host call
# outside platform/, in the tests too; the tests may include anything.
set -euo pipefail
source_dir=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

cd "$source_dir"
# The sources and scripts, not the build folders.
find . \( -path './.*' -o -type d -exec test -f '{}/CMakeCache.txt' \; \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' \) -print0 |
    xargs -0 cp --parents -t "$copy"
cd "$copy"

failures=0
expect() { # expect pass|fail TEXT: the check's outcome, and a text its output holds
    local want=$1 text=$2 output status=0
    output=$(bash scripts/check-layers.sh "$copy" 2>&1) || status=$?
    if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; }; then
        echo "FAILED: expected the check to $want ($text); it said:"
        echo "$output"
        failures=$((failures + 1))
    elif ! grep -qF -- "$text" <<<"$output"; then
        echo "FAILED: the output does not name \"$text\"; it said:"
        echo "$output"
        failures=$((failures + 1))
    fi
}

expect pass "every include and host call keeps to the layers"

cp scene/sphere.cpp sphere.saved
sed -i '3i #include "modeller/view.h"' scene/sphere.cpp
expect fail 'scene/sphere.cpp:3: scene may not include "modeller/view.h"'
mv sphere.saved scene/sphere.cpp

cp compiler/precompile.cpp precompile.saved
sed -i '2i #include <unistd.h>' compiler/precompile.cpp
expect fail 'compiler/precompile.cpp:2: <unistd.h> is a host header'
mv precompile.saved compiler/precompile.cpp

cp tests/support/fnv1a.h fnv1a.saved
echo 'inline const char* home() { return std::getenv("HOME"); }' >>tests/support/fnv1a.h
expect fail 'tests/support/fnv1a.h:'
expect fail 'getenv() is a host call'
mv fnv1a.saved tests/support/fnv1a.h

echo '#include <unistd.h>' >>tests/support/fnv1a.h
echo '#include "modeller/view.h"' >>tests/support/fnv1a.h
expect pass "every include and host call keeps to the layers"

[ $failures -eq 0 ] && echo "check-layers: every case as expected"
exit $((failures > 0))
