// Working days of March 2026 (1 March is a Sunday; 22 weekdays: 2-6, 9-13,
// 16-20, 23-27, 30-31), worked out by hand from the calendar.
#include <gtest/gtest.h>

#include "payroll/working_days.hpp"

using namespace ber;
using namespace ber::payroll;

namespace {
// Each change pairs a day of the month with a code: in these cases 2 turns a Saturday into a
// working day, 7 a weekday into a rest day, and 8 marks a holiday.
MunkanapNaptar march(std::vector<std::pair<int, int>> changes = {}, bool paid = false, int training = 0) {
    MunkanapNaptar n;
    n.ev = 2026;
    n.honap = 3;
    n.valtozasok = std::move(changes);
    n.fizetett_unnep = paid;
    n.kepzesi_napok = training;
    return n;
}
// Employed since well before March with no exit date, so the whole month counts until a case
// changes a field.
MunkanapDolgozo full_time() {
    MunkanapDolgozo d;
    d.belepes = Date{2020, 1, 1};
    d.munkaido = 40;
    d.alkalmaz = 20;
    return d;
}
}  // namespace

TEST(WorkingDays, MonthFrameWithChanges) {
    HonapKeret k = honap_keret(full_time(), march());
    EXPECT_EQ(k.W, 22);
    EXPECT_EQ(k.E, 22);
    EXPECT_EQ(k.F, 1);
    EXPECT_EQ(k.L, 31);
    EXPECT_EQ(k.h, 8);
    EXPECT_EQ(k.H, 176);

    k = honap_keret(full_time(), march({{14, 2}}));  // a working Saturday
    EXPECT_EQ(k.W, 23);
    EXPECT_EQ(k.E, 23);

    k = honap_keret(full_time(), march({{16, 8}}, false));  // Monday holiday, not paid
    EXPECT_EQ(k.W, 21);
    EXPECT_EQ(k.E, 21);
    EXPECT_TRUE(k.fizetett_unnepek.empty());

    // Paid holidays stay in W but leave E: 22 - 2 = 20. Their lines follow the order of the
    // changes, so the 16th comes before the 5th.
    k = honap_keret(full_time(), march({{16, 8}, {5, 8}}, true));  // paid holidays
    EXPECT_EQ(k.W, 22);
    EXPECT_EQ(k.E, 20);
    ASSERT_EQ(k.fizetett_unnepek.size(), 2u);
    EXPECT_EQ(k.fizetett_unnepek[0].megnevezes, "Fiz. ünnep /16-16/");
    EXPECT_EQ(k.fizetett_unnepek[0].tbkod, "1616-1");
    // A one-digit day is padded with a space, keeping the code as wide as "1616-1".
    EXPECT_EQ(k.fizetett_unnepek[1].tbkod, " 5 5-1");
    EXPECT_EQ(k.fizetett_unnepek[1].orak, 8);
    EXPECT_EQ(k.fizetett_unnepek[1].tipus, "1100011010000000000001");

    k = honap_keret(full_time(), march({{20, 7}}));  // a Friday made a rest day
    EXPECT_EQ(k.W, 21);
    EXPECT_EQ(k.E, 21);
}

TEST(WorkingDays, EntryExitTrainingAndHours) {
    MunkanapDolgozo d = full_time();
    // Tuesday the 10th: 4 + 5 + 5 + 2 = 16 weekdays remain; 2-6 and 9 fall outside, and 16 + 6 =
    // 22.
    d.belepes = Date{2026, 3, 10};
    HonapKeret k = honap_keret(d, march());
    EXPECT_EQ(k.E, 16);
    EXPECT_EQ(k.F, 10);
    EXPECT_EQ(k.L, 31);
    EXPECT_EQ(munkanapok_jogviszonyon_kivul(d, march()), 6) << "days 1-9";

    d = full_time();
    d.kilepes = Date{2026, 3, 31};
    EXPECT_EQ(munkanapok_jogviszonyon_kivul(d, march()), 0) << "left on the last day";
    // The exit day itself is still employed, so 23-27 and 30-31 are outside: 7.
    d.kilepes = Date{2026, 3, 20};
    EXPECT_EQ(honap_keret(d, march()).L, 20);
    EXPECT_EQ(munkanapok_jogviszonyon_kivul(d, march()), 7);
    d.belepes = Date{2026, 4, 1};
    d.kilepes.reset();
    EXPECT_EQ(honap_keret(d, march()).F, 0) << "never employed in the month";

    d = full_time();
    // Here training days are taken off the weekdays, 22 - 5 = 17; under code 120 below they alone
    // make up the month.
    d.kepzesi = 1;
    EXPECT_EQ(honap_keret(d, march({}, false, 5)).W, 17);
    d.kepzesi = 0;
    d.alkalmaz = 120;
    k = honap_keret(d, march({}, false, 8));
    EXPECT_EQ(k.W, 8);
    EXPECT_EQ(k.E, 8);
    EXPECT_EQ(honap_keret(d, march()).W, 0) << "a training month without training days";

    EXPECT_EQ(napi_orak(36), 7);
    EXPECT_EQ(napi_orak(30), 6);
    EXPECT_EQ(napi_orak(0), 0);
}

TEST(WorkingDays, CounterOfADayRange) {
    // 16-20: five weekdays; a paid holiday on the 16th already on the sheet.
    EXPECT_EQ(munkanap_szamlalo(march({{16, 8}}, true), 16, 20, 40, {16}).napok, 4);
    EXPECT_EQ(munkanap_szamlalo(march({{16, 8}}, false), 16, 20, 40).napok, 4);
    // Hours come from the unrounded 7.2 a day; using the rounded 7 of napi_orak would give 42.
    const NapSzam s = munkanap_szamlalo(march({{14, 2}}), 9, 15, 36);
    EXPECT_EQ(s.napok, 6) << "five weekdays and the working Saturday";
    EXPECT_EQ(s.orak, 43) << "6 x 36 / 5 = 43.2";
    EXPECT_EQ(munkanap_szamlalo(march({{14, 8}}), 14, 15, 40).napok, 0) << "a weekend holiday never counts below 0";
}
