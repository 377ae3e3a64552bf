"""The worked example of docs/python.md, run as it stands, and each of its steps against
what the command line does with the same request."""
import os
import pathlib
import re

import numpy as np
import pytest

import mudsetup
from conftest import SOURCE

EXAMPLE = "examples/estuary.setup"
SETTLING = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2/CONSTANT_SETTLING_VELOCITY"


def test_the_documented_example_runs(work, capsys):
    blocks = re.findall(r"```python\n(.*?)```", (SOURCE / "docs/python.md").read_text(), re.S)
    assert len(blocks) >= 2
    scope = {}
    for block in blocks:
        exec(compile(block, "docs/python.md", "exec"), scope)
    out = capsys.readouterr().out
    assert "Sea boundary 2" in out
    assert "broken.setup 2" in out
    assert "Fraction 2 > Settling velocity" in out and "→ 0.0015 m/s" in out
    assert "New outfall" in out
    assert os.path.exists("runs/run_07.setup") and os.path.exists("q.qrd0")
    assert scope["reference"] and not scope["s"].warnings


def test_count_changes_resize_every_list_as_set_does(cli):
    for count in (4, 1, 3):
        s = mudsetup.open(EXAMPLE)
        s.model.number_of_fractions = count
        assert s.model.number_of_fractions == s.model["number_of_fractions"] == count
        status, _, err = cli("set", EXAMPLE, f"MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions={count}",
                             "-o", "examples/by-set.setup")
        assert status in (0, 1), err
        assert s.text() == pathlib.Path("examples/by-set.setup").read_text()
        settling = s.section("MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY")
        assert [sec.path.rsplit("/", 1)[1] for sec in settling.sections()] == \
            [f"FRACTION_{i}" for i in range(1, count + 1)]
        # Every per-fraction list, wherever it stands, holds one item a fraction.
        lists = {}
        for sec in s.sections():
            parent, _, name = sec.path.rpartition("/")
            m = re.fullmatch(r"(\w*FRACTION_)(\d+)", name)
            if m:
                lists.setdefault((parent, m.group(1)), []).append(int(m.group(2)))
        assert len(lists) > 10
        assert all(numbers == list(range(1, count + 1)) for numbers in lists.values()), lists
        text = s.text()
        assert text.count("number_of_fractions = ") == 1


def test_layers_follow_too():
    s = mudsetup.open(EXAMPLE)
    s.model.number_of_layers = 3
    layers = [sec.path for sec in s.section("MUD_TRANSPORT_MODULE/BED/EROSION").sections()]
    assert layers == [f"MUD_TRANSPORT_MODULE/BED/EROSION/LAYER_{i}" for i in (1, 2, 3)]


@pytest.mark.parametrize("path, keyword, value", [
    ("MUD_TRANSPORT_MODULE/MODEL_DEFINITION", "number_of_fractions", 9),
    ("MUD_TRANSPORT_MODULE/MODEL_DEFINITION", "number_of_fractions", "three"),
    ("SIMULATION_PERIOD", "time_step_interval", -5.0),
    ("SIMULATION_PERIOD", "number_of_time_steps", 2.5),
    ("MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2/CONSTANT_SETTLING_VELOCITY",
     "format", 7),
    ("MUD_TRANSPORT_MODULE/FORCINGS/WAVES", "shearstress_formulation", 9),
    ("MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1", "flood_and_dry", 7),
    ("MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1", "interpolation_type", 5),
    ("MUD_TRANSPORT_MODULE/SOLUTION_TECHNIQUE", "scheme_of_space_discretization_vertical", 2),
])
def test_refused_values_raise_the_form_message_and_change_nothing(cli, path, keyword, value):
    s = mudsetup.open(EXAMPLE)
    before = s.text()
    status, _, err = cli("set", EXAMPLE, f"{path}/{keyword}={value}", "-o", "refused.setup")
    assert status == 2 and not os.path.exists("refused.setup")
    with pytest.raises(ValueError) as raised:
        s.section(path)[keyword] = value
    assert str(raised.value) == err.strip().removeprefix("mudsetup: ")
    assert s.text() == before
    with pytest.raises(ValueError):
        setattr(s.section(path), keyword, value)
    assert s.text() == before


def test_values_are_typed_and_set_as_set_sets_them(cli):
    s = mudsetup.open(EXAMPLE)
    sv = s.section(SETTLING)
    assert sv["constant_value"] == float(cli("get", EXAMPLE, f"{SETTLING}/constant_value")[1])
    assert isinstance(sv["format"], int) and isinstance(sv["file_name"], str)
    sv["constant_value"] = 0.0015
    assert sv.constant_value == 0.0015
    s.section("SIMULATION_PERIOD")["time_step_interval"] = "1 min"   # a unit of its quantity
    assert s.section("SIMULATION_PERIOD")["time_step_interval"] == 60.0
    assert s.section("SIMULATION_PERIOD")["start_time"] == "2021-06-01 00:00:00"
    assert cli("set", EXAMPLE, f"{SETTLING}/constant_value=0.0015",
               "SIMULATION_PERIOD/time_step_interval=1 min", "-o", "examples/by-set.setup")[0] in (0, 1)
    assert s.text() == pathlib.Path("examples/by-set.setup").read_text()

    # Lists, from a list or a numpy array, as `set` takes them comma-separated.
    dredger = s.section("MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1")
    assert dredger["weights_fraction"] == [45.0, 35.0, 20.0]
    dredger["weights_fraction"] = np.array([50.0, 30.0, 20.0])
    assert dredger["weights_fraction"] == [50.0, 30.0, 20.0]
    dredger.item_numbers = [1, 2, 3, 4]
    assert dredger.item_numbers == [1, 2, 3, 4] and dredger["name"] == "Fairway hopper"
    with pytest.raises(TypeError):
        dredger["weights_fraction"] = object()

    with pytest.raises(KeyError):
        sv["no_such_keyword"]
    with pytest.raises(AttributeError):
        sv.no_such_keyword = 1
    with pytest.raises(KeyError):
        s.section("MUD_TRANSPORT_MODULE/NOWHERE")


def test_every_section_and_keyword_is_reachable_with_its_declaration(cli):
    s = mudsetup.open(EXAMPLE)
    sections = s.sections()
    assert sections[0].path == "MODULE_SELECTION"
    declared = {k.full_path for k in mudsetup.keywords()}
    seen = 0
    for sec in sections:
        for k in sec.keywords():
            assert k.declaration.full_path in declared
            assert k.path == f"{sec.path}/{k.name}"
            if k.written:
                status, out, _ = cli("get", EXAMPLE, k.path) if seen % 50 == 0 else (0, None, None)
                if out is not None:
                    assert out.strip() == k.text
                seen += 1
    assert seen > 500
    assert s.section("DOMAIN").text().startswith("DOMAIN {")


def test_a_section_removed_by_a_count_is_not_used_again():
    s = mudsetup.open(EXAMPLE)
    third = s.section("MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_3")
    s.model.number_of_fractions = 2
    with pytest.raises(KeyError):
        third.keywords()


def test_diff_gives_the_text_of_the_command_line(cli):
    s = mudsetup.open(EXAMPLE)
    s.section(SETTLING)["constant_value"] = 0.0015
    s.sources.append(name="New outfall", x=513900.0, y=5950100.0)
    s.save("b.setup")
    status, out, _ = cli("diff", EXAMPLE, "b.setup")
    assert status == 1
    d = mudsetup.diff(EXAMPLE, "b.setup")
    assert str(d) == out and len(d) == len(out.splitlines()) and d
    assert str(mudsetup.diff(mudsetup.open(EXAMPLE), s)) == out
    changed = [x for x in d if x.keyword == "constant_value"]
    assert (changed[0].old, changed[0].new, changed[0].unit) == ("1e-04", "0.0015", "m/s") or \
        changed[0].new.startswith("0.0015")
    assert not mudsetup.diff(EXAMPLE, EXAMPLE)
    in_mm = mudsetup.diff(EXAMPLE, "b.setup", units={"Settling velocity": "mm/s"})
    assert "mm/s" in str(in_mm) and "mm/s" not in str(mudsetup.diff(EXAMPLE, "b.setup"))
    with pytest.raises(ValueError, match="is not a unit of"):
        mudsetup.diff(EXAMPLE, "b.setup", units={"Settling velocity": "furlong"})
    with pytest.raises(mudsetup.Error):
        mudsetup.diff(EXAMPLE, "missing.setup")


def test_new_setups_are_those_of_new(cli):
    status, out, _ = cli("new", "--fractions", 3, "--layers", 2)
    assert status == 0
    s = mudsetup.new(fractions=3, layers=2)
    assert s.text() == out and s.file == ""
    with pytest.raises(mudsetup.Error, match="no file yet"):
        s.save()
    with pytest.raises(ValueError):
        mudsetup.new(fractions=9)
