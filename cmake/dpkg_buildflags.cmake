# SPDX-License-Identifier: MIT
# BYTECONV_DPKG_BUILDFLAGS=ON: every target is built with the flags Debian builds its packages
# with, from dpkg-buildflags, as debhelper passes them: CPPFLAGS go with the compiler flags of
# each language, LDFLAGS with the linker flags. Unless DEB_BUILD_MAINT_OPTIONS says otherwise,
# with every hardening feature (hardening=+all: also bindnow, the immediate binding lintian asks
# of a library).
find_program(BYTECONV_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
mark_as_advanced(BYTECONV_DPKG_BUILDFLAGS_PROGRAM)
if(NOT BYTECONV_DPKG_BUILDFLAGS_PROGRAM)
  message(FATAL_ERROR "BYTECONV_DPKG_BUILDFLAGS=ON needs dpkg-buildflags (Debian: dpkg-dev)")
endif()
set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
if(maint_options STREQUAL "")
  set(maint_options hardening=+all)
endif()
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${maint_options}
      ${BYTECONV_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind}: ${failed}")
  endif()
endforeach()
string(APPEND CMAKE_C_FLAGS " ${dpkg_CFLAGS} ${dpkg_CPPFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_CXXFLAGS} ${dpkg_CPPFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${dpkg_LDFLAGS}")
endforeach()
message(STATUS "Debian build flags (${maint_options}): ${dpkg_CXXFLAGS} ${dpkg_CPPFLAGS}; ${dpkg_LDFLAGS}")
