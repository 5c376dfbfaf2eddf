#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's quick start: its first command is the example workflow, which builds the library
# and runs the examples with no GoogleTest; here its preset is configured with GoogleTest made
# unfindable, built, and its tests run. The default preset, which builds the tests, says in one
# line what it lacks. And the README shows the examples as they are, and stays short.
#   quick_start.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL $*"; exit 1; }
readme=$source_dir/README.md

commands=$(awk '/^## Quick start/ { on = 1 } on && /^```sh$/ { block = 1; next } block && /^```/ { exit } block' "$readme")
[ "$(sed -n 1p <<<"$commands")" = "cmake --workflow --preset example" ] || fail "the README's first command: $commands"
[ "$(sed -n 2p <<<"$commands")" = "cmake --workflow --preset default" ] || fail "the README's second command: $commands"

cd "$source_dir"
cmake --preset example -B "$scratch/example" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/log" 2>&1 ||
  fail "the example preset without GoogleTest: $(cat "$scratch/log")"
cmake --build "$scratch/example" >"$scratch/log" 2>&1 || fail "the example build: $(cat "$scratch/log")"
ctest --test-dir "$scratch/example" -L example -V >"$scratch/log" 2>&1 || fail "the examples: $(cat "$scratch/log")"
grep -q ': 68656C6C6F hello' "$scratch/log" || fail "the C++ example printed: $(cat "$scratch/log")"
echo "ok the example preset without GoogleTest: $(grep -o '[0-9]*% tests passed.*' "$scratch/log")"

if cmake --preset default -B "$scratch/default" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/log" 2>&1; then
  fail "the default preset configured without GoogleTest"
fi
grep -q 'The tests need GoogleTest (Debian: libgtest-dev)' "$scratch/log" || fail "without GoogleTest: $(cat "$scratch/log")"
echo "ok the default preset without GoogleTest says what it lacks"

# The README shows each example whole: its code blocks hold every program of examples/, less the
# license line (and a script's #! line).
awk -v dir="$scratch" '/^```(cpp|c|python)$/ { n++; file = dir "/block-" n; next }
  /^```/ && file { close(file); file = ""; next } file { print > file }' "$readme"
for example in "$source_dir"/examples/hex.*; do
  grep -vE '^(#!|.*SPDX-License-Identifier)' "$example" >"$scratch/shown"
  shown=no
  for block in "$scratch"/block-*; do cmp -s "$block" "$scratch/shown" && shown=yes; done
  [ "$shown" = yes ] || fail "README.md does not show $(basename "$example") as it is"
done
echo "ok README.md shows every program of examples/ as it is"

lines=$(wc -l <"$readme")
[ "$lines" -le 400 ] || fail "README.md has $lines lines, more than 400"
echo "ok README.md: $lines lines"
