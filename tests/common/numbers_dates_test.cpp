/*
 * Pins down the number and date helpers at their edges: exact halves, negative zero, values beyond
 * int, days that do not exist. The tests keep apart the ways bad input is answered: sstrtofloat
 * throws ConversionError, whole_number refuses and names the field, parse_date returns no value,
 * and number_or_zero and int_or_zero give 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "common/numbers.hpp"

using namespace ber;

TEST(Rnd, NearestWithExactHalvesToEven) {
    const struct { double in, out; } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},      {3.5, 4},     {-0.5, -0},    {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {1234.5, 1234}, {1235.5, 1236}, {-7.2, -7}, {99999.49, 99999},
    };
    // 0.0 and -0.0 compare equal, so the row for -0.5 does not fix the sign of the zero.
    for (const auto& c : cases) EXPECT_EQ(Rnd(c.in), c.out) << c.in;
    // The nudge the payroll formulas add turns an exact half upward.
    EXPECT_EQ(Rnd(2.5 + 0.0001), 3);
    EXPECT_EQ(rnd_forint(184999.5), 185000);
}

TEST(Sstrtofloat, ReadsPointDecimalsAndRefusesTheRest) {
    EXPECT_DOUBLE_EQ(sstrtofloat("18.5"), 18.5);
    EXPECT_DOUBLE_EQ(sstrtofloat(" -3 "), -3);
    EXPECT_DOUBLE_EQ(sstrtofloat("+.25"), 0.25);
    EXPECT_DOUBLE_EQ(sstrtofloat("1E3"), 1000);
    // Among these are texts that C's strtod would take whole, such as "inf" and "0x10", or up to
    // the first odd character, such as "18,5" read as 18.
    for (const char* bad : {"", "18,5", "abc", "1.2.3", "inf", "nan", "0x10", "1e", "-", "."})
        EXPECT_THROW(sstrtofloat(bad), ConversionError) << bad;
    EXPECT_EQ(number_or_zero("x"), 0);
    EXPECT_EQ(number_or_zero(" 12.5"), 12.5);
}

TEST(FormatFixed, NeverPrintsNegativeZero) {
    // Rounds to zero at two decimals, where printf would leave the sign: "-0.00".
    EXPECT_EQ(format_fixed(-0.001, 2), "0.00");
    EXPECT_EQ(format_fixed(-0.0, 0), "0");
    EXPECT_EQ(format_fixed(12.5, 2), "12.50");
    EXPECT_EQ(format_fixed(-3, 0), "-3");
}

TEST(Dates, FormatsParsesAndCounts) {
    const Date d{2026, 3, 1};
    EXPECT_EQ(d.display(), "2026.03.01.");
    EXPECT_EQ(d.yyyymmdd(), "20260301");
    EXPECT_EQ(parse_date("2026.03.01."), d);
    EXPECT_EQ(parse_date("2026.03.01"), d);
    EXPECT_EQ(parse_date("2026-03-01"), d);
    EXPECT_EQ(parse_date("20260301"), d);
    for (const char* bad : {"2026.02.29.", "2026.13.01.", "2026/03/01", "1.3.2026", "", "2026.3.1."})
        EXPECT_FALSE(parse_date(bad)) << bad;
    EXPECT_EQ(parse_date("2024.02.29."), (Date{2024, 2, 29}));
    // Eight blanks or eight zeros in a dBase field mean no date.
    EXPECT_FALSE(parse_dbase_date("        "));
    EXPECT_FALSE(parse_dbase_date("00000000"));
    EXPECT_EQ(kZeroDate.yyyymmdd(), "18991230");
    EXPECT_EQ(Date({2026, 12, 31}).serial() - Date({2026, 1, 1}).serial(), 364);
    EXPECT_EQ(Date::from_serial(Date{2028, 2, 29}.serial()), (Date{2028, 2, 29}));
    // From 1899.12.30 two days on: the 31st, then 1 January 1900.
    EXPECT_EQ(kZeroDate.add_days(2), (Date{1900, 1, 1}));
    // Weekdays run from 1 for Monday to 7 for Sunday.
    EXPECT_EQ((Date{2026, 12, 15}).weekday(), 2);  // a Tuesday
    EXPECT_EQ((Date{2026, 3, 15}).weekday(), 7);   // a Sunday
}

TEST(Honapnev, NamesTheMonths) {
    EXPECT_EQ(Honapnev(1), "Január");
    EXPECT_EQ(Honapnev(8), "Augusztus");
    EXPECT_EQ(Honapnev(12), "December");
    EXPECT_EQ(Honapnev(0), "");
    EXPECT_EQ(Honapnev(13), "");
}

TEST(WholeNumber, RangeCheckedWithTheFieldNamedAndHugeValuesRefused) {
    // A row without a value expects a refusal.
    const struct { const char* text; long long min, max; std::optional<long long> value; } cases[] = {
        {"12", 1, 12, 12},   {" 3 ", 1, 12, 3},  {"+7", 1, 12, 7},   {"-5", -9, 9, -5},
        {"13", 1, 12, {}},   {"0", 1, 12, {}},   {"", 1, 12, {}},    {"1.5", 0, 9, {}},
        {"1e3", 0, 9999, {}}, {"12a", 1, 99, {}}, {"--1", -9, 9, {}}, {"+-1", -9, 9, {}},
        {"99999999999", 1, 12, {}}, {"99999999999999999999999", 0, 9, {}},  // beyond int and long long
        {"-99999999999999999999999", -9, 9, {}},
    };
    for (const auto& c : cases) {
        if (c.value) {
            EXPECT_EQ(whole_number(c.text, c.min, c.max, "hónap"), *c.value) << c.text;
            continue;
        }
        try {
            (void)whole_number(c.text, c.min, c.max, "hónap");
            ADD_FAILURE() << c.text;
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find("„hónap”"), std::string::npos) << e.what();
        }
    }
}

TEST(IntOrZero, TruncatesAndReadsWhatIntCannotHoldAsZero) {
    // Fractions are cut towards zero. 2147483648 is one past the largest int; converting such a
    // value or NaN to int is undefined in C++, so the range has to be tested before the
    // conversion.
    const std::pair<double, int> esetek[] = {
        {12.9, 12}, {-3.7, -3}, {2147483647.0, 2147483647}, {-2147483648.0, -2147483648},
        {2147483648.0, 0}, {1e13, 0}, {-1e300, 0}, {std::nan(""), 0}, {INFINITY, 0}};
    for (const auto& [v, want] : esetek) EXPECT_EQ(int_or_zero(v), want) << v;
}
