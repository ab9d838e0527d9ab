#!/usr/bin/env bash
# Drives lumo in its SDL2 window on the X server of xvfb-run, started in a
# terminal of its own (script), through File > Edit: the editor, a stand-in
# that LUMO runs in that terminal, takes a picture of LUMO's window while it
# runs, types on that window and moves the host pointer out of it. Run in the
# work folder: window_edit_session.sh LUMO
# Leaves status.txt (lumo's exit status), editing.png, pointer.txt (where the
# pointer went, as xdotool reports it), edited.txt (the editor's arguments)
# and after.png; every wait is bounded, and the screens are polled for.
set -u
lumo=$1

. "$(dirname "$0")/window_driving.sh"
. "$(dirname "$0")/../support/window_screen.sh"

cat > editor.sh <<'EDITOR'
#!/bin/sh
wid=$(xdotool search --name '^LUMO$' | head -1)
import -window "$wid" editing.png
# Keys typed on LUMO's window meanwhile: they would open the File menu.
xdotool windowfocus --sync "$wid"
xdotool key Right Return
sleep 0.2
xdotool mousemove 5 5
sleep 0.2
xdotool getmouselocation --shell > pointer.txt
printf '[%s]\n' "$0" "$@" > edited.txt
EDITOR
chmod +x editor.sh

# script gives lumo a terminal for its standard input and output.
script -qec "LUMO_DISPLAY=window $lumo 2> errors.txt" /dev/null > output.txt &
pid=$!
focus_window "$pid"

# Options > Editor: the old path erased, ./editor.sh typed, OK clicked (the
# pointer starts at the centre, OK is at (270, 247)).
xdotool key Right Right Right Return
settle
xdotool key Down Down Return
settle
for _ in $(seq 82); do xdotool key BackSpace; done
xdotool type ./editor.sh
xdotool mousemove_relative -- -50 7
settle
xdotool click 1
settle

# File > Edit.
xdotool key Right Return
settle
xdotool key Down Down Down Return
wait_for test -f edited.txt
xdotool windowfocus --sync "$wid"
# Back in graphics mode once the menu bar is drawn again; then a moment for
# any key that reached the window meanwhile to have shown its menu.
poll_seconds=20 screen_shows "$wid" white 296x16+5+5 -gt 50
settle
import -window "$wid" after.png

# Quit: File, then its last line.
xdotool key Right Return
settle
xdotool key Up Return
status=0
wait "$pid" || status=$?
echo "$status" > status.txt
