#!/usr/bin/env bash
# The solve benchmark: GO minus generation against CLP called directly on the
# same LP (bench/solve_bench.cpp), on the shared Netlib instances and on the
# LP families of ../shared/bench/models.sh (transport, multicommodity flow)
# at about 1e6 nonzeros, with the solution report and NONZ of the bench
# models timed beside the solve. Prints one line per model with the ratio.
#
# usage: bench/solve_bench.sh [NONZEROS]        (default 1e6)
# environment: BENCH [build/release/bin/solve_bench]  SHARED [../shared or
#   /work/shared]  NETLIB [$SHARED/data/netlib]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$here/build/release/bin/solve_bench}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
NETLIB=${NETLIB:-$SHARED/data/netlib}
size=${1:-1e6}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for f in "$NETLIB"/*.mps.gz; do "$BENCH" "$f"; done
transport=$(awk -v t="$size" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }')
N=$(awk -v t="$size" 'BEGIN { printf "%d", sqrt(t / 2) + 0.5 }')
while (( N % 7 == 0 || N % 13 == 0 )); do N=$((N + 1)); done
bash "$SHARED/bench/models.sh" transport "$transport" > "$tmp/transport.tvk"
bash "$SHARED/bench/models.sh" mcf "$N" $(( (N + 9) / 10 )) 5 > "$tmp/mcf.tvk"
"$BENCH" "$tmp/transport.tvk" --report
"$BENCH" "$tmp/mcf.tvk" --report
