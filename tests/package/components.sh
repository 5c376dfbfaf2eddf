#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The CMake package's components against one install: find_package(byteconv COMPONENTS shared),
# COMPONENTS static and both succeed exactly when those libraries are installed, and the
# consumer linked to each target found runs, needing libbyteconv.so.1 at run time through
# byteconv::shared and not through byteconv::static; byteconv::byteconv is the shared library
# wherever one is installed.
#   components.sh SOURCE_DIR PREFIX SHARED STATIC   SHARED, STATIC: yes when installed, else no
set -euo pipefail
source_dir=$1 prefix=$2 shared=$3 static=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL $*"; exit 1; }
needs_byteconv() { readelf -d "$1" | grep -q 'NEEDED.*libbyteconv'; }

for wanted in shared static "shared;static"; do
  expected=TRUE
  [[ $wanted == *shared* && $shared == no ]] && expected=FALSE
  [[ $wanted == *static* && $static == no ]] && expected=FALSE
  build=$scratch/${wanted/;/-}
  cmake -S "$source_dir/tests/package/components" -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DWANTED="$wanted" >"$build.log" 2>&1 || fail "COMPONENTS $wanted: $(cat "$build.log")"
  found=$(cat "$build/found.txt")
  [ "$found" = "$expected" ] || fail "COMPONENTS $wanted: byteconv_FOUND is $found, not $expected"
  if [ "$found" = TRUE ]; then
    cmake --build "$build" >/dev/null || fail "COMPONENTS $wanted: the consumers do not build"
    for target in ${wanted/;/ } byteconv; do
      out=$("$build/consumer-$target") || fail "byteconv::$target: the consumer failed"
      [ "$out" = 68656C6C6F ] || fail "byteconv::$target: the consumer printed '$out'"
    done
    if [[ $wanted == *static* ]] && needs_byteconv "$build/consumer-static"; then
      fail "byteconv::static: the consumer needs libbyteconv at run time"
    fi
    if [[ $wanted == *shared* ]] && ! needs_byteconv "$build/consumer-shared"; then
      fail "byteconv::shared: the consumer does not load libbyteconv"
    fi
    if [ "$shared" = yes ] && ! needs_byteconv "$build/consumer-byteconv"; then
      fail "byteconv::byteconv is not the shared library of a shared install"
    fi
  fi
  echo "ok find_package(byteconv COMPONENTS $wanted): found $found"
done
