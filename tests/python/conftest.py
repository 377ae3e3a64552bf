"""Shared fixtures: the example copied into a scratch folder, and the command line to
compare the package against (ctest sets MUDSETUP_EXE and MUD_SOURCE_DIR)."""
import json
import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("MUD_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
MUDSETUP = os.environ.get("MUDSETUP_EXE", str(SOURCE / "build" / "default" / "mudsetup"))


class Cli:
    """Runs mudsetup and hands back (exit status, stdout, stderr)."""

    def __init__(self, cwd):
        self.cwd = cwd

    def __call__(self, *args):
        r = subprocess.run([MUDSETUP, *map(str, args)], cwd=self.cwd, capture_output=True,
                           text=True, check=False)
        return r.returncode, r.stdout, r.stderr

    def json(self, *args):
        status, out, err = self(*args, "--json")
        return status, json.loads(out)


@pytest.fixture(autouse=True)
def work(tmp_path, monkeypatch):
    """Every test runs in a scratch folder of its own holding a copy of examples/."""
    shutil.copytree(SOURCE / "examples", tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    return tmp_path


@pytest.fixture
def cli(work):
    return Cli(work)
