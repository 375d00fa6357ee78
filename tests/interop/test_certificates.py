#!/usr/bin/python3
"""The leaving certificates of the demo's leaver (Lakatos Róbert, out on
2026.03.31.): the figures of `certificate compute` against the stored months
read by dbfread, and every certificate of `certificate print` read back with
pdftotext, with a correction typed in and bad input refused.
Run:
    /usr/bin/python3 test_certificates.py --ber-cli build/src/app/ber-cli
"""
import json
import subprocess
from pathlib import Path

import interop_support as s

LEAVER = "8443395389"


def person_rows(data, year, adojel):
    """{month: rows of the person's blocks (after the block header)} of the
    month files of `year` in the data directory."""
    out = {}
    for m in range(1, 13):
        path = data / f"ber{year % 100:02d}{m:02d}p.dbf"
        if not path.exists():
            continue
        for b in s.stored_blocks(path):
            if len(b) > 1 and b[1]["megnevezes"].strip() == adojel:
                out.setdefault(m, []).extend(b[5:])
    return out


def total(rows_by_month, caption, field="osszeg", rate=None):
    return sum(round(r[field] or 0) for rows in rows_by_month.values() for r in rows
               if r["megnevezes"].strip().startswith(caption)
               and (rate is None or abs(float(r["szazalek"] or 0) - rate) < 1e-9))


class Certificates(s.DemoCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.data = cls.work / "minta"

    def cli(self, *args, check=True):
        return s.ber("certificate", *args, workdir=self.work, data="minta", check=check)

    def test_figures_from_the_stored_months(self):
        p = self.cli("compute", LEAVER, "--date", "2026.04.10.")
        got = json.loads(p.stdout_text)["ertekek"]
        rows = person_rows(self.data, 2026, LEAVER)
        self.assertEqual(sorted(rows), [1, 2, 3])
        stat = total(rows, "Statisztikai bér", "alap")
        self.assertGreater(stat, 0)
        want = {
            "jovedelem": stat,
            "biztositasi_alap": stat,
            "levont_szja": total(rows, "SZJA levonás"),
            "levont_tb": total(rows, "TB járulék", rate=18.5),
            "szocho": total(rows, "Szociális hoz. adó", rate=13) - sum(
                abs(round(r["osszeg"] or 0)) for rr in rows.values() for r in rr
                if r["megnevezes"].strip().startswith("Szoc.hoz.adó kedv.")),
            "jarulekos_honapok": 3,
            "ellatas_konyv": 0,
            "tavolleti_dij": 0,
        }
        for key, value in want.items():
            with self.subTest(key=key):
                self.assertEqual(int(got[key]), value)
        # Entered in 2024: the contributions from the year's first day to
        # the exit date; the employment from the entry.
        self.assertEqual(got["jarulek_kezdete"], "2026.01.01.")
        self.assertEqual(got["jarulek_vege"], "2026.03.31.")
        self.assertEqual(got["munkaviszony_kezdete"], "2024.09.02.")
        self.assertEqual(got["munkaviszony_vege"], "2026.03.31.")
        # Out in the first quarter: the four quarters are the whole of 2025,
        # whose month files are not in the directory - said by its year.
        self.assertEqual(got["negyedev_kezdete"], "2025.01.01.")
        self.assertEqual(got["negyedev_jarulekalap"], "0")
        self.assertIn("2025", p.stderr_text)

    def test_every_certificate_printed_with_a_correction(self):
        pdf = Path(self.tmp.name) / "igazolasok.pdf"
        self.cli("print", LEAVER, "--kinds", "all", "--pdf", pdf, "--date", "2026.04.10.",
                 "--set", "levont_tb=123456", "--set", "tartozas3_jogcim=Letiltás",
                 "--set", "tartozas3_hatralek=50000")
        text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True, capture_output=True,
                              text=True).stdout
        for title in ("ADATLAP", "Munkáltatói igazolás",
                      "Igazolólap az álláskeresési járadék és az álláskeresési segély megállapításához",
                      "JÁRULÉKOK IGAZOLÁSA 2026. évről", "MUNKÁLTATÓI IGAZOLÁS A MUNKAVISZONY MEGSZŰNÉSÉRŐL",
                      "Foglalkoztatói igazolás", "Nyilatkozat"):
            with self.subTest(title=title):
                self.assertIn(title, text)
        self.assertIn("Lakatos Róbert", text)
        self.assertIn("123456 Ft.", text)
        self.assertIn("Letiltás", text)
        pages = int(next(l.split()[1] for l in subprocess.run(["pdfinfo", str(pdf)], check=True, capture_output=True,
                                                              text=True).stdout.splitlines() if l.startswith("Pages")))
        # Two pages for the job seeker's certificate, three for the
        # employment certificate, one for each of the others.
        self.assertEqual(pages, 9)

    def test_bad_input_refused_and_nothing_written(self):
        pdf = Path(self.tmp.name) / "rossz.pdf"
        cases = [
            (["print", LEAVER, "--kinds", "employer", "--pdf", pdf, "--set", "levont_tb=sok"], 1, "Levont TB járulék"),
            (["print", LEAVER, "--kinds", "employer", "--pdf", pdf, "--set", "munkaviszony_vege=2026.02.30."], 1,
             "Munkaviszony vége"),
            (["print", LEAVER, "--kinds", "valami", "--pdf", pdf], 2, "ismeretlen igazolás"),
            (["print", LEAVER, "--kinds", "employer", "--pdf", pdf, "--set", "nincs_ilyen=1"], 2, "ismeretlen mező"),
            (["compute", "8000000008"], 1, ""),
        ]
        for args, code, message in cases:
            with self.subTest(args=args):
                p = self.cli(*args, check=False)
                self.assertEqual(p.returncode, code, p.stderr_text)
                self.assertIn(message, p.stderr_text)
                self.assertFalse(pdf.exists())


if __name__ == "__main__":
    s.main()
