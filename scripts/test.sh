#!/usr/bin/env bash
# The test command: installs what is missing, builds with the given preset (release unless told)
# and runs every test.  Usage: scripts/test.sh [release|asan|debug]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}

scripts/deps.sh
scripts/dfmcheck.sh build
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
