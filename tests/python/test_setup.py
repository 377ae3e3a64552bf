"""Opening, validating and saving setups, and the host's boundaries and sources, against
what the command line says of the same files."""
import os
import pathlib

import pytest

import mudsetup

EXAMPLE = "examples/estuary.setup"


def cli_error(stderr):
    """The command line's message as the package's errors carry it."""
    line = stderr.strip().splitlines()[-1]
    return line[len("mudsetup: "):] if line.startswith("mudsetup: ") else line


@pytest.mark.parametrize("name, content, error, line, column", [
    ("broken.setup", "A {\n    x = \"open\n}\n", mudsetup.SyntaxError, 2, 9),
    ("unclosed.setup", "MUD_TRANSPORT_MODULE {\n    mode = 2\n", mudsetup.SyntaxError, 3, None),
    ("notes.txt", "just some words\n", mudsetup.Error, None, None),
    ("missing.setup", None, mudsetup.FileError, None, None),
    ("folder.setup", "", mudsetup.FileError, None, None),
])
def test_files_that_cannot_be_opened_raise_the_cli_message(cli, name, content, error, line, column):
    if name == "folder.setup":
        os.mkdir(name)
    elif content is not None:
        pathlib.Path(name).write_text(content)
    status, _, stderr = cli("validate", name)
    assert status == 2
    with pytest.raises(mudsetup.Error) as raised:
        mudsetup.open(name)
    assert type(raised.value) is error
    assert str(raised.value) == cli_error(stderr)
    assert raised.value.file == name
    assert raised.value.line == line
    if column is not None:
        assert raised.value.column == column


def test_reading_warnings_are_kept_listed_and_guard_the_save(cli):
    text = pathlib.Path(EXAMPLE).read_text()
    text = text.replace("    density_mode = 1\n", "    density_mode = 1\n    colour = \"blue\"\n", 1)
    pathlib.Path("examples/odd.setup").write_text(text)
    status, report = cli.json("validate", "examples/odd.setup")
    assert status == 1

    s = mudsetup.open("examples/odd.setup")
    expected = [(m["severity"], m["text"], m.get("line"), m.get("column"))
                for m in report["messages"] if "path" not in m]
    assert [(w.severity, w.text, w.line, w.column) for w in s.warnings] == expected
    assert s.warnings and all(w.file == "examples/odd.setup" for w in s.warnings)
    assert [(m.severity, m.text) for m in s.validate()] == \
        [(m["severity"], m["text"]) for m in report["messages"]]

    # As `format` without --force: nothing written, the file as it was.
    status, _, stderr = cli("format", "examples/odd.setup")
    assert status == 1
    with pytest.raises(mudsetup.Error, match="not written: saving would drop"):
        s.save()
    assert pathlib.Path("examples/odd.setup").read_text() == text
    s.save(force=True)
    assert "colour" not in pathlib.Path("examples/odd.setup").read_text()
    assert s.warnings == [] and s.validate() == []


def test_validation_messages_are_those_of_validate_json(cli):
    # Without its mesh the setup names the missing file; a source outside the mesh and a
    # data file that is not there are other messages.
    os.remove("examples/estuary.2dm")
    os.remove("examples/data/boundary_sea.qrd0")
    status, report = cli.json("validate", EXAMPLE)
    assert status == 1 and report["messages"]
    s = mudsetup.open(EXAMPLE)
    got = s.validate()
    assert [(m.severity, m.text, m.path, m.titles) for m in got] == \
        [(m["severity"], m["text"], m["path"], m["title_path"]) for m in report["messages"]]
    _, out, _ = cli("validate", EXAMPLE)
    assert [str(m) for m in got] == out.splitlines()
    assert all(m.file is None and m.line is None for m in got)


def test_valid_example_validates_clean(cli):
    assert cli("validate", EXAMPLE)[0] == 0
    assert mudsetup.open(EXAMPLE).validate() == []


@pytest.mark.parametrize("target", ["saved.setup", "examples/saved.setup", "runs/deep/saved.setup"])
def test_save_then_open_gives_the_text_of_format(cli, target):
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    s = mudsetup.open(EXAMPLE)
    s.save(target)
    assert s.file == target
    reference = os.path.join(os.path.dirname(target), "by-format.setup")
    assert cli("format", EXAMPLE, "-o", reference)[0] == 0
    saved = pathlib.Path(target).read_text()
    assert saved == pathlib.Path(reference).read_text()
    assert mudsetup.open(target).text() == saved == s.text()
    # Relative names still name the same files from the new folder.
    mesh = os.path.relpath("examples/estuary.2dm", os.path.dirname(target) or ".")
    assert f"mesh_file = '{mesh}'" in saved
    assert mudsetup.open(target).validate() == []


def test_failed_saves_change_nothing(cli):
    s = mudsetup.open(EXAMPLE)
    before = pathlib.Path(EXAMPLE).read_bytes()
    status, _, stderr = cli("format", EXAMPLE, "-o", "no/such/folder.setup")
    assert status == 2
    with pytest.raises(mudsetup.Error) as raised:
        s.save("no/such/folder.setup")
    assert str(raised.value) == cli_error(stderr)
    assert s.file == EXAMPLE and not os.path.exists("no")

    # Another program saved the file since it was read: not overwritten unless forced.
    pathlib.Path(EXAMPLE).write_bytes(before + b"# edited elsewhere\n")
    with pytest.raises(mudsetup.Error):
        s.save()
    assert pathlib.Path(EXAMPLE).read_bytes().endswith(b"# edited elsewhere\n")
    s.save(force=True)
    assert pathlib.Path(EXAMPLE).read_text() == s.text()

    # A read-only file is not replaced unless forced; its mode stays.
    os.chmod(EXAMPLE, 0o444)
    with pytest.raises(mudsetup.Error, match="it is read-only"):
        s.save()
    s.save(force=True)
    assert os.stat(EXAMPLE).st_mode & 0o777 == 0o444

    with pytest.raises(TypeError):
        s.save(b"bytes.setup")
    leftovers = [p for p in os.listdir("examples") if p.endswith((".tmp", "~")) or p.startswith(".")]
    assert leftovers == []


def test_boundaries_are_the_mesh_boundaries():
    s = mudsetup.open(EXAMPLE)
    mesh = mudsetup.read_mesh("examples/estuary.2dm")
    assert [(b.name, b.code) for b in s.boundaries] == [(b.name, b.code) for b in mesh.boundaries]
    assert s.boundaries[-1].name == mesh.boundaries[-1].name
    with pytest.raises(IndexError):
        s.boundaries[len(s.boundaries)]
    # The mesh gives their names and number: the setup's keywords refuse a change.
    before = s.text()
    names = s.section("DOMAIN/BOUNDARY_NAMES")
    with pytest.raises(ValueError, match="The mesh names its open boundaries"):
        names.BOUNDARY_1["name"] = "North"
    with pytest.raises(ValueError, match="The mesh names its open boundaries"):
        names["ZoSEKivListItemCount"] = 4
    assert s.text() == before


def test_sources_added_and_deleted_are_followed_by_the_module():
    s = mudsetup.open(EXAMPLE)
    assert [src.name for src in s.sources] == ["Brunsbüttel outfall", "Cuxhaven harbour"]
    new = s.sources.append(name="New outfall", x=513900.0, y=5950100.0)
    assert (new.name, new.x, new.y, new.include) == ("New outfall", 513900.0, 5950100.0, True)
    assert len(s.sources) == 3 and s.sources[2].name == "New outfall"
    named = s.sources.append()  # named and placed by the model, as the editor's "Add"
    assert named.name and len(s.sources) == 4

    text = s.text()
    # The host's list and the module's sediment list hold the source, each fraction with it.
    assert text.count('name = "New outfall"') == 2
    module = text[text.index("MUD_TRANSPORT_MODULE {"):]
    sources = module[module.index("    SOURCES {"):module.index("    INITIAL_CONDITIONS {")]
    assert "ZoSEKivListItemCount = 4" in sources
    assert sources.count("SSC_FRACTION_3 {") == 4
    # No list out of step; only where the model placed the unnamed one is questioned.
    assert {m.path for m in s.validate()} <= {"HYDRODYNAMIC_SOURCES/SOURCE_4"}

    del s.sources[0]
    text = s.text()
    module = text[text.index("MUD_TRANSPORT_MODULE {"):]
    assert 'name = "Brunsbüttel outfall"' not in text
    assert module.index('name = "Cuxhaven harbour"') < module.index('name = "New outfall"')


@pytest.mark.parametrize("change, error", [
    (lambda s: setattr(s.sources[0], "name", "  "), ValueError),
    (lambda s: s.sources.append(name=""), ValueError),
    (lambda s: s.sources.append(name="Far", x=float("nan")), ValueError),
    (lambda s: setattr(s.sources[0], "y", float("inf")), ValueError),
    (lambda s: s.sources[5], IndexError),
    (lambda s: s.sources.__delitem__(-3), IndexError),
])
def test_refused_source_changes_leave_the_setup_as_it_was(change, error):
    s = mudsetup.open(EXAMPLE)
    before = s.text()
    with pytest.raises(error):
        change(s)
    assert s.text() == before


def test_a_source_object_follows_its_source_and_not_its_place():
    s = mudsetup.open(EXAMPLE)
    first, last = s.sources[0], s.sources[1]
    s.sources.append(name="Third")
    del s.sources[0]
    assert last.name == "Cuxhaven harbour"
    last.x = 480000.0
    assert s.sources[0].x == 480000.0
    with pytest.raises(IndexError):
        first.name
    with pytest.raises(IndexError):
        first.x = 1.0


def _strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from _strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from _strings(v)


def test_json_output_is_utf8_and_keeps_bytes_that_are_not():
    """A name kept byte for byte in another encoding is escaped in --json as Python's
    surrogateescape reads it: the document parses, and the bytes come back."""
    import json
    import subprocess
    from conftest import MUDSETUP
    raw = pathlib.Path(EXAMPLE).read_bytes().replace(b"Cuxhaven harbour", b"Cuxhaven h\xe4fen")
    pathlib.Path("latin.setup").write_bytes(raw)
    for args in (["diff", EXAMPLE, "latin.setup"], ["show", "latin.setup"]):
        out = subprocess.run([MUDSETUP, *args, "--json"], capture_output=True, check=False).stdout
        doc = json.loads(out.decode("utf-8"))  # strict: every byte is UTF-8
        names = [s for s in _strings(doc) if "\udce4" in s]
        assert names, args
        assert all(b"Cuxhaven h\xe4fen" in n.encode("utf-8", "surrogateescape") for n in names), names
