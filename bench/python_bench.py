"""Variants of the example from a script, as a calibration run makes them: each variant opens
the example, changes three values, validates and saves. Prints the time of all of them and
of each step; docs/python.md keeps the figures.

    PYTHONPATH=build/release/python python3 bench/python_bench.py [VARIANTS]
"""
import os
import shutil
import sys
import tempfile
import time

import mudsetup

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTLING = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2/CONSTANT_SETTLING_VELOCITY"
EROSION = "MUD_TRANSPORT_MODULE/BED/EROSION/LAYER_1/CRITICAL_SHEARSTRESS_FOR_EROSION"
PERIOD = "SIMULATION_PERIOD"


def main():
    variants = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    steps = {"open": 0.0, "change": 0.0, "validate": 0.0, "save": 0.0}
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(os.path.join(ROOT, "examples"), os.path.join(scratch, "examples"))
        os.chdir(scratch)
        os.mkdir("runs")
        problems = 0
        start = time.perf_counter()
        for i in range(variants):
            t0 = time.perf_counter()
            s = mudsetup.open("examples/estuary.setup")
            t1 = time.perf_counter()
            s.section(SETTLING)["constant_value"] = 1e-4 * (1 + i / variants)
            s.section(EROSION)["constant_value"] = 0.05 + 0.1 * i / variants
            s.section(PERIOD)["time_step_interval"] = 15.0 + i % 4 * 5.0
            t2 = time.perf_counter()
            problems += len(s.validate())
            t3 = time.perf_counter()
            s.save(f"runs/run_{i:03d}.setup")
            t4 = time.perf_counter()
            for step, took in zip(steps, (t1 - t0, t2 - t1, t3 - t2, t4 - t3)):
                steps[step] += took
        total = time.perf_counter() - start
    print(f"{variants} variants (three values changed, validated, saved): {total:.3f} s "
          f"in all, {1000 * total / variants:.2f} ms each; {problems} validation messages")
    for step, took in steps.items():
        print(f"  {step:9s} {1000 * took / variants:7.2f} ms per variant")
    return 0


if __name__ == "__main__":
    sys.exit(main())
