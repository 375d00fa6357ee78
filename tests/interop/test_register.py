#!/usr/bin/python3
"""Employment registrations on the demo employer through `ber-cli register`:
every written .imp file read independently in code page 1250 (CR LF line
ends, "$sorok_száma" equal to the lines, the identifiers and values), and
the register bejelento.dbf read with dbfread after each command.
Run:
    /usr/bin/python3 test_register.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json
import re
import tempfile
from pathlib import Path

import interop_support as s

JANOS = "8406431318"   # Kovács János, employee
BENCE = "8498923166"   # Varga Bence, employee
LINE = re.compile(r"^(\d+)(?:\[(\d+)\])?=(.*)$")


def read_imp(path):
    """(header, fields) of a line import file, read on its own: header is the
    dict of the "$" lines, fields a list of (id, block or None, value)."""
    data = Path(path).read_bytes()
    assert data.endswith(b"\r\n"), "the last line ends with CR LF"
    lines = data.decode("cp1250").split("\r\n")[:-1]
    assert all("\n" not in x and "\r" not in x for x in lines), "only CR LF line ends"
    assert lines[0].startswith("$ny_azon=") and lines[1].startswith("$sorok_száma=")
    assert lines[2] == "$d_lapok_száma=0"
    header = {"ny_azon": lines[0][9:], "sorok": int(lines[1][len("$sorok_száma="):]), "lines": len(lines),
              "info": [x[len("$info="):] for x in lines if x.startswith("$info=")]}
    fields = []
    for x in lines[3:]:
        if x.startswith("$info="):
            continue
        m = LINE.match(x)
        assert m, f"field line {x!r}"
        fields.append((m.group(1), int(m.group(2)) if m.group(2) else None, m.group(3)))
    return header, fields


def value(fields, ident, block=None):
    got = [v for i, b, v in fields if i == ident and b == block]
    return got[0] if len(got) == 1 else got


def birth_date(adojel):
    return (datetime.date(1867, 1, 1) + datetime.timedelta(days=int(adojel[1:6]))).strftime("%Y%m%d")


class Register(s.DemoCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.data = cls.work / "minta"
        cls.nav_tmp = tempfile.TemporaryDirectory()
        cls.nav = Path(cls.nav_tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.nav_tmp.cleanup()
        super().tearDownClass()

    def cli(self, *args, check=True):
        return s.ber("register", *args, "--out", str(self.nav), workdir=self.work, data="minta", check=check)

    def register(self):
        return s.dbfread_records(self.data / "bejelento.dbf")

    def person(self, adojel):
        return next(r for r in s.dbfread_records(self.data / "szemely.dbf") if r["adojel"] == adojel)

    def test_1_new_change_and_delete_of_a_t1041(self):
        self.assertEqual(self.register(), [])  # the demo starts with an empty register
        p = self.cli("new", JANOS, "--title", "1101", "--feor", "4112", "--hours", "40", "--start", "2026.05.04.")
        path = self.nav / f"T1041_{JANOS}.imp"
        self.assertIn(str(path), p.stdout_text)
        head, f = read_imp(path)
        self.assertEqual(head["ny_azon"], "T1041")
        self.assertEqual(head["sorok"], head["lines"])
        person = self.person(JANOS)
        raw = person["nev"].ljust(60)  # three 20-character parts, written as stored
        self.assertEqual(head["info"], ["Kovács János"])
        self.assertEqual(value(f, "1904"), "Minta Kereskedelmi Kft.")
        self.assertEqual(value(f, "3066"), "12345676241")
        self.assertEqual(value(f, "3068"), "Győr")
        self.assertEqual(value(f, "3069"), datetime.date.today().strftime("%Y%m%d"))
        self.assertEqual(value(f, "3155", 1), JANOS)
        self.assertEqual(value(f, "3257", 1), person["tajszam"])
        self.assertEqual([value(f, k, 1) for k in ("3170", "3258", "3261")], [raw[0:20], raw[20:40], raw[40:60]])
        self.assertEqual(value(f, "3157", 1), birth_date(JANOS))
        self.assertEqual(value(f, "3158", 1), "Magyarország")
        for k, v in (("3202", "U"), ("3292", "20260504"), ("3298", "1101"), ("3300", "4112"), ("3302", "40"),
                     ("4000", "1")):
            self.assertEqual(value(f, k, 1), v, k)
        self.assertEqual(value(f, "3296", 1), [])  # no end date, no line
        [r] = self.register()
        self.assertEqual((r["sorszam"], r["tipus"], r["allapot"], r["e_sorszam"], r["jogv_kod"], r["feor"],
                          r["munkaido"], r["kezdete"]), (1, "M", "U", 0, "1101", 4112, 40, "2026.05.04."))

        # Another start date: the change is written as deletion + new registration.
        self.cli("change", JANOS, "--start", "2026.05.11.")
        head, f = read_imp(path)
        self.assertEqual(head["sorok"], head["lines"])
        self.assertEqual((value(f, "3202", 1), value(f, "3291", 1), value(f, "3297", 1)), ("T", "20260504", "1101"))
        self.assertEqual((value(f, "3202", 2), value(f, "3292", 2), value(f, "3434", 2)), ("U", "20260511", "1"))
        self.assertEqual(value(f, "3155", 2), JANOS)
        blocks = [b for _, b, _ in f if b is not None]
        self.assertEqual(blocks, sorted(blocks))  # block 1 wholly before block 2

        self.cli("delete", JANOS)
        _, f = read_imp(path)
        self.assertEqual((value(f, "3202", 1), value(f, "3291", 1)), ("T", "20260511"))
        reg = self.register()
        self.assertEqual([(r["sorszam"], r["allapot"], r["e_sorszam"]) for r in reg], [(1, "U", 0), (2, "V", 1), (3, "T", 2)])

        # Nothing live is left to delete: refused, register and file as they were.
        before = path.read_bytes()
        p = self.cli("delete", JANOS, check=False)
        self.assertEqual(p.returncode, 1)
        self.assertIn("nincs élő T1041 bejelentése", p.stderr_text)
        p = self.cli("correct", JANOS, "--ref", "1", check=False)
        self.assertEqual(p.returncode, 1)
        self.assertIn("már módosította", p.stderr_text)
        self.assertEqual(self.register(), reg)
        self.assertEqual(path.read_bytes(), before)

        listed = json.loads(s.ber("register", "list", "--json", workdir=self.work, data="minta").stdout_text)
        self.assertEqual([(x["sorszam"], x["allapot"], x["e_sorszam"]) for x in listed],
                         [(r["sorszam"], r["allapot"], r["e_sorszam"]) for r in reg])

    def test_2_t1042e_ends_after_its_days(self):
        self.cli("new", BENCE, "--form", "T1042E", "--title", "06", "--days", "2", "--start", "2026.05.04.")
        head, f = read_imp(self.nav / f"T1042E_{BENCE}.imp")
        self.assertEqual((head["ny_azon"], head["sorok"]), ("T1042E", head["lines"]))
        self.assertEqual([i for i, _, _ in f], ["3497", "3495", "1913", "3454", "3650", "3257", "3155", "3202",
                                                "3646", "3647", "3648"])
        self.assertEqual(value(f, "3155", 1), "Varga Bence")
        self.assertEqual((value(f, "3646", 1), value(f, "3647", 1), value(f, "3648", 1)), ("06", "20260504", "2"))
        r = [x for x in self.register() if x["adojel"] == BENCE][-1]
        self.assertEqual((r["tipus"], r["allapot"], r["jogv_kod"], r["munkaido"], r["vege"]),
                         ("E", "U", "06-A", 2, "2026.05.06."))  # Monday + 2 days

    def test_3_group_t1041_of_occasional_payees(self):
        before = self.register()
        p = s.ber("register", "group-t1041", "--payment", "1", "--payment", "2", "--out", str(self.nav),
                  workdir=self.work, data="minta")
        path = self.nav / f"T1041_csoport_{datetime.date.today().strftime('%Y%m%d')}.imp"
        self.assertIn(str(path), p.stdout_text)
        head, f = read_imp(path)
        self.assertEqual((head["sorok"], head["info"]), (head["lines"], [""]))
        self.assertEqual((value(f, "3155", 1), value(f, "3292", 1), value(f, "3296", 1), value(f, "3298", 1)),
                         ("8429214658", "20260202", "20260213", "1202"))
        self.assertEqual((value(f, "3155", 2), value(f, "3292", 2), value(f, "3298", 2)),
                         ("8443395389", "20260314", "1202"))
        self.assertEqual(value(f, "3155", 3), [])
        self.assertEqual(self.register(), before)  # the group is not a register entry

    def test_4_missing_export_directory_changes_nothing(self):
        before = self.register()
        p = s.ber("register", "new", BENCE, "--title", "1101", "--feor", "4112", "--hours", "20", "--start",
                  "2026.06.01.", "--out", str(self.nav / "nincs"), workdir=self.work, data="minta", check=False)
        self.assertEqual(p.returncode, 1)
        self.assertIn(" A megadott NAV könyvtár nem létezik", p.stderr_text)
        self.assertEqual(self.register(), before)


if __name__ == "__main__":
    s.main()
