"""GIS layers into a setup and its geometry out, against the command line."""
import json
import pathlib

import pytest

import mudsetup

EXAMPLE = "examples/estuary.setup"

POINTS = {
    "type": "FeatureCollection",
    "features": [
        {"type": "Feature", "properties": {"label": "Equator"},
         "geometry": {"type": "Point", "coordinates": [9.0, 0.0]}},
    ],
}


def test_import_takes_points_as_the_command_line_does(cli):
    pathlib.Path("points.geojson").write_text(json.dumps(POINTS))
    s = mudsetup.open(EXAMPLE)
    said = s.import_geometry("points.geojson", into="sources", name_field="label")
    assert said == "1 source added from layer 'points' (EPSG:4326 to UTM-32)"
    assert s.sources[2].name == "Equator"
    assert s.sources[2].x == pytest.approx(500000.0, abs=1e-6)
    status, _, err = cli("geometry", "import", EXAMPLE, "points.geojson", "--into", "sources",
                         "--name-field", "label")
    assert status == 0, err
    assert err.strip() == said


def test_refusals_raise_the_command_lines_message(cli):
    multi = {"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {},
         "geometry": {"type": "MultiPoint", "coordinates": [[9, 0], [9, 1]]}}]}
    pathlib.Path("multi.geojson").write_text(json.dumps(multi))
    s = mudsetup.open(EXAMPLE)
    with pytest.raises(mudsetup.Error) as e:
        s.import_geometry("multi.geojson", into="sources")
    status, _, err = cli("geometry", "import", EXAMPLE, "multi.geojson", "--into", "sources")
    assert status == 2
    assert "mudsetup: " + str(e.value) == err.strip()
    assert len(s.sources) == 2


def test_export_writes_the_layers(work):
    files = mudsetup.open(EXAMPLE).export_geometry(work / "layout.gpkg")
    assert files == [str(work / "layout.gpkg")]
