// The two import file formats: the bytes the writers produce, and the
// readers that take them back (and refuse what the authority's program
// might stumble over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/messages.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/xml_import.hpp"
#include "test_support.hpp"

namespace ber::declarations {
namespace {

// Raw form of the name, as the document stores it. It holds &, the double quote and the
// apostrophe, plus letters outside ASCII, so one constant exercises both the escaping and the
// UTF-8 output.
const std::string kCeg = "Kiss & Fia \"Építő\" Bt's";

// A main sheet and one employee sheet, with the texts that need care: the
// employer's name with all three marked characters, an employee name with
// "<" and "&", the letters Ő and ű, an empty field.
XmlImport sample_xml() {
    XmlImport doc;
    doc.abev = abev_fejlec(kUrlap08Fo);
    Nyomtatvany fo = nyomtatvany(kUrlap08Fo);
    // Text passed through cegnev_szoveg is expected in the file with numeric references (&#38;,
    // &#34;, &#39;), while the plain strings further down come out with named ones (&amp;,
    // &quot;). Both styles must stay in the sample, since the byte test checks each. Two tax ids
    // make the repeated adoazonosito element visible.
    fo.informacio.adozo = {cegnev_szoveg(kCeg), "12345678", {"8123456789", "8234567890"}};
    fo.informacio.tol = "20260301";
    fo.informacio.ig = "20260331";
    fo.informacio.megjegyzes = cegnev_szoveg(kCeg);
    fo.mezo("0A0001C013A", cegnev_szoveg(kCeg));
    fo.mezo("0A0001C026A", "");
    fo.mezo("0B0001D0020DA", "40");
    // This must copy the sheet, not move it: fo.informacio.adozo is read again below to give the
    // employee sheet the same employer.
    doc.nyomtatvanyok.push_back(fo);

    Nyomtatvany d = nyomtatvany(kUrlap08Dolgozo);
    d.informacio.adozo = fo.informacio.adozo;
    // Set on this sheet alone. The main sheet leaves the optional empty, and the expected file
    // then has no munkavallalo element there.
    d.informacio.munkavallalo = Munkavallalo{"dr. Őry Űrsula <R&D>", "8345678901"};
    d.informacio.tol = "20260301";
    d.informacio.ig = "20260331";
    d.informacio.megjegyzes = "Őry \"Ursi\" Űrsula";
    d.mezo("0A0001C017A", "Őry & társa");
    doc.nyomtatvanyok.push_back(d);
    return doc;
}

TEST(XmlImport, WritesTheFileByteForByte) {
    // The expected bytes are spelled as hex escapes so that they don't depend on the encoding of
    // this source. A hex escape swallows following hex digits, so check the next character when
    // editing: in \x89p the p ends the escape, but a letter from a to f would be taken into it.
    const std::string ceg = "Kiss &#38; Fia &#34;\xC3\x89p\xC3\xADt\xC5\x91&#34; Bt&#39;s";
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<nyomtatvanyok xmlns=\"http://www.apeh.hu/abev/nyomtatvanyok/2005/01\">\r\n"
        "  <abev>\r\n"
        "    <hibakszama>0</hibakszama>\r\n"
        "    <hash>dff4b7df9a4a0b2c090cd03545be680eb6bc36a0</hash>\r\n"
        "    <programverzio>v.2.61.0</programverzio>\r\n"
        "  </abev>\r\n"
        "  <nyomtatvany>\r\n"
        "    <nyomtatvanyinformacio>\r\n"
        "      <nyomtatvanyazonosito>2608A</nyomtatvanyazonosito>\r\n"
        "      <nyomtatvanyverzio>10.0</nyomtatvanyverzio>\r\n"
        "      <adozo>\r\n"
        "        <nev>" + ceg + "</nev>\r\n"
        "        <adoszam>12345678</adoszam>\r\n"
        "        <adoazonosito>8123456789</adoazonosito>\r\n"
        "        <adoazonosito>8234567890</adoazonosito>\r\n"
        "      </adozo>\r\n"
        "      <idoszak>\r\n"
        "        <tol>20260301</tol>\r\n"
        "        <ig>20260331</ig>\r\n"
        "      </idoszak>\r\n"
        "      <megjegyzes>" + ceg + "</megjegyzes>\r\n"
        "    </nyomtatvanyinformacio>\r\n"
        "    <mezok>\r\n"
        "      <mezo eazon=\"0A0001C013A\">" + ceg + "</mezo>\r\n"
        "      <mezo eazon=\"0A0001C026A\"></mezo>\r\n"
        "      <mezo eazon=\"0B0001D0020DA\">40</mezo>\r\n"
        "    </mezok>\r\n"
        "  </nyomtatvany>\r\n"
        "  <nyomtatvany>\r\n"
        "    <nyomtatvanyinformacio>\r\n"
        "      <nyomtatvanyazonosito>2508M</nyomtatvanyazonosito>\r\n"
        "      <nyomtatvanyverzio>10.0</nyomtatvanyverzio>\r\n"
        "      <adozo>\r\n"
        "        <nev>" + ceg + "</nev>\r\n"
        "        <adoszam>12345678</adoszam>\r\n"
        "        <adoazonosito>8123456789</adoazonosito>\r\n"
        "        <adoazonosito>8234567890</adoazonosito>\r\n"
        "      </adozo>\r\n"
        "      <munkavallalo>\r\n"
        "        <nev>dr. \xC5\x90ry \xC5\xB0rsula &lt;R&amp;D&gt;</nev>\r\n"
        "        <adoazonosito>8345678901</adoazonosito>\r\n"
        "      </munkavallalo>\r\n"
        "      <idoszak>\r\n"
        "        <tol>20260301</tol>\r\n"
        "        <ig>20260331</ig>\r\n"
        "      </idoszak>\r\n"
        "      <megjegyzes>\xC5\x90ry &quot;Ursi&quot; \xC5\xB0rsula</megjegyzes>\r\n"
        "    </nyomtatvanyinformacio>\r\n"
        "    <mezok>\r\n"
        "      <mezo eazon=\"0A0001C017A\">\xC5\x90ry &amp; t\xC3\xa1rsa</mezo>\r\n"
        "    </mezok>\r\n"
        "  </nyomtatvany>\r\n"
        "</nyomtatvanyok>\r\n";
    // The whole string is compared, so indentation, CR LF, element order and the open-and-close
    // form of an empty field are all fixed here. A change in the writer's layout has to be matched
    // in the literal above.
    EXPECT_EQ(xml_bytes(sample_xml()), expected);
}

TEST(XmlImport, ReadsBackWhatItWrote) {
    const XmlImport doc = sample_xml();
    const XmlImport back = parse_xml_import(xml_bytes(doc));
    EXPECT_EQ(back, doc);
    // The references are resolved: the reader sees the name as stored.
    EXPECT_EQ(back.nyomtatvanyok.at(0).informacio.adozo.nev.text, kCeg);
    EXPECT_EQ(back.nyomtatvanyok.at(1).mezok.at(0).ertek.text, "Őry & társa");
    // An absent employee has to come back as an empty optional, not as an employee with blank
    // fields.
    EXPECT_FALSE(back.nyomtatvanyok.at(0).informacio.munkavallalo);

    // A file of one sheet without any field (declaration 58 of an empty
    // month has fields, but the reader must not rely on it).
    XmlImport ures;
    ures.abev = abev_fejlec(kUrlap58);
    ures.nyomtatvanyok.push_back(nyomtatvany(kUrlap58));
    EXPECT_EQ(parse_xml_import(xml_bytes(ures)), ures);
}

// Python's xml.etree, a parser of its own, reads every text of the written
// file as the document holds it, in the form-import namespace.
TEST(XmlImport, AnIndependentParserReadsTheSameTexts) {
    const char* python = "/usr/bin/python3";
    // The check needs an outside interpreter, so a machine without it reports a skip instead of a
    // failure.
    if (!std::filesystem::exists(python)) GTEST_SKIP() << "no " << python;
    test::TempDir t;
    const XmlImport doc = sample_xml();
    {
        // Both streams are temporaries, destroyed at the end of their statement, so the files are
        // flushed and closed before the script is started. Binary mode keeps the CR LF pairs as
        // written.
        std::ofstream(t / "NAV2608.xml", std::ios::binary) << xml_bytes(doc);
        // The script writes the root tag, then one line per childless element: tag without
        // namespace, tab, eazon, tab, text. An element without text yields None in ElementTree,
        // hence the fallback to an empty string. A container without children would count as a
        // leaf too; both sample sheets have fields, so mezok doesn't show up in the dump.
        std::ofstream(t / "dump.py") << "import sys, xml.etree.ElementTree as ET\n"
                                        "root = ET.parse(sys.argv[1]).getroot()\n"
                                        "with open(sys.argv[2], 'w', encoding='utf-8', newline='\\n') as o:\n"
                                        "    o.write(root.tag + '\\n')\n"
                                        "    for e in root.iter():\n"
                                        "        if len(e) == 0:\n"
                                        "            tag = e.tag.split('}', 1)[1]\n"
                                        "            o.write(tag + '\\t' + e.get('eazon', '') + '\\t' + (e.text or '') + '\\n')\n";
    }
    const std::string cmd = std::string(python) + " '" + (t / "dump.py").string() + "' '" +
                            (t / "NAV2608.xml").string() + "' '" + (t / "dump.txt").string() + "'";
    // Fatal on purpose: without a finished dump the comparison below would say nothing about the
    // XML.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    // ElementTree names an element as {namespace}tag, so this first line is what checks the
    // namespace. The leaf lines have it stripped.
    std::string want = "{" + std::string(kNyomtatvanyNamespace) + "}nyomtatvanyok\n";
    // Mirrors the script's line format. Without an eazon the middle column stays empty, so
    // leaf("hibakszama", "0") appends hibakszama, two tabs, 0 and a line feed.
    auto leaf = [&](const char* tag, const std::string& text, const std::string& eazon = "") {
        want += std::string(tag) + "\t" + eazon + "\t" + text + "\n";
    };
    leaf("hibakszama", "0");
    leaf("hash", doc.abev.hash);
    leaf("programverzio", doc.abev.programverzio);
    // The calls follow document order, because root.iter() walks the tree that way. The tags nev
    // and adoazonosito serve both employer and employee, so position is what tells them apart in
    // the dump.
    for (const auto& ny : doc.nyomtatvanyok) {
        const auto& i = ny.informacio;
        leaf("nyomtatvanyazonosito", i.nyomtatvanyazonosito);
        leaf("nyomtatvanyverzio", i.nyomtatvanyverzio);
        leaf("nev", i.adozo.nev.text);
        leaf("adoszam", i.adozo.adoszam);
        for (const auto& a : i.adozo.adoazonosito) leaf("adoazonosito", a);
        if (i.munkavallalo) {
            leaf("nev", i.munkavallalo->nev);
            leaf("adoazonosito", i.munkavallalo->adoazonosito);
        }
        leaf("tol", i.tol);
        leaf("ig", i.ig);
        leaf("megjegyzes", i.megjegyzes.text);
        for (const auto& m : ny.mezok) leaf("mezo", m.ertek.text, m.eazon);
    }
    // istreambuf_iterator reads raw characters without skipping white space, which keeps the tabs
    // and line feeds that separate the columns.
    std::ifstream in(t / "dump.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), want);
}

TEST(XmlImport, RefusesTextsThatWouldBreakTheFile) {
    // spoil puts one defect into a good document. It is a plain function pointer, so the lambdas
    // below can't capture anything. named is the text the refusal must contain, so that the user
    // can find the bad value.
    struct Case {
        const char* why;
        void (*spoil)(XmlImport&);
        const char* named;
    };
    // The NUL case passes the length 3 explicitly, since a string built from the bare literal
    // would end after "a". The lone \xC5 is the first byte of a two-byte UTF-8 sequence with
    // nothing after it.
    const Case cases[] = {
        {"line break in the employer's name",
         [](XmlImport& d) { d.nyomtatvanyok[0].informacio.adozo.nev = cegnev_szoveg("Kiss\r\nBt"); }, "adózó neve"},
        {"tab in a field", [](XmlImport& d) { d.nyomtatvanyok[1].mezo("0A0001C018A", "Anna\tMária"); }, "0A0001C018A"},
        {"NUL in a remark", [](XmlImport& d) { d.nyomtatvanyok[1].informacio.megjegyzes = std::string("a\0b", 3); },
         "megjegyzés"},
        {"not UTF-8", [](XmlImport& d) { d.nyomtatvanyok[0].mezo("0A0001C017A", "\xC5"); }, "0A0001C017A"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case keeps an earlier defect from causing the refusal expected
        // of a later one.
        XmlImport doc = sample_xml();
        c.spoil(doc);
        try {
            xml_bytes(doc);
            // Reached when nothing was thrown. The failure is non-fatal, so the remaining cases
            // still run; an exception of another type isn't caught here and fails the test.
            ADD_FAILURE() << c.why << ": written";
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.why << ": " << e.what();
        }
    }
}

// Replaces each occurrence in the original text. The search resumes behind the inserted text,
// which matters when to contains from: putting <x/> in front of a <megjegyzes> would otherwise
// match its own output for ever. from must not be empty, as the loop would then not end.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

TEST(XmlImport, ReaderRefusesWhatIsNotOurFormat) {
    // The cases start from the writer's own output, each with one change. Should a layout change
    // make a replacement find nothing, the bytes stay valid and the case fails as accepted, so it
    // can't pass unnoticed.
    const std::string good = xml_bytes(sample_xml());
    struct Case {
        const char* why;
        std::string bytes;
        const char* says;
    };
    // The information block case searches for the remark together with Őry, which occurs in the
    // employee sheet alone; the main sheet's remark is the employer's name. In the last case the
    // tab arrives as the reference &#9;, so looking for control characters in the raw bytes would
    // not find it.
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + good, "BOM"},
        {"LF line ends", replaced(good, "\r\n", "\n"), "első sor"},
        {"LF after the declaration only", replaced(good, "</abev>\r\n", "</abev>\n"), "CR LF"},
        {"no line end after the last line", good.substr(0, good.size() - 2), "utolsó sor"},
        {"upper-case encoding name", replaced(good, "utf-8", "UTF-8"), "első sor"},
        {"another namespace", replaced(good, "2005/01", "2005/02"), "névtér"},
        {"no header", replaced(replaced(good, "<abev>", "<x>"), "</abev>", "</x>"), "abev"},
        {"an unescaped ampersand", replaced(good, "&#38;", "&"), "sor:"},
        {"a field without eazon", replaced(good, " eazon=\"0A0001C026A\"", ""), "eazon"},
        {"an unknown element in the information block",
         replaced(good, "<megjegyzes>\xC5\x90ry", "<x/><megjegyzes>\xC5\x90ry"), "megjegyzes"},
        {"a second root", good + "<nyomtatvanyok/>\r\n", "sor:"},
        // What the writer refuses to write, the reader refuses to take.
        {"a control character in a field", replaced(good, ">40<", ">4&#9;0<"), "vezérlőkarakter"},
    };
    for (const auto& c : cases) {
        try {
            parse_xml_import(c.bytes);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const ImportFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.why << ": " << e.what();
        }
    }
}

// ---------------------------------------------------------------------------

TEST(ImpImport, WritesTheFileByteForByteInCodePage1250) {
    ImpFajl f;
    f.ny_azon = "T1041";
    f.info = {"Őrült Űrsula"};
    // Without a block number the line is expected as 1904=..., with one as 3155[1]=.... The count
    // of 8 in the expected header is 3 header lines, 1 info line and these 4 fields.
    f.sor("1904", "12345678");
    f.sor("3155", 1, "8123456789");
    f.sor("3158", 1, "Magyarország");
    f.sor("3155", 2, "");
    EXPECT_EQ(imp_bytes(f),
              "$ny_azon=T1041\r\n"
              "$sorok_sz\xE1ma=8\r\n"
              "$d_lapok_sz\xE1ma=0\r\n"
              "$info=\xD5r\xFClt \xDBrsula\r\n"
              "1904=12345678\r\n"
              "3155[1]=8123456789\r\n"
              "3158[1]=Magyarorsz\xE1g\r\n"
              "3155[2]=\r\n");
    // ő and ű, the letters code page 1250 has and Latin-1 lacks, as single bytes.
    f.info = {"ű"};
    // Assigning the vector drops the four earlier fields; nullopt stands for a line without a
    // block number.
    f.sorok = {{"1941", std::nullopt, "Ő"}};
    const std::string b = imp_bytes(f);
    EXPECT_NE(b.find("$info=\xFB\r\n"), std::string::npos);
    EXPECT_NE(b.find("1941=\xD5\r\n"), std::string::npos);
}

TEST(ImpImport, CountsEveryLineAndReadsBack) {
    // 3 header lines, 1 info line, 53 fields: 57 lines.
    ImpFajl f;
    f.ny_azon = "25M30";
    f.info = {"Kovács Anna Mária"};
    // Each third value is empty, starting with the first: 1800 is empty, 1801 holds 1000, 1802
    // holds 2000, 1803 is empty again. Empty fields must count as lines too, or the total would
    // fall short of 57.
    for (int i = 0; i < 53; ++i) f.sor(std::to_string(1800 + i), i % 3 ? std::to_string(i * 1000) : "");
    const std::string b = imp_bytes(f);
    EXPECT_NE(b.find("\r\n$sorok_sz\xE1ma=57\r\n"), std::string::npos);
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 57);
    EXPECT_EQ(parse_imp(b), f);

    // The data sheet's two info lines (the second empty), and a file with
    // none; blocks and values holding "=" survive.
    ImpFajl adatlap;
    adatlap.ny_azon = "ADATLAP_2026";
    // The double space and the trailing empty line would be lost by a reader that trims or skips
    // blanks.
    adatlap.info = {"Kovács  Anna", ""};
    adatlap.sor("1937", "Kiss &#38; Fia");
    // The value must be split off at the first "=", giving a=b. The two-digit block number checks
    // that more than one digit is read.
    adatlap.sor("3155", 12, "a=b");
    EXPECT_EQ(parse_imp(imp_bytes(adatlap)), adatlap);
    ImpFajl nincs;
    nincs.ny_azon = "T1042E";
    nincs.sor("3497", "12345678");
    EXPECT_EQ(parse_imp(imp_bytes(nincs)), nincs);
}

TEST(ImpImport, RefusesValuesThatWouldBreakTheLines) {
    struct Case {
        const char* why;
        ImpSor sor;
        const char* named;
    };
    // named includes the block number where there is one, so the message has to point to the exact
    // line, 3170[1] and not just 3170.
    const Case cases[] = {
        // A line break would smuggle in a field line of its own.
        {"line break", {"3170", 1, "Kovács\r\n3155[1]=0000000000"}, "3170[1]"},
        {"bare LF", {"1904", std::nullopt, "a\nb"}, "1904"},
        {"outside code page 1250", {"1941", std::nullopt, "Ĉapek"}, "1941"},
    };
    for (const auto& c : cases) {
        ImpFajl f;
        f.ny_azon = "T1041";
        // The line is put straight into the vector, so the refusal is shown to come from imp_bytes
        // itself.
        f.sorok = {c.sor};
        try {
            imp_bytes(f);
            ADD_FAILURE() << c.why << ": written";
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.why << ": " << e.what();
        }
    }
    ImpFajl info;
    info.ny_azon = "T1041";
    // Info lines need the same check as field values, since a line feed here would also add a line
    // to the file.
    info.info = {"Kovács\nAnna"};
    EXPECT_THROW(imp_bytes(info), Refusal);
    // A malformed field number is the calling code's mistake.
    for (const ImpSor& s : {ImpSor{"", std::nullopt, "x"}, ImpSor{"31=55", std::nullopt, "x"},
                            ImpSor{"3155[1]", std::nullopt, "x"}, ImpSor{"3155", 0, "x"}}) {
        // An "=" in the number would move the split point, and 3155[1] given as a number would
        // look just like number 3155 in block 1. Block numbers start at 1. These raise
        // invalid_argument, unlike the Refusal used for bad values.
        ImpFajl f;
        f.ny_azon = "T1041";
        f.sorok = {s};
        EXPECT_THROW(imp_bytes(f), std::invalid_argument) << s.azonosito;
    }
}

TEST(ImpImport, ReaderRefusesWhatIsNotOurFormat) {
    const std::string good = "$ny_azon=T1041\r\n$sorok_sz\xE1ma=5\r\n$d_lapok_sz\xE1ma=0\r\n$info=x\r\n3155[1]=1\r\n";
    // Shows that the base text is accepted; otherwise the cases below could be refused for a fault
    // they all share.
    ASSERT_NO_THROW(parse_imp(good));
    struct Case {
        const char* why;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"count not the lines", replaced(good, "=5", "=6"), "2. sor"},
        {"placeholder left", replaced(good, "=5", "="), "2. sor"},
        {"LF line ends", replaced(good, "\r\n", "\n"), "1. sor"},
        {"no line end at the end", good.substr(0, good.size() - 2), "5. sor"},
        {"header out of order", "$sorok_sz\xE1ma=3\r\n$ny_azon=T1041\r\n$d_lapok_sz\xE1ma=0\r\n", "1. sor"},
        {"header in UTF-8", replaced(good, "sz\xE1ma", "sz\xC3\xA1ma"), "2. sor"},
        {"block number 0", replaced(good, "[1]", "[0]"), "5. sor"},
        {"block number not a number", replaced(good, "[1]", "[x]"), "5. sor"},
        {"a line without =", replaced(good, "3155[1]=1", "3155"), "5. sor"},
        {"too short", "$ny_azon=T1041\r\n", "2. sor"},
        {"a control character in a value", replaced(good, "=1\r\n", "=\x01\r\n"), "5. sor"},
    };
    for (const auto& c : cases) {
        try {
            parse_imp(c.bytes);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const ImportFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.why << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace ber::declarations
