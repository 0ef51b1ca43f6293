#!/usr/bin/env bash
# The floor check fails on a tree with a deliberate upward include, a
# solver library that reaches into the engine, two folders of one floor
# that include each other and a folder that reaches the solver library past
# the binding layer, naming each file and line or the circle's folders; it
# prints the folder graph, and passes on the tree of this repository.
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
grep -qF 'engine/command/library.cpp:3: #include "pelka.h": only engine/binding' <<<"$out" ||
  fail "the functions header outside the binding layer is not named"
grep -qF 'engine/command/library.cpp:6: calls a PX function' <<<"$out" || fail "a PX call outside the binding layer is not named"
grep -qF 'engine/command/library.cpp:6: the library parameter 1048 as a bare number' <<<"$out" ||
  fail "a bare parameter number is not named"
grep -qF 'engine/command/library.cpp:7: the instruction code 1001 as a bare number' <<<"$out" ||
  fail "a bare instruction code is not named"
[ "$(grep -c 'library.cpp' <<<"$out")" -eq 4 ] || fail "comments, texts or names are taken for faults"
grep -q 'binding/calls.cpp' <<<"$out" && fail "the binding layer's own calls are named"
grep -qE '^  2 command: .*kernel' <<<"$out" || fail "the folder graph is not printed"
"$check" "$repository" || fail "the repository's own includes do not follow its floors"
