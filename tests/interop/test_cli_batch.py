#!/usr/bin/python3
"""`ber-cli batch` and `payroll store --json`, checked against the tables as
dbfread reads them back.

A batch of employee additions with one bad line: where it stops (or goes on
with --keep-going), one result line for each command run, and exactly the
employees of the lines that succeeded in szemely.dbf. Then a payroll stored
with --json: the block and the yearly record it prints are the records the
month file and tb26.dbf hold, field by field, as their stored characters.
Run:
    /usr/bin/python3 test_cli_batch.py --ber-cli build/src/app/ber-cli
"""
import json
import tempfile
import unittest
from pathlib import Path

import interop_support as s  # first: exits 77 when the readers are missing

PEOPLE = {"A": ("8406431318", "Kovács", "János"), "B": ("8456842052", "Tóth", "Péter"),
          "C": ("8429214658", "Balogh", "Tamás")}


def add_line(key):
    adojel, csaladi, utonev = PEOPLE[key]
    return json.dumps({"command": ["employee", "add"],
                       "input": {"adojel": adojel, "nev": {"csaladi": csaladi, "utonev1": utonev}, "alkalmaz": 20,
                                 "szul_datum": "1990.01.01.", "belepes": "2026.01.01."}}, ensure_ascii=False)


def batch_text(bad):
    """Lines 1-7: a comment, A, a blank line, B, the bad line (5), C, A shown."""
    show = json.dumps({"command": ["employee", "show"], "args": [PEOPLE["A"][0] + "/1", "--json"]})
    return "\n".join(["# dolgozók", add_line("A"), "", add_line("B"), bad, add_line("C"), show]) + "\n"


def results(proc):
    return [json.loads(line) for line in proc.stdout_text.splitlines()]


def employees(data):
    return sorted((r["adojel"], r["sorsz"]) for r in s.dbfread_records(data / "szemely.dbf"))


class Batch(unittest.TestCase):
    def test_stops_at_the_first_failure_or_goes_on(self):
        cases = [
            # bad line, global options, batch options, from stdin, what the bad line's error says, lines that ran
            ("{nem JSON", [], [], False, "hibás JSON", [2, 4, 5]),
            ('{"command": ["employee", "hire"], "input": {}}', [], ["--keep-going"], True,
             "Ismeretlen parancs: „employee hire”", [2, 4, 5, 6, 7]),
            ('{"command": ["batch"], "args": ["masik.jsonl"]}', [], [], True, "kötegben nem futtatható", [2, 4, 5]),
            ('{"command": ["employee", "add"], "input": {"adojel": "8406431318"}, "imput": {}}', [],
             ["--keep-going"], False, "Ismeretlen mező a sorban: „imput”", [2, 4, 5, 6, 7]),
            ('{"command": ["employee", "show"], "args": ["--month", "01"]}', [], [], False,
             "ber-cli employee show: ismeretlen kapcsoló: --month", [2, 4, 5]),
            # A again: the question about a second relationship is answered
            # as --yes answers it for a single command.
            (add_line("A"), [], ["--keep-going"], False, "többes jogviszony", [2, 4, 5, 6, 7]),
            (add_line("A"), ["--yes"], [], True, None, [2, 4, 5, 6, 7]),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            for i, (bad, global_opts, opts, from_stdin, said, ran) in enumerate(cases):
                with self.subTest(bad=bad, options=global_opts + opts):
                    data = work / f"ceg{i}"
                    s.ber("employer", "create", data.name, "--name", "Próba Kft.", "--tax-number", "12345676-2-41",
                          workdir=work)
                    text = batch_text(bad)
                    if from_stdin:
                        proc = s.ber(*global_opts, "batch", "-", *opts, workdir=work, data=data, check=False,
                                     stdin=text.encode("utf-8"))
                    else:
                        (work / f"batch{i}.jsonl").write_text(text, encoding="utf-8")
                        proc = s.ber(*global_opts, "batch", work / f"batch{i}.jsonl", *opts, workdir=work, data=data,
                                     check=False)
                    self.assertEqual(proc.returncode, 1 if said else 0, proc.stderr_text)
                    out = results(proc)
                    self.assertEqual([r["sor"] for r in out], ran)
                    self.assertEqual([r["ok"] for r in out], [n != 5 or said is None for n in ran])
                    committed = {2: "A", 4: "B", 6: "C"}
                    expected = sorted((PEOPLE[committed[n]][0], 1) for n in ran if n in committed)
                    if said is None:
                        expected = sorted(expected + [(PEOPLE["A"][0], 2)])
                    self.assertEqual(employees(data), expected)
                    for r in out:
                        if r["sor"] in committed:
                            self.assertEqual(r["parancs"], ["employee", "add"])
                            self.assertEqual(r["kimenet"], PEOPLE[committed[r["sor"]]][0] + "/1")
                        if r["sor"] == 7:
                            self.assertEqual((r["kimenet"]["adojel"], r["kimenet"]["nev"]["csaladi"]),
                                             (PEOPLE["A"][0], "Kovács"))
                    bad_result = out[2]
                    if said:
                        self.assertNotIn("kimenet", bad_result)
                        self.assertIn(said, bad_result["hiba"])
                    else:
                        self.assertEqual(bad_result["kimenet"], PEOPLE["A"][0] + "/2")


EMPLOYEE = {"nev": {"csaladi": "Őrsi", "utonev1": "Árpád"}, "anyja": {"csaladi": "Kiss", "utonev1": "Éva"},
            "szul_datum": "1980.02.29.", "neme": "F", "munkakor": "könyvelő", "belepes": "2026.01.01.",
            "alkalmaz": 20, "alapber": 440000, "bertipus": "1  0", "munkaido": 40, "szabi": 25}
HOLIDAY = [{"kieso": "-3 - Szabadság", "tol": 12, "ig": 16}]


def raw_records(path):
    """Live records with every field as its stored characters (code page
    1250): text without its padding on the right, other fields without the
    blanks around them."""
    t = s.dbfread.DBF(str(path), raw=True, lowernames=True)
    kinds = {f.name: f.type for f in t.fields}
    return [{k: v.decode(s.CODEPAGE).rstrip(" \0") if kinds[k] == "C" else v.decode(s.CODEPAGE).strip(" \0")
             for k, v in r.items()} for r in t]


class PayrollStoreJson(s.EmployerCase):
    def test_printed_block_and_yearly_record_are_the_stored_records(self):
        data = self.work / "ceg"
        s.ber("ini", "set", "CEG ADATOK", "KIVA", "N", workdir=self.work, data=data)
        for adojel in ("8000000008", "8000000019"):
            s.ber("employee", "add", json.dumps(dict(EMPLOYEE, adojel=adojel)), workdir=self.work, data=data)
        # A's January through a batch (the sheet given as "input"), then B's,
        # then A's again: its new block follows B's, the first one deleted.
        line = {"command": ["payroll", "store"], "args": ["8000000008", "--month", "01"], "input": HOLIDAY}
        proc = s.ber("batch", "-", workdir=self.work, data=data, stdin=(json.dumps(line) + "\n").encode("utf-8"))
        self.assertTrue(results(proc)[0]["ok"])
        plain = s.ber("payroll", "store", "8000000019", "--month", "01", workdir=self.work, data=data).stdout_text
        self.assertNotIn("tarolt", json.loads(plain))
        out = s.ber("payroll", "store", "8000000008", "--month", "01", "--json", "--sheet", json.dumps(HOLIDAY),
                    workdir=self.work, data=data).stdout_text
        stored = json.loads(out)["tarolt"]
        self.assertEqual((stored["honap_fajl"], stored["eves_fajl"]), ("ber2601p.dbf", "tb26.dbf"))

        month = data / "ber2601p.dbf"
        rows = raw_records(month)
        starts = [i for i, r in enumerate(rows) if r["kod"] == "99"]
        self.assertEqual(len(starts), 2, "B's block and A's new one")
        last_block = rows[starts[-1]:]
        self.assertEqual(last_block[1]["megnevezes"], "8000000008")
        self.assertIn("Szabadság /12-16/", [r["megnevezes"] for r in last_block])
        self.assertEqual([r["mezok"] for r in stored["blokk"]], last_block)
        count = s.header(month)["count"]
        self.assertEqual([r["rekord"] for r in stored["blokk"]],
                         list(range(count - len(last_block) + 1, count + 1)))

        yearly = data / "tb26.dbf"
        tb = raw_records(yearly)
        self.assertEqual([(r["adojel"], r["honap"]) for r in tb], [("8000000019", "01"), ("8000000008", "01")])
        self.assertEqual(stored["eves"]["mezok"], tb[-1])
        self.assertEqual(stored["eves"]["rekord"], s.header(yearly)["count"])


if __name__ == "__main__":
    s.main()
