// The payroll of one employee and month: opening, absences, modifiers,
// the computation's rules, storing and deleting.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "payroll/tarolt_sor.hpp"
#include "payroll_fixture.hpp"
#include "reference/calendar.hpp"
#include "store/catalogue.hpp"

using namespace ber;
using namespace ber::payroll;
using test::Ceg;
using test::osszeg;

namespace c = ber::contract;

TEST(PayrollStore, MonthlyWageFullMonthInCash) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    const HaviLap lap = ceg.mutat(rec, 1);
    // 400000: TB 18.5 % = 74000, SZJA 15 % = 60000, net 266000.
    EXPECT_EQ(osszeg(lap, c::kIdober), 400000);
    EXPECT_EQ(osszeg(lap, c::kTbJarulek), 74000);
    EXPECT_EQ(osszeg(lap, c::kSzjaLevonas), 60000);
    EXPECT_EQ(osszeg(lap, c::kFizetendo), 266000);
}

namespace {

KiesoBevitel kieso(const std::string& fajta, int tol, int ig) { return KiesoBevitel{fajta, tol, ig, {}, {}}; }

std::string refusal_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Refusal& e) {
        return e.what();
    }
    return "";
}

// Live records of a table as text rows, for comparing stored states.
std::vector<std::string> live_rows(store::DataDir& dir, const std::string& name) {
    std::vector<std::string> out;
    const store::DbfTable* t = dir.table_if_exists(name);
    if (!t) return out;
    for (auto r : t->live()) {
        std::string row;
        for (const auto& f : t->fields()) row += t->as_text(r, f) + "|";
        out.push_back(row);
    }
    return out;
}

}  // namespace

TEST(PayrollAbsence, RefusalsLeaveTheSheetUnchanged) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    Szamfejtes s(ceg.ctx, ceg.msg);
    EXPECT_EQ(refusal_of([&] { s.kieso_ido(kieso("-3 - Szabadság", 5, 9)); }), "Először válasszon hónapot");
    s.honap(3);
    s.megnyitas(rec);
    s.kieso_ido(kieso("-3 - Szabadság", 5, 9));
    const HaviLap before = s.lap();
    struct Case {
        KiesoBevitel k;
        std::string message;
    };
    const Case cases[] = {
        {kieso("11 - Táppénz", 8, 12), " A kieső idők közt nem lehet átfedés"},
        {kieso("11 - Táppénz", 3, 5), " A kieső idők közt nem lehet átfedés"},
        {kieso("11 - Táppénz", 12, 10), "Nem megfelelő kezdő- vagy végdátum"},
        {kieso("Táppénz", 20, 21), "Válassza ki a kieső idő tipusát"},
        {kieso("-2 - Munkaidőkeret havi egyenleg", 0, 0), "A dolgozó adatainál nincs munkaidőkeret rögzítve."},
        // The days and hours boxes hold what the month file's fields hold.
        {[] { auto k = kieso("11 - Táppénz", 20, 21); k.napok = 1e308; return k; }(),
         "A(z) „nap” (napok) értéke nem fér el a havi bérfájlban: 1e+308; -999999.99 és 9999999.99 "
         "közötti érték lehet."},
        {[] { auto k = kieso("11 - Táppénz", 20, 21); k.orak = 12345678; return k; }(),
         "A(z) „óra” (orak) értéke nem fér el a havi bérfájlban: 12345678; -999999.99 és 9999999.99 "
         "közötti érték lehet."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal_of([&] { s.kieso_ido(c.k); }), c.message) << c.k.fajta << " " << c.k.tol;
        EXPECT_EQ(s.lap().sorok(), before.sorok());
    }
    s.kieso_ido(kieso("11 - Táppénz", 10, 12));  // right after the holiday: accepted
    // March 2026: 22 working days; holiday Thu 5 - Mon 9 is 3 of them,
    // sickness Tue 10 - Thu 12 three more.
    const HaviLap& lap = s.lap();
    EXPECT_EQ(lap.cell(lap.sorok(), cella::Szoveg), "Táppénz /10-12/");
    EXPECT_EQ(lap.cell(lap.sorok(), cella::Idoszak), "101211");
    EXPECT_EQ(lap.idober_napok(), 22 - 3 - 3);
    EXPECT_EQ(lap.idober_orak(), (22 - 3 - 3) * 8);
    EXPECT_EQ(lap.num(sor::Idober, cella::Szamitott), 31 - 5 - 3);
    // The wage share of an absence: days x monthly wage / W.
    EXPECT_EQ(lap.num(lap.sorok(), cella::Alap), 54545);  // 3 x 400000 / 22 = 54545.45
    EXPECT_EQ(lap.num(sor::Idober, cella::Osszeg), 290909);  // 400000 / 22 x 16 = 290909.09
}

TEST(PayrollRunDriver, MonthsInOrderAndOneStoredResultPerPeriod) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    auto feb = Ceg::havi("8000000016", 300000);
    feb.belepes = Date{2026, 2, 10};
    const auto starter = ceg.dolgozo(feb);

    EXPECT_EQ(refusal_of([&] { ceg.mutat(rec, 2); }), "Az előző hónap még nincs rögzítve");
    EXPECT_NO_THROW(ceg.tarol(starter, 2)) << "entered in February: no January needed";

    ceg.tarol(rec, 1);
    ceg.tarol(rec, 2);
    const auto stored = live_rows(ceg.dir(), "ber2602p.dbf");
    const auto yearly = live_rows(ceg.dir(), "tb26.dbf");
    ceg.tarol(rec, 2);  // again: replaces
    EXPECT_EQ(live_rows(ceg.dir(), "ber2602p.dbf").size(), stored.size());
    EXPECT_EQ(live_rows(ceg.dir(), "tb26.dbf"), yearly);
    EXPECT_EQ(refusal_of([&] { ceg.mutat(rec, 1); }), "Következő hónap már rögzítve van");

    // February stored for the whole month; an exit date inside it now
    // changes the period.
    auto d = employees::load_employee(ceg.dir().table("szemely.dbf"), rec);
    d.kilepes = Date{2026, 2, 20};
    employees::employee_save(ceg.dir(), rec, d, ceg.msg);
    EXPECT_EQ(refusal_of([&] { ceg.mutat(rec, 2); }),
              "Megváltozott kezdő vagy végdátum dátum, az utolsó bérszámfejtést törölje az új bérszámfejtes előtt");
    d.kilepes = Date{2026, 1, 31};
    employees::employee_save(ceg.dir(), rec, d, ceg.msg);
    EXPECT_EQ(refusal_of([&] { ceg.mutat(rec, 3); }), "A dolgozó ebban a hónapban nem állt alkalmazásban ");
}

TEST(PayrollRunDriver, TwoRelationshipsKeepTheirOwnBalancesAndDeletions) {
    Ceg ceg;
    auto a = Ceg::havi("8000000008", 400000);
    const auto first = ceg.dolgozo(a);
    a.alapber = "100000";
    a.munkaido = "10";
    const auto second = ceg.dolgozo(a);  // relationship 2 of the same person
    // January: holiday in the first relationship only.
    ceg.tarol(first, 1, [](Szamfejtes& s) { s.kieso_ido(kieso("-3 - Szabadság", 12, 16)); });
    ceg.tarol(second, 1);
    ceg.tarol(second, 2);
    // The relationships stored in this session, for the declarations.
    using F = shell::EmployerContext::Feldolgozott;
    EXPECT_EQ(ceg.ctx.feldolgozott_dolgozok,
              (std::vector<F>{{"8000000008", 1}, {"8000000008", 2}, {"8000000008", 2}}));
    // February of the first relationship starts from its own January.
    const HaviLap feb = ceg.mutat(first, 2);
    EXPECT_EQ(feb.cell(feb.sorok(), cella::Szoveg), "Évi/kivett szabadság:25(0)/5");
    // Deleting the last period of relationship 1 takes January, not the
    // other relationship's February.
    auto t = torolheto_honap(ceg.ctx, first);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->felirat, "Törölhető hónap : Január 1-31");
    EXPECT_TRUE(berszamfejtes_torles(ceg.ctx, ceg.msg, first));
    EXPECT_FALSE(torolheto_honap(ceg.ctx, first));
    EXPECT_EQ(torolheto_honap(ceg.ctx, second)->honap, 2);
    EXPECT_EQ(live_rows(ceg.dir(), "tb26.dbf").size(), 2u);
    // The first relationship's January can be stored again.
    EXPECT_NO_THROW(ceg.tarol(first, 1));
}

TEST(PayrollStore, TheLongestNameOfASecondRelationshipIsCutToTheField) {
    Ceg ceg;
    auto a = Ceg::havi("8000000008", 400000);
    a.nev = {std::string(20, 'K'), std::string(20, 'L'), std::string(20, 'M')};
    ceg.dolgozo(a);
    const auto second = ceg.dolgozo(a);
    EXPECT_EQ(ceg.tarol(second, 1).nev().size(), 66u);  // 3 x 20, three blanks and "(2)"
    const auto& t = ceg.dir().table("ber2601p.dbf");
    const auto blocks = blokkok(t);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].sorsz, 2);
    EXPECT_EQ(t.text(blocks[0].rekordok[0], "megnevezes"),
              std::string(20, 'K') + " " + std::string(20, 'L') + " " + std::string(18, 'M'));
}

TEST(PayrollDelete, FromTheEndAndRefusals) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    EXPECT_EQ(refusal_of([&] { berszamfejtes_torles(ceg.ctx, ceg.msg, std::nullopt); }),
              "Jelölje ki a dolgozót a törléshez");
    for (int m = 1; m <= 4; ++m) ceg.tarol(rec, m);
    RecordingMessenger no(false);
    EXPECT_FALSE(berszamfejtes_torles(ceg.ctx, no, rec));
    EXPECT_EQ(no.log().at(0).caption, "Törlés megerősítése");
    EXPECT_EQ(no.log().at(0).text, "Törölhetem ?");
    EXPECT_EQ(torolheto_honap(ceg.ctx, rec)->honap, 4);
    EXPECT_TRUE(berszamfejtes_torles(ceg.ctx, ceg.msg, rec));
    EXPECT_TRUE(live_rows(ceg.dir(), "ber2604p.dbf").empty());
    EXPECT_EQ(torolheto_honap(ceg.ctx, rec)->honap, 3);
    // A missing month file is said, and nothing is deleted.
    ceg.ctx.data.reset();
    std::filesystem::remove(ceg.ctx.adat_konyvtar / "ber2603p.dbf");
    shell::file_nyitasok(ceg.ctx, ceg.msg);
    EXPECT_NE(refusal_of([&] { berszamfejtes_torles(ceg.ctx, ceg.msg, rec); }).find("ber2603p.dbf"),
              std::string::npos);
    EXPECT_EQ(torolheto_honap(ceg.ctx, rec)->honap, 3);
}

TEST(PayrollSickLeave, QuotaSplitsALineIntoSickLeaveAndSickPay) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    // January: Mon 5 - Fri 16 is 10 working days of sick leave.
    const HaviLap jan = ceg.tarol(rec, 1, [](Szamfejtes& s) { s.kieso_ido(kieso("11 - Táppénz", 5, 16)); });
    EXPECT_TRUE(test::van_sor(jan, "Betegszabadság /5-16/"));
    // February: Mon 2 - Fri 13 is 10 more; the quota of 15 runs out on Fri 6.
    const HaviLap feb = ceg.mutat(rec, 2, [](Szamfejtes& s) { s.kieso_ido(kieso("11 - Táppénz", 2, 13)); });
    const int bsz = test::sor_index(feb, "Betegszabadság /2-6/");
    ASSERT_GT(bsz, 0);
    EXPECT_EQ(feb.cell(bsz, cella::Napok), "5");
    EXPECT_EQ(feb.cell(bsz, cella::Orak), "40");
    EXPECT_EQ(feb.cell(bsz, cella::Idoszak), " 2 611");
    EXPECT_EQ(feb.num(bsz, cella::Alap), 100000);    // 400000 / 20 x 5
    EXPECT_EQ(feb.num(bsz, cella::Osszeg), 70000);   // 70 %
    const int tp = bsz + 1;
    EXPECT_EQ(feb.cell(tp, cella::Szoveg), "Táppénz /7-13/");
    EXPECT_EQ(feb.cell(tp, cella::Napok), "5");
    EXPECT_EQ(feb.cell(tp, cella::Idoszak), " 71311");
    EXPECT_EQ(feb.num(tp, cella::Osszeg), 0);
}

TEST(PayrollSickLeave, SickPayCarriedOverOnlyWhenItRunsToTheEndOfTheMonth) {
    for (const bool whole_month : {true, false}) {
        Ceg ceg;
        const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
        const int ig = whole_month ? 31 : 15;
        ceg.tarol(rec, 1, [&](Szamfejtes& s) { s.kieso_ido(kieso("11 - Táppénz", 1, ig)); });
        ASSERT_EQ(ceg.msg.log().size() >= 1, true);
        const auto& tb = ceg.dir().table("tb26.dbf");
        const auto r = tb.live().back();
        // January 1-15 has 11 working days.
        EXPECT_EQ(tb.number(r, "betegnap"), whole_month ? -1 : 11) << ig;
        // February from Sunday 1: continued sick pay, or a new illness after
        // returning to work, which starts with sick leave again.
        const HaviLap feb = ceg.mutat(rec, 2, [](Szamfejtes& s) { s.kieso_ido(kieso("11 - Táppénz", 1, 4)); });
        EXPECT_EQ(test::van_sor(feb, "Táppénz /1-4/"), whole_month) << ig;
        EXPECT_EQ(test::van_sor(feb, "Betegszabadság /1-4/"), !whole_month) << ig;
    }
}

TEST(PayrollSickLeave, SickPayTakesOverAPaidHolidayInItsRange) {
    Ceg ceg;
    ceg.ini(shell::cfg::kBeallitasok, "fiz.ünnep=", "I");
    reference::munkanap_rogzites(ceg.dir(), Date{2026, 3, 16}, 8);  // a Monday holiday
    auto d = Ceg::havi("8000000008", 440000);
    d.belepes = Date{2026, 3, 1};
    const auto rec = ceg.dolgozo(d);
    Szamfejtes s(ceg.ctx, ceg.msg);
    s.honap(3);
    s.megnyitas(rec);
    ASSERT_TRUE(test::van_sor(s.lap(), "Fiz. ünnep /16-16/"));
    EXPECT_EQ(s.lap().W(), 22);
    EXPECT_EQ(s.lap().idober_napok(), 21);
    // Thu 12 - Fri 20 without the holiday is 6 working days.
    EXPECT_EQ(s.napok(12, 20).napok, 6);
    s.kieso_ido(kieso("19 - Táppénz, betegszabadság nélkül", 12, 20));
    const HaviLap lap = s.mutat();
    EXPECT_FALSE(test::van_sor(lap, "Fiz. ünnep /16-16/"));
    EXPECT_EQ(test::cella(lap, "Táppénz /12-20/", cella::Napok), "7");
    EXPECT_EQ(test::cella(lap, "Táppénz /12-20/", cella::Orak), "56");
    EXPECT_TRUE(test::van_sor(s.lap(), "Fiz. ünnep /16-16/")) << "the preview leaves the sheet unchanged";
}

TEST(PayrollModifiers, PercentageOfABaseWithinItsBounds) {
    Ceg ceg;
    const int kod = ceg.katalogus("Levonás %", "00000001", "", "1", 1, "5000", "20000");
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 1000000));
    for (const auto& [pct, expected] : {std::pair{1.0, 10000.0}, {3.0, 20000.0}, {0.1, 5000.0}}) {
        const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = kod;
            m.szazalek = pct;
            s.modosito(m);
        });
        EXPECT_EQ(osszeg(lap, "Levonás %"), expected) << pct;
        EXPECT_EQ(test::cella(lap, "Levonás %", cella::Alap), "1000000") << pct;
    }
    // A box the entry does not open is refused.
    Szamfejtes s(ceg.ctx, ceg.msg);
    s.honap(1);
    s.megnyitas(rec);
    ModositoBevitel m;
    m.kod = kod;
    m.osszeg = 100;
    EXPECT_EQ(refusal_of([&] { s.modosito(m); }), "A(z) „Összeg:” mező ennél a bérmódosítónál nem tölthető ki.");
}

TEST(PayrollModifiers, SzepCardIsTaxedOnItsValueWithinTheYearlyLimitAndAbove) {
    Ceg ceg;
    int kod = 0;
    for (const auto& t : ceg.ctx.bermodosito_lista)
        if (t.megnevezes.starts_with("SZÉP kártya")) kod = t.kod;
    ASSERT_NE(kod, 0);
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    const auto kartya = [&](double v) {
        return [&, v](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = kod;
            m.osszeg = v;
            s.modosito(m);
        };
    };
    // January: 400,000 of the 450,000 a year, taxed on its value.
    const HaviLap jan = ceg.tarol(rec, 1, kartya(400000));
    EXPECT_EQ(osszeg(jan, "SZÉP kártya Szoc.hó"), 52000);  // 400000 x 13 %
    EXPECT_EQ(osszeg(jan, "SZÉP kártya SZJA"), 60000);     // 400000 x 15 %
    EXPECT_EQ(test::cella(jan, "SZÉP kártya Szoc.hó", cella::Alap), "400000");
    EXPECT_EQ(test::cella(jan, "SZÉP kártya Szoc.hó", cella::Bank), contract::kSzamlaSzocho);
    EXPECT_EQ(test::cella(jan, "SZÉP kártya SZJA", cella::Bank), contract::kSzamlaSzepSzja);
    // February: 50,000 left within the limit, 50,000 above it on 1.18 x.
    const HaviLap feb = ceg.mutat(rec, 2, kartya(100000));
    EXPECT_EQ(osszeg(feb, "SZÉP kártya Szoc.hó"), 14170);  // (50000 + 59000) x 13 %
    EXPECT_EQ(osszeg(feb, "SZÉP kártya SZJA"), 16350);     // (50000 + 59000) x 15 %
}

TEST(PayrollModifiers, CommissionScale) {
    Ceg ceg;
    reference::save_jutalek(ceg.dir(), 80, "Jutalék", {{0, 100000, "5"}, {100000, 200000, "10"}});
    const auto lista = reference::bermodosito_lista(ceg.dir().table_if_exists(reference::kCsoportoFile));
    const auto it = std::find_if(lista.begin(), lista.end(), [](const auto& t) { return t.szaz_kod == 80; });
    ASSERT_NE(it, lista.end());
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    for (const auto& [sales, expected] : {std::pair{150000.0, 10000.0},  // 5000 + 5000
                                          {250000.0, 15000.0},           // capped at 200000: 5000 + 10000
                                          {100000.0, 5000.0}}) {
        const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = it->kod;
            m.osszeg = sales;
            s.modosito(m);
        });
        EXPECT_EQ(osszeg(lap, "Jutalék"), expected) << sales;
    }
    // Band data that is not contiguous (overlapping, zero-width, a gap) still
    // ends, each band paying at most once.
    ceg.dir().update([&] {
        auto& alt = ceg.dir().table(reference::kAltAdatFile);
        for (const auto& [a, b, rate] : {std::tuple{50000.0, 120000.0, "20"}, {120000.0, 120000.0, "50"},
                                         {130000.0, 140000.0, "1"}}) {
            const auto r = alt.append();
            alt.set_text(r, "megnevezes", "jutalék");
            alt.set_number(r, "tipus", 80);
            alt.set_number(r, "ertek1", a);
            alt.set_number(r, "ertek2", b);
            alt.set_text(r, "szoveg", rate);
        }
    });
    const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
        ModositoBevitel m;
        m.kod = it->kod;
        m.osszeg = 150000;
        s.modosito(m);
    });
    // 150000 in 100000-200000 at 10 % = 5000; 100000 in 0-100000 at 5 % = 5000
    // (the first band that holds it); 0 left.
    EXPECT_EQ(osszeg(lap, "Jutalék"), 10000);
}

TEST(PayrollWarnings, HolidayBeyondTheEntitlementAndAMissingEmploymentType) {
    Ceg ceg;
    auto d = Ceg::havi("8000000008", 400000);
    d.szabi = "3";
    const auto rec = ceg.dolgozo(d);
    // 2 days within the 3 of the year, then 5 more: only the second line
    // goes beyond the entitlement.
    ceg.mutat(rec, 1, [](Szamfejtes& s) { s.kieso_ido(kieso("-3 - Szabadság", 5, 6)); });
    auto warned = ceg.msg.texts();
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "A dolgozó túllépte a szabadság keretét"), 0);
    ceg.msg.clear();
    ceg.mutat(rec, 1, [](Szamfejtes& s) {
        s.kieso_ido(kieso("-3 - Szabadság", 5, 6));
        s.kieso_ido(kieso("-3 - Szabadság", 12, 16));
    });
    warned = ceg.msg.texts();
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "A dolgozó túllépte a szabadság keretét"), 1);
    // Two lines each above it: one warning each.
    ceg.msg.clear();
    ceg.mutat(rec, 1, [](Szamfejtes& s) {
        s.kieso_ido(kieso("-3 - Szabadság", 12, 16));
        s.kieso_ido(kieso("-3 - Szabadság", 19, 20));
    });
    warned = ceg.msg.texts();
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "A dolgozó túllépte a szabadság keretét"), 2);
    // An employment-type code without a line in the type file: no
    // contribution lines, and the user is told.
    d.adojel = "8000000016";
    d.alkalmaz = 998;
    const auto other = ceg.dolgozo(d);
    ceg.msg.clear();
    const HaviLap lap = ceg.mutat(other, 1);
    const auto texts = ceg.msg.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Az alkalmazás típushoz nincsenek a járulékok meghatározva"),
              texts.end());
    EXPECT_FALSE(test::van_sor(lap, c::kTbJarulek));
    EXPECT_FALSE(test::van_sor(lap, c::kSzjaLevonas));
    EXPECT_EQ(osszeg(lap, c::kFizetendo), 400000);
}

TEST(PayrollNet, CashIsRoundedToFiveForints) {
    struct Case {
        double net;
        std::optional<double> kerekites;
        double fizetendo;
    };
    for (const auto& c : {Case{123457, 2, 123455}, Case{123453, -2, 123455}, Case{123455, std::nullopt, 123455}}) {
        HaviLap lap;
        lap.fejlec();
        lap.set(sor::Idober, cella::Szoveg, c::kIdober);
        lap.set(sor::Idober, cella::Osszeg, c.net);
        lap.set(sor::Idober, cella::Tipus, c::kTipusIdober);
        SzamitasBemenet be;
        SzamitasEredmeny er;
        netto_szamitas(lap, be, er);
        EXPECT_EQ(test::van_sor(lap, c::kKerekites), c.kerekites.has_value()) << c.net;
        if (c.kerekites) {
            EXPECT_EQ(osszeg(lap, c::kKerekites), *c.kerekites);
        }
        EXPECT_EQ(osszeg(lap, c::kFizetendo), c.fizetendo);
    }
}

TEST(PayrollGuards, NoWorkingDaysInTheMonthGivesZeroNotACrash) {
    Ceg ceg;
    reference::kepzesi_nap_rogzites(ceg.dir(), 3, "22");  // every working day of March is training
    auto d = Ceg::havi("8000000008", 400000);
    d.belepes = Date{2026, 3, 1};
    d.kepzesi = "1";
    const auto rec = ceg.dolgozo(d);
    const HaviLap lap = ceg.mutat(rec, 3, [](Szamfejtes& s) { s.kieso_ido(kieso("-3 - Szabadság", 2, 3)); });
    EXPECT_EQ(lap.W(), 0);
    EXPECT_EQ(osszeg(lap, c::kIdober), 0);
    EXPECT_EQ(test::cella(lap, "Szabadság /2-3/", cella::Alap), "0");
}

TEST(PayrollAverage, HolidayRedemptionAcrossTheYearBoundary) {
    Ceg ceg;
    const int kod = ceg.katalogus("Szabadság megváltás", "1110011010000000000001", "1");
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    TaroltHonapok t(ceg.dir());
    EXPECT_EQ(t.atlagber(2026, 2, 6, "8000000008"), 0) << "nothing stored yet";
    ceg.tarol(rec, 1);
    // January: 400000 over 22 working days = 18181.8 a day.
    TaroltHonapok t2(ceg.dir());
    EXPECT_EQ(t2.atlagber(2026, 2, 6, "8000000008"), 18182);
    const HaviLap feb = ceg.mutat(rec, 2, [&](Szamfejtes& s) {
        ModositoBevitel m;
        m.kod = kod;
        m.mennyiseg = 3;
        s.modosito(m);
    });
    EXPECT_EQ(osszeg(feb, "Szabadság megváltás /3 nap/"), 54546);  // 3 x 18182
    // A January reads the previous year's December file.
    ceg.ctx.data.reset();
    std::filesystem::copy_file(ceg.ctx.adat_konyvtar / "ber2601p.dbf", ceg.ctx.adat_konyvtar / "ber2512p.dbf");
    shell::file_nyitasok(ceg.ctx, ceg.msg);
    TaroltHonapok t3(ceg.dir());
    EXPECT_EQ(t3.atlagber(2026, 1, 6, "8000000008"), 18182);
}

TEST(PayrollMonthRun, AWriteErrorLeavesOutOnlyThatEmployee) {
    Ceg ceg;
    for (const char* id : {"8000000008", "8000000016", "8000000024"}) {
        auto d = Ceg::havi(id, 400000);
        d.anyja = {"Kiss", "Éva", std::string(id) == "8000000016" ? "Mária" : ""};
        ceg.dolgozo(d);
    }
    // A month file of an older layout whose label field holds 40 characters:
    // the mother's name row of the second employee does not fit in it.
    auto fields = store::table_def(store::TableId::Havimunk).fields;
    fields[0].length = 40;
    ceg.dir().create_table("ber2601p.dbf", store::DbfTable::empty_image(fields));
    ceg.dir().commit();

    const auto r = havi_futas(ceg.ctx, ceg.msg, 1);
    EXPECT_EQ(r.tarolt, 2);
    ASSERT_EQ(r.elutasitva.size(), 1u);
    EXPECT_EQ(r.elutasitva[0].first, "Teszt 0016");
    EXPECT_NE(r.elutasitva[0].second.find("megnevezes"), std::string::npos) << r.elutasitva[0].second;
    EXPECT_FALSE(ceg.dir().has_changes());
    // What was committed is whole: two blocks and two yearly records.
    const auto& tb = ceg.dir().table("tb26.dbf");
    ASSERT_EQ(tb.live().size(), 2u);
    EXPECT_EQ(tb.text(tb.live()[0], "adojel"), "8000000008");
    EXPECT_EQ(tb.text(tb.live()[1], "adojel"), "8000000024");
    const auto blocks = blokkok(ceg.dir().table("ber2601p.dbf"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].adojel, "8000000024");
}

// A trial run computes and refuses exactly what the run would, and leaves
// every file as it was; the run after it stores the same.
TEST(PayrollMonthRun, ATrialRunStoresNothing) {
    Ceg ceg;
    for (const char* id : {"8000000008", "8000000016"}) ceg.dolgozo(Ceg::havi(id, 400000));
    auto nincs_munkaideje = Ceg::havi("8000000024", 300000);
    nincs_munkaideje.munkaido = "0";
    ceg.dolgozo(nincs_munkaideje);
    ceg.dir().commit();
    const auto before = test::snapshot(ceg.ctx.adat_konyvtar);
    const auto proba = havi_futas(ceg.ctx, ceg.msg, 1, false);
    EXPECT_EQ(proba.tarolt, 2);
    ASSERT_EQ(proba.elutasitva.size(), 1u);
    EXPECT_FALSE(ceg.dir().has_changes());
    EXPECT_TRUE(ceg.ctx.feldolgozott_dolgozok.empty());
    auto after = test::snapshot(ceg.ctx.adat_konyvtar);
    after.erase(store::kLockFileName);
    auto expected = before;
    expected.erase(store::kLockFileName);
    EXPECT_EQ(after, expected);
    const auto r = havi_futas(ceg.ctx, ceg.msg, 1);
    EXPECT_EQ(r.tarolt, 2);
    EXPECT_EQ(r.elutasitva, proba.elutasitva);
    EXPECT_EQ(blokkok(ceg.dir().table("ber2601p.dbf")).size(), 2u);
}

// Storing a month again replaces its blocks; the month file keeps no
// deleted records of the replaced ones beyond what a first run leaves. A
// month run leaves it exactly as large as the first run did; single
// employees stored again let the deleted records grow at most to the live
// ones before the file is packed, and a store that packs still reports its
// own block.
TEST(PayrollMonthRun, StoringAgainLeavesTheMonthFileAsLargeAsTheFirstRun) {
    Ceg ceg;
    std::vector<std::size_t> recs;
    for (const char* id : {"8000000008", "8000000016", "8000000024"}) recs.push_back(ceg.dolgozo(Ceg::havi(id, 400000)));
    const auto path = ceg.ctx.adat_konyvtar / "ber2601p.dbf";
    ASSERT_EQ(havi_futas(ceg.ctx, ceg.msg, 1).tarolt, 3);
    const auto first_size = std::filesystem::file_size(path);
    const auto first_rows = live_rows(ceg.dir(), "ber2601p.dbf");

    auto on_disk = [&] { return store::DbfTable::load(path); };
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(havi_futas(ceg.ctx, ceg.msg, 1).tarolt, 3);
        EXPECT_EQ(std::filesystem::file_size(path), first_size) << "run " << run;
        EXPECT_EQ(on_disk().deleted_count(), 0u);
    }
    EXPECT_EQ(live_rows(ceg.dir(), "ber2601p.dbf"), first_rows);

    int packed = 0;
    auto size_before = first_size;
    for (int round = 0; round < 4; ++round)
        for (const auto rec : recs) {
            payroll::Szamfejtes s(ceg.ctx, ceg.msg);
            s.honap(1);
            s.megnyitas(rec);
            s.rogzites();
            const auto t = on_disk();
            EXPECT_LE(t.deleted_count(), t.size() - t.deleted_count());
            EXPECT_LE(std::filesystem::file_size(path), 2 * first_size);
            packed += std::filesystem::file_size(path) < size_before;
            size_before = std::filesystem::file_size(path);
            // The store names the first record of the block it wrote.
            const auto er = *s.utolso_tarolas();
            const auto& m = ceg.dir().table("ber2601p.dbf");
            EXPECT_EQ(m.number(er.elso_blokk_rekord, "kod"), c::kBlokkKezdet);
            EXPECT_EQ(m.text(er.elso_blokk_rekord + 1, "megnevezes"),
                      ceg.dir().table("szemely.dbf").text(rec, "adojel"));
            EXPECT_FALSE(m.is_deleted(er.elso_blokk_rekord));
        }
    EXPECT_EQ(packed, 3);  // every fourth store: three replaced blocks are as many as the live ones
    EXPECT_EQ(blokkok(ceg.dir().table("ber2601p.dbf")).size(), 3u);
    EXPECT_EQ(ceg.dir().table("tb26.dbf").live().size(), 3u);
    ASSERT_EQ(havi_futas(ceg.ctx, ceg.msg, 1).tarolt, 3);
    EXPECT_EQ(std::filesystem::file_size(path), first_size);
    EXPECT_EQ(live_rows(ceg.dir(), "ber2601p.dbf"), first_rows);
}

TEST(PayrollFlatRate, HistoryOfTheYearEqualsTheStoredMonths) {
    // The year-so-far lines of a flat-rate employee are read from the latest
    // stored month only; they must equal the sums over every stored month.
    Ceg ceg;
    std::string tipus(22, '0');
    for (int p : {1, 2, 7, 9, 22}) tipus[p - 1] = '1';
    const int bevetel = ceg.katalogus("Bevétel", tipus, "1");
    auto d = Ceg::havi("8000000008", 0);
    d.alkalmaz = 21;
    d.atalany = 45;
    const auto rec = ceg.dolgozo(d);
    const double revenue[] = {0, 900000, 1500000, 2500000, 700000, 3100000};
    for (int m = 1; m <= 5; ++m) {
        ceg.tarol(rec, m, [&](Szamfejtes& s) {
            ModositoBevitel b;
            b.kod = bevetel;
            b.osszeg = revenue[m];
            s.modosito(b);
        });
    }
    // Sums over the stored blocks, read straight from the files.
    double rev = 0, ab = 0, tbp = 0, tba = 0, szp = 0;
    for (int m = 1; m <= 5; ++m) {
        const auto* t = ceg.dir().table_if_exists(honap_fajl(2026, m));
        if (!t) continue;
        for (const auto& b : blokkok(*t))
            for (const auto r : b.rekordok) {
                const std::string s = t->text(r, "megnevezes");
                if (s == "Bevétel") rev += t->number(r, "osszeg");
                if (s.starts_with("Átalány SZJA alap")) ab += t->number(r, "alap");
                if (s == "TB járulék") {
                    tbp += t->number(r, "osszeg");
                    tba += t->number(r, "alap");
                }
                if (s.starts_with("SZJA levonás")) szp += t->number(r, "osszeg");
            }
    }
    EXPECT_EQ(rev, 900000 + 1500000 + 2500000 + 700000 + 3100000);
    TaroltHonapok t(ceg.dir());
    const auto h = t.atalany_elozmeny(2026, 6, "8000000008", 1);
    EXPECT_EQ(h.REV, rev);
    EXPECT_EQ(h.AB, ab);
    EXPECT_EQ(h.TBP, tbp);
    EXPECT_EQ(h.TBA, tba);
    EXPECT_EQ(h.SZP, szp);
    EXPECT_GT(tbp, 0);
}

TEST(PayrollSession, AnotherMonthThatCannotOpenLeavesNoSheetOfTheFormerMonth) {
    Ceg ceg;
    auto d = Ceg::havi("8000000008", 400000);
    d.kilepes = Date{2026, 1, 31};
    const auto rec = ceg.dolgozo(d);
    Szamfejtes s(ceg.ctx, ceg.msg);
    s.honap(1);
    s.megnyitas(rec);
    ASSERT_FALSE(s.lap().empty());
    s.honap(2);  // opens (the frame is empty: not employed in February)
    EXPECT_EQ(s.lap().L(), 0);
    EXPECT_EQ(refusal_of([&] { s.rogzites(); }), "A dolgozó ebban a hónapban nem állt alkalmazásban ");
    // A month that refuses to open: nothing of January's sheet is left to store.
    d.munkaido = "0";
    employees::employee_save(ceg.dir(), rec, d, ceg.msg);
    EXPECT_EQ(refusal_of([&] { s.honap(3); }), "A dolgozó adatainál 0 munkaidő van rögzítve !");
    EXPECT_TRUE(s.lap().empty());
    EXPECT_EQ(refusal_of([&] { s.rogzites(); }), "Először válassza ki a dolgozót");
}

// Another employee who cannot be opened: the sheet of the one opened before
// is gone, so neither "Mutat" nor the store can act on the wrong person.
TEST(PayrollSession, AnotherEmployeeThatCannotOpenLeavesNoSheetOfTheFormer) {
    Ceg ceg;
    const auto elso = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    auto d = Ceg::havi("8000000016", 300000);
    d.munkaido = "0";
    const auto masik = ceg.dolgozo(d);
    Szamfejtes s(ceg.ctx, ceg.msg);
    s.honap(1);
    s.megnyitas(elso);
    ASSERT_FALSE(s.lap().empty());
    EXPECT_EQ(refusal_of([&] { s.megnyitas(masik); }), "A dolgozó adatainál 0 munkaidő van rögzítve !");
    EXPECT_TRUE(s.lap().empty());
    EXPECT_FALSE(s.rekord());
    EXPECT_EQ(refusal_of([&] { s.mutat(); }), "Először válassza ki a dolgozót");
    EXPECT_EQ(refusal_of([&] { s.rogzites(); }), "Először válassza ki a dolgozót");
}

// A file the payroll reads that has gone from an employer with stored
// months is named at opening, and no payroll runs until it is accepted as
// empty: a standing deduction or a year so far must not vanish unnoticed.
TEST(PayrollMissingTables, NamedAtOpeningAndRefusedUntilAccepted) {
    for (const char* fajl : {"levonaso.dbf", "gyerekek.dbf", "csoporto.dbf", "alt_adat.dbf", "tb26.dbf", "ber1.ini"}) {
        SCOPED_TRACE(fajl);
        Ceg ceg;
        const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
        ceg.tarol(rec, 1);
        ceg.ctx.data.reset();
        std::filesystem::remove(ceg.ctx.adat_konyvtar / fajl);
        ceg.msg.clear();
        const auto rep = shell::file_nyitasok(ceg.ctx, ceg.msg);
        EXPECT_EQ(rep.missing, std::vector<std::string>{fajl});
        ASSERT_EQ(ceg.msg.log().size(), 1u);
        EXPECT_NE(ceg.msg.log()[0].text.find(fajl), std::string::npos) << ceg.msg.log()[0].text;
        const std::string elutasitas = refusal_of([&] { havi_futas(ceg.ctx, ceg.msg, 2); });
        EXPECT_NE(elutasitas.find(fajl), std::string::npos) << elutasitas;
        EXPECT_NE(refusal_of([&] { ceg.mutat(rec, 2); }).find(fajl), std::string::npos);
        EXPECT_FALSE(ceg.dir().exists("ber2602p.dbf"));

        ceg.ctx.data.reset();
        shell::file_nyitasok(ceg.ctx, ceg.msg, {.accept_missing_tables = true});
        if (std::string(fajl) == "tb26.dbf") {
            // Without the year so far only January can be stored again.
            EXPECT_EQ(refusal_of([&] { ceg.mutat(rec, 2); }), "Az előző hónap még nincs rögzítve");
        } else {
            EXPECT_EQ(havi_futas(ceg.ctx, ceg.msg, 2).tarolt, 1);
        }
    }
    // A new employer without employees or months has nothing to lose.
    Ceg uj;
    uj.ctx.data.reset();
    std::filesystem::remove(uj.ctx.adat_konyvtar / "levonaso.dbf");
    EXPECT_TRUE(shell::file_nyitasok(uj.ctx, uj.msg).missing.empty());
}

// The stored month read back as typed lines: the rate kept as "18.500" is
// 18.5, a label is found with or without the field's blanks, a code kept as
// text reads as a number.
TEST(PayrollStoredLines, ReadAsTypedLines) {
    Ceg ceg;
    auto d = Ceg::havi("8000000008", 400000);
    d.kedv_tip = "09";
    d.kedv_erv = Date{2030, 1, 1};  // not yet running: no allowance line
    const auto rec = ceg.dolgozo(d);
    ceg.tarol(rec, 1);
    const auto& t = ceg.dir().table("ber2601p.dbf");
    const auto blocks = blokkok(t);
    ASSERT_EQ(blocks.size(), 1u);
    const auto sorok = blokk_sorai(t, blocks[0]);
    const auto tb = std::find_if(sorok.begin(), sorok.end(), [](const TaroltSor& s) { return s.cimke("TB járulék"); });
    ASSERT_NE(tb, sorok.end());
    EXPECT_EQ(t.as_text(tb->rekord(), t.field("szazalek")), "18.500");
    EXPECT_EQ(tb->szazalek(), 18.5);
    EXPECT_EQ(tb->osszeg(), 74000);
    EXPECT_TRUE(tb->jelzo(contract::flag::Levonas));
    EXPECT_EQ(tb->bank(), "10032000-06055819");
    EXPECT_FALSE(tb->cimke("TB járulék kedv."));
    EXPECT_TRUE(std::any_of(sorok.begin(), sorok.end(), [](const TaroltSor& s) { return s.cimke_kezdete("Évi/kivett"); }));
    EXPECT_EQ(sorok[0].kod(), 99);
    EXPECT_TRUE(cimke_egyezik("SZJA      ", "SZJA ")) << "the cafeteria tax label keeps its trailing blank";
    EXPECT_FALSE(cimke_egyezik("SZJA levonás", "SZJA "));
    const auto& sz = ceg.dir().table("szemely.dbf");
    EXPECT_EQ(tarolt_szam(sz, rec, "kedv_tip"), 9);
    EXPECT_EQ(tarolt_szam(sz, rec, "nincs_ilyen"), 0);
}
