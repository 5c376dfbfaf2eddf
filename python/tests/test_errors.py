# SPDX-License-Identifier: MIT
"""What the functions refuse and how they say it: bad digits and odd counts by position, text
beyond ASCII, arguments of the wrong kind; and the buffers hex_into and unhex_into write,
which a refused call leaves as they were."""
import array
import re

import pytest

import byteconv
from conftest import model_unhex, numpy, readable_buffers, writable_buffers

CANARY = 0xA5


@pytest.mark.parametrize("text, skip_space, message", [
    ("0123g5", True, "unhex(): non-hexadecimal digit at position 4"),
    ("01 23", False, "unhex(): non-hexadecimal digit at position 2"),
    ("0x10", True, "unhex(): non-hexadecimal digit at position 1"),
    ("01\x0023", True, "unhex(): non-hexadecimal digit at position 2"),
    ("abc", True, "unhex(): odd number of hexadecimal digits: the one at position 2 has no pair"),
    ("ab c \n", True, "unhex(): odd number of hexadecimal digits: the one at position 3 has "
     "no pair"),
    ("a", False, "unhex(): odd number of hexadecimal digits: the one at position 0 has no pair"),
    # the first offending character decides, also before an odd count
    ("abc g", True, "unhex(): non-hexadecimal digit at position 4"),
    ("0a\u00e9", True, "unhex(): non-ASCII character at position 2"),
    ("0a\u0100", True, "unhex(): non-ASCII character at position 2"),
    ("0a b\U0001f600", True, "unhex(): non-ASCII character at position 4"),
    ("0a b\U0001f600", False, "unhex(): non-hexadecimal digit at position 2"),
    ("0z\u00e9", True, "unhex(): non-hexadecimal digit at position 1"),
    ("\u00a000", True, "unhex(): non-ASCII character at position 0"),  # no-break space
])
def test_unhex_error_messages(text, skip_space, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + "$"):
        byteconv.unhex(text, skip_space=skip_space)
    assert byteconv.is_hex(text, skip_space=skip_space) is False
    out = bytearray([CANARY]) * 8
    with pytest.raises(ValueError, match=re.escape(message.split(": ", 1)[1])):
        byteconv.unhex_into(text, out, skip_space=skip_space)
    assert out == bytearray([CANARY]) * 8


def test_non_ascii_text_positions_match_the_model(rng):
    """Every width of str: the library reads a stand-in text, whose positions must be the
    characters' own."""
    for wide in ("\u00e9", "\u0394", "\U0001f600"):
        for _ in range(200):
            units = [rng.choice("0123456789abcdef \n") for _ in range(rng.randrange(40))]
            units.insert(rng.randrange(len(units) + 1), wide)
            text = "".join(units)
            expected = model_unhex(text)
            with pytest.raises(ValueError) as error:
                byteconv.unhex(text)
            assert f"at position {expected[1]}" in str(error.value), repr(text)
            assert ("non-ASCII" in str(error.value)) == (text[expected[1]] == wide)


@pytest.mark.parametrize("call, error, message", [
    (lambda: byteconv.hex("ab"), TypeError, "argument 'data' must be a bytes-like object, not str"),
    (lambda: byteconv.hex(None), TypeError, "must be a bytes-like object, not NoneType"),
    (lambda: byteconv.unhex(12), TypeError, "must be str or a bytes-like object, not int"),
    (lambda: byteconv.is_hex([]), TypeError, "must be str or a bytes-like object, not list"),
    (lambda: byteconv.hex(b"", spaced=":"), TypeError, "argument 'spaced' must be bool, not str"),
    (lambda: byteconv.hex(b"", upper=1), TypeError, "argument 'upper' must be bool, not int"),
    (lambda: byteconv.unhex("", skip_space=None), TypeError, "must be bool, not NoneType"),
    (lambda: byteconv.hex(b"", sep=" "), TypeError, "unexpected keyword argument 'sep'"),
    (lambda: byteconv.hex(), TypeError, "hex() missing required argument 'data'"),
    (lambda: byteconv.hex(b"", b""), TypeError, "takes 1 positional argument but 2 were given"),
    (lambda: byteconv.hex(b"", data=b""), TypeError, "multiple values for argument 'data'"),
    (lambda: byteconv.hex_into(b""), TypeError, "missing required argument 'out'"),
    (lambda: byteconv.unhex_into("", b"x"), TypeError, "'out' must be a writable bytes-like"),
    (lambda: byteconv.unhex_into("", memoryview(bytearray(4)).toreadonly()), TypeError,
     "'out' must be a writable bytes-like"),
    (lambda: byteconv.hex_into(b"", memoryview(bytearray(4))[::2]), TypeError,
     "'out' must be a C-contiguous buffer"),
    (lambda: byteconv.unhex_into("", "abcd"), TypeError, "'out' must be a writable bytes-like"),
])
def test_argument_errors(call, error, message):
    with pytest.raises(error, match=re.escape(message)):
        call()


def test_keywords_by_any_spelling():
    upper = "".join(["up", "per"])  # a keyword the compiler did not intern
    assert byteconv.hex(b"\xab", **{upper: True}) == "AB"
    assert byteconv.hex(data=b"\xab", spaced=True, upper=False) == "ab"
    assert byteconv.unhex(text="0 1", skip_space=True) == b"\x01"
    out = bytearray(2)
    assert byteconv.unhex_into(out=out, text="abcd") == 2 and out == b"\xab\xcd"
    assert byteconv.hex_into(b"\x01", out=out, upper=True) == 2 and out == b"01"


@pytest.mark.parametrize("length", [0, 1, 16, 33, 300, 1 << 17])
def test_into_every_writable_buffer(rng, length):
    data = rng.getrandbits(8 * length).to_bytes(length, "little")
    for spaced in (False, True):
        text = (data.hex(" ") if spaced else data.hex()).upper().encode()
        for name, out, view in writable_buffers(len(text) + 3):
            view[:] = bytes([CANARY]) * len(view)
            assert byteconv.hex_into(data, out, upper=True, spaced=spaced) == len(text), name
            assert view.tobytes() == text + bytes([CANARY]) * 3, name
    for name, out, view in writable_buffers(length + 3):
        view[:] = bytes([CANARY]) * len(view)
        assert byteconv.unhex_into(data.hex(), out) == length, name
        assert view.tobytes() == data + bytes([CANARY]) * 3, name
    for name, text in readable_buffers(data.hex().encode()):
        out = bytearray(length)
        assert byteconv.unhex_into(text, out) == length and out == data, name


@pytest.mark.parametrize("length", [1, 16, 300, 1 << 17])
def test_too_small_buffers_are_left_as_they_were(length):
    data = bytes(range(256)) * (length // 256) + bytes(range(length % 256))
    canary = bytes([CANARY]) * (2 * length - 1)
    for name, out, view in writable_buffers(2 * length - 1):
        view[:] = canary
        with pytest.raises(ValueError, match=f"out holds {2 * length - 1} bytes, the text "
                           f"takes {2 * length}"):
            byteconv.hex_into(data, out)
        assert view.tobytes() == canary, name
    text = data.hex(" ")
    for name, out, view in writable_buffers(length - 1):
        view[:] = canary[:length - 1]
        with pytest.raises(ValueError, match=f"out holds {length - 1} bytes, the text decodes "
                           f"to {length}"):
            byteconv.unhex_into(text, out)
        assert view.tobytes() == canary[:length - 1], name


def test_overlapping_buffers():
    memory = bytearray(b"..0a0b0c")
    whole = memoryview(memory)
    # The decode may write over the text it reads, from the text's start or before it.
    assert byteconv.unhex_into(whole[2:], whole[2:]) == 3 and memory == b"..\x0a\x0b\x0cb0c"
    memory[:] = b"..0a0b0c"
    assert byteconv.unhex_into(whole[2:], whole[1:]) == 3 and memory == b".\x0a\x0b\x0c0b0c"
    memory[:] = b"..0a0b0c"
    with pytest.raises(ValueError, match="out starts inside text"):
        byteconv.unhex_into(whole[2:], whole[3:])
    assert memory == b"..0a0b0c"
    for out in (whole[2:], whole[:4], whole[3:5]):
        with pytest.raises(ValueError, match="out overlaps data"):
            byteconv.hex_into(whole[2:4], out)
    assert memory == b"..0a0b0c"
    assert byteconv.hex_into(whole[6:8], whole[2:6]) == 4 and memory == b"..30630c"


@pytest.mark.skipif(numpy is None, reason="NumPy is not installed")
def test_numpy_outputs_refused_unless_writable_and_contiguous():
    text = "0a0b"
    frozen = numpy.zeros(2, dtype=numpy.uint8)
    frozen.flags.writeable = False
    with pytest.raises(TypeError, match="writable"):
        byteconv.unhex_into(text, frozen)
    strided = numpy.zeros(4, dtype=numpy.uint8)[::2]
    with pytest.raises(TypeError, match="C-contiguous"):
        byteconv.unhex_into(text, strided)
    wide = numpy.zeros(1, dtype=numpy.uint16)
    assert byteconv.unhex_into(text, wide) == 2 and wide.tobytes() == b"\x0a\x0b"


def test_array_of_wider_items_is_written_as_bytes():
    out = array.array("H", [0, 0])
    assert byteconv.hex_into(b"\x01\x02", out) == 4 and out.tobytes() == b"0102"
