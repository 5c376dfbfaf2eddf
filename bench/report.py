# SPDX-License-Identifier: MIT
"""Prints the throughput table and the goal ratios of one benchmark run, or draws its chart.

usage: report.py RESULTS.json            table and ratios
       report.py --plot OUT.svg RESULTS.json
"""
import json
import os
import subprocess
import sys
import tempfile

SIZES = [16, 20, 32, 64, 256, 4096, 1 << 20, 16 << 20]
SMALL = [16, 20, 32, 64, 256]
SIZE_NAMES = {16: "16 B", 20: "20 B", 32: "32 B", 64: "64 B", 256: "256 B", 4096: "4 KiB",
              1 << 20: "1 MiB", 16 << 20: "16 MiB"}
WORKS = ["encode", "encode-spaced", "decode", "validate"]

# (label, numerator, denominator, size, goal)
GOALS = [
    ("narrow encode / memcpy(2n)", "encode/byteconv", "encode/memcpy-2n", 1 << 20, 1.3),
    ("narrow encode / abseil", "encode/byteconv", "encode/abseil", 1 << 20, 12),
    ("encode with separator / OpenSSL", "encode-spaced/byteconv", "encode-spaced/openssl", 1 << 20, 10),
    ("narrow decode / memcpy(2n)", "decode/byteconv", "decode/memcpy-2n", 1 << 20, 0.7),
    ("narrow decode / abseil", "decode/byteconv", "decode/abseil", 1 << 20, 10),
    ("wide encode / narrow encode", "encode/byteconv-wide", "encode/byteconv", 1 << 20, 0.5),
    ("wide decode / narrow decode", "decode/byteconv-wide", "decode/byteconv", 1 << 20, 0.5),
    ("isHexStr / strlen", "validate/byteconv", "validate/strlen", 1 << 20, 0.5),
    ("16 B encode / abseil", "encode/byteconv", "encode/abseil", 16, 3),
]
# Hash-sized inputs: a row per size.
for _size in (16, 20, 32, 64):
    GOALS += [
        ("narrow encode / memcpy(2n)", "encode/byteconv", "encode/memcpy-2n", _size, 0.8),
        ("narrow decode / memcpy(2n)", "decode/byteconv", "decode/memcpy-2n", _size, 0.5),
        ("isHexStr / strlen", "validate/byteconv", "validate/strlen", _size, 0.7),
    ]
# The spaced encoder and the wide members: at least half the narrow plain ratio (goal as a
# ratio of ratios: member / narrow plain member, both on the same bytes).
for _size in (16, 20, 32, 64):
    GOALS += [
        ("spaced encode / narrow encode", "encode-spaced/byteconv", "encode/byteconv", _size, 0.5),
        ("wide encode / narrow encode", "encode/byteconv-wide", "encode/byteconv", _size, 0.5),
        ("wide decode / narrow decode", "decode/byteconv-wide", "decode/byteconv", _size, 0.5),
        ("wide isHexWcStr / isHexStr", "validate/byteconv-wide", "validate/byteconv", _size, 0.5),
    ]
# The C interface: skipping white space costs plain digits nothing, and text with white space
# decodes at least at half the member's speed (bytes decoded per second, both).
for _size in (32, 1 << 20):
    GOALS += [
        ("C decode / member decode", "decode/c", "decode/byteconv", _size, 1),
        ("C decode, skip space, no space / member decode", "decode/c-skip-space",
         "decode/byteconv", _size, 1),
        ("C decode of \"AB CD ..\" / member decode", "decode/c-spaced-text", "decode/byteconv",
         _size, 0.5),
        ("C decode of 60-digit lines / member decode", "decode/c-60-digit-lines",
         "decode/byteconv", _size, 0.5),
        ("C lowercase encode / member encode", "encode/c-lower", "encode/byteconv", _size, 1),
    ]


def load(path):
    """{(name, size): bytes per second}, the median where the run has repetitions."""
    with open(path) as f:
        report = json.load(f)
    rates = {}
    for row in report["benchmarks"]:
        aggregate = row.get("aggregate_name")
        if aggregate not in (None, "median"):
            continue
        name, size = row["run_name"].rsplit("/", 1)
        rates[(name, int(size))] = row["bytes_per_second"]
    return report.get("context", {}), rates


def table(context, rates):
    names = sorted({name for name, _ in rates}, key=lambda n: (WORKS.index(n.split("/")[0]), n))
    sizes = [s for s in SIZES if any((n, s) in rates for n in names)]
    print("Throughput in GB/s of binary data (%s, %d CPUs at %s MHz)" % (
        context.get("date", "?"), context.get("num_cpus", 0), context.get("mhz_per_cpu", "?")))
    print("| member or peer | " + " | ".join(SIZE_NAMES[s] for s in sizes) + " |")
    print("|---|" + "---:|" * len(sizes))
    for name in names:
        cells = ["%.2f" % (rates[(name, s)] / 1e9) if (name, s) in rates else "–" for s in sizes]
        print("| %s | %s |" % (name, " | ".join(cells)))
    print()
    small = [s for s in SMALL if any((n, s) in rates for n in names)]
    print("Nanoseconds per call at small sizes")
    print("| member or peer | " + " | ".join(SIZE_NAMES[s] for s in small) + " |")
    print("|---|" + "---:|" * len(small))
    for name in names:
        cells = ["%.1f" % (s / rates[(name, s)] * 1e9) if (name, s) in rates else "–" for s in small]
        print("| %s | %s |" % (name, " | ".join(cells)))
    print()
    print("| ratio | size | measured | goal | |")
    print("|---|---|---:|---:|---|")
    for label, top, bottom, size, goal in GOALS:
        if (top, size) not in rates or (bottom, size) not in rates:
            print("| %s | %s | – | %g | not measured |" % (label, SIZE_NAMES[size], goal))
            continue
        ratio = rates[(top, size)] / rates[(bottom, size)]
        print("| %s | %s | %.2f | %g | %s |" % (
            label, SIZE_NAMES[size], ratio, goal, "met" if ratio >= goal else "not met"))


def plot(context, rates, out):
    """One panel per kind of work: throughput against size, a line per member or peer."""
    with tempfile.TemporaryDirectory() as scratch:
        script = [
            "set terminal svg size 1100,800 dynamic font 'sans,11'",
            "set output '%s'" % os.path.abspath(out),
            "set multiplot layout 2,2 title 'byteconv throughput, GB/s of binary data (%s)'"
            % context.get("date", "").split("T")[0],
            "set logscale xy", "set key left top font ',9'", "set grid",
            "set xtics ('16' 16, '32' 32, '64' 64, '256 B' 256, '4 KiB' 4096, '1 MiB' 1048576,"
            " '16 MiB' 16777216)",
            "set xrange [12:24000000]",
        ]
        for work in WORKS:
            names = sorted(n for n in {n for n, _ in rates} if n.split("/")[0] == work)
            plots = []
            for index, name in enumerate(names):
                path = os.path.join(scratch, "%s-%d.dat" % (work, index))
                with open(path, "w") as f:
                    for size in SIZES:
                        if (name, size) in rates:
                            f.write("%d %g\n" % (size, rates[(name, size)] / 1e9))
                plots.append("'%s' using 1:2 with linespoints title '%s'" % (path, name.split("/")[1]))
            script.append("set title '%s'" % work)
            script.append("plot " + ", ".join(plots))
        script.append("unset multiplot")
        subprocess.run(["gnuplot"], input="\n".join(script), text=True, check=True)


def main(argv):
    if len(argv) == 4 and argv[1] == "--plot":
        context, rates = load(argv[3])
        plot(context, rates, argv[2])
    elif len(argv) == 2:
        context, rates = load(argv[1])
        table(context, rates)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
