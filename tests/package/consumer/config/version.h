// SPDX-License-Identifier: MIT
// The consumer's own <version.h>, behind byteconv's include folders on its include path: no
// header of byteconv's may be found in its place.
#ifndef CONSUMER_OWN_VERSION_H
#define CONSUMER_OWN_VERSION_H
#define APP_VERSION "7.7.7"
#endif
