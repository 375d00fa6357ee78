#!/usr/bin/python3
"""The card printouts of the demo employer read back with pdftotext and
checked against the stored months read by dbfread: the annual summary's
rows per month and in total, one person's wage card, and the monthly
summary's columns per site.
Run:
    /usr/bin/python3 test_print_cards.py --ber-cli build/src/app/ber-cli
"""
import re
import subprocess
import tempfile
import unittest
from collections import defaultdict
from pathlib import Path

import interop_support as s

NUMBER = re.compile(r"-?\d{1,3}(?:[ \xa0]\d{3})*(?!\d)")


def numbers(line):
    return [int(x.replace(" ", "").replace("\xa0", "")) for x in NUMBER.findall(line)]


def month_blocks(data, month):
    """(tax id, relationship, site, rows after the block header) of a stored
    month."""
    path = data / f"ber26{month:02d}p.dbf"
    if not path.exists():
        return []
    return [(b[1]["megnevezes"].strip(), round(b[1]["alap1"] or 0), b[2]["megnevezes"].strip(), b[5:])
            for b in s.stored_blocks(path)]


class Cards(s.DemoCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.data = cls.work / "minta"

    def text(self, *args):
        pdf = Path(self.tmp.name) / "out.pdf"
        s.ber("print", *args, "--pdf", pdf, workdir=self.work, data="minta")
        return subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True, capture_output=True,
                              text=True).stdout

    def row(self, text, caption):
        for line in text.splitlines():
            if line.strip().startswith(caption + "  "):
                return numbers(line[len(line) - len(line.lstrip()) + len(caption):])
        self.fail(f"no row {caption!r}")

    def stored(self, caption, who=None, relationship=None):
        """Per month: the sum of the stored lines `caption` (of one tax id, of
        one of its relationships)."""
        out = []
        for m in range(1, 13):
            out.append(sum(round(r["osszeg"] or 0) for adojel, n, _, rows in month_blocks(self.data, m)
                           if who in (None, adojel) and relationship in (None, n)
                           for r in rows if r["megnevezes"].strip() == caption))
        return out

    def test_annual_summary(self):
        text = self.text("annual-summary")
        self.assertIn("2026. ÉVI BÉR ÖSSZESÍTŐ", text)
        for caption in ("Statisztikai bér", "SZJA levonás", "TB járulék", "Szociális hoz. adó", "Idöbér"):
            with self.subTest(caption=caption):
                want = self.stored(caption)
                self.assertEqual(self.row(text, caption), want + [sum(want)])

    def test_wage_card_of_one_person(self):
        text = self.text("wage-card", "--employee", "8406431318")
        self.assertIn("2026. ÉVI BÉRKARTON", text)
        self.assertIn("Kovács János", text)
        for caption in ("Statisztikai bér", "SZJA levonás", "Letiltás (bírósági)", "Prémium"):
            with self.subTest(caption=caption):
                want = self.stored(caption, "8406431318")
                self.assertEqual(self.row(text, caption), want + [sum(want)])

    def test_wage_card_of_two_relationships(self):
        # Molnár László has two: his tax id takes both onto one card, "/2"
        # the second alone, under the name that relationship is paid by.
        both = self.text("wage-card", "--employee", "8397803904")
        second = self.text("wage-card", "--employee", "8397803904/2")
        self.assertIn("Molnár László (2)", second)
        self.assertNotIn("Molnár László (2)", both)
        for caption in ("Idöbér", "SZJA levonás", "TB járulék"):
            with self.subTest(caption=caption):
                want = self.stored(caption, "8397803904")
                self.assertEqual(self.row(both, caption), want + [sum(want)])
                want2 = self.stored(caption, "8397803904", 2)
                self.assertNotEqual(want2, want)
                self.assertEqual(self.row(second, caption), want2 + [sum(want2)])

    def test_monthly_summary_by_site(self):
        text = self.text("monthly-summary", "--month", "03")
        self.assertIn("HAVI BÉR ÖSSZESÍTŐ", text)
        by_site = defaultdict(int)
        sites = []
        for _, _, site, rows in month_blocks(self.data, 3):
            site = site or "Telephely nélkül"
            if site not in sites:
                sites.append(site)
            by_site[site] += sum(round(r["osszeg"] or 0) for r in rows if r["megnevezes"].strip() == "Idöbér")
        want = [by_site[x] for x in sites]
        self.assertEqual(self.row(text, "Idöbér"), want + [sum(want)])
        # The flat-rate person's information lines ("----Bevétel" …) are
        # stored in the month but never printed.
        self.assertTrue(any(r["megnevezes"].startswith("----") for _, _, _, rows in month_blocks(self.data, 3)
                            for r in rows))
        self.assertNotIn("---", text)


if __name__ == "__main__":
    s.main()
