#!/usr/bin/env bash
# Builds the repository's Free Pascal form-file checker (tools/dfmcheck) into build/tools (with
# "build"), or runs it on files: "ok FILE" or "error FILE: MESSAGE" for each, exit status 1 when
# any failed; --print adds the text Free Pascal writes back.
#   Usage: scripts/dfmcheck.sh build | [--print] FILE...
#          scripts/dfmcheck.sh --to-binary TEXTFILE BINFILE   (the binary stream Free Pascal makes)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/tools"
src="$root/tools/dfmcheck/dfmcheck.pas"
if [[ ! -x "$out/dfmcheck" || "$src" -nt "$out/dfmcheck" ]]; then
    mkdir -p "$out"
    fpc -O2 -FE"$out" -FU"$out" "$src" >"$out/dfmcheck.log" 2>&1 || { cat "$out/dfmcheck.log"; exit 1; }
fi
[[ "${1:-}" == build ]] && exit 0
exec "$out/dfmcheck" "$@"
