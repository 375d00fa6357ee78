#!/usr/bin/python3
"""`ber-cli declare 08` on the demo employer, read with independent tools:
the XML file parsed by Python's xml.etree and checked by `xmllint --noout`,
its people compared with the stored month read by dbfread, the main sheet's
totals recomputed from the month's rows, and a reference declaration of the
demo's March worked out by hand from the stored rows, compared field by
field.
Run:
    /usr/bin/python3 test_declare_08.py --ber-cli build/src/app/ber-cli
"""
import json
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_EVEN, Decimal
from pathlib import Path

import interop_support as s

NS = "http://www.apeh.hu/abev/nyomtatvanyok/2005/01"
Q = lambda name: f"{{{NS}}}{name}"


def sheets(path):
    """The sheets of an import file: (info dict, [(eazon, value)])."""
    root = ET.parse(path).getroot()
    out = []
    for ny in root.findall(Q("nyomtatvany")):
        info = ny.find(Q("nyomtatvanyinformacio"))
        mv = info.find(Q("munkavallalo"))
        out.append(({"azonosito": info.findtext(Q("nyomtatvanyazonosito")),
                     "munkavallalo": None if mv is None else mv.findtext(Q("adoazonosito")),
                     "tol": info.find(Q("idoszak")).findtext(Q("tol")),
                     "ig": info.find(Q("idoszak")).findtext(Q("ig")),
                     "megjegyzes": info.findtext(Q("megjegyzes"))},
                    [(m.get("eazon"), m.text or "") for m in ny.find(Q("mezok"))]))
    return root, out


def thousands(forints):
    return int((Decimal(forints) / 1000).quantize(Decimal(1), rounding=ROUND_HALF_EVEN))


def blocks(month_table):
    """The month's blocks: (name, tax id, code, the block's rows)."""
    return [(b[0]["megnevezes"].strip(), b[1]["megnevezes"].strip(), str(int(b[1]["minimum"] or 0)), b)
            for b in s.stored_blocks(month_table)]


class Declare08(s.DemoCase):

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.out = Path(tmp.name)

    def declare(self, *args, work=None, check=True):
        return s.ber("declare", "08", *args, workdir=work or self.work, data="minta", check=check)

    def test_the_file_and_its_people(self):
        # A copy of the demo where two of March's occasional payments are
        # paid in March and a sole proprietor joins on the 1st.
        work = Path(self.out) / "demo"
        shutil.copytree(self.work, work)
        cli = lambda *a: s.ber(*a, workdir=work, data="minta")
        cli("occasional", "pay", "2", "--date", "2026.03.20.")
        cli("occasional", "pay", "3", "--date", "2026.03.31.")
        cli("employee", "add", json.dumps({
            "adojel": "8123451237", "nev": {"csaladi": "Vállalkozó", "utonev1": "Vera"}, "neme": "N",
            "alkalmaz": 21, "alapber": 300000, "bertipus": "1  0", "munkaido": 40, "belepes": "2026.03.01."}))
        cli("payroll", "store", "8123451237", "--month", "03")
        nav = self.out / "nav"
        nav.mkdir()
        r = json.loads(self.declare("--month", "03", "--out", nav, "--json", work=work).stdout_text)

        f08 = nav / "NAV2608.xml"
        self.assertEqual(Path(r["nav08"]), f08)
        data = f08.read_bytes()
        self.assertTrue(data.startswith(b'<?xml version="1.0" encoding="utf-8"?>\r\n'))
        self.assertTrue(data.endswith(b"</nyomtatvanyok>\r\n"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        subprocess.run(["xmllint", "--noout", str(f08)], check=True, capture_output=True)
        root, lapok = sheets(f08)
        self.assertEqual(root.tag, Q("nyomtatvanyok"))
        abev = root.find(Q("abev"))
        self.assertEqual([abev.findtext(Q(n)) for n in ("hibakszama", "hash", "programverzio")],
                         ["0", "dff4b7df9a4a0b2c090cd03545be680eb6bc36a0", "v.2.61.0"])
        self.assertEqual([i["azonosito"] for i, _ in lapok], ["2608A"] + ["2508M"] * (len(lapok) - 1))

        # Who should be on it, from the tables: every block's person in
        # table order (sole proprietors aside), then the month's paid
        # occasional payees who are in the person table.
        on08, on58, seen = [], [], set()
        for _, adojel, kod, _ in blocks(work / "minta" / "ber2603p.dbf"):
            if adojel in seen:
                continue
            seen.add(adojel)
            (on58 if kod in ("21", "26", "37") else on08).append(adojel)
        people = {p["adojel"].strip() for p in s.dbfread_records(work / "minta" / "szemely.dbf")}
        for e in s.dbfread_records(work / "minta" / "eseti26.dbf"):
            paid = str(e["kifizetes"] or "")
            if e["tipus"] != "T" and paid.startswith("2026.03.") and e["adojel"] in people and e["adojel"] not in seen:
                seen.add(e["adojel"])
                on08.append(e["adojel"])
        self.assertIn("8443395389", on08)  # the casual worker paid in March
        self.assertEqual([i["munkavallalo"] for i, _ in lapok[1:]], on08)
        self.assertEqual(r["munkavallaloi_lapok"], len(on08))
        for info, _ in lapok:
            self.assertEqual((info["tol"], info["ig"]), ("20260301", "20260331"))

        # The sole proprietor's declaration 58, named by the list position.
        self.assertEqual(on58, ["8123451237"])
        [f58] = r["bevallas58"]
        self.assertEqual(Path(f58["fajl"]).name, f"M2658_{f58['sorszam']}.xml")
        root58, [(info58, mezok58)] = sheets(f58["fajl"])
        self.assertEqual(root58.find(Q("abev")).findtext(Q("hash")), "bbb104a208375ecc1bc0f822539dd36569371944")
        self.assertEqual(info58["azonosito"], "2658")
        self.assertIn(("0A0001C002A", "8123451237"), mezok58)
        self.assertEqual(sorted(p.name for p in nav.iterdir()), sorted(["NAV2608.xml", Path(f58["fajl"]).name]))

        # What `declare check` reads is what xml.etree reads.
        check = json.loads(s.ber("declare", "check", f08, "--json", workdir=work).stdout_text)
        self.assertEqual([[(m["eazon"], m["ertek"]) for m in ny["mezok"]] for ny in check["nyomtatvanyok"]],
                         [m for _, m in lapok])

    def test_main_sheet_totals_from_the_stored_month(self):
        self.declare("--month", "03", "--out", self.out)
        P = A = L = N = R = Z = 0
        for _, _, _, rows in blocks(self.work / "minta" / "ber2603p.dbf"):
            counted = False
            for row in rows:
                label, osszeg = row["megnevezes"], row["osszeg"] or 0
                if label.startswith("---Alapnorma"):
                    R += row["szamitott"] or 0
                    if not counted:
                        N, counted = N + 1, True
                elif label.startswith("SZÉP kártya SZJA"):
                    P += osszeg
                elif label.startswith("SZÉP kártya/aktív m."):
                    A += round(Decimal(str(osszeg)) / 100 * 15)
                elif label.startswith("Lakhatási támogatás"):
                    L += round(Decimal(str(osszeg)) / 100 * 15)
                elif label.startswith("SZÉP kártya Szoc."):
                    Z += osszeg
        want = []
        if P - A >= 1:
            want.append(("0B0001D0020DA", str(thousands(P - A))))
        if A > 0:
            want.append(("0B0001D0021DA", str(thousands(A))))
        if L > 0:
            want.append(("0B0001D0022DA", str(thousands(L))))
        total = sum(int(v) for _, v in want)
        if total > 0:
            want.append(("0B0001C0003CA", str(total)))
        if N > 0:
            want += [("0C0001D0030AA", str(N)), ("0C0001D0030CA", str(thousands(R)))]
            if R > 0:
                want.append(("0C0001D0026CA", str(thousands(R))))
        if Z > 0:
            want.append(("0B0001C0015CA", str(thousands(Z))))
        _, lapok = sheets(self.out / "NAV2608.xml")
        fo = lapok[0][1]
        self.assertEqual([m for m in fo if m[0][:2] in ("0B", "0C")], want)
        self.assertTrue(want)  # the demo's March has SZÉP card lines

    def test_reference_declaration_of_march(self):
        """The demo's March, worked out by hand from ber2603p.dbf, szemely.dbf
        and gyerekek.dbf as stored by demo-staff.sh (2026 minimum wage
        322,800). Only Varga Bence has SZÉP card lines: 10,000 active-leisure
        ("SZÉP kártya/aktív m."), its income tax 1,500 ("SZÉP kártya SZJA")
        and social contribution tax 1,300 ("SZÉP kártya Szoc.hó")."""
        self.declare("--month", "03", "--out", self.out)
        _, lapok = sheets(self.out / "NAV2608.xml")
        by_person = {i["munkavallalo"]: m for i, m in lapok[1:]}
        ceg = "Minta Kereskedelmi Kft."

        main = [
            ("0A0001C002A", "12345676241"), ("0A0001C013A", ceg),  # a company: tax number and name
            ("0A0001C026A", ""), ("0A0001C025A", ""),              # no contact person set
            ("0A0001C016A", "9021"), ("0A0001C017A", "Győr"), ("0A0001C018A", "Árpád"),
            ("0A0001C019A", "út"), ("0A0001C020A", "12"), ("0A0001C023A", ""), ("0A0001C024A", ""),
            ("0A0001C027A", "20260301"), ("0A0001C028A", "20260331"),
            # P = 1,500; A = 10,000 / 100 x 15 = 1,500; P - A = 0: no D0020DA.
            # thousands(1,500) = 1.5 -> 2 (half to even).
            ("0B0001D0021DA", "2"), ("0B0001C0003CA", "2"),
            # Z = 1,300 -> 1.3 -> 1.
            ("0B0001C0015CA", "1"),
        ]
        self.assertEqual(lapok[0][1], main)
        self.assertEqual(lapok[0][0]["megjegyzes"], ceg)

        # The birth date comes from the tax id, which the demo's ids carry
        # as stored (szul_datum).
        def personal(adojel, csaladi, uto, neme, anyja, anyja_uto, szul_hely, szuletett, taj):
            return [("0A0001C001A", "12345676241"), ("0A0001C007A", adojel), ("0A0001C008A", neme),
                    ("0A0001C009A", "HU"), ("0A0001C016A", ""), ("0A0001C017A", csaladi), ("0A0001C018A", uto),
                    ("0A0001C022A", ""), ("0A0001C023A", ""), ("0A0001C024A", anyja), ("0A0001C025A", anyja_uto),
                    ("0A0001C026A", szul_hely), ("0A0001C027A", szuletett), ("0A0001D001A", taj),
                    ("0A0001E001A", "20260301"), ("0A0001E002A", "20260331"), ("0A0001C003A", ceg)]

        def employment(belepes, feor, munkaido, minimum):
            # One block, the whole month (kod 99 row: 1 to 31), pension type
            # 0, employment type 20; 40 hours: D0524, fewer: D0523.
            hours = "D0524" if munkaido == "40" else "D0523"
            return [("0F0001C001A", "20260301"), ("0F0001C002A", "20260331"), ("0F0001C003A", "0"),
                    ("0F0001C004A", "20"), ("0F0001C005A", belepes), ("0F0001C006A", "001"),
                    ("0F0001D0520AA", feor), ("0F0001D0520BA", "20260301"), ("0F0001D0520CA", "20260331"),
                    (f"0F0001{hours}AA", munkaido), (f"0F0001{hours}BA", "20260301"),
                    (f"0F0001{hours}CA", "20260331"), ("0F0001D0540BA", minimum)]

        def social(belepes, refund, tb_base, tb):
            lines = [("0I0001C001A", "20260301"), ("0I0001C002A", "20260331"), ("0I0001C003A", "0"),
                     ("0I0001C004A", "20"), ("0I0001C005A", belepes), ("0I0001C006A", "001"),
                     ("0I0001C007A", "I" if refund else "N")]
            if refund:
                lines.append(("0I0001D0630CA", str(refund)))
            # No employer TB rows ("Váll. TB járulék"): 0 and 0.
            lines += [("0I0001D0626CA", str(tb_base)), ("0I0001D0629CA", str(tb)),
                      ("0I0001D0640CA", "0"), ("0I0001D0643CA", "0")]
            if refund:
                lines += [("0I0001D0620CA", str(round(refund / 15 * 100))), ("0I0001D0621CA", str(refund)),
                          ("0I0001D0623CA", str(refund))]
            return lines

        def closing(pit, szoc_base, szoc):
            # No social-tax allowance rows: the base and tax of the month.
            return ([("0C0001D0330BA", str(pit)), ("0C0001D0331BA", str(pit))],
                    [("0E0001E0385CA", str(szoc_base)), ("0E0001E0386CA", str(szoc))])

        # Kovács János: 520,000 time pay + 50,000 premium (both flag 9) =
        # 570,000 of regular pay; garnishment and union dues are deductions.
        # Income tax 15 % = 85,500; TB 18.5 % = 105,450; social tax 13 % =
        # 74,100. 520,000 is above the minimum wage: "N".
        pit, e = closing(85500, 570000, 74100)
        kovacs = (personal("8406431318", "Kovács", "János", "1", "Szűcs", "Mária", "Győr", "19780412", "291703428")
                  + employment("150301", "3621", "40", "N") + social("150301", 0, 570000, 105450)
                  + [("0B0001D0300DA", "570000")] + pit + e)
        # Varga Bence (under 25, "szjament" 2 with no dependants counted):
        # 350,000 time pay; the under-25 line (-350,000) frees it all;
        # income tax 0; TB 64,750; social tax 45,500.
        pit, e = closing(0, 350000, 45500)
        varga = (personal("8498923166", "Varga", "Bence", "1", "Lengyel", "Anita", "Győr", "20030808", "685995286")
                 + employment("250701", "8419", "40", "N") + social("250701", 0, 350000, 64750)
                 + [("0B0001C00535A", "0"), ("0B0001D0300DA", "350000"), ("0B0001D0300FA", "350000")]
                 + pit + e)
        # Nagy Zsófia, 20 hours at 200,000 a month (below the minimum wage:
        # "I"): time pay 136,364 + holiday 45,455 (code -3, never declared)
        # + sick leave 12,727 (paid: no absence line) = 194,546; tax
        # 29,182; TB 35,991; social tax 25,291.
        pit, e = closing(29182, 194546, 25291)
        nagy = (personal("8470592424", "Nagy", "Zsófia", "2", "Molnár", "Erzsébet", "Győr", "19951105", "632122332")
                + employment("240201", "4112", "20", "I") + social("240201", 0, 194546, 35991)
                + [("0B0001D0300DA", "194546")] + pit + e)
        # Szabó Éva, mother of two: her 410,000 is exempt ("2 gyermekes anya
        # kedv." 410,000), so regular pay and its exempt part are both
        # 410,000; income tax 0. The family allowance (2 x 133,330 =
        # 266,660) is used against TB: "TB járulék kedv." -39,999, a refund
        # line, 39,999 / 15 x 100 = 266,660. Two children on the dependants
        # page (entitled "a", quality 1, allowance 1).
        pit, e = closing(0, 410000, 53300)
        kids = []
        for slot, (adojel, nev) in enumerate([("8538136127", "Szabó Lili"), ("8551106503", "Szabó Máté")]):
            p = f"0D0001D035{slot}"
            kids += [(p + "BA", adojel), (p + "CA", nev), (p + "EA", "a"), (p + "DA", "1"), (p + "AA", "1")]
        szabo = (personal("8437291682", "Szabó", "Éva", "2", "Kelemen", "Ilona", "Pápa", "19860923", "366712768")
                 + employment("190901", "4121", "40", "N") + social("190901", 39999, 410000, 75850)
                 + [("0B0001D0300DA", "410000"), ("0B0001D0300EA", "410000")] + pit
                 + [("0C0001C0322AA", "266660")] + e + kids)

        for adojel, want in [("8406431318", kovacs), ("8498923166", varga), ("8470592424", nagy),
                             ("8437291682", szabo)]:
            with self.subTest(adojel=adojel):
                self.assertEqual(by_person[adojel], want)

    def test_december_without_data_is_the_main_sheet_alone(self):
        # The demo stores the first quarter only: December is offered after
        # the months with data, and its declaration is the main sheet alone.
        r = json.loads(self.declare("--month", "12", "--out", self.out, "--json").stdout_text)
        self.assertEqual((r["munkavallaloi_lapok"], r["feldolgozott"], r["bevallas58"]), (0, [], []))
        f08 = self.out / "NAV2608.xml"
        self.assertEqual(Path(r["nav08"]), f08)
        subprocess.run(["xmllint", "--noout", str(f08)], check=True, capture_output=True)
        _, lapok = sheets(f08)
        self.assertEqual(len(lapok), 1)
        info, fields = lapok[0]
        self.assertEqual((info["azonosito"], info["tol"], info["ig"]), ("2608A", "20261201", "20261231"))
        self.assertIn(("0A0001C027A", "20261201"), fields)
        self.assertEqual([e for e, _ in fields if not e.startswith("0A")], [])

    def test_refusals(self):
        r = self.declare("--month", "07", "--out", self.out, check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn("2026. július: nincs tárolt bérszámfejtés és eseti kifizetés erre a hónapra.", r.stderr_text)
        r = self.declare("--month", "03", "--out", self.out / "nincs", check=False)
        self.assertEqual(r.returncode, 1)
        self.assertIn(" A megadott NAV könyvtár nem létezik", r.stderr_text)
        self.assertEqual(list(self.out.iterdir()), [])


if __name__ == "__main__":
    s.main()
