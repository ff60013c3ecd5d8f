#!/usr/bin/env bash
# Builds the form-file reader's fuzz target (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build/fuzz and runs it for SECONDS (60 unless told), seeded
# with the shared corpus of real form files. Inputs that it finds are kept in build/fuzz/corpus.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-60}
out="$root/build/fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
    -I"$root/src" "$root/fuzz/formfile_fuzz.cpp" \
    "$root"/src/formtext/{formdoc,formreader,formwriter,formbinaryreader,formbinarywriter,formcodepage}.cpp \
    "$root"/src/platform/rtl/{filetext,sysutils,unicode}.cpp -o "$out/formfile_fuzz"
seeds=()
[[ -d "$root/../shared/corpus" ]] && seeds+=("$root/../shared/corpus")
cd "$out"
exec ./formfile_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -dict="$root/fuzz/formfile.dict" -print_final_stats=1 corpus "${seeds[@]}"
