#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The C interface from Python through ctypes alone, against bytes.hex() and bytes.fromhex():
texts, lowercase and spaced output, white space skipped, and the error positions.

usage: ctypes_test.py LIBRARY
"""
import ctypes
import random
import re
import sys
import unittest

ERR_ARGUMENT, ERR_SPACE, ERR_DIGIT, ERR_ODD = -1, -2, -3, -4
LOWER, SPACED, SKIP_SPACE = 1, 2, 4
WHITE_SPACE = " \t\n\v\f\r"


def load(path):
    lib = ctypes.CDLL(path)
    size, ptrdiff = ctypes.c_size_t, ctypes.c_ssize_t
    uchars, chars = ctypes.POINTER(ctypes.c_ubyte), ctypes.c_char_p
    units = ctypes.POINTER(ctypes.c_uint16)
    stop = ctypes.POINTER(size)
    signatures = {
        "byteconv_hex_encode": [ctypes.c_void_p, size, chars, size, ctypes.c_uint],
        "byteconv_hex_encode16": [units, size, chars, size, ctypes.c_uint],
        "byteconv_hex_decode": [ctypes.c_void_p, size, chars, size, ctypes.c_uint, stop],
        "byteconv_hex_decode16": [uchars, size, units, size, ctypes.c_uint, stop],
        "byteconv_hex_check": [chars, size, ctypes.c_uint, stop],
        "byteconv_hex_check16": [units, size, ctypes.c_uint, stop],
    }
    for name, arguments in signatures.items():
        function = getattr(lib, name)
        function.argtypes = arguments
        function.restype = ptrdiff
    lib.byteconv_strerror.argtypes = [ptrdiff]
    lib.byteconv_strerror.restype = ctypes.c_char_p
    lib.byteconv_version.argtypes = []
    lib.byteconv_version.restype = ctypes.c_char_p
    return lib


LIB = None


def encode(data, flags):
    spaced = flags & SPACED
    out = ctypes.create_string_buffer(max(3 * len(data) - 1 if spaced else 2 * len(data), 1))
    result = LIB.byteconv_hex_encode(out, len(out), data, len(data), flags)
    return result, out.raw[:max(result, 0)]


def encode16(data, flags):
    out = (ctypes.c_uint16 * max(3 * len(data), 1))()
    result = LIB.byteconv_hex_encode16(out, len(out), data, len(data), flags)
    return result, "".join(chr(unit) for unit in out[:max(result, 0)])


def decode(text, flags):
    """(result, stop, bytes) of byteconv_hex_decode, and the same from check and the wide twins."""
    raw = text.encode("latin-1")
    out = ctypes.create_string_buffer(len(raw) // 2 + 1)
    stop = ctypes.c_size_t(12345)
    result = LIB.byteconv_hex_decode(out, len(out), raw, len(raw), flags, ctypes.byref(stop))
    outcome = (result, stop.value, out.raw[:max(result, 0)])
    wide = (ctypes.c_uint16 * max(len(text), 1))(*[ord(c) for c in text])
    wide_out = (ctypes.c_ubyte * len(out))()
    stop16 = ctypes.c_size_t(12345)
    result16 = LIB.byteconv_hex_decode16(wide_out, len(out), wide, len(text), flags,
                                         ctypes.byref(stop16))
    assert (result16, stop16.value, bytes(wide_out[:max(result16, 0)])) == outcome, text
    checked = ctypes.c_size_t(12345)
    assert LIB.byteconv_hex_check(raw, len(raw), flags, ctypes.byref(checked)) == result, text
    assert checked.value == stop.value, text
    return outcome


def fromhex_position(text):
    """Where bytes.fromhex() stops with an error, or None when it decodes the text."""
    try:
        bytes.fromhex(text)
        return None
    except ValueError as error:
        return int(re.search(r"position (\d+)", str(error)).group(1))


def spaced_text(rng, data):
    """The hex of `data` with random white space between pairs only, as bytes.fromhex() takes it."""
    pairs = [data[i:i + 1].hex() for i in range(len(data))]
    pairs = [p.upper() if rng.random() < 0.5 else p for p in pairs]
    return "".join(p + "".join(rng.choice(WHITE_SPACE) for _ in range(rng.randrange(3)))
                   for p in pairs)


class EncodeTest(unittest.TestCase):
    def test_matches_bytes_hex(self):
        rng = random.Random(1)
        for count in range(0, 200):
            data = bytes(rng.randrange(256) for _ in range(count))
            self.assertEqual(encode(data, 0), (2 * count, data.hex().upper().encode()))
            self.assertEqual(encode(data, LOWER), (2 * count, data.hex().encode()))
            spaced = data.hex(" ")
            self.assertEqual(encode(data, SPACED | LOWER), (len(spaced), spaced.encode()))
            self.assertEqual(encode16(data, SPACED), (len(spaced), spaced.upper()))

    def test_refuses(self):
        out = ctypes.create_string_buffer(8)
        self.assertEqual(LIB.byteconv_hex_encode(out, 3, b"\x01\x02", 2, 0), ERR_SPACE)
        self.assertEqual(LIB.byteconv_hex_encode(out, 8, b"\x01\x02", 2, SKIP_SPACE), ERR_ARGUMENT)
        self.assertEqual(LIB.byteconv_hex_encode(None, 8, b"\x01", 1, 0), ERR_ARGUMENT)
        self.assertEqual(out.raw, bytes(8))


class DecodeTest(unittest.TestCase):
    def test_matches_fromhex(self):
        rng = random.Random(2)
        for count in range(0, 200):
            data = bytes(rng.randrange(256) for _ in range(count))
            text = spaced_text(rng, data)
            self.assertEqual(bytes.fromhex(text), data)
            self.assertEqual(decode(text, SKIP_SPACE), (count, len(text), data))
            plain = data.hex()
            self.assertEqual(decode(plain, 0), (count, len(plain), data))

    def test_error_positions_match_fromhex(self):
        rng = random.Random(3)
        for count in range(1, 120):
            text = spaced_text(rng, bytes(rng.randrange(256) for _ in range(count)))
            digits = [i for i, c in enumerate(text) if c not in WHITE_SPACE]
            bad = list(text)
            at = rng.choice(digits)
            bad[at] = rng.choice("gG:/@`\x00\x1c\x7f\xff")
            bad = "".join(bad)
            self.assertEqual(decode(bad, SKIP_SPACE)[:2], (ERR_DIGIT, fromhex_position(bad)))
            # One digit fewer: fromhex stops after the unpaired digit, decode names the digit.
            odd = text[:digits[-1]] + text[digits[-1] + 1:]
            result, stop, _ = decode(odd, SKIP_SPACE)
            self.assertEqual((result, stop + 1), (ERR_ODD, fromhex_position(odd)))

    def test_white_space_within_a_pair(self):
        self.assertEqual(decode(" 0\na\tF F ", SKIP_SPACE), (2, 9, b"\x0a\xff"))
        self.assertEqual(decode("0a FF", 0), (ERR_DIGIT, 2, b""))

    def test_in_place(self):
        text = ctypes.create_string_buffer(b"0a 1b\n2c ff")
        stop = ctypes.c_size_t()
        result = LIB.byteconv_hex_decode(text, 4, text, 11, SKIP_SPACE, ctypes.byref(stop))
        self.assertEqual((result, stop.value, text.raw[:4]), (4, 11, b"\x0a\x1b\x2c\xff"))

    def test_refuses(self):
        stop = ctypes.c_size_t(7)
        self.assertEqual(LIB.byteconv_hex_decode(None, 0, None, 0, 0, ctypes.byref(stop)), 0)
        self.assertEqual(stop.value, 0)
        out = ctypes.create_string_buffer(1)
        self.assertEqual(LIB.byteconv_hex_decode(out, 1, b"0a1b", 4, 0, None), ERR_SPACE)
        self.assertEqual(LIB.byteconv_hex_decode(out, 1, b"0a", 2, LOWER, None), ERR_ARGUMENT)
        self.assertEqual(out.raw, b"\x00")


class MessagesTest(unittest.TestCase):
    def test_messages_and_version(self):
        messages = {LIB.byteconv_strerror(code) for code in (-1, -2, -3, -4, -5)}
        self.assertEqual(len(messages), 5)
        self.assertRegex(LIB.byteconv_version().decode(), r"^\d+\.\d+\.\d+$")


if __name__ == "__main__":
    LIB = load(sys.argv.pop(1))
    unittest.main()
