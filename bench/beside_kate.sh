#!/usr/bin/env bash
# Quorvane beside Kate on the same generated 50 MB KOI-8R Russian text, in real windows under a
# private X server: opening, idle, memory, Ctrl+End, typing, PageDown, Find next, a code page
# switch and a line of 10 MB, min / median of three, and the ratios Quorvane/Kate.
#   bench/beside_kate.sh [BUILD_DIR] [--runs N] [--size-mb MB] [--wrap] [--only quorvane|kate]
#                        [--skip open,end,ten,line] [--shots DIR] [--retries N] [--quiet-wait S]
# Needs app/quorvane built in BUILD_DIR (default: build). Installs Kate, Xvfb, openbox, xdotool
# and a D-Bus daemon when they are missing. How each figure is taken: bench/beside_kate.py's
# head. Steps that other processes disturbed are run again; any still disturbed are named
# under the table.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=build
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi

packages=(kate xvfb openbox xdotool dbus-daemon libx11-6 python3)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq || true
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

exec python3 -B "$here/beside_kate.py" "$build" "$@"
