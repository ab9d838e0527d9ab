#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Lumo needs.
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

packages=(
    g++ cmake make pkg-config clang-format
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libsdl2-dev libx11-dev libncurses-dev libpng-dev libgif-dev
    python3 python3-pil netpbm
    xvfb xauth xdotool tmux imagemagick
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
