"""The package as Python users expect it: containers, signatures, stubs, exceptions, the
refusal of values of the wrong kind, and the notebook pictures."""
import collections.abc
import inspect
import os
import pathlib
import re

import numpy as np
import pytest

import mudsetup

EXAMPLE = "examples/estuary.setup"
SETTLING = ("MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2/"
            "CONSTANT_SETTLING_VELOCITY")


def test_a_section_is_a_mapping_of_its_keywords():
    s = mudsetup.open(EXAMPLE)
    sec = s.section(SETTLING)
    assert isinstance(sec, collections.abc.Mapping)
    names = [k.name for k in sec.keywords()]
    assert list(sec) == names == sec.keys() and len(sec) == len(names) > 0
    assert dict(sec.items()) == {n: sec[n] for n in names}
    assert sec.values() == [sec[n] for n in names]
    assert "constant_value" in sec and "no_such" not in sec and 3 not in sec
    assert sec.get("constant_value") == sec["constant_value"]
    assert sec.get("get") is None and sec.get("no_such", 7) == 7
    # Sub-sections by name and, where the name allows, by attribute.
    fraction = s.section("MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2")
    assert fraction.section("CONSTANT_SETTLING_VELOCITY") == sec
    assert fraction.CONSTANT_SETTLING_VELOCITY == sec
    with pytest.raises(KeyError):
        fraction.section("NOPE")
    with pytest.raises(AttributeError):
        fraction.NOPE


def test_pattern_entries_are_never_keywords():
    s = mudsetup.open(EXAMPLE)
    p2d = s.outputs[0].section("PARAMETERS_2D")
    assert not [k for k in p2d if "%" in k]
    assert all("%" not in k.name for k in p2d.keywords())
    with pytest.raises(KeyError):
        p2d["SSC_FRACTION_%d"]
    assert p2d.get("SSC_FRACTION_%d", "none") == "none"


def test_lists_are_sequences():
    s = mudsetup.open(EXAMPLE)
    for seq, n in ((s.boundaries, 3), (s.sources, 2), (s.outputs, 3), (s.dredgers, 1),
                   (s.model.sections(), 0)):
        assert isinstance(seq, collections.abc.Sequence)
        assert len(seq) == n and len(list(seq)) == n
        if n:
            assert repr(seq[-1]) == repr(seq[n - 1])
            assert [repr(x) for x in seq[::-1]] == [repr(x) for x in reversed(list(seq))]
            assert [repr(x) for x in seq[1:]] == [repr(x) for x in list(seq)[1:]]
        with pytest.raises(IndexError):
            seq[n]
        with pytest.raises(TypeError):
            seq["0"]
    assert [b.name for b in s.boundaries[:2]] == ["Sea boundary", "River Elbe"]
    assert s.outputs[1].path == "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_2"


@pytest.mark.parametrize("path, keyword, value, what", [
    (SETTLING, "constant_value", [1, 2], "not list [1, 2]"),
    (SETTLING, "constant_value", True, "not bool True"),
    (SETTLING, "constant_value", None.__class__, "not type"),
    ("MUD_TRANSPORT_MODULE/MODEL_DEFINITION", "number_of_fractions", True, "not bool True"),
    ("MUD_TRANSPORT_MODULE/MODEL_DEFINITION", "number_of_fractions", [2], "not list [2]"),
    ("MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1", "name", 5, "takes a str, not int 5"),
])
def test_values_of_the_wrong_kind_are_refused_and_nothing_changes(path, keyword, value, what):
    s = mudsetup.open(EXAMPLE)
    before = s.text()
    with pytest.raises(TypeError, match=re.escape(what)):
        s.section(path)[keyword] = value
    assert s.text() == before


def test_text_that_is_not_a_number_says_what_was_given():
    s = mudsetup.open(EXAMPLE)
    with pytest.raises(ValueError, match="Please enter a number, not 'abc'"):
        s.section(SETTLING)["constant_value"] = "abc"
    with pytest.raises(ValueError, match="Please enter an integer, not '2.5'"):
        s.model["number_of_fractions"] = 2.5
    with pytest.raises(TypeError, match="not bool True"):
        mudsetup.new(fractions=True)
    assert mudsetup.new(fractions=np.int64(3)).model.number_of_fractions == 3
    s.section(SETTLING)["constant_value"] = np.float32(0.5)   # numpy scalars are numbers
    assert s.section(SETTLING)["constant_value"] == 0.5


def test_a_new_source_without_a_position_lands_inside_the_mesh():
    s = mudsetup.open(EXAMPLE)
    added = s.sources.append(name="Somewhere")
    assert not [m.text for m in s.validate() if "Somewhere" in m.text or "outside" in m.text]
    mesh = s.mesh
    assert mesh.extent["x_min"] <= added.x <= mesh.extent["x_max"]
    # Without a mesh, the model's place stays.
    assert mudsetup.new().sources.append().x == 0.0


def test_exceptions_form_a_hierarchy_like_pythons_own(work):
    with pytest.raises(OSError) as raised:
        mudsetup.open("missing.setup")
    assert isinstance(raised.value, mudsetup.FileError) and isinstance(raised.value, mudsetup.Error)
    assert raised.value.filename == "missing.setup" and "missing.setup" in str(raised.value)
    os.mkdir("folder.setup")
    with pytest.raises(mudsetup.FileError):
        mudsetup.read_mesh("folder.setup")
    pathlib.Path("broken.setup").write_text('A {\n    x = "open\n}\n')
    with pytest.raises(SyntaxError) as raised:    # Python's own, as well
        mudsetup.open("broken.setup")
    e = raised.value
    assert isinstance(e, mudsetup.SyntaxError) and isinstance(e, mudsetup.Error)
    assert (e.filename, e.lineno, e.offset) == ("broken.setup", 2, 9) == (e.file, e.line, e.column)
    assert str(e).startswith("broken.setup:2:9: ")
    pathlib.Path("notes.txt").write_text("just some words\n")
    with pytest.raises(mudsetup.Error) as raised:
        mudsetup.open("notes.txt")
    assert not isinstance(raised.value, OSError)


def test_star_import_keeps_the_builtins():
    namespace = {}
    exec("from mudsetup import *", namespace)
    assert "open" not in namespace and "SyntaxError" not in namespace
    assert set(mudsetup.__all__) <= set(dir(mudsetup))
    assert {"Setup", "Section", "Error", "FileError", "read_mesh"} <= set(namespace)


def test_signatures_and_docstrings_are_there_for_tools():
    assert str(inspect.signature(mudsetup.new)) == "(*, fractions=1, layers=1)"
    assert list(inspect.signature(mudsetup.Setup.save).parameters) == ["self", "path", "force"]
    assert inspect.signature(mudsetup.open).parameters["path"].default is inspect.Parameter.empty
    assert inspect.signature(mudsetup.write_datafile).parameters["title"].default == ""
    missing = []
    for name in mudsetup.__all__:
        obj = getattr(mudsetup, name)
        if not (obj.__doc__ or "").strip():
            missing.append(name)
        if isinstance(obj, type) and not issubclass(obj, BaseException):
            for attr, member in vars(obj).items():
                if attr.startswith("_"):
                    continue
                doc = member.__doc__ or ""
                if not isinstance(member, property):
                    # pybind11 writes the typed signature first; the docstring follows it.
                    doc = doc.split("\n\n", 1)[1] if "\n\n" in doc else ""
                if not doc.strip():
                    missing.append(f"{name}.{attr}")
    assert missing == []
    assert "handle" not in mudsetup.read_mesh.__doc__


def test_stub_and_marker_are_shipped_beside_the_module():
    folder = pathlib.Path(mudsetup.__file__).parent
    assert (folder / "py.typed").exists()
    stub = (folder / "_core.pyi").read_text()
    assert "def save(self" in stub and "class Section" in stub


def test_notebooks_show_a_table_and_a_picture():
    s = mudsetup.open(EXAMPLE)
    page = s._repr_html_()
    assert "<table>" in page and "<svg" in page and "Cuxhaven" in page
    mesh = mudsetup.read_mesh("examples/estuary.2dm")
    assert "<svg" in mesh._repr_html_() and "River Elbe" in mesh._repr_html_()
    ts = mudsetup.read_datafile("examples/data/boundary_sea.qrd0")
    page = ts._repr_html_()
    assert "<table>" in page
    pytest.importorskip("matplotlib")
    assert "data:image/png;base64," in page
    assert mesh.plot() is not None and ts.plot() is not None


def test_a_new_output_point_lands_inside_the_mesh():
    s = mudsetup.open(EXAMPLE)
    out = s.outputs[0]
    points = out["number_of_points"] if "number_of_points" in out else None
    assert points is not None, list(out)
    out["number_of_points"] = points + 1
    new = out.section(f"POINT_{points + 1}")
    assert not [m.text for m in s.validate() if "outside" in m.text], new.text()
