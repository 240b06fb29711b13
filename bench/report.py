#!/usr/bin/env python3
"""Runs the benchmarks and writes the figures of bench/README.md.

    bench/report.py BUILD_DIR [--min-time 0.05] [--thread-min-time 0.2] [--repetitions 3]
                    [--thread-repetitions 5] [--jobs 6] [--no-counts] [--update bench/README.md]

Times every bench_* executable of the build (the best of the repetitions, which are interleaved
at random so that drift on a shared machine spreads over all of them), counts instructions per call of every
class method at 4 light samples and of the reference kernels with tools/callgrind_count.sh, and
prints the figures as Markdown; with --update it replaces the part of the file between the
"figures" markers instead.

    bench/report.py BUILD_DIR --verdicts [--column before|after] [--min-time 0.1]
                    [--repetitions 10] [--jobs 6] [--no-counts] [--update bench/README.md]

Every verdict of the speed targets in one run: the time ratios, each pair timed in one
interleaved run of one executable, and the instruction counts of the targets, into one table.
The figures of each column are kept in verdicts.json beside the README, so a run for one column
(by default "after") keeps the other; with --update it writes that file and replaces the part of
the README between the "verdicts" markers, otherwise it prints the table.
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import platform
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COUNT = os.path.join(ROOT, "tools", "callgrind_count.sh")
CLASS_AREAS = ["materials", "lights", "environments"]
BEGIN = "<!-- figures:begin -->"
END = "<!-- figures:end -->"
KERNELS = [
    "ref/lambert",
    "ref/ward_half_vector",
    "ref/cosine_hemisphere_sample",
    "ref/ward_sample_no_trig",
    "lib/f_ward",
    "lib/f_ward_sample_glossy_lobe",
]
WARD = "vexa_quor_Mtl_Ward"


def run_json(exe, min_time, repetitions, pattern=None):
    """{run name: (ns per call, calls per second, CPU ns per call and thread, label)} from one
    executable (its benchmarks matching `pattern`, or all), each the best of the repetitions,
    since whatever else runs on the machine only ever makes a run slower."""
    out = subprocess.run(
        [
            exe,
            "--benchmark_min_time=%g" % min_time,
            "--benchmark_repetitions=%d" % repetitions,
            "--benchmark_enable_random_interleaving=true",
            "--benchmark_format=json",
        ]
        + (["--benchmark_filter=%s" % pattern] if pattern else []),
        check=True,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    ).stdout
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        ns = b["real_time"] * scale[b["time_unit"]]
        cpu = b["cpu_time"] * scale[b["time_unit"]]
        rate = b.get("items_per_second", 0.0)
        best = figures.get(b["run_name"])
        if best is not None:
            ns, rate, cpu = min(ns, best[0]), max(rate, best[1]), min(cpu, best[2])
        figures[b["run_name"]] = (ns, rate, cpu, b.get("label", ""))
    return figures


def count(exe, name):
    try:
        out = subprocess.run(
            [COUNT, exe, name], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True
        ).stdout.split()
        return float(out[-1])
    except (subprocess.CalledProcessError, IndexError, ValueError):
        return None


def fmt_ns(v):
    if v is None:
        return "—"
    return "%.0f" % v if v >= 100 else "%.1f" % v if v >= 10 else "%.2f" % v


def fmt_ratio(v):
    return "—" if v is None else "%.2f" % v if v < 10 else "%.1f" % v


def fmt_count(v):
    return "—" if v is None else "%.0f" % v


def machine():
    model = "?"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        cxx = subprocess.run(["c++", "--version"], stdout=subprocess.PIPE, text=True).stdout
        cxx = cxx.splitlines()[0]
    except (OSError, IndexError):
        cxx = "?"
    return "%s, %d logical CPUs, %s, %s" % (model, os.cpu_count() or 0, platform.system(), cxx)


def targets(w, rows, refs, counts, scaling, cpu_scaling, build_dir):
    """The issue's targets, each with the figure that decides it."""
    w("### Targets")
    w("")
    w("| target | figure | |")
    w("| --- | --- | --- |")
    test = os.path.join(build_dir, "tests", "test_contract")
    if os.access(test, os.X_OK):
        r = subprocess.run(
            [test, "--gtest_filter=*ShadingAllocatesNothing*", "--gtest_brief=1"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        )
        n = len(re.findall(r"^\[       OK \]", r.stdout, re.M))
        m = re.search(r"(\d+) tests? from .* ran", r.stdout)
        ran = m.group(1) if m else "?"
        w(
            "| 0 heap allocations per shading call | `ShadingAllocatesNothing`: %s classes, %s "
            "| %s |" % (ran, "all pass" if r.returncode == 0 else "FAILS", "met" if r.returncode == 0
                        else "**missed**")
        )

    def ratio_row(label, a_name, a_ns, a_ir, b_name, b_ns, b_ir, limit):
        if not a_ns or not b_ns:
            return
        ratio = a_ns / b_ns
        ir = " (instructions %s / %s = %.2f)" % (fmt_count(a_ir), fmt_count(b_ir), a_ir / b_ir) \
            if a_ir and b_ir else ""
        verdict = "met" if ratio <= limit else "**missed by %.0f%%**" % ((ratio / limit - 1) * 100)
        w("| %s | %s %s ns / %s %s ns = %.2f%s | %s |"
          % (label, a_name, fmt_ns(a_ns), b_name, fmt_ns(b_ns), ratio, ir, verdict))

    def kernel(k):
        return refs.get(k, {}).get("materials"), counts.get("%s/lights:4" % k)

    fw, fw_ir = kernel("lib/f_ward")
    tw, tw_ir = kernel("ref/ward_half_vector")
    fs, fs_ir = kernel("lib/f_ward_sample_glossy_lobe")
    ts, ts_ir = kernel("ref/ward_sample_no_trig")
    ratio_row("`f_ward` no slower than the Ward model in its half-vector form", "`f_ward`", fw,
              fw_ir, "half-vector reference", tw, tw_ir, 1.0)
    ratio_row("`f_ward_sample_glossy_lobe` no slower than the sampler without atan/tan",
              "`f_ward_sample_glossy_lobe`", fs, fs_ir, "reference", ts, ts_ir, 1.0)
    ward = rows.get((WARD, "shade", "defaults"), {}).get(4)
    ratio_row("Ward `shade` at defaults, 4 light samples: at most 12 `f_ward`", "`shade`", ward,
              counts.get("%s/shade/defaults/lights:4" % WARD), "`f_ward`", fw, fw_ir, 12.0)
    for label, table_of, wall in (("wall clock", scaling, True),):
        worst = []
        base = []
        for key, sc in table_of.items():
            v = (sc[8] / sc[1] if sc.get(1) else None) if wall else sc.get(8)
            if v is None or (wall and not sc.get(8)):
                continue
            (base if key.split("/")[0] in ("ref", "lib") else worst).append((v, key))
        if not worst:
            continue
        worst.sort()
        missed = [k for v, k in worst if v < 7.6]
        w("| 8 threads on one instance: at least 7.6 × one thread (%s; CPU time in Thread scaling) | lowest %.2f (%s), "
          "highest %.2f; kernels that share nothing %.2f to %.2f | %s |"
          % (label, worst[0][0], worst[0][1], worst[-1][0], min(base)[0] if base else 0,
             max(base)[0] if base else 0,
             "met" if not missed else "**missed** by %d of %d" % (len(missed), len(worst))))
    w("")


def executables(build_dir):
    """{area: path} of the build's bench_<area> executables."""
    bench_dir = os.path.join(build_dir, "bench")
    return {
        f[len("bench_"):]: os.path.join(bench_dir, f)
        for f in os.listdir(bench_dir)
        if f.startswith("bench_") and os.access(os.path.join(bench_dir, f), os.X_OK)
    }


def load_average():
    try:
        with open("/proc/loadavg", encoding="utf-8") as f:
            return " / ".join(f.read().split()[:3])
    except OSError:
        return "?"


def replace_section(path, begin, end, text):
    """Replaces what lies between the two marker lines of the file with text."""
    with open(path, encoding="utf-8") as f:
        doc = f.read()
    if begin not in doc or end not in doc:
        print("%s has no %s ... %s section" % (path, begin, end), file=sys.stderr)
        return False
    head, rest = doc.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + begin + "\n" + text + "\n" + end + tail)
    return True


# The speed targets. Each benchmark is "<area>:<name>", a benchmark of bench_<area>.
WARD_SHADE_4 = "materials:%s/shade/defaults/lights:4" % WARD
F_WARD = "materials:lib/f_ward/lights:4"
WARD_REFERENCE = "materials:ref/ward_half_vector/lights:4"
SKY_SUN_UP = "sky:sky/shade/sun_up"
SKY_REFERENCE = "sky:ref/preetham_sky/sun_up"

# (what, benchmark, at most): instructions per call at defaults, as tools/callgrind_count.sh
# counts them.
COUNT_TARGETS = [
    ("Ward `shade`, 4 lights", WARD_SHADE_4, 1600),
    ("Ward `shade`, 16 lights", "materials:%s/shade/defaults/lights:16" % WARD, 3600),
    ("Ward `transfer`", "materials:%s/transfer/defaults/lights:4" % WARD, 600),
    ("Ward `sample`", "materials:%s/sample/defaults/lights:4" % WARD, 850),
    ("solid glass `shade`", "materials:vexa_quor_Mtl_Dielectric/shade/defaults/lights:4", 1800),
    ("glazing `shade`", "materials:vexa_quor_Mtl_Glazing/shade/defaults/lights:4", 1650),
    ("metallic paint `shade`", "materials:vexa_quor_Mtl_MetallicPaint/shade/defaults/lights:4",
     1550),
    ("metal `shade`", "materials:vexa_quor_Mtl_Metal/shade/defaults/lights:4", 1000),
    ("sky `shade`, sun up, ray at the sun", SKY_SUN_UP, 1400),
    ("sky `shade`, sun up, ray below the horizon", "sky:sky/shade/ground", 1400),
]

# (what, benchmark, reference benchmark, at most this many times the reference, or None where
# the ratio is for reading only): time per call, both timed in one interleaved run.
RATIO_TARGETS = [
    ("`f_ward` over the Ward model in its half-vector form", F_WARD, WARD_REFERENCE, 1.0),
    ("Ward `shade`, 4 lights, over one `f_ward`", WARD_SHADE_4, F_WARD, 12.0),
    ("sky `shade`, sun up, ray at the sun, over the published sky model", SKY_SUN_UP,
     SKY_REFERENCE, None),
]

VERDICTS_BEGIN = "<!-- verdicts:begin -->"
VERDICTS_END = "<!-- verdicts:end -->"
COLUMNS = {"before": "Before", "after": "After"}


def split_benchmark(key):
    area, name = key.split(":", 1)
    return area, name


def whole_names(names):
    """A benchmark filter that matches exactly these names."""
    return "^(%s)$" % "|".join(re.escape(n) for n in sorted(names))


def missing_benchmarks(exe, keys):
    """The benchmarks of keys that their executable does not have."""
    missing = []
    by_area = {}
    for key in keys:
        area, name = split_benchmark(key)
        by_area.setdefault(area, set()).add(name)
    for area, names in sorted(by_area.items()):
        if area not in exe:
            missing += ["%s:%s" % (area, n) for n in sorted(names)]
            continue
        listed = subprocess.run(
            [exe[area], "--benchmark_list_tests=true",
             "--benchmark_filter=%s" % whole_names(names)],
            check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout.split()
        missing += ["%s:%s" % (area, n) for n in sorted(names - set(listed))]
    return missing


def git(*argv):
    """What git prints for the command in the source tree, or "" where it fails."""
    try:
        r = subprocess.run(["git", "-C", ROOT] + list(argv), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    except OSError:
        return ""
    return r.stdout.strip() if r.returncode == 0 else ""


def library_revision():
    """The last commit that changed src/, with a mark when src/ has changes not committed, and
    whether src/ is main's."""
    rev = git("log", "-1", "--format=%h", "HEAD", "--", "src") or "?"
    if git("status", "--porcelain", "--", "src"):
        return rev + " with uncommitted changes"
    main = git("rev-parse", "--short", "main")
    if main and git("rev-parse", "--verify", "HEAD") and not git("diff", "--stat", "main", "HEAD",
                                                                 "--", "src"):
        rev += ", as on main at %s" % main
    return rev


def measure_verdicts(args, exe):
    """The figures of one column: ns per call of the ratio targets' benchmarks and instructions
    per call of every benchmark a target names."""
    figures = {"ns": {}, "instructions": {}}
    timed = {}
    for _, a, b, _ in RATIO_TARGETS:
        for key in (a, b):
            area, name = split_benchmark(key)
            timed.setdefault(area, set()).add(name)
    for area, names in sorted(timed.items()):
        print("timing %d benchmarks of bench_%s, interleaved ..." % (len(names), area),
              file=sys.stderr)
        runs = run_json(exe[area], args.min_time, args.repetitions, whole_names(names))
        for name in names:
            if name in runs:
                figures["ns"]["%s:%s" % (area, name)] = runs[name][0]
    if not args.no_counts:
        keys = sorted({k for _, k, _ in COUNT_TARGETS} |
                      {k for _, a, b, _ in RATIO_TARGETS for k in (a, b)})
        print("counting %d benchmarks under callgrind ..." % len(keys), file=sys.stderr)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {key: pool.submit(count, exe[split_benchmark(key)[0]],
                                        split_benchmark(key)[1]) for key in keys}
            for key, f in futures.items():
                if f.result() is not None:
                    figures["instructions"][key] = f.result()
    return figures


def verdict(value, limit):
    if value is None:
        return ""
    if value <= limit:
        return "met"
    return "**missed by %.0f%%**" % ((value / limit - 1) * 100)


def fmt_thousands(v):
    return "—" if v is None else "{:,.0f}".format(v)


def fmt_key(key):
    area, name = split_benchmark(key)
    return "`%s` (bench_%s)" % (name, area)


def verdicts_table(record):
    """The table of every target, a figure and a verdict in each column recorded."""
    columns = [c for c in COLUMNS if c in record]
    lines = []
    for c in columns:
        r = record[c]
        lines.append(
            "- %s: library (src/) at %s, bench at %s; measured %s on %s, load average %s; `%s`."
            % (COLUMNS[c], r["library"], r["bench"], r["measured"], r["machine"], r["load"],
               r["command"]))
    if "after" not in record:
        lines.append("- After: not measured yet (`bench/report.py BUILD_DIR --verdicts "
                     "--update bench/README.md` fills it in).")
    lines.append("")
    head = "| target | benchmark | at most |"
    rule = "| --- | --- | ---: |"
    for c in columns:
        head += " %s | |" % COLUMNS[c]
        rule += " ---: | --- |"
    lines += [head, rule]
    for what, key, limit in COUNT_TARGETS:
        row = "| %s: instructions per call | %s | %s |" % (what, fmt_key(key),
                                                            fmt_thousands(limit))
        for c in columns:
            v = record[c]["instructions"].get(key)
            row += " %s | %s |" % (fmt_thousands(v), verdict(v, limit))
        lines.append(row)
    for what, a, b, limit in RATIO_TARGETS:
        row = "| %s: time per call, one interleaved run | %s over %s | %s |" % (
            what, fmt_key(a), fmt_key(b), "%.1f ×" % limit if limit is not None else "no target")
        for c in columns:
            ns = record[c]["ns"]
            ir = record[c]["instructions"]
            if ns.get(a) and ns.get(b):
                ratio = ns[a] / ns[b]
                detail = "%.2f (%s / %s ns" % (ratio, fmt_ns(ns[a]), fmt_ns(ns[b]))
                if ir.get(a) and ir.get(b):
                    detail += "; instructions %s / %s = %.2f" % (
                        fmt_count(ir[a]), fmt_count(ir[b]), ir[a] / ir[b])
                detail += ")"
                row += " %s | %s |" % (detail, verdict(ratio, limit) if limit is not None
                                       else "for reading")
            else:
                row += " — | |"
        lines.append(row)
    return "\n".join(lines)


def verdicts(args):
    if args.min_time is None:
        args.min_time = 0.1
    if args.repetitions is None:
        args.repetitions = 10
    exe = executables(args.build_dir)
    keys = {k for _, k, _ in COUNT_TARGETS} | {k for _, a, b, _ in RATIO_TARGETS for k in (a, b)}
    missing = missing_benchmarks(exe, keys)
    if missing:
        print("the build has no benchmark %s" % ", ".join(missing), file=sys.stderr)
        return 1

    readme = args.update or os.path.join(ROOT, "bench", "README.md")
    store = os.path.join(os.path.dirname(os.path.abspath(readme)), "verdicts.json")
    record = {}
    if os.path.exists(store):
        with open(store, encoding="utf-8") as f:
            record = json.load(f)

    load = load_average()
    column = measure_verdicts(args, exe)
    column.update({
        "library": library_revision(),
        "bench": git("log", "-1", "--format=%h", "HEAD") or "?",
        "measured": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        "machine": machine(),
        "load": load,
        "command": "bench/report.py %s --verdicts --column %s --min-time %g --repetitions %d%s"
                   % (args.build_dir, args.column, args.min_time, args.repetitions,
                      " --no-counts" if args.no_counts else ""),
    })
    record[args.column] = column
    text = verdicts_table(record)
    if not args.update:
        print(text)
        return 0
    with open(store, "w", encoding="utf-8") as f:
        json.dump(record, f, indent=1, sort_keys=True)
        f.write("\n")
    return 0 if replace_section(args.update, VERDICTS_BEGIN, VERDICTS_END, text) else 1


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build_dir")
    p.add_argument("--min-time", type=float,
                   help="minimum time of each benchmark (0.05 s; 0.1 s with --verdicts)")
    p.add_argument("--thread-min-time", type=float, default=0.2,
                   help="minimum time of each thread-scaling benchmark")
    p.add_argument("--repetitions", type=int, help="repetitions (3; 10 with --verdicts)")
    p.add_argument("--thread-repetitions", type=int, default=5)
    p.add_argument("--jobs", type=int, default=6, help="callgrind runs at once")
    p.add_argument("--no-counts", action="store_true", help="skip the callgrind counts")
    p.add_argument("--update", metavar="README",
                   help="replace the figures (or, with --verdicts, the verdicts) section of this "
                   "file")
    p.add_argument("--verdicts", action="store_true",
                   help="only the verdicts of the speed targets, into one table")
    p.add_argument("--column", choices=list(COLUMNS), default="after",
                   help="with --verdicts: the column this run's figures go in")
    args = p.parse_args()
    if args.verdicts:
        return verdicts(args)
    if args.min_time is None:
        args.min_time = 0.05
    if args.repetitions is None:
        args.repetitions = 3

    exe = executables(args.build_dir)
    exes = sorted(exe)

    # Timings: one executable at a time, nothing else of ours running.
    load = load_average()
    timed = {}
    for area in exes:
        print("timing bench_%s ..." % area, file=sys.stderr)
        if area == "threads":
            timed[area] = run_json(exe[area], args.thread_min_time, args.thread_repetitions)
        else:
            timed[area] = run_json(exe[area], args.min_time, args.repetitions)

    # Rows of the class table: class/method/setting with ns at each light count.
    rows = {}
    refs = {}
    labels = {}
    for area in CLASS_AREAS:
        for name, (ns, _, _, label) in timed.get(area, {}).items():
            if label:
                labels.setdefault(name.split("/")[0], set()).add(label)
            m = re.match(r"^((?:ref|lib)/\w+)/lights:4$", name)
            if m:
                refs.setdefault(m.group(1), {})[area] = ns
                continue
            m = re.match(r"^(\w+)/(\w+)/(defaults|heavy)/lights:(\d+)$", name)
            if m:
                key = (m.group(1), m.group(2), m.group(3))
                rows.setdefault(key, {"area": area})[int(m.group(4))] = ns

    # Thread scaling two ways: calls per second of wall-clock time, which is what the issue's
    # target is stated in and which other work on the machine lowers; and the same figure from
    # the CPU time each call took on its thread, threads x (CPU time per call on one thread / on
    # t threads), which leaves out the time threads spent descheduled and keeps what sharing
    # costs (caches, memory, a core's other hardware thread).
    scaling = {}
    cpu_scaling = {}
    for name, (_, rate, cpu, _) in timed.get("threads", {}).items():
        m = re.match(r"^threads/(.+)/real_time/threads:(\d+)$", name)
        if m:
            scaling.setdefault(m.group(1), {})[int(m.group(2))] = rate
            cpu_scaling.setdefault(m.group(1), {})[int(m.group(2))] = cpu
    for key, sc in cpu_scaling.items():
        one = sc.get(1)
        cpu_scaling[key] = {t: t * one / c for t, c in sc.items() if one and c}

    counts = {}
    if not args.no_counts:
        jobs = []
        for (cls, method, setting), r in rows.items():
            jobs.append((r["area"], "%s/%s/%s/lights:4" % (cls, method, setting)))
        for k in KERNELS:
            jobs.append(("materials", "%s/lights:4" % k))
        print("counting %d benchmarks under callgrind ..." % len(jobs), file=sys.stderr)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(count, exe[a], n): n for a, n in jobs if a in exe}
            for f, n in futures.items():
                counts[n] = f.result()

    # Sections by name, joined in the order of ORDER below.
    sections = {}
    current = []

    def section(name):
        nonlocal current
        current = sections.setdefault(name, [])

    def w(line):
        current.append(line)

    section("head")
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    w("Measured %s on %s; load average %s when the timings began." % (now, machine(), load))
    w("")
    w(
        "Command: `bench/report.py %s --min-time %g --thread-min-time %g --repetitions %d "
        "--thread-repetitions %d%s` (timings are the best of %d interleaved repetitions of at "
        "least %g s each; thread scaling the best of %d of at least %g s)."
        % (args.build_dir, args.min_time, args.thread_min_time, args.repetitions,
           args.thread_repetitions, " --no-counts" if args.no_counts else "", args.repetitions,
           args.min_time, args.thread_repetitions, args.thread_min_time)
    )
    w("")
    section("refs")
    w("### Reference kernels")
    w("")
    w(
        "`ref/` rows are the reference kernels, `lib/` rows the library's Ward routines called "
        "in the same form (frame-local directions from the record, result into it)."
    )
    w("")
    w("| kernel | ns per call (materials / lights / environments run) | instructions per call |")
    w("| --- | --- | ---: |")
    for k in KERNELS:
        per = refs.get(k, {})
        w(
            "| `%s` | %s | %s |"
            % (k, " / ".join(fmt_ns(per.get(a)) for a in CLASS_AREAS if a in timed),
               fmt_count(counts.get("%s/lights:4" % k)))
        )
    w("")
    section("cost")
    w("### Cost per call")
    w("")
    w(
        "ns per call with light-sample lists of 1, 4 and 16 records (lights and environments "
        "read no list: 4); the ratios divide the 4-light figure by the reference kernel of the "
        "same run; instructions per call at 4 lights; scaling is calls per second on 8 threads "
        "sharing the instance over calls per second on one (class's first method, defaults)."
    )
    w("")
    w(
        "| class | method | setting | ns (1) | ns (4) | ns (16) | × Lambert | × Ward | × cos sample "
        "| instructions | 8 threads |"
    )
    w("| --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    first_method = {}
    for key in sorted(scaling):
        parts = key.split("/")
        if len(parts) == 2:
            first_method[parts[0]] = parts[1]
    for (cls, method, setting) in sorted(rows, key=lambda k: (k[0].lower(), k[2], k[1])):
        r = rows[(cls, method, setting)]
        ns4 = r.get(4)
        ref = refs.get
        ratios = []
        for k in ["ref/lambert", "ref/ward_half_vector", "ref/cosine_hemisphere_sample"]:
            base = ref(k, {}).get(r["area"])
            ratios.append(fmt_ratio(ns4 / base) if ns4 and base else "—")
        s = "—"
        if setting == "defaults" and first_method.get(cls) == method:
            sc = scaling.get("%s/%s" % (cls, method), {})
            if sc.get(1) and sc.get(8):
                s = "%.2f" % (sc[8] / sc[1])
        w(
            "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |"
            % (cls, method, setting, fmt_ns(r.get(1)), fmt_ns(ns4), fmt_ns(r.get(16)), *ratios,
               fmt_count(counts.get("%s/%s/%s/lights:4" % (cls, method, setting))), s)
        )
    w("")
    for cls in sorted(labels, key=str.lower):
        w("- %s, heavy setting: %s (with it on, a method drops the benchmark's hit)."
          % (cls, "; ".join(sorted(labels[cls]))))
    if labels:
        w("")
    if scaling:
        threads = sorted({t for sc in scaling.values() for t in sc})
        section("threads")
        w("### Thread scaling")
        w("")
        w(
            "Calls per second of all threads together over calls per second on one thread; one "
            "shared instance at its defaults, each thread with its own `ShadeState` and host. "
            "In brackets the same ratio from CPU time, threads × (CPU time per call on one "
            "thread / on t threads): it leaves out the time threads spent descheduled while other "
            "work had the cores, and keeps what running side by side costs (shared caches, a "
            "core's other hardware thread, clock speed). The `ref/` and `lib/` rows are kernels "
            "that share nothing at all: they show what this machine allowed during the run."
        )
        w("")
        w("| benchmark | 1 thread (M calls/s) | " + " | ".join("%d" % t for t in threads[1:]) + " |")
        w("| --- | ---: | " + " | ".join("---:" for _ in threads[1:]) + " |")
        for key in sorted(scaling, key=lambda k: (k.split("/")[0] not in ("ref", "lib"), k.lower())):
            sc = scaling[key]
            one = sc.get(1)
            cs = cpu_scaling.get(key, {})
            cells = ["%.2f (%.2f)" % (sc[t] / one, cs.get(t, 0.0)) if one and sc.get(t) else "—"
                     for t in threads[1:]]
            w("| %s | %s | %s |" % (key, "%.1f" % (one / 1e6) if one else "—", " | ".join(cells)))
        w("")
    section("targets")
    targets(w, rows, refs, counts, scaling, cpu_scaling, args.build_dir)
    section("stack")
    stack = subprocess.run(
        [sys.executable, os.path.join(ROOT, "tools", "stack_report.py"), args.build_dir, "--top",
         "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
    )
    if stack.returncode == 0 and stack.stdout.strip():
        w("### Stack frames")
        w("")
        w("From `tools/stack_report.py %s --top 0`: each function's own frame; a tangent frame is "
          "3076 bytes." % args.build_dir)
        w("")
        for line in stack.stdout.strip().splitlines():
            w(("#### " + line) if line and not line.startswith("|") else line)
        w("")
    section("others")
    others = [a for a in exes if a not in CLASS_AREAS and a != "threads"]
    for area in others:
        w("### bench_%s" % area)
        w("")
        w("| benchmark | ns per call |")
        w("| --- | ---: |")
        for name, (ns, _, _, _) in sorted(timed[area].items()):
            w("| `%s` | %s |" % (name, fmt_ns(ns)))
        w("")

    order = ["head", "targets", "refs", "cost", "threads", "others", "stack"]
    text = "\n".join(line for name in order for line in sections.get(name, []))
    if args.update:
        return 0 if replace_section(args.update, BEGIN, END, text) else 1
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
