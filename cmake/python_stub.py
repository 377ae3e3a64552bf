"""Writes mudsetup/_core.pyi from the built extension: every function's and method's typed
signature as pybind11 writes it on its docstring's first line, every property's type from
its getter, so that the stub says exactly what the module does.

    python3 python_stub.py OUTPUT.pyi        (with the package on PYTHONPATH)
"""
import re
import sys

import mudsetup._core as core

HEADER = '''# Made by python_stub.py from the built module; do not edit.
import datetime
import os
from typing import Any, Dict, Iterator, List, Optional, Tuple, Union

import numpy
import numpy.typing

class _Pybind11Type(type): ...

__version__: str
'''


def clean(text):
    text = text.replace("mudsetup._core.", "")
    return re.sub(r"numpy\.ndarray\[(numpy\.\w+)\]", r"numpy.typing.NDArray[\1]", text)


def split_params(params):
    out, depth, current, quote = [], 0, "", None
    for c in params:
        if quote:
            quote = None if c == quote else quote
        elif c in "'\"":
            quote = c
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            out.append(current.strip())
            current = ""
            continue
        current += c
    if current.strip():
        out.append(current.strip())
    return out


def signature(name, doc):
    """'name(a: int, b: str = 'x', *, c: bool = False) -> T' as a stub's def line."""
    first = (doc or "").split("\n", 1)[0]
    if first.startswith("Overloaded function"):
        raise SystemExit(f"python_stub: {name} is overloaded; give it one signature")
    m = re.match(re.escape(name) + r"\((.*)\)(?: -> (.+))?$", first)
    if not m:
        raise SystemExit(f"python_stub: no signature on {name}: {first!r}")
    params = []
    for i, p in enumerate(split_params(m.group(1))):
        if i == 0 and p.startswith("self:"):
            p = "self"
        if " = " in p:
            p = p.split(" = ", 1)[0] + " = ..."
        params.append(p)
    return f"def {name}({clean(', '.join(params))}) -> {clean(m.group(2) or 'None')}: ..."


def property_type(prop):
    m = re.match(r"\((?:self|arg0): [^)]*\) -> (.+)$", (prop.fget.__doc__ or "").split("\n", 1)[0])
    return clean(m.group(1)) if m else "Any"


def main(out):
    lines = [HEADER]
    for name, obj in sorted(vars(core).items()):
        if isinstance(obj, type):
            lines.append(f"class {name}(metaclass=_Pybind11Type):")
            body = []
            for attr, member in sorted(obj.__dict__.items()):
                if isinstance(member, property):
                    body.append("    @property")
                    body.append(f"    def {attr}(self) -> {property_type(member)}: ...")
                    if member.fset is not None:
                        body.append(f"    @{attr}.setter")
                        body.append(f"    def {attr}(self, value: {property_type(member)}) -> None: ...")
                elif callable(member) and (not attr.startswith("_") or attr.endswith("__")) \
                        and hasattr(member, "__doc__") and member.__doc__:
                    if attr in ("__init__",) and member.__doc__.startswith("Initialize self"):
                        continue
                    body.append("    " + signature(attr, member.__doc__))
            lines.extend(body or ["    ..."])
            lines.append("")
        elif callable(obj) and not name.startswith("_"):
            lines.append(signature(name, obj.__doc__))
            lines.append("")
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
