#!/usr/bin/python3
"""Opening an employer directory left by an earlier version of the program.

The older tables are written with the dbf package, `ber-cli open` upgrades
them, and dbfread (and dbf again) read the result. Run:
    /usr/bin/python3 test_upgrade_older_directory.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json
import shutil
import tempfile
import unittest
from pathlib import Path

import interop_support as s

D = datetime.date

# Layouts as an earlier version wrote them: no relationship number (SORSZ)
# anywhere, and a few fields added since then missing from szemely/levonaso.
OLD_SZEMELY = [
    ("ADOJEL", "C", 10, 0), ("TITULUS", "C", 10, 0), ("NEV", "C", 60, 0), ("SZUL_NEV", "C", 60, 0),
    ("ANYJA", "C", 60, 0), ("SZUL_DATUM", "D", 8, 0), ("SZUL_HELY", "C", 30, 0), ("ADOSZAM", "C", 13, 0),
    ("TAJSZAM", "C", 9, 0), ("BANKSZAMLA", "C", 26, 0), ("ALLAMP", "C", 2, 0), ("NEME", "C", 1, 0),
    ("CIME", "C", 89, 0), ("TELEFON", "C", 20, 0), ("BELEPES", "D", 8, 0), ("FOLYAMATOS", "D", 8, 0),
    ("KILEPES", "D", 8, 0), ("KI_MOD", "C", 10, 0), ("ALKALMAZ", "N", 3, 0), ("ALAPBER", "N", 10, 0),
    ("BERTIPUS", "C", 4, 0), ("BERMINIMUM", "C", 1, 0), ("FEOR", "C", 5, 0), ("MUNKAKOR", "C", 30, 0),
    ("MUNKAIDO", "N", 2, 0), ("MIDOKERET", "C", 10, 0), ("TELEPHELY", "C", 30, 0), ("KOLTSEG", "N", 5, 2),
    ("SZABI", "N", 3, 0), ("R_SZABI", "N", 3, 0), ("ELSO_HAZAS", "C", 1, 0), ("EKHO", "C", 1, 0),
    ("ATALANY", "N", 2, 0), ("SZJAMENT", "C", 1, 0), ("GY_OSSZEG", "N", 10, 0), ("KEDV_TIP", "C", 2, 0),
    ("KEDV_ERV", "D", 8, 0), ("NYUG_TIP", "C", 2, 0), ("CSALADI", "C", 1, 0), ("CS_OSSZ", "N", 10, 0),
    ("TARS_NEV", "C", 40, 0), ("TARS_ADO", "C", 10, 0), ("ELTARTOTT", "N", 2, 0),
]
OLD_LEVONASO = [
    ("ADOJEL", "C", 10, 0), ("TIPUS", "C", 22, 0), ("MEGNEVEZES", "C", 40, 0), ("FIX_OSSZEG", "N", 10, 0),
    ("SZAZALEK", "N", 6, 2), ("CSOP_KOD", "N", 3, 0), ("MINIMUM", "N", 10, 0), ("MAXIMUM", "N", 10, 0),
    ("BANKSZAMLA", "C", 26, 0),
]
OLD_GYEREKEK = [
    ("SZ_ADOJEL", "C", 10, 0), ("ADOJEL", "C", 10, 0), ("NEV", "C", 60, 0), ("SZUL_HELY", "C", 30, 0),
    ("SZUL_DATUM", "D", 8, 0), ("ANYJA_NEVE", "C", 60, 0), ("CIME", "C", 89, 0), ("VALTOZAS", "D", 8, 0),
    ("JOGOSULT", "C", 1, 0), ("MINOSEG", "N", 1, 0), ("KEDVEZMENY", "C", 1, 0), ("KEDV_30", "N", 1, 0),
]
CSOPORTO = [
    ("KOD", "N", 4, 0), ("MEGNEVEZES", "C", 40, 0), ("TIPUS", "C", 22, 0), ("OSSZEG", "N", 10, 0),
    ("MINIMUM", "N", 10, 0), ("MAXIMUM", "N", 10, 0), ("SZAZALEK", "N", 6, 2), ("SZAZ_KOD", "N", 3, 0),
]

# The employees, each with what opening must make of atalany and szjament:
# adojel -> (record, atalany after, szjament after).
EMPLOYEES = {
    "8000000011": ({"NEV": "Kőszegi Ödön", "ANYJA": "Bűvös Ágota", "ATALANY": 40, "SZJAMENT": "I",
                    "ALAPBER": 412500, "KOLTSEG": 12.5, "SZUL_DATUM": D(1978, 2, 28)}, 45, "1"),
    "8000000022": ({"NEV": "Űrhajós Éva", "ANYJA": "ŐSZE ÉVA", "ATALANY": 45, "SZJAMENT": "",
                    "ALAPBER": 290800, "KOLTSEG": 0.75, "SZUL_DATUM": D(2000, 2, 29)}, 45, "0"),
    "8000000033": ({"NEV": "Őrsi Űrsula", "ANYJA": "Hőgyes Ilona", "SZJAMENT": "N",
                    "ALAPBER": 1250000, "SZUL_DATUM": D(1961, 12, 31)}, None, "0"),
    "8000000044": ({"NEV": "Szűcs Bálint", "ANYJA": "Fűzi Réka", "ATALANY": 0, "SZJAMENT": "0",
                    "ALAPBER": 266800, "SZUL_DATUM": D(2003, 7, 1)}, 0, "2"),
    "8000000055": ({"NEV": "Fehér Éliás", "ANYJA": "Gőz Mária", "ATALANY": 40, "SZJAMENT": "N",
                    "ALAPBER": 310000, "SZUL_DATUM": D(2002, 1, 15)}, 45, "2"),
    "8000000066": ({"NEV": "Törő Győző", "ANYJA": "Kürti Éva", "SZJAMENT": "I",
                    "ALAPBER": 275000, "SZUL_DATUM": D(1997, 10, 3)}, None, "3"),
}
for _adojel, (_rec, _, _) in EMPLOYEES.items():
    _rec.update({"ADOJEL": _adojel, "CIME": f"1047 Budapest, Fóti út {int(_adojel[-2:])}. II/3.",
                 "SZUL_HELY": "Győr", "ALKALMAZ": 20, "BELEPES": D(2024, 9, 1), "TAJSZAM": "123456788",
                 "MUNKAKOR": "könyvelő", "BANKSZAMLA": "11773016-01234567"})

ORDINARY_MODIFIER = {"ADOJEL": "8000000044", "TIPUS": "0000000000000000000000", "MEGNEVEZES": "Szakszervezeti tagdíj",
                     "FIX_OSSZEG": 2500, "SZAZALEK": 1.25, "CSOP_KOD": 0, "BANKSZAMLA": "10700024-24765208"}
LEVONASO = [
    {"ADOJEL": "8000000044", "TIPUS": "0000000000000000000000", "MEGNEVEZES": "25 év alatti kedv.", "CSOP_KOD": 0},
    ORDINARY_MODIFIER,
    {"ADOJEL": "8000000055", "TIPUS": "0000000000000000000000", "MEGNEVEZES": "25 év alatti kedv.", "CSOP_KOD": 0},
    {"ADOJEL": "8000000066", "TIPUS": "0000000000000000000000", "MEGNEVEZES": "30 év alatti kedv.", "CSOP_KOD": 0},
]

GYEREKEK = [
    {"SZ_ADOJEL": "8000000011", "ADOJEL": "8400000017", "NEV": "Kőszegi Ábel", "SZUL_HELY": "Pécs",
     "SZUL_DATUM": D(2015, 5, 20), "ANYJA_NEVE": "Űrmös Júlia", "JOGOSULT": "I", "MINOSEG": 1, "KEDVEZMENY": "I"},
    {"SZ_ADOJEL": "8000000033", "ADOJEL": "8400000028", "NEV": "Őrsi Édua", "SZUL_DATUM": D(2019, 11, 2),
     "KEDV_30": 0},
]
CSOPORTO_ENTRY = {"KOD": 7, "MEGNEVEZES": "Étkezési hozzájárulás", "TIPUS": "0100000000000000000000",
                  "OSSZEG": 12000, "MINIMUM": 0, "MAXIMUM": 0, "SZAZALEK": 0, "SZAZ_KOD": 0}
EMPLOYER_NAME = "Őrláng Könyvelő Bt."
INI_LINES = [";", "", "[CEG ADATOK]", f"név1={EMPLOYER_NAME}", "ir_szám=1047", "város=Budapest"]

SEEDED = ("Lakhatási támogatás", "SZÉP kártya/aktív m.")
OLD_TABLES = {"szemely.dbf": OLD_SZEMELY, "levonaso.dbf": OLD_LEVONASO, "gyerekek.dbf": OLD_GYEREKEK,
              "csoporto.dbf": CSOPORTO}
INDEXED = ("szemely.dbf", "gyerekek.dbf")  # had a production index flag (byte 28)


def expected_values(fields, written):
    """Every field of the older layout as dump value: what was written, blank otherwise."""
    out = {}
    for name, typ, _, _ in fields:
        v = written.get(name)
        if v is None:
            out[name.lower()] = "" if typ == "C" else None
        else:
            out[name.lower()] = s.as_dump_value(v)
    return out


def write_older_directory(d, csoporto_fields=CSOPORTO):
    d.mkdir(parents=True)
    s.write_ini(d / "ber1.ini", INI_LINES)
    s.create_table(d / "szemely.dbf", OLD_SZEMELY, [r for r, _, _ in EMPLOYEES.values()], flag28=1)
    s.create_table(d / "levonaso.dbf", OLD_LEVONASO, LEVONASO)
    s.create_table(d / "gyerekek.dbf", OLD_GYEREKEK, GYEREKEK, flag28=1)
    names = {f[0] for f in csoporto_fields}
    s.create_table(d / "csoporto.dbf", csoporto_fields, [{k: v for k, v in CSOPORTO_ENTRY.items() if k in names}])


class UpgradeOlderDirectory(unittest.TestCase):
    """One older directory, opened once; each test checks one part of the upgrade."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="ber-interop-")
        root = Path(cls.tmp.name)
        cls.work = root / "munka"
        cls.dir = cls.work / "regi"
        write_older_directory(cls.dir)
        # Freshly created tables have the current layout of every table.
        s.ber("employer", "create", root / "friss", "--name", "Friss Kft.", "--tax-number", "12345676-2-41",
              workdir=root / "munka2")
        cls.current_layout = {n: s.dbfread_fields(root / "friss" / n) for n in OLD_TABLES}
        cls.opened = s.ber("open", "--json", workdir=cls.work, data=cls.dir, check=False)
        cls.tables = {n: s.dbfread_records(cls.dir / n) for n in OLD_TABLES}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        self.assertEqual(self.opened.returncode, 0,
                         f"ber-cli open failed:\n{self.opened.stdout_text}\n{self.opened.stderr_text}")

    def test_open_reports_the_employer(self):
        rep = json.loads(self.opened.stdout_text)
        self.assertEqual(rep["ceg_nev"], EMPLOYER_NAME, "employer name read from ber1.ini (code page 1250)")
        self.assertEqual(rep["employees"], len(EMPLOYEES))
        self.assertTrue(rep["changes"], "an older directory must report its upgrade")

    def test_tables_have_the_current_layout(self):
        for name, old in OLD_TABLES.items():
            with self.subTest(table=name):
                got = s.dbfread_fields(self.dir / name)
                self.assertEqual(got, self.current_layout[name],
                                 f"{name}: fields after the upgrade differ from a new table's")
                for fname, typ, length, dec in old:
                    self.assertEqual(got[fname.lower()], (typ, length, dec), f"{name}.{fname} definition changed")

    def test_relationship_number_is_one_in_every_record(self):
        for name in ("szemely.dbf", "levonaso.dbf", "gyerekek.dbf"):
            with self.subTest(table=name):
                recs = self.tables[name] + s.dbfread_records(self.dir / name, deleted=True)
                self.assertTrue(recs)
                self.assertEqual([r["sorsz"] for r in recs], [1] * len(recs), f"{name}: sorsz")

    def test_fields_added_to_older_tables_are_blank(self):
        for name, old in OLD_TABLES.items():
            added = set(self.current_layout[name]) - {f[0].lower() for f in old} - {"sorsz"}
            for i, rec in enumerate(self.tables[name]):
                for f in sorted(added):
                    with self.subTest(table=name, record=i, field=f):
                        self.assertIn(rec[f], ("", None), f"{name} record {i}: new field {f} not blank")

    def test_employee_codes_are_converted(self):
        rows = {r["adojel"]: r for r in self.tables["szemely.dbf"]}
        self.assertEqual(set(rows), set(EMPLOYEES), "employees lost or added")
        for adojel, (rec, atalany, szjament) in EMPLOYEES.items():
            with self.subTest(adojel=adojel, szjament_was=rec["SZJAMENT"], atalany_was=rec.get("ATALANY")):
                self.assertEqual(rows[adojel]["atalany"], atalany, "atalany")
                self.assertEqual(rows[adojel]["szjament"], szjament, "szjament")

    def test_allowance_modifiers_are_moved_to_the_employees(self):
        live = self.tables["levonaso.dbf"]
        self.assertEqual(live, [dict(expected_values(OLD_LEVONASO, ORDINARY_MODIFIER), sorsz=1, hatarido=None)],
                         "only the ordinary modifier may stay, unchanged")
        gone = s.dbfread_records(self.dir / "levonaso.dbf", deleted=True)
        self.assertEqual(sorted((r["adojel"], r["megnevezes"]) for r in gone),
                         sorted((r["ADOJEL"], r["MEGNEVEZES"]) for r in LEVONASO if r is not ORDINARY_MODIFIER),
                         "the allowance modifiers must be deleted (their employees' szjament: "
                         "test_employee_codes_are_converted)")

    def test_catalogue_gains_the_missing_entries(self):
        rows = self.tables["csoporto.dbf"]
        self.assertEqual(rows[0], expected_values(CSOPORTO, CSOPORTO_ENTRY), "existing entry changed")
        self.assertEqual(sorted(r["megnevezes"] for r in rows[1:]), sorted(SEEDED), "entries added")
        kods = [r["kod"] for r in rows]
        self.assertEqual(len(set(kods)), len(kods), f"catalogue codes must be distinct: {kods}")
        self.assertNotIn(None, kods)

    def test_original_values_are_unchanged(self):
        written = {
            "szemely.dbf": (OLD_SZEMELY, [r for r, _, _ in EMPLOYEES.values()], {"atalany", "szjament"}),
            "gyerekek.dbf": (OLD_GYEREKEK, GYEREKEK, set()),
        }
        for name, (fields, records, changing) in written.items():
            rows = self.tables[name]
            self.assertEqual(len(rows), len(records), f"{name}: record count")
            for i, (rec, row) in enumerate(zip(records, rows)):
                with self.subTest(table=name, record=i):
                    want = {k: v for k, v in expected_values(fields, rec).items() if k not in changing}
                    got = {k: row[k] for k in want}
                    self.assertEqual(got, want)

    def test_header_bytes(self):
        for name in OLD_TABLES:
            with self.subTest(table=name):
                h = s.header(self.dir / name)
                self.assertEqual(h["byte29"], 0x22, f"{name}: language driver")
                if name in INDEXED:
                    self.assertEqual(h["byte28"], 0, f"{name}: production index flag")
                self.assertEqual(h["size"], h["header_len"] + h["count"] * h["record_len"] + 1,
                                 f"{name}: file size does not match the header")
                self.assertEqual(h["last"], 0x1A, f"{name}: end-of-file marker")

    def test_tables_read_the_same_in_dbf(self):
        for p in sorted(self.dir.glob("*.dbf")):
            with self.subTest(table=p.name):
                self.assertEqual(s.dbf_records(p), s.dbfread_records(p))

    def test_ber1_ini_keeps_its_encoding(self):
        raw = (self.dir / "ber1.ini").read_bytes()
        text = raw.decode(s.CODEPAGE)
        lines = text.split("\r\n")
        self.assertEqual(lines[-1], "", "ber1.ini must end with CR LF")
        self.assertNotIn("\n", "".join(lines), "every line must end with CR LF")
        self.assertIn(f"név1={EMPLOYER_NAME}", lines)

    def test_second_open_changes_nothing(self):
        copy = Path(self.tmp.name) / "masodik" / "regi"
        shutil.copytree(self.dir, copy)

        def records():
            return {p.name: (s.dbfread_records(p), s.dbfread_records(p, deleted=True)) for p in copy.glob("*.dbf")}

        before = records()
        s.ber("open", workdir=copy.parent, data=copy)
        self.assertEqual(records(), before, "opening an upgraded directory again changed its tables")


class UpgradeCatalogueTableLackingLaterFields(unittest.TestCase):
    """An older catalogue table without the later fields: opening must add them
    and still seed the catalogue."""

    def test_open_adds_the_fields_and_the_entries(self):
        with tempfile.TemporaryDirectory(prefix="ber-interop-") as tmp:
            d = Path(tmp) / "regi"
            old_fields = [f for f in CSOPORTO if f[0] not in ("SZAZALEK", "SZAZ_KOD")]
            write_older_directory(d, csoporto_fields=old_fields)
            r = s.ber("open", "--json", workdir=tmp, data=d, check=False)
            self.assertEqual(r.returncode, 0, f"ber-cli open failed: {r.stderr_text.strip()}")
            self.assertEqual({"szazalek", "szaz_kod"} - set(s.dbfread_fields(d / "csoporto.dbf")), set())
            rows = s.dbfread_records(d / "csoporto.dbf")
            self.assertEqual(rows[0], dict(expected_values(old_fields, CSOPORTO_ENTRY), szazalek=None, szaz_kod=None))
            self.assertEqual(sorted(r["megnevezes"] for r in rows[1:]), sorted(SEEDED))


if __name__ == "__main__":
    s.main()
