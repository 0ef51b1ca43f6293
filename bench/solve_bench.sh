#!/usr/bin/env bash
# The solve benchmark: GO minus generation against CLP called directly on the
# same LP (bench/solve_bench.cpp), on the shared Netlib instances and on the
# LP families of ../shared/bench/models.sh (transport, multicommodity flow)
# at about 1e6 nonzeros, with the solution report and NONZ of the bench
# models timed beside the solve. Prints one line per model with the ratio;
# then, for the two bench models, the whole console run from start to the
# printed optimum against CLP's own solve, with the load average.
#
# usage: bench/solve_bench.sh [NONZEROS]        (default 1e6)
# environment: BENCH [build/release/bin/solve_bench]  SHARED [../shared or
#   /work/shared]  NETLIB [$SHARED/data/netlib]  TARVO [build/release/bin/tarvo]
#   THREADS [1 8]  REPEAT [3]: whole runs per point, the fastest counting
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$here/build/release/bin/solve_bench}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
NETLIB=${NETLIB:-$SHARED/data/netlib}
size=${1:-1e6}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for f in "$NETLIB"/*.mps.gz; do [ -e "$f" ] && "$BENCH" "$f"; done
transport=$(awk -v t="$size" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }')
N=$(awk -v t="$size" 'BEGIN { printf "%d", sqrt(t / 2) + 0.5 }')
while (( N % 7 == 0 || N % 13 == 0 )); do N=$((N + 1)); done
bash "$SHARED/bench/models.sh" transport "$transport" > "$tmp/transport.tvk"
bash "$SHARED/bench/models.sh" mcf "$N" $(( (N + 9) / 10 )) 5 > "$tmp/mcf.tvk"
# The whole run as a user makes it, timed as a process: the console tarvo
# taking a file with the model and GO (TERSEO 1: the result summary with the
# optimum, not the solution report) on THREADS (NTHRDS), from start to exit,
# against CLP's own solve of the same LP from the line above (clp_direct_s).
TARVO=${TARVO:-$here/build/release/bin/tarvo}
mkdir -p "$tmp/work"
printf '! TARVO Custom Configuration Data:\nMXMEMB=  16000\n' > "$tmp/work/TARVO.CNF"
for m in transport mcf; do
  out=$("$BENCH" "$tmp/$m.tvk" --report)
  echo "$out"
  line=$(head -1 <<< "$out")
  clp=$(sed -n 's/.*clp_direct_s=\([0-9.]*\).*/\1/p' <<< "$line")
  for threads in ${THREADS:-1 8}; do
    { echo "SET TERSEO 1"; echo "SET NTHRDS $threads"; cat "$tmp/$m.tvk"; echo "GO"; echo "QUIT"; } > "$tmp/work/run.tvf"
    best=""
    for ((r = 1; r <= ${REPEAT:-3}; r++)); do
      load=$(cut -d' ' -f1 /proc/loadavg)
      t0=$EPOCHREALTIME
      (cd "$tmp/work" && env -u TARVO64_15_CNF_FILE -u TARVO64_15_HOME "$TARVO" run.tvf > "$tmp/out" 2>&1) || true
      w=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
      grep -q "Objective value" "$tmp/out" || { echo "solve_bench.sh: tarvo printed no optimum:" >&2; tail -5 "$tmp/out" >&2; exit 1; }
      if [ -z "$best" ] || awk -v a="$w" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$w $load"; fi
    done
    read -r w load <<< "$best"
    printf '%-28s whole run (tarvo, %d thread%s) %.3f s  CLP solve %.3f s  ratio %.2f  load %s\n' "$m.tvk" "$threads" \
      "$([ "$threads" = 1 ] || echo s)" "$w" "$clp" "$(awk -v a="$w" -v b="$clp" 'BEGIN { print a / b }')" "$load"
  done
done 2>&1
