# SPDX-License-Identifier: MIT
# Run by cpack on the .deb files it has made (CPACK_POST_BUILD_SCRIPTS, set by cmake/debian.cmake):
# what CMake's DEB generator cannot say, done by unpacking each package with dpkg-deb -R and
# building it again with dpkg-deb -b.
#   - every ELF file stripped as dh_strip strips it: debug information, .comment and .note;
#   - Multi-Arch: same for the library and its -dev package;
#   - the runtime's postinst and postrm taken out: CPack writes them to run ldconfig for any
#     library under /usr/lib, but the runtime's ldconfig trigger does that, and a postrm would
#     keep the package in state "rc" after dpkg -r;
#   - the runtime's symbols file, from the library's dynamic symbols and their version nodes,
#     each node dated by the first release of its version in CHANGELOG.md (BYTECONV_1 by the
#     first 1.0.x, BYTECONV_1.1 by the first 1.1.x): a program that uses only what an earlier
#     release had depends on that release only;
#   - the shlibs file's minimum without the Debian revision;
#   - md5sums and Installed-Size of the files as they now are.

# Runs a command, stopping cpack when it fails; its standard output is left in run_output.
function(byteconv_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE error)
  if(failed)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: ${failed}\n${out}${error}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# The first release of each major.minor in CHANGELOG.md, as first_<major>.<minor>, and of each
# major, as first_<major>.
function(byteconv_first_releases)
  file(STRINGS ${CPACK_BYTECONV_CHANGELOG} headings REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\]")
  foreach(heading IN LISTS headings)
    string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.[0-9]+" release "${heading}")
    foreach(series ${CMAKE_MATCH_1} ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
      if(NOT DEFINED first_${series} OR release VERSION_LESS first_${series})
        set(first_${series} ${release})
        set(first_${series} ${release} PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

function(byteconv_write_symbols tree package)
  file(GLOB library ${tree}/usr/lib/*/libbyteconv.so.*.*.* ${tree}/usr/lib/libbyteconv.so.*.*.*)
  get_filename_component(name ${library} NAME)
  string(REGEX MATCH "^libbyteconv\\.so\\.[0-9]+" soname ${name})
  byteconv_run(${CPACK_BYTECONV_NM} -D --defined-only ${library})
  byteconv_first_releases()
  string(REPLACE "\n" ";" lines "${run_output}")
  set(entries "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES " ([^ ]+)$")
      continue()
    endif()
    set(symbol ${CMAKE_MATCH_1})
    if(symbol MATCHES "^(BYTECONV_[0-9.]+)$")  # a version node's own symbol
      set(symbol ${symbol}@${symbol})
    endif()
    if(NOT symbol MATCHES "^([^@]+)@@?BYTECONV_([0-9.]+)$")
      message(FATAL_ERROR "${name} exports ${symbol} under no version node of byteconv")
    endif()
    set(node ${CMAKE_MATCH_2})
    if(NOT DEFINED first_${node})
      message(FATAL_ERROR "CHANGELOG.md has no release ${node}.x for the version node BYTECONV_${node}")
    endif()
    list(APPEND entries " ${CMAKE_MATCH_1}@BYTECONV_${node} ${first_${node}}")
  endforeach()
  list(SORT entries)
  list(JOIN entries "\n" entries)
  file(WRITE ${tree}/DEBIAN/symbols "${soname} ${package} #MINVER#\n"
    "* Build-Depends-Package: ${CPACK_BYTECONV_DEVELOPMENT_PACKAGE}\n${entries}\n")
endfunction()

function(byteconv_strip tree)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/usr/*)
  foreach(file IN LISTS files)
    if(IS_SYMLINK ${file})
      continue()
    endif()
    file(READ ${file} magic LIMIT 8 HEX)
    if(magic MATCHES "^7f454c46")
      if(file MATCHES "\\.so(\\.[0-9]+)*$")
        set(how --strip-unneeded)
      else()
        set(how --strip-all)
      endif()
    elseif(magic STREQUAL "213c617263683e0a")  # "!<arch>\n": a static library
      set(how --strip-debug --enable-deterministic-archives)
    else()
      continue()
    endif()
    byteconv_run(${CPACK_BYTECONV_STRIP} ${how} --remove-section=.comment --remove-section=.note
      ${file})
  endforeach()
endfunction()

# md5sums of the regular files, and Installed-Size as dpkg-gencontrol counts it: each file's size
# in KiB rounded up, one for every other entry.
function(byteconv_update_sums tree)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(sums "")
  set(size 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_SYMLINK ${tree}/${entry} OR IS_DIRECTORY ${tree}/${entry})
      math(EXPR size "${size} + 1")
      continue()
    endif()
    file(MD5 ${tree}/${entry} sum)
    string(APPEND sums "${sum}  ${entry}\n")
    file(SIZE ${tree}/${entry} bytes)
    math(EXPR size "${size} + (${bytes} + 1023) / 1024")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  byteconv_run(${CPACK_BYTECONV_DPKG_DEB} -R ${deb} ${tree})
  file(STRINGS ${tree}/DEBIAN/control package REGEX "^Package: ")
  string(REPLACE "Package: " "" package "${package}")

  byteconv_strip(${tree})
  if(package STREQUAL CPACK_BYTECONV_RUNTIME_PACKAGE)
    foreach(script postinst postrm)
      if(EXISTS ${tree}/DEBIAN/${script})
        file(READ ${tree}/DEBIAN/${script} text)
        if(NOT text MATCHES "ldconfig")
          message(FATAL_ERROR "${deb}: a ${script} that does more than run ldconfig:\n${text}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
      endif()
    endforeach()
    byteconv_write_symbols(${tree} ${package})
    # CPack's shlibs asks for this package's revision too; a rebuild of the same release is as good.
    file(READ ${tree}/DEBIAN/shlibs shlibs)
    string(REGEX REPLACE "\\(>= ([^)-]+)-[^)]+\\)" "(>= \\1)" shlibs "${shlibs}")
    file(WRITE ${tree}/DEBIAN/shlibs "${shlibs}")
  endif()
  if(package IN_LIST CPACK_BYTECONV_MULTIARCH_PACKAGES)
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "Architecture: ([^\n]+)\n" "Architecture: \\1\nMulti-Arch: same\n"
      control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
  endif()
  byteconv_update_sums(${tree})

  file(REMOVE ${deb})
  byteconv_run(${CPACK_BYTECONV_DPKG_DEB} --root-owner-group -b ${tree} ${deb})
  file(REMOVE_RECURSE ${tree})
endforeach()
