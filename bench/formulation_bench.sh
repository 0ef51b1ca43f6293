#!/usr/bin/env bash
# The writers' benchmark: GEN's formulation report written to a file, and
# @TEXT output of a calculation section, for the transport and facility
# models of ../shared/bench/models.sh at about 1e5 and 1e6 nonzeros, beside
# glpsol writing the same model as an LP file (--wlp, --check: no solve) in
# the same run. Each writer's own time is the run with it less the run
# without it (tarvo: STATS generates the model alone; glpsol: --check
# alone). Prints the times, the writers' ns per nonzero (equal figures over
# the sizes: linear time) and the ratios to glpsol.
#
# usage: bench/formulation_bench.sh [SIZE...]      (default 1e5 1e6)
# environment: TARVO [build/release/bin/tarvo]  SHARED [../shared or
#   /work/shared]  RUNS [3] (medians)  MODELS [transport fac]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
TARVO=${TARVO:-$here/build/release/bin/tarvo}
SHARED=${SHARED:-$here/../shared}
[ -d "$SHARED/bench" ] || SHARED=/work/shared
RUNS=${RUNS:-3}
MODELS=${MODELS:-transport fac}
if [ $# -eq 0 ]; then set -- 1e5 1e6; fi
command -v glpsol >/dev/null || { echo "glpsol missing: apt-get install glpk-utils" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# A workspace large enough for the models: kept in this folder's TARVO.CNF.
printf 'SET MXMEMB 8192\nFREEZE\nQUIT\n' | "$TARVO" > freeze.log 2>&1

params() {
  case $1 in
    transport) awk -v t="$2" 'BEGIN { printf "%d", sqrt(t / 3) + 0.5 }' ;;
    fac) awk -v t="$2" 'BEGIN { g = int((t / 16) ^ (1 / 3) - 2 / 3 + 0.5); if (g < 1) g = 1; print g " " g }' ;;
  esac
}
glpk_data() {
  case $1 in
    transport) echo "param n := $2;" ;;
    fac) echo "param G := $2; param F := $3;" ;;
  esac
}
# The @TEXT output added to a model: a set's members beside an attribute.
text_section() {
  case $1 in
    transport) printf 'CALC:\n @TEXT(%s) = LINK, COST;\nENDCALC\n' "'text.out'" ;;
    fac) printf 'CALC:\n @FOR(CELLK(I, J, F, K): W(I, J, F, K) = I + J / F + K);\n @TEXT(%s) = CELLK, W;\nENDCALC\n' "'text.out'" ;;
  esac
}

# median wall seconds of RUNS runs of the command
timed() {
  local t=()
  for ((r = 0; r < RUNS; r++)); do
    local a b
    a=$(date +%s.%N)
    "$@" > run.log 2>&1 || { echo "failed: $*" >&2; tail -5 run.log >&2; exit 1; }
    b=$(date +%s.%N)
    t+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b - a }')")
  done
  printf '%s\n' "${t[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
tarvo_script() { "$TARVO" "$1"; }

printf '%-9s %-5s %8s %8s %8s %8s %9s %9s %9s %8s %8s\n' model size nnz gen_s text_s glp_wlp_s \
  "gen ns/nz" "text ns/nz" "glp ns/nz" "gen/glp" "run/glp"
for m in $MODELS; do
  for T in "$@"; do
    read -r -a p <<< "$(params "$m" "$T")"
    bash "$SHARED/bench/models.sh" "$m" "${p[@]}" > model.tvk
    # The model with a calculation section that writes through @TEXT (its
    # attribute W declared beside the others for fac).
    if [ "$m" = fac ]; then
      sed -e 's/CELLK(GR, GR, FAC, AX): R;/CELLK(GR, GR, FAC, AX): R, W;/' model.tvk > text.tvk
    else
      cp model.tvk text.tvk
    fi
    awk -v sect="$(text_section "$m")" '/^END$/ { print sect } { print }' text.tvk > text2.tvk && mv text2.tvk text.tvk
    printf 'TAKE model.tvk\nSTATS\nQUIT\n' > base.tvf
    printf 'TAKE model.tvk\nDIV gen.out\nGEN\nRVRT\nQUIT\n' > gen.tvf
    printf 'TAKE text.tvk\nSTATS\nQUIT\n' > text.tvf
    printf 'data;\n%s\nend;\n' "$(glpk_data "$m" "${p[@]}")" > d.dat
    base=$(timed tarvo_script base.tvf)
    nnz=$(sed -n 's/.*Nonzeros= *\([0-9]*\).*/\1/p' run.log | tail -1)
    gen=$(timed tarvo_script gen.tvf)
    grep -q '^END' gen.out || { echo "GEN wrote no model for $m $T" >&2; exit 1; }
    text=$(timed tarvo_script text.tvf)
    [ -s text.out ] || { echo "@TEXT wrote nothing for $m $T" >&2; exit 1; }
    check=$(timed glpsol --math "$SHARED/bench/peers/mathprog/$m.mod" -d d.dat --check)
    wlp=$(timed glpsol --math "$SHARED/bench/peers/mathprog/$m.mod" -d d.dat --check --wlp glp.lp)
    awk -v m="$m" -v T="$T" -v nnz="$nnz" -v base="$base" -v gen="$gen" -v text="$text" -v check="$check" -v wlp="$wlp" '
      function pos(x) { return x > 0 ? x : 1e-4 }
      BEGIN {
        g = pos(gen - base); t = pos(text - base); w = pos(wlp - check)
        printf "%-9s %-5s %8d %8.3f %8.3f %8.3f %9.1f %9.1f %9.1f %8.2f %8.2f\n", m, T, nnz, g, t, w,
          g / nnz * 1e9, t / nnz * 1e9, w / nnz * 1e9, g / w, gen / wlp
      }'
  done
done
echo "gen/glp: GEN's writer against glpsol's LP writer; run/glp: tarvo's whole run with GEN against glpsol's whole --wlp run."
