#!/usr/bin/env bash
# Drives lumo in its SDL2 window on the X server of xvfb-run with real key and
# mouse events from xdotool: the File menu opened with the mouse, a compile,
# a render, Quit. Screenshots of the window are taken with ImageMagick's
# import, each once the window shows what is expected there (polled for, up
# to a bound). Run in the work folder: window_session.sh LUMO
# Leaves status.txt (lumo's exit status), file_menu.png, compiled.png and
# rendered.png; every wait is bounded.
set -u
lumo=$1

. "$(dirname "$0")/window_driving.sh"
. "$(dirname "$0")/../support/window_screen.sh"
# Keeps the last screenshot as $1.
keep_shot() { cp shot.png "$1"; }

LUMO_DISPLAY=window "$lumo" > output.txt 2> errors.txt &
pid=$!
focus_window "$pid"

# The File menu with the mouse: the pointer starts at the centre (320, 240).
xdotool mousemove_relative -- -300 -228
settle
xdotool click 1
screen_shows "$wid" white 34x51+5+28 -gt 100
keep_shot file_menu.png
xdotool key Escape
screen_shows "$wid" white 34x51+5+28 -lt 100

# Compile, with a click on its menu bar item; Enter closes the message.
xdotool mousemove_relative -- 40 0
settle
xdotool click 1
wait_for test -f 'world~~~.tmp'
settle
xdotool key Return
# The wire frame in white, the message's grey OK button gone.
compiled_shown() {
    take_shot "$wid" || { echo 0; return; }
    [ "$(colour_in_shot white 501x341+100+60)" -gt 500 ] &&
        [ "$(colour_in_shot '#C3C3C3' 52x19+294+249)" -lt 50 ] && echo 1 || echo 0
}
poll_count -gt 0 compiled_shown
keep_shot compiled.png

# Render 64 x 48 pixels into xwin.bin, with a click on OK.
xdotool mousemove_relative -- 140 0
settle
xdotool click 1
settle
xdotool type 64
xdotool key Tab
xdotool type 48
xdotool key Tab Tab
xdotool type xwin
settle
xdotool mousemove_relative -- 70 335
settle
xdotool click 1
# The render done: its preview, cells of one of the red, green and blue
# ramps, and the grey OK button of the status panel.
rendered_shown() {
    take_shot "$wid" || { echo 0; return; }
    [ "$(count_in_shot '(r>0)+(g>0)+(b>0)==1' 120x90+260+180)" -gt 4000 ] &&
        [ "$(colour_in_shot '#C3C3C3' 49x15+391+444)" -gt 500 ] && echo 1 || echo 0
}
poll_seconds=30 poll_count -gt 0 rendered_shown
keep_shot rendered.png
xdotool key Down
settle
xdotool key Return
settle

# Quit from the keyboard: File, then its last line.
xdotool key Right
settle
xdotool key Return
settle
xdotool key Up
settle
xdotool key Return
status=0
wait "$pid" || status=$?
echo "$status" > status.txt
