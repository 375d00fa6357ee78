#!/usr/bin/python3
"""Backups and the data check of the demo employer, read by independent
programs: the archive of `ber-cli backup create` opened with Python's
zipfile and its tables read with dbfread against the tables on disk; the
restore of that archive after the data changed, with the documents of the
`doku` folder; a partial or foreign-made archive (Python's zipfile) whose
restore question names what it removes and what it leaves out; `ber-cli
check --json`
against the dependents counted from the tables by dbfread.
Run:
    /usr/bin/python3 test_backup_check.py --ber-cli build/src/app/ber-cli
"""
import json
import os
import shutil
import tempfile
import unittest
import zipfile
from collections import Counter
from pathlib import Path

import dbf

import interop_support as s


def data_files(data):
    """The files a backup holds: the tables and the configuration."""
    return sorted(p.name for p in data.iterdir()
                  if p.is_file() and not p.name.startswith("~") and
                  (p.suffix.lower().startswith(".db") or p.suffix.lower() == ".ini"))


def set_fields(path, records, **values):
    """Changes fields of some records with the independent dbf package."""
    t = dbf.Table(str(path), codepage=s.CODEPAGE)
    t.open(dbf.READ_WRITE)
    try:
        for i in records:
            dbf.write(t[i], **values)
    finally:
        t.close()


class Backup(s.DemoCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.data = cls.work / "minta"

    def setUp(self):
        # Each test works on a copy of the demo.
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.w = Path(tmp.name) / "demo"
        shutil.copytree(self.work, self.w, symlinks=True)
        self.d = self.w / "minta"

    def create(self):
        out = s.ber("backup", "create", "--json", workdir=self.w, data=self.d).stdout_text
        return json.loads(out)

    def test_archive_opens_in_zipfile_and_its_tables_read_as_on_disk(self):
        r = self.create()
        archive = Path(r["archiv"])
        self.assertEqual(archive.parent, self.d / "mentés")
        self.assertRegex(archive.name, r"^ment\d{6}\.zip$")
        with zipfile.ZipFile(archive) as z:
            self.assertIsNone(z.testzip())  # every entry's CRC checks
            self.assertEqual(sorted(z.namelist()), data_files(self.d))
            self.assertIn("ber2601p.dbf", z.namelist())
            with tempfile.TemporaryDirectory() as t:
                z.extractall(t)
                for name in z.namelist():
                    if name.endswith(".dbf"):
                        self.assertEqual(s.dbfread_records(Path(t) / name), s.dbfread_records(self.d / name), name)
                self.assertEqual((Path(t) / "ber1.ini").read_bytes(), (self.d / "ber1.ini").read_bytes())
        self.assertEqual({e["nev"]: e["meret"] for e in r["tetelek"]},
                         {n: (self.d / n).stat().st_size for n in data_files(self.d)})

    def test_restore_brings_back_the_archived_tables(self):
        archive = self.create()["archiv"]
        before = s.dbfread_records(self.d / "szemely.dbf")
        set_fields(self.d / "szemely.dbf", [0], eltartott=7)
        self.assertNotEqual(s.dbfread_records(self.d / "szemely.dbf"), before)
        no = s.ber("backup", "restore", archive, workdir=self.w, data=self.d, check=False)
        self.assertEqual(no.returncode, 1, no.stderr_text)
        self.assertNotEqual(s.dbfread_records(self.d / "szemely.dbf"), before)
        out = json.loads(s.ber("--yes", "backup", "restore", archive, "--json", workdir=self.w, data=self.d)
                         .stdout_text)
        self.assertEqual(s.dbfread_records(self.d / "szemely.dbf"), before)
        with zipfile.ZipFile(out["biztonsagi_mentes"]) as z:
            self.assertIn("szemely.dbf", z.namelist())
        listed = json.loads(s.ber("backup", "list", "--json", workdir=self.w, data=self.d).stdout_text)
        self.assertEqual({Path(e["fajl"]).name for e in listed},
                         {Path(archive).name, Path(out["biztonsagi_mentes"]).name})

    def test_documents_are_archived_and_restored_with_the_tables(self):
        doku = self.d / "doku"
        doku.mkdir(exist_ok=True)
        png = b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 4
        pdf = b"%PDF-1.4\n% a filed payslip\n"
        (doku / "12345678.png").write_bytes(png)
        (doku / "8000000008_1.pdf").write_bytes(pdf)
        r = self.create()
        with zipfile.ZipFile(r["archiv"]) as z:
            self.assertIsNone(z.testzip())
            self.assertEqual(z.read("doku/12345678.png"), png)
            self.assertEqual(z.read("doku/8000000008_1.pdf"), pdf)
            self.assertEqual(sorted(n for n in z.namelist() if not n.startswith("doku/")), data_files(self.d))
        (doku / "12345678.png").write_bytes(b"\x89PNG\r\n\x1a\n changed")
        (doku / "8000000008_1.pdf").unlink()
        out = json.loads(s.ber("--yes", "backup", "restore", r["archiv"], "--json", workdir=self.w, data=self.d)
                         .stdout_text)
        self.assertEqual((doku / "12345678.png").read_bytes(), png)
        self.assertEqual((doku / "8000000008_1.pdf").read_bytes(), pdf)
        self.assertIn("doku/12345678.png", out["visszatoltott"])
        with zipfile.ZipFile(out["biztonsagi_mentes"]) as z:
            self.assertEqual(z.read("doku/12345678.png"), b"\x89PNG\r\n\x1a\n changed")

    def test_partial_archive_restore_names_what_it_removes_and_what_it_leaves_out(self):
        partial = self.w / "partial.zip"
        with zipfile.ZipFile(partial, "w") as z:
            z.write(self.d / "szemely.dbf", "szemely.dbf")
            z.write(self.d / "ber1.ini", "ber1.ini")
            z.writestr("junk.dbx", b"junk")
            z.writestr("szemely.dbt", os.urandom(2048))
        removed = [n for n in data_files(self.d) if n not in ("szemely.dbf", "ber1.ini")]
        self.assertIn("ber2601p.dbf", removed)
        before = {n: (self.d / n).read_bytes() for n in data_files(self.d)}
        no = s.ber("backup", "restore", partial, workdir=self.w, data=self.d, check=False)
        self.assertEqual(no.returncode, 1, no.stderr_text)
        for name in removed + ["junk.dbx", "szemely.dbt"]:
            self.assertIn(name, no.stderr_text)
        self.assertEqual({n: (self.d / n).read_bytes() for n in data_files(self.d)}, before)
        out = json.loads(s.ber("--yes", "backup", "restore", partial, "--json", workdir=self.w, data=self.d)
                         .stdout_text)
        self.assertEqual(sorted(out["torolt"]), sorted(removed))
        self.assertEqual(data_files(self.d), ["ber1.ini", "szemely.dbf"])

    def test_check_json_matches_the_dependents_counted_by_dbfread(self):
        # Two employees get a wrong number of dependents.
        set_fields(self.d / "szemely.dbf", [0, 2], eltartott=9)
        proc = s.ber("check", "--json", workdir=self.w, data=self.d)
        self.assertEqual(proc.returncode, 0)
        found = json.loads(proc.stdout_text)
        dependents = Counter(r["sz_adojel"] for r in s.dbfread_records(self.d / "gyerekek.dbf") if r["sz_adojel"])
        expected = [(r["adojel"], r["sorsz"]) for r in s.dbfread_records(self.d / "szemely.dbf")
                    if int(r["eltartott"] or 0) != (dependents[r["adojel"]] if r["adojel"] else 0)]
        got = [(f["adojel"], f["sorsz"]) for f in found if " gyerekszám hibás" in f["uzenetek"]]
        self.assertEqual(got, expected)
        self.assertGreaterEqual(len(got), 2)
        text = s.ber("check", workdir=self.w, data=self.d)
        self.assertEqual(text.returncode, 0)
        self.assertIn("gyerekszám hibás", text.stdout_text)


if __name__ == "__main__":
    s.main()
