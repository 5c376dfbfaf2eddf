#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Settings that cannot build stop at configure time, with a message that names them.
#   configure_errors.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
refused() {  # refused MESSAGE CMAKE_OPTION...
  local message=$1 log
  shift
  if log=$(cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DBYTECONV_BUILD_TESTS=OFF \
    -DBYTECONV_BUILD_TOOL=OFF "$@" 2>&1); then
    echo "FAIL $*: configured"; exit 1
  fi
  grep -q -- "$message" <<<"$(tr -s ' \n' ' ' <<<"$log")" || { echo "FAIL $*: $log"; exit 1; }
  echo "ok $*: refused at configure time"
  rm -rf "$scratch/build"
}
refused "BYTECONV_KERNELS is 'bogus': it must be auto or scalar" -DBYTECONV_KERNELS=bogus
refused "BYTECONV_BUILD_FUZZERS=ON needs a compiler with libFuzzer" \
  -DCMAKE_CXX_COMPILER=g++ -DBYTECONV_BUILD_FUZZERS=ON
