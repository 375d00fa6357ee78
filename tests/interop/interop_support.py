"""Shared pieces of the interoperability tests: running ber-cli, reading the
tables with the independent dBASE readers (dbfread and dbf) and a small
runner that prints "N passed, N failed".

Our tables carry language driver 0x22, which other readers take for code page
852, while the text in them is code page 1250; every reader here is told the
code page explicitly.
"""
import datetime
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SKIP_EXIT = 77  # CTest SKIP_RETURN_CODE: the readers are not installed

try:
    import dbf
    import dbfread
except ImportError as exc:  # pragma: no cover - depends on the machine
    print(f"interop: cannot import the dBASE readers ({exc}); run with /usr/bin/python3 "
          "and install python3-dbf and python3-dbfread")
    print("0 passed, 0 failed")
    sys.exit(SKIP_EXIT)

CODEPAGE = "cp1250"
BER_CLI = None  # set by main()


def ber(*args, workdir, data=None, check=True, env=None, stdin=None):
    """Runs ber-cli with --workdir (and --data), in `env` when given, with
    the bytes `stdin` on its standard input; returns the CompletedProcess."""
    cmd = [BER_CLI, "--workdir", str(workdir)]
    if data is not None:
        cmd += ["--data", str(data)]
    cmd += [str(a) for a in args]
    proc = subprocess.run(cmd, capture_output=True, timeout=60, env=env, input=stdin)
    proc.stdout_text = proc.stdout.decode("utf-8")
    proc.stderr_text = proc.stderr.decode("utf-8", errors="replace")
    if check and proc.returncode != 0:
        raise AssertionError(f"{' '.join(cmd)} exited with {proc.returncode}\n"
                             f"stdout: {proc.stdout_text}\nstderr: {proc.stderr_text}")
    return proc


DEMO_STAFF = Path(__file__).resolve().parents[2] / "scripts" / "demo-staff.sh"


def make_demo(work):
    """The demo employer "minta" in `work`, as the run command makes it:
    the staff and the first quarter stored by the scripts' demo-staff.sh."""
    ber("employer", "create", "minta", "--name", "Minta Kereskedelmi Kft.", "--tax-number", "12345676-2-41",
        "--irsz", "9021", "--varos", "Győr", "--kozter-nev", "Árpád", "--kozter-jelleg", "út",
        "--hazszam", "12", workdir=work)
    subprocess.run(["bash", str(DEMO_STAFF), BER_CLI, str(work), "minta"], check=True, capture_output=True,
                   timeout=300)


class DemoCase(unittest.TestCase):
    """The tests of a class share one demo employer, made once: `cls.work`
    is its working directory, `cls.tmp` the temporary directory holding it."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.work = Path(cls.tmp.name) / "demo"
        make_demo(cls.work)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()


class EmployerCase(unittest.TestCase):
    """Each test starts with a working directory of its own holding the
    employer "ceg"; `self.work` is the working directory."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.work = Path(tmp.name)
        ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41", workdir=self.work)


def stored_blocks(month_table):
    """The employee blocks of a stored month file, read with dbfread: each
    block's records from its first one ("kod" 99) up to the next block."""
    rows = dbfread_records(month_table)
    starts = [i for i, r in enumerate(rows) if int(r["kod"] or 0) == 99]
    return [rows[a:b] for a, b in zip(starts, starts[1:] + [len(rows)])]


def dump(workdir, data, file_name, deleted=False):
    """The records `table dump --json` prints, as a list of dicts."""
    args = ["table", "dump", file_name, "--json"] + (["--deleted"] if deleted else [])
    out = ber(*args, workdir=workdir, data=data).stdout_text
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def as_dump_value(v):
    """A value read by dbfread / dbf in the form `table dump --json` gives it."""
    if isinstance(v, datetime.date):
        return f"{v.year:04d}.{v.month:02d}.{v.day:02d}."
    if isinstance(v, str):
        return v.rstrip(" \0")
    return v


def dbfread_table(path):
    return dbfread.DBF(str(path), encoding=CODEPAGE, lowernames=True, char_decode_errors="strict")


def dbfread_records(path, deleted=False):
    """Live (or, with deleted=True, deleted) records as dicts of dump values."""
    t = dbfread_table(path)
    recs = t.deleted if deleted else t
    return [{k: as_dump_value(v) for k, v in r.items()} for r in recs]


def dbfread_fields(path):
    """{name: (type, length, decimals)} of a table as dbfread sees it."""
    return {f.name: (f.type, f.length, f.decimal_count) for f in dbfread_table(path).fields}


def dbf_records(path):
    """Live records as the dbf package reads them, in dump form."""
    t = dbf.Table(str(path), codepage=CODEPAGE)
    t.open(dbf.READ_ONLY)
    try:
        names = t.field_names
        return [{n: as_dump_value(r[n]) for n in names} for r in t if not dbf.is_deleted(r)]
    finally:
        t.close()


def header(path):
    """The table header facts the tests look at."""
    data = open(path, "rb").read()
    count, header_len, record_len = struct.unpack("<IHH", data[4:12])
    return {"byte28": data[28], "byte29": data[29], "count": count, "header_len": header_len,
            "record_len": record_len, "size": len(data), "last": data[-1]}


def create_table(path, fields, records, flag28=None):
    """Writes a dBASE III table with the dbf package (code page 1250 text).
    fields: (name, type, length, decimals); records: dicts by field name.
    flag28 sets header byte 28 afterwards (an older production index flag)."""
    decls = []
    for name, typ, length, dec in fields:
        if typ == "D":
            decls.append(f"{name} D")
        elif typ == "N":
            decls.append(f"{name} N({length},{dec})")
        else:
            decls.append(f"{name} {typ}({length})")
    t = dbf.Table(str(path), "; ".join(decls), dbf_type="db3", codepage=CODEPAGE)
    t.open(dbf.READ_WRITE)
    try:
        for r in records:
            t.append({k.lower(): v for k, v in r.items()})
    finally:
        t.close()
    if flag28 is not None:
        with open(path, "r+b") as f:
            f.seek(28)
            f.write(bytes([flag28]))


def write_ini(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode(CODEPAGE))


class _CountingResult(unittest.TextTestResult):
    """Counts tests, not subtests: a test with any failing case is one failure."""

    def __init__(self, *a, **kw):
        super().__init__(*a, **kw)
        self.passed = set()
        self.failed = set()

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed.add(test.id())

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.failed.add(test.id())

    def addError(self, test, err):  # also errors of setUpClass and the like
        super().addError(test, err)
        self.failed.add(test.id())

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self.failed.add(test.id())

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self.failed.add(test.id())


def main():
    """Runs the tests of the calling script. The ber-cli program comes from
    --ber-cli PATH or the BER_CLI environment variable."""
    global BER_CLI
    argv = list(sys.argv)
    if "--ber-cli" in argv:
        i = argv.index("--ber-cli")
        BER_CLI = argv[i + 1]
        del argv[i:i + 2]
    else:
        BER_CLI = os.environ.get("BER_CLI")
    if not BER_CLI or not os.access(BER_CLI, os.X_OK):
        print(f"ber-cli not found (give --ber-cli PATH or set BER_CLI): {BER_CLI!r}")
        print("0 passed, 1 failed")
        sys.exit(2)
    BER_CLI = os.path.abspath(BER_CLI)
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules["__main__"])
    if len(argv) > 1:  # names of single tests, as unittest takes them
        suite = unittest.defaultTestLoader.loadTestsFromNames(argv[1:], sys.modules["__main__"])
    result = unittest.TextTestRunner(verbosity=2, resultclass=_CountingResult).run(suite)
    passed = len(result.passed - result.failed)
    failed = len(result.failed)
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed or not result.wasSuccessful() else 0)
