#!/usr/bin/env bash
# Builds the repository's LCL layout reference (tools/lclbounds) into build/tools (with
# "build"), or runs it under a virtual X server on form files read into one form, base first:
# one line per control with the bounds the Lazarus component library gives it (see the tool's
# header). Exit status 3 when the library or the X server is not installed.
#   Usage: scripts/lclbounds.sh build | [--designing] FILE... [--next FILE...]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/tools"
src="$root/tools/lclbounds/lclbounds.pas"
lazarus=$(ls -d /usr/lib/lazarus/*/lcl/units 2>/dev/null | head -1 || true)
if [[ -z "$lazarus" ]] || ! command -v fpc >/dev/null || ! command -v xvfb-run >/dev/null; then
    echo "the Lazarus component library (lcl-units, lcl-gtk2), fpc or xvfb is not installed" >&2
    exit 3
fi
# One at a time: tests run it side by side, and two builds into the same folder, or two
# `xvfb-run -a` choosing their display at the same moment, spoil each other.
mkdir -p "$out"
exec 9>"$out/lclbounds.lock"
flock 9
base=$(dirname "$(dirname "$lazarus")")
arch=$(ls "$lazarus")
if [[ ! -x "$out/lclbounds" || "$src" -nt "$out/lclbounds" ]]; then
    mkdir -p "$out/lclbounds-units"
    fpc -O1 -FE"$out" -FU"$out/lclbounds-units" -Fu"$lazarus/$arch/gtk2" -Fu"$lazarus/$arch" \
        -Fu"$base/components/lazutils/lib/$arch" -Fu"$base/packager/units/$arch" "$src" \
        >"$out/lclbounds.log" 2>&1 || { cat "$out/lclbounds.log"; exit 1; }
fi
[[ "${1:-}" == build ]] && exit 0
exec xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$out/lclbounds" "$@"
