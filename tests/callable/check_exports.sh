#!/usr/bin/env bash
# check_exports.sh BIN_DIR LIST_DIR...: the dynamic symbols each library of
# the callable build defines are exactly those of its export list
# (LIBRARY.exports); the callable engine leaves exactly the twelve services
# of its host undefined.
set -euo pipefail
bin=$1
shift
status=0
for dir in "$@"; do
  for list in "$dir"/*.exports; do
    name=$(basename "$list" .exports)
    lib="$bin/lib$name.so"
    defined=$(nm -D --defined-only "$lib" | awk '$2 != "A" {print $3}' | sed 's/@.*//' | sort)
    if ! diff <(sort "$list") <(echo "$defined") >/tmp/check_exports.$$ 2>&1; then
      echo "$lib: its exports differ from $list:"
      cat /tmp/check_exports.$$
      status=1
    fi
    rm -f /tmp/check_exports.$$
  done
done
undefined=$(nm -D --undefined-only "$bin/libTarvfd64_15.so" | awk '{print $2}' | sed 's/@.*//' |
  grep -Ev '^(PX|XLX|ODBC|_|omp_|GOMP_)' | grep -E '^[A-Z][A-Z0-9_]+$' | sort | tr '\n' ' ')
expected="GETCALLINPUT GETPTRNAMES GETPTRVALS NZELKUPC PUTPTRSET PUTPTRVALS SIGBOXF SIGERROR STATUPD USERINTERRUPT WINDOZ ZELKUPGEN "
if [ "$undefined" != "$expected" ]; then
  echo "libTarvfd64_15.so leaves undefined: $undefined"
  echo "expected: $expected"
  status=1
fi
exit $status
