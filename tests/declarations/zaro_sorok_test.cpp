// The employee sheet's lines for rows the small employers' payroll rarely
// stores: the simplified contribution (EKHO), the social contribution tax
// allowances, the first-marriage, family and disability allowances, and the
// cap on public-burden lines; and the family allowance on declaration 58.
// Each month is stored by the real payroll; the rare rows are appended to
// the person's block as the payroll stores them (the last block of the
// table takes every row appended after it).
#include <gtest/gtest.h>

#include "bevallas_fixture.hpp"
#include "shell/config_keys.hpp"

namespace ber::test {
namespace {

using declarations::LapMezo;

// A stored item row.
struct Sor {
    std::string megnevezes;
    double osszeg = 0, alap = 0, szazalek = 0;
    std::vector<int> jelzok{};  // flag positions set in `tipus`
    int adokod = 0;
};

// `tipus` with the given positions (1-based) set, 22 long.
std::string tipus(const std::vector<int>& jelzok) {
    std::string t(22, '0');
    for (int p : jelzok) t[static_cast<std::size_t>(p - 1)] = '1';
    return t;
}

void hozzafuz(BevallasCeg& c, int honap, const std::vector<Sor>& sorok) {
    auto& t = c.dir().table(payroll::honap_fajl(2026, honap));
    c.dir().update([&] {
        for (const auto& s : sorok) {
            const auto r = t.append();
            t.set_text(r, "megnevezes", s.megnevezes);
            t.set_number(r, "osszeg", s.osszeg);
            t.set_number(r, "alap", s.alap);
            t.set_number(r, "szazalek", s.szazalek);
            t.set_text(r, "tipus", s.jelzok.empty() ? "" : tipus(s.jelzok));
            t.set_number(r, "adokod", s.adokod);
        }
    });
}

// 400 000 a month from 2026.03.01.: time pay 400 000, social contribution
// tax base 400 000, tax 13 % = 52 000.
employees::DolgozoAdatok marciusi(const std::string& adojel) {
    auto d = Ceg::havi(adojel, 400000);
    d.belepes = Date{2026, 3, 1};
    d.feor = "2511";
    return d;
}

// The six header lines a block's section repeats (block 0001).
Mezok fejlec(const std::string& p) {
    return {{p + "C001A", "20260301"}, {p + "C002A", "20260331"}, {p + "C003A", "0"},
            {p + "C004A", "20"},       {p + "C005A", "260301"},   {p + "C006A", "001"}};
}
Mezok operator+(Mezok a, const Mezok& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An EKHO employee (list entry 2): the payroll taxes the minimum wage of
// 322 800 as usual (social contribution tax 13 % = 41 964) and the 77 200
// above it with the simplified contribution at 15 %. Appended: an
// EKHO row at another rate on 100 001 and a 13 % social contribution tax
// allowance (code 23) on 200 000:
//   D0654 77 200 x 9.5 % = 7 334, D0655 x 5.5 % = 4 246,
//   D0652 100 001 x 9.5 % = 9 500.095 -> 9 500;
//   D0678 (322 800 - 200 000) x 13 % = 15 964.
// Regular pay less the 15 % EKHO base: 322 800. With an allowance the
// closing social-tax lines (0E) are not written.
TEST(ZaroSorok, SimplifiedContributionAndSocialTaxAllowance) {
    BevallasCeg c;
    auto d = marciusi("8000000008");
    d.ekho = 2;
    c.tarol(c.dolgozo(d), 3);
    hozzafuz(c, 3, {{"EKHO", 0, 100001, 20}, {"Szoc.hoz.adó kedv.", 26000, 200000, 13, {}, 23}});
    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(mezok(*lap, "0J"), (fejlec("0J0001") + Mezok{{"0J0001C007A", "2"},
                                                          {"0J0001D0653AA", "77200"},
                                                          {"0J0001D0654CA", "7334"},
                                                          {"0J0001D0655CA", "4246"},
                                                          {"0J0001D0652AA", "100001"},
                                                          {"0J0001D0652CA", "9500"}}));
    EXPECT_EQ(mezok(*lap, "0K"), (fejlec("0K0001") + Mezok{{"0K0001C007A", "23"},
                                                          {"0K0001D0672AA", "20260301"},
                                                          {"0K0001D0672CA", "20260331"},
                                                          {"0K0001D0673AA", "322800"},
                                                          {"0K0001D0673CA", "41964"},
                                                          {"0K0001D0674AA", "200000"},
                                                          {"0K0001D0674CA", "26000"},
                                                          {"0K0001D0678CA", "15964"}}));
    EXPECT_EQ(lap->ertek("0B0001D0300DA"), "322800");
    EXPECT_TRUE(mezok(*lap, "0E").empty());
}

// Allowance codes 6, 9 and 10: the validity date, then by rate: 9.75 %
// writes base, amount (at most the tax) and what is left; 3.25 % only what
// is left; another rate neither.
TEST(ZaroSorok, SocialTaxAllowanceOfCodesSixNineAndTen) {
    struct Eset {
        double kulcs, osszeg;
        int kod;
        const char* kod_szoveg;
        Mezok vart;
    };
    const std::vector<Eset> esetek = {
        {9.75, 60000, 9, "09",  // 60 000 is more than the tax: 52 000
         {{"0K0001E0693AA", "400000"}, {"0K0001E0693CA", "52000"}, {"0K0001E0695CA", "0"}}},
        {9.75, 39000, 6, "06",
         {{"0K0001E0693AA", "400000"}, {"0K0001E0693CA", "39000"}, {"0K0001E0695CA", "13000"}}},
        {3.25, 13000, 10, "10", {{"0K0001E0695CA", "39000"}}},
        {5, 20000, 10, "10", {}},
    };
    for (const auto& e : esetek) {
        BevallasCeg c;
        auto d = marciusi("8000000008");
        d.kedv_erv = Date{2025, 6, 1};
        c.tarol(c.dolgozo(d), 3);
        hozzafuz(c, 3, {{"Szoc.hoz.adó kedv.", e.osszeg, 400000, e.kulcs, {}, e.kod}});
        const auto lap = c.munkavallaloi(3, "8000000008");
        ASSERT_TRUE(lap);
        EXPECT_EQ(mezok(*lap, "0K"), (fejlec("0K0001") + Mezok{{"0K0001C007A", e.kod_szoveg},
                                                              {"0K0001E0690AA", "20250601"},
                                                              {"0K0001E0690CA", "20260331"},
                                                              {"0K0001E0691AA", "400000"},
                                                              {"0K0001E0691CA", "52000"}} +
                                         e.vart))
            << e.kulcs << " " << e.kod;
    }
}

// First-marriage (flag 20, 5 000), a family allowance used (flags 9 and 18,
// 66 670) out of a family maximum of 133 340, claimed together with the
// spouse ("R"), and a severe-disability allowance (flag 21, 12 000, less
// than the regular pay of 400 000). Income tax deducted: 15 % = 60 000.
TEST(ZaroSorok, FirstMarriageFamilyAndDisabilityAllowances) {
    BevallasCeg c;
    auto d = marciusi("8000000008");
    d.csaladi = "R";
    d.tars_ado = "8111111118";
    d.tars_nev = "Társ Tamás";
    c.tarol(c.dolgozo(d), 3);
    hozzafuz(c, 3,
             {{"Első házasok kedv.", -5000, 0, 0, {20}},
              {"Családi kedvezmény", -66670, 0, 0, {9, 18}},
              {"családi kedv. max összege", -133340},
              {"Súlyos fogyatékos kedv.", -12000, 0, 0, {21}}});
    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(mezok(*lap, "0C"), (Mezok{{"0C0001D0330BA", "60000"},
                                        {"0C0001D0331BA", "60000"},
                                        {"0C0001C0321AA", "5000"},
                                        {"0C0001C0321BA", "5000"},
                                        {"0C0001E0338AA", "8111111118"},
                                        {"0C0001E0338BA", "Társ Tamás"},
                                        {"0C0001C0322AA", "133340"},
                                        {"0C0001C0322BA", "66670"},
                                        {"0C0001C0320BA", "12000"}}));
    EXPECT_EQ(mezok(*lap, "0D0001C"), (Mezok{{"0D0001C0345AA", "2"},
                                             {"0D0001C0346AA", "8111111118"},
                                             {"0D0001C0346BA", "Társ Tamás"}}));
    // Regular pay: the time pay only (the allowance rows are none of it).
    EXPECT_EQ(lap->ertek("0B0001D0300DA"), "400000");
}

// Seventeen payments taxed with the public burden in one month: sixteen
// lines (D0700 ... D0715), the pension type once before them.
TEST(ZaroSorok, AtMostSixteenPublicBurdenLines) {
    BevallasCeg c;
    auto d = Ceg::havi("8000000008", 0);
    d.alkalmaz = 0;
    d.bertipus = d.alapber = "";
    c.dolgozo(d);
    occasional::EsetiRekord e;
    e.adojel = "8000000008";
    e.nev = "Teszt 0008";
    e.kozteher = 1000;
    e.e_tipus = "1";
    e.feor = "9310";
    for (int i = 1; i <= 17; ++i) {
        e.sorszam = i;
        e.kezd = e.veg = Date{2026, 3, i};
        e.kifizetes = Date{2026, 3, 31};
        e.brutto = 10000;
        e.netto = 10000 - i;
        c.eseti(e);
    }
    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    const Mezok l = mezok(*lap, "0L");
    ASSERT_EQ(l.size(), 1u + 16 * 5);
    EXPECT_EQ(l.front(), (LapMezo{"0L0001C001A", "0"}));
    EXPECT_EQ((Mezok{l.begin() + 1, l.begin() + 6}), (Mezok{{"0L0001D0700AA", "1"},
                                                            {"0L0001D0700BA", "0301"},
                                                            {"0L0001D0700CA", "0301"},
                                                            {"0L0001D0700EA", "9999"},
                                                            {"0L0001D0700GA", "N"}}));
    EXPECT_EQ((Mezok{l.end() - 5, l.end()}), (Mezok{{"0L0001D0715AA", "1"},
                                                    {"0L0001D0715BA", "0316"},
                                                    {"0L0001D0715CA", "0316"},
                                                    {"0L0001D0715EA", "9984"},
                                                    {"0L0001D0715GA", "N"}}));
}

// Declaration 58 of a sole proprietor (a woman, 400 000 in January) who
// claims a family allowance (flags 9 and 18, 50 000) out of a family
// maximum of 133 340: the maximum as a reduction, the claim marked, the
// under-25 and under-30 amounts written as "0" for a claimant, and the
// claimant's other income (the time pay), 13 % base, first-marriage
// allowance and income tax deducted (15 % = 60 000).
TEST(ZaroSorok, FamilyAllowanceOnDeclaration58) {
    BevallasCeg c;
    c.ini(shell::cfg::kEgyeniVall, "ev_adószám=", "87654321-1-41");
    auto d = Ceg::havi("8000000008", 400000);
    d.alkalmaz = 21;
    d.neme = "N";
    c.tarol(c.dolgozo(d), 1);
    hozzafuz(c, 1, {{"Családi kedvezmény", -50000, 0, 0, {9, 18}}, {"családi kedv. max összege", -133340}});
    const auto lap = c.n58(1, "8000000008");
    ASSERT_TRUE(lap);
    const std::pair<const char*, const char*> vart[] = {
        {"0C0001E0031CA", "133340"}, {"0C0001C001A", "I"},   {"0C0001C003A", "N"},      {"0C0001E0008CA", "0"},
        {"0C0001C004A", "N"},        {"0C0001E0028CA", "0"}, {"0C0001E0007CA", "400000"}, {"0C0001E0029CA", "0"},
        {"0C0001E0030CA", "0"},      {"0C0001E0032CA", "60000"}};
    for (const auto& [eazon, ertek] : vart) EXPECT_EQ(lap->ertekek(eazon), std::vector<std::string>{ertek}) << eazon;

    // Without the claim none of the claimant's lines.
    BevallasCeg n;
    n.ini(shell::cfg::kEgyeniVall, "ev_adószám=", "87654321-1-41");
    n.tarol(n.dolgozo(d), 1);
    const auto nem = n.n58(1, "8000000008");
    ASSERT_TRUE(nem);
    EXPECT_EQ(nem->ertek("0C0001C001A"), "N");
    for (const char* eazon : {"0C0001E0031CA", "0C0001E0008CA", "0C0001E0028CA", "0C0001E0007CA", "0C0001E0032CA"})
        EXPECT_FALSE(nem->van(eazon)) << eazon;
}

}  // namespace
}  // namespace ber::test
