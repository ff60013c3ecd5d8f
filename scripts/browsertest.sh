#!/usr/bin/env bash
# The page of `zivuzed serve` in headless Chromium: installs Debian's Chromium and the test's npm
# packages when they are missing, then runs the browser tests against the program as built by
# the given preset (release unless told). Screenshots go to build/web-artefacts/.
#   Usage: scripts/browsertest.sh [release|asan|debug]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}

if ! command -v chromium >/dev/null; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing: chromium"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium
fi

exe="build/$preset/zivuzed"
if [[ ! -x $exe ]]; then
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target zivuzed vezi40
fi

cd tests/app/web/browser
npm ci --no-audit --no-fund --loglevel=error
ZIVUZED_EXE="$PWD/../../../../$exe" node --test --test-concurrency=1
