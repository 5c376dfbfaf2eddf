#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The code outside the implementations' folders (src/impl/x86, src/impl/arm) and the registry's
# (src/dispatch) is written for no instruction set: outside their comments, none of its files
# includes an intrinsics header, tests an instruction set's predefined macro or calls an
# intrinsic; and none names an instruction set, comments included. The check finds them where they are (else it would pass on a tree it cannot read).
#   tests/generic_sources.sh SOURCE_DIR       (the project's root)
set -euo pipefail
src=$1/src
pattern='<(imm|[enstpw]mm|x86|arm_neon|arm_acle)intrin\.h>|<arm_neon\.h>|__(SSE[0-9_]*|AVX[0-9A-Z_]*|ARM_NEON|ARM_FEATURE_[A-Z0-9_]+|POPCNT|BMI2?|F16C|FMA|LZCNT|MOVBE)__|\b_mm(256|512)?_[a-z]|\bv[a-z0-9]+q?_[us](8|16|32|64)\b'
names='\b(sse[0-9._]*|ssse3|avx[0-9a-z_]*|neon|popcnt|bmi[12]?|vbmi2?)\b'
code() {  # FILE: its lines without // comments
  sed -e 's|//.*$||' "$1"
}
status=0 generic=0 found=0
while IFS= read -r file; do
  generic=$((generic + 1))
  if code "$file" | grep -Eq "$pattern"; then
    echo "$file is written for an instruction set:"
    code "$file" | grep -En "$pattern" | head -n 3
    status=1
  fi
  if grep -Eiq "$names" "$file"; then
    echo "$file names an instruction set:"
    grep -Ein "$names" "$file" | head -n 3
    status=1
  fi
done < <(find "$src" -name '*.cpp' -o -name '*.h' | grep -Ev "^$src/(impl/(x86|arm)|dispatch)/")
while IFS= read -r file; do
  code "$file" | grep -Eq "$pattern" && found=$((found + 1))
done < <(find "$src/impl/x86" "$src/impl/arm" -name '*.cpp' -o -name '*.h')
((generic > 10 && found > 5)) || { echo "read $generic generic files, $found of the implementations'"; exit 1; }
((status == 0)) && echo "$generic files outside the implementations and the registry: none is written for or names an instruction set"
exit "$status"
