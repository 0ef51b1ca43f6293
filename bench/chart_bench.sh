#!/usr/bin/env bash
# The charts and model views benchmark (bench/chart_bench.cpp): a chart of
# POINTS points against the chart module drawing the same series; the matrix
# picture of NONZEROS nonzeros against a quarter of them; the browser of a
# ROWS-row model against a tenth of it. Prints the times and the ratios.
#
# usage: bench/chart_bench.sh [POINTS] [NONZEROS] [ROWS]      (default 100000 1000000 100000)
# environment: BIN [build/release/bin]  RUNS [3] (medians)  PARTS [chart,picture,browser]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$here/build/release/bin}
RUNS=${RUNS:-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
# A workspace for the browser's model, kept in this folder's TARVO.CNF.
printf 'SET MXMEMB 4096\nFREEZE\nQUIT\n' | "$BIN/tarvo" > freeze.log 2>&1
xvfb-run -a -s "-screen 0 1600x1200x24" env QT_FONT_DPI=96 XDG_RUNTIME_DIR="$tmp" \
  "$BIN/chart_bench" --points "${1:-100000}" --nonzeros "${2:-1000000}" --rows "${3:-100000}" --runs "$RUNS" \
  ${PARTS:+--parts "$PARTS"}
