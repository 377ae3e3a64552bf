"""Meshes, data files and the keyword reference against `mesh info`, `datafile info`,
`datafile new` and `keywords`."""
import datetime
import math
import pathlib

import numpy as np
import pytest

import mudsetup


def test_mesh_arrays_agree_with_mesh_info(cli):
    status, info = cli.json("mesh", "info", "examples/estuary.2dm")
    assert status == 0
    mesh = mudsetup.read_mesh("examples/estuary.2dm")
    assert mesh.nodes.shape == (info["nodes"], 3) and mesh.nodes.dtype == np.float64
    assert mesh.elements.shape == (info["elements"], 4)
    assert int((mesh.elements[:, 3] == -1).sum()) == info["triangles"]
    assert mesh.elements.min() >= -1 and mesh.elements.max() < info["nodes"]
    e = info["extent"]
    assert (mesh.nodes[:, 0].min(), mesh.nodes[:, 0].max()) == (e["x_min"], e["x_max"])
    assert (mesh.nodes[:, 1].min(), mesh.nodes[:, 1].max()) == (e["y_min"], e["y_max"])
    assert (np.nanmin(mesh.nodes[:, 2]), np.nanmax(mesh.nodes[:, 2])) == (e["z_min"], e["z_max"])
    assert mesh.extent == e
    assert [(b.name, b.code, len(b.nodes)) for b in mesh.boundaries] == \
        [(b["name"], b["code"], b["nodes"]) for b in info["open_boundaries"]]
    assert mesh.projection == info["projection"]


def test_mesh_first_node_and_element_are_those_of_the_file():
    lines = pathlib.Path("examples/estuary.2dm").read_text().splitlines()
    nd = next(line.split() for line in lines if line.startswith("ND "))
    e3 = next(line.split() for line in lines if line.startswith("E3T "))
    mesh = mudsetup.read_mesh("examples/estuary.2dm")
    assert list(mesh.nodes[int(nd[1]) - 1]) == [float(v) for v in nd[2:5]]
    assert list(mesh.elements[int(e3[1]) - 1][:3]) == [int(v) - 1 for v in e3[2:5]]


def test_bad_meshes_raise_the_reader_message(cli):
    pathlib.Path("bad.2dm").write_text("MESH2D\nND 1 0 0 0\nE3T 1 1 2 3 1\n")
    status, _, stderr = cli("mesh", "info", "bad.2dm")
    assert status == 2
    with pytest.raises(mudsetup.Error) as raised:
        mudsetup.read_mesh("bad.2dm")
    assert str(raised.value) == stderr.strip()


@pytest.mark.parametrize("name", ["boundary_sea.qrd0", "dredger_1.qrd0", "initial_ssc.qrd2",
                                  "waves_mouth.qrd0"])
def test_datafile_header_and_values_agree_with_datafile_info(cli, name):
    path = f"examples/data/{name}"
    status, info = cli.json("datafile", "info", path)
    assert status == 0
    d = mudsetup.read_datafile(path)
    assert (d.kind, d.kind_name, d.title, d.layout) == \
        (info["kind"], info["kind_name"], info["title"], info["values"])
    assert (d.start, d.step, d.steps) == \
        (info["time"]["start"], info["time"]["step"], info["time"]["steps"])
    assert [(i.name, i.unit_type, i.quantity, i.unit) for i in d.items] == \
        [(i["name"], i["unit_type"], i["quantity"], i["unit"]) for i in info["items"]]
    assert d.values.shape[:2] == (d.steps, len(d.items))

    # The values are the numbers after "values", in the file's order.
    text = pathlib.Path(path).read_text()
    body = text[text.index("\nvalues\n") + 8:]
    numbers = [float(t) for line in body.splitlines() for t in line.split("#")[0].replace(",", " ").split()]
    assert d.values.ravel().tolist() == numbers


@pytest.mark.parametrize("content, line, column", [
    ("qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 2\nitems 1\nitem a 100084\nvalues\n1\nx\n", 9, 1),
    ("qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 3\nitems 1\nitem a 100084\nvalues\n1\n2\n", None, None),
    ("qrd0 1\nstart yesterday\n", 2, None),
])
def test_bad_datafiles_raise_the_cli_message_with_their_place(cli, content, line, column):
    pathlib.Path("bad.qrd0").write_text(content)
    status, _, stderr = cli("datafile", "info", "bad.qrd0")
    assert status == 2
    with pytest.raises(mudsetup.Error) as raised:
        mudsetup.read_datafile("bad.qrd0")
    assert str(raised.value) == stderr.strip()
    if line:
        assert isinstance(raised.value, mudsetup.SyntaxError)
        assert (raised.value.file, raised.value.line) == ("bad.qrd0", line)
    if column:
        assert raised.value.column == column


def test_written_datafiles_are_those_of_datafile_new(cli):
    values = np.array([[0.5, 1.25], [0.75, -2.0], [1e-7, 3.0]])
    pathlib.Path("v.csv").write_text("\n".join(",".join(repr(v) for v in row) for row in values) + "\n")
    assert cli("datafile", "new", "qrd0", "--item", "mud:Concentration", "--item", "Hs:Wave height:ft",
               "--start", "2024-03-01 06:00:00", "--step", "600", "--from", "v.csv",
               "-o", "cli.qrd0")[0] == 0
    mudsetup.write_datafile("py.qrd0", items=[("mud", "Concentration"), ("Hs", "Wave height", "ft")],
                            start=datetime.datetime(2024, 3, 1, 6), step=600, values=values)
    assert pathlib.Path("py.qrd0").read_bytes() == pathlib.Path("cli.qrd0").read_bytes()

    # What was read writes back the same file.
    d = mudsetup.read_datafile("py.qrd0")
    mudsetup.write_datafile("again.qrd0", items=d.items, start=d.start, step=d.step, values=d.values)
    assert pathlib.Path("again.qrd0").read_bytes() == pathlib.Path("py.qrd0").read_bytes()
    assert np.array_equal(d.values[:, :, 0], values)


def test_series_from_a_spreadsheets_csv_is_that_of_datafile_new(cli):
    pathlib.Path("sea.csv").write_text("Datum;SSC\n03/04/2024 00:00;0,05\n03/04/2024 01:00;0,07\n"
                                       "03/04/2024 02:30;0,06\n")
    assert cli("datafile", "new", "qrd0", "--item", "ssc:Concentration", "--from", "sea.csv",
               "--step", "1800", "-o", "cli.qrd0")[0] == 0
    notes = mudsetup.write_series_from_csv("py.qrd0", "sea.csv", items=[("ssc", "Concentration")], step=1800)
    assert pathlib.Path("py.qrd0").read_bytes() == pathlib.Path("cli.qrd0").read_bytes()
    assert len(notes) == 2 and "interpolated" in notes[1]
    d = mudsetup.read_datafile("py.qrd0")
    assert (d.start, d.steps) == ("2024-04-03 00:00:00", 6)
    np.testing.assert_allclose(d.values[:, 0, 0], [0.05, 0.06, 0.07, 0.0666666666, 0.0633333333, 0.06])

    pathlib.Path("bad.csv").write_text("03/04/2024 00:00;0,05\n03/04/2024 01:00;x\n")
    with pytest.raises(ValueError, match=r"bad.csv: row 2, column 2: \"x\" is not a number"):
        mudsetup.write_series_from_csv("bad.qrd0", "bad.csv", items=[("ssc", "Concentration")])
    assert not pathlib.Path("bad.qrd0").exists()


def test_grids_and_mesh_data_take_their_layout():
    field = np.arange(2 * 3 * 2, dtype=float).reshape(2, 1, 6)
    mudsetup.write_datafile("g.qrd2", items=[mudsetup.Item("ssc", "Concentration")],
                            start="2024-01-01 00:00:00", step=3600, values=field,
                            grid=(3, 2), origin=(100.0, 200.0), cell_size=(10.0, 20.0))
    g = mudsetup.read_datafile("g.qrd2")
    assert (g.grid, g.origin, g.cell_size, g.steps) == ((3, 2), (100.0, 200.0), (10.0, 20.0), 2)
    assert np.array_equal(g.values, field)
    mudsetup.write_datafile("m.qrdu", items=[("z", 100280)], start="2024-01-01 00:00:00",
                            step=60, values=[1.0, 2.0, 3.0], elements=3)
    m = mudsetup.read_datafile("m.qrdu")
    assert (m.location, m.count, m.values.shape) == ("elements", 3, (1, 1, 3))


@pytest.mark.parametrize("kwargs, message", [
    (dict(values=[1.0, 2.0, 3.0], items=[("a", "Concentration"), ("b", "Concentration")]),
     "3 values do not fill whole time steps of 2 values"),
    (dict(items=[("a", "Colour")]), 'unknown unit type "Colour"'),
    (dict(items=[("a", "Concentration", "furlong")]), "not a unit of"),
    (dict(start="2024-13-01 00:00:00"), "expected a date and time"),
    (dict(step=0.0), ""),
    (dict(kind="qrd2"), "the name ends in the extension of a time series, not of a 2D grid"),
])
def test_refused_datafiles_are_not_written(kwargs, message):
    args = dict(items=[("a", "Concentration")], start="2024-01-01 00:00:00", step=60.0,
                values=[1.0, 2.0])
    args.update(kwargs)
    with pytest.raises(ValueError, match=message):
        mudsetup.write_datafile("refused.qrd0", **args)
    assert not pathlib.Path("refused.qrd0").exists()


def test_keywords_are_the_reference_of_keywords_json(cli):
    status, reference = cli.json("keywords")
    assert status == 0
    got = [(k.path, k.keyword, k.type, k.default, k.unit_type, k.unit, k.quantity, k.range,
            k.choices, k.description, k.older_form_of) for k in mudsetup.keywords()]
    expected = [(k["path"], k["keyword"], k["type"], k["default"], k.get("unit_type", 0),
                 k.get("unit", ""), k.get("quantity", ""), k["range"], k["choices"],
                 k["description"], k.get("older_form_of", "")) for k in reference["keywords"]]
    assert got == expected
    paths = {k.full_path: k for k in mudsetup.keywords()}
    settling = paths["MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_%d/"
                     "CONSTANT_SETTLING_VELOCITY/constant_value"]
    assert settling.unit == "m/s" and settling.quantity
