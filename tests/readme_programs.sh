#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles and runs every C++ and C block of the README that is a whole program (it has a main),
# as C++11 or C99 with the warnings the project builds with, against the library as built, and
# runs every Python block when README_PYTHON names an interpreter: a program that fails to
# compile, to link, or ends with a status other than 0 fails the test. C is compiled by the C++
# compiler's driver in C mode, so that it takes the same flags. README_CXXFLAGS holds the build's
# own compiler flags, README_EMULATOR what runs a cross build's programs.
#   readme_programs.sh README CXX LIBRARY INCLUDE_DIR...
set -euo pipefail
readme=$1 cxx=$2 library=$3
shift 3
read -r -a flags <<<"${README_CXXFLAGS:-}"
read -r -a emulator <<<"${README_EMULATOR:-}"
includes=()
for dir in "$@"; do includes+=(-I "$dir"); done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One file per ```cpp, ```c and ```python block, named by the README line it starts on.
awk -v dir="$scratch" '
  /^```(cpp|c|python)$/ { file = sprintf("%s/line-%d.%s", dir, NR + 1, substr($0, 4)); next }
  /^```/ && file { close(file); file = ""; next }
  file { print > file }
' "$readme"

libdir=$(dirname "$library")
programs=0
report() {  # report WHERE OUTPUT
  echo "ok $1:"
  sed 's/^/   /' "$2"
  programs=$((programs + 1))
}
for source in "$scratch"/*.cpp "$scratch"/*.c; do
  [ -e "$source" ] && grep -q '^int main(' "$source" || continue
  program=${source%.*}
  where="README.md $(basename "$source")"
  case $source in
    *.cpp) language=(-std=c++11) ;;
    *) language=(-x c -std=c99) ;;
  esac
  "$cxx" "${language[@]}" -Wall -Wextra -Wpedantic -Werror "${flags[@]}" "${includes[@]}" "$source" \
    -x none "$library" -o "$program" || { echo "FAIL $where does not build"; exit 1; }
  LD_LIBRARY_PATH=$libdir "${emulator[@]}" "$program" >"$program.out" ||
    { echo "FAIL $where ended with status $?"; cat "$program.out"; exit 1; }
  report "$where" "$program.out"
done
if [ -n "${README_PYTHON:-}" ]; then
  for source in "$scratch"/*.python; do
    [ -e "$source" ] || continue
    where="README.md $(basename "$source")"
    LD_LIBRARY_PATH=$libdir "$README_PYTHON" "$source" >"$source.out" ||
      { echo "FAIL $where ended with status $?"; cat "$source.out"; exit 1; }
    report "$where" "$source.out"
  done
fi
[ "$programs" -gt 0 ] || { echo "FAIL no whole program in $readme"; exit 1; }
