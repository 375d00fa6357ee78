#!/usr/bin/python3
"""Payroll year benchmark: fills a fresh employer with N made-up employees
through ber-cli, runs `payroll run-month` for months 01..12 in order and
reports the wall time and the peak resident memory of each month's process,
the totals and the ratios (month 12 / month 1, larger year / smaller year).

Usage: payroll_year.py --cli PATH [--employees N ...] [--seed S] [--keep]
                       [--json FILE]
Standard library only. The working directories go to a fresh directory under
$TMPDIR (default /tmp) and are removed at the end unless --keep is given.
"""
import argparse
import datetime as dt
import json
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

YEAR = 2026  # the tax year ber-cli opens (the employer's year)

FAMILY_MALE = ["Nagy", "Kovács", "Tóth", "Szabó", "Horváth", "Varga", "Kiss", "Molnár", "Németh", "Farkas",
               "Balogh", "Papp", "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh", "Simon", "Rácz", "Fekete",
               "Szilágyi", "Török", "Fehér", "Balázs", "Gál", "Kis", "Szűcs", "Kocsis", "Orsós", "Pintér",
               "Fodor", "Szalai", "Sipos", "Magyar", "Lukács", "Gulyás", "Biró", "Király", "Katona", "László",
               "Jakab", "Bogdán", "Balog", "Sándor", "Boros", "Fazekas", "Kelemen", "Antal", "Somogyi", "Orosz"]
GIVEN_M = ["László", "István", "József", "János", "Zoltán", "Sándor", "Gábor", "Ferenc", "Attila", "Péter",
           "Tamás", "Zsolt", "Tibor", "András", "Csaba", "Imre", "Lajos", "György", "Balázs", "Róbert",
           "Dávid", "Bence", "Máté", "Ádám", "Dániel", "Levente", "Márk", "Gergő", "Krisztián", "Norbert"]
GIVEN_F = ["Mária", "Erzsébet", "Katalin", "Éva", "Ilona", "Anna", "Zsuzsanna", "Margit", "Judit", "Ágnes",
           "Andrea", "Erika", "Krisztina", "Edit", "Gabriella", "Szilvia", "Anita", "Mónika", "Eszter", "Tímea",
           "Viktória", "Nikolett", "Dóra", "Réka", "Petra", "Fanni", "Noémi", "Zsófia", "Lilla", "Boglárka"]
CHILD_M = ["Bence", "Máté", "Levente", "Dominik", "Olivér", "Noel", "Marcell", "Zalán", "Botond", "Ádám"]
CHILD_F = ["Hanna", "Anna", "Zoé", "Léna", "Luca", "Emma", "Boglárka", "Lili", "Mira", "Zsófia"]
PLACES = [("9021", "Győr"), ("9024", "Győr"), ("9027", "Győr"), ("9200", "Mosonmagyaróvár"), ("9400", "Sopron"),
          ("9330", "Kapuvár"), ("9300", "Csorna"), ("2900", "Komárom"), ("8500", "Pápa"), ("9700", "Szombathely"),
          ("1118", "Budapest"), ("2800", "Tatabánya")]
STREETS = [("Kossuth Lajos", "utca"), ("Petőfi Sándor", "utca"), ("Szent István", "út"), ("Bartók Béla", "út"),
           ("Fő", "tér"), ("Ady Endre", "utca"), ("Rákóczi Ferenc", "utca"), ("Arany János", "utca"),
           ("Dózsa György", "út"), ("Jókai Mór", "utca"), ("Széchenyi", "tér"), ("Vasvári Pál", "utca")]
SITES = ["Győr - központ", "Mosonmagyaróvár - raktár", "Sopron - üzlet"]
JOBS_MONTHLY = [("4121", "bérszámfejtő"), ("3621", "raktárvezető"), ("4131", "készletnyilvántartó"),
                ("2511", "HR-asszisztens"), ("4222", "ügyfélszolgálati munkatárs"), ("8419", "targoncavezető"),
                ("7341", "karbantartó"), ("5113", "eladó"), ("3611", "könyvelő"), ("1321", "üzletvezető"),
                ("4112", "recepciós"), ("2142", "mérnök")]
JOBS_HOURLY = [("9329", "raktári munkás"), ("8419", "targoncavezető"), ("9225", "árufeltöltő"),
               ("8211", "összeszerelő")]
BANK_PREFIXES = ["1173700", "1091800", "1040002", "1160000", "1201061", "1177301", "1003200"]


def giro_digit(digits):
    """The check digit that makes the 8-digit block valid (weights 9,7,3,1)."""
    w = [9, 7, 3, 1, 9, 7, 3]
    s = sum(int(d) * w[i] for i, d in enumerate(digits))
    return str((10 - s % 10) % 10)


def giro_block(rnd, prefix=None):
    body = prefix if prefix else "".join(str(rnd.randrange(10)) for _ in range(7))
    return body + giro_digit(body)


def bank_account(rnd):
    first = giro_block(rnd, rnd.choice(BANK_PREFIXES))
    second = giro_block(rnd)
    if rnd.random() < 0.5:
        return f"{first}-{second}-00000000"
    w = [9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3]
    body = second + "".join(str(rnd.randrange(10)) for _ in range(7))
    s = sum(int(d) * w[i] for i, d in enumerate(body))
    third = body[8:] + str((10 - s % 10) % 10)
    return f"{first}-{second}-{third}"


def taj(rnd):
    d = [rnd.randrange(10) for _ in range(8)]
    check = (3 * (d[0] + d[2] + d[4] + d[6]) + 7 * (d[1] + d[3] + d[5] + d[7])) % 10
    return "".join(map(str, d)) + str(check)


class TaxIds:
    """Unique valid tax identification numbers from dates of birth."""

    def __init__(self, rnd):
        self.rnd = rnd
        self.used = set()

    def make(self, born):
        days = (born - dt.date(1867, 1, 1)).days
        while True:
            head = "8" + f"{days:05d}" + f"{self.rnd.randrange(1000):03d}"
            check = sum((i + 1) * int(c) for i, c in enumerate(head)) % 11
            if check == 10 or head in self.used:
                continue
            self.used.add(head)
            return head + str(check)


def ddate(d):
    return d.strftime("%Y.%m.%d.")


def rand_date(rnd, y0, y1):
    start = dt.date(y0, 1, 1).toordinal()
    end = dt.date(y1, 12, 31).toordinal()
    return dt.date.fromordinal(rnd.randint(start, end))


def month_end(y, m):
    return (dt.date(y + (m == 12), m % 12 + 1, 1) - dt.timedelta(days=1))


def leave_days(born, start):
    age = YEAR - born.year
    days = 25
    for frm, d in [(45, 30), (43, 29), (41, 28), (39, 27), (37, 26), (35, 25), (33, 24), (31, 23), (28, 22),
                   (25, 21), (19, 20)]:
        if age >= frm:
            days = d
            break
    if start.year == YEAR:
        days = round(days * ((dt.date(YEAR, 12, 31) - start).days + 1) / 365)
    return days


def generate(n, rnd):
    """Employees (import lines) and the per-employee follow-up work:
    standing modifiers as (adojel, catalogue name, edit JSON or None) and
    dependents as (adojel, JSON)."""
    ids = TaxIds(rnd)
    people, modifiers, dependents = [], [], []
    kinds = (["monthly"] * 700 + ["hourly"] * 110 + ["parttime"] * 70 + ["pensioner"] * 30 + ["under25"] * 40 +
             ["mother"] * 30 + ["flat"] * 8 + ["code41"] * 12)
    mix = [kinds[i * len(kinds) // n] for i in range(n)]
    rnd.shuffle(mix)
    for kind in mix:
        female = kind == "mother" or rnd.random() < 0.45
        if kind == "pensioner":
            born = rand_date(rnd, 1954, 1960)
        elif kind == "under25":
            born = rand_date(rnd, 2002, 2007)
        elif kind == "mother":
            born = rand_date(rnd, 1982, 1999)
        else:
            born = rand_date(rnd, 1962, 2000)
        family = rnd.choice(FAMILY_MALE)
        given = rnd.choice(GIVEN_F if female else GIVEN_M)
        irsz, city = rnd.choice(PLACES)
        street, kind_of_street = rnd.choice(STREETS)
        adojel = ids.make(born)
        p = {
            "adojel": adojel,
            "nev": {"csaladi": family, "utonev1": given},
            "anyja": {"csaladi": rnd.choice(FAMILY_MALE), "utonev1": rnd.choice(GIVEN_F)},
            "szul_datum": ddate(born), "szul_hely": rnd.choice(PLACES)[1], "tajszam": taj(rnd),
            "neme": "N" if female else "F", "allamp": "HU",
            "cime": {"irsz": irsz, "varos": city, "kozter_nev": street, "kozter_jelleg": kind_of_street,
                     "hazszam": str(rnd.randint(1, 120))},
            "telephely": rnd.choice(SITES), "alkalmaz": 20,
        }
        if rnd.random() < 0.88:
            p["bankszamla"] = bank_account(rnd)
        # Entry: most before the year, some during it; leavers during the year.
        start = rand_date(rnd, 2005, YEAR - 1)
        r = rnd.random()
        if r < 0.06:
            m = rnd.randint(2, 11)
            start = dt.date(YEAR, m, rnd.choice([1, 1, 1, 15]))
        elif kind == "pensioner" and start < dt.date(2018, 1, 1):
            start = rand_date(rnd, 2018, YEAR - 1)
        p["belepes"] = ddate(start)
        if rnd.random() < 0.06:
            m = rnd.randint(max(1, start.month if start.year == YEAR else 1), 11)
            p["kilepes"] = ddate(month_end(YEAR, m))
            p["ki_mod"] = "MV"

        if kind in ("monthly", "under25", "mother", "pensioner", "parttime"):
            feor, job = rnd.choice(JOBS_MONTHLY)
            hours = 40
            if kind == "parttime":
                hours = rnd.choice([20, 30, 30, 36])
            elif kind == "pensioner":
                hours = rnd.choice([20, 30, 40])
            full = rnd.choice([373200, 390000, 420000, 450000, 480000, 520000, 560000, 600000, 680000, 750000,
                               900000])
            if feor == "1321":
                full = rnd.choice([900000, 1100000, 1300000])
            wage = max(200000, round(full * hours / 40 / 100) * 100)
            p.update({"alapber": wage, "bertipus": "1  0", "feor": feor, "munkakor": job, "munkaido": hours})
            if full == 373200 and hours == 40:
                p["berminimum"] = "I"
            if kind == "pensioner":
                p["nyug_tip"] = "08"
            if kind == "under25":
                p["szjament"] = "2"
        elif kind == "hourly":
            feor, job = rnd.choice(JOBS_HOURLY)
            p.update({"alapber": rnd.choice([2150, 2300, 2450, 2600, 2800, 3100]), "bertipus": " 1 0",
                      "feor": feor, "munkakor": job, "munkaido": 40})
        elif kind == "flat":
            p.update({"alkalmaz": 41, "bertipus": "", "munkakor": "megbízott (átalányadós)", "munkaido": 0,
                      "atalany": rnd.choice([45, 80, 90])})
            p.pop("telephely")
        elif kind == "code41":
            p.update({"alkalmaz": 41, "alapber": rnd.choice([80000, 120000, 150000, 200000]), "bertipus": "1  0",
                      "munkakor": "oktató (megbízás)", "munkaido": 0, "koltseg": 10})
        if p["alkalmaz"] == 20:
            p["szabi"] = leave_days(born, start)

        if kind == "mother":
            age = YEAR - born.year
            kids = rnd.choice([1, 1, 2, 2, 2, 3, 4])
            if kids >= 4:
                p["szjament"] = "1"
            elif kids == 3:
                p["szjament"] = "4"
            elif kids == 2 and age < 40:
                p["szjament"] = "5"
            elif kids == 1 and age < 30:
                p["szjament"] = "3"
            per_child = {1: 133340, 2: 266670}.get(kids, 440000)
            base = per_child * kids
            p["csaladi"] = "T"
            p["cs_ossz"] = base
            for k in range(kids):
                child_born = rand_date(rnd, max(born.year + 20, 2009), 2025)
                boy = rnd.random() < 0.5
                d = {"adojel": ids.make(child_born),
                     "nev": f"{family} {rnd.choice(CHILD_M if boy else CHILD_F)}",
                     "szul_datum": ddate(child_born), "szul_hely": city,
                     "anyja_neve": f"{family} {given}", "minoseg": "1", "jogosult": "a", "kedvezmeny": "1"}
                if p.get("szjament") == "3":
                    d["kedv_30"] = "1"
                dependents.append((adojel, d))
            modifiers.append((adojel, "family", None if kids == 1 else {"fix_osszeg": -base}))

        # Standing modifiers: about a third of the staff has at least one.
        if kind in ("hourly",) and rnd.random() < 0.45:
            modifiers.append((adojel, "shift", None))
        if kind in ("monthly", "parttime", "under25", "hourly") and rnd.random() < 0.10:
            modifiers.append((adojel, "union", None))
        if kind != "flat" and rnd.random() < 0.12 and p.get("bankszamla"):
            modifiers.append((adojel, "ticket", None))
        if kind == "monthly" and rnd.random() < 0.06:
            modifiers.append((adojel, "bonus", None))
        if kind in ("monthly", "hourly") and rnd.random() < 0.025:
            modifiers.append((adojel, "garnishment",
                              {"bankszamla": bank_account(rnd), "maximum": rnd.choice([80000, 100000, 150000])}))
        if kind == "flat":
            modifiers.append((adojel, "fee", {"fix_osszeg": rnd.choice([150000, 250000, 400000])}))
        people.append(p)
    return people, modifiers, dependents


CATALOGUE = {
    "bonus": {"megnevezes": "Prémium", "osszeg": 50000, "tipus": "0110001010100000000001"},
    "overtime": {"megnevezes": "Túlóra 50%", "szazalek": 150, "szaz_kod": 31, "tipus": "0110101010010000000001"},
    "shift": {"megnevezes": "Műszakpótlék 30%", "szazalek": 30, "szaz_kod": 1, "tipus": "1110101010000000000001"},
    "garnishment": {"megnevezes": "Letiltás (bírósági)", "szazalek": 33, "szaz_kod": 32, "tipus": "00000001"},
    "union": {"megnevezes": "Szakszervezeti tagdíj", "szazalek": 1, "szaz_kod": 9, "tipus": "00000001"},
    "ticket": {"megnevezes": "Munkába járás (bérlet)", "osszeg": 12000, "tipus": "00000000000000000000"},
    "family": {"megnevezes": "Családi kedvezmény", "osszeg": -133340, "tipus": "0000000000000000010000"},
    "fee": {"megnevezes": "Megbízási díj", "osszeg": 200000, "tipus": "0110001010000000000001"},
}


class Cli:
    def __init__(self, path, workdir, data):
        self.path, self.workdir, self.data = path, workdir, data

    def base(self):
        return [self.path, "--workdir", self.workdir] + (["--data", self.data] if self.data else [])

    def run(self, *args, yes=False, check=True):
        cmd = self.base() + (["--yes"] if yes else []) + list(args)
        p = subprocess.run(cmd, capture_output=True, text=True)
        if check and p.returncode != 0:
            sys.exit(f"ber-cli failed ({p.returncode}): {' '.join(args[:3])}\n{p.stdout}{p.stderr}")
        return p

    @staticmethod
    def measured_plain(cmd):
        t0 = time.perf_counter()
        subprocess.run(cmd, check=True)
        return time.perf_counter() - t0

    def measured(self, *args, prefix=(), data=None):
        """Runs one command; returns (exit code, stdout, stderr, wall s, CPU s, peak RSS KB, bytes written)
        of that process (bytes written: the blocks it sent to the disk, ru_oublock).

        The peak comes from os.wait4 (ru_maxrss). A child forked from this
        Python process starts out with Python's own high-water mark, so when
        ru_maxrss does not exceed ours, the child's own VmHWM, read from
        /proc every 2 ms while it runs, is taken instead."""
        base = self.base() if data is None else [self.path, "--workdir", self.workdir, "--data", data]
        cmd = list(prefix) + base + list(args)
        # Nothing of earlier work (the copies made for the floors) left for
        # this run's flushes to write out.
        os.sync()
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            t0 = time.perf_counter()
            p = subprocess.Popen(cmd, stdout=out, stderr=err)
            hwm = 0
            while True:
                pid, status, ru = os.wait4(p.pid, os.WNOHANG)
                if pid:
                    break
                try:
                    with open(f"/proc/{p.pid}/status") as f:
                        for line in f:
                            if line.startswith("VmHWM:"):
                                hwm = max(hwm, int(line.split()[1]))
                except OSError:
                    pass
                time.sleep(0.002)
            wall = time.perf_counter() - t0
            p.returncode = os.waitstatus_to_exitcode(status)
            own = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
            peak = ru.ru_maxrss if ru.ru_maxrss > own else hwm
            out.seek(0)
            err.seek(0)
            return (p.returncode, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace"),
                    wall, ru.ru_utime + ru.ru_stime, peak, ru.ru_oublock * 512)


def fill(cli, n, seed, detail_limit, log):
    rnd = random.Random(seed)
    people, modifiers, dependents = generate(n, rnd)
    phases = {}
    t0 = time.perf_counter()
    cli.data = None
    p = subprocess.run([cli.path, "--workdir", cli.workdir, "employer", "create", "bench", "--name",
                        "Próba Termelő és Kereskedelmi Kft.", "--tax-number", "12345676-2-41", "--irsz", "9021",
                        "--varos", "Győr", "--kozter-nev", "Árpád", "--kozter-jelleg", "út", "--hazszam", "12"],
                       capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit("employer create failed:\n" + p.stdout + p.stderr)
    cli.data = "bench"
    for s in SITES:
        cli.run("site", "save", json.dumps({"kod": "TH", "megnevezes": s}, ensure_ascii=False))
    codes = {}
    for key, line in CATALOGUE.items():
        before = set(cli.run("catalogue", "list").stdout.splitlines())
        cli.run("catalogue", "save", json.dumps(line, ensure_ascii=False))
        new = [l for l in cli.run("catalogue", "list").stdout.splitlines() if l not in before]
        codes[key] = int(new[0].split()[0])
    cli.run("calendar", "set", f"{YEAR}.01.02.", "Szombat")
    cli.run("calendar", "set", f"{YEAR}.01.10.", "Péntek")
    phases["setup_s"] = time.perf_counter() - t0

    jsonl = os.path.join(cli.workdir, "dolgozok.jsonl")
    with open(jsonl, "w", encoding="utf-8") as f:
        for p in people:
            f.write(json.dumps(p, ensure_ascii=False) + "\n")
    t0 = time.perf_counter()
    r = cli.run("employee", "import", jsonl, "--json", check=False)
    phases["import_s"] = time.perf_counter() - t0
    rep = json.loads(r.stdout.strip().splitlines()[-1])
    if rep["elutasitva"]:
        bad = [s for s in rep["sorok"] if "hiba" in s][:5]
        sys.exit(f"employee import refused {rep['elutasitva']} lines, e.g. {bad}")
    phases["employees"] = rep["rogzitve"]

    if detail_limit is not None:
        keep = set(list(dict.fromkeys(a for a, _, _ in modifiers))[:detail_limit])
        modifiers = [m for m in modifiers if m[0] in keep]
        keep = set(list(dict.fromkeys(a for a, _ in dependents))[:detail_limit])
        dependents = [d for d in dependents if d[0] in keep]
    # Dependents and standing modifiers: one ber-cli batch (one process, the employer opened once).
    t0 = time.perf_counter()
    calls = 0
    lines = []
    for adojel, d in dependents:
        lines.append({"command": ["dependent", "add"], "args": [adojel], "input": d})
    count = {}
    for adojel, key, edit in modifiers:
        lines.append({"command": ["modifier", "add"], "args": [adojel, str(codes[key])]})
        count[adojel] = count.get(adojel, 0) + 1
        if edit:
            lines.append({"command": ["modifier", "edit"], "args": [adojel, str(count[adojel])], "input": edit})
    calls = len(lines)
    batch = os.path.join(cli.workdir, "reszletek.jsonl")
    with open(batch, "w", encoding="utf-8") as f:
        for line in lines:
            f.write(json.dumps(line, ensure_ascii=False) + "\n")
    if lines:
        cli.run("batch", batch)
    phases["detail_s"] = time.perf_counter() - t0
    phases["detail_calls"] = calls
    phases["dependents"] = len(dependents)
    phases["modifiers"] = len(modifiers)
    phases["with_modifiers"] = len(count)
    kinds = {}
    for p in people:
        k = ("hourly" if p.get("bertipus") == " 1 0" else "flat" if p.get("atalany") else
             "code41" if p["alkalmaz"] == 41 else "pensioner" if p.get("nyug_tip") else
             "under25" if p.get("szjament") == "2" else "mother" if p.get("csaladi") == "T" else
             "parttime" if p.get("munkaido", 40) < 40 else "monthly")
        kinds[k] = kinds.get(k, 0) + 1
    phases["mix"] = kinds
    phases["starters"] = sum(1 for p in people if p["belepes"].startswith(str(YEAR)))
    phases["leavers"] = sum(1 for p in people if "kilepes" in p)
    phases["cash"] = sum(1 for p in people if "bankszamla" not in p)
    log(f"  filled: {rep['rogzitve']} employees ({', '.join(f'{k} {v}' for k, v in sorted(kinds.items()))}), "
        f"{phases['starters']} starting and {phases['leavers']} leaving in {YEAR}, {phases['cash']} paid in cash")
    log(f"  {len(modifiers)} standing modifiers on {len(count)} employees, {len(dependents)} dependents")
    log(f"  setup {phases['setup_s']:.2f} s, import {phases['import_s']:.2f} s, "
        f"{calls} dependent/modifier commands in one batch {phases['detail_s']:.2f} s "
        f"({1000 * phases['detail_s'] / max(1, calls):.1f} ms per command)")
    return phases


def dir_bytes(path):
    return {e.name.lower(): e.stat().st_size for e in os.scandir(path) if e.is_file()}


def durable_write(path, n):
    """Seconds to write n bytes as a new file and make it durable (file and directory flushed)."""
    block = b"\x20" * (1 << 20)
    os.sync()
    t0 = time.perf_counter()
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    left = n
    while left > 0:
        left -= os.write(fd, block[:min(left, len(block))])
    os.fsync(fd)
    os.close(fd)
    dfd = os.open(os.path.dirname(path), os.O_RDONLY)
    os.fsync(dfd)
    os.close(dfd)
    wall = time.perf_counter() - t0
    os.unlink(path)
    return wall


def fsync_count(cli, data, month):
    """The flush calls of one month run (on a copy), counted by strace."""
    trace = os.path.join(cli.workdir, "fsync.trace")
    cli.measured("payroll", "run-month", "--month", f"{month:02d}", "--json", data=data,
                 prefix=["strace", "-f", "-c", "-U", "calls,name", "-e", "trace=fsync,fdatasync,syncfs,sync_file_range",
                         "-o", trace])
    calls = 0
    with open(trace) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0].isdigit() and parts[1] != "total":
                calls += int(parts[0])
    os.unlink(trace)
    return calls


def opening(cli, data_dir, rounds=5):
    """Fastest of `rounds` openings of the employer (a command that opens it and prints little) and the
    fastest plain read of every byte of its directory, both with the files in the page cache."""
    best_open = min(cli.measured("general", "show")[3] for _ in range(rounds))
    best_read = None
    for _ in range(rounds):
        t0 = time.perf_counter()
        for e in os.scandir(data_dir):
            if e.is_file():
                with open(e.path, "rb", buffering=0) as f:
                    while f.read(1 << 20):
                        pass
        t = time.perf_counter() - t0
        best_read = t if best_read is None else min(best_read, t)
    true = min(cli.measured_plain(["/bin/true"]) for _ in range(rounds))
    return best_open, best_read + true


def run_year(cli, log, floors=False):
    months = []
    data_dir = os.path.join(cli.workdir, cli.data)
    copy_dir = os.path.join(cli.workdir, "masolat")
    for m in range(1, 13):
        fl = {}
        if floors:
            # The same month on copies of the employer: computed with nothing stored, stored with the
            # flushes made no-ops (eatmydata), and stored under strace to count the flushes.
            # Single runs move by tens of per cent on a shared machine: the dry run and the run without
            # flushes are taken twice and the run itself once more on a copy, and the faster of each counts.
            shutil.rmtree(copy_dir, ignore_errors=True)
            shutil.copytree(data_dir, copy_dir)
            dry = min((cli.measured("payroll", "run-month", "--month", f"{m:02d}", "--dry-run", "--json",
                                    data="masolat") for _ in range(2)), key=lambda r: r[3])
            # The run without flushes is taken twice too (each on a fresh copy), as the run itself is.
            nosync = None
            for _ in range(2):
                r = cli.measured("payroll", "run-month", "--month", f"{m:02d}", "--json", data="masolat",
                                 prefix=["eatmydata"])
                nosync = r if nosync is None or r[3] < nosync[3] else nosync
                shutil.rmtree(copy_dir)
                shutil.copytree(data_dir, copy_dir)
            fl["fsyncs"] = fsync_count(cli, "masolat", m)
            shutil.rmtree(copy_dir)
            shutil.copytree(data_dir, copy_dir)
            fl["copy_run_s"] = cli.measured("payroll", "run-month", "--month", f"{m:02d}", "--json", data="masolat")[3]
            shutil.rmtree(copy_dir)
            fl["dry_s"], fl["dry_peak_kb"] = dry[3], dry[5]
            fl["nosync_s"] = nosync[3]
        before = dir_bytes(data_dir)
        code, out, err, wall, cpu, rss, written = cli.measured("payroll", "run-month", "--month", f"{m:02d}", "--json")
        try:
            res = json.loads(out.strip().splitlines()[-1])
        except (ValueError, IndexError):
            sys.exit(f"run-month {m:02d} failed ({code}):\n{out}{err}")
        refused = res["elutasitva"]
        entry = {"month": m, "stored": res["tarolva"], "refused": len(refused), "wall_s": wall,
                 "cpu_s": cpu, "peak_rss_kb": rss, "refusals": refused[:20]}
        months.append(entry)
        log(f"  month {m:02d}: stored {res['tarolva']:5d}, refused {len(refused):3d}, "
            f"{wall:7.3f} s (CPU {cpu:6.3f} s), peak RSS {rss / 1024:7.1f} MB")
        if floors:
            after = dir_bytes(data_dir)
            added = sum(max(0, v - before.get(k, 0)) for k, v in after.items())
            month_file = after.get(f"ber{YEAR % 100:02d}{m:02d}p.dbf", 0)
            prev_file = after.get(f"ber{YEAR % 100:02d}{m - 1:02d}p.dbf", 0) if m > 1 else 0
            others = sum(v for k, v in after.items() if k.endswith(".dbf") and not k.startswith(f"ber{YEAR % 100:02d}"))
            write_s = durable_write(os.path.join(cli.workdir, "floor.bin"), added)
            fl.update({"added_bytes": added, "written_bytes": written, "write_floor_s": write_s,
                       "floor_s": fl["dry_s"] + write_s, "inputs_bytes": month_file + prev_file + others})
            fl["run_s"] = min(wall, fl["copy_run_s"])
            fl["over_floor"] = fl["run_s"] / fl["floor_s"]
            fl["over_nosync"] = fl["run_s"] / fl["nosync_s"]
            fl["written_over_added"] = written / max(1, added)
            fl["peak_over_inputs"] = rss * 1024 / max(1, fl["inputs_bytes"])
            fl["open_s"], fl["read_s"] = opening(cli, data_dir)
            entry.update(fl)
            log(f"      run {fl['run_s']:.3f} s (faster of this and a copy's), floor {fl['floor_s']:.3f} s (computation {fl['dry_s']:.3f} + durable write "
                f"{write_s:.3f}) -> {fl['over_floor']:.2f}x; flushes off {fl['nosync_s']:.3f} s -> "
                f"{fl['over_nosync']:.2f}x; {fl['fsyncs']} flushes; written {written / 1e6:.1f} MB for "
                f"{added / 1e6:.1f} MB added -> {fl['written_over_added']:.2f}x; peak {rss / 1024:.0f} MB for "
                f"{fl['inputs_bytes'] / 1e6:.0f} MB of inputs -> {fl['peak_over_inputs']:.2f}x; opening "
                f"{fl['open_s']:.3f} s for reading {fl['read_s']:.3f} s -> {fl['open_s'] / fl['read_s']:.2f}x")
        for r in refused[:5]:
            log(f"      refused: {r['nev'].strip()}: {r['uzenet']}")
    return months


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--employees", type=int, action="append", help="repeatable; default 1000 and 2000")
    ap.add_argument("--seed", type=int, default=2026)
    ap.add_argument("--detail-limit", type=int, default=None,
                    help="give standing modifiers and dependents only to the first K employees that have them")
    ap.add_argument("--keep", action="store_true", help="keep the working directories")
    ap.add_argument("--fill-only", action="store_true",
                    help="only create the working directories (implies --keep), run no month")
    ap.add_argument("--json", help="write the figures to this file")
    ap.add_argument("--floors", action="store_true",
                    help="measure each month against its floor too: the same month computed with nothing stored, "
                         "stored with flushes off, its flushes counted, a durable write of the bytes it adds, "
                         "and the opening against a plain read (on copies of the employer; needs eatmydata, strace)")
    args = ap.parse_args()
    sizes = args.employees or [1000, 2000]

    def log(s):
        print(s, flush=True)

    root = tempfile.mkdtemp(prefix="ber-payroll-year-", dir=os.environ.get("TMPDIR") or None)
    results = {"date": dt.date.today().isoformat(), "cpus": os.cpu_count(), "runs": []}
    try:
        for n in sizes:
            workdir = os.path.join(root, f"n{n}")
            os.makedirs(workdir)
            cli = Cli(os.path.abspath(args.cli), workdir, None)
            log(f"\n== {n} employees (working directory {workdir})")
            fill_info = fill(cli, n, args.seed, args.detail_limit, log)
            if args.fill_only:
                continue
            months = run_year(cli, log, args.floors)
            total = sum(m["wall_s"] for m in months)
            peak = max(m["peak_rss_kb"] for m in months)
            ratio = months[11]["wall_s"] / months[0]["wall_s"]
            log(f"  year: {total:.2f} s, peak RSS {peak / 1024:.1f} MB, month 12 / month 1 = {ratio:.2f} "
                f"(goal <= 1.1 at 16,000)")
            results["runs"].append({"employees": n, "fill": fill_info, "months": months, "year_s": total,
                                    "peak_rss_kb": peak, "m12_over_m1": ratio})
    finally:
        if args.keep or args.fill_only:
            log(f"\nWorking directories kept under {root}")
        else:
            shutil.rmtree(root, ignore_errors=True)

    runs = results["runs"]
    if not runs:
        return
    log("\n== Summary")
    head = "| month | " + " | ".join(f"{r['employees']} empl. s | {r['employees']} empl. peak MB" for r in runs) + " |"
    log(head)
    log("|---:|" + "---:|---:|" * len(runs))
    for i in range(12):
        log(f"| {i + 1:02d} | " + " | ".join(
            f"{r['months'][i]['wall_s']:.3f} | {r['months'][i]['peak_rss_kb'] / 1024:.1f}" for r in runs) + " |")
    log("| year | " + " | ".join(f"{r['year_s']:.2f} | {r['peak_rss_kb'] / 1024:.1f}" for r in runs) + " |")
    for r in runs:
        refused = sum(m["refused"] for m in r["months"])
        log(f"{r['employees']} employees: year {r['year_s']:.2f} s (goal: well within 60 s), "
            f"month 12 / month 1 = {r['m12_over_m1']:.2f} (goal <= 1.1 at 16,000), refusals in the year: {refused}")
    if args.floors:
        log("\n| employees | month | run s | floor s | run / floor | flushes | written / added | "
            "with / without flushes | peak MB | peak / inputs | opening / read |")
        log("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        for r in runs:
            for mo in r["months"]:
                log(f"| {r['employees']} | {mo['month']:02d} | {mo['run_s']:.3f} | {mo['floor_s']:.3f} | "
                    f"{mo['over_floor']:.2f} | {mo['fsyncs']} | {mo['written_over_added']:.2f} | "
                    f"{mo['over_nosync']:.2f} | {mo['peak_rss_kb'] / 1024:.0f} | {mo['peak_over_inputs']:.2f} | "
                    f"{mo['open_s'] / mo['read_s']:.2f} |")
            worst = max(r["months"], key=lambda mo: mo["over_floor"])
            log(f"{r['employees']} employees: worst month {worst['month']:02d} at {worst['over_floor']:.2f}x its floor "
                f"(goal <= 2), at most {max(mo['fsyncs'] for mo in r['months'])} flushes a run (goal <= 6)")
    if len(runs) >= 2:
        small, large = runs[0], runs[-1]
        scale = large["year_s"] / small["year_s"]
        results["year_ratio"] = scale
        log(f"year {large['employees']} / year {small['employees']} = {scale:.2f} "
            f"(goal <= 2.2 for 2000 / 1000)")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(results, f, ensure_ascii=False, indent=1)
        log(f"Figures written to {args.json}")


if __name__ == "__main__":
    main()
