#!/usr/bin/python3
"""`ber-cli print payslip` read back with poppler (pdftotext, pdfinfo,
pdffonts): a stored January of 400,000 a month gives TB 74,000, SZJA 60,000
and 266,000 paid out on an A4 page with embedded fonts; --archive files one
PDF per employee in the employer's "doku" folder (created), with the
relationship and period in the name when a person has two blocks; a store
files its payslip there when "pdf tárolás" is "I"; wrong
options are usage errors, a month without a payroll a refusal; Qt's own
diagnostics stay off standard error.
Run:
    /usr/bin/python3 test_print_payslip.py --ber-cli build/src/app/ber-cli
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import interop_support as s

if not shutil.which("pdftotext") or not shutil.which("pdffonts"):
    print("interop: poppler-utils (pdftotext, pdfinfo, pdffonts) is not installed")
    print("0 passed, 0 failed")
    sys.exit(s.SKIP_EXIT)

EMPLOYEE = {
    "adojel": "8000000008", "nev": {"csaladi": "Őrsi", "utonev1": "Űrsula"},
    "anyja": {"csaladi": "Kiss", "utonev1": "Éva"}, "szul_datum": "1980.02.29.", "neme": "N",
    "telephely": "", "munkakor": "könyvelő", "belepes": "2026.01.01.", "alkalmaz": 20, "alapber": 400000,
    "bertipus": "1  0", "munkaido": 40, "szabi": 25,
}


def tool(*args):
    return subprocess.run(list(args), capture_output=True, check=True).stdout.decode("utf-8")


def columns(line):
    """The columns of a pdftotext -layout line (runs of two or more blanks split them)."""
    return [c.strip() for c in line.strip().split("  ") if c.strip()]


def line_of(text, caption):
    for line in text.splitlines():
        cols = columns(line)
        if cols and cols[0] == caption:
            return cols
    return None


class PrintPayslip(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.work = Path(self.tmp.name)
        s.ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
              "--varos", "Győr", workdir=self.work)
        self.data = self.work / "ceg"
        s.ber("ini", "set", "CEG ADATOK", "KIVA", "N", workdir=self.work, data=self.data)
        s.ber("employee", "add", json.dumps(EMPLOYEE), workdir=self.work, data=self.data)

    def tearDown(self):
        self.tmp.cleanup()

    def cli(self, *args, check=True):
        return s.ber(*args, workdir=self.work, data=self.data, check=check)

    def test_one_payslip_into_a_pdf(self):
        self.cli("payroll", "store", "8000000008", "--month", "01")
        pdf = self.work / "januar.pdf"
        out = self.cli("print", "payslip", "--month", "01", "--employee", "8000000008/1", "--pdf", pdf)
        self.assertEqual(out.stdout_text.strip(), str(pdf))
        text = tool("pdftotext", "-layout", str(pdf), "-")
        self.assertIn("B É R J E G Y Z É K", text)
        self.assertEqual(line_of(text, "Dolgozó neve"), ["Dolgozó neve", "Őrsi Űrsula"])
        self.assertEqual(line_of(text, "TB járulék"), ["TB járulék", "-74 000 Ft."])
        self.assertEqual(line_of(text, "SZJA levonás"), ["SZJA levonás", "-60 000 Ft."])
        self.assertEqual(line_of(text, "Fizetendő"), ["Fizetendő", "266 000 Ft."])
        info = tool("pdfinfo", str(pdf))
        self.assertIn("Page size:       595 x 842 pts", info)
        fonts = tool("pdffonts", str(pdf)).splitlines()[2:]
        self.assertTrue(fonts)
        for f in fonts:
            self.assertEqual(f.split()[-5], "yes", f)  # the "emb" column

    def test_archive_one_file_per_block(self):
        self.cli("payroll", "store", "8000000008", "--month", "01")
        second = dict(EMPLOYEE, alapber=200000, munkaido=20)
        s.ber("--yes", "employee", "add", json.dumps(second), workdir=self.work, data=self.data)
        self.cli("payroll", "store", "8000000008/2", "--month", "01")
        out = self.cli("print", "payslip", "--month", "01", "--archive", "--json")
        files = [Path(f) for f in json.loads(out.stdout_text)["fajlok"]]
        self.assertEqual([f.name for f in files], ["8000000008_1_1_01-31.pdf", "8000000008_1_2_01-31.pdf"])
        for f in files:
            self.assertEqual(f.parent, self.data / "doku")
            self.assertTrue(f.is_file())
        self.assertEqual(line_of(tool("pdftotext", "-layout", str(files[1]), "-"), "Havibére"),
                         ["Havibére", "200 000 Ft."])

    def test_store_files_the_payslip_when_the_settings_ask_for_it(self):
        out = json.loads(self.cli("payroll", "store", "8000000008", "--month", "01", "--json").stdout_text)
        self.assertNotIn("pdf", out)
        self.assertFalse((self.data / "doku").exists())
        self.cli("ini", "set", "BEALLITASOK", "pdf tárolás", "I")
        out = json.loads(self.cli("payroll", "store", "8000000008", "--month", "02", "--json").stdout_text)
        self.assertEqual(Path(out["pdf"]), self.data / "doku" / "8000000008_2.pdf")
        text = tool("pdftotext", "-layout", out["pdf"], "-")
        self.assertIn("2026 Február", text)
        self.assertEqual(line_of(text, "Fizetendő"), ["Fizetendő", "266 000 Ft."])
        # The whole-month run files every payslip of the month.
        out = json.loads(self.cli("payroll", "run-month", "--month", "03", "--json").stdout_text)
        self.assertEqual((out["tarolva"], out["pdf"]), (1, 1))
        self.assertTrue((self.data / "doku" / "8000000008_3.pdf").is_file())

    def test_standard_error_carries_no_qt_diagnostics(self):
        # Without a runtime directory and a platform named, Qt has remarks
        # to make while it draws; they are shown only when asked for.
        self.cli("payroll", "store", "8000000008", "--month", "01")
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "BER_QT_DEBUG")}
        args = ("print", "payslip", "--month", "01", "--pdf", self.work / "januar.pdf")
        quiet = s.ber(*args, workdir=self.work, data=self.data, env=env)
        self.assertEqual(quiet.stderr_text, "")
        self.assertEqual(quiet.stdout_text.strip(), str(self.work / "januar.pdf"))
        shown = s.ber(*args, workdir=self.work, data=self.data, env=dict(env, BER_QT_DEBUG="1"))
        self.assertNotEqual(shown.stderr_text, "")

    def test_usage_and_refusals(self):
        self.assertEqual(self.cli("print", "payslip", "--month", "01", check=False).returncode, 2)
        self.assertEqual(self.cli("print", "payslip", "--month", "13", "--pdf", "x.pdf", check=False).returncode, 2)
        self.assertEqual(self.cli("print", "payslip", "--month", "01", "--pdf", "x.pdf", "--archive",
                                  check=False).returncode, 2)
        p = self.cli("print", "payslip", "--month", "02", "--pdf", self.work / "x.pdf", check=False)
        self.assertEqual(p.returncode, 1)
        self.assertIn("Február hónapnak nincs tárolt bérszámfejtése", p.stderr_text)
        self.assertFalse((self.work / "x.pdf").exists())


if __name__ == "__main__":
    s.main()
