#!/usr/bin/env python3
"""Checks every quoted #include of the source tree against the layer table of docs/DESIGN.md.

Usage: check_includes.py SOURCE_ROOT

The table (the rows after the line "<!-- include-layers -->") names, per folder, the folders
its files may include; `*` allows any. A file belongs to the longest folder of the table that
holds it and may always include files of its own folder. The check fails on an include the
table does not allow, on a source file outside every folder of the table, and on a cycle of
includes between files (a header reached again from itself).
"""

import os
import re
import sys

MARKER = "<!-- include-layers -->"
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".rc")
SKIPPED_DIRS = {".git", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TABLE_ROW = re.compile(r"^\|(.*)\|(.*)\|\s*$")
FOLDER = re.compile(r"`([^`]+)`")


def read_table(design_path):
    """{folder: set of folders it may include}, folders ending in '/'; '*' for any."""
    try:
        lines = open(design_path, encoding="utf-8").read().splitlines()
    except OSError as error:
        raise SystemExit(f"check_includes: cannot read {design_path}: {error.strerror}")
    if MARKER not in lines:
        raise SystemExit(f"check_includes: {design_path} has no line {MARKER}")
    table = {}
    for line in lines[lines.index(MARKER) + 1:]:
        if not line.startswith("|"):
            if table:
                break
            continue
        row = TABLE_ROW.match(line)
        folders = FOLDER.findall(row.group(1)) if row else []
        if len(folders) != 1:
            continue  # the heading and the rule line
        table[folders[0]] = set(FOLDER.findall(row.group(2)))
    if not table:
        raise SystemExit(f"check_includes: no table rows after {MARKER} in {design_path}")
    for folder, allowed in table.items():
        for name in allowed | {folder}:
            if name != "*" and not name.endswith("/"):
                raise SystemExit(f"check_includes: '{name}' in the table is not a folder ending in '/'")
            if name != "*" and name not in table:
                raise SystemExit(f"check_includes: '{name}' is allowed for {folder} but has no row of its own")
    return table


def folder_of(path, table):
    """The longest folder of the table that holds path, or None."""
    best = None
    for folder in table:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        top = relative.split(os.sep)[0]
        if top in SKIPPED_DIRS or top.startswith("build"):
            subdirs[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.normpath(os.path.join(relative, name))
                yield path.replace(os.sep, "/")


def resolve(root, including, name):
    """The tree path an include names: beside the including file or in one of the folders
    above it, else from the root. An include found nowhere (a generated header) is taken by
    the path it is written with."""
    folder = os.path.dirname(including)
    while folder:
        candidate = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
        folder = os.path.dirname(folder)
    return os.path.normpath(name).replace(os.sep, "/")


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, resolve(root, path, match.group(1)), match.group(1)


def find_cycle(graph):
    """One include cycle as a list of paths (first == last), or None."""
    state = {}  # path -> 1 on the current walk, 2 done
    for start in sorted(graph):
        if start in state:
            continue
        stack = [(start, iter(sorted(graph.get(start, ()))))]
        state[start] = 1
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                stack.pop()
            elif state.get(child) == 1:
                walk = [n for n, _ in stack]
                return walk[walk.index(child):] + [child]
            elif child not in state and child in graph:
                state[child] = 1
                stack.append((child, iter(sorted(graph[child]))))
    return None


def check(root):
    table = read_table(os.path.join(root, "docs", "DESIGN.md"))
    problems = []
    graph = {}
    for path in sorted(source_files(root)):
        folder = folder_of(path, table)
        if folder is None:
            problems.append(f"{path}: outside every folder of the layer table in docs/DESIGN.md")
            continue
        allowed = table[folder]
        graph[path] = set()
        for number, target, written in includes_of(root, path):
            graph[path].add(target)
            target_folder = folder_of(target, table)
            if target_folder == folder or "*" in allowed:
                continue
            if target_folder not in allowed:
                where = target_folder or "a folder outside the table"
                problems.append(f"{path}:{number}: includes \"{written}\": {folder} may not include {where}")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("include cycle: " + " -> ".join(cycle))
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_includes.py SOURCE_ROOT", file=sys.stderr)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
