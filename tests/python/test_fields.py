"""make_field against `datafile new qrdu --mesh`: the same values and the same file."""
import pathlib

import numpy as np
import pytest

import mudsetup


def grid(side=4):
    """side × side nodes 10 m apart, two triangles a square."""
    lines = ["MESH2D"]
    number = 0
    for j in range(side - 1):
        for i in range(side - 1):
            a = j * side + i + 1
            for tri in ((a, a + 1, a + side + 1), (a, a + side + 1, a + side)):
                number += 1
                lines.append("E3T %d %d %d %d 1" % ((number,) + tri))
    for j in range(side):
        for i in range(side):
            lines.append("ND %d %d %d 0" % (j * side + i + 1, 10 * i, 10 * j))
    pathlib.Path("grid.2dm").write_text("\n".join(lines) + "\n")


def test_points_on_a_plane_and_the_written_file_match_the_command_line(cli):
    grid()
    pathlib.Path("plane.csv").write_text("x,y,value\n0,0,1\n30,0,61\n0,30,-89\n30,30,-29\n")
    field = mudsetup.make_field("grid.2dm", on="nodes", points="plane.csv", output="py.qrdu")
    x, y = np.meshgrid(np.arange(4) * 10.0, np.arange(4) * 10.0)
    assert field.values.shape == (16,) and field.on == "nodes"
    np.testing.assert_allclose(field.values, (2 * x - 3 * y + 1).ravel(), atol=1e-9)
    assert "linear inside the points' hull, nearest point outside it" in field.title
    status, _, err = cli("datafile", "new", "qrdu", "--mesh", "grid.2dm", "--on", "nodes",
                         "--from-points", "plane.csv", "-o", "cli.qrdu")
    assert status == 0, err
    assert pathlib.Path("py.qrdu").read_text() == pathlib.Path("cli.qrdu").read_text()
    back = mudsetup.read_datafile("py.qrdu")
    np.testing.assert_array_equal(back.values.ravel(), field.values)


def test_refusals_raise_the_command_lines_message():
    grid()
    pathlib.Path("p.xyz").write_text("0 0 1\n10 0 -2\n0 10 3\n")
    with pytest.raises(mudsetup.Error, match="point 2 .* has the value -2"):
        mudsetup.make_field("grid.2dm", points="p.xyz", method="nearest",
                            keyword="MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/BED_THICKNESS_LAYER_1")
    with pytest.raises(ValueError, match="expected 'linear'"):
        mudsetup.make_field("grid.2dm", points="p.xyz", method="cubic")
    field = mudsetup.make_field("grid.2dm", base=0.5)
    assert list(field.values) == [0.5] * 18


def test_a_description_kept_beside_the_field_makes_it_again(cli):
    grid()
    pathlib.Path("plane.csv").write_text("x,y,value\n0,0,1\n30,0,61\n0,30,-89\n30,30,-29\n")
    first = mudsetup.make_field("grid.2dm", on="nodes", base=2, points="plane.csv",
                                output="first.qrdu", describe=True)
    # A polygon drawn by hand, as the editor keeps it, over the first field's description.
    text = pathlib.Path("first.qrdu.field").read_text()
    assert "points plane.csv" in text
    pathlib.Path("hand.qrdu.field").write_text(text + "polygon 7\n-1 -1\n11 -1\n11 11\n-1 11\n")
    again = mudsetup.make_field("grid.2dm", description="hand.qrdu.field", output="hand.qrdu")
    inside = np.array([x <= 10 and y <= 10 for y in range(0, 40, 10) for x in range(0, 40, 10)])
    np.testing.assert_allclose(again.values, np.where(inside, 7.0, first.values))
    assert again.on == "nodes"
    status, _, err = cli("datafile", "new", "qrdu", "--mesh", "grid.2dm",
                         "--from-description", "hand.qrdu.field", "-o", "cli.qrdu")
    assert status == 0, err
    assert pathlib.Path("cli.qrdu").read_text() == pathlib.Path("hand.qrdu").read_text()
    with pytest.raises(ValueError, match="do not go with it"):
        mudsetup.make_field("grid.2dm", description="hand.qrdu.field", points="plane.csv")
    with pytest.raises(mudsetup.FileError):
        mudsetup.make_field("grid.2dm", description="missing.qrdu.field")
