#!/usr/bin/python3
"""A month stored through `ber-cli payroll store`, read back from the month
file and the yearly table by dbfread: the block layout the printouts and
declarations rely on (first record kod 99 with the first and last employed
day, second record the tax id and relationship number), the labels and flag
strings exactly as written, and the yearly running totals. Then the month is
deleted again with `payroll delete-last` and both tables lose exactly that.
Run:
    /usr/bin/python3 test_payroll_store.py --ber-cli build/src/app/ber-cli
"""
import json
import tempfile
import unittest
from pathlib import Path

import interop_support as s  # first: exits 77 when the readers are missing

EMPLOYEE = {
    "adojel": "8000000008", "nev": {"csaladi": "Őrsi", "utonev1": "Árpád"},
    "anyja": {"csaladi": "Kiss", "utonev1": "Éva"}, "szul_datum": "1980.02.29.", "neme": "F",
    "telephely": "", "munkakor": "könyvelő", "belepes": "2026.01.01.", "alkalmaz": 20, "alapber": 440000,
    "bertipus": "1  0", "munkaido": 40, "szabi": 25,
}


def read(path):
    return list(s.dbfread.DBF(str(path), encoding=s.CODEPAGE, char_decode_errors="strict"))


class PayrollStoreThroughTheCommandLine(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.work = Path(self.tmp.name)
        s.ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
              workdir=self.work)
        self.data = self.work / "ceg"
        s.ber("ini", "set", "CEG ADATOK", "KIVA", "N", workdir=self.work, data=self.data)
        s.ber("employee", "add", json.dumps(EMPLOYEE), workdir=self.work, data=self.data)

    def tearDown(self):
        self.tmp.cleanup()

    def test_stored_block_and_yearly_record(self):
        sheet = json.dumps([{"kieso": "-3 - Szabadság", "tol": 12, "ig": 16}])
        out = s.ber("payroll", "store", "8000000008", "--month", "01", "--sheet", sheet, "--json",
                    workdir=self.work, data=self.data).stdout_text
        printed = {r["sor"]: r["cellak"] for r in json.loads(out)["lap"]}
        rows = read(self.data / "ber2601p.dbf")
        self.assertEqual(len(rows), len(printed))
        first, second = rows[0], rows[1]
        self.assertEqual((first["MEGNEVEZES"], first["KOD"], first["MINIMUM"], first["MAXIMUM"]),
                         ("Őrsi Árpád", 99, 1, 31))
        self.assertEqual((second["MEGNEVEZES"], second["ALAP1"], second["MINIMUM"], second["OSSZEG"]),
                         ("8000000008", 1, 20, 440000))
        by_label = {r["MEGNEVEZES"].rstrip(): r for r in rows}
        # January 2026: 22 working days, the holiday Mon 12 - Fri 16 five of them.
        idober = by_label["Idöbér"]
        self.assertEqual((idober["NAPOK"], idober["ORAK"], idober["OSSZEG"]), (17, 136, 340000))
        self.assertEqual(idober["TIPUS"].rstrip(), "1100011010000000000001")
        holiday = by_label["Szabadság /12-16/"]
        self.assertEqual((holiday["TBKOD"], holiday["NAPOK"], holiday["OSSZEG"], holiday["SZAZALEK"]),
                         ("1216-3", 5, 100000, 100))
        # 440000 a month: TB 18.5 % 81400, income tax 15 % 66000, net in cash 292600.
        self.assertEqual(by_label["TB járulék"]["OSSZEG"], 81400)
        self.assertEqual(by_label["TB járulék"]["TIPUS"].rstrip(), "00000001000")
        self.assertEqual(by_label["TB járulék"]["BANK"].rstrip(), "10032000-06055819")
        self.assertEqual(by_label["SZJA levonás"]["OSSZEG"], 66000)
        self.assertEqual(by_label["Szoc.adó alap"]["TIPUS"].rstrip(), "00000000000")
        self.assertEqual(by_label["Fizetendö"]["OSSZEG"], 292600)
        self.assertEqual(rows[-1]["MEGNEVEZES"].rstrip(), "Évi/kivett szabadság:25(0)/5")
        yearly = read(self.data / "tb26.dbf")
        self.assertEqual(len(yearly), 1)
        y = yearly[0]
        self.assertEqual((y["ADOJEL"], y["SORSZ"], y["HONAP"], y["TOL"], y["IG"]), ("8000000008", 1, "01", 1, 31))
        self.assertEqual((y["SZABI"], y["O_SZABI"], y["O_BER"], y["SZJA_ALAP"], y["SZJA"], y["SZOCALAP"]),
                         (5, 5, 440000, 440000, 66000, 440000))

        proc = s.ber("payroll", "delete-last", "8000000008", workdir=self.work, data=self.data, check=False)
        self.assertEqual(proc.returncode, 1, "without --yes nothing is deleted")
        self.assertEqual(len(read(self.data / "tb26.dbf")), 1)
        s.ber("--yes", "payroll", "delete-last", "8000000008", workdir=self.work, data=self.data)
        self.assertEqual(read(self.data / "tb26.dbf"), [])
        self.assertEqual(read(self.data / "ber2601p.dbf"), [])


if __name__ == "__main__":
    s.main()
