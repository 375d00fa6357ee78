#!/usr/bin/python3
"""The pay-out printouts of the demo employer's March read back with
independent tools: the pay sheet's site totals and the transfer list's rows
(pdftotext) against the stored month read by dbfread, and the bank transfer
file parsed by Python's XML parser, its count and control sum checked and
every IBAN checked by mod 97.
Run:
    /usr/bin/python3 test_print_payout.py --ber-cli build/src/app/ber-cli
"""
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from collections import defaultdict
from pathlib import Path

import interop_support as s

PAIN = "{urn:iso:std:iso:20022:tech:xsd:pain.001.001.03}"


def blocks(month_table):
    """(name, site, code, rows) of every block of a stored month."""
    return [(b[0]["megnevezes"].strip(), b[2]["megnevezes"].strip(), int(b[1]["minimum"] or 0), b)
            for b in s.stored_blocks(month_table)]


def flag(row, pos):
    t = row["tipus"] or ""
    return len(t) >= pos and t[pos - 1] == "1"


def amount(text):
    return int(text.replace("\xa0", "").replace(" ", ""))


def iban_ok(iban):
    moved = iban[4:] + iban[:4]
    return int("".join(str(int(ch, 36)) for ch in moved)) % 97 == 1


class PayOut(s.DemoCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.blocks = blocks(cls.work / "minta" / "ber2603p.dbf")

    def cli(self, *args, check=True):
        return s.ber(*args, workdir=self.work, data="minta", check=check)

    def pdf_text(self, *args):
        pdf = Path(self.tmp.name) / "out.pdf"
        self.cli("print", *args, "--month", "03", "--pdf", pdf)
        return subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True, capture_output=True,
                              text=True).stdout

    def test_pay_sheet_site_totals(self):
        # Per site: gross = deductions (flag 8, the transfer line aside) +
        # transfer + cash, from the stored lines.
        want = defaultdict(lambda: [0, 0, 0, 0, 0])
        for _, site, _, rows in self.blocks:
            levon = sum(round(r["osszeg"] or 0) for r in rows[1:]
                        if flag(r, 8) and not r["megnevezes"].startswith("Utalás"))
            utal = sum(round(r["osszeg"] or 0) for r in rows[1:] if r["megnevezes"].startswith("Utalás"))
            cash = sum(round(r["osszeg"] or 0) for r in rows[1:] if r["megnevezes"].strip() == "Fizetendö")
            t = want[site]
            for k, v in enumerate([levon + utal + cash, levon, 0, utal, cash]):
                t[k] += v
        text = self.pdf_text("pay-sheet")
        got = [[amount(x) for x in re.findall(r"-?\d{1,3}(?:[ \xa0]\d{3})*", line.split(":", 1)[1])]
               for line in text.splitlines() if line.strip().startswith("Ősszesen :")]
        sites_in_order = sorted(want)  # pages go by site name
        self.assertEqual(got, [want[site] for site in sites_in_order])
        self.assertIn("Fizetési jegyzék", text)
        self.assertIn("2026 Március", text)

    def test_transfer_list_rows(self):
        # Every stored line with a target account: by (account, caption),
        # the net pay under the employee's name.
        want = defaultdict(int)
        for name, _, code, rows in self.blocks:
            suffix = " (Vállalkozói)" if code in (21, 22, 26, 34, 35, 37, 38, 39, 53, 75) else ""
            for r in rows[1:]:
                bank = (r["bank"] or "").strip()
                if not bank:
                    continue
                caption = name if r["megnevezes"].startswith("Utalás") else r["megnevezes"].strip()
                sign = -1 if caption.startswith("Szoc.hoz.adó kedv.") else 1
                want[(bank, caption + suffix)] += sign * round(r["osszeg"] or 0)
        text = self.pdf_text("transfers")
        got = {}
        for line in text.splitlines():
            m = re.match(r"\s*(.+?)\s{2,}(\d{8}-\d{8}(?:-\d{8})?-?)\s+(-?[\d \xa0]+) Ft\.$", line)
            if m and m.group(1) != "Összesen":
                got[(m.group(2), m.group(1))] = amount(m.group(3))
        self.assertEqual(got, {k: v for k, v in want.items() if v != 0})

    def test_bank_file(self):
        bank = Path(self.tmp.name) / "marcius.xml"
        out = self.cli("print", "transfers", "--month", "03", "--bank-file", bank, "--date", "2026.04.05")
        root = ET.parse(bank).getroot()
        txs = root.findall(f".//{PAIN}CdtTrfTxInf")
        amounts = [float(t.find(f"{PAIN}Amt/{PAIN}InstdAmt").text) for t in txs]
        self.assertEqual(int(root.findtext(f".//{PAIN}GrpHdr/{PAIN}NbOfTxs")), len(txs))
        self.assertEqual(float(root.findtext(f".//{PAIN}GrpHdr/{PAIN}CtrlSum")), sum(amounts))
        self.assertEqual(root.findtext(f".//{PAIN}ReqdExctnDt"), "2026-04-05")
        for t in txs:
            self.assertEqual(t.find(f"{PAIN}Amt/{PAIN}InstdAmt").get("Ccy"), "HUF")
        ibans = [e.text for e in root.iter(f"{PAIN}IBAN")]
        self.assertTrue(ibans and all(i.startswith("HU") and len(i) == 28 and iban_ok(i) for i in ibans), ibans)
        # The net pay of every block paid by transfer, in the month file's order.
        want = [round(r["osszeg"]) for _, _, _, rows in self.blocks for r in rows[1:]
                if r["megnevezes"].startswith("Utalás") and (r["bank"] or "").strip() and r["osszeg"]]
        self.assertEqual(amounts, want)
        self.assertIn(f"{len(txs)} átutalás", out.stdout_text)

        # A wrong account (in a copy of the demo): refused by name, nothing
        # written.
        work = Path(self.tmp.name) / "masolat"
        shutil.copytree(self.work, work)
        cli = lambda *a, check=True: s.ber(*a, workdir=work, data="minta", check=check)
        bad = Path(self.tmp.name) / "rossz.xml"
        cli("employee", "edit", "8406431318", '{"bankszamla": "11737007-20345672-00000000"}')
        cli("payroll", "store", "8406431318", "--month", "03")
        r = cli("print", "transfers", "--month", "03", "--bank-file", bad, "--date", "2026.04.05", check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn("Kovács János: a számlaszám (11737007-20345672-00000000)", r.stderr_text)
        self.assertFalse(bad.exists())


if __name__ == "__main__":
    s.main()
