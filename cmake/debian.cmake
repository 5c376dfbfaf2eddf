# SPDX-License-Identifier: MIT
# What Debian policy asks of the packages beyond CPack's own files, written at configure time:
# /usr/share/doc/<package>/copyright (machine-readable, from LICENSE) and changelog.gz (from
# CHANGELOG.md, compressed by gzip -9n) for each package, and the runtime's ldconfig trigger.
# Included by cmake/install.cmake for byteconv's own build on Linux.
#   byteconv_debian_docs(PACKAGE COMPONENT)  installs the two files into the package's doc folder

set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
find_program(BYTECONV_GZIP gzip REQUIRED)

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
    string(APPEND changelog "${PROJECT_NAME} (${release}) unstable; urgency=medium\n\n")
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
execute_process(COMMAND ${BYTECONV_GZIP} -9n -c ${debian_dir}/changelog
  OUTPUT_FILE ${debian_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# The ldconfig trigger: dpkg runs ldconfig once after the library is installed or removed.
file(WRITE ${debian_dir}/triggers "activate-noawait ldconfig\n")

function(byteconv_debian_docs package component)
  install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
