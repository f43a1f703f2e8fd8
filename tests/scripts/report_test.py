#!/usr/bin/env python3
"""tests/benchmarks/report.py on a fixture run: a missed goal's note quotes the shares of the
profile taken in that run, and says so when the run took none."""
import json
import os
import subprocess
import sys
import tempfile

root = sys.argv[1]
# A perf report listing as scripts/bench.sh writes it (--children --sort symbol -g none).
PROFILE = """# Children      Self  Symbol
#
    68.89%     0.03%  [.] host::Host::load_form                      -      -
    68.29%     0.03%  [.] host::read_form_files                      -      -
    40.00%     1.00%  [k] do_syscall_64                              -      -
    14.77%     0.00%  [.] host::parse_form_text                      -      -
     7.26%     0.01%  [.] win16::CreateWindow                        -      -
     5.40%     0.23%  [.] host::read_whole_file                      -      -
     2.88%     0.06%  [.] tarvik::TARVIK::LOADPROPERTY               -      -
"""
CASES = [
    # (label, profile text or None, texts the note must hold)
    ("shares from the run's profile", PROFILE,
     ["`host::parse_form_text` 21%; `win16::CreateWindow` 11%; `host::read_whole_file` 8%; "
      "`tarvik::TARVIK::LOADPROPERTY` 4%."]),
    ("no profile in the run", None, ["No profile was taken in this run"]),
]


def run_case(work, profile):
    results = os.path.join(work, "results")
    os.makedirs(results)
    rows = [
        {"run_name": "form/load/667", "aggregate_name": "median", "ratio": 20.0, "host_ns": 240000.0,
         "direct_ns": 12000.0, "bytes": 65900},
        {"run_name": "form/load/0", "aggregate_name": "median", "ratio": 5.0, "host_ns": 60000.0,
         "direct_ns": 12000.0, "bytes": 400},
    ]
    with open(os.path.join(results, "bench_form_file.json"), "w") as f:
        json.dump({"context": {}, "benchmarks": rows}, f)
    machine = os.path.join(work, "machine.txt")
    with open(machine, "w") as f:
        f.write("processors (nproc): 1\n")
    args = [sys.executable, os.path.join(root, "tests/benchmarks/report.py"), "--results", results,
            "--machine", machine, "--command", "test", "--out", os.path.join(work, "out.md")]
    if profile is not None:
        path = os.path.join(work, "profile.txt")
        with open(path, "w") as f:
            f.write(profile)
        args += ["--profile", path]
    subprocess.run(args, check=True)
    with open(os.path.join(work, "out.md")) as f:
        return next(line for line in f if line.startswith("- `form/load/667` not met."))


failures = 0
for label, profile, expected in CASES:
    with tempfile.TemporaryDirectory() as work:
        try:
            note = run_case(work, profile)
        except (subprocess.CalledProcessError, StopIteration) as error:
            print("FAIL %s: %s" % (label, error))
            failures += 1
            continue
    missing = [text for text in expected if text not in note]
    # The load's own wrapper and the kernel are not stretches of the load's code.
    if missing or "a third" in note or "read_form_files" in note or "do_syscall_64" in note:
        print("FAIL %s: the note lacks %s:\n%s" % (label, missing, note))
        failures += 1
    else:
        print("ok   %s" % label)
sys.exit(1 if failures else 0)
