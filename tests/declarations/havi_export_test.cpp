// The monthly export run: the 08 file and the declaration-58 files written
// into the export directory from a stored month, what it leaves when it is
// refused, and the months the export screen offers.
#include <gtest/gtest.h>

#include <fstream>

#include "bevallas_fixture.hpp"
#include "declarations/havi_export.hpp"
#include "store/file_io.hpp"

namespace ber::test {
namespace {

namespace fs = std::filesystem;
using declarations::havi_export;
using declarations::parse_xml_import;

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }


struct ExportCeg : BevallasCeg {
    TempDir nav;
    ExportCeg() { ctx.nav_export_konyvtar = nav.path().string(); }

    // An employee, a sole proprietor and a pensioner proprietor (type 7,
    // who declares nothing here) paid in March, all three from the 1st.
    static employees::DolgozoAdatok havi(const std::string& adojel, double ber) {
        auto d = Ceg::havi(adojel, ber);
        d.belepes = Date{2026, 3, 1};
        return d;
    }
    void marcius() {
        auto d = havi("8000000008", 400000);
        d.nev = {"Kovács", "<Ödön>", ""};
        tarol(dolgozo(d), 3);
        auto v = havi("8123451237", 300000);
        v.alkalmaz = 21;
        tarol(dolgozo(v), 3);
        auto ny = havi("8000000016", 300000);
        ny.alkalmaz = 26;
        ny.nyug_tip = "07";
        tarol(dolgozo(ny), 3);
    }
};

// March of a small employer: the 08 file holds the main sheet and the one
// employee's sheet exactly as gathered (read back field by field), the
// proprietor gets "M2658_2.xml" (second on the list), the pensioner
// proprietor no file but a place in the processed list. The earlier
// export's files are gone, the directory's other files stay.
TEST(HaviExport, WritesTheMonthsFilesAndReplacesTheEarlierExport) {
    ExportCeg c;
    c.ctx.ceg_nev = "Kiss & Fia Bt.";
    c.marcius();
    const fs::path nav = c.nav.path();
    put(nav / "NAV2608.xml", "februári");
    put(nav / "m2658_7.xml", "februári 58");
    put(nav / "jegyzet.txt", "saját");

    c.msg.clear();
    const auto r = havi_export(c.ctx, 3, c.msg);
    EXPECT_TRUE(c.msg.texts().empty()) << c.msg.texts().front();

    EXPECT_EQ(r.nav08, nav / "NAV2608.xml");
    EXPECT_EQ(r.munkavallaloi_lapok, 1);
    ASSERT_EQ(r.bevallas58.size(), 1u);
    EXPECT_EQ(r.bevallas58[0].fajl, nav / "M2658_2.xml");
    EXPECT_EQ(r.bevallas58[0].sorszam, 2);
    EXPECT_EQ(r.feldolgozott, (std::vector<std::string>{"Kovács <Ödön>", "Teszt 1237", "Teszt 0016"}));
    EXPECT_EQ(r.fajlok(), (std::vector<fs::path>{nav / "M2658_2.xml", nav / "NAV2608.xml"}));

    std::vector<std::string> nevek;
    for (const auto& e : fs::directory_iterator(nav)) nevek.push_back(e.path().filename().string());
    std::sort(nevek.begin(), nevek.end());
    EXPECT_EQ(nevek, (std::vector<std::string>{"M2658_2.xml", "NAV2608.xml", "jegyzet.txt"}));

    // What was written is what was gathered, under the forms' headers.
    const auto b = declarations::havi_bevallas(c.ctx, 3, c.msg);
    const std::string bajtok = store::read_file(r.nav08);
    const auto doc = parse_xml_import(bajtok);
    EXPECT_EQ(doc, declarations::nav08_dokumentum(b));
    EXPECT_EQ(doc.abev.hash, "dff4b7df9a4a0b2c090cd03545be680eb6bc36a0");
    ASSERT_EQ(doc.nyomtatvanyok.size(), 2u);
    EXPECT_EQ(doc.nyomtatvanyok[1].informacio.munkavallalo->adoazonosito, "8000000008");
    EXPECT_EQ(doc.nyomtatvanyok[1].informacio.tol, "20260301");
    EXPECT_EQ(doc.nyomtatvanyok[1].informacio.ig, "20260331");
    // The employer's name with its character references, other texts with
    // the ordinary escapes.
    EXPECT_NE(bajtok.find("<nev>Kiss &#38; Fia Bt.</nev>"), std::string::npos);
    EXPECT_NE(bajtok.find("<mezo eazon=\"0A0001C013A\">Kiss &#38; Fia Bt.</mezo>"), std::string::npos);
    EXPECT_NE(bajtok.find("<nev>Kovács &lt;Ödön&gt;</nev>"), std::string::npos);

    const auto d58 = parse_xml_import(store::read_file(r.bevallas58[0].fajl));
    EXPECT_EQ(d58, declarations::nav58_dokumentum(*b.bevallas58[0].lap));
    EXPECT_EQ(d58.abev.hash, "bbb104a208375ecc1bc0f822539dd36569371944");
    EXPECT_EQ(d58.abev.programverzio, "v.3.13.0");
    ASSERT_EQ(d58.nyomtatvanyok.size(), 1u);
    EXPECT_EQ(d58.nyomtatvanyok[0].informacio.adozo.adoazonosito, std::vector<std::string>{"8123451237"});
}

// A month with nothing stored still gets its file: the main sheet alone.
TEST(HaviExport, AnEmptyMonthIsTheMainSheetAlone) {
    ExportCeg c;
    const auto r = havi_export(c.ctx, 5, c.msg);
    const auto doc = parse_xml_import(store::read_file(r.nav08));
    ASSERT_EQ(doc.nyomtatvanyok.size(), 1u);
    EXPECT_EQ(doc.nyomtatvanyok[0].informacio.nyomtatvanyazonosito, "2608A");
    EXPECT_FALSE(std::any_of(doc.nyomtatvanyok[0].mezok.begin(), doc.nyomtatvanyok[0].mezok.end(),
                             [](const declarations::Mezo& m) { return m.eazon.starts_with("0B"); }));
    EXPECT_TRUE(r.feldolgozott.empty());
}

// Refused runs leave the directory as it was: a directory that is missing,
// and a stored text that cannot go into the file (the message names the
// sheet's employee). A person without a sheet is reported and the run
// goes on.
TEST(HaviExport, ARefusedRunLeavesTheDirectoryAsItWas) {
    ExportCeg c;
    c.marcius();

    c.ctx.nav_export_konyvtar = (c.nav.path() / "nincs").string();
    EXPECT_EQ(refusal_of([&] { havi_export(c.ctx, 3, c.msg); }).rfind(" A megadott NAV könyvtár nem létezik", 0),
              0u);
    EXPECT_FALSE(fs::exists(c.nav.path() / "nincs"));
    c.ctx.nav_export_konyvtar = c.nav.path().string();
    EXPECT_EQ(refusal_of([&] { havi_export(c.ctx, 0, c.msg); }), "Válassszon hónapot");

    put(c.nav.path() / "NAV2608.xml", "februári");
    put(c.nav.path() / "M2658_1.xml", "februári 58");
    auto& szemely = c.dir().table("szemely.dbf");
    const auto rec = *employees::find_employee(szemely, "8000000008", 1);
    c.dir().update([&] { szemely.set_text(rec, "szul_hely", "Győr\tBelváros"); });
    const std::string hiba = refusal_of([&] { havi_export(c.ctx, 3, c.msg); });
    EXPECT_NE(hiba.find("2508M lap (Kovács <Ödön>)"), std::string::npos) << hiba;
    EXPECT_NE(hiba.find("vezérlőkarakter"), std::string::npos) << hiba;
    EXPECT_EQ(store::read_file(c.nav.path() / "NAV2608.xml"), "februári");
    EXPECT_EQ(store::read_file(c.nav.path() / "M2658_1.xml"), "februári 58");

    c.dir().update([&] { szemely.set_text(rec, "szul_hely", "Győr"); });
    c.dir().update([&] { szemely.set_text(rec, "adojel", "8000000040"); });
    c.msg.clear();
    const auto r = havi_export(c.ctx, 3, c.msg);
    EXPECT_EQ(r.munkavallaloi_lapok, 0);
    EXPECT_EQ(c.msg.texts(),
              std::vector<std::string>{"8000000008 adószámú személy nem szerepel a szeméyi adbázisban"});
    EXPECT_EQ(parse_xml_import(store::read_file(r.nav08)).nyomtatvanyok.size(), 1u);
}

// The months offered: stored payrolls, and the months in which an
// occasional payment ends or is paid (a payment for March paid in April
// brings April too, where the run declares it); December at the end while
// one to ten months are listed.
TEST(HaviExport, MonthsOfferedForExport) {
    ExportCeg c;
    EXPECT_TRUE(declarations::export_honapok(c.ctx).empty());
    const auto rec = c.dolgozo(Ceg::havi("8000000008", 400000));
    c.tarol(rec, 1);
    c.tarol(rec, 2);
    EXPECT_EQ(declarations::export_honapok(c.ctx), (std::vector<int>{1, 2, 12}));
    EXPECT_EQ(declarations::adatos_honapok(c.ctx), (std::vector<int>{1, 2}));

    occasional::EsetiRekord e;
    e.sorszam = 1;
    e.adojel = "8000000008";
    e.nev = "Teszt 0008";
    e.kezd = Date{2026, 3, 2};
    e.veg = Date{2026, 3, 31};
    e.kifizetes = Date{2026, 4, 10};
    e.brutto = e.adoalap = 50000;
    c.eseti(e);
    e.sorszam = 2;
    e.veg = e.kifizetes = Date{2026, 6, 5};
    e.tipus = "T";  // deleted: offers nothing
    c.eseti(e);
    EXPECT_EQ(declarations::export_honapok(c.ctx), (std::vector<int>{1, 2, 3, 4, 12}));

    for (int m = 3; m <= 11; ++m) c.tarol(rec, m);
    EXPECT_EQ(declarations::export_honapok(c.ctx).size(), 11u);  // 1-11: no December added
    c.tarol(rec, 12);
    EXPECT_EQ(declarations::export_honapok(c.ctx).back(), 12);
    EXPECT_EQ(declarations::export_honapok(c.ctx).size(), 12u);
}

}  // namespace
}  // namespace ber::test
