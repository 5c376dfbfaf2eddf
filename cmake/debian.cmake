# SPDX-License-Identifier: MIT
# What Debian policy asks of the packages beyond CPack's own files, written at configure time:
# /usr/share/doc/<package>/copyright (machine-readable, from LICENSE), changelog.Debian.gz (made
# from CHANGELOG.md) and changelog.gz (CHANGELOG.md), compressed by gzip -9n, for each package,
# and the runtime's ldconfig trigger;
# and cmake/debian_finish.cmake, which cpack runs on the packages it has made for what its DEB
# generator cannot say. Included by cmake/install.cmake for byteconv's own build on Linux.
#   byteconv_debian_docs(PACKAGE COMPONENT)  installs the three files into the package's doc folder,
#                                            in the package only: a plain install leaves them out

set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
find_program(BYTECONV_GZIP gzip)
if(NOT BYTECONV_GZIP)
  message(FATAL_ERROR "gzip, which compresses the Debian packages' changelogs, is not found")
endif()

# A text with `[`, `]` and `;` kept safe from CMake's list splitting, and back.
string(ASCII 1 open_mark)
string(ASCII 2 close_mark)
string(ASCII 3 semicolon_mark)
function(byteconv_lines text out)
  string(REPLACE "[" "${open_mark}" text "${text}")
  string(REPLACE "]" "${close_mark}" text "${text}")
  string(REPLACE ";" "${semicolon_mark}" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(byteconv_restore text out)
  string(REPLACE "${open_mark}" "[" text "${text}")
  string(REPLACE "${close_mark}" "]" text "${text}")
  string(REPLACE "${semicolon_mark}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# copyright: the Expat (MIT) license of every file, its text indented, a blank line as " .".
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${license}")
file(WRITE ${debian_dir}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n\n"
  "Files: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n ${license}\n")

# The Debian date of an ISO date: weekday, day, month and year (Sakamoto's weekday formula), at
# `minute` minutes past midnight.
function(byteconv_debian_date year month day minute out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(minute LESS 10)
    set(minute 0${minute})
  endif()
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:${minute}:00 +0000" PARENT_SCOPE)
endfunction()

# One changelog item, wrapped to 78 columns: "  * " before its first line, "    " before the rest.
function(byteconv_debian_item text out)
  string(REGEX REPLACE " +" ";" words "${text}")
  set(item "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 78)
      string(APPEND item "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${item}${line}\n" PARENT_SCOPE)
endfunction()

# changelog: one entry per "## [VERSION] - YYYY-MM-DD" section, one item per "- " bullet and the
# lines that continue it; headings, other text and sections without a date are left out.
# Releases of one day are a minute apart, the newest last, as Debian wants each entry newer than
# the one below it.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md changelog_text)
byteconv_lines("${changelog_text}" changelog_lines)
set(release_days "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^## ${open_mark}[^${close_mark}]+${close_mark} - ([0-9]+-[0-9]+-[0-9]+)")
    list(APPEND release_days ${CMAKE_MATCH_1})
  endif()
endforeach()
set(changelog "")
set(trailer "")
set(item "")
foreach(line IN LISTS changelog_lines ITEMS "## end")
  if(item AND NOT line MATCHES "^  +[^ ]")
    byteconv_debian_item("${item}" wrapped)
    string(APPEND changelog "${wrapped}")
    set(item "")
  endif()
  if(line MATCHES "^## ")
    string(APPEND changelog "${trailer}")
    set(trailer "")
    if(NOT line MATCHES "^## ${open_mark}([^${close_mark}]+)${close_mark} - ([0-9]+)-0?([0-9]+)-0?([0-9]+)")
      continue()  # a section without a release date, as [Unreleased]
    endif()
    set(release ${CMAKE_MATCH_1})
    set(date_parts ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
    list(POP_FRONT release_days this_day)
    set(earlier_same_day ${release_days})
    list(FILTER earlier_same_day INCLUDE REGEX "^${this_day}$")
    list(LENGTH earlier_same_day minute)
    byteconv_debian_date(${date_parts} ${minute} date)
    string(APPEND changelog "${PROJECT_NAME} (${release}-1) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${BYTECONV_PACKAGE_MAINTAINER}  ${date}\n\n")
  elseif(trailer AND line MATCHES "^- (.*)")
    set(item "${CMAKE_MATCH_1}")
  elseif(item)
    string(STRIP "${line}" continued)
    string(APPEND item " ${continued}")
  endif()
endforeach()
byteconv_restore("${changelog}" changelog)
string(STRIP "${changelog}" changelog)
file(WRITE ${debian_dir}/changelog "${changelog}\n")
# The packages have a Debian revision, so the Debian changelog is changelog.Debian.gz and the
# upstream one, CHANGELOG.md as it is, changelog.gz.
foreach(pair "${debian_dir}/changelog;changelog.Debian.gz" "${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 name)
  execute_process(COMMAND ${BYTECONV_GZIP} -9n -c ${source} OUTPUT_FILE ${debian_dir}/${name}
    RESULT_VARIABLE gzip_failed)
  if(gzip_failed)
    message(FATAL_ERROR "gzip -9n ${source}: ${gzip_failed}")
  endif()
endforeach()

# The ldconfig trigger: dpkg runs ldconfig once after the library is installed or removed, in
# place of the postinst and postrm that CPack writes, which cmake/debian_finish.cmake takes out.
file(WRITE ${debian_dir}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_BYTECONV_RUNTIME_PACKAGE_CONTROL_EXTRA ${debian_dir}/triggers)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# What cmake/debian_finish.cmake reads: the tools, and the releases its symbols file dates the
# library's version nodes by.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_finish.cmake)
if(CMAKE_VERSION VERSION_LESS 3.19)
  message(WARNING "cpack of CMake ${CMAKE_VERSION} does not run cmake/debian_finish.cmake: its "
    "Debian packages lack their symbols file and Multi-Arch, and keep CPack's ldconfig scripts")
endif()
find_program(BYTECONV_DPKG_DEB dpkg-deb)
mark_as_advanced(BYTECONV_GZIP BYTECONV_DPKG_DEB)
set(CPACK_BYTECONV_DPKG_DEB ${BYTECONV_DPKG_DEB})
set(CPACK_BYTECONV_STRIP ${CMAKE_STRIP})
set(CPACK_BYTECONV_NM ${CMAKE_NM})
set(CPACK_BYTECONV_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_BYTECONV_MULTIARCH_PACKAGES ${runtime_package} libbyteconv-dev)
set(CPACK_BYTECONV_RUNTIME_PACKAGE ${runtime_package})
set(CPACK_BYTECONV_DEVELOPMENT_PACKAGE libbyteconv-dev)

function(byteconv_debian_docs package component)
  install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.Debian.gz ${debian_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
