// Declaration 58 of sole proprietors paid through the payroll: the monthly
// declaration, the quarterly one of flat-rate taxpayers, and when none is due.
#include <gtest/gtest.h>

#include "bevallas_fixture.hpp"
#include "shell/config_keys.hpp"

namespace ber::test {
namespace {

using declarations::LapMezo;
namespace cfg = shell::cfg;

struct Vallalkozo : BevallasCeg {
    Vallalkozo() {
        ini(cfg::kEgyeniVall, "ev_adószám=", "87654321-1-41");
        ini(cfg::kCegAdatok, "ir_szám=", "9021");
        ini(cfg::kCegAdatok, "közter név=", "Fő");
        ini(cfg::kCegAdatok, "közter jelleg=", "utca");
        ini(cfg::kCegAdatok, "házszám=", "1");
        ini(cfg::kCegAdatok, "emelet=", "2");
        ini(cfg::kCegAdatok, "ajtó=", "3");
        ini(cfg::kUgyintezo, "név=", "Kovács Anna");
        ini(cfg::kUgyintezo, "telefon=", "0696123456");
    }
    // A sole proprietor (type 21) in payroll from 2026.01.01.
    static employees::DolgozoAdatok adatok(const std::string& adojel, double ber) {
        auto d = havi(adojel, ber);
        d.alkalmaz = 21;
        return d;
    }
};

// The fields after the personal ones (0A0001C001A ... 0A0001C029A).
Mezok szemelyes_utan(const declarations::Lap& lap) {
    Mezok out;
    bool utana = false;
    for (const auto& m : lap.mezok) {
        if (utana) out.push_back(m);
        if (m.eazon == "0A0001C029A") utana = true;
    }
    return out;
}

// January 2026 (22 working days), a woman of 22 with the under-25
// allowance, 400 000 a month, unpaid leave (71) on the 16th, and a
// working-time frame balance of 10 hours (code -2, amount 0):
//   Idöbér 400 000 / 22 x 21 = 381 818.2 -> 381 818
//   "25 év alatti kedv." -381 818 (the whole base): income tax 0
//   TB 18.5 % of 381 818 = 70 636.3 -> 70 636
//   social contribution tax 13 % of 381 818 = 49 636.3 -> 49 636
// Declared: TB amount and base, the tax base and tax, the under-25
// allowance as -381 818, one absence line (the frame balance is none).
TEST(Nyomtatvany58, MonthlySoleProprietorFieldByField) {
    Vallalkozo c;
    auto d = Vallalkozo::adatok("8123451237", 400000);
    d.nev = {"Vállalkozó", "Vera", ""};
    d.szul_nev = {"Nagy", "Vera", ""};
    d.anyja = {"Kiss", "Éva", ""};
    d.szul_hely = "Pécs";
    d.allamp = "HU";
    d.tajszam = "123456788";
    d.neme = "N";
    d.szul_datum = Date{2003, 5, 5};
    d.szjament = 2;
    d.midokeret_honap = "3";
    d.midokeret_kezdet = Date{2026, 1, 1};
    const auto rec = c.dolgozo(d);
    const auto jan = c.tarol(rec, 1, [](payroll::Szamfejtes& s) {
        s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", 16, 16));
        payroll::KiesoBevitel k;
        k.fajta = "-2 - Munkaidőkeret havi egyenleg";
        k.orak = 10;
        s.kieso_ido(k);
    });
    ASSERT_EQ(osszeg(jan, contract::kAlatt25), -381818);

    const auto lap = c.n58(1, "8123451237");
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->info.nyomtatvanyazonosito, "2658");
    EXPECT_EQ(lap->info.nyomtatvanyverzio, "1.0");
    EXPECT_EQ(lap->info.adozo, (declarations::LapAdozo{"Vállalkozó Vera", "87654321141", {"8123451237"}}));
    EXPECT_FALSE(lap->info.munkavallalo);
    EXPECT_EQ(lap->info.tol, (Date{2026, 1, 1}));
    EXPECT_EQ(lap->info.ig, (Date{2026, 1, 31}));
    EXPECT_EQ(lap->info.megjegyzes, "Vállalkozó Vera");
    const Mezok vart = {
        {"0A0001C001A", "87654321141"},
        {"0A0001C002A", "8123451237"},
        {"0A0001C005A", ""},
        {"0A0001C006A", "Vállalkozó"},
        {"0A0001C007A", "Vera"},
        {"0A0001C012A", "Nagy"},
        {"0A0001C008A", "HU"},
        {"0A0001C013A", "Vera"},
        {"0A0001C014A", "2"},
        {"0A0001C015A", "Kiss"},
        {"0A0001C016A", "Éva"},
        {"0A0001C017A", "Pécs"},
        {"0A0001C018A", "19001020"},
        {"0A0001C019A", "9021"},
        {"0A0001C020A", "Győr"},
        {"0A0001C021A", "Fő"},
        {"0A0001C022A", "utca"},
        {"0A0001C023A", "1"},
        {"0A0001C024A", ""},
        {"0A0001C025A", ""},
        {"0A0001C026A", "2"},
        {"0A0001C027A", "3"},
        {"0A0001E005A", "123456788"},
        {"0A0001C028A", "Kovács Anna"},
        {"0A0001C029A", "0696123456"},
        {"0A0001D001A", "20260101"},
        {"0A0001D002A", "20260131"},
        {"0A0001D004A", "H"},
        {"0A0001E001A", "X"},
        {"0C0001B004A", "20260101"},
        {"0C0001B005A", "20260131"},
        {"0C0001B006A", "0"},
        {"0C0001B007A", "21"},
        {"0C0001B008A", "01"},
        {"0C0001E0036CA", "70636"},
        {"0C0001E0035CA", "381818"},
        {"0C0001D0001CA", "381818"},
        {"0C0001D0002CA", "49636"},
        {"0C0001C001A", "N"},
        {"0C0001C003A", "I"},
        {"0C0001E0008CA", "-381818"},
        {"0C0001C004A", "N"},
        {"0C0001C005A", "N"},
        {"0C0001C002A", "N"},
        {"0H0001B004A", "20260101"},
        {"0H0001B005A", "20260131"},
        {"0H0001B006A", "0"},
        {"0H0001B007A", "21"},
        {"0H0001B008A", "01"},
        {"0H0001C0001AA", "71"},
        {"0H0001C0001BA", "20260116"},
        {"0H0001C0001CA", "20260116"},
    };
    EXPECT_EQ(lap->mezok, vart);
}

// A flat-rate (45 %) sole proprietor with revenue of 1, 2 and 3 million in
// January, February and March. The stored months:
//   "Átalány SZJA alap (csökkentett)" alap 550 000, 1 100 000, 1 650 000
//   (revenue less 45 %); the yearly tax-free part 322 800 x 0.5 x 12 =
//   1 936 800 is used up in March: income tax base 3 300 000 - 1 936 800 =
//   1 363 200, which is March's TB and social contribution tax base
//   (January and February: 0); social contribution tax 13 % = 177 216.
// Quarter: flat-rate base 3 300 000, less the income tax base 1 363 200 =
// 1 936 800; a third to each month: 454 400 bases, 59 072 tax.
TEST(Nyomtatvany58, FlatRateTaxpayerDeclaresTheQuarterInItsLastMonth) {
    Vallalkozo c;
    auto d = Vallalkozo::adatok("8000000016", 0);
    d.atalany = 45;
    d.alapber = "0";
    const auto rec = c.dolgozo(d);
    const int bevetel = c.katalogus("Bevétel", "1000000010000000000000", "1");
    for (int m = 1; m <= 3; ++m) c.tarol(rec, m, BevallasCeg::modosito(bevetel, 1000000.0 * m));

    c.msg.clear();
    EXPECT_FALSE(c.n58(2, "8000000016"));
    EXPECT_TRUE(c.msg.texts().empty());
    const auto lap = c.n58(3, "8000000016");
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->info.tol, (Date{2026, 1, 1}));
    EXPECT_EQ(lap->info.ig, (Date{2026, 3, 31}));
    auto honap = [](const std::string& p, const std::string& tol, const std::string& ig) {
        return Mezok{{p + "B004A", tol}, {p + "B005A", ig}, {p + "B006A", "0"}, {p + "B007A", "21"},
                     {p + "B008A", "01"}, {p + "C003A", "N"}, {p + "C001A", "N"},  {p + "C005A", "N"}};
    };
    Mezok vart = {{"0A0001D004A", "N"}, {"0A0001E002A", "X"}};
    for (const auto& h : {honap("0E0001", "20260101", "20260131"), honap("0F0001", "20260201", "20260228"),
                          honap("0G0001", "20260301", "20260331")})
        vart.insert(vart.end(), h.begin(), h.end());
    for (const char* p : {"0E0001", "0F0001", "0G0001"})
        vart.insert(vart.end(), {{std::string(p) + "E0035CA", "454400"},
                                 {std::string(p) + "D0001CA", "454400"},
                                 {std::string(p) + "D0002CA", "59072"}});
    vart.insert(vart.end(), {{"0A0001D001A", "20260101"},
                             {"0A0001D002A", "20260331"},
                             {"0B0001E0020AA", "3300000"},
                             {"0B0001E0021AA", "1936800"}});
    EXPECT_EQ(szemelyes_utan(*lap), vart);
}

// No declaration: a pensioner of type 7 (no message), a tax id that is not
// ten digits and a person missing from the person table (each with a
// message naming them).
TEST(Nyomtatvany58, WhenNoDeclarationIsMade) {
    Vallalkozo c;
    auto d = Vallalkozo::adatok("8000000008", 400000);
    d.nyug_tip = "07";
    c.tarol(c.dolgozo(d), 1);
    c.msg.clear();
    EXPECT_FALSE(c.n58(1, "8000000008"));
    EXPECT_TRUE(c.msg.texts().empty());

    EXPECT_FALSE(c.n58(1, "80000000", "Rövid Rita"));
    EXPECT_FALSE(c.n58(1, "8000000040"));
    EXPECT_EQ(c.msg.texts(),
              (std::vector<std::string>{declarations::hibas_adojel_uzenet({"80000000", "Rövid Rita", "21"}),
                                        "8000000040 adószámú személy nem szerepel a szeméyi adbázisban"}));
    EXPECT_NE(c.msg.texts()[0].find("Rövid Rita"), std::string::npos);
}

// Fifteen unpaid days in February: fourteen absence lines.
TEST(Nyomtatvany58, AtMostFourteenAbsenceLines) {
    Vallalkozo c;
    auto d = Vallalkozo::adatok("8000000008", 400000);
    d.belepes = Date{2026, 2, 1};
    const int napok[] = {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20};
    c.tarol(c.dolgozo(d), 2, [&](payroll::Szamfejtes& s) {
        for (int n : napok) s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", n, n));
    });
    const auto lap = c.n58(2, "8000000008");
    ASSERT_TRUE(lap);
    const auto h = mezok(*lap, "0H0001C");
    ASSERT_EQ(h.size(), 14u * 3);
    EXPECT_EQ(h.back(), (LapMezo{"0H0001C0014CA", "20260219"}));
}

}  // namespace
}  // namespace ber::test
