"""The package's exceptions. The binding raises them; str() is the command line's text."""
import builtins
from typing import Optional


class Error(Exception):
    """A file that cannot be read or written, or a request the model refuses.

    str() is the command line's message; ``file``, ``line`` and ``column`` say where, None
    where unknown.
    """

    file: Optional[str] = None
    line: Optional[int] = None
    column: Optional[int] = None

    def __str__(self) -> str:
        # OSError and SyntaxError below would otherwise add their own decorations.
        return str(self.args[0]) if self.args else ""


class FileError(Error, OSError):
    """A file that cannot be read or written (missing, a folder, not permitted): also an
    OSError, with ``filename``."""


class SyntaxError(Error, builtins.SyntaxError):  # noqa: A001 - the package's own name
    """A file that does not parse: str() is "FILE:LINE:COLUMN: message". ``filename``,
    ``lineno`` and ``offset`` are set as Python's own SyntaxError sets them, ``file``,
    ``line`` and ``column`` as on every Error. Nothing was loaded."""
