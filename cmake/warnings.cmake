# SPDX-License-Identifier: MIT
# The warning set every byteconv target builds with; the presets turn warnings into errors.
function(byteconv_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()

# The library throws nothing and calls nothing that throws. Without exception support its
# noexcept members need no terminate handlers, so no part of the C++ runtime's exception
# machinery (and its per-thread state) is linked into the shared library or the DLL.
function(byteconv_no_exceptions target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE -fno-exceptions)
  endif()
endfunction()
