# SPDX-License-Identifier: MIT
# Installation, the CMake package, the pkg-config file and the Debian packages.
#
# Components: "byteconv_runtime" holds the versioned shared library (the DLL on Windows),
# "byteconv_development" the headers, the link-time name, the static archive, the import
# library, the CMake package, byteconv.pc and the byteconv(3) man page, "byteconv_tool" hexconv
# and its man page (tools/hexconv). Nothing from src/ is installed. The names carry the project's
# prefix, as they share one namespace with a parent's own components under add_subdirectory.
#
# Embedded with add_subdirectory, byteconv installs the same files by default: a parent that
# installs a library of its own linking byteconv needs byteconv in an installed export set, or
# its install(EXPORT) fails. A parent that installs only programs can set
# BYTECONV_INSTALL_DEVELOPMENT=OFF to install just the runtime library they need. The packages
# are the parent's either way.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/man_page.cmake)
option(BYTECONV_INSTALL_DEVELOPMENT "Install the byteconv headers and package files" ON)

if(NOT BYTECONV_INSTALL_DEVELOPMENT)
  install(TARGETS byteconv
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT byteconv_runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT byteconv_runtime NAMELINK_SKIP
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT byteconv_development EXCLUDE_FROM_ALL)
  return()
endif()

install(TARGETS byteconv EXPORT byteconvTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT byteconv_runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT byteconv_runtime NAMELINK_COMPONENT byteconv_development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT byteconv_development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/byteconv ${CMAKE_INSTALL_INCLUDEDIR})
# Every public header in a folder of its own; nothing loose in include/.
install(FILES ${BYTECONV_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/byteconv
  COMPONENT byteconv_development)
if(NOT WIN32)
  byteconv_man_page(${CMAKE_CURRENT_SOURCE_DIR}/man/byteconv.3.in 3 byteconv_development)
endif()

set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/byteconv)
install(EXPORT byteconvTargets NAMESPACE byteconv:: DESTINATION ${cmake_package_dir}
  COMPONENT byteconv_development)
configure_package_config_file(cmake/byteconvConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfig.cmake INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/byteconvConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfigVersion.cmake
  DESTINATION ${cmake_package_dir} COMPONENT byteconv_development)

# Debian's -dev packages ship the static archive beside the shared library's link name: a shared
# build makes one too, of the same objects, with the kernels' objects in it. The CMake package
# offers it as byteconv::static (the config file adds byteconv::shared and, for a static build,
# byteconv::static as names of byteconv::byteconv).
if(BYTECONV_LIBRARY_TYPE STREQUAL "SHARED" AND NOT WIN32 AND PROJECT_IS_TOP_LEVEL)
  add_library(byteconv_archive STATIC $<TARGET_OBJECTS:byteconv> $<TARGET_OBJECTS:byteconv_kernels>)
  set_target_properties(byteconv_archive PROPERTIES OUTPUT_NAME byteconv EXPORT_NAME static)
  target_compile_definitions(byteconv_archive INTERFACE BYTECONV_STATIC)
  target_compile_features(byteconv_archive INTERFACE cxx_std_11)
  target_include_directories(byteconv_archive INTERFACE "$<BUILD_INTERFACE:${BYTECONV_INCLUDE_DIRS}>")
  install(TARGETS byteconv_archive EXPORT byteconvTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT byteconv_development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/byteconv ${CMAKE_INSTALL_INCLUDEDIR})
endif()

# A user of the static library defines BYTECONV_STATIC (no import on Windows).
set(BYTECONV_PC_CFLAGS "")
if(BYTECONV_LIBRARY_TYPE STREQUAL "STATIC")
  set(BYTECONV_PC_CFLAGS " -DBYTECONV_STATIC")
endif()
# byteconv.pc is written when installing, for the prefix it is installed to: under /usr and
# /usr/local it names its folders as they are, so that pkg-config leaves out the system's own
# (-I/usr/include/byteconv -lbyteconv); anywhere else it finds its prefix from its own folder, so
# it stays right wherever the files are unpacked.
file(RELATIVE_PATH BYTECONV_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" BYTECONV_PC_TO_PREFIX "${BYTECONV_PC_TO_PREFIX}")
set(BYTECONV_PC_PREFIX "@BYTECONV_PC_PREFIX@")  # kept for the install step
configure_file(cmake/byteconv.pc.in ${CMAKE_CURRENT_BINARY_DIR}/byteconv.pc.in @ONLY)
install(CODE "
  set(BYTECONV_PC_PREFIX \"\\\${pcfiledir}/${BYTECONV_PC_TO_PREFIX}\")
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/*$\")
    string(REGEX REPLACE \"/+$\" \"\" BYTECONV_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  endif()
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/byteconv.pc.in\"
    \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/byteconv.pc\" @ONLY)
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/byteconv.pc\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
  " COMPONENT byteconv_development)

# cpack -G DEB: libbyteconv1 (byteconv_runtime), libbyteconv-dev (byteconv_development) and
# hexconv (byteconv_tool), version X.Y.Z-1, as a distribution builds them: configured with
# BYTECONV_DPKG_BUILDFLAGS=ON, the binaries carry dpkg-buildflags' hardening, and
# cmake/debian_finish.cmake completes each package after CPack has made it (cmake/debian.cmake).
# Only for byteconv's own build: a parent project's cpack makes the parent's packages.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_PACKAGE_NAME byteconv)
set(CPACK_PACKAGE_VENDOR "byteconv developers")
set(BYTECONV_PACKAGE_MAINTAINER "byteconv maintainers <maintainers@byteconv.invalid>" CACHE STRING
  "The Debian packages' Maintainer field and changelog signature: Name <address>")
set(CPACK_PACKAGE_CONTACT "${BYTECONV_PACKAGE_MAINTAINER}")
# Each package's description is its own (CPACK_DEBIAN_<COMPONENT>_DESCRIPTION: the first line
# the summary); a CPACK_PACKAGE_DESCRIPTION_SUMMARY would come before it.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL byteconv_runtime byteconv_development)
if(BYTECONV_BUILD_TOOL)
  list(APPEND CPACK_COMPONENTS_ALL byteconv_tool)
endif()
# The install step then sees the prefix the files are for, /usr, which byteconv.pc names.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(BYTECONV_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE ${PROJECT_NAME})
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
# cmake/debian_finish.cmake strips each binary as dh_strip does.
set(CPACK_STRIP_FILES OFF)
set(runtime_package libbyteconv${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_BYTECONV_RUNTIME_PACKAGE_NAME ${runtime_package})
set(CPACK_DEBIAN_BYTECONV_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_BYTECONV_RUNTIME_DESCRIPTION "byte and hex-text conversions: shared library
byteconv converts bytes to hex text and back, one byte to hex, binary or
decimal text, and checks hex strings, for 8-bit and 16-bit text. Its code
for SSE4.1, AVX2, AVX-512 and NEON is chosen from the CPU when loaded.
.
This package holds the shared library, with two interfaces: three C++
classes of static members, and a C interface (byteconv.h) of
length-delimited texts for C and every language with a C foreign-function
interface. No function allocates, throws or keeps state.")
set(CPACK_DEBIAN_BYTECONV_DEVELOPMENT_PACKAGE_NAME libbyteconv-dev)
set(CPACK_DEBIAN_BYTECONV_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_BYTECONV_DEVELOPMENT_PACKAGE_DEPENDS "${runtime_package} (= ${BYTECONV_DEBIAN_VERSION})")
set(CPACK_DEBIAN_BYTECONV_DEVELOPMENT_DESCRIPTION
  "byte and hex-text conversions: development files
byteconv converts bytes to hex text and back, one byte to hex, binary or
decimal text, and checks hex strings, for 8-bit and 16-bit text.
.
This package holds what programs that use byteconv are built with: the
C++11 and C99 headers, the link-time name of the shared library, the
static library, the CMake package (find_package(byteconv), with the
components shared and static), the pkg-config file and the byteconv(3)
manual page of the C interface.")
set(CPACK_DEBIAN_BYTECONV_TOOL_PACKAGE_NAME hexconv)
set(CPACK_DEBIAN_BYTECONV_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_BYTECONV_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_BYTECONV_TOOL_PACKAGE_DEPENDS "${runtime_package} (= ${BYTECONV_DEBIAN_VERSION})")
set(CPACK_DEBIAN_BYTECONV_TOOL_DESCRIPTION "byte and hex-text conversions: the hexconv command-line tool
hexconv encodes bytes as hex text and decodes it, as xxd -p and basenc do;
hexconv dump writes canonical dumps, byte for byte those of xxd and of
hexdump -C, and hexconv undump reads them back, naming the line of a bad one.
.
It streams its input through the byteconv library a block at a time, so
its memory stays the same whatever the size of the input.")
if(NOT WIN32)
  include(cmake/debian.cmake)
  byteconv_debian_docs(${runtime_package} byteconv_runtime)
  byteconv_debian_docs(libbyteconv-dev byteconv_development)
  if(BYTECONV_BUILD_TOOL)
    byteconv_debian_docs(hexconv byteconv_tool)
  endif()
endif()
# dpkg-shlibdeps finds libbyteconv.so.1 in the build tree; the dependency on it is the one above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
include(CPack)
