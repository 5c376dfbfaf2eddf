# SPDX-License-Identifier: MIT
"""Hex text of bytes-like objects and back, on byteconv's vector kernels.

    hex(data, *, upper=False, spaced=False) -> str
    unhex(text, *, skip_space=True) -> bytes
    is_hex(text, *, skip_space=True) -> bool
    hex_into(data, out, *, upper=False, spaced=False) -> int
    unhex_into(text, out, *, skip_space=True) -> int

hex() gives what bytes.hex() gives; unhex() what bytes.fromhex() gives, with white space skipped
anywhere (also inside a pair) and a ValueError that names the position of the first bad
character. __version__ is the library's version.
"""
from byteconv._byteconv import __version__, hex, hex_into, is_hex, unhex, unhex_into

__all__ = ["hex", "hex_into", "is_hex", "unhex", "unhex_into", "__version__"]
