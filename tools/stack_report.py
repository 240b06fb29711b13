#!/usr/bin/env python3
"""Stack frames of the shading methods, from the .su files GCC writes with -fstack-usage.

    tools/stack_report.py [BUILD_DIR] [--top N] [--all]

Prints every shading method of every class (shade, transmission, transfer, sample,
specularity, illumination) and every other function that runs at shading time (all of them are
passed the host's IShaderAPI or the ShadeState: the shared f_* routines, the clipping test, the
pipeline templates a class's methods forward to), largest frame first, with
the number of whole tangent frames (SLArray<Vec3f>, 3076 bytes) the frame has room for: a
method that needs one frame on its stack shows 1, and a larger count than the method needs
points at a frame copied or kept twice. The column "fills, copies" lists the block operations in
the function's code (rep stos, rep movs, calls of memset, memcpy, memmove, from the disassembly
of liboxa_shaders.so; "?" where a function is not found there by name): how a whole tangent
frame is zeroed or copied, so a shading function should have none. Then the N largest frames of the library overall.

A frame is the function's own (with any part GCC split off it): callees that were not inlined
have frames of their own, listed under their own names. The .su files exist for GCC builds only.
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAME_BYTES = 3076  # sizeof(SLArray<Vec3f>): a count and 256 Vec3f
METHOD = re.compile(
    r"::(shade|transmission|transfer|sample|specularity|illumination)"
    r"\((oxa::)?IShaderAPI\*, (oxa::)?ShadeState&\) const$"
)
SHADING_TIME = re.compile(r"\(.*\b(IShaderAPI\*|ShadeState&)")


def read_frames(build_dir):
    """(function, bytes, qualifier, source) for every function of the library's objects."""
    frames = []
    for dirpath, _, files in os.walk(os.path.join(build_dir, "src")):
        for name in files:
            if not name.endswith(".su"):
                continue
            entries = []
            with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                for line in f:
                    parts = line.rstrip("\n").split("\t")
                    if len(parts) != 3:
                        continue
                    where, size, qualifier = parts
                    # "file:line:col:function"; the function itself may hold colons.
                    m = re.match(r"^(.*?):(\d+):(\d+):(.*)$", where)
                    if m:
                        entries.append([m.group(4), int(size), qualifier, m.group(1), m.group(2),
                                        m.group(3)])
            # A part GCC split off a function is listed under a number at the same place; the
            # function calls it, so its frame is added to the function's where the place names
            # one function only.
            named = [e for e in entries if not re.match(r"^\d+\(", e[0])]
            for e in entries:
                if e in named:
                    continue
                same = [n for n in named if n[3:] == e[3:]]
                if len(same) == 1:
                    same[0][1] += e[1]
                    same[0][2] += ", with a split-off part"
                else:
                    e[0] = "(a part split off a function at this place)" + e[0][e[0].index("("):]
                    named.append(e)
            for e in named:
                source = "%s:%s" % (os.path.relpath(e[3], ROOT), e[4])
                frames.append((e[0], e[1], e[2], source))
    return frames


BLOCK_OP = re.compile(r"\b(rep stos\w*|rep movs\w*|call\s+\w+ <(memset|memcpy|memmove)@plt>)")


def key(function):
    """A name both the .su files and the disassembly agree on: no template arguments."""
    name = re.sub(r" \[with .*\]$", "", function).replace("(anonymous namespace)", "{anonymous}")
    name = short(re.sub(r" \[clone [^]]*\]", "", name))
    while True:
        stripped = re.sub(r"<[^<>]*>", "", name)
        if stripped == name:
            return name
        name = stripped


def block_ops(build_dir):
    """{function key: [block operations]} for every function in the disassembly of the shared
    library (an empty list for one with none)."""
    lib = os.path.join(build_dir, "liboxa_shaders.so")
    try:
        out = subprocess.run(
            ["objdump", "-d", "-C", "--no-show-raw-insn", lib],
            check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    ops = {}
    current = None
    for line in out.splitlines():
        m = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if m:
            current = key(m.group(1))
            ops.setdefault(current, [])
            continue
        b = BLOCK_OP.search(line)
        if b and current is not None:
            ops.setdefault(current, []).append(b.group(2) or b.group(1).split()[0] + " " +
                                               b.group(1).split()[1][:4])
    return ops


def short(function):
    """The qualified name without return type, namespace oxa and parameter list."""
    head = function.split("(", 1)[0]
    depth = 0
    start = 0
    for i, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == " " and depth == 0:
            start = i + 1
    return head[start:].replace("oxa::", "")


def table(rows, title, ops):
    print(title)
    print()
    print("| bytes | tangent frames | fills, copies | kind | function | source |")
    print("| ---: | ---: | --- | --- | --- | --- |")
    for function, size, qualifier, source in rows:
        # "?" where the function is not in the disassembly under the same name.
        k = key(function)
        found = "?" if ops is None or k not in ops else ", ".join(sorted(set(ops[k]))) or "none"
        print(
            "| %d | %d | %s | %s | `%s` | %s |"
            % (size, size // FRAME_BYTES, found, qualifier, short(function), source)
        )
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--top", type=int, default=15, help="largest frames overall to list (0: none)")
    parser.add_argument("--all", action="store_true", help="list every function")
    args = parser.parse_args()

    frames = read_frames(args.build_dir)
    if not frames:
        print(
            "no .su files under %s/src: build the library with GCC first" % args.build_dir,
            file=sys.stderr,
        )
        return 1
    # One object per source file, but a function may be listed twice (complete and deleting
    # destructors, clones): keep each (function, source) once.
    seen = set()
    unique = []
    for f in sorted(frames, key=lambda r: (-r[1], r[0])):
        if (f[0], f[3]) in seen:
            continue
        seen.add((f[0], f[3]))
        unique.append(f)

    methods = [f for f in unique if METHOD.search(f[0])]
    routines = [f for f in unique if SHADING_TIME.search(f[0]) and not METHOD.search(f[0])]
    ops = block_ops(args.build_dir)
    table(methods, "Shading methods (%d)" % len(methods), ops)
    if routines:
        table(routines, "Shading routines (%d)" % len(routines), ops)
    if args.all:
        table(unique, "Every function (%d)" % len(unique), ops)
    elif args.top > 0:
        table(unique[: args.top],
              "Largest frames (%d of %d)" % (min(args.top, len(unique)), len(unique)), ops)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BrokenPipeError:  # e.g. piped into head
        sys.exit(0)
