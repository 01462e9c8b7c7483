#!/usr/bin/env bash
# check-format.sh [CLANG_FORMAT]: fails when a C++ source differs from the project's layout.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${1:-clang-format}
find . \( -path './build*' -o -path './.git' -o -path './.cache' \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort | xargs "$formatter" --dry-run -Werror
