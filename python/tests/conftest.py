# SPDX-License-Identifier: MIT
"""Shared helpers of the module's tests: a seeded random source, an independent model of the
decoder, and the bytes-like objects the functions take."""
import array
import mmap
import random
import string

import pytest

try:
    import numpy
except ImportError:  # the NumPy cases are left out
    numpy = None

HEX_DIGITS = frozenset(string.hexdigits)
WHITE_SPACE = " \t\n\v\f\r"
LARGE = 1 << 20  # past the size at which the module releases the GIL


@pytest.fixture
def rng():
    return random.Random(27)


def model_unhex(text, skip_space=True):
    """What unhex gives, worked out character by character: bytes, or ("digit", position) for
    the first character that is no digit nor skipped white space, or ("odd", position) for
    the unpaired digit."""
    chars = text if isinstance(text, str) else bytes(text).decode("latin-1")
    digits = []
    for position, char in enumerate(chars):
        if char in HEX_DIGITS:
            digits.append(position)
        elif not (skip_space and char in WHITE_SPACE):
            return ("digit", position)
    if len(digits) % 2:
        return ("odd", digits[-1])
    return bytes.fromhex("".join(chars[i] for i in digits))


def readable_buffers(data):
    """(name, object) pairs whose logical bytes, in C order, are `data` (of even length)."""
    doubled = bytes(b for byte in data for b in (byte, 0xEE))
    buffers = [
        ("bytes", data),
        ("bytearray", bytearray(data)),
        ("memoryview", memoryview(data)),
        ("memoryview slice", memoryview(b"\xee" + data + b"\xee")[1:-1]),
        ("memoryview strided", memoryview(doubled)[::2]),
        ("array B", array.array("B", data)),
    ]
    if data:
        mapped = mmap.mmap(-1, len(data))
        mapped.write(data)
        buffers.append(("mmap", mapped))
    if len(data) % 4 == 0 and data:
        buffers.append(("array I", array.array("I", data)))
        buffers.append(("memoryview 2-d", memoryview(data).cast("B", (2, len(data) // 2))))
    if numpy is not None:
        buffers.append(("numpy uint8", numpy.frombuffer(data, dtype=numpy.uint8)))
        buffers.append(("numpy strided", numpy.frombuffer(doubled, dtype=numpy.uint8)[::2]))
        if len(data) % 4 == 0 and data:
            matrix = numpy.frombuffer(data, dtype=numpy.uint8).reshape(2, -1)
            buffers.append(("numpy fortran", numpy.asfortranarray(matrix)))
            buffers.append(("numpy uint16", numpy.frombuffer(data, dtype=numpy.uint16)))
    return buffers


def writable_buffers(size):
    """(name, object, view) triples: a writable C-contiguous buffer of `size` bytes, and a
    memoryview of what a write into it changes."""
    buffers = []
    plain = bytearray(size)
    buffers.append(("bytearray", plain, memoryview(plain)))
    padded = bytearray(size + 2)
    buffers.append(("memoryview slice", memoryview(padded)[1:-1], memoryview(padded)[1:-1]))
    table = array.array("B", bytes(size))
    buffers.append(("array B", table, memoryview(table)))
    if size:
        mapped = mmap.mmap(-1, size)
        buffers.append(("mmap", mapped, memoryview(mapped)))
    if numpy is not None:
        vector = numpy.zeros(size, dtype=numpy.uint8)
        buffers.append(("numpy uint8", vector, memoryview(vector)))
    return buffers
