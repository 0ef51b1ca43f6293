#!/usr/bin/env bash
# The desktop program run as a user runs it: TARVO64_15 -t FILE -l LOG writes
# the console's solution report into the log; with tarvo.trc beside the
# program the start-up trace lists every step in its order.
set -euo pipefail
program=$1 console=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
# The program's settings in a folder of this run's own.
export XDG_CONFIG_HOME="$work/config"

cat > q.tvf <<'MODEL'
MODEL:
MAX = 20*X + 30*Y;
X + 2*Y <= 120;
X + Y <= 90;
END
GO
QUIT
MODEL
timeout 120 xvfb-run -a -s "-screen 0 1600x1200x24" "$program" -t q.tvf -l out.log
"$console" q.tvf > console.txt
# The report from its first line on; the prompt and the run time aside.
report() { sed -n '/Global optimal solution found/,$p' "$1" | sed 's/^: //; /Elapsed runtime seconds/d'; }
diff <(report console.txt) <(report out.log)
grep -q "X        60.00000" out.log

# The start-up trace, beside a copy of the program.
mkdir bin && cp "$program" bin/ && touch bin/tarvo.trc
for lib in "$(dirname "$program")"/lib*.so*; do ln -s "$lib" bin/; done
printf 'QUIT\n' > quit.tvf
timeout 120 xvfb-run -a -s "-screen 0 1600x1200x24" bin/TARVO64_15 -t quit.tvf
expected="100 142 250 120 120 150 160 170 180 207 260 270 280 290 300 310 320 330 340 348 344 350 360 370 380 390 400 402 410 412 420 430 440 442 540 490 500 520 550 580 600"
actual=$(tr '\n' ' ' < bin/tarvo.log | sed 's/ $//')
[ "$actual" = "$expected" ] || { echo "trace: $actual"; exit 1; }
echo "desktop program: log and trace as expected"
