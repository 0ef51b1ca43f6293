#!/usr/bin/env bash
# The automation interface over D-Bus, as another program uses it: on a
# private session bus, TARVO64_15 -Automation (no window) serves
# desktop_dbus_client's calls, then ends by itself once the client is gone.
set -euo pipefail
program=$1 client=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
# The program's settings in a folder of this run's own.
export XDG_CONFIG_HOME="$work/config"
dbus-run-session -- bash -c '
  set -euo pipefail
  xvfb-run -a -s "-screen 0 1600x1200x24" "$1" -Automation > program.out 2>&1 &
  pid=$!
  timeout 120 "$2" > client.out
  # The program ends once its last caller has left the bus.
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
  echo "the program did not end after its caller left"; kill "$pid"; exit 1
' bash "$program" "$client"
cat client.out
expected='script 0 1 2 3 1 2 3
empty 4
negative 1
novalues 5
range-number 1
range-name 13'
[ "$(cat client.out)" = "$expected" ] || { echo "expected:"; echo "$expected"; exit 1; }
echo "automation over D-Bus: statuses and arrays as expected"
