#!/usr/bin/env bash
# End-to-end checks of the hexconv example program: outputs, exit statuses and messages.
set -u
hexconv=("$@")  # the program, after the emulator that runs it, if any
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

check "encode hello" "68656C6C6F" "$(printf hello | "${hexconv[@]}" encode)"
check "encode spaced" "68 65 6C 6C 6F" "$(printf hello | "${hexconv[@]}" encode --spaces)"
check "encode empty" "" "$(printf '' | "${hexconv[@]}" encode)"
check "decode" "hello" "$(printf '68656c6C6F\n' | "${hexconv[@]}" decode)"
check "decode across white space" "hello" "$(printf ' 6 8\t65\r\n6c 6c\n6f\n' | "${hexconv[@]}" decode)"

# A bad character: message names its offset, exit 1, the bytes before it are written.
out=$(printf '6865zz6c' | "${hexconv[@]}" decode 2>"$scratch/err"); status=$?
check "bad digit status" 1 "$status"
check "bad digit output" "he" "$out"
check "bad digit message" "hexconv: offset 4: byte 0x7A is not a hex digit" "$(tr -d '\r' <"$scratch/err")"
out=$(printf '68 6G' | "${hexconv[@]}" decode 2>"$scratch/err"); status=$?
check "bad second digit" "1 h" "$status $out"
grep -q "offset 4:" "$scratch/err" || { echo "FAIL second digit offset: $(cat "$scratch/err")"; failures=$((failures + 1)); }
out=$(printf '68656' | "${hexconv[@]}" decode 2>"$scratch/err"); status=$?
check "odd digit" "1 he" "$status $out"
grep -q "offset 4: odd number" "$scratch/err" || { echo "FAIL odd digit message: $(cat "$scratch/err")"; failures=$((failures + 1)); }

check "byte decimal" $'hex AB\nbin 10101011\ndec 171' "$("${hexconv[@]}" byte 171)"
check "byte hex" $'hex 0F\nbin 00001111\ndec 15' "$("${hexconv[@]}" byte 0xf)"
check "byte zero" $'hex 00\nbin 00000000\ndec 0' "$("${hexconv[@]}" byte 0)"
for bad in "256" "-1" "0x" "0x100" "12a" "" "0xg1"; do
  "${hexconv[@]}" byte "$bad" >/dev/null 2>&1; check "byte '$bad' usage" 2 "$?"
done
"${hexconv[@]}" >/dev/null 2>&1; check "no command" 2 "$?"
"${hexconv[@]}" encode --tabs >/dev/null 2>&1; check "unknown option" 2 "$?"

# A stream several chunks long survives the round trip; separators span chunk boundaries.
head -c 300000 /dev/urandom >"$scratch/data"
"${hexconv[@]}" encode <"$scratch/data" >"$scratch/hex"
"${hexconv[@]}" decode <"$scratch/hex" >"$scratch/back"
cmp -s "$scratch/data" "$scratch/back" || { echo "FAIL round trip"; failures=$((failures + 1)); }
"${hexconv[@]}" encode --spaces <"$scratch/data" >"$scratch/spaced"
check "spaced length" $((3 * 300000)) "$(wc -c <"$scratch/spaced")"
check "spaced digits" "$(cat "$scratch/hex")" "$(tr -d ' ' <"$scratch/spaced")"
check "model digits" "$(od -An -v -tx1 "$scratch/data" | tr -d ' \n' | tr a-f A-F)" "$(cat "$scratch/hex")"
"${hexconv[@]}" decode <"$scratch/spaced" | cmp -s - "$scratch/data" || { echo "FAIL spaced round trip"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "$failures example check(s) failed"
  exit 1
fi
echo "all example checks passed"
