# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's MinGW-w64 toolchain; programs run under wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BYTECONV_MINGW_TRIPLE i686-w64-mingw32)
set(BYTECONV_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
