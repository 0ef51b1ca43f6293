#!/usr/bin/env bash
# Every host service the engine binds, and every further export, is in the
# program's dynamic symbol table.
set -euo pipefail
program=$1 header=$2 list=$3
symbols=$(nm -D --defined-only "$program" | awk '{print $3}')
missing=0
for name in $(grep -o 'X([A-Z0-9_]*,' "$header" | sed 's/X(//; s/,//') $(grep -o '[A-Z0-9_]*;' "$list" | tr -d ';'); do
  grep -qx "$name" <<<"$symbols" || { echo "not exported: $name"; missing=1; }
done
exit $missing
