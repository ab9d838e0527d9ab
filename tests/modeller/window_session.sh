#!/usr/bin/env bash
# Drives lumo in its SDL2 window on the X server of xvfb-run with real key and
# mouse events from xdotool: the File menu opened with the mouse, a compile,
# a render, Quit. Screenshots of the window are taken with ImageMagick's
# import. Run in the work folder: window_session.sh LUMO
# Leaves status.txt (lumo's exit status), file_menu.png, compiled.png and
# rendered.png; every wait is bounded.
set -u
lumo=$1

. "$(dirname "$0")/window_driving.sh"
file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

LUMO_DISPLAY=window "$lumo" > output.txt 2> errors.txt &
pid=$!
focus_window "$pid"

# The File menu with the mouse: the pointer starts at the centre (320, 240).
xdotool mousemove_relative -- -300 -228
settle
xdotool click 1
settle
import -window "$wid" file_menu.png
xdotool key Escape
settle

# Compile, with a click on its menu bar item; Enter closes the message.
xdotool mousemove_relative -- 40 0
settle
xdotool click 1
wait_for test -f 'world~~~.tmp'
settle
xdotool key Return
settle
import -window "$wid" compiled.png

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
wait_for test "$(file_size xwin.bin)" -eq $((4 + 64 * 48 * 6))
settle
import -window "$wid" rendered.png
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
