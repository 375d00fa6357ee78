#pragma once
// Numbers as the payroll rules use them: one rounding rule, one parser.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ber {

// Rnd: the nearest whole number, an exact half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Formulas that need a nudge add it
// themselves before calling (e.g. Rnd(x + 0.0001)).
double Rnd(double x);

// An amount of money once computed: whole forints.
using Forint = std::int64_t;

// Rnd as a whole-forint amount: the one way a computed amount leaves the
// arithmetic of the rules (which works in doubles with their stated nudges).
Forint rnd_forint(double x);

// The one text form of an amount in the month sheet, the stored tables and
// the printouts: whole forints, a minus sign, no grouping ("-1250").
std::string forint_szoveg(Forint v);
// The same for reading, on screens and printouts: the thousands grouped by
// a no-break space ("-1 250", "480 000").
std::string forint_tagolt(Forint v);

// The text is not a number.
class ConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads a number typed with a decimal point (never a comma): optional blanks,
// optional sign, digits with at most one ".", optional exponent. Throws
// ConversionError with a Hungarian message for anything else.
double sstrtofloat(std::string_view text);

// Same rule, but an empty or non-numeric text is nullopt.
std::optional<double> parse_number(std::string_view text);

// A whole number within [min, max] from text (blanks around and a sign
// allowed), as numbers arrive on the command line and in JSON. Anything else
// - not a whole number, or out of range, however many digits - is refused
// with a message naming the field and the range.
long long whole_number(std::string_view text, long long min, long long max, std::string_view field);

// A stored or computed number as a whole int, truncated toward zero; a
// value beyond int's range (a damaged field, a mistyped cell) or not a
// number reads 0 instead of overflowing the conversion.
int int_or_zero(double v);

// Month-sheet cells and many stored values are decimal text in which
// anything that is not a number counts as 0.
double number_or_zero(std::string_view text);

// Fixed-point text with `decimals` digits after the point, no grouping,
// never "-0" ("12.50", "-3", "0").
std::string format_fixed(double value, int decimals);

// The same characters written into `buf` (printf's "%.*f" in the C locale,
// a negative that rounds to zero without its sign), without going through
// the C library's formatting; the characters' count, or 0 when they do not
// fit `size`. `value` must be finite, `decimals` at least 0.
std::size_t fixed_chars(char* buf, std::size_t size, double value, int decimals);

}  // namespace ber
