#!/usr/bin/env bash
# The floor check fails on a tree with a deliberate upward include, a
# solver library that reaches into the engine and two folders of one floor
# that include each other, naming each file and line or the circle's
# folders, and passes on the tree of this repository.
set -uo pipefail
check="$1" fixture="$2" repository="$3"
out=$("$check" "$fixture" 2>&1)
rc=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ "$rc" -eq 1 ] || fail "exit status $rc on the fixture, 1 expected"
grep -qF 'engine/kernel/reader.cpp:3: #include "command/table.h" goes up from kernel (floor 1) to command (floor 2)' <<<"$out" ||
  fail "the upward include is not named"
grep -qF 'solverlib/src/solve.cpp:2: #include "state/record.h" reaches into the engine' <<<"$out" ||
  fail "the solver library's include of the engine is not named"
grep -qE 'engine: folders include each other in a circle: .*(kernel.*binding|binding.*kernel)' <<<"$out" ||
  fail "the circle of kernel and binding is not named"
[ "$(grep -c 'goes up\|reaches into' <<<"$out")" -eq 2 ] || fail "includes that go down are named too"
"$check" "$repository" || fail "the repository's own includes do not follow its floors"
