#!/usr/bin/env python3
"""scripts/check_includes.py on small trees under the repository's own layer table: each
kind of include it must refuse is refused with its message, and a tree that keeps the rules
passes."""
import os
import shutil
import subprocess
import sys
import tempfile

root = sys.argv[1]
CHECK = os.path.join(root, "scripts", "check_includes.py")

# A tree that keeps the rules: the bottom of the control, the class, a part, a host file
# and a test whose include is found beside it.
GOOD = {
    "platform/api/types.h": "",
    "base/text.h": '#include "platform/api/types.h"\n',
    "control/menu/menu_item.h": '#include "platform/api/types.h"\n',
    "control/tarvik.h": '#include "control/menu/menu_item.h"\n',
    "control/popup/show.cpp": '#include "control/tarvik.h"\n#include <vector>\n',
    "host/form.cpp": '#include "base/text.h"\n',
    "tests/win32/support/desktop.h": "",
    "tests/win32/support/desktop.cpp": '#include "support/desktop.h"\n#include "control/tarvik.h"\n',
}

CASES = [
    # (label, files added to GOOD, text the output must hold; None: the check passes)
    ("the rules kept", {}, None),
    ("the list back to the class", {"control/menu/menu_list.cpp": '#include "control/tarvik.h"\n'},
     'control/menu/menu_list.cpp:1: includes "control/tarvik.h": control/menu/ may not include control/'),
    ("the control on the toolbox", {"control/library.cpp": '\n  #  include "base/text.h"\n'},
     'control/library.cpp:2: includes "base/text.h": control/ may not include base/'),
    ("the host on the control", {"host/loader.cpp": '#include "control/tarvik.h"\n'},
     "host/ may not include control/"),
    ("one part on another", {"control/designer/d.cpp": '#include "control/popup/popup.h"\n'},
     "control/designer/ may not include control/popup/"),
    ("a header found nowhere is taken by its path", {"platform/sim/x.cpp": '#include "host/generated.h"\n'},
     "platform/sim/ may not include host/"),
    ("a cycle inside one folder", {"control/a.h": '#include "control/b.h"\n', "control/b.h": '#include "control/a.h"\n'},
     "include cycle: control/a.h -> control/b.h -> control/a.h"),
    ("a file outside the table", {"misc/x.cpp": ""}, "misc/x.cpp: outside every folder of the layer table"),
]


def run_case(work, extra):
    shutil.copytree(os.path.join(root, "docs"), os.path.join(work, "docs"), ignore=shutil.ignore_patterns("images"))
    for path, text in {**GOOD, **extra}.items():
        os.makedirs(os.path.dirname(os.path.join(work, path)), exist_ok=True)
        with open(os.path.join(work, path), "w") as f:
            f.write(text)
    return subprocess.run([sys.executable, CHECK, work], capture_output=True, text=True)


failures = 0
for label, extra, expected in CASES:
    with tempfile.TemporaryDirectory() as work:
        result = run_case(work, extra)
    output = result.stdout + result.stderr
    ok = result.returncode == 0 and not output if expected is None else result.returncode == 1 and expected in output
    if not ok:
        failures += 1
        print(f"FAIL {label}: exit {result.returncode}, output:\n{output}")
sys.exit(1 if failures else 0)
