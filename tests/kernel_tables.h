// SPDX-License-Identifier: MIT
// What the kernel tests of every table family share: finding a table the CPU supports by name,
// and test names made from table names.
#ifndef BYTECONV_TESTS_KERNEL_TABLES_H
#define BYTECONV_TESTS_KERNEL_TABLES_H

#include <cstddef>
#include <string>
#include <type_traits>

// The table of a supported-table list with the given name, or null when the CPU lacks it.
template <class List>
auto tableNamed(const List& list, const std::string& name)
    -> std::decay_t<decltype(list.tables[0])> {
  for (std::size_t i = 0; i < list.count; ++i) {
    if (name == list.tables[i]->name) return list.tables[i];
  }
  return nullptr;
}

// A table name as a test name: "sse4.1" becomes "sse4_1".
struct TableTestName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param;
    for (char& c : name)
      c = c == '.' ? '_' : c;
    return name;
  }
};

#endif  // BYTECONV_TESTS_KERNEL_TABLES_H
