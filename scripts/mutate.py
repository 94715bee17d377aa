#!/usr/bin/env python3
"""Mutation testing for developers: do the tests notice when the code changes?

Applies one small change at a time to the chosen source files (a comparison flipped, a logical
operator swapped, an arithmetic sign turned, a constant moved, true for false), rebuilds only the
test executables of the file's folder (and, with --above, of every folder above it), runs them
with a time-out and reports which changes no test caught: each survivor is a line whose
behaviour no assertion pins down. A build that fails or a run that times out counts as caught.

Usage:
  scripts/mutate.py cnc/GCNCMillPasses.cpp modeler/GSnap.cpp --seed 7 --count 40
  scripts/mutate.py cncconfig/GCNCCodeWriter.cpp --lines 530-550 --list

The sources are restored after every mutant (also on Ctrl+C). The build directory
(default build/mutate, a Release build without sanitizers) is configured on first use.
It is a tool for developers; the test command does not run it.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Library folders from the bottom layer up, and the test executable of each.
LAYERS = ["kernel", "model", "modeler", "cncconfig", "cnc", "shapes", "tools"]
TEST_TARGETS = {layer: f"{layer}_tests" for layer in LAYERS}

# Binary operators are written with a space on each side (clang-format), which tells them
# apart from template brackets, shifts, arrows and unary signs.
SWAPS = [
    (" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "),
    (" == ", " != "), (" != ", " == "),
    (" && ", " || "), (" || ", " && "),
    (" + ", " - "), (" - ", " + "), (" * ", " / "), (" / ", " * "),
    (" += ", " -= "), (" -= ", " += "), (" | ", " & "), (" & ", " | "),
    # A condition negated, or a negation dropped.
    ("if (", "if (!"), ("while (", "while (!"), ("(!", "("), (" !", " "),
]
WORD_SWAPS = [(r"\btrue\b", "false"), (r"\bfalse\b", "true")]
NUMBER = re.compile(r"(?<![\w.])(\d+\.\d*|\d*\.\d+|\d+)(?:e[+-]?\d+)?(?![\w.])")


@dataclass
class Mutant:
    path: str    # relative to the project root
    line: int    # 1-based
    column: int  # 0-based offset in the line
    before: str
    after: str

    def describe(self):
        return f"{self.path}:{self.line}: '{self.before.strip()}' -> '{self.after.strip()}'"


def code_part(line):
    """The line without its comment and with string and character literals blanked, so that
    mutations never land inside them (same length, so offsets stay valid)."""
    out = []
    i = 0
    quote = None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out.append("  ")
                i += 2
                continue
            out.append(" " if c != quote else c)
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def moved_constant(text):
    if "." in text or "e" in text.lower():
        value = float(text)
        return repr(value * 1.5 if value != 0.0 else 0.5)
    value = int(text)
    return "1" if value == 0 else "0" if value == 1 else str(value + 1)


def mutants_of(path, lines_wanted):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    in_block_comment = False
    for number, raw in enumerate(lines, start=1):
        if lines_wanted and number not in lines_wanted:
            continue
        stripped = raw.strip()
        if in_block_comment:
            if "*/" in stripped:
                in_block_comment = False
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if not stripped or stripped.startswith("#") or stripped.startswith("//"):
            continue
        code = code_part(raw)
        for old, new in SWAPS:
            start = 0
            while (at := code.find(old, start)) >= 0:
                start = at + 1
                if old.endswith("!") and code[at + len(old):at + len(old) + 1] == "=":
                    continue  # the inequality operator, not a negation
                found.append(Mutant(path, number, at, old, new))
        for pattern, new in WORD_SWAPS:
            for match in re.finditer(pattern, code):
                found.append(Mutant(path, number, match.start(), match.group(0), new))
        for match in NUMBER.finditer(code):
            text = match.group(0)
            found.append(Mutant(path, number, match.start(), text, moved_constant(text)))
    return found


def apply(mutant, original):
    lines = original.split("\n")
    line = lines[mutant.line - 1]
    assert line[mutant.column:mutant.column + len(mutant.before)] == mutant.before
    lines[mutant.line - 1] = line[:mutant.column] + mutant.after + line[mutant.column + len(mutant.before):]
    return "\n".join(lines)


def targets_for(path, above):
    layer = path.split("/")[0]
    if layer not in TEST_TARGETS:
        sys.exit(f"{path}: not in a library folder with tests ({', '.join(LAYERS)})")
    index = LAYERS.index(layer)
    layers = LAYERS[index:] if above else [layer]
    return [TEST_TARGETS[name] for name in layers]


def ensure_build(build_dir):
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        return
    launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"] if shutil.which("ccache") else []
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUILLMAR_BENCH=OFF", "-DQUILLMAR_WERROR=OFF", *launcher], check=True,
                   stdout=subprocess.DEVNULL)


def build(build_dir, targets, jobs):
    result = subprocess.run(["cmake", "--build", build_dir, "--target", *targets, "-j", str(jobs)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode == 0


def executable(build_dir, target):
    layer = target[: -len("_tests")]
    return os.path.join(build_dir, "tests", layer, target)


def run_tests(build_dir, targets, timeout, gtest_filter):
    """True when every executable passes within the time-out."""
    for target in targets:
        command = [executable(build_dir, target), "--gtest_brief=1"]
        if gtest_filter:
            command.append(f"--gtest_filter={gtest_filter}")
        try:
            result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    timeout=timeout, cwd=os.path.join(build_dir, "tests"))
        except subprocess.TimeoutExpired:
            return False
        if result.returncode != 0:
            return False
    return True


def parse_lines(text):
    wanted = set()
    for part in text.split(","):
        if "-" in part:
            first, last = part.split("-")
            wanted.update(range(int(first), int(last) + 1))
        elif part:
            wanted.add(int(part))
    return wanted


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="+", help="source files, relative to the project root")
    parser.add_argument("--seed", type=int, default=1, help="seed of the sample of mutants (default 1)")
    parser.add_argument("--count", type=int, default=0, help="mutants to try in all (default: every one)")
    parser.add_argument("--lines", default="", help="only these lines, e.g. 120-140,305")
    parser.add_argument("--above", action="store_true", help="also run the tests of every folder above")
    parser.add_argument("--filter", default="", help="gtest filter for the runs")
    parser.add_argument("--timeout", type=float, default=300.0, help="seconds per test executable")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "mutate"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    args = parser.parse_args()

    wanted = parse_lines(args.lines)
    mutants = []
    for path in args.files:
        mutants.extend(mutants_of(os.path.relpath(os.path.join(ROOT, path), ROOT), wanted))
    random.Random(args.seed).shuffle(mutants)
    if args.count:
        mutants = mutants[: args.count]
    mutants.sort(key=lambda m: (m.path, m.line, m.column))
    if args.list:
        for mutant in mutants:
            print(mutant.describe())
        return 0

    ensure_build(args.build_dir)
    targets_by_file = {path: targets_for(path, args.above) for path in {m.path for m in mutants}}
    for targets in targets_by_file.values():
        if not build(args.build_dir, targets, args.jobs) or not run_tests(args.build_dir, targets,
                                                                           args.timeout, args.filter):
            sys.exit("the tests do not pass on the unchanged code: nothing to measure")

    killed, survived = [], []
    started = time.monotonic()
    for count, mutant in enumerate(mutants, start=1):
        full = os.path.join(ROOT, mutant.path)
        with open(full, encoding="utf-8") as f:
            original = f.read()
        targets = targets_by_file[mutant.path]
        try:
            with open(full, "w", encoding="utf-8") as f:
                f.write(apply(mutant, original))
            caught = not build(args.build_dir, targets, args.jobs) or not run_tests(
                args.build_dir, targets, args.timeout, args.filter)
        finally:
            with open(full, "w", encoding="utf-8") as f:
                f.write(original)
        (killed if caught else survived).append(mutant)
        print(f"[{count}/{len(mutants)}] {'killed  ' if caught else 'SURVIVED'} {mutant.describe()}", flush=True)

    # Leave the build matching the sources again.
    for targets in targets_by_file.values():
        build(args.build_dir, targets, args.jobs)
    total = len(killed) + len(survived)
    print(f"\n{len(killed)} of {total} mutants killed"
          f" ({100.0 * len(killed) / total if total else 0.0:.0f} %), seed {args.seed},"
          f" {time.monotonic() - started:.0f} s")
    for mutant in survived:
        print(f"  survived: {mutant.describe()}")
    return 0 if not survived else 1


if __name__ == "__main__":
    sys.exit(main())
