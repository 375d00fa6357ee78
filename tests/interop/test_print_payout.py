#!/usr/bin/python3
"""The pay-out printouts of the demo employer's March read back with
independent tools: the pay sheet's site totals and the transfer list's rows
(pdftotext) against the stored month read by dbfread, and the bank transfer
file parsed by Python's XML parser, its count and control sum checked and
every IBAN checked by mod 97, the files validated against the official
pain.001.001.03 schema by xmllint (the schema from the shared folder beside
the project).
Run:
    /usr/bin/python3 test_print_payout.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json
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
XSD = Path(__file__).resolve().parents[3] / "shared" / "xsd" / "pain.001.001.03.xsd"
# The basic Latin set of ISO 20022.
LATIN = re.compile(r"[A-Za-z0-9/\-?:().,'+ ]*")


def next_weekday(wd, after=None):
    """The first day after `after` (today) whose weekday() is `wd`, as ber-cli takes it."""
    d = (after or datetime.date.today()) + datetime.timedelta(days=1)
    while d.weekday() != wd:
        d += datetime.timedelta(days=1)
    return d


def cli_date(d):
    return d.strftime("%Y.%m.%d.")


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

    def cli(self, *args, check=True, stdin=None):
        return s.ber(*args, workdir=self.work, data="minta", check=check, stdin=stdin)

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

    def validate(self, xml):
        """The file against the official schema."""
        if not XSD.exists() or not shutil.which("xmllint"):
            self.skipTest(f"no schema at {XSD} or no xmllint")
        r = subprocess.run(["xmllint", "--noout", "--schema", str(XSD), str(xml)], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_bank_file(self):
        bank = Path(self.tmp.name) / "marcius.xml"
        day = next_weekday(2)  # a Wednesday ahead: a working day, no question
        out = self.cli("print", "transfers", "--month", "03", "--bank-file", bank, "--date", cli_date(day))
        self.validate(bank)
        root = ET.parse(bank).getroot()
        txs = root.findall(f".//{PAIN}CdtTrfTxInf")
        amounts = [float(t.find(f"{PAIN}Amt/{PAIN}InstdAmt").text) for t in txs]
        self.assertEqual(int(root.findtext(f".//{PAIN}GrpHdr/{PAIN}NbOfTxs")), len(txs))
        self.assertEqual(float(root.findtext(f".//{PAIN}GrpHdr/{PAIN}CtrlSum")), sum(amounts))
        self.assertEqual(root.findtext(f".//{PAIN}ReqdExctnDt"), day.isoformat())
        for t in txs:
            self.assertEqual(t.find(f"{PAIN}Amt/{PAIN}InstdAmt").get("Ccy"), "HUF")
        ibans = [e.text for e in root.iter(f"{PAIN}IBAN")]
        self.assertTrue(ibans and all(i.startswith("HU") and len(i) == 28 and iban_ok(i) for i in ibans), ibans)
        # The net pay of every block paid by transfer, in the month file's order.
        want = [round(r["osszeg"]) for _, _, _, rows in self.blocks for r in rows[1:]
                if r["megnevezes"].startswith("Utalás") and (r["bank"] or "").strip() and r["osszeg"]]
        self.assertEqual(amounts, want)
        # The payee is the person: a second relationship's block is named
        # "Molnár László(2)" in the month file, its transfer goes to
        # "Molnár László".
        paid = [name for name, _, _, rows in self.blocks for r in rows[1:]
                if r["megnevezes"].startswith("Utalás") and (r["bank"] or "").strip() and r["osszeg"]]
        person = [re.sub(r"\s*\(\d+\)$", "", n) for n in paid]
        self.assertNotEqual(paid, person)  # the demo has such a block
        self.assertEqual([t.findtext(f"{PAIN}Cdtr/{PAIN}Nm") for t in txs], person)
        self.assertIn(f"{len(txs)} átutalás", out.stdout_text)

        # A wrong account (in a copy of the demo): refused by name, nothing
        # written.
        work = Path(self.tmp.name) / "masolat"
        shutil.copytree(self.work, work)
        cli = lambda *a, check=True: s.ber(*a, workdir=work, data="minta", check=check)
        bad = Path(self.tmp.name) / "rossz.xml"
        cli("employee", "edit", "8406431318", '{"bankszamla": "11737007-20345672-00000000"}')
        cli("payroll", "store", "8406431318", "--month", "03")
        r = cli("print", "transfers", "--month", "03", "--bank-file", bad, "--date", cli_date(day), check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn("Kovács János: a számlaszám (11737007-20345672-00000000)", r.stderr_text)
        self.assertFalse(bad.exists())

    def ids(self, xml):
        root = ET.parse(xml).getroot()
        return [e.text for tag in ("MsgId", "PmtInfId", "EndToEndId") for e in root.iter(f"{PAIN}{tag}")]

    def test_bank_file_ids_never_repeat(self):
        # Two files made one right after the other (in one batch, so within
        # the same second as a rule): no id of one is an id of the other,
        # and both are valid files.
        a, b = Path(self.tmp.name) / "a.xml", Path(self.tmp.name) / "b.xml"
        day = cli_date(next_weekday(2))
        lines = [json.dumps({"command": ["print", "transfers"], "args": ["--month", "03", "--bank-file", str(f),
                                                                         "--date", day]}) for f in (a, b)]
        self.cli("batch", "-", stdin="\n".join(lines).encode())
        for f in (a, b):
            self.validate(f)
        ids_a, ids_b = self.ids(a), self.ids(b)
        self.assertGreater(len(ids_a), 2)
        self.assertEqual(len(set(ids_a + ids_b)), len(ids_a) + len(ids_b), (ids_a, ids_b))
        # A third, after the employer was opened again by another run.
        c = Path(self.tmp.name) / "c.xml"
        self.cli("print", "transfers", "--month", "03", "--bank-file", c, "--date", day)
        self.assertFalse(set(self.ids(c)) & set(ids_a + ids_b))

    def test_bank_file_date_checked(self):
        # A past day and a Saturday: refused without --yes, naming the day
        # and why, nothing written; with --yes the file is made for that day.
        for day, why in ((datetime.date(2020, 1, 6), "már elmúlt"), (next_weekday(5), "szombat, nem munkanap")):
            with self.subTest(day=day):
                f = Path(self.tmp.name) / f"{day}.xml"
                r = self.cli("print", "transfers", "--month", "03", "--bank-file", f, "--date", cli_date(day),
                             check=False)
                self.assertEqual(r.returncode, 1)
                self.assertIn(f"Az átutalás teljesítési napja, {cli_date(day)}, ", r.stderr_text)
                self.assertIn(why, r.stderr_text)
                self.assertIn("--yes", r.stderr_text)
                self.assertFalse(f.exists())
                s.ber("--yes", "print", "transfers", "--month", "03", "--bank-file", f, "--date", cli_date(day),
                      workdir=self.work, data="minta")
                self.validate(f)
                self.assertEqual(ET.parse(f).getroot().findtext(f".//{PAIN}ReqdExctnDt"), day.isoformat())

    def test_bank_file_latin(self):
        # --latin: every name and text in the basic Latin set, the accents
        # gone (the demo's people have accented names), still a valid file;
        # without it the names are as stored.
        latin, utf8 = Path(self.tmp.name) / "latin.xml", Path(self.tmp.name) / "utf8.xml"
        day = cli_date(next_weekday(2))
        self.cli("print", "transfers", "--month", "03", "--bank-file", latin, "--date", day, "--latin")
        self.cli("print", "transfers", "--month", "03", "--bank-file", utf8, "--date", day)
        self.validate(latin)
        texts = lambda f, tag: [e.text for e in ET.parse(f).getroot().iter(f"{PAIN}{tag}")]
        for tag in ("Nm", "Ustrd"):
            for t in texts(latin, tag):
                self.assertRegex(t, f"^{LATIN.pattern}$")
        names = [n for n in texts(utf8, "Nm") if any(ord(ch) > 127 for ch in n)]
        self.assertTrue(names)  # accented names there are
        # The same names with their accents taken off, by Python's own
        # decomposition.
        import unicodedata
        plain = lambda t: "".join(ch for ch in unicodedata.normalize("NFKD", t) if not unicodedata.combining(ch))
        self.assertEqual(texts(latin, "Nm"), [plain(n) for n in texts(utf8, "Nm")])
        self.assertEqual(texts(latin, "Ustrd"), [plain(n) for n in texts(utf8, "Ustrd")])


if __name__ == "__main__":
    s.main()
