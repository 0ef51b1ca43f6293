#!/usr/bin/env bash
# The LP models of the shared benchmark (transport and multicommodity flow)
# at small sizes: GO must reach the optimal objective that glpsol reaches on
# the same models written in GNU MathProg.
# usage: bench_objectives.sh TARVO   (exit 77 when the shared models or
# glpsol are not at hand, so that the test counts as skipped)
set -euo pipefail
tarvo=$(readlink -f "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
shared=$here/../shared
[ -d "$shared/bench" ] || shared=/work/shared
models=$shared/bench/models.sh
mathprog=$shared/bench/peers/mathprog
if [ ! -f "$models" ] || [ ! -d "$mathprog" ] || ! command -v glpsol >/dev/null; then
  echo "shared benchmark models or glpsol not found" >&2
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

ours() {   # model args... -> the objective GO reports
  bash "$models" "$@" > "$tmp/model.tvk"
  printf 'TAKE %s\nSET TERSEO 1\nSET PRECIS 12\nGO\nQUIT\n' "$tmp/model.tvk" > "$tmp/run.tvf"
  (cd "$tmp" && "$tarvo" "$tmp/run.tvf") | awk '/Objective value:/ { print $3 }'
}
theirs() {   # model data -> glpsol's optimal objective
  printf 'data;\n%s\nend;\n' "$2" > "$tmp/$1.dat"
  glpsol --math "$mathprog/$1.mod" -d "$tmp/$1.dat" -o "$tmp/$1.sol" > "$tmp/$1.log" 2>&1
  awk '/^Objective:/ { print $4 }' "$tmp/$1.sol"
}
check() {   # label ours theirs
  if awk -v a="$2" -v b="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; s = b < 0 ? -b : b; exit !(a != "" && b != "" && d <= 1e-6 * (1 + s)) }'; then
    echo "$1: $2 = $3"
  else
    echo "$1: GO gives '$2', glpsol '$3'" >&2
    fail=1
  fi
}
for n in 4 9 15; do
  check "transport $n" "$(ours transport "$n")" "$(theirs transport "param n := $n;")"
done
for args in "11 2 3" "17 3 4" "23 4 5"; do
  set -- $args
  check "mcf $args" "$(ours mcf "$1" "$2" "$3")" "$(theirs mcf "param N := $1; param K := $2; param D := $3;")"
done
exit $fail
