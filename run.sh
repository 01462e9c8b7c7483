#!/usr/bin/env bash
# run.sh [FILE]: installs what is missing, builds and starts Quorvane.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/configure.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j "$(nproc)" --target quorvane
exec "$here/build/app/quorvane" "$@"
