// The yearly exports: the annual certificate (M30) and the data sheet of a
// person, gathered from the stored months and the occasional payments, and
// the run that writes them for the chosen tax ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "bevallas_fixture.hpp"
#include "declarations/eves_export.hpp"
#include "declarations/imp_import.hpp"
#include "store/file_io.hpp"

namespace ber::test {
namespace {

namespace decl = declarations;
namespace fs = std::filesystem;
using decl::EvesNyomtatvany;

const Date kMa{2026, 12, 16};

// The field lines of a file by field number; a number written twice keeps
// both values in order.
std::map<std::string, std::vector<std::string>> mezok(const decl::ImpFajl& f) {
    std::map<std::string, std::vector<std::string>> m;
    for (const auto& s : f.sorok) m[s.azonosito].push_back(s.ertek);
    return m;
}

std::string egy(const std::map<std::string, std::vector<std::string>>& m, const std::string& kod) {
    const auto it = m.find(kod);
    if (it == m.end()) return "<nincs>";
    if (it->second.size() != 1) return "<többször>";
    return it->second.front();
}

struct EvesCeg : BevallasCeg {
    TempDir nav;
    EvesCeg() { ctx.nav_export_konyvtar = nav.path().string(); }

    occasional::EsetiRekord kifizetes(const std::string& adojel, const std::string& onallo, Forint brutto,
                                      Forint adoalap, Forint szja) {
        occasional::EsetiRekord e;
        e.sorszam = ++kifizetesek;
        e.adojel = adojel;
        e.nev = "Teszt";
        e.kezd = e.veg = Date{2026, 3, 5};
        e.kifizetes = Date{2026, 3, 10};
        e.onallo = onallo;
        e.brutto = brutto;
        e.adoalap = adoalap;
        e.szja = szja;
        return e;
    }
    decl::ImpFajl fajl(EvesNyomtatvany ny, const std::string& adojel) {
        const auto r = decl::eves_export(ctx, ny, {adojel}, msg, kMa);
        if (r.fajlok.size() != 1) throw std::runtime_error("nem készült fájl: " + adojel);
        return decl::parse_imp(store::read_file(r.fajlok.front()));
    }
    int kifizetesek = 0;
};

// A full-time employee of 22 paid 400 000 in January and February (the
// under-25 allowance frees the whole pay), and occasional payments of every
// kind. By hand:
//   statistical wage 2 x 400 000 = 800 000                      1794
//   TB 18.5 % of 400 000 = 74 000 a month                        30632/30633/30668
//   under-25 allowance -400 000 a month, |sum| 800 000,
//     plus the positive kedv_25 of the payments (5 000)          30457 = 805 000
//   "N" payment 50 000 (base 50 000): 2185 = 50 000, 2171 = 0
//   "I" payment 100 000 (base 90 000): 2187 = 100 000, 2173 = 10 000
//   "M" payment 30 000 counts as other income                    1799 = 30 000
//   "O" dividend 200 000, base 200 000, tax 30 000              2693/30372/19242/2676
//   income tax withheld: no payroll tax (all freed), payments
//     13 500 + 7 500 + 4 500 (the dividend's not)               30403 = 25 500
//   not counted: a payment of simplified employment "06", a deleted one,
//   one without a kind, another person's.
TEST(EvesExport, CertificateOfAYearWorkedByHand) {
    EvesCeg c;
    auto d = EvesCeg::havi("8000000008", 400000);
    d.szul_datum = Date{2003, 5, 5};
    d.szjament = 2;  // under 25
    d.nev = {"Fiatal", "Ferenc", "Ödön"};
    d.szul_hely = "Győr";
    d.anyja = {"Kiss", "Ilona", ""};
    d.cime = {"9021", "Győr", "Baross", "út", "5", "2", "7"};
    const auto rec = c.dolgozo(d);
    const auto jan = c.tarol(rec, 1);
    c.tarol(rec, 2);
    ASSERT_EQ(osszeg(jan, contract::kStatisztikaiBer), 400000);
    ASSERT_EQ(osszeg(jan, contract::kTbJarulek), 74000);
    ASSERT_EQ(osszeg(jan, contract::kAlatt25), -400000);
    ASSERT_FALSE(van_sor(jan, contract::kSzjaLevonas) && osszeg(jan, contract::kSzjaLevonas) != 0);

    auto n = c.kifizetes("8000000008", "N", 50000, 50000, 7500);
    n.kedv_25 = 5000;
    c.eseti(n);
    c.eseti(c.kifizetes("8000000008", "I", 100000, 90000, 13500));
    c.eseti(c.kifizetes("8000000008", "M", 30000, 30000, 4500));
    c.eseti(c.kifizetes("8000000008", "O", 200000, 200000, 30000));
    auto egyszerusitett = c.kifizetes("8000000008", "I", 999, 999, 99);
    egyszerusitett.e_tipus = "06";
    c.eseti(egyszerusitett);
    auto torolt = c.kifizetes("8000000008", "I", 777, 777, 77);
    torolt.tipus = "T";
    c.eseti(torolt);
    c.eseti(c.kifizetes("8000000008", "", 555, 555, 55));
    c.eseti(c.kifizetes("8000000016", "I", 333, 333, 33));

    const auto f = c.fajl(EvesNyomtatvany::M30, "8000000008");
    EXPECT_EQ(f.ny_azon, "25M30");
    EXPECT_EQ(f.info, std::vector<std::string>{"Fiatal Ferenc Ödön"});
    // Header, info, 16 personal lines, 23 yearly, 12 x 5 + 3 and 12 x 4
    // monthly, the town and the date.
    EXPECT_EQ(f.sorok_szama(), 3u + 1 + 16 + 23 + 63 + 48 + 2);
    const auto m = mezok(f);
    const std::vector<std::pair<const char*, const char*>> vart = {
        {"1778", "Próba Kft."}, {"1779", ""},  // no postcode configured
        {"1780", "Győr"}, {"1785", "8000000008"}, {"1782", "Fiatal              "},
        {"23603", "Ferenc               Ödön                "}, {"1784", "Kiss Ilona"}, {"1787", "Győr"},
        {"1788", "9021"}, {"1789", "Győr Baross út 5 2 7"}, {"1933", "N"},
        {"1794", "800000"}, {"1799", "30000"}, {"2185", "50000"}, {"2171", "0"}, {"1800", "0"},
        {"2187", "100000"}, {"2173", "10000"}, {"1803", "0"}, {"30403", "25500"}, {"2693", "200000"},
        {"30372", "200000"}, {"19242", "30000"}, {"2676", "30000"}, {"30457", "805000"}, {"30613", "0"},
        // January and February of the second monthly table, then March's zeros.
        {"30632", "400000"}, {"30633", "74000"}, {"30634", "0"}, {"30668", "74000"},
        {"30635", "400000"}, {"30636", "74000"}, {"30669", "74000"}, {"30638", "0"}, {"30670", "0"},
        // The under-25 amounts by month, as stored.
        {"30694", "-400000"}, {"30695", "-400000"}, {"30696", "0"},
        {"30687", "Győr"}, {"30686", "20261216"}};
    for (const auto& [kod, ertek] : vart) EXPECT_EQ(egy(m, kod), ertek) << kod;
    // The allowance's base: what the stored month carries, January and February.
    const auto alap25 = forint_szoveg(rnd_forint(jan.num(sor_index(jan, contract::kAlatt25), payroll::cella::Alap)));
    EXPECT_EQ(egy(m, "23617"), alap25);
    EXPECT_EQ(egy(m, "23620"), alap25);
    // The mother-of-three column only in October to December.
    EXPECT_EQ(m.count("23618"), 0u);
    EXPECT_EQ(egy(m, "23645"), "0");
    EXPECT_EQ(f.sorok.back().azonosito, "30686");
}

// The data sheet: the employer's name as it is (a line import file carries
// no character references), the family-allowance claim after 23707, the
// leaving date only when stored, the employer's town only when configured.
TEST(EvesExport, DataSheetLines) {
    EvesCeg c;
    c.ctx.ceg_nev = "Kovács & Fia \"Bt\"";
    auto d = EvesCeg::havi("8000000008", 300000);
    d.nev = {"Nagy", "Anna", "Mária"};
    d.titulus = "dr.";
    d.csaladi = "T";
    c.tarol(c.dolgozo(d), 1);
    auto d2 = EvesCeg::havi("8000000016", 300000);
    d2.kilepes = Date{2026, 1, 31};
    c.tarol(c.dolgozo(d2), 1);

    const auto f = c.fajl(EvesNyomtatvany::Adatlap, "8000000008");
    EXPECT_EQ(f.ny_azon, "ADATLAP_2026");
    EXPECT_EQ(f.info, (std::vector<std::string>{"Nagy  Anna", ""}));
    const auto m = mezok(f);
    EXPECT_EQ(egy(m, "1937"), "Kovács & Fia \"Bt\"");
    EXPECT_EQ(egy(m, "1941"), "dr. Nagy  Anna  Mária");
    EXPECT_EQ(egy(m, "1794"), "300000");
    EXPECT_EQ(egy(m, "23616"), "300000");  // TB base of January
    EXPECT_EQ(egy(m, "23617"), "55500");
    EXPECT_EQ(m.count("2087"), 0u);
    EXPECT_EQ(m.count("27721"), 0u);  // the under-25 amounts are not written
    for (std::size_t i = 0; i + 1 < f.sorok.size(); ++i)
        if (f.sorok[i].azonosito == "23707") {
            EXPECT_EQ(f.sorok[i + 1].azonosito, "23725");
            EXPECT_EQ(f.sorok[i + 1].ertek, "1");
        }
    EXPECT_EQ(egy(m, "27584"), "Győr");
    EXPECT_EQ(f.sorok.back().azonosito, "27585");
    EXPECT_EQ(f.sorok.back().ertek, "20261216");
    EXPECT_EQ(f.sorok_szama(), 3u + 2 + 11 + 23 + 72 + 48 + 2);

    c.ini(shell::cfg::kCegAdatok, "város=", "");
    const auto m2 = mezok(c.fajl(EvesNyomtatvany::Adatlap, "8000000016"));
    EXPECT_EQ(egy(m2, "2087"), "20260131");
    EXPECT_EQ(egy(m2, "23725"), "2");
    EXPECT_EQ(m2.count("27584"), 0u);
}

// Persons are chosen by tax id: namesakes are two choices, several
// relationships one file, the lowest relationship number does not matter.
// Several certificates are listed in "lista.txt". Who cannot get a file is
// told why and the others go on; the export directory's other files stay.
TEST(EvesExport, RunByTaxId) {
    EvesCeg c;
    auto a = EvesCeg::havi("8000000008", 300000);
    auto b = EvesCeg::havi("8000000016", 320000);
    a.nev = b.nev = {"Kovács", "János", ""};
    c.tarol(c.dolgozo(a), 1);
    c.tarol(c.dolgozo(b), 1);
    // Two relationships of one person; the first is deleted later.
    auto k = EvesCeg::havi("8000000024", 250000);
    const auto k1 = c.dolgozo(k);
    const auto k2 = c.dolgozo(k);
    c.tarol(k1, 1);
    c.tarol(k2, 1);
    c.dir().update([&] { c.dir().table(employees::kSzemelyFile).set_deleted(k1, true); });
    c.dolgozo(EvesCeg::havi("8000000032", 200000));  // nothing paid this year
    store::atomic_write_file(c.nav.path() / "NAV2608.xml", "korábbi");

    RecordingMessenger msg;
    const auto r = decl::eves_export(c.ctx, EvesNyomtatvany::M30,
                                     {"8000000016", "8000000024", "8000000032", "8000000024", "12345"}, msg, kMa);
    ASSERT_EQ(r.fajlok.size(), 2u);
    EXPECT_EQ(r.fajlok[0].filename(), "m30_8000000016.imp");
    EXPECT_EQ(r.fajlok[1].filename(), "m30_8000000024.imp");
    EXPECT_FALSE(fs::exists(c.nav.path() / "m30_8000000008.imp"));  // the namesake was not chosen
    const auto m = mezok(decl::parse_imp(store::read_file(r.fajlok[1])));
    EXPECT_EQ(egy(m, "1794"), "500000");  // both relationships
    ASSERT_TRUE(r.lista);
    EXPECT_EQ(store::read_file(*r.lista), r.fajlok[0].string() + "\r\n" + r.fajlok[1].string() + "\r\n");
    EXPECT_EQ(r.importalando(), std::vector<fs::path>{*r.lista});
    EXPECT_EQ(store::read_file(c.nav.path() / "NAV2608.xml"), "korábbi");
    ASSERT_EQ(msg.log().size(), 2u);
    EXPECT_NE(msg.log()[0].text.find("nincs tárolt bérszámfejtése"), std::string::npos);
    EXPECT_NE(msg.log()[1].text.find("12345"), std::string::npos);

    // One data sheet: no list, the file itself goes to the import.
    const auto r1 = decl::eves_export(c.ctx, EvesNyomtatvany::Adatlap, {"8000000008"}, msg, kMa);
    EXPECT_FALSE(r1.lista);
    EXPECT_EQ(r1.importalando(), r1.fajlok);

    // The export directory is checked first.
    c.ctx.nav_export_konyvtar = (c.nav.path() / "nincs").string();
    EXPECT_THROW(decl::eves_export(c.ctx, EvesNyomtatvany::M30, {"8000000008"}, msg, kMa), Refusal);
}

// The choices of the screen: the data sheet offers everyone employed, the
// certificate also the occasional payees with a payment of the year; each
// tax id once.
TEST(EvesExport, Choices) {
    EvesCeg c;
    auto a = EvesCeg::havi("8000000008", 300000);
    c.dolgozo(a);
    c.dolgozo(a);  // a second relationship
    auto p = EvesCeg::havi("8000000016", 0);
    p.alkalmaz = 0;
    c.dolgozo(p);
    auto q = EvesCeg::havi("8000000024", 0);
    q.alkalmaz = 0;
    c.dolgozo(q);
    c.eseti(c.kifizetes("8000000016", "I", 10000, 9000, 1350));
    auto torolt = c.kifizetes("8000000024", "I", 10000, 9000, 1350);
    torolt.tipus = "T";
    c.eseti(torolt);

    auto adojelek = [](const std::vector<decl::EvesJelolt>& j) {
        std::vector<std::string> out;
        for (const auto& x : j) out.push_back(x.adojel);
        return out;
    };
    EXPECT_EQ(adojelek(decl::adatlap_jeloltek(c.ctx)), std::vector<std::string>{"8000000008"});
    EXPECT_EQ(adojelek(decl::m30_jeloltek(c.ctx)), (std::vector<std::string>{"8000000008", "8000000016"}));
    EXPECT_EQ(decl::m30_jeloltek(c.ctx).front().nev, "Teszt 0008");
}

}  // namespace
}  // namespace ber::test
