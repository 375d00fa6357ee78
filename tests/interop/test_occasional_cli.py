#!/usr/bin/python3
"""`ber-cli occasional` read back with dbfread: the payment table written by
`add` holds the fields the monthly payroll and the declarations read (dates
as dBASE dates, amounts as numbers, the rate texts), `--dry-run` writes
nothing, `delete` only marks the record "T", `pay` sets the payment date, and
a batch file stores its good lines and names the bad ones by line number.
Run:
    /usr/bin/python3 test_occasional_cli.py --ber-cli build/src/app/ber-cli
"""
import datetime
import json

import interop_support as s

YOUNG = {
    "adojel": "8000000008", "nev": {"csaladi": "Őrsi", "utonev1": "Űrsula", "utonev2": "Anna"},
    "szul_datum": "2004.02.29.", "neme": "N", "alkalmaz": 0, "feor": "2511",
}


class OccasionalCli(s.EmployerCase):
    def setUp(self):
        super().setUp()
        self.data = self.work / "ceg"
        self.cli("employee", "add", json.dumps(YOUNG))

    def cli(self, *args, check=True):
        return s.ber(*args, workdir=self.work, data=self.data, check=check)

    def table(self):
        return s.dbfread_records(self.data / "eseti26.dbf")

    def add(self, payment, *extra, check=True):
        return self.cli("--yes", "occasional", "add", json.dumps(payment), *extra, check=check)

    def test_stored_record_as_an_independent_reader_sees_it(self):
        # 100 % base: 80,000; under-25 allowance 30,000 leaves 50,000 taxed
        # (7,500); TB 18.5 % of 80,000 = 14,800; individual 13 % = 10,400;
        # 80,000 - 7,500 - 14,800 - 10,400 = 47,300.
        self.add({"adojel": "8000000008", "mod": 0, "brutto": 80000, "onallo": "N",
                  "kezd": "2026.03.02.", "veg": "2026.03.06.", "kifizetes": "2026.03.10.",
                  "kedvezmeny": 30000, "szoc_ado_kulcs": "13", "megjegyzes": "Tördelés őszre"})
        [r] = self.table()
        self.assertEqual(r["sorszam"], 1)
        self.assertEqual(r["adojel"], "8000000008")
        self.assertEqual(r["nev"], "Őrsi Űrsula Anna")
        self.assertEqual(r["kifizetes"], "2026.03.10.")
        self.assertEqual((r["kezd"], r["veg"]), ("2026.03.02.", "2026.03.06."))
        self.assertEqual(r["tipus"], "")
        self.assertEqual(r["onallo"], "N")
        self.assertEqual((r["brutto"], r["adoalap"], r["tbalap"]), (80000, 80000, 80000))
        self.assertEqual((r["kedv_25"], r["szja"], r["tbjar"], r["eu_jar"]), (30000, 7500, 14800, 10400))
        self.assertEqual((r["netto"], r["kerekites"]), (47300, 0))
        self.assertEqual(r["szoc_hoz"], 10400)
        self.assertEqual(r["adotipus"], "100;15")
        self.assertEqual(r["jarulekok"], "0.00;13;0;;13.0;0;18.5")
        self.assertEqual(r["megjegyzes"], "Tördelés őszre")
        self.assertEqual(r["koltsegh"], "")
        self.assertEqual(r["efeor"], "2511")
        self.assertEqual(r["datum"], datetime.date.today().strftime("%Y.%m.%d."))

    def test_dry_run_delete_and_pay(self):
        p = self.cli("occasional", "add", json.dumps({"adojel": "8000000008", "brutto": 10000, "onallo": "I"}),
                     "--dry-run", "--json")
        # 90 % base 9,000, all of it covered by the under-25 allowance
        # prefilled (none used this month): no tax; TB 1,665; 10,000 - 1,665.
        r = json.loads(p.stdout_text)
        self.assertEqual((r["kedv_25"], r["szja"], r["netto"]), (9000, 0, 8335))
        self.assertEqual(self.table(), [])
        self.add({"adojel": "8000000008", "brutto": 10000, "onallo": "I", "kifizetes": ""})
        self.assertIsNone(self.table()[0]["kifizetes"])
        self.cli("occasional", "pay", "1", "--date", "2026.04.02.")
        self.assertEqual(self.table()[0]["kifizetes"], "2026.04.02.")
        self.assertEqual(self.cli("occasional", "delete", "1", check=False).returncode, 1)  # not without --yes
        self.cli("--yes", "occasional", "delete", "1")
        [r] = self.table()
        self.assertEqual(r["tipus"], "T")

    def test_batch_stores_good_lines_and_names_bad_ones(self):
        batch = self.work / "kifizetesek.jsonl"
        lines = [
            {"adojel": "8000000008", "brutto": 20000, "onallo": "I", "kifizetes": "2026.05.05."},
            {"adojel": "8000000008", "brutto": 20000},  # no I/N
            {"adojel": "8000000008", "mod": "Egyszerűsített szerződés", "jelleg": "Alkalmi munka",
             "brutto": 15000, "kezd": "2026.05.03.", "veg": "2026.05.05."},
        ]
        batch.write_text("\n".join(json.dumps(x) for x in lines) + "\n\n", encoding="utf-8")
        p = self.cli("--yes", "occasional", "add", "--batch", batch, check=False)
        self.assertEqual(p.returncode, 1)
        self.assertIn(":2: Jelölje hogy önálló tevékenység vagy nem (I/N)", p.stderr_text)
        self.assertIn("Rögzítve: 2, elutasítva: 1", p.stdout_text)
        rows = self.table()
        self.assertEqual([r["sorszam"] for r in rows], [1, 2])
        self.assertEqual((rows[1]["kozteher"], rows[1]["e_tipus"], rows[1]["onallo"]), (14400, "06", ""))

    def test_bad_input_changes_nothing(self):
        for payment, message in [
            ({"adojel": "8000000019", "brutto": 1000, "onallo": "I"}, "8000000019"),
            ({"adojel": "8000000008", "brutto": 1000, "onallo": "I", "megjegyzes": "Ħ"}, "nem tud tárolni"),
            ({"adojel": "8000000008", "brutto": "1.5", "onallo": "I"}, "egész forintösszeget"),
            ({"adojel": "8000000008", "brutto": 1000, "szin": "kék"}, "Ismeretlen mező"),
            ({"adojel": "8000000008", "brutto": 1000, "onallo": "I", "kezd": "2026.02.30."}, "nem dátum"),
        ]:
            with self.subTest(payment=payment):
                p = self.add(payment, check=False)
                self.assertEqual(p.returncode, 1)
                self.assertIn(message, p.stderr_text)
        self.assertEqual(self.table(), [])


if __name__ == "__main__":
    s.main()
