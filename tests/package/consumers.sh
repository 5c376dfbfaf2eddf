#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the installed hexconv, and builds and runs the tiny consumer against byteconv three ways: installed into a temporary
# prefix and found with find_package, the same install found with pkg-config, and the source
# tree pulled in with add_subdirectory; and the C99 host of the C interface against the install.
#   consumers.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
consumer=$source_dir/tests/package/consumer
expect() {  # expect WHAT PROGRAM...
  local what=$1 out
  shift
  out=$("$@")
  [ "$out" = "68656C6C6F" ] || { echo "FAIL $what: printed '$out'"; exit 1; }
  echo "ok $what"
}

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
if find "$prefix" -path '*kernels*' -o -name '*.a' -path '*kernels*' | grep -q .; then
  echo "FAIL install: internal files were installed"; exit 1
fi

# The tool finds the library of its own prefix (through its rpath), and its man page is there.
[ -f "$prefix/share/man/man1/hexconv.1.gz" ] || { echo "FAIL install: no man page"; exit 1; }
expect "installed hexconv" bash -c "printf hello | env -u LD_LIBRARY_PATH '$prefix/bin/hexconv' encode"

# Every public header in include/byteconv/, nothing loose in include/.
loose=$(find "$prefix/include" -maxdepth 1 -type f)
[ -z "$loose" ] || { echo "FAIL install: loose headers $loose"; exit 1; }
[ -f "$prefix/include/byteconv/version.h" ] || { echo "FAIL install: no byteconv/version.h"; exit 1; }

# The consumer asks for C++11: byteconv must leave it at that.
cxx11() {  # cxx11 BUILD_DIR: the consumer was compiled as C++11
  grep -q -- '-std=c++11 .*consumer/main.cpp' "$1/compile_commands.json" ||
    { echo "FAIL $1: not compiled with -std=c++11"; exit 1; }
}
cmake -S "$consumer" -B "$scratch/find" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/find" >/dev/null
cxx11 "$scratch/find"
expect "find_package" "$scratch/find/consumer"

pc_dir=$(dirname "$(find "$prefix" -name byteconv.pc)")
lib_dir=$(dirname "$(find "$prefix" -name 'libbyteconv.so.1')")
# shellcheck disable=SC2046
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror "$consumer/main.cpp" -o "$scratch/pc-consumer" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv)
expect "pkg-config" env LD_LIBRARY_PATH="$lib_dir" "$scratch/pc-consumer"

# A C99 program of the C interface against the installed header and library; it reaches the
# header as <byteconv/byteconv.h> too, from the include folder alone.
# shellcheck disable=SC2046
cc -std=c99 -pedantic -Wall -Wextra -Werror \
  "$source_dir/tests/c_host.c" -o "$scratch/c-host" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv)
printf '#include <byteconv/byteconv.h>\nint main(void) { return byteconv_version()[0] == 0; }\n' |
  cc -std=c99 -pedantic -Wall -Wextra -Werror -x c - -I"$prefix/include" -L"$lib_dir" -lbyteconv \
    -o "$scratch/c-folder"
env LD_LIBRARY_PATH="$lib_dir" "$scratch/c-folder" || { echo "FAIL <byteconv/byteconv.h>"; exit 1; }
out=$(env LD_LIBRARY_PATH="$lib_dir" "$scratch/c-host")
[[ $out == *" checks, 0 failed" ]] || { echo "FAIL C99 host: $out"; exit 1; }
echo "ok C99 host: ${out##*$'\n'}"

cmake -S "$consumer" -B "$scratch/sub" -G Ninja -DBYTECONV_SOURCE_DIR="$source_dir" >/dev/null
cmake --build "$scratch/sub" >/dev/null
cxx11 "$scratch/sub"
[ ! -e "$scratch/sub/byteconv/tests" ] || { echo "FAIL add_subdirectory: built byteconv's tests"; exit 1; }
expect "add_subdirectory" "$scratch/sub/consumer"
