#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles and runs every C++ block of the README that is a whole program (it has a main), as
# C++11 with the warnings the project builds with, against the library as built: a program that
# fails to compile, to link, or ends with a status other than 0 fails the test. README_CXXFLAGS
# holds the build's own compiler flags, README_EMULATOR what runs a cross build's programs.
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

# One file per ```cpp block, named by the README line it starts on.
awk -v dir="$scratch" '
  /^```cpp$/ { file = sprintf("%s/line-%d.cpp", dir, NR + 1); next }
  /^```/ && file { close(file); file = ""; next }
  file { print > file }
' "$readme"

programs=0
for source in "$scratch"/*.cpp; do
  grep -q '^int main(' "$source" || continue
  program=${source%.cpp}
  where="README.md $(basename "$program")"
  "$cxx" -std=c++11 -Wall -Wextra -Wpedantic -Werror "${flags[@]}" "${includes[@]}" "$source" "$library" \
    -o "$program" || { echo "FAIL $where does not build"; exit 1; }
  LD_LIBRARY_PATH=$(dirname "$library") "${emulator[@]}" "$program" >"$program.out" ||
    { echo "FAIL $where ended with status $?"; cat "$program.out"; exit 1; }
  echo "ok $where:"
  sed 's/^/   /' "$program.out"
  programs=$((programs + 1))
done
[ "$programs" -gt 0 ] || { echo "FAIL no whole program in $readme"; exit 1; }
