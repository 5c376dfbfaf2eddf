# SPDX-License-Identifier: MIT
# Installation, the CMake package, the pkg-config file and the Debian packages.
#
# Components: "runtime" holds the versioned shared library (the DLL on Windows), "development"
# the headers, the link-time name, the import library, the CMake package and byteconv.pc, "tool"
# hexconv and its man page (tools/hexconv). Nothing from src/ is installed.
#
# Embedded with add_subdirectory, byteconv installs the same files by default: a parent that
# installs a library of its own linking byteconv needs byteconv in an installed export set, or
# its install(EXPORT) fails. A parent that installs only programs can set
# BYTECONV_INSTALL_DEVELOPMENT=OFF to install just the runtime library they need. The packages
# are the parent's either way.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
option(BYTECONV_INSTALL_DEVELOPMENT "Install the byteconv headers and package files" ON)

if(NOT BYTECONV_INSTALL_DEVELOPMENT)
  install(TARGETS byteconv
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_SKIP
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development EXCLUDE_FROM_ALL)
  return()
endif()

install(TARGETS byteconv EXPORT byteconvTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/byteconv ${CMAKE_INSTALL_INCLUDEDIR})
# Every public header in a folder of its own; nothing loose in include/.
install(FILES ${BYTECONV_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/byteconv
  COMPONENT development)

set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/byteconv)
install(EXPORT byteconvTargets NAMESPACE byteconv:: DESTINATION ${cmake_package_dir}
  COMPONENT development)
configure_package_config_file(cmake/byteconvConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfig.cmake INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/byteconvConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/byteconvConfigVersion.cmake
  DESTINATION ${cmake_package_dir} COMPONENT development)

# Debian's -dev packages ship the static archive beside the shared library's link name: a shared
# build makes one too, of the same objects, with the kernels' objects in it.
if(BYTECONV_LIBRARY_TYPE STREQUAL "SHARED" AND NOT WIN32 AND PROJECT_IS_TOP_LEVEL)
  add_library(byteconv_archive STATIC $<TARGET_OBJECTS:byteconv> $<TARGET_OBJECTS:byteconv_kernels>)
  set_target_properties(byteconv_archive PROPERTIES OUTPUT_NAME byteconv)
  install(TARGETS byteconv_archive ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()

# A user of the static library defines BYTECONV_STATIC (no import on Windows).
set(BYTECONV_PC_CFLAGS "")
if(BYTECONV_LIBRARY_TYPE STREQUAL "STATIC")
  set(BYTECONV_PC_CFLAGS " -DBYTECONV_STATIC")
endif()
# byteconv.pc finds its prefix from its own folder, so it stays right wherever the files land.
file(RELATIVE_PATH BYTECONV_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
configure_file(cmake/byteconv.pc.in ${CMAKE_CURRENT_BINARY_DIR}/byteconv.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/byteconv.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# cpack -G DEB: libbyteconv1 (runtime), libbyteconv-dev (development) and hexconv (tool).
# Only for byteconv's own build: a parent project's cpack makes the parent's packages.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_PACKAGE_NAME byteconv)
set(CPACK_PACKAGE_VENDOR "byteconv developers")
set(BYTECONV_PACKAGE_MAINTAINER "byteconv maintainers <maintainers@byteconv.invalid>" CACHE STRING
  "The Debian packages' Maintainer field and changelog signature: Name <address>")
set(CPACK_PACKAGE_CONTACT "${BYTECONV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL runtime development)
if(BYTECONV_BUILD_TOOL)
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libbyteconv${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# shlibs: a program linking libbyteconv.so.1 depends on libbyteconv1 of this version or later.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "byte and hex-text conversions: shared library")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libbyteconv-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "libbyteconv${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "byte and hex-text conversions: headers, CMake package and pkg-config file")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME hexconv)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libbyteconv${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "byte and hex-text conversions: the hexconv command-line tool
hexconv encodes bytes as hex text and decodes it, as xxd -p and basenc do;
hexconv dump writes canonical dumps, byte for byte those of xxd and of
hexdump -C, and hexconv undump reads them back, naming the line of a bad one.")
if(NOT WIN32)
  include(cmake/debian.cmake)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${debian_dir}/triggers)
  byteconv_debian_docs(${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} runtime)
  byteconv_debian_docs(${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME} development)
  if(BYTECONV_BUILD_TOOL)
    byteconv_debian_docs(${CPACK_DEBIAN_TOOL_PACKAGE_NAME} tool)
  endif()
endif()
# dpkg-shlibdeps finds libbyteconv.so.1 in the build tree; the dependency on it is the one above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
include(CPack)
