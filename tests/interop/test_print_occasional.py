#!/usr/bin/python3
"""`ber-cli occasional print` and `ber-cli print employees` over occasional
payments written by an independent dBASE writer (python3-dbf), read back
with poppler: the vouchers one a page, the certificate without the deleted
payment, the list's date, cost-centre and person filters, the employee
list's footer; a sequence number, person or cost centre that has nothing is
a refusal (exit 1) and writes no file, a malformed option a usage error.
Run:
    /usr/bin/python3 test_print_occasional.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

import dbf

import interop_support as s

if not shutil.which("pdftotext") or not shutil.which("pdfinfo"):
    print("interop: poppler-utils (pdftotext, pdfinfo) is not installed")
    print("0 passed, 0 failed")
    sys.exit(s.SKIP_EXIT)

EMPLOYEE = {
    "adojel": "8000000008", "nev": {"csaladi": "Őrsi", "utonev1": "Űrsula"},
    "szul_nev": {"csaladi": "Kiss", "utonev1": "Űrsula"}, "szul_hely": "Szeged",
    "szul_datum": "1980.02.29.", "neme": "N", "belepes": "2026.01.01.", "alkalmaz": 20, "alapber": 400000,
    "bertipus": "1  0", "munkaido": 40, "szabi": 25,
}

D = datetime.date
PAYMENTS = [
    {"sorszam": 1, "adojel": "8000000008", "nev": "Őrsi Űrsula", "kifizetes": D(2026, 3, 10),
     "kezd": D(2026, 3, 1), "veg": D(2026, 3, 31), "onallo": "I", "brutto": 100000, "adoalap": 87000,
     "szja": 13050, "nyugdij": 1500, "netto": 85450, "koltsegh": "01", "tipus": " "},
    {"sorszam": 2, "adojel": "8000000008", "nev": "Őrsi Űrsula", "kifizetes": D(2026, 3, 20),
     "kezd": D(2026, 3, 1), "veg": D(2026, 3, 20), "onallo": "I", "brutto": 55555, "adoalap": 55555,
     "szja": 8333, "netto": 47222, "koltsegh": "01", "tipus": "T"},
    {"sorszam": 3, "adojel": "8000000016", "nev": "Vándor Vince", "kifizetes": D(2026, 4, 2),
     "kezd": D(2026, 4, 1), "veg": D(2026, 4, 1), "onallo": "N", "brutto": 20000, "adoalap": 20000,
     "szja": 3000, "netto": 17000, "tipus": " "},
]


def text(pdf, page=None):
    args = ["pdftotext", "-layout"] + (["-f", str(page), "-l", str(page)] if page else []) + [str(pdf), "-"]
    return s.subprocess.run(args, capture_output=True, check=True).stdout.decode("utf-8")


def pages(pdf):
    info = s.subprocess.run(["pdfinfo", str(pdf)], capture_output=True, check=True).stdout.decode("utf-8")
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def value(txt, caption):
    """The last column of the first line holding `caption`."""
    for line in txt.splitlines():
        if caption in line:
            return [c.strip() for c in line.strip().split("  ") if c.strip()][-1]
    return None


class PrintOccasional(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.work = Path(self.tmp.name)
        s.ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
              "--varos", "Győr", workdir=self.work)
        self.data = self.work / "ceg"
        self.cli("employee", "add", json.dumps(EMPLOYEE))
        self.cli("site", "save", json.dumps({"kod": "KH", "megnevezes": "Iroda"}))
        t = dbf.Table(str(self.data / "eseti26.dbf"), codepage=s.CODEPAGE)
        t.open(dbf.READ_WRITE)
        try:
            for p in PAYMENTS:
                t.append(p)
        finally:
            t.close()

    def tearDown(self):
        self.tmp.cleanup()

    def cli(self, *args, check=True):
        return s.ber(*args, workdir=self.work, data=self.data, check=check)

    def test_vouchers_one_a_page(self):
        pdf = self.work / "bizonylat.pdf"
        out = self.cli("occasional", "print", "voucher", "1,3", "--pdf", pdf)
        self.assertEqual(out.stdout_text.strip(), str(pdf))
        self.assertIn("Hiányzó személyi adatok", out.stderr_text)  # the second payee is no employee
        self.assertEqual(pages(pdf), 2)
        first = text(pdf, 1)
        self.assertEqual(value(first, "Név:"), "Őrsi Űrsula")
        self.assertEqual(value(first, "Születési hely:"), "Szeged")
        self.assertEqual(value(first, "Nyugdíjjárulék:"), "-1 500 Ft.")
        self.assertEqual(value(first, "Költséghely"), "Iroda")
        self.assertEqual(value(text(pdf, 2), "Név:"), "Vándor Vince")

    def test_certificate_leaves_the_deleted_payment_out(self):
        pdf = self.work / "igazolas.pdf"
        self.cli("occasional", "print", "certificate", "8000000008", "--order", "sorszam", "--pdf", pdf)
        txt = text(pdf)
        self.assertIn("(1)03.01-03.31", txt)
        self.assertNotIn("(2)", txt)
        self.assertEqual(value(txt, "65D Összesen levont adóelőleg :"), "13 050 Ft.")

    def test_list_filters(self):
        pdf = self.work / "lista.pdf"
        cases = [
            (["--from", "2026.01.01", "--to", "2026.12.31"], ["1", "3"]),
            (["--from", "2026.03.01", "--to", "2026.03.31", "--by", "payment"], ["1"]),
            (["--from", "2026.01.01", "--to", "2026.12.31", "--cost-centre", "1"], ["1"]),
            (["--from", "2026.01.01", "--to", "2026.12.31", "--person", "8000000016"], ["3"]),
            (["--from", "2026.01.01", "--to", "2026.12.31", "--by", "payment", "--person", "8000000016"], ["3"]),
        ]
        for args, listed in cases:
            with self.subTest(args=args):
                self.cli("occasional", "print", "list", *args, "--pdf", pdf)
                txt = text(pdf)
                rows = [line.split()[0] for line in txt.splitlines()
                        if line.strip() and line.split()[0].isdigit() and len(line.split()) > 10]
                self.assertEqual(rows, listed)
                if "--person" in args:
                    self.assertIn("Vándor Vince\n", txt)
                if "--cost-centre" in args:
                    self.assertIn("Iroda", txt)

    def test_employee_list(self):
        pdf = self.work / "dolgozok.pdf"
        self.cli("print", "employees", "--pdf", pdf)
        txt = text(pdf)
        self.assertIn("Dolgozók listája", txt)
        self.assertEqual(value(txt, "Dolgozó neve :"), "Őrsi Űrsula")
        self.assertIn("Oldalszám : 1/1", txt)

    def test_refusals_and_usage_errors(self):
        pdf = self.work / "x.pdf"
        cases = [
            (["occasional", "print", "voucher", "1,99"], 1, "Nincs 99 sorszámú eseti kifizetés."),
            (["occasional", "print", "certificate", "8000000024"], 1,
             "A(z) 8000000024 adóazonosító jelű személynek nincs érvényes eseti kifizetése."),
            (["occasional", "print", "certificate", "8000000008", "--order", "brutto"], 2, "--order"),
            (["occasional", "print", "list", "--from", "2026.01.01", "--to", "2026.12.31", "--cost-centre", "7"],
             1, "Nincs 7 számú költséghely."),
            (["occasional", "print", "list", "--from", "2026.01.01", "--to", "2026.12.31", "--person",
              "8000000032"], 1, "Nincs 8000000032 adóazonosító jelű dolgozó."),
            (["occasional", "print", "list", "--from", "2026.13.01", "--to", "2026.12.31"], 2, "--from"),
            (["occasional", "print", "voucher", "1,,3"], 2, "üres elem"),
        ]
        for args, code, said in cases:
            with self.subTest(args=args):
                r = self.cli(*args, "--pdf", pdf, check=False)
                self.assertEqual(r.returncode, code, r.stderr_text)
                self.assertIn(said, r.stderr_text)
                self.assertFalse(pdf.exists())


if __name__ == "__main__":
    s.main()
