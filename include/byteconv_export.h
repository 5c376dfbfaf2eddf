// SPDX-License-Identifier: MIT
// Export annotation shared by the public headers.
//
// The library is built with hidden symbols; BYTECONV_API marks each exported member of the three
// classes (not the classes: their inline members stay out of a Windows DLL's export table). On
// Windows the DLL build defines BYTECONV_BUILDING to export, and hosts import. A host that links a
// static build defines BYTECONV_STATIC; the CMake package and byteconv.pc of one define it.
#ifndef BYTECONV_EXPORT_H
#define BYTECONV_EXPORT_H

#if defined(BYTECONV_STATIC)
#define BYTECONV_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(BYTECONV_BUILDING)
#define BYTECONV_API __declspec(dllexport)
#else
#define BYTECONV_API __declspec(dllimport)
#endif
#else
#define BYTECONV_API __attribute__((visibility("default")))
#endif

#endif  // BYTECONV_EXPORT_H
