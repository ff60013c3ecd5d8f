#!/usr/bin/env bash
# The page of `zivuzed serve` in headless Chromium: installs Debian's Chromium and the test's npm
# packages when they are missing, then runs the browser tests against the program as built by
# the given preset (release unless told). Screenshots go to build/web-artefacts/.
#   Usage: scripts/browsertest.sh [release|asan|debug]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
preset=${1:-release}

scripts/deps.sh browser

exe="build/$preset/zivuzed"
if [[ ! -x $exe ]]; then
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target zivuzed vezi40
fi

# npm's own output goes to a log that is printed only when it fails.
log="$root/build/logs/npm.log"
mkdir -p "$(dirname "$log")"
cd tests/app/web/browser
echo "installing the browser tests' npm packages"
if ! npm ci --no-audit --no-fund >"$log" 2>&1; then
    echo "failed: npm ci (its output is in $log)" >&2
    exit 1
fi
ZIVUZED_EXE="$root/$exe" node --test --test-concurrency=1
