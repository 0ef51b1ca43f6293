#!/usr/bin/env bash
# The generation benchmark: compile + generate + load into the solver library
# (no solve) of the three model families of ../shared/bench/models.sh at about
# 1e5, 1e6 and 1e7 nonzeros, on 1 and 8 threads, beside glpsol, PuLP and the
# hand-written C++ program run by ../shared/bench/peers/run.sh in the same
# run; prints wall time, nonzeros per second, peak memory and the ratios.
#
# usage: bench/generate_bench.sh [SIZE...]      (default 1e5 1e6 1e7)
# environment: BENCH [build/release/bin/generate_bench]  SHARED [../shared
#   or /work/shared]  PEERS_TSV: a TSV of run.sh to use instead of running it
#   (RUNS, LIMIT, TOOLS... are passed to run.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$here/build/release/bin/generate_bench}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
if [ $# -eq 0 ]; then set -- 1e5 1e6 1e7; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The parameters run.sh picks for a nominal nonzero count.
params() {
  case $1 in
    transport) awk -v t="$2" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }' ;;
    fac) awk -v t="$2" 'BEGIN { g = int((t / 16) ^ (1 / 3) - 2 / 3 + 0.5); if (g < 1) g = 1; print g " " g }' ;;
    mcf)
      N=$(awk -v t="$2" 'BEGIN { printf "%d", sqrt(t / 2) + 0.5 }')
      while (( N % 7 == 0 || N % 13 == 0 )); do N=$((N + 1)); done
      echo "$N $(( (N + 9) / 10 )) 5" ;;
  esac
}

if [ -z "${PEERS_TSV:-}" ]; then
  OUTDIR=$tmp RUNS=${RUNS:-1} MODELS="transport fac mcf" bash "$SHARED/bench/peers/run.sh" "$@" >&2
  PEERS_TSV=$(ls "$tmp"/peers-*.tsv | tail -1)
fi

printf '%-9s %-6s %9s %9s %8s %9s %8s %9s %9s %8s\n' model size nnz threads wall_s "M nnz/s" rss_MiB "x glpsol" "x PuLP" "x C++"
for m in transport fac mcf; do
  for T in "$@"; do
    # shellcheck disable=SC2046
    bash "$SHARED/bench/models.sh" $m $(params $m "$T") > "$tmp/model.tvk"
    peer() {  # tool -> nnz/s of the peer at this point, or -
      awk -F'\t' -v t="$1" -v m="$m" -v n="$T" '$1 == t && $2 == m && $4 == n && $10 != "-" { r = $10 } END { print (r == "" ? "-" : r) }' "$PEERS_TSV"
    }
    g=$(peer glpsol) p=$(peer pulp) c=$(peer cpp)
    for threads in 1 8; do
      line=$("$BENCH" "$tmp/model.tvk" "$threads")
      get() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<< "$line"; }
      rate=$(get nnz_per_s)
      ratio() { awk -v a="$rate" -v b="$1" 'BEGIN { if (b == "-" || b == 0) print "-"; else printf "%.1f", a / b }'; }
      printf '%-9s %-6s %9s %9s %8s %9.2f %8s %9s %9s %8s\n' "$m" "$T" "$(get nnz)" "$threads" "$(get wall_s)" \
        "$(awk -v r="$rate" 'BEGIN { print r / 1e6 }')" "$(get rss_mib)" "$(ratio "$g")" "$(ratio "$p")" "$(ratio "$c")"
    done
  done
done
