#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""byteconv's C interface from Python through ctypes alone: bytes to hex text and back, and a
bad digit reported with its position. Prints "68656c6c6f", "b'hello'" and "-3 6".

    python3 hex.py [LIBRARY]

LIBRARY is the path of libbyteconv.so.1 (byteconv.dll on Windows); without it the system's
loader looks the library up (an installed package, or LD_LIBRARY_PATH)."""
import ctypes
import sys

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "libbyteconv.so.1")
size_t, ssize_t = ctypes.c_size_t, ctypes.c_ssize_t
lib.byteconv_hex_encode.restype = ssize_t
lib.byteconv_hex_encode.argtypes = [ctypes.c_void_p, size_t, ctypes.c_char_p, size_t, ctypes.c_uint]
lib.byteconv_hex_decode.restype = ssize_t
lib.byteconv_hex_decode.argtypes = [ctypes.c_void_p, size_t, ctypes.c_char_p, size_t, ctypes.c_uint,
                                    ctypes.POINTER(size_t)]
BYTECONV_LOWER, BYTECONV_SKIP_SPACE = 1, 4

data = b"hello"
text = ctypes.create_string_buffer(2 * len(data))
units = lib.byteconv_hex_encode(text, len(text), data, len(data), BYTECONV_LOWER)
print(text.raw[:units].decode())

back, stop = ctypes.create_string_buffer(len(data)), size_t()
count = lib.byteconv_hex_decode(back, len(back), text.raw, units, 0, ctypes.byref(stop))
print(back.raw[:count])

spaced = b"01 ab zz"
refused = lib.byteconv_hex_decode(back, len(back), spaced, len(spaced), BYTECONV_SKIP_SPACE,
                                  ctypes.byref(stop))
print(refused, stop.value)  # -3, BYTECONV_ERR_DIGIT: not a hex digit, at index 6
sys.exit(0 if (text.raw[:units], back.raw[:count], refused, stop.value)
         == (b"68656c6c6f", data, -3, 6) else 1)
