#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the installed hexconv, and builds and runs the tiny consumer against byteconv three ways:
# installed into a temporary prefix and found with find_package, the same install found with
# pkg-config, and the source tree pulled in with add_subdirectory; the C99 host of the C
# interface, the examples and the CMake package's components against the install. Every place
# that states the version states VERSION, and the consumer's own <version.h> is its own.
#   consumers.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3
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

# The tool finds the library of its own prefix (through its rpath), and its man page is there,
# as is the library's; the Debian packages' documents are not.
for page in man1/hexconv.1.gz man3/byteconv.3.gz; do
  [ -f "$prefix/share/man/$page" ] || { echo "FAIL install: no $page"; exit 1; }
done
[ ! -e "$prefix/share/doc" ] || { echo "FAIL install: $(find "$prefix/share/doc" -type f)"; exit 1; }
expect "installed hexconv" bash -c "printf hello | env -u LD_LIBRARY_PATH '$prefix/bin/hexconv' encode"

# One version: X.Y.Z, in the tool, the C interface, the macros (the consumer checks them),
# pkg-config and the CMake package, which accepts it EXACT.
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL the project's version is $version"; exit 1; }
tool_version=$("$prefix/bin/hexconv" --version | head -1)
[ "$tool_version" = "hexconv (byteconv) $version" ] || { echo "FAIL hexconv --version: $tool_version"; exit 1; }
echo "ok one version: $version"

# Every public header in include/byteconv/, nothing loose in include/; the folder is on the
# include path itself, so each header in it has a name of ours.
loose=$(find "$prefix/include" -maxdepth 1 -type f)
[ -z "$loose" ] || { echo "FAIL install: loose headers $loose"; exit 1; }
generic=$(find "$prefix/include/byteconv" -type f ! -name 'byteconv*' ! -name 'CUtil*')
[ -z "$generic" ] || { echo "FAIL install: headers of generic names $generic"; exit 1; }
[ -f "$prefix/include/byteconv/byteconv_version.h" ] || { echo "FAIL install: no byteconv_version.h"; exit 1; }

# The consumer asks for C++11: byteconv must leave it at that.
cxx11() {  # cxx11 BUILD_DIR: the consumer was compiled as C++11
  grep -q -- '-std=c++11 .*consumer/main.cpp' "$1/compile_commands.json" ||
    { echo "FAIL $1: not compiled with -std=c++11"; exit 1; }
}
cmake -S "$consumer" -B "$scratch/find" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  "-DBYTECONV_VERSION_WANTED=$version;EXACT" -DCONSUMER_EXPECTED_VERSION="$version" >/dev/null
cmake --build "$scratch/find" >/dev/null
cxx11 "$scratch/find"
expect "find_package(byteconv $version EXACT)" "$scratch/find/consumer"

pc_dir=$(dirname "$(find "$prefix" -name byteconv.pc)")
lib_dir=$(dirname "$(find "$prefix" -name 'libbyteconv.so.1')")
export PKG_CONFIG_PATH=$pc_dir
[ "$(pkg-config --modversion byteconv)" = "$version" ] && pkg-config --exact-version="$version" byteconv ||
  { echo "FAIL pkg-config: version $(pkg-config --modversion byteconv)"; exit 1; }
# Installed for /usr/local (staged under DESTDIR), byteconv.pc names its folders as they are.
DESTDIR=$scratch/staged cmake --install "$build_dir" --prefix /usr/local --component byteconv_development >/dev/null
staged_pc=$(find "$scratch/staged" -name byteconv.pc)
grep -qx 'prefix=/usr/local' "$staged_pc" || { echo "FAIL byteconv.pc for /usr/local: $(head -3 "$staged_pc")"; exit 1; }
grep -qx 'prefix=${pcfiledir}/../..' "$pc_dir/byteconv.pc" || { echo "FAIL byteconv.pc for $prefix: $(head -3 "$pc_dir/byteconv.pc")"; exit 1; }
echo "ok byteconv.pc: plain for /usr/local, relative to its folder elsewhere"
# byteconv's flags first, the consumer's own folder after them.
# shellcheck disable=SC2046
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror "$consumer/main.cpp" -o "$scratch/pc-consumer" \
  $(pkg-config --cflags --libs byteconv) -I"$consumer/config" -DCONSUMER_EXPECTED_VERSION="\"$version\""
expect "pkg-config --exact-version=$version, with its own version.h" env LD_LIBRARY_PATH="$lib_dir" "$scratch/pc-consumer"

# A C99 program of the C interface against the installed header and library; it reaches the
# header as <byteconv/byteconv.h> too, from the include folder alone.
# shellcheck disable=SC2046
cc -std=c99 -pedantic -Wall -Wextra -Werror \
  "$source_dir/tests/c_host.c" -o "$scratch/c-host" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv)
printf '#include <byteconv/byteconv.h>\n#include <string.h>\nint main(void) { return strcmp(byteconv_version(), "%s") != 0; }\n' "$version" |
  cc -std=c99 -pedantic -Wall -Wextra -Werror -x c - -I"$prefix/include" -L"$lib_dir" -lbyteconv \
    -o "$scratch/c-folder"
env LD_LIBRARY_PATH="$lib_dir" "$scratch/c-folder" || { echo "FAIL <byteconv/byteconv.h>, byteconv_version()"; exit 1; }
out=$(env LD_LIBRARY_PATH="$lib_dir" "$scratch/c-host")
[[ $out == *" checks, 0 failed" ]] || { echo "FAIL C99 host: $out"; exit 1; }
echo "ok C99 host: ${out##*$'\n'}"

# The examples, built on their own against the install: CMake's rpath finds the library.
cmake -S "$source_dir/examples" -B "$scratch/examples" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/examples" >/dev/null
ctest --test-dir "$scratch/examples" --output-on-failure >"$scratch/examples.log" ||
  { cat "$scratch/examples.log"; echo "FAIL the examples against the install"; exit 1; }
echo "ok the examples against the install: $(grep -o '[0-9]*% tests passed.*' "$scratch/examples.log")"

bash "$source_dir/tests/package/components.sh" "$source_dir" "$prefix" yes yes

cmake -S "$consumer" -B "$scratch/sub" -G Ninja -DBYTECONV_SOURCE_DIR="$source_dir" >/dev/null
cmake --build "$scratch/sub" >/dev/null
cxx11 "$scratch/sub"
[ ! -e "$scratch/sub/byteconv/tests" ] || { echo "FAIL add_subdirectory: built byteconv's tests"; exit 1; }
expect "add_subdirectory" "$scratch/sub/consumer"
# What byteconv puts in a parent's cache: each option a user sees is in the README's table, the
# rest is advanced. (The consumer's own two are not byteconv's.)
for option in $(cmake -N -L "$scratch/sub" | sed -n 's/^\(BYTECONV_[A-Z_]*\):.*/\1/p' |
  grep -vxE 'BYTECONV_(SOURCE_DIR|VERSION_WANTED)'); do
  grep -q "^| \`$option\` |" "$source_dir/README.md" ||
    { echo "FAIL add_subdirectory: $option is in the cache, not in the README's options"; exit 1; }
done
echo "ok add_subdirectory: every BYTECONV_ option a parent sees is in the README"
