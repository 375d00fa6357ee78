// The main sheet of the monthly 08 declaration: who declares, the address
// and contact lines, and the month's totals from months stored through the
// payroll.
#include <gtest/gtest.h>

#include "bevallas_fixture.hpp"
#include "reference/calendar.hpp"
#include "shell/config_keys.hpp"

namespace ber::test {
namespace {

using declarations::LapMezo;
namespace cfg = shell::cfg;

void cim_es_ugyintezo(Ceg& c) {
    c.ini(cfg::kCegAdatok, "ir_szám=", "9021");
    c.ini(cfg::kCegAdatok, "közter név=", "Fő");
    c.ini(cfg::kCegAdatok, "közter jelleg=", "utca");
    c.ini(cfg::kCegAdatok, "házszám=", "1");
    c.ini(cfg::kCegAdatok, "emelet=", "2");
    c.ini(cfg::kCegAdatok, "ajtó=", "3");
    c.ini(cfg::kUgyintezo, "név=", "Kovács Anna");
    c.ini(cfg::kUgyintezo, "telefon=", "0696123456");
}

// March 2026, one employee born 1995 (housing support is paid up to 35):
// SZÉP card active leisure 100 000, SZÉP card accommodation 200 000,
// housing support 30 000. The payroll stores per SZÉP line a
// "SZÉP kártya SZJA" (15 %) and a "SZÉP kártya Szoc.hó" (13 %) line:
//   P = 15 000 + 30 000 = 45 000; A = 100 000 x 15 % = 15 000
//   L = 30 000 x 15 % = 4 500;   Z = 13 000 + 26 000 = 39 000
// Thousands: P - A = 30 000 -> 30; A -> 15; L = 4.5 -> 4 (half to even);
// their sum 49; Z -> 39.
TEST(FoLap, CompanyWithSzepCardAndHousingSupport) {
    BevallasCeg c;
    cim_es_ugyintezo(c);
    const int szallas = c.katalogus("SZÉP kártya szállás", "00000000000000000000", "1");
    auto d = Ceg::havi("8000000008", 400000);
    d.belepes = Date{2026, 3, 1};
    d.szul_datum = Date{1995, 5, 5};
    const auto rec = c.dolgozo(d);
    const payroll::HaviLap lap = c.tarol(rec, 3, [&](payroll::Szamfejtes& s) {
        BevallasCeg::modosito(c.modosito_kod("SZÉP kártya/aktív m."), 100000)(s);
        BevallasCeg::modosito(szallas, 200000)(s);
        BevallasCeg::modosito(c.modosito_kod("Lakhatási támogatás"), 30000)(s);
    });
    ASSERT_EQ(osszeg(lap, "Lakhatási támogatás"), 30000);

    const auto o = declarations::fo_lap_osszegek(c.dir().table("ber2603p.dbf"));
    EXPECT_EQ(o.P, 45000);
    EXPECT_EQ(o.A, 15000);
    EXPECT_EQ(o.L, 4500);
    EXPECT_EQ(o.Z, 39000);
    EXPECT_EQ(o.N, 0);

    const auto f = c.fo_lap(3);
    EXPECT_EQ(f.info.nyomtatvanyazonosito, "2608A");
    EXPECT_EQ(f.info.nyomtatvanyverzio, "10.0");
    EXPECT_EQ(f.info.adozo, (declarations::LapAdozo{"Próba Kft.", "12345676241", {}}));
    EXPECT_FALSE(f.info.munkavallalo);
    EXPECT_EQ(f.info.tol, (Date{2026, 3, 1}));
    EXPECT_EQ(f.info.ig, (Date{2026, 3, 31}));
    EXPECT_EQ(f.info.megjegyzes, "Próba Kft.");
    // A company: its tax number and name, no personal tax id; not KIVA.
    const Mezok vart = {
        {"0A0001C002A", "12345676241"}, {"0A0001C013A", "Próba Kft."}, {"0A0001C026A", "0696123456"},
        {"0A0001C025A", "Kovács Anna"}, {"0A0001C016A", "9021"},       {"0A0001C017A", "Győr"},
        {"0A0001C018A", "Fő"},          {"0A0001C019A", "utca"},       {"0A0001C020A", "1"},
        {"0A0001C023A", "2"},           {"0A0001C024A", "3"},          {"0A0001C027A", "20260301"},
        {"0A0001C028A", "20260331"},    {"0B0001D0020DA", "30"},       {"0B0001D0021DA", "15"},
        {"0B0001D0022DA", "4"},         {"0B0001C0003CA", "49"},       {"0B0001C0015CA", "39"},
    };
    EXPECT_EQ(f.mezok, vart);
}

// Who declares decides the first lines and the taxpayer's personal ids.
TEST(FoLap, SoleProprietorPrimaryProducerAndKiva) {
    struct Eset {
        const char* miert;
        bool egyeni, ostermelo;
        std::string kiva;
        std::vector<std::string> adoazonosito;
        Mezok eleje;  // the fields before the contact person's
    };
    const Eset esetek[] = {
        {"sole proprietor", true, false, "N", {"8123451237"},
         {{"0A0001C004A", "8123451237"}, {"0A0001C002A", "87654321141"}, {"0A0001C008A", "Egyéni"},
          {"0A0001C009A", "Ede"}}},
        {"primary producer", false, true, "N", {"8234567890"},
         {{"0A0001C004A", "8234567890"}, {"0A0001C006A", "12-34567-8"}, {"0A0001C008A", "Őster"},
          {"0A0001C009A", "Olga"}}},
        {"both: the sole proprietor's lines, both ids", true, true, "N", {"8123451237", "8234567890"},
         {{"0A0001C004A", "8123451237"}, {"0A0001C002A", "87654321141"}, {"0A0001C008A", "Egyéni"},
          {"0A0001C009A", "Ede"}}},
        {"a KIVA company", false, false, "i", {},
         {{"0A0001C002A", "12345676241"}, {"0A0001C013A", "Próba Kft."}, {"0A0001C034A", "X"}}},
    };
    for (const auto& e : esetek) {
        BevallasCeg c(e.kiva);
        if (e.egyeni) {
            c.ini(cfg::kEgyeniVall, "ev_adójel=", "8123451237");
            c.ini(cfg::kEgyeniVall, "ev_adószám=", "87654321-1-41");
            c.ini(cfg::kEgyeniVall, "név=", "Egyéni");
            c.ini(cfg::kEgyeniVall, "keresztnév=", "Ede");
        }
        if (e.ostermelo) {
            c.ini(cfg::kOstermelo, "adójel=", "8234567890");
            c.ini(cfg::kOstermelo, "családi gazd.=", "12-34567-8");
            c.ini(cfg::kOstermelo, "név=", "Őster");
            c.ini(cfg::kOstermelo, "keresztnév=", "Olga");
        }
        const auto f = c.fo_lap(5);
        EXPECT_EQ(f.info.adozo.adoazonosito, e.adoazonosito) << e.miert;
        Mezok eleje;
        for (const auto& m : f.mezok) {
            if (m.eazon == "0A0001C026A") break;
            eleje.push_back(m);
        }
        EXPECT_EQ(eleje, e.eleje) << e.miert;
        // No month stored: no amount fields.
        EXPECT_EQ(f.mezok.back(), (LapMezo{"0A0001C028A", "20260531"})) << e.miert;
    }
}

// Two training contracts (type 120) with a two-day holiday each: the
// payroll stores per block a "---Alapnorma" line of
// Rnd(Rnd(1 x 1 200 000) / 253) x 2 = 4 743 x 2 = 9 486. A second norm line
// of 1 000 in the second block counts that block once:
// N = 2, R = 9 486 + 9 486 + 1 000 = 19 972 -> 20 thousand.
TEST(FoLap, TrainingNormLinesOfABlockCountItOnce) {
    BevallasCeg c;
    reference::kepzesi_nap_rogzites(c.dir(), 3, "8");  // eight training days in March
    for (const char* adojel : {"8000000008", "8000000016"}) {
        auto d = Ceg::havi(adojel, 200000);
        d.belepes = Date{2026, 3, 1};
        d.alkalmaz = 120;
        d.kepzesi_sz = "1";
        c.tarol(c.dolgozo(d), 3, [](payroll::Szamfejtes& s) { s.kieso_ido(kieso("-3 - Szabadság", 9, 10)); });
    }
    auto& t = c.dir().table("ber2603p.dbf");
    c.dir().update([&] {
        const auto r = t.append();  // at the end: inside the second block
        t.set_text(r, "megnevezes", "---Alapnorma");
        t.set_text(r, "tipus", contract::kTipusInfo22);
        t.set_number(r, "szamitott", 1000);
    });
    const auto o = declarations::fo_lap_osszegek(t);
    EXPECT_EQ(o.N, 2);
    EXPECT_EQ(o.R, 19972);
    EXPECT_EQ(mezok(c.fo_lap(3), "0C"),
              (Mezok{{"0C0001D0030AA", "2"}, {"0C0001D0030CA", "20"}, {"0C0001D0026CA", "20"}}));
}

}  // namespace
}  // namespace ber::test
