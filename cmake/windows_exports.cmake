# SPDX-License-Identifier: MIT
# The MinGW DLL for hosts of both Windows toolchains. g++ exports the members under its own names;
# a host built with the Microsoft toolchain imports the same members under Microsoft-decorated
# names. The calling conventions of the two already agree, so the DLL's link exports each
# decorated name as an alias of the same code, and byteconv.lib, a Microsoft-format import library
# of both name sets, is built beside libbyteconv.dll.a.
#
# The decorated names are never written by hand: clang compiles src/exported_members.cpp for the
# Microsoft ABI, the MinGW compiler compiles it too, and the two objects' imports are paired by
# cmake/write_export_defs.cmake. A change of the public headers changes both sets at once.
include(GNUInstallDirs)

find_program(BYTECONV_CLANGXX NAMES clang++ clang++-14 REQUIRED
  DOC "clang++ that compiles for the Microsoft ABI, for the decorated names")
find_program(BYTECONV_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
find_program(BYTECONV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED
  DOC "llvm-dlltool: import libraries of GNU dlltool are refused by a /safeseh link")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BYTECONV_MSVC_TARGET i686-pc-windows-msvc)
  set(BYTECONV_DLLTOOL_MACHINE i386)
else()
  set(BYTECONV_MSVC_TARGET x86_64-pc-windows-msvc)
  set(BYTECONV_DLLTOOL_MACHINE i386:x86-64)
endif()

set(members_source ${CMAKE_CURRENT_SOURCE_DIR}/src/exported_members.cpp)

add_library(byteconv_gnu_imports OBJECT ${members_source})
target_include_directories(byteconv_gnu_imports PRIVATE ${BYTECONV_INCLUDE_DIRS})
byteconv_warnings(byteconv_gnu_imports)

set(msvc_imports ${CMAKE_CURRENT_BINARY_DIR}/exported_members.msvc.obj)
add_custom_command(OUTPUT ${msvc_imports}
  COMMAND ${BYTECONV_CLANGXX} --target=${BYTECONV_MSVC_TARGET} -std=c++17 -fno-exceptions
    -I${CMAKE_CURRENT_SOURCE_DIR}/include -I${BYTECONV_GENERATED_INCLUDE_DIR}/byteconv
    -I${BYTECONV_GENERATED_INCLUDE_DIR} -c ${members_source} -o ${msvc_imports}
  DEPENDS ${members_source} ${BYTECONV_PUBLIC_HEADERS}
  COMMENT "Compiling the members' imports for ${BYTECONV_MSVC_TARGET}"
  VERBATIM)

set(dll_def ${CMAKE_CURRENT_BINARY_DIR}/byteconv.def)
set(import_def ${CMAKE_CURRENT_BINARY_DIR}/byteconv.msvc.def)
add_custom_command(OUTPUT ${dll_def} ${import_def}
  COMMAND ${CMAKE_COMMAND} -DNM=${BYTECONV_LLVM_NM}
    -DGNU_OBJECT=$<TARGET_OBJECTS:byteconv_gnu_imports> -DMS_OBJECT=${msvc_imports}
    -DDLL_DEF=${dll_def} -DIMPORT_DEF=${import_def}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/write_export_defs.cmake
  DEPENDS byteconv_gnu_imports $<TARGET_OBJECTS:byteconv_gnu_imports> ${msvc_imports}
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/write_export_defs.cmake
  COMMENT "Pairing the members' GNU and Microsoft names"
  VERBATIM)
# A .def source is handed to the DLL's link.
target_sources(byteconv PRIVATE ${dll_def})

# Beside libbyteconv.dll.a, the import library of the MinGW link.
set(BYTECONV_MSVC_IMPORT_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/byteconv.lib)
add_custom_command(OUTPUT ${BYTECONV_MSVC_IMPORT_LIBRARY}
  COMMAND ${BYTECONV_LLVM_DLLTOOL} -m ${BYTECONV_DLLTOOL_MACHINE} -d ${import_def}
    -l ${BYTECONV_MSVC_IMPORT_LIBRARY}
  DEPENDS ${import_def}
  COMMENT "Writing byteconv.lib, the import library for the Microsoft linker"
  VERBATIM)
add_custom_target(byteconv_msvc_import_library ALL DEPENDS ${BYTECONV_MSVC_IMPORT_LIBRARY})
add_dependencies(byteconv byteconv_msvc_import_library)
install(FILES ${BYTECONV_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR}
  COMPONENT byteconv_development)
