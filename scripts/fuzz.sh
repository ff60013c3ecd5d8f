#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# into build/fuzz and runs each for SECONDS (60 unless told): the form-file reader, the binary
# form reader and the reader of project information files, seeded with the shared corpus of
# real form files and the shared projects. Inputs that they find are kept in build/fuzz/corpus-*.
# Usage: scripts/fuzz.sh [SECONDS] [formfile|formbinary|lpi]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-60}
only=${2:-}
out="$root/build/fuzz"
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -Wall -Wextra -Werror
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    -I"$root/src")
rtl=("$root"/src/platform/rtl/{filetext,sysutils,unicode}.cpp)
formtext=("$root"/src/formtext/{formdoc,formreader,formwriter,formbinaryreader,formbinarywriter,formcodepage}.cpp)
shared="$root/../shared"

run() {
    local name=$1 dict=$2
    shift 2
    [[ -n "$only" && "$only" != "$name" ]] && return 0
    clang++ "${flags[@]}" "$root/fuzz/${name}_fuzz.cpp" "$@" -o "$out/${name}_fuzz"
    mkdir -p "$out/corpus-$name"
    local seeds=()
    case $name in
    formfile | formbinary) [[ -d "$shared/corpus" ]] && seeds+=("$shared/corpus") ;;
    lpi)
        if [[ -d "$shared/projects" ]]; then
            mkdir -p "$out/seeds-lpi"
            find "$shared/projects" -name '*.lpi' -exec cp -t "$out/seeds-lpi" {} +
            seeds+=("$out/seeds-lpi")
        fi
        ;;
    esac
    (cd "$out" && "./${name}_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -rss_limit_mb=4096 -dict="$root/fuzz/$dict" -print_final_stats=1 \
        "corpus-$name" "${seeds[@]}")
}

run formfile formfile.dict "${formtext[@]}" "${rtl[@]}"
run formbinary formfile.dict "${formtext[@]}" "${rtl[@]}"
run lpi lpi.dict "$root/src/host/project/xmlreader.cpp" "$root"/src/platform/rtl/{sysutils,unicode}.cpp
