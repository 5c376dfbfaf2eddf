#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the three Debian packages with CPack, checks their names, contents and dependencies,
# runs lintian on each, unpacks them into a scratch root with dpkg -x, builds the consumer against
# that root and runs the tool from it; dpkg-shlibdeps gives the consumer's package its dependency
# on libbyteconv1. Then packages a parent project that embeds byteconv: the package is the
# parent's.
#   debian.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
consumer=$source_dir/tests/package/consumer
fail() { echo "FAIL $*"; exit 1; }

cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DBYTECONV_BUILD_TESTS=OFF -DBYTECONV_BUILD_TOOL=ON >/dev/null
cmake --build "$scratch/build" >/dev/null
(cd "$scratch/build" && cpack -G DEB >/dev/null)
runtime=$(ls "$scratch"/build/libbyteconv1_*.deb) || fail "no libbyteconv1 package"
dev=$(ls "$scratch"/build/libbyteconv-dev_*.deb) || fail "no libbyteconv-dev package"
tool=$(ls "$scratch"/build/hexconv_*.deb) || fail "no hexconv package"

# Listings are read whole first: grep -q stopping early would break dpkg-deb's pipe, and pipefail
# would take that for a missing file.
runtime_files=$(dpkg-deb -c "$runtime")
dev_files=$(dpkg-deb -c "$dev")
tool_files=$(dpkg-deb -c "$tool")
grep -q 'libbyteconv.so.1.1.0$' <<<"$runtime_files" || fail "runtime lacks the library"
grep -q 'libbyteconv.so.1 -> ' <<<"$runtime_files" || fail "runtime lacks the SONAME link"
if grep -qE 'include/|libbyteconv.so -> |\.pc$|cmake/' <<<"$runtime_files"; then
  fail "runtime holds development files"
fi
for file in include/byteconv/CUtilByte.h include/byteconv/CUtilHexStr.h \
  include/byteconv/CUtilHexWcStr.h include/byteconv/byteconv_export.h include/byteconv/version.h \
  'libbyteconv.so -> ' libbyteconv.a byteconv.pc byteconvConfig.cmake \
  byteconvConfigVersion.cmake byteconvTargets.cmake; do
  grep -q -- "$file" <<<"$dev_files" || fail "development package lacks $file"
done
dpkg-deb -f "$dev" Depends | grep -q 'libbyteconv1 (= 1.1.0.0)' || fail "dev does not depend on the runtime"
# The runtime's dependencies come from dpkg-shlibdeps: any library it needs must be named.
needed=$(readelf -d "$scratch/build/libbyteconv.so.1.1.0" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
depends=$(dpkg-deb -f "$runtime" Depends)
[ -z "$needed" ] || [ -n "$depends" ] || fail "runtime needs $needed but names no dependency"
for file in ./usr/bin/hexconv ./usr/share/man/man1/hexconv.1.gz; do
  grep -q -- " $file$" <<<"$tool_files" || fail "the tool's package lacks $file"
done
if grep -qE 'include/|libbyteconv' <<<"$tool_files"; then fail "the tool's package holds library files"; fi
dpkg-deb -f "$tool" Depends | grep -q 'libbyteconv1 (= 1.1.0.0)' || fail "hexconv does not depend on the runtime"
description=$(dpkg-deb -f "$tool" Description)
grep -q 'hexconv dump' <<<"$description" && grep -q 'hexconv undump' <<<"$description" ||
  fail "the tool's description names no dump and undump"
for package in "$runtime" "$dev" "$tool"; do
  name=$(dpkg-deb -f "$package" Package)
  files=$(dpkg-deb -c "$package")
  for file in copyright changelog.gz; do
    grep -q " ./usr/share/doc/$name/$file$" <<<"$files" || fail "$name lacks /usr/share/doc/$name/$file"
  done
done
control=$scratch/runtime-control
dpkg-deb -e "$runtime" "$control"
grep -qx 'activate-noawait ldconfig' "$control/triggers" || fail "the runtime has no ldconfig trigger"
version=$(dpkg-deb -f "$runtime" Version)
grep -qxF "libbyteconv 1 libbyteconv1 (>= $version)" "$control/shlibs" ||
  fail "the runtime's shlibs: $(cat "$control/shlibs")"

# lintian: no error on any package. The warnings that stay, and why:
#   maintscript-calls-ldconfig  CPack writes a postinst and postrm that run ldconfig for every
#     library under /usr/lib, with no switch to leave them out; the trigger does the same work.
#   shared-library-lacks-prerequisites  libbyteconv.so.1 needs no other library, the C library
#     neither: it calls no function outside itself.
if command -v lintian >/dev/null; then
  for package in "$runtime" "$dev" "$tool"; do
    report=$(lintian --tag-display-limit 0 "$package" 2>/dev/null || true)
    unexpected=$(grep -vE '^W: [^ ]+: (maintscript-calls-ldconfig|shared-library-lacks-prerequisites) ' <<<"$report" | grep -E '^[EW]:' || true)
    [ -z "$unexpected" ] || fail "lintian on $(basename "$package"): $unexpected"
  done
  echo "ok lintian: no error, and only the warnings named here"
else
  echo "lintian is not installed: the packages were not checked against Debian policy"
fi
echo "ok packages: $(basename "$runtime") $(basename "$dev") $(basename "$tool")"
echo "   hexconv depends on: $(dpkg-deb -f "$tool" Depends)"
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
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror "$consumer/main.cpp" -o "$scratch/pc-consumer" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv)
out=$(LD_LIBRARY_PATH=$lib_dir "$scratch/pc-consumer")
[ "$out" = "68656C6C6F" ] || fail "pkg-config consumer of the packages printed '$out'"
# <byteconv/...> needs only the folder the system searches: /usr/include here.
printf '#include <byteconv/CUtilHexWcStr.h>\nint main() { return CUtilHexWcStr::isHexWcStr(u"0a") ? 0 : 1; }\n' \
  >"$scratch/system.cpp"
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror -isystem "$root/usr/include" "$scratch/system.cpp" \
  -L"$lib_dir" -lbyteconv -o "$scratch/system" || fail "<byteconv/...> from the system include folder alone"
LD_LIBRARY_PATH=$lib_dir "$scratch/system" || fail "the system-include program failed"
echo "ok consumers built against the unpacked packages"

# A program's package: dpkg-shlibdeps finds the runtime's shlibs and names libbyteconv1.
app=$scratch/app
mkdir -p "$app/debian/app/usr/bin" "$scratch/runtime-tree"
printf 'Source: app\n\nPackage: app\nArchitecture: any\n' >"$app/debian/control"
cp "$scratch/pc-consumer" "$app/debian/app/usr/bin/app"
dpkg-deb -R "$runtime" "$scratch/runtime-tree"
# Its stderr (a warning that the program is no installed package's) is shown only on failure.
depends=$(cd "$app" && dpkg-shlibdeps -O -S"$scratch/runtime-tree" -l"$lib_dir" debian/app/usr/bin/app \
  2>"$app/log") || fail "dpkg-shlibdeps: $(cat "$app/log")"
grep -qF "libbyteconv1 (>= $version)" <<<"$depends" || fail "dpkg-shlibdeps gives the program: $depends"
echo "ok dpkg-shlibdeps gives a program: ${depends#shlibs:Depends=}"
dpkg -x "$tool" "$root"
out=$(printf hello | LD_LIBRARY_PATH=$lib_dir "$root/usr/bin/hexconv" encode)
[ "$out" = "68656C6C6F" ] || fail "the packaged hexconv printed '$out'"
if command -v groff >/dev/null; then
  warnings=$(zcat "$root/usr/share/man/man1/hexconv.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the man page: $warnings"
fi
echo "ok the packaged hexconv runs; its man page formats"

# Embedded, byteconv installs its development files by default, which a parent that exports a
# library linking byteconv needs (its install(EXPORT) is refused without them), or with
# BYTECONV_INSTALL_DEVELOPMENT=OFF its runtime library only; either way the package is the parent's.
for development in default OFF ON; do
  parent=$scratch/parent-$development
  options=(-DBYTECONV_INSTALL_DEVELOPMENT=$development)
  [ "$development" = default ] && options=(-DPARENT_EXPORTS_LIBRARY=ON)
  cmake -S "$source_dir/tests/package/parent" -B "$parent" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DBYTECONV_SOURCE_DIR="$source_dir" "${options[@]}" >"$parent.log" 2>&1 ||
    fail "the parent with BYTECONV_INSTALL_DEVELOPMENT=$development: $(grep -m1 -A2 'CMake Error' "$parent.log")"
  cmake --build "$parent" >/dev/null
  (cd "$parent" && cpack -G DEB >/dev/null)
  packages=$(ls "$parent"/*.deb)
  [ "$(wc -l <<<"$packages")" = 1 ] || fail "the parent's cpack made: $packages"
  identity=$(dpkg-deb -f "$packages" Package Version | tr '\n' ' ')
  [ "$identity" = "Package: parent-app Version: 2.3.4 " ] || fail "the parent's package is: $identity"
  contents=$(dpkg-deb -c "$packages")
  grep -q ' ./usr/bin/parent-app$' <<<"$contents" || fail "the parent's package lacks its program"
  grep -q 'libbyteconv.so.1' <<<"$contents" || fail "the parent's package lacks the library it needs"
  if grep -q hexconv <<<"$contents"; then fail "the parent's package holds hexconv"; fi
  development_files=$(grep -cE 'include/byteconv/CUtilByte.h|byteconvConfig.cmake|byteconv.pc$' <<<"$contents" || true)
  expected=3 && [ "$development" = OFF ] && expected=0
  [ "$development_files" = "$expected" ] ||
    fail "BYTECONV_INSTALL_DEVELOPMENT=$development: $development_files of the development files"
  echo "ok a parent's package with BYTECONV_INSTALL_DEVELOPMENT=$development: $(basename "$packages")"
done
