// Worked payroll examples: every expected figure below is worked out by hand
// from the payroll rules, with the arithmetic beside it, so that the engine
// is checked against an independent calculation.
//
// Common ground of the examples (unless a case says otherwise):
// - code 20 (employment): TB contribution 18.5 %, social contribution tax
//   13 %, income tax 15 %, no pension contribution, income tax withheld;
// - minimum wage M = 322800, part-time floor P30 = Rnd(322800 / 100 x 30)
//   = 96840, gross average wage cap of the under-25 allowance 693700,
//   sick-leave pay 70 %, holiday and paid-holiday pay 100 %;
// - January 2026 has 22 weekdays (1-2, 5-9, 12-16, 19-23, 26-30),
//   February 2026 has 20 (2-6, 9-13, 16-20, 23-27);
// - the time wage of a monthly-paid employee is Rnd(wage / W x E); it is
//   the whole wage in a full month;
// - net pay = paid-out lines - TB contribution - income tax; in cash the
//   remainder r = net - Rnd(net / 5) x 5 goes to "Kerekites".
#include <gtest/gtest.h>

#include <algorithm>

#include "payroll_fixture.hpp"
#include "reference/calendar.hpp"

using namespace ber;
using namespace ber::payroll;
using test::Ceg;
using test::osszeg;
using test::van_sor;

namespace {

constexpr const char* kAdojel = "8000000008";

// A catalogue entry's flag string with the given positions (1-based) set.
std::string flags(std::initializer_list<int> positions) {
    std::string t(22, '0');
    for (int p : positions) t[static_cast<std::size_t>(p - 1)] = '1';
    return t;
}

// Cell `c` of the line `szoveg`.
std::string cell_of(const HaviLap& lap, const std::string& szoveg, int c) { return test::cella(lap, szoveg, c); }

// An absence over whole days; days and hours as the screen fills them.
KiesoBevitel kieso(const char* fajta, int tol, int ig) {
    KiesoBevitel k;
    k.fajta = fajta;
    k.tol = tol;
    k.ig = ig;
    return k;
}

}  // namespace

// 1. Monthly wage, full month, paid in cash.
TEST(WorkedExamples, MonthlyWageFullMonthInCash) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 351234));
    const HaviLap lap = ceg.mutat(rec, 1);

    EXPECT_EQ(lap.W(), 22);                                   // weekdays of January 2026
    EXPECT_EQ(osszeg(lap, "Idöbér"), 351234);                 // Rnd(351234 / 22 x 22)
    EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 351234);
    EXPECT_EQ(osszeg(lap, "SZJA számítási alap"), 351234);
    EXPECT_EQ(osszeg(lap, "SZJA levonás"), 52685);            // 351234 x 15 % = 52685.1
    EXPECT_EQ(osszeg(lap, "TB járulék"), 64978);              // 351234 x 18.5 % = 64978.29
    EXPECT_EQ(osszeg(lap, "Szoc.adó alap"), 351234);
    EXPECT_EQ(osszeg(lap, "Szociális hoz. adó"), 45660);      // 351234 x 13 % = 45660.42
    // net 351234 - 64978 - 52685 = 233571; Rnd(233571 / 5) x 5 = 233570
    EXPECT_EQ(osszeg(lap, "Kerekites"), 1);
    EXPECT_EQ(osszeg(lap, "Fizetendö"), 233570);
}

// 2. Hourly wage: hourly rate 2150, 8 hours a day, two days of holiday.
TEST(WorkedExamples, HourlyWageWithHoliday) {
    Ceg ceg;
    auto d = Ceg::havi(kAdojel, 2150);
    d.bertipus = "Órabér";
    const auto rec = ceg.dolgozo(d);
    const HaviLap lap = ceg.mutat(rec, 1, [](Szamfejtes& s) {
        s.kieso_ido(kieso("-3 - Szabadság", 12, 13));  // Mon-Tue: 2 days, 2 x 40 / 5 = 16 hours
    });

    // H = 8 x 22 = 176 hours; employed hours 176 - 16 = 160.
    EXPECT_EQ(cell_of(lap, "Idöbér", cella::Orak), "160");
    EXPECT_EQ(osszeg(lap, "Idöbér"), 344000);                 // 160 x 2150
    EXPECT_EQ(osszeg(lap, "Szabadság /12-13/"), 34400);       // 16 h x 2150 at 100 %
    // gross 344000 + 34400 = 378400 (= 176 x 2150)
    EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 378400);
    EXPECT_EQ(osszeg(lap, "TB járulék"), 70004);              // 378400 x 18.5 % = 70004
    EXPECT_EQ(osszeg(lap, "SZJA levonás"), 56760);            // 378400 x 15 %
    // net 378400 - 70004 - 56760 = 251636 -> 251635 in cash
    EXPECT_EQ(osszeg(lap, "Kerekites"), 1);
    EXPECT_EQ(osszeg(lap, "Fizetendö"), 251635);
}

// 3. Part-time (20 hours a week, 4 hours a day): the social contribution
// tax base is at least 30 % of the minimum wage, reduced in proportion to
// the working days outside the employment.
TEST(WorkedExamples, PartTimeSocialContributionFloor) {
    struct Eset {
        int belepes_nap;
        double alapber;
        const char* orak;
        double idober, tb, szoc_alap, szocho;
    };
    const Eset esetek[] = {
        // full month, 22 x 4 = 88 hours; 90000 < 96840, so the floor applies:
        // TB 90000 x 18.5 % = 16650; tax 96840 x 13 % = 12589.2
        {1, 90000, "88", 90000, 16650, 96840, 12589},
        // entry on Monday the 12th: 15 days employed (60 hours), 7 weekdays
        // before (1, 2, 5-9). Idöbér Rnd(90000 / 22 x 15) = Rnd(61363.64) = 61364;
        // floor Rnd(96840 - 96840 / 22 x 7) = Rnd(66027.27) = 66027 > 61364;
        // TB 61364 x 18.5 % = 11352.34; tax 66027 x 13 % = 8583.51
        {12, 90000, "60", 61364, 11352, 66027, 8584},
        // above the floor: the wage itself; 150000 x 13 % = 19500
        {1, 150000, "88", 150000, 27750, 150000, 19500},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(testing::Message() << "entry day " << e.belepes_nap << ", wage " << e.alapber);
        Ceg ceg;
        auto d = Ceg::havi(kAdojel, e.alapber);
        d.munkaido = "20";
        d.belepes = Date{2026, 1, e.belepes_nap};
        const auto rec = ceg.dolgozo(d);
        const HaviLap lap = ceg.mutat(rec, 1);
        EXPECT_EQ(cell_of(lap, "Idöbér", cella::Orak), e.orak);
        EXPECT_EQ(osszeg(lap, "Idöbér"), e.idober);
        EXPECT_EQ(osszeg(lap, "TB járulék"), e.tb);
        EXPECT_EQ(osszeg(lap, "Szoc.adó alap"), e.szoc_alap);
        EXPECT_EQ(osszeg(lap, "Szociális hoz. adó"), e.szocho);
    }
}

// 4. Entry in mid-February: the first month of the employee needs no
// stored January.
TEST(WorkedExamples, EntryInMidMonth) {
    Ceg ceg;
    auto d = Ceg::havi(kAdojel, 456789);
    d.belepes = Date{2026, 2, 11};  // Wednesday
    const auto rec = ceg.dolgozo(d);
    const HaviLap lap = ceg.mutat(rec, 2);

    EXPECT_EQ(lap.W(), 20);
    EXPECT_EQ(lap.F(), 11);
    EXPECT_EQ(lap.L(), 28);
    // employed weekdays: 11-13, 16-20, 23-27 = 13
    EXPECT_EQ(cell_of(lap, "Idöbér", cella::Napok), "13");
    EXPECT_EQ(osszeg(lap, "Idöbér"), 296913);                 // 456789 / 20 x 13 = 296912.85
    EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 296913);
    EXPECT_EQ(osszeg(lap, "TB járulék"), 54929);              // 296913 x 18.5 % = 54928.905
    EXPECT_EQ(osszeg(lap, "SZJA levonás"), 44537);            // 296913 x 15 % = 44536.95
    EXPECT_EQ(osszeg(lap, "Szociális hoz. adó"), 38599);      // 296913 x 13 % = 38598.69
    // net 296913 - 54929 - 44537 = 197447; Rnd(39489.4) x 5 = 197445
    EXPECT_EQ(osszeg(lap, "Kerekites"), 2);
    EXPECT_EQ(osszeg(lap, "Fizetendö"), 197445);
}

// 5. Sick leave crossing the yearly quota. Entry on 1 January 2026 gives
// the quota Trunc(15 / 365 x 364 + 1) = Trunc(15.96) = 15 days. January uses
// 10 days, so February's sickness of 10 days splits 5 / 5.
TEST(WorkedExamples, SickLeaveCrossesTheQuota) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 440000));

    const HaviLap jan = ceg.tarol(rec, 1, [](Szamfejtes& s) {
        s.kieso_ido(kieso("11 - Táppénz", 5, 16));  // 5-9, 12-16: 10 working days
    });
    // 0 + 10 <= 15: all sick leave. Share Rnd(10 x 440000 / 22 + 0.001) = 200000, at 70 %.
    EXPECT_EQ(osszeg(jan, "Betegszabadság /5-16/"), 140000);
    EXPECT_EQ(osszeg(jan, "Idöbér"), 240000);                 // 440000 / 22 x 12
    EXPECT_FALSE(van_sor(jan, "Táppénz /5-16/"));

    const HaviLap feb = ceg.mutat(rec, 2, [](Szamfejtes& s) {
        s.kieso_ido(kieso("11 - Táppénz", 9, 20));  // 9-13, 16-20: 10 working days
    });
    // 10 used + 5 more reach 15 on Friday the 13th.
    EXPECT_EQ(cell_of(feb, "Betegszabadság /9-13/", cella::Napok), "5");
    // Rnd(440000 / 20 x 5) = 110000 at 70 % = 77000
    EXPECT_EQ(osszeg(feb, "Betegszabadság /9-13/"), 77000);
    // sick pay runs from the day after the quota ran out (Saturday the 14th):
    // the remaining 10 - 5 = 5 working days, unpaid by the employer
    EXPECT_EQ(cell_of(feb, "Táppénz /14-20/", cella::Napok), "5");
    EXPECT_EQ(osszeg(feb, "Táppénz /14-20/"), 0);
    EXPECT_EQ(osszeg(feb, "Idöbér"), 220000);                 // 440000 / 20 x 10
    // bases 220000 + 77000 = 297000
    EXPECT_EQ(osszeg(feb, "SZJA számítási alap"), 297000);
    EXPECT_EQ(osszeg(feb, "TB járulék"), 54945);              // 297000 x 18.5 %
    EXPECT_EQ(osszeg(feb, "SZJA levonás"), 44550);            // 297000 x 15 %
    EXPECT_EQ(osszeg(feb, "Fizetendö"), 197505);              // 297000 - 54945 - 44550
}

// 6. A public holiday on Thursday 1 January: with unpaid holidays it only
// removes a working day; with paid holidays it stays a working day and is
// paid as a holiday line of one day's wage.
TEST(WorkedExamples, PublicHolidayPaidOrNot) {
    struct Eset {
        const char* fiz_unnep;
        double W, idober, unnep;  // unnep < 0: no holiday line
    };
    const Eset esetek[] = {
        // W = 22 - 1 = 21 = E: Idöbér Rnd(430000 / 21 x 21)
        {"N", 21, 430000, -1},
        // W = 22, E = 21: Idöbér Rnd(430000 / 22 x 21) = Rnd(410454.55) = 410455;
        // holiday Rnd(430000 / 22) = Rnd(19545.45) = 19545 at 100 %
        {"I", 22, 410455, 19545},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.fiz_unnep);
        Ceg ceg;
        reference::munkanap_rogzites(ceg.dir(), Date{2026, 1, 1}, 8);
        ceg.ini(shell::cfg::kBeallitasok, "fiz.ünnep=", e.fiz_unnep);
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 430000));
        const HaviLap lap = ceg.mutat(rec, 1);
        EXPECT_EQ(lap.W(), e.W);
        EXPECT_EQ(cell_of(lap, "Idöbér", cella::Napok), "21");
        EXPECT_EQ(osszeg(lap, "Idöbér"), e.idober);
        if (e.unnep < 0) {
            EXPECT_FALSE(van_sor(lap, "Fiz. ünnep /1-1/"));
        } else {
            EXPECT_EQ(osszeg(lap, "Fiz. ünnep /1-1/"), e.unnep);
            EXPECT_EQ(cell_of(lap, "Fiz. ünnep /1-1/", cella::Orak), "8");
        }
        // either way the month's gross is the wage: 410455 + 19545 = 430000
        EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 430000);
        EXPECT_EQ(osszeg(lap, "TB járulék"), 79550);          // 430000 x 18.5 %
    }
}

// 7. Family allowance larger than the income tax base: the base is used up
// first, 15 % of the rest is credited against the TB contribution, at most
// the whole contribution.
TEST(WorkedExamples, FamilyAllowanceWithTbCredit) {
    struct Eset {
        double alapber, csaladi;
        double szja_resze, tb, tb_kedv, fizetendo;
    };
    const Eset esetek[] = {
        // base 400000 < 450000: "SZJA része" 400000, 50000 left;
        // credit 50000 x 15 % = 7500 < TB 400000 x 18.5 % = 74000;
        // net 400000 - 74000 - 0 + 7500 = 333500
        {400000, -450000, 400000, 74000, -7500, 333500},
        // base 200000: 400000 left, 400000 x 15 % = 60000 > TB 200000 x 18.5 % = 37000,
        // so the credit is the whole contribution; net 200000 - 37000 + 37000
        {200000, -600000, 200000, 37000, -37000, 200000},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(testing::Message() << "wage " << e.alapber << ", allowance " << e.csaladi);
        Ceg ceg;
        const int kod = ceg.katalogus("Családi kedvezmény", flags({18}), "-1");
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, e.alapber));
        const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = kod;
            m.osszeg = e.csaladi;
            s.modosito(m);
        });
        EXPECT_EQ(osszeg(lap, "Családi kedvezmény SZJA része"), e.szja_resze);
        EXPECT_EQ(osszeg(lap, "SZJA számítási alap"), 0);
        EXPECT_EQ(osszeg(lap, "SZJA levonás"), 0);
        EXPECT_EQ(osszeg(lap, "TB járulék"), e.tb);
        EXPECT_EQ(osszeg(lap, "TB járulék kedv."), e.tb_kedv);
        EXPECT_EQ(osszeg(lap, "Fizetendö"), e.fizetendo);
    }
}

// 8. Under-25 allowance: the tax base is exempt up to the gross average
// wage (693700).
TEST(WorkedExamples, Under25AllowanceCap) {
    struct Eset {
        double alapber, kedv, szja_alap, szja, fizetendo;
    };
    const Eset esetek[] = {
        // 500000 < 693700: all exempt; net 500000 - 92500 (18.5 %) = 407500
        {500000, -500000, 0, 0, 407500},
        // 800000 - 693700 = 106300 taxed, x 15 % = 15945;
        // net 800000 - 148000 - 15945 = 636055
        {800000, -693700, 106300, 15945, 636055},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.alapber);
        Ceg ceg;
        auto d = Ceg::havi(kAdojel, e.alapber);
        d.szul_datum = Date{2003, 3, 3};  // 22 on 1 January 2026
        d.szjament = 2;
        const auto rec = ceg.dolgozo(d);
        const HaviLap lap = ceg.mutat(rec, 1);
        EXPECT_EQ(osszeg(lap, "25 év alatti kedv."), e.kedv);
        EXPECT_EQ(osszeg(lap, "SZJA számítási alap"), e.szja_alap);
        EXPECT_EQ(osszeg(lap, "SZJA levonás"), e.szja);
        EXPECT_EQ(osszeg(lap, "Fizetendö"), e.fizetendo);
    }
}

// 9. A KIVA employer: instead of the social contribution tax, 10 % KIVA on
// the base as summed from the lines (no part-time floor).
TEST(WorkedExamples, KivaEmployer) {
    struct Eset {
        const char* munkaido;
        double alapber, kiva, tb;
    };
    const Eset esetek[] = {
        // 412345 x 10 % = 41234.5, the half goes up; TB 412345 x 18.5 % = 76283.825
        {"40", 412345, 41235, 76284},
        // 90000 x 10 %, the 96840 floor does not apply; TB 90000 x 18.5 %
        {"20", 90000, 9000, 16650},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.alapber);
        Ceg ceg("I");
        auto d = Ceg::havi(kAdojel, e.alapber);
        d.munkaido = e.munkaido;
        const auto rec = ceg.dolgozo(d);
        const HaviLap lap = ceg.tarol(rec, 1);
        EXPECT_EQ(osszeg(lap, "KIVA alap(havi)"), e.alapber);
        EXPECT_EQ(osszeg(lap, "Fizetendő KIVA (havi)"), e.kiva);
        EXPECT_FALSE(van_sor(lap, "Szociális hoz. adó"));
        EXPECT_FALSE(van_sor(lap, "Szoc.adó alap"));
        EXPECT_EQ(osszeg(lap, "TB járulék"), e.tb);
        // The yearly record keeps the employer's tax base, here the KIVA base.
        const auto& tb = ceg.dir().table("tb26.dbf");
        ASSERT_EQ(tb.live().size(), 1u);
        EXPECT_EQ(tb.number(tb.live()[0], "szocalap"), e.alapber);
        EXPECT_EQ(tb.number(tb.live()[0], "o_szocalap"), e.alapber);
    }
}

// 10. A flat-rate (45 % cost) individual entrepreneur with a revenue of
// 3000000 in January and February. The yearly tax-free part is
// Rnd(322800 x 0.5 x 12) = 1936800.
TEST(WorkedExamples, FlatRateTaxFreePartOverTwoMonths) {
    Ceg ceg;
    const int bevetel = ceg.katalogus("Bevétel", flags({1, 2, 7, 9, 22}), "1");
    auto d = Ceg::havi(kAdojel, 0);
    d.alkalmaz = 21;
    d.atalany = 45;
    const auto rec = ceg.dolgozo(d);
    auto bevetel_3m = [&](Szamfejtes& s) {
        ModositoBevitel m;
        m.kod = bevetel;
        m.osszeg = 3000000;
        s.modosito(m);
    };

    // January: cost 3000000 x 45 % = 1350000, income 1650000 < 1936800: no tax.
    const HaviLap jan = ceg.tarol(rec, 1, bevetel_3m);
    EXPECT_EQ(osszeg(jan, "Figyelembe vett átalány 45 %"), 1350000);
    EXPECT_EQ(osszeg(jan, "Átalány SZJA alap (csökkentett)"), 1650000);  // 1650000 - 0
    EXPECT_EQ(osszeg(jan, "SZJA számítási alap"), 0);
    EXPECT_EQ(osszeg(jan, "TB járulék"), 0);
    EXPECT_EQ(osszeg(jan, "Fizetendö"), 0);

    // February: 1650000 so far + 1650000 = 3300000; taxed 3300000 - 1936800 = 1363200.
    const HaviLap feb = ceg.mutat(rec, 2, bevetel_3m);
    EXPECT_EQ(osszeg(feb, "----Bevétel"), 3000000);                      // January's revenue
    EXPECT_EQ(osszeg(feb, "Statisztikai bér"), 1650000);                 // 3000000 - 1350000
    EXPECT_EQ(osszeg(feb, "Átalány SZJA alap (csökkentett)"), 286800);   // 1650000 - 1363200
    EXPECT_EQ(osszeg(feb, "SZJA számítási alap"), 1363200);
    EXPECT_EQ(osszeg(feb, "SZJA levonás"), 204480);                      // 1363200 x 15 %
    EXPECT_EQ(osszeg(feb, "TB járulék"), 252192);                        // 1363200 x 18.5 %
    EXPECT_EQ(osszeg(feb, "Szociális hoz. adó"), 177216);                // 1363200 x 13 %
    EXPECT_EQ(osszeg(feb, "Fizetendö"), 0);
}

// 11. Code 41 (other work relationship, no weekly hours) with a 30 % cost
// ratio: every base drops by 30 %.
TEST(WorkedExamples, Code41WithCostRatio) {
    Ceg ceg;
    auto d = Ceg::havi(kAdojel, 234567);
    d.alkalmaz = 41;
    d.munkaido = "0";
    d.koltseg = "30";
    const auto rec = ceg.dolgozo(d);
    const HaviLap lap = ceg.mutat(rec, 1);

    EXPECT_EQ(osszeg(lap, "Idöbér"), 234567);
    EXPECT_EQ(osszeg(lap, "Figyelembe vett költség 30 %"), 70370);  // 234567 x 30 % = 70370.1
    // bases 234567 - 70370 = 164197
    EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 164197);
    EXPECT_EQ(osszeg(lap, "SZJA számítási alap"), 164197);
    EXPECT_EQ(osszeg(lap, "SZJA levonás"), 24630);                  // 164197 x 15 % = 24629.55
    EXPECT_EQ(osszeg(lap, "TB járulék"), 30376);                    // 164197 x 18.5 % = 30376.445
    EXPECT_EQ(osszeg(lap, "Szociális hoz. adó"), 21346);            // 164197 x 13 % = 21345.61
    // net 234567 - 30376 - 24630 = 179561 -> 179560
    EXPECT_EQ(osszeg(lap, "Kerekites"), 1);
    EXPECT_EQ(osszeg(lap, "Fizetendö"), 179560);
}

// 12. Commission by a progressive scale (0-100000 at 5 %, 100000-200000 at
// 10 %, 200000-500000 at 12 %) on top of a 300000 monthly wage.
TEST(WorkedExamples, CommissionScale) {
    struct Eset {
        double forgalom, jutalek, tb;
    };
    const Eset esetek[] = {
        // (150000 - 100000) x 10 % + 100000 x 5 % = 5000 + 5000;
        // TB (300000 + 10000) x 18.5 % = 57350
        {150000, 10000, 57350},
        // (345678 - 200000) x 12 % = 17481.36 -> 17481, + 10000 + 5000 = 32481;
        // TB 332481 x 18.5 % = 61508.985 -> 61509
        {345678, 32481, 61509},
        // capped at 500000: 300000 x 12 % + 10000 + 5000 = 51000;
        // TB 351000 x 18.5 % = 64935
        {600000, 51000, 64935},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.forgalom);
        Ceg ceg;
        reference::save_jutalek(ceg.dir(), 80, "Értékesítési jutalék",
                                {{0, 100000, "5"}, {100000, 200000, "10"}, {200000, 500000, "12"}});
        const auto lista = reference::bermodosito_lista(ceg.dir().table_if_exists(reference::kCsoportoFile));
        const auto it = std::find_if(lista.begin(), lista.end(), [](const auto& t) { return t.szaz_kod == 80; });
        ASSERT_NE(it, lista.end());
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 300000));
        const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = it->kod;
            m.osszeg = e.forgalom;
            s.modosito(m);
        });
        EXPECT_EQ(osszeg(lap, "Értékesítési jutalék"), e.jutalek);
        EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 300000 + e.jutalek);
        EXPECT_EQ(osszeg(lap, "TB járulék"), e.tb);
    }
}

// 13. An attachment of the net pay by percentage, with a minimum of 5000 and
// a maximum of 20000. Wage 387654: TB 387654 x 18.5 % = 71715.99 -> 71716,
// tax 387654 x 15 % = 58148.1 -> 58148, net 387654 - 71716 - 58148 = 257790.
TEST(WorkedExamples, PercentageOfNetWithBounds) {
    struct Eset {
        double szazalek, levonas, fizetendo;
    };
    const Eset esetek[] = {
        {5, 12890, 244900},   // 257790 x 5 % = 12889.5 (+0.001) -> 12890, within the bounds
        {10, 20000, 237790},  // 25779 above the maximum
        {1, 5000, 252790},    // 2577.9 below the minimum
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.szazalek);
        Ceg ceg;
        const int kod = ceg.katalogus("Letiltás", flags({}), "", "5", 32, "5000", "20000");
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 387654));
        const HaviLap lap = ceg.mutat(rec, 1, [&](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = kod;
            m.szazalek = e.szazalek;
            s.modosito(m);
        });
        EXPECT_EQ(osszeg(lap, "TB járulék"), 71716);
        EXPECT_EQ(osszeg(lap, "SZJA levonás"), 58148);
        EXPECT_EQ(osszeg(lap, "Letiltás"), e.levonas);
        EXPECT_EQ(osszeg(lap, "Fizetendö"), e.fizetendo);
    }
}

// 14. Paying out: cash rounded to 5 forints both ways, none when already
// round, and a transfer paid to the forint.
TEST(WorkedExamples, CashRoundingAndTransfer) {
    struct Eset {
        double alapber;
        const char* bankszamla;
        double net, kerekites, fizetendo;  // kerekites 0: no line
    };
    const Eset esetek[] = {
        // TB 55500.37 -> 55500, tax 45000.3 -> 45000; net 199502; 39900.4 -> 199500
        {300002, "", 199502, 2, 199500},
        // TB 55500.925 -> 55501, tax 45000.75 -> 45001; net 199503; 39900.6 -> 199505
        {300005, "", 199503, -2, 199505},
        // TB 55501.295 -> 55501, tax 45001.05 -> 45001; net 199505
        {300007, "", 199505, 0, 199505},
        // by transfer: the whole net 199502, nothing left to pay in cash
        {300002, "11773016-11111018", 199502, 0, 0},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(testing::Message() << e.alapber << " " << e.bankszamla);
        Ceg ceg;
        auto d = Ceg::havi(kAdojel, e.alapber);
        d.bankszamla = e.bankszamla;
        const auto rec = ceg.dolgozo(d);
        const HaviLap lap = ceg.mutat(rec, 1);
        if (e.kerekites != 0) {
            EXPECT_EQ(osszeg(lap, "Kerekites"), e.kerekites);
        } else {
            EXPECT_FALSE(van_sor(lap, "Kerekites"));
        }
        if (*e.bankszamla) {
            EXPECT_EQ(osszeg(lap, std::string("Utalás ") + e.bankszamla), e.net);
        }
        EXPECT_EQ(osszeg(lap, "Fizetendö"), e.fizetendo);
    }
}

// 15. A three-month working-time frame from January: +10 hours in January,
// 6 hours under the norm in February, +11 in March; the settlement at the
// frame's end pays the balance, 10 - 6 + 11 = 15 hours.
TEST(WorkedExamples, WorkingTimeFrameAboveAndBelowTheNorm) {
    Ceg ceg;
    auto d = Ceg::havi(kAdojel, 400000);
    d.midokeret_honap = "3";
    d.midokeret_kezdet = Date{2026, 1, 1};
    const auto rec = ceg.dolgozo(d);
    auto egyenleg = [](double orak) {
        return [orak](Szamfejtes& s) {
            KiesoBevitel k;
            k.fajta = "-2 - Munkaidőkeret havi egyenleg";
            k.orak = orak;
            s.kieso_ido(k);
        };
    };
    const HaviLap jan = ceg.tarol(rec, 1, egyenleg(10));
    EXPECT_FALSE(van_sor(jan, "Munkaidőkeret elszámolás"));
    EXPECT_EQ(osszeg(jan, "Havi munkaidőkeret egyenleg"), 0);  // the balance itself is not paid
    const HaviLap feb = ceg.tarol(rec, 2, egyenleg(-6));         // under the norm: accepted
    EXPECT_EQ(cell_of(feb, "Havi munkaidőkeret egyenleg", cella::Orak), "-6");

    const HaviLap mar = ceg.tarol(rec, 3, egyenleg(11));
    // March: W = 22, H = 22 x 8 = 176; hourly rate 400000 / 176 = 2272.7273;
    // 15 x 2272.7273 = 34090.9095 -> 34091.
    EXPECT_EQ(cell_of(mar, "Munkaidőkeret elszámolás", cella::Orak), "15");
    EXPECT_EQ(cell_of(mar, "Munkaidőkeret elszámolás", cella::Alap), "2272.7273");
    EXPECT_EQ(osszeg(mar, "Munkaidőkeret elszámolás"), 34091);

    // The yearly records carry the balance: 10, 4, then 0 after the settlement.
    const auto& tb = ceg.dir().table("tb26.dbf");
    std::vector<double> egyenlegek;
    for (const auto r : tb.live()) egyenlegek.push_back(tb.number(r, "midokeret"));
    EXPECT_EQ(egyenlegek, (std::vector<double>{10, 4, 0}));
}

// 16. Child-care benefit (code 22) in a month: the paid holidays stop being
// working days, once each, and without a paid holiday the month keeps its
// working days.
TEST(WorkedExamples, ChildCareBenefitAndPaidHolidays) {
    {
        // No holiday line: W stays 22, E = 22 - 5 = 17;
        // Idöbér Rnd(420000 / 22 x 17) = Rnd(324545.45) = 324545.
        Ceg ceg;
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 420000));
        const HaviLap lap =
            ceg.mutat(rec, 1, [](Szamfejtes& s) { s.kieso_ido(kieso("22 - Gyermekgonozási díj", 26, 30)); });
        EXPECT_EQ(lap.W(), 22);
        EXPECT_EQ(osszeg(lap, "Idöbér"), 324545);
    }
    {
        // Paid holiday on 1 January: W = 22, E = 21. The first benefit clears
        // the holiday: W = 21, H = 21 x 8 = 168, E = 21 - 5 = 16; a second one
        // finds no holiday left: W stays 21, E = 16 - 5 = 11;
        // Idöbér Rnd(420000 / 21 x 11) = 220000.
        Ceg ceg;
        reference::munkanap_rogzites(ceg.dir(), Date{2026, 1, 1}, 8);
        ceg.ini(shell::cfg::kBeallitasok, "fiz.ünnep=", "I");
        const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 420000));
        Szamfejtes s(ceg.ctx, ceg.msg);
        s.honap(1);
        s.megnyitas(rec);
        s.kieso_ido(kieso("22 - Gyermekgonozási díj", 26, 30));
        EXPECT_EQ(s.lap().W(), 21);
        EXPECT_EQ(s.lap().H(), 168);
        EXPECT_EQ(cell_of(s.lap(), "Fiz. ünnep /1-1/", cella::Alap), "0");
        s.kieso_ido(kieso("23 - Gyermekgondozási segély", 19, 23));
        EXPECT_EQ(s.lap().W(), 21);
        const HaviLap lap = s.mutat();
        EXPECT_EQ(osszeg(lap, "Idöbér"), 220000);
        EXPECT_EQ(osszeg(lap, "Fiz. ünnep /1-1/"), 0);
    }
}

// 17. Hours follow days by one rounding: an hourly-paid employee at 36
// hours a week (7.2 a day), rate 2000, ten days of holiday (5-16 January).
TEST(WorkedExamples, HoursOfAShortWeekRoundedOnce) {
    Ceg ceg;
    auto d = Ceg::havi(kAdojel, 2000);
    d.bertipus = "Órabér";
    d.munkaido = "36";
    const auto rec = ceg.dolgozo(d);
    const HaviLap lap = ceg.mutat(rec, 1, [](Szamfejtes& s) { s.kieso_ido(kieso("-3 - Szabadság", 5, 16)); });
    EXPECT_EQ(lap.H(), 158);                                         // Rnd(22 x 7.2) = Rnd(158.4)
    EXPECT_EQ(cell_of(lap, "Szabadság /5-16/", cella::Orak), "72");  // Rnd(10 x 7.2)
    EXPECT_EQ(cell_of(lap, "Idöbér", cella::Orak), "86");            // 158 - 72 = Rnd(12 x 7.2)
    EXPECT_EQ(osszeg(lap, "Idöbér"), 172000);                        // 86 x 2000
    EXPECT_EQ(osszeg(lap, "Szabadság /5-16/"), 144000);              // 72 x 2000 at 100 %
    EXPECT_EQ(osszeg(lap, "Statisztikai bér"), 316000);              // the month's 158 hours
}

// 18. Percentage bases named by the catalogue's base codes. January: wage
// 400000 (Idöbér: flags 1, 2, 7, 9, 22), a supplement of 50000 (flags 2,
// 5, 7, 9) and a bonus of 30000 (flags 1, 7, 9, 22); each 10 % deduction
// below takes its base from its code.
TEST(WorkedExamples, PercentageBaseCodes) {
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi(kAdojel, 400000));
    const int potlek = ceg.katalogus("Pótlék", flags({2, 5, 7, 9}), "50000");
    const int jutalom = ceg.katalogus("Jutalom", flags({1, 7, 9, 22}), "30000");
    struct Eset {
        int szaz_kod;
        const char* nev;
        double osszeg;
    };
    const Eset esetek[] = {
        {4, "Munkaadói alapból", 45000},  // social contribution tax base: 400000 + 50000
        {22, "TB alapból", 43000},        // TB contribution base: 400000 + 30000
        {23, "Bruttóból", 48000},         // paid out: 400000 + 50000 + 30000
        {31, "Alapbérből", 40000},        // the base wage
    };
    std::vector<int> kodok;
    for (const auto& e : esetek) kodok.push_back(ceg.katalogus(e.nev, flags({8}), "", "10", e.szaz_kod));
    auto felvesz = [](int kod) {
        return [kod](Szamfejtes& s) {
            ModositoBevitel m;
            m.kod = kod;
            s.modosito(m);
        };
    };
    const HaviLap jan = ceg.tarol(rec, 1, [&](Szamfejtes& s) {
        felvesz(potlek)(s);
        felvesz(jutalom)(s);
        for (const int k : kodok) felvesz(k)(s);
    });
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev);
        EXPECT_EQ(osszeg(jan, e.nev), e.osszeg);
    }
    // Base 30, the average daily pay: January's statistical wage 480000 over
    // its 22 days, Rnd(21818.18) = 21818; 10 % = Rnd(2181.8) = 2182.
    const int atlag = ceg.katalogus("Átlagbérből", flags({8}), "", "10", 30);
    const HaviLap feb = ceg.mutat(rec, 2, felvesz(atlag));
    EXPECT_EQ(cell_of(feb, "Átlagbérből", cella::Alap), "21818");
    EXPECT_EQ(osszeg(feb, "Átlagbérből"), 2182);
}
