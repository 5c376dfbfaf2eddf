# SPDX-License-Identifier: MIT
# The manual pages: written from their .in file, whose title line carries the date of this
# version's release from CHANGELOG.md (@BYTECONV_RELEASE_DATE@), and installed gzipped, as Debian
# policy asks, by gzip -9n: no name or time stamp in it.
#   byteconv_man_page(SOURCE SECTION COMPONENT)  e.g. (man/byteconv.3.in 3 byteconv_development)
function(byteconv_man_page source section component)
  set(release ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
  string(REPLACE "." "\\." release_pattern ${release})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_line
    REGEX "^## \\[${release_pattern}\\] - [0-9]+-[0-9]+-[0-9]+")
  if(release_line MATCHES "([0-9]+-[0-9]+-[0-9]+)")
    set(BYTECONV_RELEASE_DATE ${CMAKE_MATCH_1})
  else()
    message(WARNING "CHANGELOG.md dates no release ${release}: the man page says 'unreleased'")
    set(BYTECONV_RELEASE_DATE unreleased)
  endif()
  get_filename_component(name ${source} NAME_WLE)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${page} @ONLY)
  find_program(BYTECONV_GZIP gzip REQUIRED)
  mark_as_advanced(BYTECONV_GZIP)
  execute_process(COMMAND ${BYTECONV_GZIP} -9n -c ${page} OUTPUT_FILE ${page}.gz
    RESULT_VARIABLE gzip_failed)
  if(gzip_failed)
    message(FATAL_ERROR "gzip -9n ${page}: ${gzip_failed}")
  endif()
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
