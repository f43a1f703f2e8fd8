#!/usr/bin/env python3
"""The guide's examples against the tool: every `$ COMMAND` of README.md and docs/USAGE.md is
run, in order, in a fresh folder per file, and what it prints must be what the guide shows
under it. A line `...` in the guide stands for any lines (none included), and `...` inside a
line for any text; nothing else is skipped over. Every command of `tarvik help` must have an
example.

The guide's own set-up lines are the harness's: `./run.sh` (it builds the checkout) is not
run, and `export PATH=...` is done here with the build under test.

  guide_examples_test.py SOURCE_DIR BIN_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

GUIDES = ["README.md", "docs/USAGE.md"]
SET_UP = re.compile(r"^(\./run\.sh\b|export PATH=)")


def sessions(text):
    """The fenced blocks that start with a `$ ` line: lists of (line number, command, expected)."""
    blocks = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if not lines[i].startswith("```"):
            i += 1
            continue
        start = i + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        body = lines[start:end]
        if body and body[0].startswith("$ "):
            steps = []
            for offset, line in enumerate(body):
                if line.startswith("$ "):
                    steps.append((start + offset + 1, line[2:], []))
                else:
                    steps[-1][2].append(line)
            blocks.append(steps)
        i = end + 1
    return blocks


def pattern(expected):
    """A regular expression for the expected lines, `...` as the elision."""
    parts = []
    for line in expected:
        line = line.rstrip()
        if line == "...":
            parts.append(r"(?:[^\n]*\n)*?")
        else:
            parts.append(r"[^\n]*?".join(re.escape(piece) for piece in line.split("...")) + r"\n")
    return re.compile("".join(parts))


def normalised(output):
    text = "\n".join(line.rstrip() for line in output.split("\n"))
    return text if text.endswith("\n") or not text else text + "\n"


def run_guide(source, bin_dir, guide, scratch):
    """Runs one guide's examples; answers its failures and the commands it showed."""
    with open(os.path.join(source, guide), encoding="utf-8") as file:
        blocks = sessions(file.read())
    folder = tempfile.mkdtemp(dir=scratch)
    env = dict(os.environ)
    env.update({
        "PATH": bin_dir + os.pathsep + env.get("PATH", ""),
        "examples": os.path.join(source, "examples"),
        "TMPDIR": scratch,
        "LC_ALL": "C.UTF-8",
    })
    env.pop("TARVIK_MODULE", None)
    where = os.path.join(scratch, "cwd")
    failures, shown = [], []
    for steps in blocks:
        for number, command, expected in steps:
            if SET_UP.match(command):
                continue
            shown.append(command)
            run = subprocess.run(["bash", "-c", command + '\nstatus=$?\npwd >"$GUIDE_CWD"\nexit $status'],
                                 cwd=folder, env=dict(env, GUIDE_CWD=where), stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=120)
            with open(where, encoding="utf-8") as file:
                folder = file.read().strip()
            output = normalised(run.stdout.decode("utf-8", "replace"))
            if not pattern(expected).fullmatch(output):
                failures.append(f"{guide}:{number}: $ {command}\n--- the guide shows:\n" + "\n".join(expected)
                                + f"\n--- the tool printed (exit {run.returncode}):\n{output}")
    return failures, shown


def main():
    source, bin_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="guide-examples-") as scratch:
        failures, shown = [], []
        for guide in GUIDES:
            found, commands = run_guide(source, bin_dir, guide, scratch)
            failures += found
            shown += commands
    overview = subprocess.run([os.path.join(bin_dir, "tarvik"), "help"], stdout=subprocess.PIPE, check=True).stdout.decode()
    listed = re.findall(r"^  (\w+) ", overview.split("Commands:")[1], re.M)
    for command in listed:
        if not any(re.match(rf"tarvik {command}\b", line) for line in shown):
            failures.append(f"`tarvik {command}` has no example in {' or '.join(GUIDES)}")
    for failure in failures:
        print(failure)
    print(f"guide examples: {len(shown)} commands run, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
