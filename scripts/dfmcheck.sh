#!/usr/bin/env bash
# Builds the Free Pascal form-file checker into build/tools (with "build"), or runs it on files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/tools"
src="$root/../shared/tools/dfmcheck.pas"
if [[ ! -x "$out/dfmcheck" || "$src" -nt "$out/dfmcheck" ]]; then
    mkdir -p "$out"
    fpc -O2 -FE"$out" -FU"$out" "$src" >"$out/dfmcheck.log" 2>&1 || { cat "$out/dfmcheck.log"; exit 1; }
fi
[[ "${1:-}" == build ]] && exit 0
exec "$out/dfmcheck" "$@"
