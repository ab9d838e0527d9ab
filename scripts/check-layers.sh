#!/usr/bin/env bash
# Fails when an include breaks the layers: a folder may include only itself
# and the folders below it that its library links, and only platform/ may
# include a header of the host (POSIX and Linux, SDL, curses, libpng, X11).
# Nor may code outside platform/, tests and benchmarks included, open files,
# read the environment, set the floating-point environment or seek in a file
# through the host's own calls: the platform's services stand for those.
# Each include or call that breaks the rules is named with its file and line.
#
#   bash scripts/check-layers.sh [ROOT]     (ROOT: the source tree to check;
#                                            default the one holding this script)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

# The layer table, bottom to top: each folder, then the folders below it that
# it may include (it may always include itself). It follows the layers of
# ARCHITECTURE.md and each library's link line in its CMakeLists.txt.
declare -A MAY_INCLUDE=(
    [platform/core]=""
    [platform/video]="platform/core"
    [platform/input]="platform/video platform/core"
    [platform/terminal]="platform/core"
    [process]="platform/core"
    [traceimage]="platform/core"
    [gfx]="process platform/input platform/video platform/core"
    [scene]="gfx process platform/core"
    [compiler]="scene gfx process platform/core"
    [tracer]="scene gfx traceimage platform/core"
    [modeller]="tracer compiler scene gfx process platform/input platform/core"
    [viewer]="traceimage gfx platform/core"
    [converters]="traceimage platform/core"
    [textkit]="platform/terminal platform/core"
    [editor]="textkit platform/core"
)
# A program's entry point also includes what its own link line adds.
declare -A PROGRAM_ALSO=(
    [modeller/main.cpp]="platform/video"
    [viewer/okula_main.cpp]="platform/input platform/video"
)
# The tests and the benchmarks may include anything.
FREE_FOLDERS="tests bench"

# The host's libraries: the platform folders that alone may include their
# headers (their libraries are on those folders' link lines only). Any other
# host header, POSIX or Linux, may be included anywhere in platform/.
host_library_folders() {
    case $1 in
    SDL* | SDL2/*) echo "platform/video platform/input" ;;
    *curses* | term.h) echo "platform/terminal" ;;
    png.h | pngconf.h | X11/*) echo "platform/video" ;;
    *) echo "platform/core platform/video platform/input platform/terminal" ;;
    esac
}

# What every folder may include in angle brackets: the C++ standard library,
# less the headers of the host's signals, long jumps and floating-point
# environment (the platform's traps and fault handlers stand for those), and
# the compiler's SSE2 intrinsics.
STANDARD_HEADERS="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfloat
charconv chrono cinttypes climits clocale cmath compare complex concepts condition_variable
coroutine cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem format forward_list fstream functional future initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
emmintrin.h xmmintrin.h"
declare -A STANDARD=()
for header in $STANDARD_HEADERS; do STANDARD[$header]=1; done

# The layer folder a source path belongs to ("" for none).
layer_of() {
    local path=$1 folder
    for folder in "${!MAY_INCLUDE[@]}"; do
        case $path in "$folder"/*) echo "$folder"; return ;; esac
    done
    echo ""
}

contains() { # contains WORD LIST...
    local word=$1; shift
    local item
    for item in "$@"; do [ "$item" = "$word" ] && return 0; done
    return 1
}

errors=0
report() {
    echo "check-layers: $1"
    errors=$((errors + 1))
}

# Every top-level folder with sources, but for build folders and hidden ones.
folders=()
for dir in */; do
    dir=${dir%/}
    [ -f "$dir/CMakeCache.txt" ] && continue
    folders+=("$dir")
done

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    top=${file%%/*}
    contains "$top" $FREE_FOLDERS && continue
    layer=$(layer_of "$file")
    if [ -z "$layer" ]; then
        report "$file:$line: $(dirname "$file")/ is not in the layer table of scripts/check-layers.sh"
        continue
    fi
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        [ -n "${STANDARD[$header]:-}" ] && continue
        if ! contains "$layer" $(host_library_folders "$header"); then
            if [[ $layer == platform/* ]]; then
                report "$file:$line: <$header> belongs to another part of platform/ (its library is not on $layer's link line)"
            else
                report "$file:$line: <$header> is a host header; only platform/ includes host headers"
            fi
        fi
        continue
    fi
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    header=${BASH_REMATCH[1]}
    if [ -f "$header" ]; then
        target=$header
    elif [ -f "$(dirname "$file")/$header" ]; then
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$header")
    else
        # Not in the tree: a host header written with quotes.
        if [[ $layer != platform/* ]]; then
            report "$file:$line: \"$header\" is not in the tree; only platform/ includes host headers"
        fi
        continue
    fi
    target_layer=$(layer_of "$target")
    [ "$target_layer" = "$layer" ] && continue
    allowed=$(echo ${MAY_INCLUDE[$layer]} ${PROGRAM_ALSO[$file]:-})
    if [ -z "$target_layer" ]; then
        report "$file:$line: \"$header\" is outside every layer"
    elif ! contains "$target_layer" $allowed; then
        report "$file:$line: $layer may not include \"$header\" ($layer includes only ${allowed:-itself})"
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" || true)

# The host calls that platform/ alone makes.
HOST_CALLS='fopen|getenv|secure_getenv|fegetenv|fesetenv|feholdexcept|feenableexcept|fedisableexcept|fseeko|ftello'
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    [[ $file == platform/* ]] && continue
    call=$(grep -oE "\b($HOST_CALLS)[[:space:]]*\(" <<<"${rest#*:}" | head -1)
    report "$file:$line: ${call%%(*}() is a host call; only platform/ makes it (use its services)"
done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.c' \
    "\b($HOST_CALLS)[[:space:]]*\(" "${folders[@]}" || true)

if [ "$errors" -gt 0 ]; then
    echo "check-layers: $errors include(s) or call(s) break the layers"
    exit 1
fi
echo "check-layers: every include and host call keeps to the layers"
