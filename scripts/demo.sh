#!/usr/bin/env bash
# The main job: installs what is missing, builds the program and runs the built-in demo session
# on the demo project, printing the designed form. Extra arguments go to "zivuzed demo".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh demo
# The demo needs the program and its package only, so neither the tests nor what they need.
echo "configuring the build"
cmake --preset release -DZIVUZED_TESTS=OFF >/dev/null
echo "building zivuzed"
log=build/logs/demo-build.log
mkdir -p build/logs
cmake --build --preset release -j "$(nproc)" --target zivuzed vezi40 >"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "failed: the build (its output is in $log)" >&2
    exit 1
}
exec build/release/zivuzed demo "$@"
