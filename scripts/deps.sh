#!/usr/bin/env bash
# Installs the Debian packages that building, testing and checking need, when they are missing.
set -euo pipefail

packages=(cmake g++ make libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang-format python3 python3-aiosmtpd fpc clang libclang-rt-14-dev
          libcpp-httplib-dev nlohmann-json3-dev pkg-config libsqlite3-dev
          libpq-dev postgresql)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
