#!/usr/bin/env python3
"""Stack frames of the shading methods, from the .su files GCC writes with -fstack-usage.

    tools/stack_report.py [BUILD_DIR] [--top N] [--all]

Prints every shading method of every class (shade, transmission, transfer, sample,
specularity, illumination) and every other function that runs at shading time (all of them are
passed the host's IShaderAPI or the ShadeState: the shared f_* routines, the clipping test, the
pipeline templates a class's methods forward to), largest frame first, with
the number of whole tangent frames (SLArray<Vec3f>, 3076 bytes) the frame has room for: a
method that needs one frame on its stack shows 1, and a larger count than the method needs
points at a frame copied or kept twice. Then the N largest frames of the library overall.

A frame is the function's own: callees that were not inlined have frames of their own, listed
under their own names. The .su files exist for GCC builds only.
"""

import argparse
import os
import re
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
    roots = [os.path.join(build_dir, "src")]
    for root in roots:
        for dirpath, _, files in os.walk(root):
            for name in files:
                if not name.endswith(".su"):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    for line in f:
                        parts = line.rstrip("\n").split("\t")
                        if len(parts) != 3:
                            continue
                        where, size, qualifier = parts
                        # "file:line:col:function"; the function itself may hold colons.
                        m = re.match(r"^(.*?):(\d+):(\d+):(.*)$", where)
                        if not m:
                            continue
                        source = "%s:%s" % (os.path.relpath(m.group(1), ROOT), m.group(2))
                        frames.append((m.group(4), int(size), qualifier, source))
    return frames


def short(function):
    """The qualified name without return type, namespace and parameter list."""
    name = re.sub(r"^(virtual )?[\w:<>\*& ]*? (?=oxa::)", "", function)
    name = name.replace("oxa::", "")
    return re.sub(r"\(.*$", "", name)


def table(rows, title):
    print(title)
    print()
    print("| bytes | tangent frames | kind | function | source |")
    print("| ---: | ---: | --- | --- | --- |")
    for function, size, qualifier, source in rows:
        print(
            "| %d | %d | %s | `%s` | %s |"
            % (size, size // FRAME_BYTES, qualifier, short(function), source)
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
    table(methods, "Shading methods (%d)" % len(methods))
    if routines:
        table(routines, "Shading routines (%d)" % len(routines))
    if args.all:
        table(unique, "Every function (%d)" % len(unique))
    elif args.top > 0:
        table(unique[: args.top], "Largest frames (%d of %d)" % (min(args.top, len(unique)), len(unique)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BrokenPipeError:  # e.g. piped into head
        sys.exit(0)
