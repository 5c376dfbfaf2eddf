// SPDX-License-Identifier: MIT
// Loading the library at run time: the one place that knows the platform's loader.
#ifndef BYTECONV_TESTS_DYNAMIC_LIBRARY_H
#define BYTECONV_TESTS_DYNAMIC_LIBRARY_H

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

class DynamicLibrary {
 public:
  explicit DynamicLibrary(const char* path) : handle_(open(path)) {}
  ~DynamicLibrary() {
    if (handle_ != nullptr) close(handle_);
  }
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }

  // The exported function `name` (a mangled C++ name) as a pointer of type Function, or null.
  template <class Function>
  Function find(const char* name) const {
    void* address = symbol(handle_, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address, "function and data pointers differ");
    std::memcpy(&function, &address, sizeof function);
    return function;
  }

 private:
#if defined(_WIN32)
  static void* open(const char* path) {
    return reinterpret_cast<void*>(LoadLibraryA(path));
  }
  static void close(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
  }
  static void* symbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
  }
#else
  static void* open(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
  }
  static void close(void* handle) {
    dlclose(handle);
  }
  static void* symbol(void* handle, const char* name) {
    return dlsym(handle, name);
  }
#endif

  void* handle_;
};

#endif  // BYTECONV_TESTS_DYNAMIC_LIBRARY_H
