# SPDX-License-Identifier: MIT
# The public headers as a user sees them: every one of them in a folder `byteconv/`.
#
# BYTECONV_PUBLIC_HEADERS names the headers of the source tree (include/). Here the build writes
# byteconv/byteconv_version.h from the project version and appends it to the list, and writes,
# for every source header, a forwarding byteconv/<name> into BYTECONV_GENERATED_INCLUDE_DIR, so
# that an embedding project reaches the headers by both spellings, <CUtilByte.h> and
# <byteconv/CUtilByte.h>, as users of an install do. BYTECONV_INCLUDE_DIRS are the folders a
# build-tree user needs: as in an install, the folder byteconv/ itself is one of them, so every
# header in it has a name of ours (byteconv*, CUtil*) that no header of a user's can be taken for.
set(BYTECONV_GENERATED_INCLUDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/include)
set(generated_headers ${BYTECONV_GENERATED_INCLUDE_DIR}/byteconv)
foreach(header IN LISTS BYTECONV_PUBLIC_HEADERS)
  get_filename_component(name ${header} NAME)
  file(CONFIGURE OUTPUT ${generated_headers}/${name} CONTENT
    "// SPDX-License-Identifier: MIT\n// Written by the build: <byteconv/${name}> in the source tree.\n#include \"${header}\"\n")
endforeach()
configure_file(cmake/byteconv_version.h.in ${generated_headers}/byteconv_version.h @ONLY)
list(APPEND BYTECONV_PUBLIC_HEADERS ${generated_headers}/byteconv_version.h)
set(BYTECONV_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/include ${generated_headers}
  ${BYTECONV_GENERATED_INCLUDE_DIR})
