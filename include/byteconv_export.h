// SPDX-License-Identifier: MIT
// Export annotation shared by the public headers.
//
// The library is built with hidden symbols; BYTECONV_API marks the three exported classes. On
// Windows the DLL build defines BYTECONV_BUILDING to export, and hosts import. A host that links a
// static build defines BYTECONV_STATIC.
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
