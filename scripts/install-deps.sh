#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Quorvane need.
# Only what is missing is installed, so a prepared machine starts at once.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation clang-format
    poppler-utils
    xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl file
    librsvg2-bin    # the program's pictures are drawn as SVG and made into PNG by the build
    # what checks the installed files and the package
    desktop-file-utils appstream dpkg-dev file groff-base man-db
    cups-daemon cups-client cups-core-drivers
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
