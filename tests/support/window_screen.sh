# Looks at a program's window on the X server of the test (sourced by the
# Xvfb drivers): ImageMagick's import takes the window into shot.png, convert
# counts its pixels.

# Takes window $1 into shot.png.
take_shot() { import -window "$1" shot.png 2> /dev/null; }

# Pixels of shot.png in the rectangle W x H + X + Y ($2) for which the fx
# expression $1 is true.
count_in_shot() {
    convert shot.png -crop "$2" +repage -fx "$1" \
        -format '%[fx:int(mean*w*h+0.5)]' info: 2> /dev/null || echo 0
}

# Pixels of colour $1 in the rectangle $2 of shot.png.
colour_in_shot() {
    convert shot.png -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:int(mean*w*h+0.5)]' info: 2> /dev/null || echo 0
}

# Pixels of colour $2 in the rectangle $3 of window $1.
count_colour() {
    take_shot "$1" && colour_in_shot "$2" "$3" || echo 0
}

# Polls until the command "$@" prints a number that compares ($1: -gt or
# -lt) with $2: true as soon as it does, false after about $poll_seconds
# seconds (default 5). The last screenshot the command took stays in shot.png.
poll_count() {
    local compare=$1 bound=$2
    shift 2
    local deadline=$((SECONDS + ${poll_seconds:-5}))
    until [ "$("$@")" "$compare" "$bound" ]; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

# Polls window $1 until the pixels of colour $2 in the rectangle $3 compare
# ($4: -gt or -lt) with $5.
screen_shows() {
    poll_count "$4" "$5" count_colour "$1" "$2" "$3"
}
