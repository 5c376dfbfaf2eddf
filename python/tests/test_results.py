# SPDX-License-Identifier: MIT
"""Results against Python's own conversions, bytes.hex(), bytes.fromhex() and binascii, and
against a character-by-character model of the decoder, over every length from 0 to 300 (each
of the library's short and vector paths) and large inputs."""
import binascii

import pytest

import byteconv
from conftest import LARGE, WHITE_SPACE, model_unhex, readable_buffers

LENGTHS = list(range(301)) + [LARGE - 1, LARGE, LARGE + 33]


def random_bytes(rng, length):
    return rng.getrandbits(8 * length).to_bytes(length, "little")


def test_hex_equals_bytes_hex_and_binascii(rng):
    for length in LENGTHS:
        data = random_bytes(rng, length)
        assert byteconv.hex(data) == data.hex() == binascii.hexlify(data).decode()
        assert byteconv.hex(data, upper=True) == data.hex().upper()
        assert byteconv.hex(data, spaced=True) == data.hex(" ")
        assert byteconv.hex(data, upper=True, spaced=True) == data.hex(" ").upper()


def test_unhex_equals_fromhex_and_binascii(rng):
    for length in LENGTHS:
        data = random_bytes(rng, length)
        text = "".join(rng.choice((c.upper(), c)) for c in data.hex()) if length < 400 \
            else data.hex().upper()
        assert byteconv.unhex(text) == bytes.fromhex(text) == data
        assert byteconv.unhex(text, skip_space=False) == binascii.unhexlify(text)
        assert byteconv.unhex(text.encode()) == data
        spaced = data.hex(" ")
        assert byteconv.unhex(spaced) == bytes.fromhex(spaced)
        assert byteconv.is_hex(text) and byteconv.is_hex(text, skip_space=False)


def random_text(rng, length):
    """Digits with white space anywhere, and now and then a bad character or a lost digit."""
    alphabet = "0123456789abcdefABCDEF" * 3 + WHITE_SPACE
    units = [rng.choice(alphabet) for _ in range(length)]
    if length and rng.random() < 0.3:
        units[rng.randrange(length)] = rng.choice("gG:-x\0\x7f\x80\xff")
    return "".join(units)


def outcome(function, *args, **flags):
    """A call's result, or ("digit" | "odd", position) from its ValueError."""
    try:
        return function(*args, **flags)
    except ValueError as error:
        message = str(error)
        kind = "odd" if "odd number" in message else "digit"
        return (kind, int(message.split("position ")[1].split()[0]))


def test_unhex_matches_the_model_on_texts_with_white_space_and_errors(rng):
    for length in list(range(301)) * 4 + [LARGE]:
        text = random_text(rng, length)
        raw = text.encode("latin-1")
        for skip_space in (True, False):
            expected = model_unhex(text, skip_space)
            assert outcome(byteconv.unhex, raw, skip_space=skip_space) == expected, repr(text)
            assert byteconv.is_hex(raw, skip_space=skip_space) == isinstance(expected, bytes)
            if text.isascii():
                assert outcome(byteconv.unhex, text, skip_space=skip_space) == expected


def test_white_space_between_and_inside_pairs():
    cases = [
        ("", b""),
        (" \t\n\v\f\r", b""),
        ("0 1", b"\x01"),
        (" 0\n1\tA\rb \f", b"\x01\xab"),
        ("01\r\nab\r\n", b"\x01\xab"),
    ]
    for text, expected in cases:
        assert byteconv.unhex(text) == expected
        assert byteconv.unhex(text.encode()) == expected


@pytest.mark.parametrize("length", [0, 16, 32, 300, LARGE])
def test_every_bytes_like_input(rng, length):
    data = random_bytes(rng, length)
    text = data.hex().encode()
    for name, buffer in readable_buffers(data):
        assert byteconv.hex(buffer) == data.hex(), name
        assert byteconv.hex(buffer, spaced=True, upper=True) == data.hex(" ").upper(), name
    for name, buffer in readable_buffers(text):
        assert byteconv.unhex(buffer) == data, name
        assert byteconv.is_hex(buffer), name
