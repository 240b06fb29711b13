#!/usr/bin/env python3
"""Runs the benchmarks and writes the figures of bench/README.md.

    bench/report.py BUILD_DIR [--min-time 0.05] [--thread-min-time 0.2] [--repetitions 3]
                    [--thread-repetitions 5] [--jobs 6] [--no-counts] [--update bench/README.md]

Times every bench_* executable of the build (the best of the repetitions, which are interleaved
at random so that drift on a shared machine spreads over all of them), counts instructions per call of every
class method at 4 light samples and of the reference kernels with tools/callgrind_count.sh, and
prints the figures as Markdown; with --update it replaces the part of the file between the
"figures" markers instead.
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
    "ref/ward_textbook",
    "ref/cosine_hemisphere_sample",
    "ref/ward_sample_no_trig",
    "lib/f_ward",
    "lib/f_ward_sample_glossy_lobe",
]
WARD = "vexa_quor_Mtl_Ward"


def run_json(exe, min_time, repetitions):
    """{run name: (ns per call, calls per second, CPU ns per call and thread, label)} from one
    executable, each the best of the repetitions, since whatever else runs on the machine only
    ever makes a run slower."""
    out = subprocess.run(
        [
            exe,
            "--benchmark_min_time=%g" % min_time,
            "--benchmark_repetitions=%d" % repetitions,
            "--benchmark_enable_random_interleaving=true",
            "--benchmark_format=json",
        ],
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
    tw, tw_ir = kernel("ref/ward_textbook")
    fs, fs_ir = kernel("lib/f_ward_sample_glossy_lobe")
    ts, ts_ir = kernel("ref/ward_sample_no_trig")
    ratio_row("`f_ward` no slower than the textbook Ward evaluation", "`f_ward`", fw, fw_ir,
              "textbook", tw, tw_ir, 1.0)
    ratio_row("`f_ward_sample_glossy_lobe` no slower than the sampler without atan/tan",
              "`f_ward_sample_glossy_lobe`", fs, fs_ir, "reference", ts, ts_ir, 1.0)
    ward = rows.get((WARD, "shade", "defaults"), {}).get(4)
    ratio_row("Ward `shade` at defaults, 4 light samples: at most 6 `f_ward`", "`shade`", ward,
              counts.get("%s/shade/defaults/lights:4" % WARD), "`f_ward`", fw, fw_ir, 6.0)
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


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build_dir")
    p.add_argument("--min-time", type=float, default=0.05)
    p.add_argument("--thread-min-time", type=float, default=0.2,
                   help="minimum time of each thread-scaling benchmark")
    p.add_argument("--repetitions", type=int, default=3)
    p.add_argument("--thread-repetitions", type=int, default=5)
    p.add_argument("--jobs", type=int, default=6, help="callgrind runs at once")
    p.add_argument("--no-counts", action="store_true", help="skip the callgrind counts")
    p.add_argument("--update", metavar="README", help="replace the figures section of this file")
    args = p.parse_args()

    bench_dir = os.path.join(args.build_dir, "bench")
    exes = sorted(
        f[len("bench_"):]
        for f in os.listdir(bench_dir)
        if f.startswith("bench_") and os.access(os.path.join(bench_dir, f), os.X_OK)
    )
    exe = {a: os.path.join(bench_dir, "bench_" + a) for a in exes}

    # Timings: one executable at a time, nothing else of ours running.
    try:
        with open("/proc/loadavg", encoding="utf-8") as f:
            load = " / ".join(f.read().split()[:3])
    except OSError:
        load = "?"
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
        for k in ["ref/lambert", "ref/ward_textbook", "ref/cosine_hemisphere_sample"]:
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
        with open(args.update, encoding="utf-8") as f:
            doc = f.read()
        if BEGIN not in doc or END not in doc:
            print("%s has no %s ... %s section" % (args.update, BEGIN, END), file=sys.stderr)
            return 1
        head, rest = doc.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        with open(args.update, "w", encoding="utf-8") as f:
            f.write(head + BEGIN + "\n" + text + "\n" + END + tail)
    else:
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
