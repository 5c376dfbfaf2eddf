#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine, quietly and without the first-run installer prompts:
#   wine-run.sh win32|win64 PROGRAM [ARGUMENTS...]
# Each architecture has a private wine prefix of its own unless WINEPREFIX is already set.
set -euo pipefail
arch=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=$arch
case $arch in
  win32) loader=wine prefix=byteconv-wine ;;
  # Debian's wine wrapper starts the 32-bit loader when it is installed; a 64-bit program
  # needs the 64-bit one.
  win64) loader=$(command -v wine64 || echo /usr/lib/wine/wine64) prefix=byteconv-wine64 ;;
  *) echo "wine-run.sh: unknown architecture '$arch'" >&2; exit 2 ;;
esac
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="${TMPDIR:-/tmp}/$prefix-$(id -u)"
fi
exec "$loader" "$@"
