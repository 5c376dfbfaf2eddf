# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.18...3.25)

# Pairs the members' GNU names with their Microsoft-decorated names and writes the definition
# files of the Windows DLL (cmake -P, run by the build):
#   NM          llvm-nm
#   GNU_OBJECT  exported_members.cpp compiled by the MinGW compiler
#   MS_OBJECT   the same source compiled for the Microsoft ABI
#   DLL_DEF     written: every Microsoft name as an alias of its GNU name, for the DLL's link
#   IMPORT_DEF  written: both name sets, for the Microsoft-format import library; the GNU names
#               too, because MinGW's ld takes byteconv.lib for -lbyteconv when linking -static
# Both objects import every member, so their `__imp_` symbols are the two name sets. A member is
# known in both by its class and its name; a set that is not one name per member (an overload, a
# member missing from one side) stops the build. The C functions (byteconv_*) have one plain name
# in both sets, which both files list as it is.

# The imported names of an object, without the `__imp_` prefix.
function(imported_names object out)
  execute_process(COMMAND ${NM} --undefined-only -j ${object}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX MATCHALL "__imp_[^\n]+" imports "${listing}")
  list(TRANSFORM imports REPLACE "^__imp_" "")
  set(${out} ${imports} PARENT_SCOPE)
endfunction()

# CUtilByte::toHexStr from ?toHexStr@CUtilByte@@..., CUtilByte::operator= from ??4CUtilByte@@...
function(microsoft_member name out)
  if(name MATCHES "^\\?\\?4([A-Za-z0-9_]+)@@")
    set(${out} "${CMAKE_MATCH_1}::operator=" PARENT_SCOPE)
  elseif(name MATCHES "^\\?([A-Za-z0-9_]+)@([A-Za-z0-9_]+)@@")
    set(${out} "${CMAKE_MATCH_2}::${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "not a decorated member name: ${name}")
  endif()
endfunction()

# The identifier at the start of `text` after its decimal length, and the text after it.
function(take_source_name text name rest)
  string(REGEX MATCH "^[0-9]+" length "${text}")
  string(LENGTH "${length}" digits)
  string(SUBSTRING "${text}" ${digits} ${length} identifier)
  math(EXPR after "${digits} + ${length}")
  string(SUBSTRING "${text}" ${after} -1 remainder)
  set(${name} "${identifier}" PARENT_SCOPE)
  set(${rest} "${remainder}" PARENT_SCOPE)
endfunction()

# CUtilByte::toHexStr from _ZN9CUtilByte8toHexStrE..., CUtilByte::operator= from _ZN9CUtilByteaS...
function(gnu_member name out)
  if(NOT name MATCHES "^_ZN([0-9].*)")
    message(FATAL_ERROR "not a mangled member name: ${name}")
  endif()
  take_source_name("${CMAKE_MATCH_1}" class rest)
  if(rest MATCHES "^aS")
    set(${out} "${class}::operator=" PARENT_SCOPE)
  else()
    take_source_name("${rest}" member rest)
    set(${out} "${class}::${member}" PARENT_SCOPE)
  endif()
endfunction()

# The C names of a set, without the underscore of i686 C symbols, taken out of the set.
function(take_c_names names_var out)
  set(names ${${names_var}})
  set(c_names ${names})
  list(FILTER c_names INCLUDE REGEX "^_?byteconv_")
  list(FILTER names EXCLUDE REGEX "^_?byteconv_")
  list(TRANSFORM c_names REPLACE "^_" "")
  list(SORT c_names)
  set(${names_var} ${names} PARENT_SCOPE)
  set(${out} ${c_names} PARENT_SCOPE)
endfunction()

imported_names(${GNU_OBJECT} gnu_names)
imported_names(${MS_OBJECT} ms_names)
take_c_names(gnu_names gnu_c_names)
take_c_names(ms_names c_names)
if(NOT gnu_c_names STREQUAL c_names)
  message(FATAL_ERROR "C names differ: GNU ${gnu_c_names}, Microsoft ${c_names}")
endif()
list(LENGTH ms_names count)
list(LENGTH gnu_names gnu_count)
if(count EQUAL 0 OR NOT count EQUAL gnu_count)
  message(FATAL_ERROR "${gnu_count} GNU names but ${count} Microsoft names")
endif()

set(members "")
foreach(name IN LISTS gnu_names)
  string(REGEX REPLACE "^_(_Z)" "\\1" name "${name}")  # i686 C symbols carry one more underscore
  gnu_member("${name}" member)
  if(member IN_LIST members)
    message(FATAL_ERROR "two GNU names for ${member}")
  endif()
  list(APPEND members "${member}")
  set("gnu_${member}" "${name}")
endforeach()

list(SORT ms_names)
set(dll_def "EXPORTS\n")
set(import_def "LIBRARY byteconv.dll\nEXPORTS\n")
foreach(name IN LISTS ms_names)
  microsoft_member("${name}" member)
  if(NOT DEFINED "gnu_${member}")
    message(FATAL_ERROR "no GNU name for ${member} (${name})")
  endif()
  if(DEFINED "ms_${member}")
    message(FATAL_ERROR "two Microsoft names for ${member}")
  endif()
  set("ms_${member}" "${name}")
  string(APPEND dll_def "  \"${name}\" = ${gnu_${member}}\n")
  string(APPEND import_def "  \"${name}\"\n")
endforeach()
foreach(member IN LISTS members)
  string(APPEND import_def "  ${gnu_${member}}\n")
endforeach()
foreach(name IN LISTS c_names)
  string(APPEND dll_def "  ${name}\n")
  string(APPEND import_def "  ${name}\n")
endforeach()

# Rewritten only on a change, so an unchanged set relinks nothing.
foreach(file IN ITEMS DLL_DEF IMPORT_DEF)
  string(TOLOWER "${file}" content)
  file(WRITE ${${file}}.new "${${content}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${${file}}.new ${${file}})
  file(REMOVE ${${file}}.new)
endforeach()
