#!/usr/bin/env bash
# The generation benchmark: compile + generate + load into the solver library
# (no solve) of the three model families of ../shared/bench/models.sh at about
# 1e5, 1e6 and 1e7 nonzeros, on 1 and 8 threads, beside glpsol, PuLP and the
# hand-written C++ program run by ../shared/bench/peers/run.sh in the same
# run. Each point is measured two ways:
#   bench  the in-process figure of generate_bench (compile, generate, load;
#          start-up and exit left out);
#   tarvo  the path a user takes, timed as a whole process: the console
#          program tarvo running a take file that holds the model and then
#          STATS (compile, generate, load, the statistics, exit), with the
#          workspace set in TARVO.CNF (MXMEMB) and the threads by SET NTHRDS.
# Prints per line the wall time, nonzeros per second, peak memory (and per
# nonzero), the ratio to one thread on the same path, the ratios to each peer
# and the machine's 1-minute load average when the line was measured; the
# peers' own load averages are in their TSV (printed at the end).
#
# usage: bench/generate_bench.sh [SIZE...]      (default 1e5 1e6 1e7)
# environment: BENCH [build/release/bin/generate_bench]  TARVO
#   [build/release/bin/tarvo]  SHARED [../shared or /work/shared]  PEERS_TSV:
#   a TSV of run.sh to use instead of running it (RUNS, LIMIT, TOOLS... are
#   passed to run.sh)  REPEAT [1]: runs per point, the fastest counting
#   MODELS [transport fac mcf]  THREADS [1 8]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$here/build/release/bin/generate_bench}
TARVO=${TARVO:-$here/build/release/bin/tarvo}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
REPEAT=${REPEAT:-1}
MODELS=${MODELS:-transport fac mcf}
THREADS=${THREADS:-1 8}
if [ $# -eq 0 ]; then set -- 1e5 1e6 1e7; fi
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing: apt-get install time" >&2; exit 1; }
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
  OUTDIR=$tmp RUNS=${RUNS:-1} MODELS="$MODELS" bash "$SHARED/bench/peers/run.sh" "$@" >&2
  PEERS_TSV=$(ls "$tmp"/peers-*.tsv | tail -1)
fi

# The console's working folder: its configuration file sets the workspace
# (in MB) a user would set for models of this size.
mkdir -p "$tmp/work"
printf '! TARVO Custom Configuration Data:\nMXMEMB=  16000\n' > "$tmp/work/TARVO.CNF"

load1() { cut -d' ' -f1 /proc/loadavg; }

# bench THREADS -> "wall rss nnz" of the in-process figure (fastest of REPEAT)
run_bench() {
  local best="" line w
  for ((r = 1; r <= REPEAT; r++)); do
    line=$("$BENCH" "$tmp/model.tvk" "$1")
    w=$(sed -n 's/.*wall_s=\([0-9.]*\).*/\1/p' <<< "$line")
    if [ -z "$best" ] || awk -v a="$w" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best="$w $(sed -n 's/.*rss_mib=\([0-9.]*\).*/\1/p' <<< "$line") $(sed -n 's/.*nnz=\([0-9]*\).*/\1/p' <<< "$line")"
    fi
  done
  echo "$best"
}

# tarvo THREADS -> "wall rss" of the whole console process (fastest of REPEAT)
run_tarvo() {
  local best="" t0 w rss
  { echo "SET NTHRDS $1"; cat "$tmp/model.tvk"; echo "STATS"; echo "QUIT"; } > "$tmp/work/run.tvf"
  for ((r = 1; r <= REPEAT; r++)); do
    t0=$EPOCHREALTIME
    (cd "$tmp/work" && env -u TARVO64_15_CNF_FILE -u TARVO64_15_HOME /usr/bin/time -v -o "$tmp/time" "$TARVO" run.tvf > "$tmp/out" 2>&1)
    w=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
    grep -q "Nonzeros=" "$tmp/out" || { echo "generate_bench.sh: tarvo gave no statistics:" >&2; tail -5 "$tmp/out" >&2; exit 1; }
    rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$tmp/time")
    if [ -z "$best" ] || awk -v a="$w" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$w $rss"; fi
  done
  echo "$best"
}

printf '%-9s %-5s %9s %3s %-5s %7s %7s %8s %6s %6s %8s %7s %6s %5s\n' model size nnz thr path wall_s "Mnnz/s" rss_MiB "B/nnz" "x1thr" "x glpsol" "x PuLP" "x C++" load
for m in $MODELS; do
  for T in "$@"; do
    # shellcheck disable=SC2046
    bash "$SHARED/bench/models.sh" $m $(params $m "$T") > "$tmp/model.tvk"
    peer() {  # tool -> nnz/s of the peer at this point, or -
      awk -F'\t' -v t="$1" -v m="$m" -v n="$T" '$1 == t && $2 == m && $4 == n && $10 != "-" { r = $10 } END { print (r == "" ? "-" : r) }' "$PEERS_TSV"
    }
    g=$(peer glpsol) p=$(peer pulp) c=$(peer cpp)
    declare -A one=()
    for threads in $THREADS; do
      for path in bench tarvo; do
        L=$(load1)
        if [ $path = bench ]; then
          read -r wall rss nnz <<< "$(run_bench "$threads")"
        else
          read -r wall rss <<< "$(run_tarvo "$threads")"
        fi
        rate=$(awk -v n="$nnz" -v w="$wall" 'BEGIN { printf "%.0f", n / (w > 0 ? w : 1e-9) }')
        [ -n "${one[$path]:-}" ] || one[$path]=$rate
        ratio() { awk -v a="$rate" -v b="$1" 'BEGIN { if (b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
        printf '%-9s %-5s %9s %3s %-5s %7.3f %7.2f %8s %6.1f %6s %8s %7s %6s %5s\n' "$m" "$T" "$nnz" "$threads" "$path" \
          "$wall" "$(awk -v r="$rate" 'BEGIN { print r / 1e6 }')" "$rss" \
          "$(awk -v r="$rss" -v n="$nnz" 'BEGIN { print r * 1048576 / n }')" "$(ratio "${one[$path]}")" \
          "$(ratio "$g")" "$(ratio "$p")" "$(ratio "$c")" "$L"
      done
    done
    unset one
  done
done
echo "(peers: $(grep -v '^#' "$PEERS_TSV" | awk -F'\t' 'NR > 1 && $10 != "-" { printf "%s %s %s %.2fM nnz/s load %s; ", $1, $2, $4, $10 / 1e6, $15 }'))"
