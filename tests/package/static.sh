#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds byteconv with BUILD_SHARED_LIBS=OFF and installs it into a temporary prefix: libbyteconv.a
# and no shared library. The consumer, found with find_package, needs no byteconv at run time; the
# same install through pkg-config links a fully static program (c++ -static) that runs; the CMake
# package has the component static only.
#   static.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
consumer=$source_dir/tests/package/consumer
fail() { echo "FAIL $*"; exit 1; }

prefix=$scratch/prefix
cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBYTECONV_BUILD_TESTS=OFF -DBYTECONV_BUILD_TOOL=OFF >/dev/null
cmake --build "$scratch/build" >/dev/null
cmake --install "$scratch/build" --prefix "$prefix" >/dev/null
archive=$(find "$prefix" -name libbyteconv.a)
[ -n "$archive" ] || fail "no libbyteconv.a installed"
if find "$prefix" -name 'libbyteconv.so*' | grep -q .; then fail "a shared library was installed"; fi
echo "ok static install: ${archive#"$prefix"/}"

cmake -S "$consumer" -B "$scratch/find" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/find" >/dev/null
grep -q -- '-DBYTECONV_STATIC' "$scratch/find/compile_commands.json" ||
  fail "find_package does not define BYTECONV_STATIC"
if readelf -d "$scratch/find/consumer" | grep -q 'NEEDED.*byteconv'; then
  fail "the find_package consumer needs byteconv at run time"
fi
out=$("$scratch/find/consumer")
[ "$out" = "68656C6C6F" ] || fail "the find_package consumer printed '$out'"
echo "ok find_package of the static install: no byteconv at run time"

pc_dir=$(dirname "$(find "$prefix" -name byteconv.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --static --cflags --libs byteconv)
grep -q -- '-DBYTECONV_STATIC' <<<"$flags" || fail "pkg-config does not define BYTECONV_STATIC"
# shellcheck disable=SC2086
c++ -std=c++11 -static "$consumer/main.cpp" -I"$consumer/config" -o "$scratch/static-consumer" $flags
out=$("$scratch/static-consumer")
[ "$out" = "68656C6C6F" ] || fail "the -static consumer printed '$out'"
readelf -d "$scratch/static-consumer" 2>/dev/null | grep -q NEEDED && fail "the -static consumer is dynamic"
echo "ok a -static program linked through pkg-config runs"

bash "$source_dir/tests/package/components.sh" "$source_dir" "$prefix" no yes
