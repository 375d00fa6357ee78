// The employee sheets of the monthly 08 declaration and the month's person
// list, from months stored through the payroll and stored occasional
// payments.
#include <gtest/gtest.h>

#include "bevallas_fixture.hpp"
#include "declarations/havi_bevallas.hpp"
#include "employees/dependents.hpp"

namespace ber::test {
namespace {

using declarations::HonapSzemely;
using declarations::LapMezo;
using occasional::EsetiRekord;

// The absence lines of a sheet (D0526 ... D0538 of any block).
Mezok tavollet_mezok(const declarations::Lap& lap) {
    Mezok out;
    for (const auto& m : lap.mezok) {
        if (!m.eazon.starts_with("0F") || m.eazon.substr(6, 3) != "D05") continue;
        const int sor = std::stoi(m.eazon.substr(9, 2));
        if (sor >= 26 && sor <= 38) out.push_back(m);
    }
    return out;
}

// A full-time monthly employee (400 000) from 2026.03.01. with a personal
// record filled in.
employees::DolgozoAdatok marciusi(const std::string& adojel, double ber = 400000) {
    auto d = Ceg::havi(adojel, ber);
    d.belepes = Date{2026, 3, 1};
    d.feor = "2511";
    return d;
}

// March 2026 has 22 working days. 400 000 a month, holiday on the 9th and
// 10th (2 days), unpaid leave (code 71) on the 16th and 17th (2 days):
//   Idöbér      400 000 / 22 x 18 = 327 272.7 -> 327 273
//   Szabadság   400 000 / 22 x 2  =  36 363.6 ->  36 364 (paid: no absence line)
//   unpaid      0                                       (absence line 71, 16-17)
//   income tax base 363 637, tax withheld 15 % = 54 545.55 -> 54 546
//   TB 18.5 % = 67 272.8 -> 67 273; social contribution tax base 363 637,
//   tax 13 % = 47 272.8 -> 47 273.
// Regular pay of the closing totals: the two flag-9 lines, 327 273 + 36 364.
// The tax id 8123451237 holds 12345 in digits 2-6: born 1900.10.20.
TEST(MunkavallaloiLap, MonthlyEmployeeWithAHolidayFieldByField) {
    BevallasCeg c;
    auto d = marciusi("8123451237");
    d.titulus = "dr.";
    d.nev = {"Teszt", "Elek", ""};
    d.szul_nev = {"Nagy", "Péter", ""};
    d.anyja = {"Kiss", "Éva", ""};
    d.szul_hely = "Győr";
    d.tajszam = "123456788";
    const auto rec = c.dolgozo(d);
    c.tarol(rec, 3, [](payroll::Szamfejtes& s) {
        s.kieso_ido(kieso("-3 - Szabadság", 9, 10));
        s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", 16, 17));
    });

    const auto lap = c.munkavallaloi(3, "8123451237");
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->info.nyomtatvanyazonosito, "2508M");
    EXPECT_EQ(lap->info.adozo, (declarations::LapAdozo{"Próba Kft.", "12345676241", {}}));
    EXPECT_EQ(lap->info.munkavallalo, (declarations::LapMunkavallalo{"dr. Teszt Elek", "8123451237"}));
    EXPECT_EQ(lap->info.tol, (Date{2026, 3, 1}));
    EXPECT_EQ(lap->info.ig, (Date{2026, 3, 31}));
    EXPECT_EQ(lap->info.megjegyzes, "Teszt Elek");
    const Mezok vart = {
        {"0A0001C001A", "12345676241"},
        {"0A0001C007A", "8123451237"},
        {"0A0001C008A", "1"},
        {"0A0001C009A", "HU"},  // citizenship left blank
        {"0A0001C016A", "dr."},
        {"0A0001C017A", "Teszt"},
        {"0A0001C018A", "Elek"},
        {"0A0001C022A", "Nagy"},
        {"0A0001C023A", "Péter"},
        {"0A0001C024A", "Kiss"},
        {"0A0001C025A", "Éva"},
        {"0A0001C026A", "Győr"},
        {"0A0001C027A", "19001020"},
        {"0A0001D001A", "123456788"},
        {"0A0001E001A", "20260301"},
        {"0A0001E002A", "20260331"},
        {"0A0001C003A", "Próba Kft."},
        // The employment.
        {"0F0001C001A", "20260301"},
        {"0F0001C002A", "20260331"},
        {"0F0001C003A", "0"},
        {"0F0001C004A", "20"},
        {"0F0001C005A", "260301"},
        {"0F0001C006A", "001"},
        {"0F0001D0520AA", "2511"},
        {"0F0001D0520BA", "20260301"},
        {"0F0001D0520CA", "20260331"},
        {"0F0001D0524AA", "40"},
        {"0F0001D0524BA", "20260301"},
        {"0F0001D0524CA", "20260331"},
        {"0F0001D0540BA", "N"},  // 400 000 is not below the minimum wage
        {"0F0001D0526AA", "71"},
        {"0F0001D0526BA", "20260316"},
        {"0F0001D0526CA", "20260317"},
        // Its contributions.
        {"0I0001C001A", "20260301"},
        {"0I0001C002A", "20260331"},
        {"0I0001C003A", "0"},
        {"0I0001C004A", "20"},
        {"0I0001C005A", "260301"},
        {"0I0001C006A", "001"},
        {"0I0001C007A", "N"},
        {"0I0001D0626CA", "363637"},
        {"0I0001D0629CA", "67273"},
        {"0I0001D0640CA", "0"},
        {"0I0001D0643CA", "0"},
        // The month's totals.
        {"0B0001D0300DA", "363637"},
        {"0C0001D0330BA", "54546"},
        {"0C0001D0331BA", "54546"},
        {"0E0001E0385CA", "363637"},
        {"0E0001E0386CA", "47273"},
    };
    EXPECT_EQ(lap->mezok, vart);
}

// Whether the pay is below the minimum wage. An hourly-paid employee's
// stored monthly wage is 0: the monthly equivalent is the hourly rate times
// the month's 176 hours (22 days x 8). Without a general-data record the
// minimum wage is the payroll's 322 800.
TEST(MunkavallaloiLap, PayBelowTheMinimumWage) {
    struct Eset {
        const char* miert;
        std::string bertipus;
        double ber;
        std::optional<std::string> mini_ber;
        std::string vart;
    };
    const Eset esetek[] = {
        {"monthly 300 000 against the default 322 800", "Havibér", 300000, std::nullopt, "I"},
        {"monthly 300 000 against a stored 290 800", "Havibér", 300000, "290800", "N"},
        {"monthly 100 000 against a stored 290 800", "Havibér", 100000, "290800", "I"},
        {"hourly 2 000 x 176 = 352 000", "Órabér", 2000, std::nullopt, "N"},
        {"hourly 1 500 x 176 = 264 000", "Órabér", 1500, std::nullopt, "I"},
    };
    for (const auto& e : esetek) {
        BevallasCeg c;
        if (e.mini_ber) c.altalanos("mini_ber", *e.mini_ber);
        auto d = marciusi("8000000008", e.ber);
        d.bertipus = e.bertipus;
        c.tarol(c.dolgozo(d), 3);
        const auto lap = c.munkavallaloi(3, "8000000008");
        ASSERT_TRUE(lap) << e.miert;
        EXPECT_EQ(lap->ertekek("0F0001D0540BA"), std::vector<std::string>{e.vart}) << e.miert;
    }
}

// Two relationships of one person in the month, each with its own unpaid
// leave: each block's absences go under its own number, and the
// part-timer's 10 hours a week give the D0523 lines instead of D0524.
TEST(MunkavallaloiLap, TwoEmploymentsDeclareTheirOwnAbsences) {
    BevallasCeg c;
    auto d = marciusi("8000000008");
    const auto elso = c.dolgozo(d);
    d.alapber = "100000";
    d.munkaido = "10";
    const auto masodik = c.dolgozo(d);
    c.tarol(elso, 3, [](payroll::Szamfejtes& s) { s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", 16, 17)); });
    c.tarol(masodik, 3, [](payroll::Szamfejtes& s) { s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", 23, 24)); });

    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(tavollet_mezok(*lap), (Mezok{{"0F0001D0526AA", "71"},
                                           {"0F0001D0526BA", "20260316"},
                                           {"0F0001D0526CA", "20260317"},
                                           {"0F0002D0526AA", "71"},
                                           {"0F0002D0526BA", "20260323"},
                                           {"0F0002D0526CA", "20260324"}}));
    EXPECT_EQ(lap->ertek("0F0002C006A"), "002");
    EXPECT_EQ(lap->ertek("0F0001D0524AA"), "40");
    EXPECT_FALSE(lap->van("0F0001D0523AA"));
    EXPECT_EQ(lap->ertek("0F0002D0523AA"), "10");
    EXPECT_FALSE(lap->van("0F0002D0524AA"));
    EXPECT_EQ(lap->ertek("0F0002D0540BA"), "I");  // 100 000
}

// The payroll's own negative codes are not absences to declare: a
// working-time frame balance (code -2, stored with amount 0) gives no
// line, nor does a paid holiday; the unpaid leave does. Of fourteen unpaid
// days in one block only the first thirteen fit the sheet.
TEST(MunkavallaloiLap, OnlyTheAuthoritysAbsenceCodesAndAtMostThirteen) {
    BevallasCeg c;
    auto d = Ceg::havi("8000000008", 400000);
    d.midokeret_honap = "3";
    d.midokeret_kezdet = Date{2026, 1, 1};
    const auto rec = c.dolgozo(d);
    const auto jan = c.tarol(rec, 1, [](payroll::Szamfejtes& s) {
        payroll::KiesoBevitel k;
        k.fajta = "-2 - Munkaidőkeret havi egyenleg";
        k.orak = 10;
        s.kieso_ido(k);
        s.kieso_ido(kieso("-3 - Szabadság", 12, 13));
        s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", 20, 21));
    });
    ASSERT_EQ(osszeg(jan, "Havi munkaidőkeret egyenleg"), 0);
    const auto lap = c.munkavallaloi(1, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(tavollet_mezok(*lap), (Mezok{{"0F0001D0526AA", "71"},
                                           {"0F0001D0526BA", "20260120"},
                                           {"0F0001D0526CA", "20260121"}}));

    // February: fourteen one-day unpaid leaves on its working days.
    const int napok[] = {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19};
    c.tarol(rec, 2, [&](payroll::Szamfejtes& s) {
        for (int n : napok) s.kieso_ido(kieso("71 - Fizetésnélküli szabadság", n, n));
    });
    const auto feb = c.munkavallaloi(2, "8000000008");
    ASSERT_TRUE(feb);
    const auto t = tavollet_mezok(*feb);
    ASSERT_EQ(t.size(), 13u * 3);
    EXPECT_EQ(t.back(), (LapMezo{"0F0001D0538CA", "20260218"}));
}

// A payee paid only by occasional payments in March: an independent
// activity (100 000, cost 10 %) and a simplified employment taxed with the
// public burden. A deleted one, an unpaid one and an April one are left out.
//   Contract 10-12 March: X = Rnd(3 x (322 800 / 30) / 3 + 10) = 10 770,
//   below 100 000 -> "I".
//   Income I 100 000, cost I 100 000 - 90 000 = 10 000; tax 13 500;
//   social contribution tax base 90 000 (the TB base), tax 11 700.
TEST(MunkavallaloiLap, OccasionalPayeeFieldByField) {
    BevallasCeg c;
    auto d = Ceg::havi("8000000024", 0);
    d.alkalmaz = 0;
    d.bertipus = "";
    d.alapber = "";
    c.dolgozo(d);
    EsetiRekord e;
    e.adojel = "8000000024";
    e.nev = "Teszt 0024";
    e.sorszam = 1;
    e.kifizetes = Date{2026, 3, 20};
    e.kezd = Date{2026, 3, 10};
    e.veg = Date{2026, 3, 12};
    e.onallo = "I";
    e.brutto = 100000;
    e.adoalap = 90000;
    e.tbalap = 90000;
    e.szja = 13500;
    e.tbjar = 16650;
    e.szoc_hoz = 11700;
    e.nyug_tip = "0";
    e.feor = e.efeor = "2511";
    c.eseti(e);
    EsetiRekord k = e;  // simplified employment on the 5th
    k.sorszam = 2;
    k.onallo = "";
    k.kozteher = 1000;
    k.e_tipus = "05";
    k.kezd = k.veg = Date{2026, 3, 5};
    k.kifizetes = Date{2026, 3, 6};
    k.netto = 9000;
    k.feor = "9";
    c.eseti(k);
    for (auto [sorszam, tipus, kifizetes] : {std::tuple{3, "T", std::optional<Date>{Date{2026, 3, 20}}},
                                             std::tuple{4, "", std::optional<Date>{}},
                                             std::tuple{5, "", std::optional<Date>{Date{2026, 4, 2}}}}) {
        EsetiRekord m = e;
        m.sorszam = sorszam;
        m.tipus = tipus;
        m.kifizetes = kifizetes;
        c.eseti(m);
    }

    const auto lap = c.munkavallaloi(3, "8000000024");
    ASSERT_TRUE(lap);
    Mezok utana;  // the fields after the personal section
    bool szemelyes = true;
    for (const auto& m : lap->mezok) {
        if (szemelyes && !m.eazon.starts_with("0A")) szemelyes = false;
        if (!szemelyes) utana.push_back(m);
    }
    const Mezok vart = {
        {"0F0001C001A", "20260310"},
        {"0F0001C002A", "20260312"},
        {"0F0001C003A", "0"},
        {"0F0001C004A", "41"},
        {"0F0001C005A", "260310"},
        {"0F0001C006A", "001"},
        {"0F0001D0540BA", "I"},
        {"0F0001D0520AA", "2511"},
        {"0F0001D0520BA", "20260310"},
        {"0F0001D0520CA", "20260312"},
        {"0I0001D0626CA", "90000"},
        {"0I0001D0629CA", "16650"},
        {"0I0001C001A", "20260310"},
        {"0I0001C002A", "20260312"},
        {"0I0001C003A", "0"},
        {"0I0001C004A", "41"},
        {"0I0001C005A", "260310"},
        {"0I0001C006A", "001"},
        {"0I0001C007A", "N"},
        {"0L0001C001A", "0"},
        {"0L0001D0700AA", "05"},
        {"0L0001D0700BA", "0305"},
        {"0L0001D0700CA", "0305"},
        {"0L0001D0700EA", "9000"},
        {"0L0001D0700GA", "N"},  // no qualification needed (FEOR 9...)
        {"0B0001D0300DA", "0"},
        {"0B0001D0306BA", "100000"},
        {"0B0001D0311BA", "100000"},
        {"0B0001D0306CA", "10000"},
        {"0B0001D0311CA", "10000"},
        {"0B0001D0306AA", "0"},
        {"0C0001D0330BA", "13500"},
        {"0C0001D0331BA", "13500"},
        {"0E0001E0385CA", "90000"},
        {"0E0001E0386CA", "11700"},
    };
    EXPECT_EQ(utana, vart);
}

// The month's persons: the payroll's blocks first, then occasional payees
// without a block; someone on both lists appears once, with the payroll's
// data; a payee missing from the person table is reported and left out.
TEST(HonapSzemelyek, PayrollFirstThenOccasionalPayeesEachOnce) {
    BevallasCeg c;
    c.tarol(c.dolgozo(marciusi("8000000008")), 3);
    auto vall = marciusi("8123451237");
    vall.alkalmaz = 21;
    c.tarol(c.dolgozo(vall), 3);
    auto fizetett = Ceg::havi("8000000024", 0);
    fizetett.alkalmaz = 0;
    fizetett.bertipus = fizetett.alapber = "";
    c.dolgozo(fizetett);

    EsetiRekord e;
    e.kifizetes = Date{2026, 3, 25};
    e.kezd = e.veg = Date{2026, 3, 2};
    e.onallo = "N";
    e.brutto = 50000;
    e.adoalap = 50000;
    e.nyug_tip = "0";
    int sorszam = 0;
    for (auto [adojel, nev] : {std::pair{"8000000008", "Teszt 0008"}, std::pair{"8000000024", "Bé Béla"},
                               std::pair{"8000000032", "Hiány Huba"}}) {
        e.sorszam = ++sorszam;
        e.adojel = adojel;
        e.nev = nev;
        c.eseti(e);
    }

    c.msg.clear();
    const auto lista = c.szemelyek(3);
    EXPECT_EQ(lista, (std::vector<HonapSzemely>{{"8000000008", "Teszt 0008", "20"},
                                                {"8123451237", "Teszt 1237", "21"},
                                                {"8000000024", "Bé Béla", "0"}}));
    EXPECT_EQ(c.msg.texts(), std::vector<std::string>{"Hiány Huba személyi adatai hiányoznak"});

    // The employee on both lists: the payroll block, then the payment.
    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->ertek("0F0001C004A"), "20");
    EXPECT_EQ(lap->ertek("0F0002C004A"), "41");
    EXPECT_EQ(lap->ertek("0B0001D0304DA"), "50000");  // other income, no cost
}

TEST(HonapSzemelyek, SoleProprietorsDeclareOnForm58) {
    const std::pair<const char*, bool> esetek[] = {{"21", true}, {" 21", true}, {"26", true}, {"37", true},
                                                   {"20", false}, {"0", false},  {"121", false}, {"", false}};
    for (const auto& [kod, vart] : esetek) EXPECT_EQ(declarations::nyomtatvany58_kod(kod), vart) << "'" << kod << "'";
}

// The whole run: a stored block whose tax id is not ten digits has its
// sheet refused with a message naming the person; the other employee's
// sheet is made, and the sole proprietor (third on the list) gets a
// declaration 58 instead of an employee sheet.
TEST(MunkavallaloiLap, ATaxIdNotOfTenDigitsRefusesThatSheetOnly) {
    BevallasCeg c;
    c.tarol(c.dolgozo(marciusi("8000000008")), 3);
    c.tarol(c.dolgozo(marciusi("8000000016")), 3);
    auto vall = marciusi("8123451237");
    vall.alkalmaz = 21;
    c.tarol(c.dolgozo(vall), 3);
    auto& t = c.dir().table("ber2603p.dbf");
    c.dir().update([&] { t.set_text(payroll::blokkok(t)[0].rekordok[1], "megnevezes", "80000000"); });

    c.msg.clear();
    const auto b = declarations::havi_bevallas(c.ctx, 3, c.msg);
    EXPECT_EQ(b.fo_lap.info.nyomtatvanyazonosito, "2608A");
    ASSERT_EQ(b.munkavallaloi_lapok.size(), 1u);
    EXPECT_EQ(b.munkavallaloi_lapok[0].info.munkavallalo->adoazonosito, "8000000016");
    ASSERT_EQ(b.bevallas58.size(), 1u);
    EXPECT_EQ(b.bevallas58[0].szemely.adojel, "8123451237");
    EXPECT_EQ(b.bevallas58[0].sorszam, 3);
    EXPECT_TRUE(b.bevallas58[0].lap);
    EXPECT_EQ(b.feldolgozott, (std::vector<std::string>{"Teszt 0008", "Teszt 0016", "Teszt 1237"}));
    ASSERT_EQ(c.msg.texts().size(), 1u);
    EXPECT_EQ(c.msg.texts()[0], declarations::hibas_adojel_uzenet({"80000000", "Teszt 0008", "20"}));
    EXPECT_NE(c.msg.texts()[0].find("Teszt 0008"), std::string::npos);

    // A valid tax id that is not in the person table.
    c.msg.clear();
    EXPECT_FALSE(c.munkavallaloi(3, "8000000040"));
    EXPECT_EQ(c.msg.texts(),
              std::vector<std::string>{"8000000040 adószámú személy nem szerepel a szeméyi adbázisban"});
}

// Five dependants fill the four slots of page 1 and the first of page 2.
TEST(MunkavallaloiLap, DependantsFourToAPage) {
    BevallasCeg c;
    const auto rec = c.dolgozo(marciusi("8000000008"));
    for (int i = 1; i <= 5; ++i) {
        employees::dependent_add(c.dir(), rec, "1");
        employees::EltartottAdatok gy;
        gy.adojel = "84000000" + std::to_string(10 + i);
        gy.nev = "Gyerek " + std::to_string(i);
        gy.minoseg = "1";
        gy.jogosult = "a";
        gy.kedvezmeny = "1";
        employees::dependent_save(c.dir(), rec, i, gy, {});
    }
    c.tarol(rec, 3);
    const auto lap = c.munkavallaloi(3, "8000000008");
    ASSERT_TRUE(lap);
    EXPECT_EQ(mezok(*lap, "0D0001D0353"), (Mezok{{"0D0001D0353BA", "8400000014"},
                                                {"0D0001D0353CA", "Gyerek 4"},
                                                {"0D0001D0353EA", "a"},
                                                {"0D0001D0353DA", "1"},
                                                {"0D0001D0353AA", "1"}}));
    EXPECT_EQ(mezok(*lap, "0D0002"), (Mezok{{"0D0002D0350BA", "8400000015"},
                                           {"0D0002D0350CA", "Gyerek 5"},
                                           {"0D0002D0350EA", "a"},
                                           {"0D0002D0350DA", "1"},
                                           {"0D0002D0350AA", "1"}}));
}

}  // namespace
}  // namespace ber::test
