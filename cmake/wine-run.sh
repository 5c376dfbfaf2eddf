#!/usr/bin/env bash
# Runs a Windows program under wine, quietly and without the first-run installer prompts.
# A private wine prefix next to the build is used unless WINEPREFIX is already set.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="${TMPDIR:-/tmp}/byteconv-wine-$(id -u)"
fi
export WINEARCH=win32
exec wine "$@"
