#!/usr/bin/env bash
# How the OpenMP runtime waits in the console program, as the runtime itself
# reports it at start-up: idle threads sleep at once (no spinning) unless the
# user set OMP_WAIT_POLICY or GOMP_SPINCOUNT, and a user's own setting holds.
# usage: wait_policy.sh TARVO
set -u
tarvo=$1
status=0
# check POLICY SPINCOUNT [VAR=VALUE...]: what the runtime says it uses when
# the program starts with the given variables (and neither of the two else).
check() {
  local policy=$1 spin=$2 out got
  shift 2
  out=$(env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT OMP_DISPLAY_ENV=verbose "$@" "$tarvo" --help 2>&1)
  got="$(sed -n "s/^ *OMP_WAIT_POLICY = '\(.*\)'$/\1/p" <<< "$out") $(sed -n "s/^ *GOMP_SPINCOUNT = '\(.*\)'$/\1/p" <<< "$out")"
  # shellcheck disable=SC2053
  if [[ $got != $policy\ $spin ]]; then
    echo "with ${*:-nothing set}: the runtime uses '$got', expected '$policy $spin'"
    status=1
  fi
}
check PASSIVE 0
check PASSIVE 0 OMP_WAIT_POLICY=passive
check ACTIVE '[1-9]*' OMP_WAIT_POLICY=active
check PASSIVE 12345 GOMP_SPINCOUNT=12345
check ACTIVE 777 OMP_WAIT_POLICY=ACTIVE GOMP_SPINCOUNT=777
# The program's own usage is printed as ever.
"$tarvo" --help | grep -q '^usage: tarvo' || { echo "tarvo --help printed no usage"; status=1; }
exit $status
