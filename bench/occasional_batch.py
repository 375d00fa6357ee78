#!/usr/bin/python3
"""Occasional payment benchmark: a fresh employer with made-up employees
(the payroll benchmark's generator), then N occasional payments of the year
entered through `ber-cli occasional add --batch` (once computing only with
--dry-run, once storing), and the list of the year's payments by payment date
as one PDF. Reports records per second, the computation per entry, the
list's wall time and peak memory, for each N, and the ratio of the largest
list to the smallest one scaled up (1.0 = linear).

Usage: occasional_batch.py --cli PATH [--payments N ...] [--employees E]
                           [--seed S] [--keep] [--json FILE]
Standard library only. Working directories go under $TMPDIR and are
removed unless --keep is given.
"""
import argparse
import datetime as dt
import json
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import payroll_year as py  # noqa: E402

MODES = [
    (0.45, {"mod": 1, "onallo": "I"}),
    (0.15, {"mod": 0, "onallo": "N"}),
    (0.10, {"mod": 4}),
    (0.20, {"mod": 5, "jelleg": "Alkalmi munka", "kozepfoku": False}),
    (0.05, {"mod": 6}),
    (0.05, {"mod": 7, "szoc_ado_kulcs": "13"}),
]


def payments(n, people, rnd):
    out = []
    for _ in range(n):
        p = rnd.choice(people)
        x = rnd.random()
        for share, mode in MODES:
            if x < share:
                break
            x -= share
        month = rnd.randint(1, 12)
        start = rnd.randint(1, 25)
        end = min(start + rnd.randint(0, 3), 28)
        pay = dt.date(py.YEAR, month, min(end + rnd.randint(1, 3), 28))
        d = {"adojel": p["adojel"], "brutto": rnd.randrange(10000, 400000, 500), "feor": "2511",
             "kezd": f"{py.YEAR}.{month:02d}.{start:02d}.", "veg": f"{py.YEAR}.{month:02d}.{end:02d}.",
             "kifizetes": pay.strftime("%Y.%m.%d.")}
        d.update(mode)
        out.append(d)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--payments", type=int, action="append")
    ap.add_argument("--employees", type=int, default=200)
    ap.add_argument("--seed", type=int, default=20261215)
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--json")
    args = ap.parse_args()
    sizes = sorted(args.payments or [1000, 10000])
    top = tempfile.mkdtemp(prefix="occasional-bench-")
    results = []
    try:
        for n in sizes:
            rnd = random.Random(args.seed)
            workdir = os.path.join(top, f"p{n}")
            os.makedirs(workdir)
            cli = py.Cli(os.path.abspath(args.cli), workdir, None)
            print(f"{n} payments, {args.employees} employees:")
            py.fill(cli, args.employees, args.seed, 0, lambda s: print(s))
            people, _, _ = py.generate(args.employees, random.Random(args.seed))
            batch = os.path.join(workdir, "eseti.jsonl")
            with open(batch, "w", encoding="utf-8") as f:
                for d in payments(n, people, rnd):
                    f.write(json.dumps(d, ensure_ascii=False) + "\n")
            code, out, err, dry_wall, dry_cpu, dry_rss, _ = cli.measured("occasional", "add", "--batch", batch,
                                                                      "--dry-run")
            if code != 0:
                sys.exit(f"dry run failed:\n{out}{err[:2000]}")
            code, out, err, wall, cpu, rss, _ = cli.measured("--yes", "occasional", "add", "--batch", batch)
            if code != 0:
                sys.exit(f"batch failed:\n{out}{err[:2000]}")
            pdf = os.path.join(workdir, "lista.pdf")
            lcode, lout, lerr, lwall, lcpu, lrss, _ = cli.measured(
                "occasional", "print", "list", "--from", f"{py.YEAR}.01.01.", "--to", f"{py.YEAR}.12.31.",
                "--by", "payment", "--pdf", pdf)
            if lcode != 0:
                sys.exit(f"list failed:\n{lout}{lerr[:2000]}")
            r = {"payments": n, "dry_run_s": dry_wall, "per_entry_ms": 1000 * dry_cpu / n,
                 "store_s": wall, "records_per_s": n / wall, "store_peak_rss_kb": rss,
                 "list_s": lwall, "list_cpu_s": lcpu, "list_peak_rss_kb": lrss, "list_pdf_bytes": os.path.getsize(pdf)}
            results.append(r)
            print(f"  computing only: {dry_wall:.2f} s, {r['per_entry_ms']:.3f} ms CPU per entry "
                  f"(process start and employer opening included)")
            print(f"  storing: {wall:.2f} s, {r['records_per_s']:.0f} records/s (one commit each), "
                  f"peak RSS {rss / 1024:.1f} MB")
            print(f"  list by payment date: {lwall:.2f} s (CPU {lcpu:.2f} s), peak RSS {lrss / 1024:.1f} MB, "
                  f"{r['list_pdf_bytes'] / 1024:.0f} KB PDF")
        if len(results) > 1:
            a, b = results[0], results[-1]
            scale = b["payments"] / a["payments"]
            ratio = b["list_s"] / (a["list_s"] * scale)
            print(f"list time, {b['payments']} / ({a['payments']} x {scale:g}): {ratio:.2f} (goal: below 2)")
            results.append({"list_linearity": ratio})
        if args.json:
            with open(args.json, "w") as f:
                json.dump(results, f, indent=1)
    finally:
        if args.keep:
            print("kept:", top)
        else:
            shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    main()
