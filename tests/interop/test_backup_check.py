#!/usr/bin/python3
"""Backups and the data check of the demo employer, read by independent
programs: the archive of `ber-cli backup create` opened with Python's
zipfile and its tables read with dbfread against the tables on disk; the
restore of that archive after the data changed; `ber-cli check --json`
against the dependents counted from the tables by dbfread.
Run:
    /usr/bin/python3 test_backup_check.py --ber-cli build/src/app/ber-cli
"""
import json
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
