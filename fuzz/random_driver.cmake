# SPDX-License-Identifier: MIT
# Where libFuzzer cannot run (a cross build under an emulator), every fuzz target is linked with a
# random driver instead, and runs as a test of BYTECONV_FUZZ_SECONDS with a seed drawn at
# configure time (the test prints it).
set(BYTECONV_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz test runs with the random driver")
enable_testing()  # this folder is added before the tests folder that enables testing

file(GLOB targets RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
foreach(source ${targets})
  string(REGEX REPLACE "^fuzz_(.*)\\.cpp$" "\\1" family ${source})
  add_executable(fuzz_${family} ${source} random_driver.cpp)
  target_link_libraries(fuzz_${family} PRIVATE byteconv::byteconv byteconv_kernels)
  target_include_directories(fuzz_${family} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  byteconv_warnings(fuzz_${family})
  string(RANDOM LENGTH 9 ALPHABET 0123456789 seed)
  add_test(NAME fuzz-${family} COMMAND fuzz_${family} ${BYTECONV_FUZZ_SECONDS} ${seed}
    ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${family})
endforeach()
