# SPDX-License-Identifier: MIT
"""Builds the extension with CMake, from the library's source tree (the folder above this one):
the library static, with its own per-instruction-set flags, and the extension linked over it, so
that the module needs no shared library at run time. setuptools then packs it.

Needs cmake (3.25 or later), a C and C++ compiler and Python's headers (Debian: python3-dev)."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_TREE = Path(__file__).resolve().parent.parent


def library_version():
    """major.minor.patch of the library's CMake project: the module's byteconv_version()."""
    cmake_lists = SOURCE_TREE / "CMakeLists.txt"
    match = re.search(r"project\(byteconv VERSION (\d+)\.(\d+)\.(\d+)", cmake_lists.read_text())
    if match is None:
        sys.exit(f"setup.py: {cmake_lists}: no byteconv project version; the package builds "
                 "from byteconv's source tree only")
    return ".".join(match.groups())


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE_TREE), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DBUILD_SHARED_LIBS=OFF",
            "-DBYTECONV_BUILD_PYTHON=ON",
            "-DBYTECONV_BUILD_TESTS=OFF",
            "-DBYTECONV_BUILD_TOOL=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja") and not (build_dir / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "byteconv_python",
                        "--parallel", str(os.cpu_count() or 2)], check=True)
        target = Path(self.get_ext_fullpath(ext.name))
        built = build_dir / "python" / "byteconv" / target.name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, target)


setup(
    version=library_version(),
    ext_modules=[Extension("byteconv._byteconv", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
