/*
 * Converts dates between calendar fields, day counts and text. Day arithmetic goes through
 * serial() and from_serial(), so add_days and weekday need no month lengths of their own. The two
 * parsers check the shape of the text first and the calendar last, so a date they return is valid.
 * A Date built directly from numbers has had no such check.
 */
#include "common/dates.hpp"

#include <array>
#include <cstdio>

#include "common/text.hpp"

namespace ber {

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1-12 gives 0 days, which also keeps the array index in range.
int days_in_month(int y, int m) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

int days_in_year(int y) { return is_leap_year(y) ? 366 : 365; }

bool Date::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in_month(year, month);
}

// Howard Hinnant's days_from_civil / civil_from_days.
long Date::serial() const {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    const int y = year - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted by 399 to round down; yoe then
    // stays within 0-399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(month + (month > 2 ? -3 : 9));
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: April, mp 1,
    // gives 155 / 5 = 31.
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

Date Date::from_serial(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe
    // 146096, they give 145999 / 365 = 399; without the last term it would be year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

int Date::weekday() const {
    const long s = serial();  // 1970-01-01 was a Thursday
    // Day 0 gives 3 and so returns 4, Thursday. Before 1970 the remainder can be negative: day -4
    // gives -1, raised to 6, which returns 7, Sunday.
    long w = (s + 3) % 7;
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

std::string Date::display() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d.", year, month, day);
    return buf;
}

std::string Date::yyyymmdd() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

std::string Date::iso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool is_zero_date(const Date& d) { return d == kZeroDate; }

namespace {
// Expects digits only and a short text; the parsers check with all_digits before calling.
int to_int(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}
std::optional<Date> checked(int y, int m, int d) {
    Date r{y, m, d};
    if (!r.valid()) return std::nullopt;
    return r;
}
}  // namespace

std::optional<Date> parse_dbase_date(std::string_view eight) {
    // Control bytes such as NUL are stripped along with blanks. The unsigned cast keeps bytes
    // above 127 from comparing as negative and being stripped too.
    std::size_t b = 0, e = eight.size();
    while (b < e && static_cast<unsigned char>(eight[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(eight[e - 1]) <= ' ') --e;
    const std::string_view t = eight.substr(b, e - b);
    if (t.empty() || t == "00000000") return std::nullopt;
    if (t.size() != 8 || !all_digits(t)) return std::nullopt;
    return checked(to_int(t.substr(0, 4)), to_int(t.substr(4, 2)), to_int(t.substr(6, 2)));
}

std::optional<Date> parse_date(std::string_view text) {
    std::string t = trim(text);
    if (t.size() == 8 && all_digits(t)) return parse_dbase_date(t);
    // Comes after the eight-digit form, so "20260331." is refused, while "2026-03-31." passes.
    // Both separators must then be the same: "2026.03-31" fails.
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (t.size() != 10) return std::nullopt;
    const char sep = t[4];
    if ((sep != '.' && sep != '-') || t[7] != sep) return std::nullopt;
    const std::string_view v(t);
    if (!all_digits(v.substr(0, 4)) || !all_digits(v.substr(5, 2)) || !all_digits(v.substr(8, 2)))
        return std::nullopt;
    return checked(to_int(v.substr(0, 4)), to_int(v.substr(5, 2)), to_int(v.substr(8, 2)));
}

// The first character is skipped unchecked. Digits 40000 in places 2 to 6 give 1976.07.08.
std::optional<Date> szuletesi_datum_adojelbol(std::string_view adojel) {
    const std::string a = trim(adojel);
    if (a.size() < 6) return std::nullopt;
    long napok = 0;
    for (std::size_t i = 1; i <= 5; ++i) {
        if (a[i] < '0' || a[i] > '9') return std::nullopt;
        napok = napok * 10 + (a[i] - '0');
    }
    return Date{1867, 1, 1}.add_days(napok);
}

std::string Honapnev(int month) {
    static constexpr std::array<const char*, 12> kNames = {
        "Január", "Február", "Március",   "Április", "Május",    "Június",
        "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
    if (month < 1 || month > 12) return {};
    return kNames[month - 1];
}

bool fiatalabb(const std::optional<Date>& szuletes, int years, const Date& nap) {
    if (!szuletes) return false;
    Date birthday{szuletes->year + years, szuletes->month, szuletes->day};
    if (birthday.month == 2 && birthday.day == 29 && !is_leap_year(birthday.year)) birthday = {birthday.year, 3, 1};
    // Strictly before the birthday: on the day itself the person already counts as having reached
    // the age. Born 2004.02.29, someone is still under 25 on 2029.02.28 and no longer on
    // 2029.03.01.
    return nap < birthday;
}

}  // namespace ber
