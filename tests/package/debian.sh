#!/usr/bin/env bash
# Builds the two Debian packages with CPack, checks their names, contents and dependencies,
# unpacks them into a scratch root with dpkg -x and builds the consumer against that root.
#   debian.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
consumer=$source_dir/tests/package/consumer
fail() { echo "FAIL $*"; exit 1; }

cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DBYTECONV_BUILD_TESTS=OFF -DBYTECONV_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$scratch/build" >/dev/null
(cd "$scratch/build" && cpack -G DEB >/dev/null)
runtime=$(ls "$scratch"/build/libbyteconv1_*.deb) || fail "no libbyteconv1 package"
dev=$(ls "$scratch"/build/libbyteconv-dev_*.deb) || fail "no libbyteconv-dev package"

# The listings are read whole first: grep -q leaving a pipe early kills dpkg-deb's tar with
# SIGPIPE, which pipefail turns into a failure (or, in the `if`, into a false pass).
runtime_files=$(dpkg-deb -c "$runtime")
dev_files=$(dpkg-deb -c "$dev")
grep -q 'libbyteconv.so.1.0.1$' <<<"$runtime_files" || fail "runtime lacks the library"
grep -q 'libbyteconv.so.1 -> ' <<<"$runtime_files" || fail "runtime lacks the SONAME link"
if grep -qE 'include/|libbyteconv.so -> |\.pc$|cmake/' <<<"$runtime_files"; then
  fail "runtime holds development files"
fi
for file in include/CUtilByte.h include/CUtilHexStr.h include/CUtilHexWcStr.h \
  include/byteconv_export.h 'libbyteconv.so -> ' byteconv.pc byteconvConfig.cmake \
  byteconvConfigVersion.cmake byteconvTargets.cmake; do
  grep -q -- "$file" <<<"$dev_files" || fail "development package lacks $file"
done
dpkg-deb -f "$dev" Depends | grep -q 'libbyteconv1 (= 1.0.1.0)' || fail "dev does not depend on the runtime"
# The runtime's dependencies come from dpkg-shlibdeps: any library it needs must be named.
needed=$(readelf -d "$scratch/build/libbyteconv.so.1.0.1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
depends=$(dpkg-deb -f "$runtime" Depends)
[ -z "$needed" ] || [ -n "$depends" ] || fail "runtime needs $needed but names no dependency"
echo "ok packages: $(basename "$runtime") $(basename "$dev")"
echo "   runtime needs: ${needed:-nothing}; depends on: ${depends:-nothing}"

root=$scratch/root
dpkg -x "$runtime" "$root"
dpkg -x "$dev" "$root"
cmake -S "$consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
lib_dir=$(dirname "$(find "$root" -name 'libbyteconv.so.1')")
out=$(LD_LIBRARY_PATH=$lib_dir "$scratch/consumer/consumer")
[ "$out" = "68656C6C6F" ] || fail "consumer of the packages printed '$out'"
pc_dir=$(dirname "$(find "$root" -name byteconv.pc)")
# shellcheck disable=SC2046
c++ -std=c++17 "$consumer/main.cpp" -o "$scratch/pc-consumer" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv)
out=$(LD_LIBRARY_PATH=$lib_dir "$scratch/pc-consumer")
[ "$out" = "68656C6C6F" ] || fail "pkg-config consumer of the packages printed '$out'"
echo "ok consumers built against the unpacked packages"
