#!/usr/bin/python3
"""`ber-cli declare check` reads a declaration import file the way an
independent reader does: an XML file as Python's xml.etree parses it
(namespace, the abev header, every sheet and field, character references
resolved), a line import file as its code page 1250 lines say; and it
refuses, naming the file, what the authority's program might stumble over.
The files here are written by this script, following the format on its own.
Run:
    /usr/bin/python3 test_declaration_files.py --ber-cli build/src/app/ber-cli
"""
import json
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path
from xml.sax.saxutils import escape

import interop_support as s  # first: exits 77 when the readers are missing

NS = "http://www.apeh.hu/abev/nyomtatvanyok/2005/01"
CEG = "Kiss & Fia \"Építő\" Bt's"


def ceg_refs(text):
    """The employer's name as the files carry it."""
    return text.replace("&", "&#38;").replace('"', "&#34;").replace("'", "&#39;")


def xml_bytes(sheets):
    """An import file of the given sheets: (id, version, info lines, fields)."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', f'<nyomtatvanyok xmlns="{NS}">',
             " <abev>", "  <hibakszama>0</hibakszama>",
             "  <hash>dff4b7df9a4a0b2c090cd03545be680eb6bc36a0</hash>",
             "  <programverzio>v.2.61.0</programverzio>", " </abev>"]
    for ident, version, munkavallalo, fields in sheets:
        lines += [" <nyomtatvany>", "  <nyomtatvanyinformacio>",
                  f"   <nyomtatvanyazonosito>{ident}</nyomtatvanyazonosito>",
                  f"   <nyomtatvanyverzio>{version}</nyomtatvanyverzio>",
                  "   <adozo>", f"    <nev>{ceg_refs(CEG)}</nev>", "    <adoszam>12345678</adoszam>",
                  "    <adoazonosito>8123456789</adoazonosito>", "   </adozo>"]
        if munkavallalo:
            lines += ["   <munkavallalo>", f"    <nev>{escape(munkavallalo[0])}</nev>",
                      f"    <adoazonosito>{munkavallalo[1]}</adoazonosito>", "   </munkavallalo>"]
        lines += ["   <idoszak>", "    <tol>20260301</tol>", "    <ig>20260331</ig>", "   </idoszak>",
                  f"   <megjegyzes>{ceg_refs(CEG)}</megjegyzes>", "  </nyomtatvanyinformacio>", "  <mezok>"]
        lines += [f'   <mezo eazon="{e}">{v}</mezo>' for e, v in fields]
        lines += ["  </mezok>", " </nyomtatvany>"]
    lines.append("</nyomtatvanyok>")
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


SHEETS = [
    ("2608A", "10.0", None, [("0A0001C013A", ceg_refs(CEG)), ("0A0001C026A", ""), ("0B0001D0020DA", "40")]),
    ("2508M", "10.0", ("dr. Őry Űrsula <R&D>", "8345678901"),
     [("0A0001C017A", escape("Őry & társa")), ("0A0001C027A", "19001020")]),
]


def etree_view(data):
    """What xml.etree makes of a file, in the form `declare check --json` gives."""
    root = ET.fromstring(data)
    q = lambda name: f"{{{NS}}}{name}"
    abev = root.find(q("abev"))
    out = {"nevter": root.tag[1:root.tag.index("}")],
           "abev": {"hibakszama": int(abev.findtext(q("hibakszama"))), "hash": abev.findtext(q("hash")),
                    "programverzio": abev.findtext(q("programverzio"))},
           "nyomtatvanyok": []}
    for ny in root.findall(q("nyomtatvany")):
        info = ny.find(q("nyomtatvanyinformacio"))
        adozo = info.find(q("adozo"))
        mv = info.find(q("munkavallalo"))
        mezok = [{"eazon": m.get("eazon"), "ertek": m.text or ""} for m in ny.find(q("mezok"))]
        out["nyomtatvanyok"].append({
            "nyomtatvanyazonosito": info.findtext(q("nyomtatvanyazonosito")),
            "nyomtatvanyverzio": info.findtext(q("nyomtatvanyverzio")),
            "adozo": {"nev": adozo.findtext(q("nev")), "adoszam": adozo.findtext(q("adoszam")),
                      "adoazonosito": [a.text for a in adozo.findall(q("adoazonosito"))]},
            "munkavallalo": None if mv is None else {"nev": mv.findtext(q("nev")),
                                                     "adoazonosito": mv.findtext(q("adoazonosito"))},
            "idoszak": {"tol": info.find(q("idoszak")).findtext(q("tol")),
                        "ig": info.find(q("idoszak")).findtext(q("ig"))},
            "megjegyzes": info.findtext(q("megjegyzes")) or "",
            "mezok_szama": len(mezok), "mezok": mezok})
    return out


IMP_LINES = ["$ny_azon=T1041", "$sorok_száma=8", "$d_lapok_száma=0", "$info=Őrült Űrsula",
             "1904=12345678", "3155[1]=8123456789", "3158[1]=Magyarország", "3170[2]=a=b"]


def imp_bytes(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1250")


class DeclareCheck(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)

    def check(self, name, data, *flags):
        p = self.dir / name
        p.write_bytes(data)
        return p, s.ber("declare", "check", str(p), *flags, workdir=self.dir, check=False)

    def test_xml_file_reads_as_xml_etree_reads_it(self):
        data = xml_bytes(SHEETS)
        _, proc = self.check("NAV2608.xml", data, "--json")
        self.assertEqual(proc.returncode, 0, proc.stderr_text)
        got = json.loads(proc.stdout_text)
        want = etree_view(data)
        self.assertEqual(got["formatum"], "xml")
        for key in ("nevter", "abev", "nyomtatvanyok"):
            self.assertEqual(got[key], want[key], key)
        # The references and escapes are resolved alike.
        self.assertEqual(got["nyomtatvanyok"][0]["adozo"]["nev"], CEG)
        self.assertEqual(got["nyomtatvanyok"][1]["munkavallalo"]["nev"], "dr. Őry Űrsula <R&D>")

    def test_line_import_file_reads_as_its_lines_say(self):
        _, proc = self.check("T1041_8123456789.imp", imp_bytes(IMP_LINES), "--json")
        self.assertEqual(proc.returncode, 0, proc.stderr_text)
        got = json.loads(proc.stdout_text)
        self.assertEqual(got["ny_azon"], "T1041")
        self.assertEqual(got["sorok_szama"], len(IMP_LINES))
        self.assertEqual(got["info"], ["Őrült Űrsula"])
        self.assertEqual(got["mezok"], [{"azonosito": "1904", "blokk": None, "ertek": "12345678"},
                                        {"azonosito": "3155", "blokk": 1, "ertek": "8123456789"},
                                        {"azonosito": "3158", "blokk": 1, "ertek": "Magyarország"},
                                        {"azonosito": "3170", "blokk": 2, "ertek": "a=b"}])

    def test_files_the_authoritys_program_might_stumble_over_are_refused(self):
        good_xml = xml_bytes(SHEETS)
        cases = [
            ("lf.xml", good_xml.replace(b"\r\n", b"\n"), "első sor"),
            ("bom.xml", b"\xef\xbb\xbf" + good_xml, "BOM"),
            ("ns.xml", good_xml.replace(b"2005/01", b"2005/02"), "névtér"),
            ("amp.xml", good_xml.replace(b"&#38;", b"&"), "sor:"),
            ("count.imp", imp_bytes([IMP_LINES[0], "$sorok_száma=9"] + IMP_LINES[2:]), "2. sor"),
            ("utf8.imp", "".join(line + "\r\n" for line in IMP_LINES).encode("utf-8"), "2. sor"),
            ("other.txt", b"hello\r\n", "nem bevallási importfájl"),
        ]
        for name, data, says in cases:
            with self.subTest(name=name):
                p, proc = self.check(name, data)
                self.assertEqual(proc.returncode, 1, proc.stdout_text)
                self.assertIn(str(p), proc.stderr_text)
                self.assertIn(says, proc.stderr_text)
                self.assertNotIn("Váratlan hiba", proc.stderr_text)


if __name__ == "__main__":
    s.main()
