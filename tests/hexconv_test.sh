#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end checks of hexconv: byte equality with xxd -p, basenc --base16 and their decoders,
# round trips, options as GNU tools take them, FILE and - arguments, empty inputs, a closed
# pipe, and every error with its exit status and message.
#   hexconv_test.sh VERSION [EMULATOR] HEXCONV
set -u
version=$1
shift
hexconv=("$@")  # the program, after the emulator that runs it, if any
# Some checks run in the scratch folder, so the program is named from the root.
[[ "${hexconv[-1]}" == /* ]] || hexconv[-1]=$PWD/${hexconv[-1]}
native=true
[ $# -gt 1 ] && native=false
windows=false
[[ "${hexconv[-1]}" == *.exe ]] && windows=true
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
check() {  # check NAME EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
same_file() {  # same_file NAME EXPECTED ACTUAL
  cmp -s "$2" "$3" ||
    fail "$1: $3 differs from $2 ($(cmp "$2" "$3" 2>&1 | head -n 1); sizes $(wc -c <"$2") and $(wc -c <"$3"))"
}
# run ARGS...: runs hexconv, stdout to $scratch/out, stderr (without CRs) in $err, status in $status.
# Under an emulator a start can fail: wine, loaded, has ended a run with status 1, and once with
# 53, and nothing on either stream, before the program ran. hexconv exits only with 0, 1 or 2, and
# never 1 silently but when its output pipe is closed, which no run here has, so such a run, a
# silent one with a status hexconv has not, or one that ends with a message of wine's own (its
# loader's "wine: ..." or "wine client error"), is a failed start: tried again, twice at most, and
# said so. Any other answer counts as it is.
run() {
  local attempt
  for attempt in 1 2 3; do
    "${hexconv[@]}" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    err=$(tr -d '\r' <"$scratch/err")
    $native || ! failed_start || [ "$attempt" = 3 ] && break
    echo "note: the emulator failed to start hexconv $* (status $status [$err]); trying again"
  done
}
failed_start() {
  if [ ! -s "$scratch/out" ] && [ -z "$err" ]; then
    case $status in 0 | 2) ;; *) return 0 ;; esac
  fi
  [ "$status" != 0 ] && grep -qE '^(wine: |wine client error)' <<<"$err"
}
# expect_error NAME STATUS MESSAGE ARGS...: the status, and the message as the first line of stderr.
expect_error() {
  local name=$1 want_status=$2 want_message=$3
  shift 3
  run "$@"
  check "$name status" "$want_status" "$status"
  check "$name message" "$want_message" "$(head -n 1 <<<"$err")"
}

# --- the default output stays what it was
check "encode hello" "68656C6C6F" "$(printf hello | "${hexconv[@]}" encode)"
check "encode spaced" "68 65 6C 6C 6F" "$(printf hello | "${hexconv[@]}" encode --spaces)"
check "encode lower" "68656c6c6f" "$(printf hello | "${hexconv[@]}" encode --lower)"
check "decode" "hello" "$(printf '68656c6C6F\n' | "${hexconv[@]}" decode)"
check "decode across white space" "hello" "$(printf ' 6 8\t65\r\n6c\v6c\f\n6f\n' | "${hexconv[@]}" decode)"
check "decode of lines of changing width" "ABCDABCD" \
  "$(printf 'ABCD\nA\nBC\nD\n' | "${hexconv[@]}" decode | "${hexconv[@]}" encode)"

# --- byte for byte as xxd -p and basenc --base16, on a random file and on whole lines
head -c 2280 /dev/urandom >"$scratch/lines"     # 76 lines of 60 digits, 60 lines of 76
head -c 700001 /dev/urandom >"$scratch/random"  # several blocks, an odd count
for data in lines random; do
  file=$scratch/$data
  xxd -p "$file" >"$scratch/xxd"
  basenc --base16 "$file" >"$scratch/basenc"
  "${hexconv[@]}" encode --lower --wrap 60 "$file" >"$scratch/ours"
  same_file "$data as xxd -p (FILE)" "$scratch/xxd" "$scratch/ours"
  "${hexconv[@]}" encode --wrap=76 - <"$file" >"$scratch/ours"
  same_file "$data as basenc (-)" "$scratch/basenc" "$scratch/ours"
  "${hexconv[@]}" encode --wrap 76 <"$file" >"$scratch/ours"
  same_file "$data as basenc (stdin)" "$scratch/basenc" "$scratch/ours"
  "${hexconv[@]}" decode "$scratch/xxd" >"$scratch/back"
  same_file "$data back from xxd -p" "$file" "$scratch/back"
  "${hexconv[@]}" decode - <"$scratch/basenc" >"$scratch/back"
  same_file "$data back from basenc" "$file" "$scratch/back"
done
check "whole lines, one newline each" "76 60" "$("${hexconv[@]}" encode --lower --wrap 60 \
  "$scratch/lines" | wc -l) $("${hexconv[@]}" encode --wrap 76 "$scratch/lines" | wc -l)"

# --- every line width as basenc -w N (a pair split at odd N) and xxd -p -c N
head -c 1001 /dev/urandom >"$scratch/small"
for wrap in $(seq 1 80); do
  basenc --base16 -w "$wrap" "$scratch/small" >"$scratch/basenc"
  run encode -w "$wrap" "$scratch/small"
  check "-w $wrap status [$err]" 0 "$status"
  same_file "-w $wrap as basenc -w $wrap" "$scratch/basenc" "$scratch/out"
done
for columns in $(seq 1 64); do
  xxd -p -c "$columns" "$scratch/small" >"$scratch/xxd"
  run encode -lw$((2 * columns)) "$scratch/small"
  check "-lw$((2 * columns)) status [$err]" 0 "$status"
  same_file "-lw$((2 * columns)) as xxd -p -c $columns" "$scratch/xxd" "$scratch/out"
done

# --- the single line against an independent model, and spaced lines of several widths
file=$scratch/random
"${hexconv[@]}" encode "$file" >"$scratch/hex"
check "model digits" "$(od -An -v -tx1 "$file" | tr -d ' \n' | tr a-f A-F)" "$(cat "$scratch/hex")"
check "one line" "1 $((2 * 700001 + 1))" "$(wc -l <"$scratch/hex") $(wc -c <"$scratch/hex")"
"${hexconv[@]}" decode <"$scratch/hex" >"$scratch/back"
same_file "round trip" "$file" "$scratch/back"
"${hexconv[@]}" encode --spaces "$file" >"$scratch/spaced"
check "spaced digits" "$(cat "$scratch/hex")" "$(tr -d ' ' <"$scratch/spaced")"
for wrap in 1 2 3 5 47 48; do
  "${hexconv[@]}" encode --spaces --lower --wrap "$wrap" "$file" >"$scratch/spaced"
  pairs=$(((wrap + 1) / 3)) && [ "$pairs" = 0 ] && pairs=1
  check "spaced wrap $wrap lines" "" "$(grep -vxE "([0-9a-f]{2} ){$((pairs - 1))}[0-9a-f]{2}" "$scratch/spaced" | tail -n +2)"
  check "spaced wrap $wrap last line" "$(((700001 - 1) % pairs + 1))" "$(tail -n 1 "$scratch/spaced" | wc -w)"
  "${hexconv[@]}" decode "$scratch/spaced" >"$scratch/back"
  same_file "spaced wrap $wrap round trip" "$file" "$scratch/back"
done
# Through pipes the blocks are as short as the pipe makes them, and lines of odd widths leave a
# digit without its partner at the end of about every other block.
for wrap in 7 61; do
  "${hexconv[@]}" encode -w "$wrap" "$file" | "${hexconv[@]}" decode >"$scratch/back"
  same_file "wrap $wrap round trip through pipes" "$file" "$scratch/back"
done

# --- an empty input gives an empty output in every mode
: >"$scratch/empty"
for mode in "encode" "encode --spaces" "encode --lower --wrap 60" "encode --wrap 76" "decode" "decode -i"; do
  # shellcheck disable=SC2086
  run $mode "$scratch/empty"
  check "empty input, $mode" "0 0 []" "$status $(wc -c <"$scratch/out") [$err]"
done

# --- options as GNU tools take them: short, combined, abbreviated, anywhere, and -- ending them
printf hello >"$scratch/hello"
printf '68:65:6C-6c;6F' >"$scratch/colons"
printf 'hi' >"$scratch/-l"
cd "$scratch" || exit 1
while IFS='|' read -r arguments want; do
  # shellcheck disable=SC2086
  run $arguments <"$scratch/hello"
  check "options '$arguments'" "0 $want []" "$status $(tr '\n' / <"$scratch/out") [$err]"
done <<'EOF'
encode -s hello|68 65 6C 6C 6F/
encode -l hello|68656c6c6f/
encode -sl hello|68 65 6c 6c 6f/
encode -lw4 hello|6865/6c6c/6f/
encode -l -w 4 hello|6865/6c6c/6f/
encode -lw 4|6865/6c6c/6f/
encode --lower --wrap=4 -|6865/6c6c/6f/
encode --wrap 4 --lower hello|6865/6c6c/6f/
encode --low --wr=4 hello|6865/6c6c/6f/
encode hello -lw4|6865/6c6c/6f/
-l encode -w4 hello|6865/6c6c/6f/
encode -w 3 hello|686/56C/6C6/F/
encode -s -w5 hello|68 65/6C 6C/6F/
encode -sw1 hello|68/65/6C/6C/6F/
encode -w0 hello|68656C6C6F/
encode -- -l|6869/
encode -l -- -|68656c6c6f/
decode -i colons|hello
decode --ignore-garbage colons|hello
decode --ig -- colons|hello
dump -c 3 -s 1 -l 3 hello|00000001: 656c 6c  ell/
dump -c3 -s1 -l3 hello|00000001: 656c 6c  ell/
-l 3 -c 3 dump hello|00000000: 6865 6c  hel/
dump --cols=5 --seek 0x1 --len=02 -ug0 hello|00000001: 656C        el/
dump --canonical -s 3 hello|00000003  6c 6f                                             |lo|/00000005/
EOF
cd - >/dev/null || exit 1

# --- decode -i: every byte that is not a hex digit is skipped, as basenc -d -i skips it (but for
# '=', its padding), and as xxd -r -p does where no such byte stands between the digits of a pair
head -c 3000000 /dev/urandom | tr -d '0-9A-Fa-f\n\0=' | fold -b -w 1 >"$scratch/garbage"
for data in small random; do
  file=$scratch/$data
  xxd -p -c 1 "$file" | paste -d '\0' - "$scratch/garbage" | head -n "$(wc -c <"$file")" >"$scratch/text"
  xxd -r -p "$scratch/text" >"$scratch/xxd"
  same_file "$data with garbage between pairs: xxd -r -p" "$file" "$scratch/xxd"
  "${hexconv[@]}" decode -i "$scratch/text" >"$scratch/back"
  same_file "$data with garbage between pairs: decode -i" "$file" "$scratch/back"
  basenc --base16 -w 1 "$file" | paste -d '\0' - "$scratch/garbage" | head -n "$((2 * $(wc -c <"$file")))" >"$scratch/text"
  basenc -d -i --base16 "$scratch/text" >"$scratch/basenc"
  same_file "$data with garbage between digits: basenc -d -i" "$file" "$scratch/basenc"
  "${hexconv[@]}" decode --ignore-garbage "$scratch/text" >"$scratch/back"
  same_file "$data with garbage between digits: decode -i" "$file" "$scratch/back"
done
# Colon-separated pairs read in 256 KiB blocks (3 bytes a pair, so the blocks end after a pair's
# first digit, after its second and after its colon in turn) and through a pipe.
"${hexconv[@]}" encode -s "$file" | tr ' ' ':' >"$scratch/text"
"${hexconv[@]}" decode -i "$scratch/text" >"$scratch/back"
same_file "colon-separated pairs, decode -i" "$file" "$scratch/back"
"${hexconv[@]}" decode -i <"$scratch/text" >"$scratch/back"
same_file "colon-separated pairs, decode -i from standard input" "$file" "$scratch/back"
"${hexconv[@]}" encode -s -w 47 "$file" | tr ' ' ':' | "${hexconv[@]}" decode -i >"$scratch/back"
same_file "colon-separated lines through pipes, decode -i" "$file" "$scratch/back"
# Every byte value is a digit or skipped, in the block's 64-byte chunks and in the bytes after
# them (the last 63 of 319): the bytes are the text's digits paired, as tr and xxd -r -p see them.
for first in 0 63 126 189 252; do
  for value in $(seq 0 255) $(seq "$first" $((first + 62))); do printf '%02x' $((value % 256)); done |
    xxd -r -p >"$scratch/text"
  if [ $(($(tr -cd '0-9A-Fa-f' <"$scratch/text" | wc -c) % 2)) = 1 ]; then
    { printf 0; tail -c +2 "$scratch/text"; } >"$scratch/even" && mv "$scratch/even" "$scratch/text"
  fi
  tr -cd '0-9A-Fa-f' <"$scratch/text" | xxd -r -p >"$scratch/digits"
  run decode -i "$scratch/text"
  check "every byte value, -i, last 63 from $first: status [$err]" 0 "$status"
  same_file "every byte value, -i, last 63 from $first" "$scratch/digits" "$scratch/out"
done
printf '# quiz: no pun\n\x00DE:AD, BE+EF\t// ok?\r\n' >"$scratch/text"
run decode -i "$scratch/text"
check "commented dump, decode -i" "0 deadbeef []" "$status $(xxd -p "$scratch/out") [$err]"
check "commented dump, xxd -r -p" "deadbeef" "$(xxd -r -p "$scratch/text" | xxd -p)"

# --- bad text: the input and offset of the first bad byte, every byte before it written first, exit 1
decode_error() {  # decode_error NAME TEXT-FILE BYTES-BEFORE MESSAGE [OPTION]
  run decode ${5:+"$5"} "$2"
  check "$1 status" 1 "$status"
  check "$1 message" "hexconv: $2: $4" "$err"
  head -c "$3" "$data" | cmp -s - "$scratch/out" || fail "$1: the bytes before the bad one"
}
printf '6865zz6c' >"$scratch/text" && printf 'he' >"$scratch/he" && data=$scratch/he
decode_error "bad digit" "$scratch/text" 2 "offset 4: byte 0x7A is not a hex digit"
printf '68 6G' >"$scratch/text"
decode_error "bad second digit" "$scratch/text" 1 "offset 4: byte 0x47 is not a hex digit"
printf 'AB\0CD' >"$scratch/text" && printf '\xab' >"$scratch/ab" && data=$scratch/ab
decode_error "NUL" "$scratch/text" 1 "offset 2: byte 0x00 is not a hex digit"
printf 'A\0' >"$scratch/text"
decode_error "NUL second digit" "$scratch/text" 0 "offset 1: byte 0x00 is not a hex digit"
printf '\0A' >"$scratch/text"
decode_error "NUL first" "$scratch/text" 0 "offset 0: byte 0x00 is not a hex digit"
head -c 1000 /dev/zero >"$scratch/text"
decode_error "NULs" "$scratch/text" 0 "offset 0: byte 0x00 is not a hex digit"
printf '68656' >"$scratch/text" && data=$scratch/he
decode_error "odd digit" "$scratch/text" 2 "offset 4: odd number of hex digits, the last has no pair"
printf '68 656 \n\n' >"$scratch/text"
decode_error "odd digit before space" "$scratch/text" 2 "offset 5: odd number of hex digits, the last has no pair"
printf '68:65:6' >"$scratch/text"
decode_error "odd digit, -i" "$scratch/text" 2 "offset 6: odd number of hex digits, the last has no pair" -i
printf '6:86:5zz6' >"$scratch/text"
decode_error "odd digit after garbage, -i" "$scratch/text" 2 "offset 8: odd number of hex digits, the last has no pair" -i
# The bytes come out before the message, as basenc writes them.
printf '6865zz' >"$scratch/text"
"${hexconv[@]}" decode <"$scratch/text" >"$scratch/both" 2>&1
check "bytes, then the message" "hehexconv: standard input: offset 4: byte 0x7A is not a hex digit" \
  "$(tr -d '\r' <"$scratch/both")"
# Around the 256 KiB blocks the text is read in, in one line and in lines of 60 digits.
data=$scratch/random
for layout in hex xxd; do
  [ "$layout" = xxd ] && xxd -p "$data" >"$scratch/$layout"
  for at in 1 262143 262144 262145 524289; do
    for bad in 'z' '\0' ' z'; do
      { head -c "$at" "$scratch/$layout"; printf "$bad"; tail -c +$((at + 1)) "$scratch/$layout"; } >"$scratch/text"
      before=$(($(head -c "$at" "$scratch/$layout" | tr -d '\n' | wc -c) / 2))
      offset=$at && [ "$bad" = ' z' ] && offset=$((at + 1))
      value=7A && [ "$bad" = '\0' ] && value=00
      decode_error "$layout: '$bad' at $at" "$scratch/text" "$before" \
        "offset $offset: byte 0x$value is not a hex digit"
    done
  done
done

# --- dump: byte for byte as xxd and hexdump -C, in every size that matters; undump gives back
# what both wrote
dumps=$scratch/dumps
mkdir -p "$dumps"
: >"$dumps/empty"
for size in 1 15 16 17 31 33 1001 300001; do head -c "$size" "$file" >"$dumps/size$size"; done
printf '%02x' $(seq 0 255) | "${hexconv[@]}" decode >"$dumps/all256"
# Whole repeated lines in the middle, after a short run, and at the end.
{ head -c 64 /dev/zero; printf 'abc'; head -c 45 /dev/zero; head -c 48 "$file"; head -c 80 /dev/zero; } >"$dumps/repeats"
{ printf '0123456789abcdef%.0s' $(seq 1 9); } >"$dumps/repeated-to-end"
for data in "$dumps"/*; do
  name=${data##*/}
  xxd "$data" >"$scratch/xxd"
  run dump "$data"
  same_file "dump $name as xxd" "$scratch/xxd" "$scratch/out"
  hexdump -C "$data" >"$scratch/hexdump"
  run dump -C "$data"
  same_file "dump -C $name as hexdump -C" "$scratch/hexdump" "$scratch/out"
  for form in "" "-C" "-u" "-c 7 -g 3"; do
    # shellcheck disable=SC2086
    "${hexconv[@]}" dump $form "$data" | "${hexconv[@]}" undump >"$scratch/back"
    same_file "dump $form | undump of $name" "$data" "$scratch/back"
  done
done
# Every width natively; under an emulator, where a start costs a hundred times as much, the
# widths around the ones that matter.
data=$dumps/size1001
widths=$(seq 1 64) && $native || widths="1 2 3 5 7 8 9 15 16 17 31 32 33 63 64"
for columns in $widths; do
  for group in $(seq 0 8); do
    xxd -c "$columns" -g "$group" "$data" >"$scratch/xxd"
    run dump -c "$columns" -g "$group" "$data"
    same_file "dump -c $columns -g $group as xxd" "$scratch/xxd" "$scratch/out"
  done
  "${hexconv[@]}" undump "$scratch/xxd" >"$scratch/back"
  same_file "undump of xxd -c $columns -g 8" "$data" "$scratch/back"
done
# xxd's other options under their letters and long names, numbers as xxd reads them; offsets
# past 0xa0 stay lowercase under -u; a pipe as input, skipped by reading.
data=$dumps/size1001
while IFS='|' read -r ours theirs; do
  xxd $theirs "$data" >"$scratch/xxd"
  # shellcheck disable=SC2086
  run dump $ours "$data"
  same_file "dump $ours as xxd $theirs" "$scratch/xxd" "$scratch/out"
  # shellcheck disable=SC2086
  "${hexconv[@]}" dump $ours - <"$data" >"$scratch/out"
  same_file "dump $ours - from a pipe as xxd $theirs" "$scratch/xxd" "$scratch/out"
done <<'CASES'
-u -s 0xa0 -l 64|-u -s 0xa0 -l 64
-s 010 -l 0x11|-s 010 -l 0x11
-s 990|-s 990
-s 1001|-s 1001
-l 0|-l 0
--cols=256 --group=1 --upper|-c 256 -g 1 -u
--cols 32 --group 4 --seek 5 --length 100|-c 32 -g 4 -s 5 -l 100
-uc 8 -g16|-u -c 8 -g 16
CASES
while IFS='|' read -r ours theirs; do
  hexdump -C $theirs "$data" >"$scratch/hexdump"
  # shellcheck disable=SC2086
  run dump $ours "$data"
  same_file "dump $ours as hexdump -C $theirs" "$scratch/hexdump" "$scratch/out"
done <<'CASES'
-C -s 5 -l 20|-s 5 -n 20
-C --seek 0xa0|-s 0xa0
-C -s 2000|-s 2000
-C -l 0|-n 0
--canonical -s 3 -l 0|-s 3 -n 0
CASES
# Offsets across 4 GiB, where they grow a ninth digit, in a sparse file that a seek skips.
truncate -s $((0x100000020)) "$scratch/sparse"
for layout in "|" "-C|hexdump -C"; do
  ours=${layout%|*} theirs=${layout#*|}
  ${theirs:-xxd} -s 0xffffffe0 "$scratch/sparse" >"$scratch/theirs"
  # shellcheck disable=SC2086
  run dump $ours -s 0xffffffe0 "$scratch/sparse"
  same_file "dump $ours across 4 GiB" "$scratch/theirs" "$scratch/out"
done
rm -f "$scratch/sparse"
# A dump of a seek starts at its offset: undump writes zero bytes before it, as xxd -r does to a
# pipe.
{ head -c 160 /dev/zero; tail -c +161 "$data"; } >"$scratch/expected"
for form in "" "-C" "-u -c 9 -g 4"; do
  # shellcheck disable=SC2086
  "${hexconv[@]}" dump $form -s 0xa0 "$data" | "${hexconv[@]}" undump >"$scratch/back"
  same_file "dump $form -s 0xa0 | undump" "$scratch/expected" "$scratch/back"
done
xxd -c 32 "$file" | "${hexconv[@]}" undump >"$scratch/back"
same_file "xxd -c 32 | undump" "$file" "$scratch/back"
printf '00000000: 4142 0d0a  AB..\r\n00000004: 43  C\r\n' | "${hexconv[@]}" undump >"$scratch/back"
check "undump of CRLF lines" "AB" "$(head -c 2 "$scratch/back")"

# --- undump stops where xxd -r reads silently, naming the line; the bytes before it go out first
undump_error() {  # undump_error NAME TEXT BYTES-BEFORE MESSAGE
  printf "$2" >"$scratch/text"
  run undump "$scratch/text"
  check "$1 status" 1 "$status"
  check "$1 message" "hexconv: $scratch/text: $4" "$err"
  check "$1: the bytes before" "$3" "$(wc -c <"$scratch/out")"
}
while IFS='^' read -r name text before message; do
  undump_error "$name" "$text" "$before" "$message"
done <<'CASES'
bad digit^00000000: 4142 4344  ABCD\n00000004: 4142 43g4  ABCD\n^4^line 2: column 18: byte 0x67 is not a hex digit
odd group^00000000: 4142 434  ABC\n^0^line 1: column 16: a group of an odd number of digits
split pair^00000000  41 42 4 3  |ABC|\n^0^line 1: column 17: not a column of pairs of digits
backward offset^00000000: 4142  AB\n00000010: 4142  AB\n00000008: 4142  AB\n^18^line 3: offset 0x8 goes back before 0x12, the end of the line before
no offset^00000000: 41  A\nhello\n^1^line 2: column 1: no offset at the start of the line
empty line^00000000: 41  A\n\n00000001: 42  B\n^1^line 2: column 1: no offset at the start of the line
neither layout^00000000; 41  A\n^0^line 1: column 9: neither 'OFFSET: HEX' of xxd nor 'OFFSET  HEX  |TEXT|' of hexdump -C
no text column^00000000  41 42\n^0^line 1: no '|' opens the text column
star first^*\n00000010\n^0^line 1: '*' with no line before it to repeat
star not whole^00000000  41 42 43  |ABC|\n*\n00000007\n^3^line 3: offset 0x7 ends no whole number of the 3-byte lines '*' repeats
star at the end^00000000  41 42  |AB|\n*\n^2^line 2: '*' with no offset after it to end the repeat
long offset^00000000000000000: 41  A\n^0^line 1: column 1: an offset of more than 16 digits
CASES
# Deep in a dump, where lines of one shape are decoded many at a time: the bad one still named.
for form in "" "-C" "-c 32 -g 4"; do
  # shellcheck disable=SC2086
  "${hexconv[@]}" dump $form "$dumps/size1001" | sed '20s/^\(.\{22\}\)./\1z/' >"$scratch/text"
  run undump "$scratch/text"
  per_line=16 && [ "$form" = "-c 32 -g 4" ] && per_line=32
  check "dump $form, a bad digit on line 20" \
    "1 hexconv: $scratch/text: line 20: column 23: byte 0x7A is not a hex digit $((19 * per_line))" \
    "$status $err $(wc -c <"$scratch/out")"
done
# xxd -r takes the first three of these without a word.
for text in '00000000: 4142 43g4  ABCD\n' '00000000: 4142 434  ABC\n' '00000000: 4142  AB\n00000010: 4142  AB\n00000008: 4142  AB\n'; do
  printf "$text" | xxd -r >/dev/null 2>&1
  check "xxd -r takes [$text] silently" 0 $?
done

# --- files and writes that fail: the system's reason, exit 1; a closed pipe ends it silently
expect_error "missing file" 1 "hexconv: cannot open 'x.bin': No such file or directory" encode x.bin
expect_error "missing file, decode" 1 "hexconv: cannot open 'x.bin': No such file or directory" decode x.bin
# Endless inputs: the tool must stop at the first failed write, as cat does (killed by SIGPIPE;
# Windows has no signals and exits 1).
closed_pipe=141 && $windows && closed_pipe=1
timeout 60 "${hexconv[@]}" encode --wrap 60 - </dev/zero 2>"$scratch/err" | head -c 1 >/dev/null
check "encode to a closed pipe" "$closed_pipe []" "${PIPESTATUS[0]} [$(cat "$scratch/err")]"
yes 41 | timeout 60 "${hexconv[@]}" decode 2>"$scratch/err" | head -c 1 >/dev/null
check "decode to a closed pipe" "$closed_pipe []" "${PIPESTATUS[1]} [$(cat "$scratch/err")]"
timeout 60 "${hexconv[@]}" dump - </dev/zero 2>"$scratch/err" | head -c 1 >/dev/null
check "dump to a closed pipe" "$closed_pipe []" "${PIPESTATUS[0]} [$(cat "$scratch/err")]"
"${hexconv[@]}" dump "$file" | timeout 60 "${hexconv[@]}" undump 2>"$scratch/err" | head -c 1 >/dev/null
check "undump to a closed pipe" "$closed_pipe []" "${PIPESTATUS[1]} [$(cat "$scratch/err")]"
if $native; then
  expect_error "directory" 1 "hexconv: cannot read '$scratch': Is a directory" decode "$scratch"
  expect_error "directory, dump" 1 "hexconv: cannot read '$scratch': Is a directory" dump "$scratch"
  expect_error "directory, undump" 1 "hexconv: cannot read '$scratch': Is a directory" undump "$scratch"
  "${hexconv[@]}" dump "$file" >"$scratch/dump"
  for mode in "encode" "decode" "dump" "undump" "--help" "byte 7"; do
    source=$file && [ "$mode" = decode ] && source=$scratch/hex
    [ "$mode" = undump ] && source=$scratch/dump
    # shellcheck disable=SC2086
    "${hexconv[@]}" $mode <"$source" >/dev/full 2>"$scratch/err"
    check "$mode to /dev/full" "1 hexconv: cannot write standard output: No space left on device" \
      "$? $(cat "$scratch/err")"
  done
fi

# --- usage: the fault named and a hint at --help, exit 2; --help and --version on stdout, exit 0
check "byte decimal" $'hex AB\nbin 10101011\ndec 171' "$("${hexconv[@]}" byte 171)"
check "byte hex" $'hex 0F\nbin 00001111\ndec 15' "$("${hexconv[@]}" byte 0xf)"
check "byte 0xFF" $'hex FF\nbin 11111111\ndec 255' "$("${hexconv[@]}" byte 0xFF)"
check "byte zero" $'hex 00\nbin 00000000\ndec 0' "$("${hexconv[@]}" byte 0)"
usage_error() {  # usage_error MESSAGE ARGS...
  local message=$1
  shift
  run "$@"
  check "usage '$*'" "2 hexconv: $message|Try 'hexconv --help' for more information.|" \
    "$status $(tr '\n' '|' <<<"$err")"
}
for bad in "256" "-1" "0x" "0x100" "12a" "" "0xg1" "1000"; do
  usage_error "byte: '$bad' is not a number from 0 to 255 (or 0x00 to 0xFF)" byte "$bad"
done
for wrap in -2 x "" 99999999999999999999; do
  usage_error "--wrap: '$wrap' is not a line width (a number of characters, 0 for one line)" encode --wrap "$wrap"
done
usage_error "--wrap: '1x' is not a line width (a number of characters, 0 for one line)" encode -lw1x
while IFS='|' read -r message arguments; do
  # shellcheck disable=SC2086
  usage_error "$message" $arguments
done <<'EOF'
unknown option '--tabs'|encode --tabs
unknown option '-x'|encode -x
unknown option '-x'|encode -lx
unknown option '--verbose'|--verbose
unknown command 'convert'|convert
missing command|
missing command|-l
decode has no option '--lower'|decode --lower
decode has no option '-s'|decode -s x.hex
encode has no option '-i'|encode -i
byte has no option '-l'|byte -l 7
extra operand 'b'|encode a b
byte needs a value|byte
option '--wrap' needs a value|encode --wrap
option '-w' needs a value|encode -sw
option '--lower' takes no value|encode --lower=1
--cols: '0' is not a number of bytes a line from 1 to 256|dump -c 0
--cols: '257' is not a number of bytes a line from 1 to 256|dump --cols=257
--cols: '0x' is not a number of bytes a line from 1 to 256|dump -c0x
--group: '-1' is not a number of bytes a group (0 for none)|dump -g -1
--seek: '-5' is not a number of bytes to skip|dump -s -5
--seek: '08' is not a number of bytes to skip|dump --seek 08
--length: '5x' is not a number of bytes to dump|dump -l 5x
--length: '99999999999999999999' is not a number of bytes to dump|dump -l 99999999999999999999
dump --canonical has no option '-c'|dump -C -c 8
dump --canonical has no option '--upper'|dump --upper --canonical
undump has no option '-c'|undump -c 8
encode has no option '--seek'|encode --seek 5
decode has no option '-C'|decode -C
dump has no option '-i'|dump -i
dump has no option '-w'|dump -w 3
ambiguous option '--l'|encode --l
EOF
for help in --help -h "encode --help" "decode -h" "encode -lh" "--he" "byte -h"; do
  # shellcheck disable=SC2086
  run $help
  check "$help" "0 []" "$status [$err]"
  grep -q '^Usage: hexconv encode \[-s\] \[-l\] \[-w N\] \[FILE\]' "$scratch/out" || fail "$help: no usage"
done
for asked in --version "encode --version" --vers; do
  # shellcheck disable=SC2086
  run $asked
  check "$asked" "0 hexconv (byteconv) $version" "$status $(tr -d '\r' <"$scratch/out")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures hexconv check(s) failed"
  exit 1
fi
echo "all hexconv checks passed"
