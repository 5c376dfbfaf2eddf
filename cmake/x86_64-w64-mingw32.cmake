# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain; programs run under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BYTECONV_MINGW_TRIPLE x86_64-w64-mingw32)
set(BYTECONV_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
