"""Mud-transport setups from scripts: the same model as the editor and the command line.

``mudsetup.open(path)`` reads a setup, ``mudsetup.new()`` makes one; sections are mappings
of their keywords, lists are sequences; meshes and data files come as numpy arrays. The
guide is docs/python.md (installed under /usr/share/doc/mudsetup/).
"""
import collections.abc as _abc

from ._errors import Error, FileError, SyntaxError
from ._core import (
    Boundaries,
    Boundary,
    DataFile,
    Declaration,
    Difference,
    Differences,
    Field,
    Item,
    Keyword,
    Mesh,
    MeshBoundary,
    Message,
    Section,
    Sections,
    Setup,
    Source,
    Sources,
    __version__,
    diff,
    keywords,
    make_field,
    new,
    open,
    read_datafile,
    read_mesh,
    write_datafile,
    write_series_from_csv,
)

# `open` and `SyntaxError` are left out so that `from mudsetup import *` keeps the builtins;
# they are reached as mudsetup.open and mudsetup.SyntaxError.
__all__ = [
    "Boundaries", "Boundary", "DataFile", "Declaration", "Difference", "Differences",
    "Error", "Field", "FileError", "Item", "Keyword", "Mesh", "MeshBoundary", "Message",
    "Section", "Sections", "Setup", "Source", "Sources", "diff", "keywords", "make_field", "new",
    "read_datafile", "read_mesh", "write_datafile", "write_series_from_csv",
]

_abc.Mapping.register(Section)
for _sequence in (Boundaries, Sources, Sections, Differences):
    _abc.Sequence.register(_sequence)
del _abc, _sequence
