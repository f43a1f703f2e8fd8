#!/usr/bin/env python3
"""Writes a script's figures into a document: the lines read from standard input replace
those between the lines `<!-- begin NAME -->` and `<!-- end NAME -->` of FILE, so that a
figure in the docs is the one the script last measured, never typed in.

  doc_table.py FILE NAME < lines
"""
import os
import sys


def main():
    path, name = sys.argv[1], sys.argv[2]
    begin, end = f"<!-- begin {name} -->", f"<!-- end {name} -->"
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    try:
        first = lines.index(begin)
        last = lines.index(end, first)
    except ValueError:
        print(f"doc_table.py: {path} has no {begin} ... {end} block", file=sys.stderr)
        return 1
    new = sys.stdin.read().rstrip("\n").split("\n")
    lines[first + 1:last] = new
    with open(path + ".tmp", "w", encoding="utf-8") as file:
        file.write("\n".join(lines))
    os.replace(path + ".tmp", path)
    print(f"doc_table.py: wrote {name} in {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
