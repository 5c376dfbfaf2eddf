#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's dynamic symbols, with their version nodes, must be exactly the committed list.
# After a change that is meant, update the list with:
#   nm -D --defined-only build/default/libbyteconv.so | awk '{print $3}' | sort > abi/byteconv.symbols
set -euo pipefail
library=$1 expected=$2
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
if ! diff -u "$expected" <(echo "$actual"); then
  echo "the exported symbols of $library differ from $expected"
  exit 1
fi
echo "exported symbols match $expected ($(wc -l <"$expected") symbols)"
