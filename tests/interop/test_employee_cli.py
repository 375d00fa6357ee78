#!/usr/bin/python3
"""An employee with every field set goes in through `ber-cli employee add`,
is read back from szemely.dbf by dbfread exactly as stored, and comes out of
`employee show --json` equal to what went in.
Run:
    /usr/bin/python3 test_employee_cli.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json

import interop_support as s  # first: exits 77 when the readers are missing

EMPLOYEE = {
    "adojel": "8000000008", "titulus": "dr.",
    "nev": {"csaladi": "Őrsi", "utonev1": "Árpád", "utonev2": "Ödön"},
    "szul_nev": {"csaladi": "Őrsi", "utonev1": "Árpád", "utonev2": ""},
    "anyja": {"csaladi": "Kiss", "utonev1": "Éva", "utonev2": "Űrsula"},
    "szul_datum": "1980.02.29.", "szul_hely": "Győr", "adoszam": "8000000008", "tajszam": "123456788",
    "bankszamla": "11773016-12345678-00000000", "szep_bank": "10918001-00000068-81430004", "allamp": "HU",
    "neme": "N",
    "cime": {"irsz": "9021", "varos": "Győr", "kozter_nev": "Árpád", "kozter_jelleg": "út", "hazszam": "12/B",
             "emelet": "2", "ajto": "5"},
    "e_mail": "arpad@example.hu", "telefon": "+36 30 123 4567", "belepes": "2020.03.01.",
    "folyamatos": "2020.03.01.", "kilepes": "2026.12.31.", "ki_mod": "K", "alkalmaz": 20, "alapber": 450000,
    "bertipus": "1  2", "berminimum": "I", "feor": "2511", "munkakor": "könyvelő", "munkaido": 40,
    "midokeret": " 4-2026.01", "telephely": "Győr", "koltseg": 0, "szabi": 27, "r_szabi": 2, "elso_hazas": "I",
    "ekho": "1", "atalany": 0, "szjament": "5", "gy_osszeg": 15000, "kedv_tip": "09", "kedv_erv": "2026.01.01.",
    "nyug_tip": "00", "csaladi": "R", "cs_ossz": 20000, "tars_nev": "Őrsi Béla", "tars_ado": "8000000016",
    "kepzesi": 0, "kepzesi_sz": "1.5",
}

# The same employee as the table stores it.
STORED = {
    "nev": "Őrsi".ljust(20) + "Árpád".ljust(20) + "Ödön",
    "anyja": "Kiss".ljust(20) + "Éva".ljust(20) + "Űrsula",
    "cime": "9021" + "Győr".ljust(20) + "Árpád".ljust(20) + "út".ljust(15) + "12/B".ljust(10) + "2".ljust(10) + "5",
    "bertipus": "1  2", "midokeret": " 4-2026.01", "szjament": "5", "ekho": "1", "sorsz": 1, "alkalmaz": 20,
    "alapber": 450000, "neme": "N", "kedv_tip": "09", "tars_ado": "8000000016",
}


class EmployeeThroughTheCommandLine(s.EmployerCase):
    def test_every_field_round_trips(self):
        s.ber("employee", "add", json.dumps(EMPLOYEE, ensure_ascii=False), workdir=self.work, data="ceg")
        rows = s.dbfread_records(self.work / "ceg" / "szemely.dbf")
        self.assertEqual(len(rows), 1)
        for field, value in STORED.items():
            self.assertEqual(rows[0][field], value, field)
        self.assertEqual(rows[0]["szul_datum"], "1980.02.29.")

        shown = json.loads(s.ber("employee", "show", "8000000008", "--json", workdir=self.work,
                                 data="ceg").stdout_text)
        for field, value in EMPLOYEE.items():
            self.assertEqual(shown[field], value, field)
        self.assertEqual(shown["jonev"], "Őrsi Árpád Ödön")

    def test_refused_values_leave_no_record(self):
        too_long = dict(EMPLOYEE, nev={"csaladi": "Egészségügyiszolgáltató", "utonev1": "A"})
        not_cp1250 = dict(EMPLOYEE, munkakor="Ω-mérnök")
        for bad in (too_long, not_cp1250, dict(EMPLOYEE, belepes="2026.02.30.")):
            proc = s.ber("employee", "add", json.dumps(bad, ensure_ascii=False), workdir=self.work, data="ceg",
                         check=False)
            self.assertEqual(proc.returncode, 1, proc.stderr_text)
        self.assertEqual(s.dbfread_records(self.work / "ceg" / "szemely.dbf"), [])

    def test_negative_figures_and_leaving_before_entry_are_refused(self):
        for field, bad, named in [("alapber", -450000, "„Alapbér Ft.” (alapber)"),
                                  ("munkaido", -40, "„Munkaidő óra/hét” (munkaido)"),
                                  ("gy_osszeg", -1, "„GYES/GYED összege Ft.” (gy_osszeg)"),
                                  ("kilepes", "2020.02.29.", "A kilépés dátuma (2020.02.29.)")]:
            with self.subTest(field=field):
                proc = s.ber("employee", "add", json.dumps(dict(EMPLOYEE, **{field: bad}), ensure_ascii=False),
                             workdir=self.work, data="ceg", check=False)
                self.assertEqual(proc.returncode, 1, proc.stderr_text)
                self.assertIn(named, proc.stderr_text)
        self.assertEqual(s.dbfread_records(self.work / "ceg" / "szemely.dbf"), [])
        s.ber("employee", "add", json.dumps(EMPLOYEE, ensure_ascii=False), workdir=self.work, data="ceg")
        proc = s.ber("employee", "edit", "8000000008", '{"alapber": -1}', workdir=self.work, data="ceg", check=False)
        self.assertEqual(proc.returncode, 1, proc.stderr_text)
        self.assertEqual(s.dbfread_records(self.work / "ceg" / "szemely.dbf")[0]["alapber"], 450000)

    def test_a_birth_date_the_tax_id_contradicts_is_warned_about(self):
        # 8406431318 carries 1978.04.12.; 8000000008 carries day 0, 1867.01.01.
        matching = dict(EMPLOYEE, adojel="8406431318", szul_datum="1978.04.12.")
        proc = s.ber("employee", "add", json.dumps(matching, ensure_ascii=False), workdir=self.work, data="ceg")
        self.assertNotIn("születési dátum", proc.stderr_text)
        warning = "A születési dátum (1980.02.29.) eltér az adójelben szereplőtől (1867.01.01.)."
        proc = s.ber("employee", "add", json.dumps(EMPLOYEE, ensure_ascii=False), workdir=self.work, data="ceg")
        self.assertIn(warning, proc.stderr_text)
        self.assertEqual(len(s.dbfread_records(self.work / "ceg" / "szemely.dbf")), 2, "stored all the same")
        proc = s.ber("employee", "edit", "8000000008", '{"munkakor": "főkönyvelő"}', workdir=self.work, data="ceg")
        self.assertIn(warning, proc.stderr_text)
        found = json.loads(s.ber("check", "--json", workdir=self.work, data="ceg").stdout_text)
        self.assertEqual([(h["adojel"], u) for h in found for u in h["uzenetek"] if "születési dátum" in u],
                         [("8000000008", warning)])

def born(adojel):
    """The birth date a tax id carries: digits 2-6 count days after 1867.01.01."""
    return (datetime.date(1867, 1, 1) + datetime.timedelta(days=int(adojel[1:6]))).strftime("%Y.%m.%d.")


class DemoTaxIds(s.DemoCase):
    def test_every_tax_id_of_the_demo_carries_the_stored_birth_date(self):
        people = [(r["adojel"], r["szul_datum"]) for r in s.dbfread_records(self.work / "minta" / "szemely.dbf")]
        people += [(r["adojel"], r["szul_datum"]) for r in s.dbfread_records(self.work / "minta" / "gyerekek.dbf")]
        self.assertGreater(len(people), 10)
        for adojel, szul_datum in people:
            with self.subTest(adojel=adojel):
                self.assertRegex(adojel, r"^8\d{9}$")
                self.assertEqual(sum((i + 1) * int(adojel[i]) for i in range(9)) % 11, int(adojel[9]))
                self.assertEqual(born(adojel), szul_datum)
        found = json.loads(s.ber("check", "--json", workdir=self.work, data="minta").stdout_text)
        self.assertEqual([u for h in found for u in h["uzenetek"] if "születési dátum" in u], [])


if __name__ == "__main__":
    s.main()
