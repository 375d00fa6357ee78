#!/usr/bin/python3
"""Input a bookkeeper would regret once accepted is refused where it enters,
in Hungarian, naming what is wrong: sheet numbers the month file cannot hold,
settings and names longer than ber1.ini keeps, folder names that leave the
working directory or hold line breaks, batch lines with a NUL byte, bytes
that code page 1250 does not define in ber1.ini, control characters another
program left in szemely.dbf, and the system's and the JSON reader's errors
(a full disk included, where the machine lets the test make a small one).
Run:
    /usr/bin/python3 test_hostile_input.py --ber-cli build/src/app/ber-cli
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import interop_support as s  # first: exits 77 when the readers are missing

ANNA = {"adojel": "8000000008", "nev": {"csaladi": "Kiss", "utonev1": "Anna"}, "alkalmaz": 20, "alapber": 400000,
        "bertipus": "1  0", "munkaido": 40, "belepes": "2026.01.01."}
ENGLISH = ("No such file", "Permission denied", "Is a directory", "File exists", "No space left",
           "json.exception", "parse error", "filesystem error")


class HostileInput(s.EmployerCase):
    def cli(self, *args, check=False):
        return s.ber(*args, workdir=self.work, data="ceg", check=check)

    def assertRefused(self, proc, code, *words):
        self.assertEqual(proc.returncode, code, proc.stdout_text + proc.stderr_text)
        for w in ("Váratlan hiba",) + ENGLISH:
            self.assertNotIn(w, proc.stderr_text)
        for w in words:
            self.assertIn(w, proc.stderr_text)

    def test_sheet_numbers_beyond_their_month_file_fields_are_refused_by_name(self):
        self.cli("employee", "add", json.dumps(ANNA), check=True)
        for entry in ({"megnevezes": "Prémium", "osszeg": 50000, "tipus": "0110001010100000000001"},  # 3
                      {"megnevezes": "Túlóra 50%", "szazalek": 150, "szaz_kod": 31,  # 4
                       "tipus": "0110101010010000000001"}):
            self.cli("catalogue", "save", json.dumps(entry, ensure_ascii=False), check=True)
        cases = [
            ({"modosito": 3, "osszeg": 1e300}, "osszeg"),
            ({"modosito": 3, "osszeg": 1e15}, "osszeg"),
            ({"modosito": 3, "osszeg": -1e15}, "osszeg"),
            ({"modosito": 4, "mennyiseg": 1e308}, "mennyiseg"),
            ({"modosito": 4, "szazalek": 1e308}, "szazalek"),
            ({"modosito": 4, "maximum": 1e20}, "maximum"),
            ({"kieso": "-3 - Szabadság", "tol": 5, "ig": 6, "napok": 1e308}, "napok"),
            ({"kieso": "-3 - Szabadság", "tol": 5, "ig": 6, "orak": 1e9}, "orak"),
        ]
        for op, field in cases:
            with self.subTest(op=op):
                proc = self.cli("payroll", "preview", "8000000008", "--month", "01", "--sheet", json.dumps([op]))
                self.assertRefused(proc, 1, f"({field})", "nem fér el")
                self.assertNotIn("-9223372036854", proc.stdout_text + proc.stderr_text)
        # The largest amount the field holds still goes through.
        ok = self.cli("payroll", "preview", "8000000008", "--month", "01", "--sheet",
                      json.dumps([{"modosito": 3, "osszeg": 99999999}]))
        self.assertEqual(ok.returncode, 0, ok.stderr_text)

    def test_texts_longer_than_a_setting_are_refused_where_typed(self):
        ini = self.work / "ceg" / "ber1.ini"
        before = ini.read_bytes()
        for n in (81, 500, 5000):
            with self.subTest(length=n):
                self.assertRefused(self.cli("ini", "set", "CEG ADATOK", "név1", "N" * n), 1, "80 karakter",
                                   f"{n} karakter")
        self.assertEqual(ini.read_bytes(), before)
        self.assertEqual(self.cli("ini", "set", "CEG ADATOK", "név1", "N" * 80).returncode, 0)
        self.assertEqual(self.cli("ini", "get", "CEG ADATOK", "név1").stdout_text.strip(), "N" * 80)

        proc = s.ber("employer", "create", "hosszu", "--name", "H" * 500, "--tax-number", "12345676-2-41",
                     workdir=self.work, check=False)
        self.assertRefused(proc, 1, "Cégnév", "80 karakter")
        self.assertFalse((self.work / "hosszu").exists())

        # Written longer by another editor: opening says so, naming the line,
        # and the 08 declaration is not written with the name cut.
        self.cli("employee", "add", json.dumps(ANNA), check=True)
        self.cli("payroll", "store", "8000000008", "--month", "01", check=True)
        (self.work / "nav").mkdir()
        s.write_ini(ini, [";", "", "[CEG ADATOK]", "név1=" + "Á" * 90, "adószám=12345676-2-41", "KIVA=N",
                          "[BEALLITASOK]", f"NAV export={self.work / 'nav'}"])
        proc = self.cli("open")
        self.assertEqual(proc.returncode, 0, proc.stderr_text)
        self.assertIn("ber1.ini 4. sorában", proc.stderr_text)
        self.assertIn("90 karakter", proc.stderr_text)
        proc = self.cli("declare", "08", "--month", "01")
        self.assertRefused(proc, 1, "4. sorában a(z) „név1” értéke 90 karakter", "08 bevallás nem készült el")
        self.assertEqual(list((self.work / "nav").iterdir()), [])

    def test_folder_names_stay_single_folders_of_the_working_directory(self):
        before = sorted(p.name for p in self.work.parent.iterdir())
        for name in ("a\nb", "../kivul", "x/../../kivul", "..", "a\tb"):
            with self.subTest(name=name):
                proc = s.ber("employer", "create", name, "--name", "Új Kft.", "--tax-number", "12345676-2-41",
                             workdir=self.work, check=False)
                self.assertRefused(proc, 1, "Hibás könyvtárnév")
        self.assertEqual(sorted(p.name for p in self.work.iterdir()), ["bejelento.dbf", "ceg"])
        self.assertEqual(sorted(p.name for p in self.work.parent.iterdir()), before)

    def test_a_batch_line_with_a_nul_byte_is_refused_whole(self):
        line = json.dumps({"command": ["employee", "add"], "input": ANNA}).encode()
        batch = self.work / "koteg.jsonl"
        batch.write_bytes(line + b"\x00" + b'{"command": ["employee", "delete"]}\n')
        proc = self.cli("batch", str(batch))
        self.assertRefused(proc, 1, "NUL")
        self.assertEqual(s.dbfread_records(self.work / "ceg" / "szemely.dbf"), [])

    def test_bytes_outside_code_page_1250_in_ber1_ini_are_reported_at_opening(self):
        ini = self.work / "ceg" / "ber1.ini"
        ini.write_bytes(ini.read_bytes() + b"[BEALLITASOK]\r\nmegjegyzes=a\x81b\r\n")
        line = ini.read_bytes().split(b"\r\n").index(b"megjegyzes=a\x81b") + 1
        proc = self.cli("open")
        self.assertEqual(proc.returncode, 0, proc.stderr_text)
        self.assertIn(f"ber1.ini {line}. sorában", proc.stderr_text)
        self.assertIn("0x81", proc.stderr_text)

    def test_control_characters_left_in_szemely_dbf_are_reported_and_never_paid_on(self):
        self.cli("employee", "add", json.dumps(ANNA), check=True)
        table = self.work / "ceg" / "szemely.dbf"
        raw = table.read_bytes()
        at = raw.index(b"Kiss ")  # the family name's part of the name compound
        table.write_bytes(raw[:at + 4] + b"\n" + raw[at + 5:])  # a line break, as another program wrote it
        proc = self.cli("open")
        self.assertEqual(proc.returncode, 0, proc.stderr_text)
        self.assertIn("szemely.dbf 1. rekordjának „nev”", proc.stderr_text)
        proc = self.cli("payroll", "store", "8000000008", "--month", "01")
        self.assertRefused(proc, 1, "szemely.dbf 1. rekordjának „nev”")
        self.assertFalse((self.work / "ceg" / "ber2601p.dbf").exists())

    def test_system_and_json_errors_read_in_hungarian(self):
        cases = [
            (("employee", "add", '{"adojel": "8000000008",\n "nev": }'), 2, ["2. sor", "oszlop", "hibás JSON"]),
            (("employee", "add", '{"adojel": "8000000008"'), 2, ["1. sor", "véget ér"]),
            (("employee", "add", "@" + str(self.work / "nincs.json")), 1, ["Nincs ilyen fájl vagy könyvtár",
                                                                          "nincs.json"]),
            (("employee", "add", "@" + str(self.work)), 1, ["Ez egy könyvtár"]),
        ]
        for args, code, words in cases:
            with self.subTest(args=args):
                self.assertRefused(self.cli(*args), code, *words)


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("mount"), "a small file system needs root")
class FullDisk(unittest.TestCase):
    """A data directory on a file system with no room left: the store's
    message says so in Hungarian and names the table, not a staged copy."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.base = Path(tmp.name)
        self.work = self.base / "munka"
        self.work.mkdir()
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", str(self.work)],
                          capture_output=True).returncode != 0:
            self.skipTest("tmpfs cannot be mounted here")
        self.addCleanup(subprocess.run, ["umount", "-l", str(self.work)], capture_output=True)
        s.ber("employer", "create", "ceg", "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
              workdir=self.work)

    def fill(self):
        with open(self.work / "kitoltes", "wb") as f:
            try:
                while True:
                    f.write(b"\0" * 65536)
                    f.flush()
            except OSError:
                pass

    def test_a_full_disk_is_named_with_the_file_the_user_knows(self):
        self.fill()
        for args in (("employer", "create", "masik", "--name", "Másik Kft.", "--tax-number", "12345676-2-41"),
                     ("ini", "set", "CEG ADATOK", "város", "Győr" * 10),
                     ("employee", "add", json.dumps(ANNA))):
            with self.subTest(args=args[:2]):
                proc = s.ber(*args, workdir=self.work, data=self.work / "ceg", check=False)
                self.assertEqual(proc.returncode, 1, proc.stderr_text)
                self.assertIn("betelt a lemez", proc.stderr_text)
                for w in ("~ber-", ".tmp", "ber.jnl", "No space", "Váratlan hiba"):
                    self.assertNotIn(w, proc.stderr_text)


if __name__ == "__main__":
    s.main()
