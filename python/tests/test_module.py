# SPDX-License-Identifier: MIT
"""The module as an object: its version, signatures and stubs, the import without a library
path; references and memory over many calls; and threads calling at once."""
import ast
import gc
import importlib.metadata
import inspect
import os
import re
import subprocess
import sys
import threading
import tracemalloc
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

import byteconv
from conftest import LARGE

SOURCE_TREE = Path(__file__).resolve().parents[2]
FUNCTIONS = ["hex", "hex_into", "is_hex", "unhex", "unhex_into"]


def test_version_is_the_librarys():
    cmake_lists = (SOURCE_TREE / "CMakeLists.txt").read_text()
    version = re.search(r"project\(byteconv VERSION (\d+\.\d+\.\d+)", cmake_lists).group(1)
    assert byteconv.__version__ == version
    try:
        assert importlib.metadata.version("byteconv") == version
    except importlib.metadata.PackageNotFoundError:
        pass  # the CMake build's module, not installed


def test_stubs_and_docstrings_match_the_functions():
    stubs = ast.parse((Path(byteconv.__file__).parent / "__init__.pyi").read_text())
    stubbed = {node.name: node.args for node in stubs.body if isinstance(node, ast.FunctionDef)}
    assert sorted(stubbed) == FUNCTIONS == sorted(set(byteconv.__all__) - {"__version__"})
    for name in FUNCTIONS:
        function = getattr(byteconv, name)
        assert function.__doc__ and function.__text_signature__.startswith("($module")
        parameters = inspect.signature(function).parameters.values()
        stub = stubbed[name]
        assert [p.name for p in parameters if p.kind == p.POSITIONAL_OR_KEYWORD] == \
            [a.arg for a in stub.args]
        assert [p.name for p in parameters if p.kind == p.KEYWORD_ONLY] == \
            [a.arg for a in stub.kwonlyargs]
    assert (Path(byteconv.__file__).parent / "py.typed").exists()


def test_stubs_type_check(tmp_path, monkeypatch):
    """The stubs take the calls the module takes and refuse a str for a bool flag or a buffer."""
    mypy = pytest.importorskip("mypy.api")
    stubs = tmp_path / "byteconv"
    stubs.mkdir()
    (stubs / "__init__.pyi").write_text((Path(byteconv.__file__).parent / "__init__.pyi").read_text())
    (tmp_path / "calls.py").write_text(
        "import array\nimport byteconv\n"
        "text: str = byteconv.hex(memoryview(b'ab'), upper=True, spaced=False)\n"
        "data: bytes = byteconv.unhex(text, skip_space=False) + byteconv.unhex(b'00')\n"
        "ok: bool = byteconv.is_hex(bytearray(b'00'))\n"
        "n: int = byteconv.hex_into(b'x', bytearray(2)) + byteconv.unhex_into('00', "
        "array.array('B', [0]))\n"
        "version: str = byteconv.__version__\n")
    (tmp_path / "refused.py").write_text(
        "import byteconv\nbyteconv.hex(b'ab', spaced=':')\nbyteconv.hex('ab')\n")
    monkeypatch.chdir(tmp_path)
    report, errors, _ = mypy.run(["--strict", "--no-incremental", "--cache-dir",
                                  str(tmp_path / "cache"), "calls.py", "refused.py"])
    assert re.findall(r"^(\w+\.py:\d+): error", report, re.MULTILINE) == \
        ["refused.py:2", "refused.py:3"], report + errors


def test_imports_without_a_library_path(tmp_path):
    environment = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    package_parent = str(Path(byteconv.__file__).parents[1])
    environment["PYTHONPATH"] = package_parent
    result = subprocess.run([sys.executable, "-c", "import byteconv; print(byteconv.hex(b'hi'))"],
                            env=environment, cwd=tmp_path, capture_output=True, text=True)
    assert (result.returncode, result.stdout, result.stderr) == (0, "6869\n", "")


def calls(out):
    """One call of every kind, successes and refusals: the arguments whose references count."""
    data, text, bad = b"\x01\xab" * 20, "01ab" * 20, "01ab" * 10 + "zz"
    big_data, big_text = bytes(LARGE), "00" * LARGE
    strided = memoryview(bytearray(data * 2))[::2]
    return [
        (byteconv.hex, (data,), {}), (byteconv.hex, (strided,), {"spaced": True}),
        (byteconv.hex, (big_data,), {}), (byteconv.hex, (bytearray(big_data),), {}),
        (byteconv.unhex, (text,), {}), (byteconv.unhex, (text.encode(),), {}),
        (byteconv.unhex, (big_text,), {}), (byteconv.unhex, (" " + text,), {}),
        (byteconv.unhex, (bad,), {}), (byteconv.unhex, (text + "\u00e9",), {}),
        (byteconv.unhex, (text + "a",), {}), (byteconv.is_hex, (bad,), {"skip_space": False}),
        (byteconv.hex_into, (data, out), {}), (byteconv.hex_into, (data * 10, out), {}),
        (byteconv.unhex_into, (text, out), {}), (byteconv.unhex_into, (bad, out), {}),
        (byteconv.unhex_into, (big_text, out), {}), (byteconv.hex, (data,), {"sep": ":"}),
        (byteconv.hex, (data,), {"upper": "yes"}), (byteconv.unhex_into, (text, b"ro"), {}),
    ]


def call_all(cases, times):
    for function, args, kwargs in cases:
        for _ in range(times):
            try:
                function(*args, **kwargs)
            except (ValueError, TypeError):
                pass


def test_reference_counts_stay(rng):
    out = bytearray(200)
    cases = calls(out)
    objects = [obj for _, args, kwargs in cases for obj in (*args, *kwargs.values())]
    before = [sys.getrefcount(obj) for obj in objects]
    call_all(cases, 50)
    assert [sys.getrefcount(obj) for obj in objects] == before
    out.extend(b"x")  # no buffer export is left behind
    assert len(out) == 201


def test_no_memory_grows_over_many_calls():
    cases = [case for case in calls(bytearray(200)) if len(case[1][0]) < LARGE]
    call_all(cases, 100)  # warm up the interpreter's caches
    gc.collect()
    tracemalloc.start()
    try:
        call_all(cases, 100)
        gc.collect()
        before = tracemalloc.get_traced_memory()[0]
        call_all(cases, 2000)
        gc.collect()
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert grown < 2000 * 16, f"{grown} bytes more after 2000 calls of each kind"


def test_threads_at_once(rng):
    inputs = [rng.getrandbits(8 * size).to_bytes(size, "little")
              for size in (LARGE, LARGE + 1, 100, 3 * LARGE // 2) for _ in range(2)]
    barrier = threading.Barrier(len(inputs))

    def round_trips(data):
        barrier.wait()
        out = bytearray(2 * len(data))
        for _ in range(10):
            text = byteconv.hex(data)
            assert text == data.hex()
            assert byteconv.unhex(text) == data
            assert byteconv.hex_into(data, out, upper=True) == len(out)
            assert byteconv.unhex_into(out, bytearray(len(data))) == len(data)
        return True

    with ThreadPoolExecutor(len(inputs)) as pool:
        assert all(pool.map(round_trips, inputs))


def test_a_bytearray_read_without_the_gil_is_not_resized_under_it():
    """The module holds a buffer export while it encodes with the GIL released: another
    thread's resize is refused, never done under the running conversion."""
    memory = bytearray(b"\x5a") * (4 * LARGE)
    full, short = bytes(memory), bytes(memory[:-1])
    stop = threading.Event()
    refused = []

    def resize():
        while not stop.is_set():
            try:
                last = memory.pop()
            except BufferError:
                refused.append(True)
                continue
            while True:  # until the byte is back: the text is one byte short until then
                try:
                    memory.append(last)
                    break
                except BufferError:
                    refused.append(True)

    resizer = threading.Thread(target=resize)
    resizer.start()
    try:
        for _ in range(20):
            assert byteconv.hex(memory) in (full.hex(), short.hex())
            assert byteconv.unhex(memory.hex()) in (full, short)
    finally:
        stop.set()
        resizer.join()
