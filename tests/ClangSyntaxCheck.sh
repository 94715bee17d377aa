#!/usr/bin/env bash
# Parses every source of the application layers (app/, platform/, dialogs/, main/) with Clang,
# with the build's own definitions, include paths and warning flags: a syntax and warning pass that
# generates no code, so that what compiles with the test build's GCC also compiles with Clang
# (the fuzz targets and their libraries are built with Clang alone).
# Usage: ClangSyntaxCheck.sh COMPILE_COMMANDS SOURCE_ROOT PYTHON [CLANG]
# Runs QUILLMAR_CLANG_CHECK_JOBS parses at a time (4 unless set). Exits 77 (skipped) when there
# is no Clang to run.
#
# Most of a parse is Qt's and the standard library's headers: the system headers that the
# sources of one set of compile flags include are precompiled once for that set, and every
# source of the set starts from them.
set -euo pipefail

commands=$1
root=${2%/}
python=$3
clang=${4:-clang++}
jobs=${QUILLMAR_CLANG_CHECK_JOBS:-4}

if ! command -v "$clang" >/dev/null 2>&1; then
  echo "no $clang on PATH: the Clang pass is skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes two lists of records, each record a build folder and a shell command ended by NULs:
# pch.list precompiles the system headers of each flag set, parse.list parses each source.
# GCC's own warning options are left for Clang to pass over; the sanitizers and the output file
# are dropped (no code is generated).
"$python" - "$commands" "$root" "$clang" "$work" <<'EOF'
import json, re, shlex, sys

commands, root, clang, work = sys.argv[1:5]
folders = tuple(root + "/" + folder + "/" for folder in ("app", "platform", "dialogs", "main"))
system_include = re.compile(r"^\s*#\s*include\s*(<[^>]+>)", re.MULTILINE)

sets = {}  # flags -> (sources with their build folders, system headers)
for entry in json.load(open(commands)):
    source = entry["file"]
    if not source.startswith(folders) or not source.endswith(".cpp"):
        continue
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    flags = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word not in ("-c", source) and not word.startswith("-fsanitize"):
            flags.append(word)
    flags += ["-Wno-unknown-warning-option"]
    sources, headers = sets.setdefault(tuple(flags), ([], {}))
    sources.append((entry["directory"], source))
    with open(source, encoding="utf-8") as text:
        for header in system_include.findall(text.read()):
            headers[header] = None

if not sets:
    sys.exit("no source of app/, platform/, dialogs/ or main/ in " + commands)

with open(work + "/pch.list", "w") as pch_list, open(work + "/parse.list", "w") as parse_list:
    for number, (flags, (sources, headers)) in enumerate(sets.items()):
        header = "%s/set%d.h" % (work, number)
        with open(header, "w") as text:
            text.writelines("#include %s\n" % name for name in headers)
        pch = header + ".pch"
        pch_list.write(work + "\0" + shlex.join([clang, *flags, "-x", "c++-header", header, "-o", pch]) + "\0")
        for folder, source in sources:
            parse_list.write(folder + "\0" +
                             shlex.join([clang, *flags, "-include-pch", pch, "-fsyntax-only", source]) + "\0")
EOF

# xargs answers 123 when any command failed; Clang has named the file and line on stderr.
run_all() {
  xargs -0 -r -n 2 -P "$jobs" sh -c 'cd "$0" && eval "$1"' <"$1"
}
if ! run_all "$work/pch.list"; then
  echo "Clang could not precompile the system headers of the application layers (see above)"
  exit 1
fi
if ! run_all "$work/parse.list"; then
  echo "Clang refuses a source of the application layers (see above)"
  exit 1
fi
echo "$(($(tr -cd '\0' <"$work/parse.list" | wc -c) / 2)) sources parse with $("$clang" --version | head -n 1)"
