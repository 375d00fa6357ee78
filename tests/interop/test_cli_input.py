#!/usr/bin/python3
"""What ber-cli takes from the command line and from files is checked before
it reaches the tables or ber1.ini: the import format comes from the file name
(or --format) and malformed lines are reported with a failing exit status,
deep JSON and out-of-range numbers are refused with a message instead of a
crash, and line breaks and control characters never get into ber1.ini or a
stored name.
Run:
    /usr/bin/python3 test_cli_input.py --ber-cli build/src/app/ber-cli
"""
import json

import interop_support as s  # first: exits 77 when the readers are missing

ANNA = {"adojel": "8000000008", "nev": {"csaladi": "Kiss", "utonev1": "Anna"}, "alkalmaz": 20, "alapber": 400000,
        "bertipus": "1  0", "munkaido": 40, "belepes": "2026.01.01."}
BELA = {"adojel": "8000000016", "nev": {"csaladi": "Nagy", "utonev1": "Béla"}, "alkalmaz": 20}


class CommandLineInput(s.EmployerCase):
    def cli(self, *args, check=False):
        return s.ber(*args, workdir=self.work, data="ceg", check=check)

    def stored_ids(self):
        return sorted(r["adojel"] for r in s.dbfread_records(self.work / "ceg" / "szemely.dbf"))

    def assertRefused(self, proc, code, *words):
        self.assertEqual(proc.returncode, code, proc.stderr_text)
        self.assertNotIn("Váratlan hiba", proc.stderr_text)
        for w in words:
            self.assertIn(w, proc.stderr_text)

    def test_import_format_comes_from_the_name_and_bad_lines_fail_the_run(self):
        # JSON lines whose first line is a list: once read as a CSV header,
        # "Rögzítve: 0" and success.
        f = self.work / "dolgozok.jsonl"
        f.write_text('["nem", "objektum"]\n' + json.dumps(ANNA, ensure_ascii=False) + "\n", encoding="utf-8")
        self.assertRefused(self.cli("employee", "import", str(f)), 1, "dolgozok.jsonl:1:")
        self.assertEqual(self.stored_ids(), ["8000000008"])

        # A CSV quote left open: the line is reported, not stored as guessed.
        c = self.work / "dolgozok.csv"
        c.write_text('adojel,nev.csaladi,nev.utonev1,alkalmaz\n8000000016,"Nagy,Béla,20\n'
                     '8000000024,Kovács,Éva,20\n8000000032,Sza"bó,Ede,20\n', encoding="utf-8")
        proc = self.cli("employee", "import", str(c))
        self.assertRefused(proc, 1, "dolgozok.csv:2:", "dolgozok.csv:4:")
        self.assertEqual(self.stored_ids(), ["8000000008", "8000000024"])

        # The same CSV under a name that says nothing: --format decides.
        t = self.work / "dolgozok.txt"
        t.write_text('adojel;nev.csaladi;alkalmaz\n8000000040;"Fehér ""Fecske""";20\n', encoding="utf-8")
        self.assertRefused(self.cli("employee", "import", str(t)), 2, "--format")
        self.assertEqual(self.cli("employee", "import", str(t), "--format", "csv").returncode, 0)
        self.assertIn("8000000040", self.stored_ids())

    def test_deep_json_is_refused_without_a_crash(self):
        deep = "[" * 100000 + "]" * 100000
        obj = '{"a":' * 100000 + "1" + "}" * 100000
        (self.work / "lista.json").write_text(deep, encoding="utf-8")
        (self.work / "obj.json").write_text(obj, encoding="utf-8")
        lista, objektum = "@" + str(self.work / "lista.json"), "@" + str(self.work / "obj.json")
        cases = [
            ("employee", "add", lista),
            ("employee", "add", objektum),
            ("general", "set", objektum),
            ("payroll", "preview", "8000000008", "--month", "03", "--sheet", lista),
            ("employee", "add", "[" * 40 + "]" * 40),  # inline too
        ]
        for args in cases:
            with self.subTest(args=args[:2]):
                self.assertRefused(self.cli(*args), 2, "hibás JSON")
        f = self.work / "mely.jsonl"
        f.write_text(deep + "\n", encoding="utf-8")
        self.assertRefused(self.cli("employee", "import", str(f)), 1, "mely.jsonl:1:")
        # Strings are text, however many brackets they hold.
        self.cli("employee", "add", json.dumps(dict(ANNA, munkakor="[{" * 10)), check=True)

    def test_whole_numbers_out_of_range_are_refused_by_name(self):
        self.cli("employee", "add", json.dumps(ANNA), check=True)
        huge = "99999999999"
        cases = [
            (("payroll", "preview", "8000000008", "--month", huge), 2, "hónap"),
            (("print", "payslip", "--month", huge, "--pdf", "x.pdf"), 2, "hónap"),
            (("employee", "show", "8000000008/" + huge), 2, "jogviszony"),
            (("dependent", "list", "8000000008/" + huge), 2, "jogviszony"),
            (("calendar", "training", huge, "1"), 2, "hónap"),
            (("employee", "add", json.dumps(dict(BELA, szjament=huge))), 1, "szjament"),
            (("employee", "add", json.dumps(dict(BELA, szjament="2.5"))), 1, "szjament"),
            (("employee", "add", '{"adojel": "8000000016", "alkalmaz": 1e300}'), 1, "alkalmaz"),
            (("employee", "add", '{"adojel": "8000000016", "ekho": -1e300}'), 1, "ekho"),
            (("employee", "add", '{"adojel": "8000000016", "atalany": 18446744073709551615}'), 1, "atalany"),
            (("payroll", "preview", "8000000008", "--month", "03", "--sheet",
              '[{"kieso": "-3 - Szabadság", "tol": 1e300, "ig": 2}]'), 1, "tol"),
            (("payroll", "preview", "8000000008", "--month", "03", "--sheet", '[{"modosito": 1e19}]'), 1,
             "modosito"),
        ]
        for args, code, field in cases:
            with self.subTest(args=args[:3]):
                self.assertRefused(self.cli(*args), code, field)
        self.assertEqual(self.stored_ids(), ["8000000008"])

    def test_ini_keeps_its_shape(self):
        ini = self.work / "ceg" / "ber1.ini"
        before = ini.read_bytes()
        for args in (("BEALLITASOK", "pdf tárolás", "I\r\n[LOGO]\r\nlogonév=x.jpg"),
                     ("BEALLITASOK\n[LOGO]", "x", "1"),
                     ("BEALLITASOK", "[LOGO]", "1"),
                     ("BEALLITASOK", "a\nb", "1"),
                     ("BEALLITASOK", "bér nyomtatás", "1\t2")):
            with self.subTest(args=args):
                proc = self.cli("ini", "set", *args)
                self.assertIn(proc.returncode, (1, 2), proc.stderr_text)
                self.assertNotIn("Váratlan hiba", proc.stderr_text)
        self.assertEqual(ini.read_bytes(), before)
        proc = s.ber("employer", "create", "masik", "--name", "Új Kft.\n[BEALLITASOK]\npdf tárolás=I",
                     "--tax-number", "12345676-2-41", workdir=self.work, check=False)
        self.assertRefused(proc, 1, "Cégnév")
        self.assertFalse((self.work / "masik" / "ber1.ini").exists())

    def test_names_hold_no_control_characters_and_tax_ids_are_ten_digits(self):
        for bad, field in ((dict(ANNA, nev={"csaladi": "Kiss\nBéla"}), "Név"),
                           (dict(ANNA, cime={"varos": "Győr\x00"}), "Lakcím"),
                           (dict(ANNA, anyja={"csaladi": "Kiss\x07"}), "Anyja neve"),
                           (dict(ANNA, nev={"csaladi": "Kiss\u0098"}), "Név"),
                           (dict(ANNA, adojel="../../../Q"), "adójel"),
                           (dict(ANNA, adojel="/tmp/x"), "adójel")):
            with self.subTest(field=field, value=bad):
                self.assertRefused(self.cli("employee", "add", json.dumps(bad)), 1, field)
        self.assertEqual(self.stored_ids(), [])
        self.assertRefused(self.cli("site", "save", '{"kod": "TH", "megnevezes": "Győr\\r\\nx"}'), 1, "Telephely")


if __name__ == "__main__":
    s.main()
