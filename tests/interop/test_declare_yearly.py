#!/usr/bin/python3
"""`ber-cli declare m30` and `declare datasheet` on the demo employer: every
written ".imp" file read back in code page 1250 (CR LF lines, the line count
of "$sorok_száma", the form identifier), and its totals worked out again from
the stored months and the occasional payments read with dbfread.
Run:
    /usr/bin/python3 test_declare_yearly.py --ber-cli build/src/app/ber-cli
"""
import tempfile
import unittest
from collections import defaultdict
from pathlib import Path

import interop_support as s

TODAY = "2026.12.16."


def read_imp(path):
    """The lines of a line import file as (key, value), checked: code page
    1250, CR LF after every line, "$sorok_száma" equal to the line count."""
    raw = Path(path).read_bytes()
    assert raw.endswith(b"\r\n"), path
    lines = raw.decode("cp1250").split("\r\n")[:-1]
    assert all("\n" not in l and "\r" not in l for l in lines), path
    pairs = [tuple(l.split("=", 1)) for l in lines]
    assert pairs[1][0] == "$sorok_száma" and int(pairs[1][1]) == len(lines), (path, pairs[1], len(lines))
    assert pairs[2] == ("$d_lapok_száma", "0"), path
    return pairs


def fields(pairs):
    """The field lines by number (a number written twice fails the test)."""
    out = {}
    for k, v in pairs:
        if k.startswith("$"):
            continue
        assert k not in out, k
        out[k] = v
    return out


class Totals:
    """A person's year recomputed from the demo's tables."""

    def __init__(self, data):
        self.rows = defaultdict(lambda: defaultdict(list))  # tax id -> month -> rows
        for m in range(1, 13):
            table = data / f"ber26{m:02d}p.dbf"
            if not table.exists():
                continue
            for block in s.stored_blocks(table):
                self.rows[block[1]["megnevezes"].strip()][m].extend(block[1:])
        self.payments = [p for p in s.dbfread_records(data / "eseti26.dbf")
                         if p["tipus"].strip() != "T" and p["e_tipus"].strip() != "06" and p["onallo"].strip()]

    def month(self, adojel, m, label, field="osszeg", prefix=False):
        return round(sum(float(r[field] or 0) for r in self.rows[adojel][m]
                         if (r["megnevezes"].startswith(label) if prefix else r["megnevezes"].rstrip() == label)))

    def year(self, adojel, label, field="osszeg", prefix=False):
        return sum(self.month(adojel, m, label, field, prefix) for m in range(1, 13))

    def paid(self, adojel, kinds, field):
        return round(sum(float(p[field] or 0) for p in self.payments
                         if p["adojel"].strip() == adojel and p["onallo"].strip() in kinds))


class DeclareYearly(s.DemoCase):

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.nav = Path(tmp.name)
        self.totals = Totals(self.work / "minta")
        self.people = {p["adojel"].strip(): p for p in s.dbfread_records(self.work / "minta" / "szemely.dbf")}

    def declare(self, form, *args, check=True):
        return s.ber("declare", form, "--out", self.nav, "--date", TODAY, *args,
                     workdir=self.work, data="minta", check=check)

    def test_certificates_of_everyone(self):
        r = self.declare("m30", "--all", check=False)
        written = sorted(self.nav.glob("m30_*.imp"))
        # Everyone offered gets a file except who was paid nothing this year,
        # and that is said.
        unpaid = [a for a, p in self.people.items() if int(p["alkalmaz"] or 0) != 0
                  and not self.totals.rows[a] and not self.totals.paid(a, "INMO", "brutto")]
        self.assertEqual(r.returncode, 1 if unpaid else 0, r.stderr_text)
        self.assertEqual(len(written), len({a for a in self.people if int(self.people[a]["alkalmaz"] or 0)}) - len(unpaid))
        for a in unpaid:
            self.assertIn("nincs tárolt bérszámfejtése", r.stderr_text)
        # Several certificates: the list file names each, one a line.
        listed = (self.nav / "lista.txt").read_bytes().decode().split("\r\n")
        self.assertEqual(sorted(listed[:-1]), [str(p) for p in written])
        self.assertEqual(listed[-1], "")

        t = self.totals
        for path in written:
            adojel = path.stem[4:]
            with self.subTest(adojel=adojel):
                pairs = read_imp(path)
                self.assertEqual(pairs[0], ("$ny_azon", "25M30"))
                f = fields(pairs)
                self.assertEqual(f["1785"], adojel)
                self.assertEqual(f["1794"], str(t.year(adojel, "Statisztikai bér", prefix=True)))
                self.assertEqual(f["2187"], str(t.paid(adojel, "I", "brutto")))
                self.assertEqual(f["2185"], str(t.paid(adojel, "N", "brutto")))
                self.assertEqual(f["30403"], str(t.year(adojel, "SZJA levonás", prefix=True)
                                                + t.paid(adojel, "INM", "szja")))
                self.assertEqual(f["30457"], str(abs(t.year(adojel, "25 év alatti kedv."))))
                for m in range(1, 13):
                    k = 3 * (m - 1)
                    self.assertEqual(f[str(23616 + k)], str(t.month(adojel, m, "SZJA számítási alap", "szamitott")))
                    self.assertEqual(f[str(30632 + k)], str(t.month(adojel, m, "TB járulék", "alap")))
                    self.assertEqual(f[str(30633 + k)], str(t.month(adojel, m, "TB járulék")))
                    self.assertEqual(f[str(30634 + k)], str(-t.month(adojel, m, "TB járulék kedv.")))
                    self.assertEqual(f[str(30694 + m - 1)], str(t.month(adojel, m, "25 év alatti kedv.")))
                    self.assertEqual(str(23618 + k) in f, m >= 10)
                self.assertEqual(pairs[-1], ("30686", "20261216"))

    def test_data_sheets_of_two(self):
        mothers = [a for a in self.people if t_has(self.totals, a, "2 gyermekes anya kedv.")]
        self.assertTrue(mothers, "the demo has a mother of two")
        other = next(a for a in self.people if a not in mothers and self.totals.rows[a])
        r = self.declare("datasheet", "--employee", mothers[0], "--employee", other)
        self.assertEqual(len(r.stdout_text.splitlines()), 2)
        self.assertFalse((self.nav / "lista.txt").exists())
        t = self.totals
        for adojel in (mothers[0], other):
            pairs = read_imp(self.nav / f"adatlap_{adojel}.imp")
            self.assertEqual(pairs[0], ("$ny_azon", "ADATLAP_2026"))
            self.assertEqual([k for k, _ in pairs[3:5]], ["$info", "$info"])
            f = fields(pairs)
            self.assertEqual(f["1937"], "Minta Kereskedelmi Kft.")
            self.assertEqual(f["1944"], adojel)
            keys = [k for k, _ in pairs]
            self.assertEqual(keys[keys.index("23707") + 1], "23725")
            self.assertEqual(f["23725"], "1" if self.people[adojel]["csaladi"].strip() == "T" else "2")
            for m in range(1, 13):
                self.assertEqual(f[str(27643 + 3 * (m - 1))],
                                 str(t.month(adojel, m, "SZJA számítási alap", "szamitott")))
                self.assertEqual(f[str(27679 + m - 1)], str(t.month(adojel, m, "2 gyermekes anya kedv.")))
                self.assertEqual(f[str(23617 + 3 * (m - 1))], str(t.month(adojel, m, "TB járulék")))
            self.assertEqual(pairs[-2], ("27584", "Győr"))
            self.assertEqual(pairs[-1], ("27585", "20261216"))
        self.assertNotEqual(fields(read_imp(self.nav / f"adatlap_{mothers[0]}.imp"))["27679"], "0")

    def test_refusals(self):
        # A tax id of the wrong form, or nobody's: said, and no file.
        r = self.declare("m30", "--employee", "12345", check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn("12345", r.stderr_text)
        self.assertEqual(list(self.nav.iterdir()), [])
        # The export directory must exist; it is not made.
        r = s.ber("declare", "datasheet", "--all", "--out", self.nav / "nincs", workdir=self.work, data="minta",
                  check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn(" A megadott NAV könyvtár", r.stderr_text)
        self.assertFalse((self.nav / "nincs").exists())
        r = self.declare("datasheet", check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn("--employee", r.stderr_text)


def t_has(totals, adojel, label):
    return any(r["megnevezes"].rstrip() == label for rows in totals.rows[adojel].values() for r in rows)


if __name__ == "__main__":
    s.main()
