#!/usr/bin/env bash
# quorvane-convert between a 50 MB KOI-8R text and RTF, both ways: wall time and peak
# memory of each (GNU time), and whether the text comes back byte for byte.
#   bench/convert_rtf.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
if ! dpkg-query -W -f='${Status}' time 2>/dev/null | grep -q "install ok installed"; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends time
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$build/bench/make_sample_text" 50 2 "$work/in.koi"
convert="$build/tools/quorvane-convert"
/usr/bin/time -f "koi→rtf, 50 MB: %e s, peak %M KB" 2>&1 \
    "$convert" --from koi --to rtf "$work/in.koi" "$work/out.rtf"
echo "RTF: $(stat -c %s "$work/out.rtf") bytes"
/usr/bin/time -f "rtf→koi: %e s, peak %M KB" 2>&1 \
    "$convert" --from rtf --to koi "$work/out.rtf" "$work/back.koi"
# The sample has CR LF breaks, so the text comes back as it was.
cmp -s "$work/in.koi" "$work/back.koi" && echo "text comes back whole" || echo "text differs"
