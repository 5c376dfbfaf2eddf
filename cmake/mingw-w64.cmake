# SPDX-License-Identifier: MIT
# What both MinGW-w64 toolchain files share; each sets BYTECONV_MINGW_TRIPLE and
# BYTECONV_WINE_ARCH, then includes this. The -posix compilers are used: only they give
# std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${BYTECONV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BYTECONV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BYTECONV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BYTECONV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs link the compiler's runtime statically, so wine needs no DLL but byteconv.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${BYTECONV_WINE_ARCH})
