#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Only the registry asks the CPU: of the library's objects, its alone executes cpuid or xgetbv or
# refers to the compiler runtime's record of the CPU (__cpu_model, __cpu_features2,
# __cpu_indicator_init), and it does (else this test would pass on a build that asks nothing).
#   tests/cpu_query.sh BUILD_DIR       (the library's build directory)
set -euo pipefail
build=$1
asks() {  # OBJECT: whether it asks the CPU
  nm "$1" | grep -Eq ' U (__cpu_model|__cpu_features2|__cpu_indicator_init)$' ||
    objdump -d "$1" | grep -Eq $'\t(cpuid|xgetbv) *$'
}
status=0 objects=0 registry=0
while IFS= read -r object; do
  objects=$((objects + 1))
  if [[ $object == */src/dispatch/registry.cpp.o ]]; then
    registry=1
    asks "$object" || { echo "the registry ($object) asks the CPU nothing"; status=1; }
  elif asks "$object"; then
    echo "$object asks the CPU: only the registry may"
    status=1
  fi
done < <(find "$build/CMakeFiles/byteconv.dir" "$build/CMakeFiles/byteconv_kernels.dir" -name '*.o')
((objects > 10 && registry == 1)) || { echo "found $objects objects, registry $registry"; exit 1; }
((status == 0)) && echo "$objects objects: only the registry asks the CPU"
exit "$status"
