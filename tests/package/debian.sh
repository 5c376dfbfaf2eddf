#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the three Debian packages with CPack, as a distribution builds them (dpkg-buildflags),
# checks their names, versions, control data, contents and dependencies, runs lintian -I on each,
# installs them into a scratch dpkg database and removes them again, unpacks them into a scratch
# root with dpkg -x, builds consumers against that root and runs the tool from it; dpkg-shlibdeps
# gives a program of the members an older minimum of libbyteconv1 than one of the C interface.
# Then packages a parent project that embeds byteconv: the package is the parent's.
#   debian.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
consumer=$source_dir/tests/package/consumer
fail() { echo "FAIL $*"; exit 1; }
deb_version=$version-1

cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DBYTECONV_BUILD_TESTS=OFF -DBYTECONV_BUILD_EXAMPLES=OFF \
  -DBYTECONV_BUILD_TOOL=ON -DBYTECONV_DPKG_BUILDFLAGS=ON >/dev/null
cmake --build "$scratch/build" >/dev/null
(cd "$scratch/build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || fail "cpack: $(cat "$scratch/cpack.log")"
runtime=$(ls "$scratch"/build/libbyteconv1_*.deb) || fail "no libbyteconv1 package"
dev=$(ls "$scratch"/build/libbyteconv-dev_*.deb) || fail "no libbyteconv-dev package"
tool=$(ls "$scratch"/build/hexconv_*.deb) || fail "no hexconv package"

# Listings are read whole first: grep -q stopping early would break dpkg-deb's pipe, and pipefail
# would take that for a missing file.
runtime_files=$(dpkg-deb -c "$runtime")
dev_files=$(dpkg-deb -c "$dev")
tool_files=$(dpkg-deb -c "$tool")
grep -q "libbyteconv.so.$version\$" <<<"$runtime_files" || fail "runtime lacks the library"
grep -q 'libbyteconv.so.1 -> ' <<<"$runtime_files" || fail "runtime lacks the SONAME link"
if grep -qE 'include/|libbyteconv.so -> |\.pc$|cmake/' <<<"$runtime_files"; then
  fail "runtime holds development files"
fi
for file in include/byteconv/CUtilByte.h include/byteconv/CUtilHexStr.h \
  include/byteconv/CUtilHexWcStr.h include/byteconv/byteconv_export.h \
  include/byteconv/byteconv_version.h 'libbyteconv.so -> ' libbyteconv.a byteconv.pc \
  byteconvConfig.cmake byteconvConfigVersion.cmake byteconvTargets.cmake man3/byteconv.3.gz; do
  grep -q -- "$file" <<<"$dev_files" || fail "development package lacks $file"
done
# One version, with the Debian revision 1; the control data a distribution's packages carry.
for package in "$runtime" "$dev" "$tool"; do
  name=$(dpkg-deb -f "$package" Package)
  [ "$(dpkg-deb -f "$package" Version)" = "$deb_version" ] ||
    fail "$name has version $(dpkg-deb -f "$package" Version), not $deb_version"
  [ "$(dpkg-deb -f "$package" Source)" = byteconv ] || fail "$name: Source is '$(dpkg-deb -f "$package" Source)'"
  description_lines=$(dpkg-deb -f "$package" Description | wc -l)
  [ "$description_lines" -ge 4 ] || fail "$name: a description of $description_lines lines"
done
for package in "$runtime" "$dev"; do
  [ "$(dpkg-deb -f "$package" Multi-Arch)" = same ] || fail "$(basename "$package") is not Multi-Arch: same"
done
dpkg-deb -f "$dev" Depends | grep -qF "libbyteconv1 (= $deb_version)" || fail "dev does not depend on the runtime"
# The runtime's dependencies come from dpkg-shlibdeps: any library it needs must be named.
needed=$(readelf -d "$scratch/build/libbyteconv.so.$version" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
depends=$(dpkg-deb -f "$runtime" Depends)
[ -z "$needed" ] || [ -n "$depends" ] || fail "runtime needs $needed but names no dependency"
for file in ./usr/bin/hexconv ./usr/share/man/man1/hexconv.1.gz; do
  grep -q -- " $file$" <<<"$tool_files" || fail "the tool's package lacks $file"
done
if grep -qE 'include/|libbyteconv' <<<"$tool_files"; then fail "the tool's package holds library files"; fi
dpkg-deb -f "$tool" Depends | grep -qF "libbyteconv1 (= $deb_version)" || fail "hexconv does not depend on the runtime"
description=$(dpkg-deb -f "$tool" Description)
grep -q 'hexconv dump' <<<"$description" && grep -q 'hexconv undump' <<<"$description" ||
  fail "the tool's description names no dump and undump"
for package in "$runtime" "$dev" "$tool"; do
  name=$(dpkg-deb -f "$package" Package)
  files=$(dpkg-deb -c "$package")
  for file in copyright changelog.Debian.gz changelog.gz; do
    grep -q " ./usr/share/doc/$name/$file$" <<<"$files" || fail "$name lacks /usr/share/doc/$name/$file"
  done
done
control=$scratch/runtime-control
dpkg-deb -e "$runtime" "$control"
grep -qx 'activate-noawait ldconfig' "$control/triggers" || fail "the runtime has no ldconfig trigger"
for script in preinst postinst prerm postrm; do
  [ ! -e "$control/$script" ] || fail "the runtime has a $script: $(cat "$control/$script")"
done
grep -qxF "libbyteconv 1 libbyteconv1 (>= $version)" "$control/shlibs" ||
  fail "the runtime's shlibs: $(cat "$control/shlibs")"
# The symbols file lists every dynamic symbol of the library, each under its version node.
exported=$(nm -D --defined-only "$scratch/build/libbyteconv.so.$version" | awk '{ print $3 }' |
  sed 's/^\(BYTECONV_[0-9.]*\)$/\1@\1/; s/@@/@/' | sort)
listed=$(sed -n 's/^ \([^ ]*\) .*/\1/p' "$control/symbols" | sort)
[ "$exported" = "$listed" ] || fail "the symbols file: $(diff <(echo "$exported") <(echo "$listed"))"
head -1 "$control/symbols" | grep -qx 'libbyteconv.so.1 libbyteconv1 #MINVER#' ||
  fail "the symbols file's first line: $(head -1 "$control/symbols")"
# Built with dpkg-buildflags: bound at load time, read-only relocations, fortified.
dynamic=$(readelf -dlW "$scratch/build/libbyteconv.so.$version")
grep -q 'BIND_NOW' <<<"$dynamic" && grep -q 'GNU_RELRO' <<<"$dynamic" || fail "the library lacks bindnow or relro"

# lintian -I: no error and no warning on any package.
if command -v lintian >/dev/null; then
  for package in "$runtime" "$dev" "$tool"; do
    report=$(lintian -I --tag-display-limit 0 "$package" 2>&1 || true)
    unexpected=$(grep -E '^[EW]:' <<<"$report" || true)
    [ -z "$unexpected" ] || fail "lintian on $(basename "$package"): $unexpected"
    infos=$(grep -c '^I:' <<<"$report" || true)
    echo "ok lintian -I $(basename "$package"): no error, no warning, $infos notes"
    grep '^I:' <<<"$report" | sed 's/^/   /' || true
  done
else
  echo "lintian is not installed: the packages were not checked against Debian policy"
fi

# Installed into a dpkg database of its own and removed again: nothing stays behind, no package
# in state rc ("config-files").
dpkg_root=$scratch/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status"
dpkg_scratch() { dpkg --root="$dpkg_root" --force-script-chrootless --force-depends --force-not-root "$@"; }
dpkg_scratch -i "$runtime" "$dev" "$tool" >"$scratch/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$scratch/dpkg.log")"
[ -e "$dpkg_root/usr/bin/hexconv" ] || fail "dpkg -i installed no hexconv"
dpkg_scratch -r hexconv libbyteconv-dev libbyteconv1 >"$scratch/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$scratch/dpkg.log")"
states=$(dpkg-query --admindir="$dpkg_root/var/lib/dpkg" -W -f='${db:Status-Abbrev} ${Package}\n' 2>/dev/null || true)
if grep -v '^[ u]n ' <<<"$states" | grep -q .; then fail "after dpkg -r: $states"; fi
left=$(find "$dpkg_root" -path "$dpkg_root/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "after dpkg -r, files remain: $left"
echo "ok dpkg -i and dpkg -r: no package in state rc, no file left"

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
# pkg-config of the system install: the flags a program needs and nothing the compiler and the
# linker search already. Built against the unpacked root, the same flags under its sysroot.
pc_dir=$(dirname "$(find "$root" -name byteconv.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs byteconv | sed "s/ *$//")
[ "$flags" = "-I/usr/include/byteconv -lbyteconv" ] || fail "pkg-config of the package: '$flags'"
[ "$(PKG_CONFIG_PATH=$pc_dir pkg-config --modversion byteconv)" = "$version" ] || fail "pkg-config --modversion"
root_flags() { PKG_CONFIG_PATH=$pc_dir PKG_CONFIG_SYSROOT_DIR=$root pkg-config --keep-system-cflags \
  --keep-system-libs "$@" byteconv; }
# shellcheck disable=SC2046
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror "$consumer/main.cpp" -o "$scratch/pc-consumer" \
  $(root_flags --cflags --libs) -I"$consumer/config"
out=$(LD_LIBRARY_PATH=$lib_dir "$scratch/pc-consumer")
[ "$out" = "68656C6C6F" ] || fail "pkg-config consumer of the packages printed '$out'"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$source_dir/examples/hex.c" -o "$scratch/c-example" \
  $(root_flags --cflags --libs)
LD_LIBRARY_PATH=$lib_dir "$scratch/c-example" >/dev/null || fail "the C example against the packages"
# The -dev package's archive, built with the distribution's hardening, in a fully static program.
# shellcheck disable=SC2046
c++ -std=c++11 -static "$consumer/main.cpp" -I"$consumer/config" -o "$scratch/static-consumer" \
  $(root_flags --static --cflags --libs)
[ "$("$scratch/static-consumer")" = "68656C6C6F" ] || fail "the -static consumer of libbyteconv.a"
echo "ok pkg-config of the system install: $flags"
# <byteconv/...> needs only the folder the system searches: /usr/include here.
printf '#include <byteconv/CUtilHexWcStr.h>\nint main() { return CUtilHexWcStr::isHexWcStr(u"0a") ? 0 : 1; }\n' \
  >"$scratch/system.cpp"
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror -isystem "$root/usr/include" "$scratch/system.cpp" \
  -L"$lib_dir" -lbyteconv -o "$scratch/system" || fail "<byteconv/...> from the system include folder alone"
LD_LIBRARY_PATH=$lib_dir "$scratch/system" || fail "the system-include program failed"
echo "ok consumers built against the unpacked packages"

# Programs' packages: dpkg-shlibdeps reads the runtime's symbols file, and a program of the
# members alone needs an older libbyteconv1 than one of the C interface (BYTECONV_1.1).
mkdir -p "$scratch/runtime-tree"
dpkg-deb -R "$runtime" "$scratch/runtime-tree"
minimum() {  # minimum PROGRAM: the version of libbyteconv1 dpkg-shlibdeps gives its package
  local app=$scratch/app-$(basename "$1") depends
  mkdir -p "$app/debian/app/usr/bin"
  printf 'Source: app\n\nPackage: app\nArchitecture: any\n' >"$app/debian/control"
  cp "$1" "$app/debian/app/usr/bin/app"
  # Its stderr (a warning that the program is no installed package's) is shown only on failure.
  depends=$(cd "$app" && dpkg-shlibdeps -O -S"$scratch/runtime-tree" -l"$lib_dir" debian/app/usr/bin/app \
    2>"$app/log") || fail "dpkg-shlibdeps: $(cat "$app/log")"
  sed -n 's/.*libbyteconv1 (>= \([^)]*\)).*/\1/p' <<<"$depends"
}
members_minimum=$(minimum "$scratch/pc-consumer")
c_minimum=$(minimum "$scratch/c-example")
[ -n "$members_minimum" ] && [ -n "$c_minimum" ] || fail "dpkg-shlibdeps named no libbyteconv1"
dpkg --compare-versions "$members_minimum" lt "$c_minimum" ||
  fail "dpkg-shlibdeps: members need $members_minimum, the C interface $c_minimum"
dpkg --compare-versions "$c_minimum" le "$version" || fail "dpkg-shlibdeps: the C interface needs $c_minimum"
echo "ok dpkg-shlibdeps: the members need libbyteconv1 (>= $members_minimum), the C interface (>= $c_minimum)"
dpkg -x "$tool" "$root"
out=$(printf hello | LD_LIBRARY_PATH=$lib_dir "$root/usr/bin/hexconv" encode)
[ "$out" = "68656C6C6F" ] || fail "the packaged hexconv printed '$out'"
if command -v groff >/dev/null; then
  for page in man1/hexconv.1.gz man3/byteconv.3.gz; do
    warnings=$(zcat "$root/usr/share/man/$page" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the man page $page: $warnings"
  done
fi
echo "ok the packaged hexconv runs; the man pages format"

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
