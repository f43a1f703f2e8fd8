#!/usr/bin/env python3
"""Writes docs/BENCHMARKS.md from the results of scripts/bench.sh.

Reads the Google Benchmark JSON files of the native run (the median of the repetitions of
every figure) and the JSON lines of the Wine harness, and writes one table per question:
each figure, what it is compared with, the ratio, the goal and whether the run met it.

    report.py --results DIR --wine FILE --wine-status TEXT --machine FILE --command TEXT --out FILE

The results folder may also hold call profiles (callgrind_annotate --tree=calling listings,
profile_<name>.txt) of measured operations; each becomes a sentence of where the operation's
instructions go.
"""
import argparse
import datetime
import glob
import json
import os
import re
import sys

# Every row of the report: the benchmark, the counters of its two sides, how the ratio reads,
# and the goal (a bound on a value derived from the ratio) or None.
#   value: "overhead" -> ratio - 1 as a percentage; "ratio" -> the ratio itself
#   goal:  (comparison, bound) with comparison "<=" or ">="
ROWS = {
    "build": [
        # name, label, side a, side b, value, goal
        ("build/flat", "flat: 667 entries at level 0 (1 menu)", "builder", "bare", "overhead", ("<=", 20.0)),
        ("build/deep30", "30 levels deep: levels 0..29 repeated (645 menus)", "builder", "bare", "overhead", ("<=", 20.0)),
        ("build/alternating", "alternating: levels 0, 1, 0, 1, ... (334 menus)", "builder", "bare", "overhead", ("<=", 20.0)),
    ],
    "attach": [
        ("attach/deep30/10", "10 entries", "entries", "ten", "ratio", None),
        ("attach/deep30/100", "100 entries", "entries", "ten", "ratio", ("<=", 2.0)),
        ("attach/deep30/667", "667 entries", "entries", "ten", "ratio", ("<=", 2.0)),
    ],
    "property": [
        ("property/round_trip", "get MenuItems + set MenuIndex", "host", "bare", "ratio", None),
    ],
    "validate": [
        ("validate/100", "100 entries", "pairwise", "sorted", "ratio", None),
        ("validate/333", "333 entries", "pairwise", "sorted", "ratio", None),
        ("validate/667", "667 entries", "pairwise", "sorted", "ratio", (">=", 50.0)),
    ],
    "form": [
        ("form/save/667", "save, 667 entries", "host", "direct", "ratio", ("<=", 3.0)),
        ("form/load/667", "load, 667 entries", "host", "direct", "ratio", ("<=", 3.0)),
        ("form/save/0", "save, empty menu (for comparison)", "host", "direct", "ratio", None),
        ("form/load/0", "load, empty menu (for comparison)", "host", "direct", "ratio", None),
        ("form/save_synced/667", "save, 667 entries, vs a write made durable (fsync of the file and its folder)", "host", "direct", "ratio", ("<=", 2.5)),
        ("form/load_two_files/667", "load, 667 entries, vs a raw read of the form's own two files", "host", "direct", "ratio", None),
        ("form/controls/1000", "load, 1,000 controls, vs a raw read of the text file", "host", "direct", "ratio", None),
        ("form/controls/10000", "load, 10,000 controls, the same", "host", "direct", "ratio", None),
        ("form/controls/65000", "load, 65,000 controls, the same", "host", "direct", "ratio", None),
        ("form/real/load", "a large form of the real shape: load vs a raw read of its two files", "host", "direct", "ratio", ("<=", 3.0)),
        ("form/real/save", "the same form: save after a menu change vs a durable write of the same bytes", "host", "direct", "ratio", ("<=", 3.0)),
        ("form/controls_bare/1000", "load, 1,000 controls, vs making the same windows bare (CreateWindow)", "host", "bare", "ratio", ("<=", 1.5)),
        ("form/controls_bare/10000", "load, 10,000 controls, the same", "host", "bare", "ratio", ("<=", 1.5)),
        ("form/controls_bare/65000", "load, 65,000 controls, the same", "host", "bare", "ratio", ("<=", 1.5)),
        ("form/controls_save/1000", "save, 1,000 controls after a change to one, vs a durable write of the same bytes", "host", "direct", "ratio", None),
        ("form/controls_save/10000", "save, 10,000 controls, the same", "host", "direct", "ratio", None),
        ("form/controls_save/65000", "save, 65,000 controls, the same", "host", "direct", "ratio", None),
    ],
    "dialog": [
        ("dialog/fill", "filling the list (FILLLIST) vs 667 bare LB_ADDSTRING + LB_SETCURSEL sent to the list box", "fill", "bare", "ratio", ("<=", 1.5)),
        ("dialog/keystroke", "one keystroke's commit vs bare LB_DELETESTRING + LB_INSERTSTRING + LB_SETCURSEL", "keystroke", "bare", "ratio", None),
        ("dialog/ok", "OK (build and validate) before the change vs now: ratio = speed-up", "pairwise_ok", "ok", "ratio", None),
        ("dialog/ok_against_build", "OK (build and validate) vs building the list alone (BUILDLIST)", "ok", "build", "ratio", ("<=", 2.0)),
        ("dialog/ok_parts", "OK's two parts: BUILDLIST vs VALIDATEMENU", "build", "validate", "ratio", None),
    ],
}
WINE_ROWS = [
    ("build/flat", "flat (1 menu)", ("<=", 5.0)),
    ("build/deep30", "30 levels deep (645 menus)", ("<=", 5.0)),
    ("build/alternating", "alternating (334 menus)", ("<=", 5.0)),
]

# Why a goal is missed; shown only when the run misses the goal. The figures quoted are the
# run's own; {profile} is the call-graph profile that scripts/bench.sh takes of the benchmark.
MISSED_NOTES = {
    "form/load/667": (
        "Loading is not within 3 times of reading the bytes. Reading the {bytes} bytes from one file in the "
        "page cache into a buffer that exists takes {direct}. The host reads the form's two files (each "
        "opened without blocking, looked at with fstat and read once with its size known), then looks for a "
        "commit record and at the text file's identity, so that a save running meanwhile cannot hand it a "
        "mix (docs/FORM_FILES.md): about twice the calls of the one-file read, as the row against the form's "
        "own two files shows. The same form with an empty menu takes {empty} ({empty_ratio} times the "
        "one-file read): parsing the form text, making the form window, the control instance and its "
        "window. The 667 entries add {entries_cost}: the side file's read and the control's own load (a "
        "zero-filled block, then one VBReadFormFile copy from the host's view of the side file). {profile} "
        "Of these, only `TARVIKCTLPROC` and what it calls (the control's two VBReadFormFile calls and its "
        "list block) is the control's; the rest is the host's form loading, outside the control and the "
        "benchmarks."
    ),
    "form/save/667": (
        "Saving is not within 3 times of writing the bytes: a save is made durable and whole "
        "(docs/FORM_FILES.md): under a lock file, the form's two files are read and compared with what is to be "
        "written; the side file, the one that changes, is written under a fresh name, it and the kept text file "
        "are fsynced, it is renamed into place and the folder fsynced (a save that changes both files writes "
        "them and a commit record under fresh names, and fsyncs and renames all of them), where the direct "
        "write opens, writes and closes one file without fsync. The row against a write made durable (one file "
        "and its folder fsynced) shows what the protocol adds to durability itself."
    ),
    "form/controls_bare": (
        "Loading many controls is not within 1.5 times of making the same windows bare. The bare windows "
        "are of the controls' class, but with no control behind them their messages go to DefWindowProc "
        "after one probe of the window map; a loaded control's window is made with its control, so every "
        "message of its creation also runs through the host's window procedure, TARVIKCTLPROC and "
        "VBDefControlProc. Besides, the host reads each control's lines (a block that repeats the one "
        "before it byte for byte but for digits in its name and values, as almost every block of these "
        "forms does, is found with one compare of its bytes and recorded from that block's layout: this "
        "step's best case; a block whose lengths change is read line by line), checks them as the walk of "
        "the form's blocks meets them (names, kinds and ranges, the names unique; a run of blocks that "
        "repeat the one before has only its values and names checked, the names in a set of 8-byte slots "
        "fetched while the lines are checked), makes each instance and window in one step with room made "
        "for all of them at once, and records what a save right after the load would write, the control's "
        "menu record among it (asked from each control, in one write session held open; its writes are "
        "compared with the previous control's as they come, and controls whose values are equal byte for "
        "byte keep one record), so that a save rewrites only what changed. The time ratio is above the "
        "instruction ratio: only the host reads the file (the kernel's copy) and makes the load's system "
        "calls (the lock, the files' identities, the side file's name), which shows most at 1,000 "
        "controls, and its passes over the parse's arrays miss the cache where the bare windows' do not. "
        "The call profile above gives the shares."
    ),
    "form/real/load": (
        "Loading a large form of the real shape is not within 3 times of reading its two files. The code "
        "after the form's last End is never read, and other controls' blocks are scanned for their Begin, "
        "End, BeginProperty and EndProperty lines only (their property lines are read when a save or a tool "
        "asks); what is left is one pass over the form's blocks and a record of each structure line, each "
        "live control's checked properties and its instance and window. The call profile above gives the "
        "shares."
    ),
}


def load_native(results_dir):
    figures = {}
    context = None
    for path in sorted(glob.glob(os.path.join(results_dir, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        context = context or data.get("context")
        for b in data.get("benchmarks", []):
            if b.get("aggregate_name") != "median":
                continue
            if b.get("error_occurred"):
                figures[b["run_name"]] = {"error": b.get("error_message", "error")}
                continue
            figures[b["run_name"]] = b
        for b in data.get("benchmarks", []):
            if b.get("error_occurred") and b.get("run_name", b.get("name")) not in figures:
                figures[b.get("run_name", b["name"])] = {"error": b.get("error_message", "error")}
    return figures, context


def load_wine(path):
    figures = {}
    if path and os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line.startswith("{"):
                    row = json.loads(line)
                    figures[row["name"]] = row
    return figures


def duration(ns):
    if ns is None:
        return "-"
    if ns >= 1e6:
        return "%.2f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.1f µs" % (ns / 1e3)
    return "%.0f ns" % ns


def goal_text(value_kind, goal):
    if goal is None:
        return "-"
    comparison, bound = goal
    if value_kind == "overhead":
        return "overhead %s %g%%" % (comparison, bound)
    return "ratio %s %g" % (comparison, bound)


def judge(value, goal):
    if goal is None:
        return "-"
    comparison, bound = goal
    met = value <= bound if comparison == "<=" else value >= bound
    return "met" if met else "**not met**"


def native_table(figures, group):
    lines = []
    missed = []
    rows = ROWS[group]
    a_names = {r[2] for r in rows}
    b_names = {r[3] for r in rows}
    single = len(a_names) == 1 and len(b_names) == 1
    a_head = rows[0][2] if single else "a"
    b_head = rows[0][3] if single else "b"
    lines.append("| figure | %s | %s | ratio | goal | result |" % (a_head, b_head))
    lines.append("|---|---:|---:|---:|---|---|")
    for name, label, a, b, kind, goal in rows:
        f = figures.get(name)
        if f is None or "error" in f:
            why = f["error"] if f else "not run"
            lines.append("| %s | - | - | - | %s | **no figure** (%s) |" % (label, goal_text(kind, goal), why))
            if goal:
                missed.append(name)
            continue
        ratio = f["ratio"]
        a_cell = duration(f.get(a + "_ns"))
        b_cell = duration(f.get(b + "_ns"))
        if not single:
            a_cell = "%s: %s" % (a, a_cell)
            b_cell = "%s: %s" % (b, b_cell)
        if kind == "overhead":
            value = (ratio - 1) * 100
            ratio_cell = "%.3f (overhead %+.1f%%)" % (ratio, value)
        else:
            value = ratio
            ratio_cell = "%.2f" % ratio
        verdict = judge(value, goal)
        if verdict.startswith("**"):
            missed.append(name)
        lines.append("| %s | %s | %s | %s | %s | %s |" % (label, a_cell, b_cell, ratio_cell, goal_text(kind, goal), verdict))
    return lines, missed


def wine_table(figures, status):
    lines = []
    missed = []
    if not figures:
        lines.append("No figures under Wine in this run: %s" % status)
        return lines, ["wine"]
    lines.append("| figure | builder (median) | bare (median) | ratio | goal | result |")
    lines.append("|---|---:|---:|---:|---|---|")
    for name, label, goal in WINE_ROWS:
        f = figures.get(name)
        if f is None:
            lines.append("| %s | - | - | - | %s | **no figure** |" % (label, goal_text("overhead", goal)))
            missed.append(name)
            continue
        ratio = f["ratio"]
        value = (ratio - 1) * 100
        verdict = judge(value, goal)
        if verdict.startswith("**"):
            missed.append("wine " + name)
        lines.append("| %s | %s | %s | %.3f (overhead %+.1f%%) | %s | %s |" % (
            label, duration(f["builder_ns"]), duration(f["bare_ns"]), ratio, value, goal_text("overhead", goal), verdict))
    rounds = next(iter(figures.values())).get("rounds")
    lines.append("")
    lines.append("Each figure is the median of %s rounds; a round builds the tree once by each side, in turns of order." % rounds)
    return lines, missed


# The profile note names the largest stretches of the load: the functions of the host, the
# control and the window system, each counted with what it calls, as shares of
# host::Host::load_form's time. A function that is nearly all of the load (its callers'
# wrappers) says nothing and is left out; the shares nest, so they do not add up.
PROFILE_TOTAL = "host::Host::load_form"
PROFILE_OWN_CODE = ("host::", "tarvik::", "win16::", "sim::", "TARVIK")
PROFILE_WRAPPER_SHARE = 0.85
PROFILE_STRETCHES = 6


def load_profile(path):
    """The inclusive share (percent of all samples) of each symbol in a `perf report
    --children --sort symbol -g none --stdio` listing; empty when there is none."""
    shares = {}
    if not path or not os.path.exists(path):
        return shares
    line_pattern = re.compile(r"^\s*([0-9.]+)%\s+[0-9.]+%\s+\[[.k]\]\s+(.+?)\s*(?:\s-\s+-\s*)?$")
    with open(path) as f:
        for line in f:
            m = line_pattern.match(line)
            if m:
                shares.setdefault(m.group(2).strip(), float(m.group(1)))
    return shares


def profile_sentence(shares):
    total = shares.get(PROFILE_TOTAL)
    if not total:
        return "No profile was taken in this run (scripts/bench.sh takes one with perf when perf can record)."
    parts = sorted(((share / total, symbol) for symbol, share in shares.items()
                    if symbol.startswith(PROFILE_OWN_CODE) and symbol != PROFILE_TOTAL
                    and share / total < PROFILE_WRAPPER_SHARE), reverse=True)[:PROFILE_STRETCHES]
    listed = "; ".join("`%s` %.0f%%" % (symbol, 100.0 * share) for share, symbol in parts)
    return ("In a call-graph profile (perf) of this benchmark taken in this run, the largest stretches of the "
            "host's load_form, each with what it calls (they nest): " + listed + ".")


# Call profiles: instruction counts (callgrind, collected only inside one function) of a
# measured operation, by what the function calls directly and, for its larger calls, what
# those call in turn. Every entry: (profile name, the function, what it is in words, group).
CALL_PROFILES = [
    ("ok", "on_ok", "one OK", "dialog"),
    ("fill", "TARVIK::FILLLIST", "one fill of the list", "dialog"),
    ("load", "read_form_files", "loads of a form of 10,000 Tarvik controls", "form"),
    ("real_load", "read_form_files", "loads of the large form of the real shape", "form"),
]
SYSCALLS_SHOWN = 6
CALL_SHARE_SHOWN = 0.03  # calls below this share of the whole are left out
CALL_SHARE_OPENED = 0.15  # calls above it are broken down one level further


def short_function(text):
    """`ns::Class::name` of a callgrind_annotate function column, without the file, the
    arguments, the object and the recursion marks."""
    text = text.split(":", 1)[1] if text.startswith(("???:", "./", "/")) else text
    text = re.sub(r"\s*\[[^\]]*\]\s*$", "", text)
    text = text.replace("(anonymous namespace)::", "")
    text = re.sub(r"\(.*$", "", text)
    while re.search(r"<[^<>]*>", text):
        text = re.sub(r"<[^<>]*>", "", text)
    text = re.sub(r"'\d+$", "", text.strip())
    for prefix in ("tarvik::", "win16::", "sim::", "host::"):
        if text.startswith(prefix) and text.count("::") >= 1:
            text = text[len(prefix):]
            break
    return text


def load_call_profile(path):
    """{function: (self, {callee: inclusive})} of a --tree=calling listing, and the total."""
    functions = {}
    total = 0
    if not os.path.exists(path):
        return functions, total
    line_pattern = re.compile(r"^\s*([0-9,]+)\s+\(\s*[0-9.]+%\)\s+([*>])\s+(.*?)(?:\s+\(([0-9,]+)x\))?\s+\[[^\]]*\]\s*$")
    current = None
    with open(path) as f:
        for line in f:
            if "PROGRAM TOTALS" in line:
                total = int(line.split()[0].replace(",", ""))
                continue
            m = line_pattern.match(line)
            if not m:
                if not line.strip() or "*" in line:
                    current = None  # a block ends, or one begins that cannot be read
                continue
            cost = int(m.group(1).replace(",", ""))
            name = short_function(m.group(3))
            if m.group(2) == "*":
                current = name
                own, callees = functions.get(name, (0, {}))
                functions[name] = (own + cost, callees)
            elif current is not None:
                callees = functions[current][1]
                callees[name] = callees.get(name, 0) + cost
    return functions, total


def function_total(functions, name):
    own, calls = functions.get(name, (0, {}))
    return own + sum(cost for callee, cost in calls.items() if callee != name)


def call_breakdown(functions, name, whole, depth, share=1.0):
    """The calls of `name` and its own code as shares of `whole`; `share` is the part of
    `name`'s instructions that this place in the tree stands for (a function called from
    several places has its calls shared out among them). A call that is nearly all of its
    caller (a wrapper) is passed through and named before the breakdown."""
    passed = []
    while True:
        own, callees = functions.get(name, (0, {}))
        total = function_total(functions, name)
        top = max(((cost, callee) for callee, cost in callees.items() if callee != name), default=None)
        if not top or not total or top[0] < PROFILE_WRAPPER_SHARE * total or not function_total(functions, top[1]):
            break
        share *= min(1.0, top[0] / function_total(functions, top[1]))
        passed.append(top[1])
        name = top[1]
    own, callees = functions.get(name, (0, {}))
    own *= share
    parts = sorted(((cost * share, callee) for callee, cost in callees.items() if callee != name), reverse=True)
    listed = []
    for cost, callee in parts:
        if cost < CALL_SHARE_SHOWN * whole:
            continue
        text = "`%s` %.0f%%" % (callee, 100.0 * cost / whole)
        callee_total = function_total(functions, callee)
        if depth > 0 and cost >= CALL_SHARE_OPENED * whole and functions.get(callee, (0, {}))[1] and callee_total:
            inner = call_breakdown(functions, callee, whole, depth - 1, min(1.0, cost / callee_total))
            if inner:
                text += " (of which " + inner + ")"
        listed.append(text)
    if own >= CALL_SHARE_SHOWN * whole:
        listed.append("its own code %.0f%%" % (100.0 * own / whole))
    text = ", ".join(listed)
    if passed and text:
        text = "through " + ", ".join("`%s`" % p for p in passed) + ": " + text
    return text


def call_profile_sentences(results_dir, group):
    sentences = []
    for profile, function, what, in_group in CALL_PROFILES:
        if in_group != group:
            continue
        functions, total = load_call_profile(os.path.join(results_dir, "profile_%s.txt" % profile))
        if not total or function not in functions:
            sentences.append("Where %s's time goes: no call profile in this run (scripts/bench.sh takes one with valgrind's "
                             "callgrind when it is installed)." % function)
            continue
        sentences.append("Where the time of `%s` goes in %s (callgrind, instructions counted inside it over this run's "
                         "calls, {:,} in all; the shares are of the whole and nest): %s.".format(total) % (
                             function, what, call_breakdown(functions, function, total, 1)))
    return sentences


def syscall_sentence(results_dir):
    """The save's system calls from `strace -c -w` over a short run of form/save/667 (the
    saves and the plain writes beside them)."""
    listing = os.path.join(results_dir, "syscalls_save.txt")
    if not os.path.exists(listing):
        return "Where the save's time goes: no count of its system calls in this run (scripts/bench.sh takes one with strace)."
    rows = []
    row_pattern = re.compile(r"^\s*([0-9.]+)\s+([0-9.]+)\s+([0-9]+)\s+([0-9]+)\s+(?:[0-9]+\s+)?(\w+)\s*$")
    with open(listing) as f:
        for line in f:
            m = row_pattern.match(line)
            if m and m.group(5) != "total":
                rows.append((float(m.group(1)), int(m.group(3)), int(m.group(4)), m.group(5)))
    if not rows:
        return "Where the save's time goes: the count of its system calls could not be read."
    rows.sort(reverse=True)
    listed = "; ".join("`%s` %.0f%% (%s calls, %s each)" % (name, share, "{:,}".format(calls), duration(usecs * 1e3))
                       for share, usecs, calls, name in rows[:SYSCALLS_SHOWN])
    return ("Where the save's time goes (strace -c -w: the wall-clock time in each system call over a short run of "
            "`form/save/667`, the saves and the plain writes beside them, slowed by the tracing): %s." % listed)


def missed_note(name, figures, shares=None):
    text = MISSED_NOTES.get(name, MISSED_NOTES.get(name.rsplit("/", 1)[0]))
    if text is None:
        return None
    f = figures.get(name, {})
    empty = figures.get(name.replace("/667", "/0"), {})
    direct_ns = f.get("direct_ns") or 0
    empty_ns = empty.get("host_ns") or 0
    values = {
        "bytes": "{:,}".format(int(f.get("bytes", 0))),
        "direct": duration(direct_ns),
        "empty": duration(empty_ns),
        "empty_ratio": "%.1f" % (empty_ns / direct_ns) if direct_ns else "-",
        "entries_cost": duration((f.get("host_ns") or 0) - empty_ns),
        "profile": profile_sentence(shares or {}),
    }
    return text.format(**values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--wine", default="")
    parser.add_argument("--wine-status", default="")
    parser.add_argument("--profile", default="", help="perf report listing of the 667-entry load")
    parser.add_argument("--machine", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--repetitions", default="")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    figures, context = load_native(args.results)
    wine = load_wine(args.wine)
    with open(args.machine) as f:
        machine = [line.rstrip("\n") for line in f if line.strip()]

    out = []
    out.append("# Benchmarks")
    out.append("")
    out.append("Written by `%s` on %s; do not edit by hand. Every figure below comes from that run." % (
        args.command, datetime.datetime.now().strftime("%Y-%m-%d %H:%M")))
    out.append("")
    out.append("## Machine")
    out.append("")
    for line in machine:
        out.append("- " + line)
    if context:
        out.append("- load average when the native run began: %s" % ", ".join("%.2f" % x for x in context.get("load_avg", [])))
    out.append("")
    out.append("## How the figures are taken")
    out.append("")
    out.append("- Native figures: Google Benchmark programs (`tests/benchmarks/*_bench.cpp`, built in a Release "
               "configuration in `build-bench`) on the headless window system. Every figure is a pair measured "
               "side by side: within one benchmark each iteration runs the operation and its baseline, in turns "
               "of order, so that a change in the machine's speed touches both alike. Each side times only its "
               "own stretch with the steady clock; what an iteration does besides (destroying the menus it made, "
               "closing the form it loaded, emptying the list box) is left out. A figure is the mean time of one "
               "operation; the table shows the median over %s repetitions." % (args.repetitions or "the"))
    out.append("- Wine figures: Google Benchmark is not available for MinGW, so `tests/benchmarks/wine/builder_timing.cpp` "
               "(cross-built in `build-benchwin32`, run under `wine` with the Win32 adapter) times the same two "
               "workloads with QueryPerformanceCounter, alternately, and reports medians.")
    out.append("- The bare menu calls are the builder's own calls: after one build the tree is read back "
               "(GetMenuItemCount, GetMenuState, GetSubMenu, GetMenuString, GetMenuItemID) into a plan of "
               "CreatePopupMenu and AppendMenu calls in the builder's order, which a loop replays; before "
               "timing, the replayed tree is checked to equal the built one. The overhead is the builder's own "
               "work: reading the list, deciding each entry's kind, the recursion.")
    out.append("- No test asserts a time. The benchmark programs check their workloads (the same tree, every "
               "entry loaded, no message shown, nothing left behind) and report an error instead of a figure "
               "when a check fails.")
    out.append("")

    all_missed = []
    sections = [
        ("1. Building the pop-up tree (667 entries), sim", "build",
         "TARVIK::BUILDMENU against the same CreatePopupMenu / AppendMenu calls made bare on the sim. Goal: overhead at most 20%."),
        ("1c. The sim's menus: attaching submenus, 30 levels deep", "attach",
         "The CreatePopupMenu and AppendMenu calls that build a list whose entries run 30 levels deep "
         "(levels 0..29 repeated), replayed bare on the sim, for 10, 100 and 667 entries: the time per entry "
         "against the time per entry for 10 entries, side by side. AppendMenu checks that a submenu does not "
         "hold its new parent by walking up from the parent, not through the submenu's tree. Goal: a ratio "
         "of at most 2, a build linear in the entries."),
        ("2. One property round trip", "property",
         "host::get_property(MenuItems) and host::set_property(MenuIndex) through the host, the loaded module and "
         "TARVIKCTLPROC, against the same two messages (VBM_GETPROPERTY, VBM_SETPROPERTY) sent to TARVIKCTLPROC "
         "directly. The control holds 667 entries. Times are for one round trip (both calls)."),
        ("3. Validation of a menu with unique names", "validate",
         "TARVIK::VALIDATEMENU (names sorted once by the platform's lstrcmp) against the pairwise form it replaced "
         "(every name compared with every other), on the same menu, side by side. Ratio = speed-up. Goal at 667 "
         "entries: at least 50 times faster."),
        ("4. Saving and loading a form with 667 entries", "form",
         "Form::save and Host::load_form (design mode) through the host and the loaded module, against writing "
         "and reading the same number of bytes to and from one file directly (fopen, fwrite/fread, fclose). Goal: within 3 times. "
         "The load checks that the loaded control holds every entry, with no load warning. Every timed save "
         "follows a change made outside the timed stretch (one entry's checked flag in turn, which changes the "
         "side file and not the text; with an empty menu, the form's caption), since a save rewrites only a file "
         "whose bytes change; the save checks that the files still hold every entry. The save beside a "
         "write made durable (fopen, fwrite, fsync of the file, fsync of its folder): goal within 2.5 times. The "
         "load beside a raw read of the form's two files, for comparison. Forms of 1,000 to 65,000 Tarvik "
         "controls (no side file) beside a raw read of their text, for comparison, and beside making the same "
         "windows bare: the form's window and every control's, each of the class, text, style, place and size "
         "that the load gave it, read back from a loaded form and replayed with CreateWindow, the controls' by "
         "their class's atom as the host makes them (checked to make the same windows before timing); goal within 1.5 times at every size, with the time per control "
         "below the table. The same forms loaded and saved after a change to the last control's Top beside a "
         "durable write of the same bytes, for comparison (the save checks that the text is the loaded one with "
         "that Top, byte for byte). A large form of the real shape (tests/benchmarks/real_form.h: the newer dialect "
         "with CRLF line ends, 1,040 other controls three deep in frames and picture boxes, Font blocks, "
         "side-file data of other controls, a native menu, 5 Tarvik controls inside containers, two of "
         "them a control array, and 20,000 lines of code after the form): its load beside a raw read of its "
         "two files, and a save after a change to one Tarvik control's menu (which rewrites the side file "
         "alone and keeps the text) beside a durable write of both files' bytes; goal within 3 times each. The load checks that the five controls are live with their "
         "menus and no warning; the save, that every byte before the first Tarvik control and from the "
         "form's last line on is kept."),
        ("5. The design dialog with 667 lines", "dialog",
         "The DESIGN dialog in the sim with TARVIK::DLGPROC; the 667 lines come from a 30-level menu. The fill's bare calls go to the list box's handle (SendMessage), as the fill sends them. OK runs through "
         "the dialog procedure (WM_COMMAND IDOK): it builds the candidate, reading every line once (the checks "
         "for a blank line with entries behind it and for more than 667 entries work from that read), validates "
         "it and, with no control to store into, frees it and keeps the dialog open. BUILDLIST, its baseline, "
         "is that same read of the lines alone."),
    ]
    for title, group, text in sections:
        out.append("## " + title)
        out.append("")
        out.append(text)
        out.append("")
        lines, missed = native_table(figures, group)
        out.extend(lines)
        out.append("")
        for sentence in call_profile_sentences(args.results, group):
            out.append(sentence)
            out.append("")
        if group == "form":
            out.append(syscall_sentence(args.results))
            out.append("")
            sizes = [(n, figures.get(n, {}).get("bytes")) for n in ("form/save/667", "form/save/0")]
            if all(size for _, size in sizes):
                out.append("The form's two files hold {:,} bytes with 667 entries and {:,} bytes with an empty menu.".format(
                    int(sizes[0][1]), int(sizes[1][1])))
                out.append("")
            for side, what in (("host", "The load's time per control"), ("bare", "The bare windows' time per control, the same runs")):
                per_control = []
                for n in (1000, 10000, 65000):
                    ns = figures.get("form/controls_bare/%d" % n, {}).get(side + "_ns")
                    if ns:
                        per_control.append("%s at %s controls" % (duration(ns / n), "{:,}".format(n)))
                if per_control:
                    out.append(what + ": " + ", ".join(per_control) + ".")
                    out.append("")
        if group == "build":
            out.append("### 1b. The same, under Wine (Win32 adapter)")
            out.append("")
            out.append("Goal: overhead at most 5%.")
            out.append("")
            wine_lines, wine_missed = wine_table(wine, args.wine_status)
            out.extend(wine_lines)
            out.append("")
            missed += wine_missed
        all_missed += missed

    out.append("## Goals")
    out.append("")
    if not all_missed:
        out.append("Every goal was met in this run.")
    else:
        given = set()
        for name in all_missed:
            if name == "wine":
                out.append("- Building under Wine: no figure in this run (%s)." % args.wine_status)
                continue
            note = missed_note(name, figures, load_profile(args.profile))
            if note in given:
                note = "The same as the row above."
            given.add(note)
            out.append("- `%s` not met.%s" % (name, (" " + note) if note else ""))
    out.append("")
    out.append("## Notes")
    out.append("")
    out.append("- Names are equal for the validation when the platform's lstrcmp answers 0, and its collation "
               "treats some different byte strings as equal (\"ae\" and \"\\xe6\", a soft hyphen weighs nothing), "
               "so the names cannot be hashed by their bytes without changing verdicts. The validation sorts the "
               "entry indices by lstrcmp once (a merge sort, n log n comparisons) and marks neighbours that "
               "compare equal; that is not linear in the comparisons, but n entries need about n log2 n lstrcmp "
               "calls for the sort and n - 1 for the neighbours, where the pairwise form makes one for every "
               "ordered pair, n (n - 1); the table above gives the times. The sort's arrays live on the stack (a list longer than a block can "
               "hold, which OK never builds, is checked name against name), so validation allocates nothing. "
               "tests/designer/validate_equivalence_test.cpp proves the same verdict, message and failing line "
               "as the pairwise form over 2,000 random menus whose names include pairs that are equal for the "
               "collation but not in bytes. The sim's lstrcmp compares without allocating, in one walk that "
               "begins at the first byte where the two strings differ and settles the primary, accent and "
               "capital levels together (tests/platform/collation_test.cpp holds it to the levels compared "
               "one after another).")
    out.append("- Debian's Google Benchmark library is built without optimisation and says so in its output; "
               "the figures are timed by the programs themselves around the measured stretch, so this does "
               "not touch them.")
    out.append("- The Release configuration adds -Wno-restrict: GCC 12 at -O3 reports a false -Wrestrict in a "
               "std::string copy of platform/sim, which would stop the build under -Werror.")
    out.append("")

    with open(args.out, "w") as f:
        f.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
