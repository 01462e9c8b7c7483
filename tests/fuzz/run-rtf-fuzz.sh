#!/usr/bin/env bash
# Fuzzes the RTF reader with libFuzzer (clang): run-rtf-fuzz.sh [SECONDS]
# Seeds are our fixtures and the kept regression inputs; an input that crashes lands in
# tests/richedit/rtf-regressions/ so that every test run reads it from then on.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-300}
build="$here/build-fuzz"
CC=clang CXX=clang++ "$here/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DQUORVANE_GUI=OFF -DQUORVANE_BENCH=OFF
cmake --build "$build" --target rtf_reader_fuzz
corpus="$build/rtf-corpus"
mkdir -p "$corpus"
cp "$here"/tests/richedit/rtf-fixtures/*.rtf "$here"/tests/richedit/rtf-regressions/* "$corpus/"
cd "$build"
./tests/fuzz/rtf_reader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$here/tests/richedit/rtf-regressions/crash-" "$corpus"
