#!/usr/bin/env bash
# The structural-analysis benchmark: the generation time (compile excluded) of
# the bench models of ../shared/bench/models.sh at about 1e5 and 1e6
# nonzeros, with the fixed-variable reduction (SUBOUT 2, the default) and
# without it (SUBOUT 0: the rows are defined, nothing is solved out): the
# microseconds per nonzero at both sizes and their growth from the small size
# to the large one (1.0: linear). Besides transport, fac and mcf, "fixed" is the transport model
# whose data are computed by equalities of the model instead of a
# calculation section, so that the analysis solves out one variable per link.
#
# usage: bench/analysis_bench.sh [SMALL LARGE]     (default 1e5 1e6)
# environment: BENCH [build/release/bin/generate_bench]  SHARED [../shared
#   or /work/shared]  THREADS [1]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$here/build/release/bin/generate_bench}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
THREADS=${THREADS:-1}
small=${1:-1e5} large=${2:-1e6}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The parameters of models.sh for a nominal nonzero count (as generate_bench.sh).
params() {
  case $1 in
    transport|fixed) awk -v t="$2" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }' ;;
    fac) awk -v t="$2" 'BEGIN { g = int((t / 16) ^ (1 / 3) - 2 / 3 + 0.5); if (g < 1) g = 1; print g " " g }' ;;
    mcf)
      N=$(awk -v t="$2" 'BEGIN { printf "%d", sqrt(t / 2) + 0.5 }')
      while (( N % 7 == 0 || N % 13 == 0 )); do N=$((N + 1)); done
      echo "$N $(( (N + 9) / 10 )) 5" ;;
  esac
}

model() {  # family size -> the model file
  local f=$tmp/$1-$2.tvk
  if [ "$1" = fixed ]; then
    # shellcheck disable=SC2046
    bash "$SHARED/bench/models.sh" transport $(params fixed "$2") | sed -e '/^CALC:/d' -e '/^ENDCALC/d' > "$f"
  else
    # shellcheck disable=SC2046
    bash "$SHARED/bench/models.sh" "$1" $(params "$1" "$2") > "$f"
  fi
  echo "$f"
}

# The best of three runs: "nnz seconds".
run() {
  local best=""
  for _ in 1 2 3; do
    line=$("$BENCH" "$1" "$THREADS" 0 "$2")
    nnz=$(sed -n 's/.*nnz=\([0-9]*\).*/\1/p' <<< "$line")
    t=$(sed -n 's/.*generate_s=\([0-9.]*\).*/\1/p' <<< "$line")
    best=$(awk -v a="$t" -v b="${best:-1e99}" 'BEGIN { print (a < b) ? a : b }')
  done
  echo "$nnz $best"
}

printf '%-9s %9s %9s | %9s %9s %7s | %9s %9s %7s\n' model nnz_small nnz_large "us/nnz" "us/nnz" growth "us/nnz" "us/nnz" growth
printf '%-9s %9s %9s | %-27s | %-27s\n' "" "" "" "  with the reduction" "  without (SUBOUT 0)"
for m in transport fac mcf fixed; do
  a=$(model $m "$small") b=$(model $m "$large")
  read -r n1 r1 <<< "$(run "$a" 2)"
  read -r n2 r2 <<< "$(run "$b" 2)"
  # Without the reduction the fixed model's data stay variables: a quadratic
  # program, a different model.
  o1=- o2=-
  if [ $m != fixed ]; then
    read -r _ o1 <<< "$(run "$a" 0)"
    read -r _ o2 <<< "$(run "$b" 0)"
  fi
  awk -v m=$m -v n1="$n1" -v n2="$n2" -v r1="$r1" -v r2="$r2" -v o1="$o1" -v o2="$o2" 'BEGIN {
    printf "%-9s %9d %9d | %9.3f %9.3f %7.2f | ", m, n1, n2, 1e6 * r1 / n1, 1e6 * r2 / n2, (r2 / n2) / (r1 / n1)
    if (o1 == "-") printf "%9s %9s %7s\n", "-", "-", "-"
    else printf "%9.3f %9.3f %7.2f\n", 1e6 * o1 / n1, 1e6 * o2 / n2, (o2 / n2) / (o1 / n1) }'
done
