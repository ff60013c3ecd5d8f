#!/usr/bin/env bash
# Installs the Debian packages that are missing, one line per step; the package manager's own
# output goes to a log file whose path is printed when a step fails.
#   Usage: scripts/deps.sh [demo|test|browser]
# demo: what building and running the program needs. test (the default): that, and what the
# tests, the fuzzing, the benchmarks, the form-file checker and the LCL layout reference need
# besides. browser: what the browser tests need besides (Chromium, Node.js, npm and a CJK font).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
what=${1:-test}

program=(cmake g++ make pkg-config libcurl4-openssl-dev libsqlite3-dev libpq-dev libcpp-httplib-dev
         nlohmann-json3-dev libgdk-pixbuf-2.0-dev zlib1g-dev)
checks=(libgtest-dev libgmock-dev libbenchmark-dev python3 python3-aiosmtpd postgresql fpc clang
        libclang-rt-14-dev clang-format lcl-units-2.2 lcl-gtk2-2.2 xvfb xauth)
# PACKAGE:COMMAND where a command that is already there will do, whichever package brought it
# (a Node.js of another origin carries its own npm, and conflicts with Debian's). The CJK font
# lets the page draw Chinese, Japanese and Korean captions as glyphs.
browser=(chromium:chromium nodejs:node npm:npm fonts-wqy-microhei)
case $what in
    demo) packages=("${program[@]}") ;;
    test) packages=("${program[@]}" "${checks[@]}") ;;
    browser) packages=("${browser[@]}") ;;
    *) echo "usage: scripts/deps.sh [demo|test|browser]" >&2; exit 2 ;;
esac

missing=()
for entry in "${packages[@]}"; do
    p=${entry%%:*}
    [[ $entry == *:* ]] && command -v "${entry#*:}" >/dev/null && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

log="$root/build/logs/apt.log"
mkdir -p "$(dirname "$log")"
: >"$log"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

# Runs one step with its output in the log; on failure says where to read it.
step() {
    local what=$1
    shift
    echo "$what"
    if ! "$@" >>"$log" 2>&1; then
        echo "failed: $what (the package manager's output is in $log)" >&2
        exit 1
    fi
}

step "updating the package lists" "${sudo[@]}" apt-get update
step "installing: ${missing[*]}" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
