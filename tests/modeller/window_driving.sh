# What the window drivers share; sourced by them, with $0 the driver.

# Waits (at most about 20 s) until the command succeeds.
wait_for() {
    for _ in $(seq 400); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    echo "$(basename "$0"): gave up waiting for: $*" >&2
    return 1
}
# Lets lumo take the events sent so far and draw.
settle() { sleep 0.4; }

# The window's own libraries keep memory until exit; that is not lumo's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# Waits for the window of lumo (process $1) and focuses it; its id in $wid.
# Ends the driver when no window comes.
focus_window() {
    wid=$(timeout 20 xdotool search --sync --name '^LUMO$' | head -1)
    if [ -z "$wid" ]; then
        echo "$(basename "$0"): no window" >&2
        kill "$1"
        exit 1
    fi
    xdotool windowfocus --sync "$wid"
    settle
}
