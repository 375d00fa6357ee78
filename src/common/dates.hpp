#pragma once
// Calendar dates as the program shows, stores and computes them.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ber {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const Date&) const = default;

    bool valid() const;
    // Days since 1970-01-01 (negative before); differences give day counts.
    long serial() const;
    static Date from_serial(long days);
    // 1 = Monday ... 7 = Sunday.
    int weekday() const;
    Date add_days(long n) const { return from_serial(serial() + n); }

    // "2026.03.31." - the program's own format, whatever the desktop's locale.
    std::string display() const;
    // "20260331" - a dBASE date field and the line-import files.
    std::string yyyymmdd() const;
    std::string iso() const;  // "2026-03-31"
};

// The zero date 1899.12.30 ("18991230"), which stands for "no date" in some
// stored values and exports.
constexpr Date kZeroDate{1899, 12, 30};
bool is_zero_date(const Date& d);

bool is_leap_year(int year);
// Under `years` of age on `nap` for someone born on `szuletes` (false when the
// birth date is unknown); a 29 February birthday falls on 1 March in other
// years.
bool fiatalabb(const std::optional<Date>& szuletes, int years, const Date& nap);
int days_in_month(int year, int month);
int days_in_year(int year);

// "2026.03.31." (final dot optional), "2026-03-31" or "20260331". nullopt
// when the text is none of these or not a real calendar date.
std::optional<Date> parse_date(std::string_view text);
// Only the dBASE form "YYYYMMDD"; blanks (or all zeros) mean an empty date.
std::optional<Date> parse_dbase_date(std::string_view eight);

// The date of birth a tax identification number carries: digits 2 to 6 read
// as a count of days after 1867.01.01. nullopt when the trimmed number is
// shorter than six characters or those five are not all digits.
std::optional<Date> szuletesi_datum_adojelbol(std::string_view adojel);

// Honapnev: "Január" ... "December"; empty for a number outside 1-12.
std::string Honapnev(int month);

}  // namespace ber
