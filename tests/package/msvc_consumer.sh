#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Windows build into a temporary prefix, builds the Microsoft-toolchain host against
# it with find_package, and runs it; its last line tells whether every check passed.
#   msvc_consumer.sh SOURCE_DIR BUILD_DIR CLANGXX TARGET KERNEL32_LIBRARY EMULATOR...
set -euo pipefail
source_dir=$1 build_dir=$2 clangxx=$3 target=$4 kernel32=$5
shift 5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
# No C runtime or Windows SDK here: the compiler checks build static libraries only.
cmake -S "$source_dir/tests/package/msvc_consumer" -B "$scratch/build" -G Ninja \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_CXX_COMPILER_TARGET="$target" \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DCMAKE_CXX_STANDARD_LIBRARIES= \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DHOST_SOURCE="$source_dir/tests/msvc_host.cpp" -DKERNEL32_LIBRARY="$kernel32" >/dev/null
cmake --build "$scratch/build" >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
cp "$prefix/bin/byteconv.dll" "$scratch/build/"
"$@" "$scratch/build/host.exe"
