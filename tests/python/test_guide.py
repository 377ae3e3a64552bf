"""The guide's code runs as written: every ```python block of docs/python.md, in order and
in one namespace, in a fresh folder holding a copy of examples/ (as the guide tells a reader
to make). Where a block is followed by an ```output block, what it prints must match
(doctest's rules: "..." stands for any text)."""
import contextlib
import doctest
import io
import os
import re

from conftest import SOURCE

FENCE = re.compile(r"^```(\w*)\n(.*?)^```\n", re.S | re.M)


def blocks():
    text = (SOURCE / "docs" / "python.md").read_text()
    found = [(m.group(1), m.group(2), m.start()) for m in FENCE.finditer(text)]
    out = []
    for i, (lang, code, start) in enumerate(found):
        if lang != "python":
            continue
        expected = found[i + 1][1] if i + 1 < len(found) and found[i + 1][0] == "output" else None
        out.append((text.count("\n", 0, start) + 1, code, expected))
    return out


def test_every_block_of_the_guide_runs_and_prints_what_it_shows(work):
    assert os.getcwd() == str(work)
    namespace = {"__name__": "__guide__"}
    checker = doctest.OutputChecker()
    shown = blocks()
    assert len(shown) >= 3
    for line, code, expected in shown:
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            exec(compile(code, f"docs/python.md:{line}", "exec"), namespace)
        if expected is not None:
            assert checker.check_output(expected, printed.getvalue(), doctest.ELLIPSIS), \
                f"docs/python.md:{line} printed:\n{printed.getvalue()}\nthe guide shows:\n{expected}"
