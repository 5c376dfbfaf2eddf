# SPDX-License-Identifier: MIT
"""The README's Python section, whose sessions are run as the doctests they are written as."""
import doctest
import re
from pathlib import Path

import pytest

README = Path(__file__).resolve().parents[2] / "README.md"


def test_readme_sessions():
    if not README.exists():
        pytest.skip("no README.md above the package's tests")
    section = README.read_text().split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    sessions = re.findall(r"^```pycon\n(.*?)^```$", section, re.MULTILINE | re.DOTALL)
    assert sessions
    runner = doctest.DocTestRunner()
    for number, session in enumerate(sessions):
        runner.run(doctest.DocTestParser().get_doctest(session, {}, f"README.md Python {number}",
                                                        str(README), 0))
    assert runner.summarize(verbose=False).failed == 0
