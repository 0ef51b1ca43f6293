#!/usr/bin/env bash
# The install step registers the program and the native model type under
# XDG_DATA_HOME; the program itself writes nothing there at start-up.
set -euo pipefail
script=$1 program=$2 work=$3
rm -rf "$work" && mkdir -p "$work/bin dir"
cp "$program" "$work/bin dir/TARVO64_15"
XDG_DATA_HOME="$work/share" bash "$script" "$work/bin dir/TARVO64_15" > /dev/null
entry="$work/share/applications/tarvo64_15.desktop"
grep -qx "Exec=\"$work/bin dir/TARVO64_15\" -o %f" "$entry" || { cat "$entry"; exit 1; }
grep -qx "MimeType=application/x-tarvo-model;" "$entry"
grep -q '<glob pattern="\*.tv4"/>' "$work/share/mime/packages/tarvo64_15.xml"
echo "install step: entry and file type as expected"
