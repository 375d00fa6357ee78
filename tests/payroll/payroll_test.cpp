// The payroll of one employee and month: opening, absences, modifiers,
// the computation's rules, storing and deleting.
#include <gtest/gtest.h>

#include "payroll_fixture.hpp"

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
