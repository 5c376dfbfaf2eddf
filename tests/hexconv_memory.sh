#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hexconv streams: 256 MiB through encode, and its text in lines through decode, the same
# through dump and undump in both layouts (hexdump -C's as '*' lines, which undump writes out),
# each with a peak resident size (GNU time's %M) under 16 MiB.
#   hexconv_memory.sh HEXCONV
set -euo pipefail
hexconv=$1
size=$((256 << 20))
limit_kib=$((16 << 10))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect() {  # expect "MODE [OPTION]" BYTES-OUT: reads the stream on stdin
  local bytes kib
  # shellcheck disable=SC2086
  bytes=$(/usr/bin/time -o "$scratch/kib" -f %M "$hexconv" $1 | wc -c)
  kib=$(tail -n 1 "$scratch/kib")
  echo "$1: $bytes bytes written, peak resident $kib KiB"
  [ "$bytes" = "$2" ] || { echo "FAIL $1: expected $2 bytes"; exit 1; }
  [ "$kib" -lt "$limit_kib" ] || { echo "FAIL $1: more than $limit_kib KiB resident"; exit 1; }
}
head -c "$size" /dev/zero | expect encode $((2 * size + 1))
head -c "$size" /dev/zero | "$hexconv" encode --lower --wrap 60 | expect decode "$size"
head -c "$size" /dev/zero | expect dump $((size / 16 * 68))  # "00000000: 0000 ... ................"
head -c "$size" /dev/zero | "$hexconv" dump | expect undump "$size"
head -c "$size" /dev/zero | "$hexconv" dump -C | expect undump "$size"
