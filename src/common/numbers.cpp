#include "common/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/messages.hpp"
#include "common/text.hpp"

namespace ber {

double Rnd(double x) {
    // nearbyint rounds in the current mode, which is round-half-to-even
    // unless someone changed it; do it explicitly to be independent of that.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

Forint rnd_forint(double x) { return static_cast<Forint>(Rnd(x)); }

std::string forint_szoveg(Forint v) { return std::to_string(v); }

std::string forint_tagolt(Forint v) {
    const std::string jegyek = std::to_string(v < 0 ? -static_cast<unsigned long long>(v)
                                                    : static_cast<unsigned long long>(v));
    std::string out = v < 0 ? "-" : "";
    const std::size_t n = jegyek.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += "\u00A0";
        out += jegyek[i];
    }
    return out;
}

long long whole_number(std::string_view text, long long min, long long max, std::string_view field) {
    const std::string t = trim(text);
    const std::string shown = char_count(t) > 24 ? char_left(t, 24) + "…" : t;
    const auto range = [&] { return std::to_string(min) + " és " + std::to_string(max); };
    const std::string head = "A(z) „" + std::string(field) + "” ";
    long long v = 0;
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    if (t.empty() || first == last || (first != t.data() && *first == '-') || end != last ||
        (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw Refusal(head + "értéke egész szám legyen (" + range() + " között): „" + shown + "”.");
    if (ec == std::errc::result_out_of_range || v < min || v > max)
        throw Refusal(head + "értéke " + range() + " közötti egész szám legyen: „" + shown + "”.");
    return v;
}

std::optional<double> parse_number(std::string_view text) {
    // Works on the view itself: stored numbers are read in bulk.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    const std::string_view t = text.substr(b, e - b);
    if (t.empty()) return std::nullopt;
    // Validate the shape first: from_chars alone would also take "inf",
    // "nan" and hexadecimal forms.
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++exp_digits; }
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    const char* first = t.data();
    if (*first == '+') ++first;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

double sstrtofloat(std::string_view text) {
    if (auto v = parse_number(text)) return *v;
    throw ConversionError("„" + std::string(text) + "” nem érvényes szám.");
}

int int_or_zero(double v) {
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
    return static_cast<int>(v);
}

double number_or_zero(std::string_view text) { return parse_number(text).value_or(0.0); }

std::size_t fixed_chars(char* buf, std::size_t size, double value, int decimals) {
    // to_chars in fixed form with a precision writes exactly what printf's
    // "%.*f" writes in the C locale, without parsing a format or consulting
    // the locale: the month run formats every stored number this way.
    const auto r = std::to_chars(buf, buf + size, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return 0;
    std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    // "-0", "-0.00": a negative that rounds to zero prints as zero.
    if (buf[0] == '-') {
        bool zero = true;
        for (std::size_t i = 1; i < n && zero; ++i) zero = buf[i] == '0' || buf[i] == '.';
        if (zero) {
            std::memmove(buf, buf + 1, n - 1);
            --n;
        }
    }
    return n;
}

std::string format_fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    decimals = std::max(decimals, 0);
    char buf[64];
    if (const std::size_t n = fixed_chars(buf, sizeof buf, value, decimals)) return std::string(buf, n);
    // The widest finite double has 309 digits before the point.
    std::string s(312 + static_cast<std::size_t>(decimals), '\0');
    s.resize(fixed_chars(s.data(), s.size(), value, decimals));
    return s;
}

}  // namespace ber
