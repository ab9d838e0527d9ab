#!/usr/bin/env bash
# LUMO and OKULA in their SDL2 windows on an X server of their own (Xvfb on
# the first free display), driven by xdotool. Run in a work folder
# that holds WORLD.WLD (LUMO's world) and PICTURE.BIN (OKULA's picture):
#
#   window_host.sh clicks LUMO
#       clicks on menu titles and on the OK button of the Compile message,
#       each press and release sent at once, most of them right after the
#       motion onto the target; one line per click: "title N acted" or
#       "ok N lost" and so on.
#   window_host.sh lost-display LUMO OKULA RUNS
#       RUNS times: a program in one of four states (waiting, drawing the
#       wire frame, rendering, OKULA showing its picture), then the X server
#       ends at a random moment, in every other four runs just after a
#       SIGTERM to the program; one line per run: "run N STATE term|noterm status S ms T
#       left L writing W temporary K picture P message TEXT", T the
#       milliseconds from the end of the X server to the end of the program
#       (given up after 10 s), L 1 when the program was still there, W 1 when
#       a render was writing its picture just before, K the temporary files
#       left afterwards, P 1 when a picture file of the render is there.
#
# Every wait is bounded; what a click should show is polled for, up to a bound.
set -u
mode=$1
shift

# The window's own libraries keep memory until exit; that is not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export LUMO_DISPLAY=window
unset LUMO_SCRIPT

xserver=
start_x() {
    # Xvfb takes the first free display and says which.
    rm -f xdisplay.txt
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> xdisplay.txt > /dev/null 2>&1 &
    xserver=$!
    for _ in $(seq 200); do
        if [ -s xdisplay.txt ]; then
            export DISPLAY=":$(head -1 xdisplay.txt)"
            return 0
        fi
        sleep 0.05
    done
    echo "window_host: Xvfb did not start" >&2
    return 1
}
stop_x() {
    if [ -n "$xserver" ]; then
        kill "$xserver" 2> /dev/null
        wait "$xserver" 2> /dev/null
    fi
    xserver=
}
trap stop_x EXIT

source "$(dirname "$0")/../support/window_screen.sh"

# The program's window, waited for at most 20 s.
window_of() { timeout 20 xdotool search --sync --name "^$1\$" 2> /dev/null | head -1; }

# Lets the pointer rest where it is before the next event.
settle() { sleep 0.3; }
random_delay() { printf '0.%03d' $((RANDOM % 1000)); }

clicks() {
    local lumo=$1
    start_x || exit 1
    "$lumo" > output.txt 2> errors.txt &
    local pid=$!
    local wid
    wid=$(window_of LUMO)
    if [ -z "$wid" ]; then
        echo "window_host: no window" >&2
        kill "$pid"
        exit 1
    fi
    xdotool windowfocus --sync "$wid"
    settle
    # The pointer starts at the centre (320, 240); it rests at (320, 300).
    xdotool mousemove_relative -- 0 60
    settle
    for round in $(seq 7); do
        # The File title, clicked in the same breath as the motion onto it.
        # The File menu shows white below its title.
        xdotool mousemove_relative -- -300 -288 click 1
        if screen_shows "$wid" white 34x50+5+28 -gt 100; then
            echo "title $round acted"
        else
            echo "title $round lost"
        fi
        xdotool key Escape
        screen_shows "$wid" white 34x50+5+28 -lt 100
        # The Compile title, clicked once the pointer rests on it; the
        # message's OK button is grey.
        xdotool mousemove_relative -- 40 0
        settle
        xdotool click 1
        if screen_shows "$wid" '#C3C3C3' 52x19+294+249 -gt 300; then
            echo "compile $round acted"
        else
            echo "compile $round lost"
        fi
        # OK of the message, clicked in the same breath as the motion.
        xdotool mousemove_relative -- 260 246 click 1
        if screen_shows "$wid" '#C3C3C3' 52x19+294+249 -lt 50; then
            echo "ok $round acted"
        else
            echo "ok $round lost"
            xdotool key Return
            screen_shows "$wid" '#C3C3C3' 52x19+294+249 -lt 50
        fi
        # Back to the resting place.
        xdotool mousemove_relative -- 0 42
        settle
    done
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
}

# Leaves the program started by the last call in $pid, in the state $1.
start_in_state() {
    local state=$1 lumo=$2 okula=$3 wid
    if [ "$state" = picture ]; then
        "$okula" PICTURE.BIN > output.txt 2> errors.txt &
        pid=$!
        window_of OKULA > /dev/null
        return
    fi
    "$lumo" > output.txt 2> errors.txt &
    pid=$!
    wid=$(window_of LUMO)
    [ -n "$wid" ] || return
    [ "$state" = waiting ] && return
    xdotool windowfocus --sync "$wid"
    # Compile, and the message closed.
    xdotool key Right Right Return
    for _ in $(seq 100); do [ -f 'world~~~.tmp' ] && break; sleep 0.05; done
    settle
    xdotool key Return
    settle
    if [ "$state" = wireframe ]; then
        # Move in Rotate mode (the right button): a drag that goes on and on
        # turns the view and redraws the wire frame.
        xdotool key Right Right Right Right Return
        settle
        xdotool click 3
        settle
        xdotool mousedown 1
        (for _ in $(seq 400); do xdotool mousemove_relative -- 3 0 || break; done) > /dev/null 2>&1 &
        return
    fi
    # Render 1280 x 960 into killed.bin, OK clicked.
    xdotool key Right Right Right Right Right Return
    settle
    xdotool type 1280
    xdotool key Tab
    xdotool type 960
    xdotool key Tab Tab
    xdotool type killed
    settle
    xdotool mousemove_relative -- -50 107
    settle
    xdotool click 1
    sleep 0.3
}

lost_display() {
    local lumo=$1 okula=$2 runs=$3
    local states=(waiting wireframe rendering picture)
    for run in $(seq "$runs"); do
        local state=${states[$(((run - 1) % 4))]}
        # Each state with and without a SIGTERM, the X server ended both ways.
        local term=noterm
        [ $(((run - 1) / 4 % 2)) -eq 1 ] && term=term
        rm -f output.txt errors.txt 'world~~~.tmp' killed.bin
        start_x || exit 1
        pid=
        start_in_state "$state" "$lumo" "$okula"
        sleep "$(random_delay)"
        # A render under way writes its picture to a temporary file.
        local writing
        writing=$(find . -maxdepth 1 -name '.killed.bin.*' | wc -l)
        [ "$term" = term ] && kill -TERM "$pid" 2> /dev/null
        # The X server ends by SIGTERM, or killed outright every other eight runs.
        if [ $(((run - 1) / 8 % 2)) -eq 0 ]; then
            kill -TERM "$xserver"
        else
            kill -KILL "$xserver"
        fi
        local t0 t1 left=1 status
        t0=$(date +%s%N)
        # (The shell's note on the killed server is not wanted.)
        {
            for _ in $(seq 1000); do
                if ! kill -0 "$pid"; then
                    left=0
                    break
                fi
                sleep 0.01
            done
        } 2> /dev/null
        t1=$(date +%s%N)
        if [ "$left" = 1 ]; then
            kill -KILL "$pid" 2> /dev/null
        fi
        wait "$pid" 2> /dev/null
        status=$?
        wait "$xserver" 2> /dev/null
        xserver=
        # Any xdotool still dragging has lost its server too.
        wait 2> /dev/null
        local temporaries picture=0
        temporaries=$(find . -maxdepth 1 -name '.*.??????' | wc -l)
        [ -e killed.bin ] && picture=1
        echo "run $run $state $term status $status ms $(((t1 - t0) / 1000000))" \
            "left $left writing $writing temporary $temporaries picture $picture" \
            "message $(tr '\n' ' ' < errors.txt)"
    done
}

case $mode in
clicks) clicks "$@" ;;
lost-display) lost_display "$@" ;;
*)
    echo "window_host: unknown mode $mode" >&2
    exit 2
    ;;
esac
