#!/usr/bin/env bash
# Every benchmark program, each in its own run, then each side-by-side ratio against its target.
# Exits 1 when a ratio is over its target or went unmeasured, or a program failed. Not part of
# continuous integration: the figures depend on the machine and take minutes.
#   Usage: scripts/bench.sh [-jN] [BENCHMARK-PROGRAM...]   (e.g. bench_undo_bench)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=-j4
if [[ ${1:-} == -j* ]]; then
    jobs=$1
    shift
fi

scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench "$jobs"

programs=("$@")
if [[ ${#programs[@]} -eq 0 ]]; then
    for p in build/bench/bench/bench_*; do
        [[ -x $p && ! -d $p ]] && programs+=("$(basename "$p")")
    done
fi

mkdir -p build/bench/logs
status=0
ratios=()
for p in "${programs[@]}"; do
    log=build/bench/logs/$p.txt
    echo "running $p (its report: $log)"
    if ! "build/bench/bench/$p" --benchmark_color=false >"$log" 2>&1; then
        echo "$p failed: see $log"
        status=1
    fi
    while IFS= read -r line; do
        ratios+=("$p: $line")
    done < <(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '\(target: at most' || true)
done

echo
for r in "${ratios[@]}"; do
    echo "$r"
    [[ $r == *OVER || $r == *FAILED ]] && status=1
done
exit $status
