#!/usr/bin/env bash
# The main job: installs what is missing, builds the program and runs the built-in demo session
# on the demo project, printing the designed form. Extra arguments go to "zivuzed demo".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zivuzed vezi40
exec build/release/zivuzed demo "$@"
