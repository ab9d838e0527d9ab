#!/usr/bin/env bash
# What LUMO and OKULA cost while they wait in their windows: each runs on an
# X server of its own (Xvfb), LUMO at its main screen and OKULA showing a
# picture, and the CPU time each uses over 10 s of waiting is reported, with
# its thread count. Run from the build folder's parent: bench/window_idle.sh
# [BUILD] (default build).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
lumo=$build/modeller/lumo
okula=$build/viewer/okula
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A TraceImage of 320 x 240 pixels: ramps of red, green and blue.
python3 - "$work/PICTURE.BIN" << 'EOF'
import struct, sys
w, h = 320, 240
rows = b''.join(struct.pack('<HHH', x * 12, y * 17, (x + y) * 7) for y in range(h) for x in range(w))
open(sys.argv[1], 'wb').write(struct.pack('<HH', w, h) + rows)
EOF

# CPU nanoseconds of every thread of process $1.
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }

measure() {
    local name=$1
    shift
    # Xvfb takes the first free display and says which.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
    local server=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    local n
    n=$(head -1 "$work/display")
    (cd "$work" && DISPLAY=":$n" LUMO_DISPLAY=window exec "$@" > /dev/null 2>&1) &
    local program=$!
    sleep 3 # started, drawn, waiting
    local before after
    before=$(cpu "$program")
    sleep 10
    after=$(cpu "$program")
    echo "$name: $(((after - before) / 1000000)) ms of CPU over 10 s of waiting," \
        "$(ls /proc/"$program"/task | wc -l) threads"
    kill "$program" "$server"
    wait "$program" "$server" 2> /dev/null || true
}

measure "LUMO at its main screen" "$PWD/$lumo"
measure "OKULA showing a picture" "$PWD/$okula" PICTURE.BIN
measure "OKULA showing a 24-bit picture" "$PWD/$okula" PICTURE.BIN VESA VESA640H
