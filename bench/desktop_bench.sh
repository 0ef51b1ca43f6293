#!/usr/bin/env bash
# The desktop benchmark (bench/desktop_bench.cpp): a solve of the transport
# model of ../shared/bench/models.sh at about NONZEROS nonzeros through the
# desktop program (Solve in a model window; the same as a command file in
# the command window) against the console taking the same file, in one run;
# then typing and colouring in a model of LINES lines against one of 100.
# Prints the seconds and the ratios.
#
# usage: bench/desktop_bench.sh [NONZEROS] [LINES]      (default 1e6 10000)
# environment: BIN [build/release/bin]  SHARED [../shared or /work/shared]
#   RUNS [3] (medians)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$here/build/release/bin}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
RUNS=${RUNS:-3}
size=${1:-1e6}
lines=${2:-10000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# The workspace and the colouring limit, kept in this folder's TARVO.CNF
# (the desktop program reads it too).
printf 'SET MXMEMB 8192\nSET SCLRLM %d\nFREEZE\nQUIT\n' $((lines * 2)) | "$BIN/tarvo" > freeze.log 2>&1
n=$(awk -v t="$size" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }')
bash "$SHARED/bench/models.sh" transport "$n" > transport.tvk
xvfb-run -a -s "-screen 0 1600x1200x24" env QT_FONT_DPI=96 XDG_RUNTIME_DIR="$tmp" \
  ${PERF:-} "$BIN/desktop_bench" --console "$BIN/tarvo" --model "$tmp/transport.tvk" --runs "$RUNS" --lines "$lines" ${PARTS:+--parts "$PARTS"}
