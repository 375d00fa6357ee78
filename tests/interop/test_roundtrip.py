#!/usr/bin/python3
"""Tables written by one side read the same on the other.

- Records appended with the dbf package: `ber-cli table dump --json` must give
  exactly the values dbfread reads (and that were written).
- Tables changed by `ber-cli open`: dbfread and dbf must read what
  `table dump` shows, for every table of the directory.
Run:
    /usr/bin/python3 test_roundtrip.py --ber-cli build/src/app/ber-cli
"""
import datetime
import tempfile
import unittest
from pathlib import Path

import interop_support as s  # first: exits 77 when the readers are missing
from interop_support import dbf

D = datetime.date

# Every character code page 1250 defines above 0x7F.
CP1250_HIGH = "".join(bytes([b]).decode("cp1250") for b in range(0x80, 0x100)
                      if b not in (0x81, 0x83, 0x88, 0x90, 0x98))
ADDRESS_89 = "9400 Sopron, Őrház utca 117. fszt. 2. — Ügyfélszolgálat; árvíztűrő tükörfúrógép ŰŐÚÖ ÁÉŐŰ"
assert len(ADDRESS_89) == 89  # fills the cime field: no blank after the last letter

# Records appended to a new employer's szemely.dbf; fields not named stay blank.
SZEMELY_ROWS = [
    {"adojel": "8123456789", "sorsz": 1, "nev": "Kőszegi Ödön", "szul_nev": "ŐRSI ŰRSULA", "anyja": "Bűvös Ágota",
     "cime": ADDRESS_89, "szul_datum": D(2000, 2, 29), "belepes": D(2026, 3, 1), "alapber": 9999999999,
     "koltseg": 12.5, "atalany": 45, "szjament": "1", "munkakor": "bérszámfejtő"},
    {"adojel": "8123456790", "sorsz": 2, "nev": CP1250_HIGH[:60], "szul_nev": CP1250_HIGH[60:120],
     "szul_hely": CP1250_HIGH[120:], "koltseg": 99.99, "alapber": 0, "alkalmaz": 999},
    {"adojel": "8123456801", "nev": "Üres Ádám"},  # blank numbers and dates
    {"adojel": "8123456812", "sorsz": 1, "nev": "Dr. Ápolói Éva", "titulus": "dr.", "koltseg": -1.5,
     "szul_datum": D(1900, 1, 1), "kilepes": D(2099, 12, 31), "kedv_erv": D(2026, 12, 31), "munkaido": 8},
]
DELETED_ROW = {"adojel": "8123456823", "sorsz": 1, "nev": "Törölt Győző", "alapber": 350000, "belepes": D(2025, 1, 2)}


def append_with_dbf(path, rows, deleted=()):
    t = dbf.Table(str(path), codepage=s.CODEPAGE)
    t.open(dbf.READ_WRITE)
    try:
        for r in rows:
            t.append(r)
        for r in deleted:
            t.append(r)
            dbf.delete(t[-1])
    finally:
        t.close()


def expected(fields, row):
    """The dump form of a row written to a table with these dbfread fields."""
    return {n: s.as_dump_value(row[n]) if row.get(n) is not None else ("" if typ == "C" else None)
            for n, (typ, _, _) in fields.items()}


def split_deleted(rows):
    live = [{k: v for k, v in r.items() if k != "_deleted"} for r in rows if not r["_deleted"]]
    gone = [{k: v for k, v in r.items() if k != "_deleted"} for r in rows if r["_deleted"]]
    return live, gone


class Roundtrip(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="ber-interop-")
        self.addCleanup(tmp.cleanup)
        self.work = Path(tmp.name) / "munka"
        s.ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
              workdir=self.work)
        self.dir = self.work / "ceg"

    def assert_same_everywhere(self, path):
        """dump, dump --deleted, dbfread and dbf agree on a table."""
        dumped = s.dump(self.work, self.dir, path.name)
        self.assertEqual(dumped, s.dbfread_records(path), f"{path.name}: table dump vs dbfread")
        live, gone = split_deleted(s.dump(self.work, self.dir, path.name, deleted=True))
        self.assertEqual(live, dumped, f"{path.name}: --deleted changed the live records")
        self.assertEqual(gone, s.dbfread_records(path, deleted=True), f"{path.name}: deleted records")
        self.assertEqual(s.dbf_records(path), dumped, f"{path.name}: dbf vs table dump")
        h = s.header(path)
        self.assertEqual((h["size"], h["last"]), (h["header_len"] + h["count"] * h["record_len"] + 1, 0x1A),
                         f"{path.name}: file size / end marker do not match the header")
        return dumped

    def test_records_written_by_dbf_dump_as_written(self):
        path = self.dir / "szemely.dbf"
        append_with_dbf(path, SZEMELY_ROWS, deleted=[DELETED_ROW])
        fields = s.dbfread_fields(path)
        dumped = self.assert_same_everywhere(path)
        self.assertEqual(len(dumped), len(SZEMELY_ROWS))
        for i, (row, got) in enumerate(zip(SZEMELY_ROWS, dumped)):
            with self.subTest(record=i, nev=row["nev"]):
                self.assertEqual(got, expected(fields, row))
        gone = s.dbfread_records(path, deleted=True)
        self.assertEqual(gone, [expected(fields, DELETED_ROW)])

    def test_tables_changed_by_open_read_the_same(self):
        append_with_dbf(self.dir / "szemely.dbf", [
            {"adojel": "8123456789", "sorsz": 1, "nev": "Kőszegi Ödön", "atalany": 40, "szjament": "I",
             "koltseg": 33.33, "belepes": D(2026, 1, 5)},
            {"adojel": "8123456790", "sorsz": 1, "nev": "Űrhajós Éva", "szjament": "N", "szul_datum": D(2004, 6, 30)},
            {"adojel": "8123456790", "sorsz": 2, "nev": "Űrhajós Éva", "szjament": "N", "szul_datum": D(2004, 6, 30)},
        ])
        # The allowance belongs to the second relationship of the same person.
        append_with_dbf(self.dir / "levonaso.dbf", [
            {"adojel": "8123456790", "sorsz": 2, "tipus": "0" * 22, "megnevezes": "25 év alatti kedv."},
            {"adojel": "8123456789", "sorsz": 1, "tipus": "0" * 22, "megnevezes": "Letiltás – végrehajtó",
             "fix_osszeg": 15000, "szazalek": 33.5, "hatarido": D(2026, 12, 31)},
        ])
        s.ber("open", workdir=self.work, data=self.dir)

        tables = sorted(self.dir.glob("*.dbf"))
        self.assertGreaterEqual(len(tables), 10, [p.name for p in tables])
        dumps = {}
        for p in tables:
            with self.subTest(table=p.name):
                dumps[p.name] = self.assert_same_everywhere(p)
        # The opening did change these tables, so the comparison covered its writes.
        self.assertEqual(sorted(r["megnevezes"] for r in dumps["csoporto.dbf"]),
                         ["Lakhatási támogatás", "SZÉP kártya/aktív m."])
        self.assertEqual([(r["nev"], r["sorsz"], r["atalany"], r["szjament"]) for r in dumps["szemely.dbf"]],
                         [("Kőszegi Ödön", 1, 45, "1"), ("Űrhajós Éva", 1, None, "0"), ("Űrhajós Éva", 2, None, "2")])
        self.assertEqual([r["megnevezes"] for r in dumps["levonaso.dbf"]], ["Letiltás – végrehajtó"])


if __name__ == "__main__":
    s.main()
