/*
 * Checks, orders and extracts version texts without ever turning a field into a number, so a field
 * of any length cannot overflow. The fields are views into the caller's text, cut at the points
 * and stripped of leading zeros. verzio_hasonlitas does not check its input; verzio_szovegbol
 * returns a text that has passed verzio_ervenyes, or an empty one.
 */
#include "updater/verzio.hpp"

#include <vector>

namespace ber::updater {

namespace {

std::string_view verzio_trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The fields as digit strings without their leading zeros ("" for 0).
std::vector<std::string_view> verzio_mezok(std::string_view v) {
    std::vector<std::string_view> r;
    v = verzio_trim(v);
    std::size_t i = 0;
    while (true) {
        const std::size_t p = v.find('.', i);
        std::string_view f = v.substr(i, p == std::string_view::npos ? std::string_view::npos : p - i);
        while (!f.empty() && f.front() == '0') f.remove_prefix(1);
        r.push_back(f);
        if (p == std::string_view::npos) break;
        i = p + 1;
    }
    while (!r.empty() && r.back().empty()) r.pop_back();  // "17.0" is "17"
    return r;
}

}  // namespace

bool verzio_ervenyes(std::string_view v) {
    v = verzio_trim(v);
    if (v.empty()) return false;
    // Each point needs a digit before it and the end needs one too, so ".5", "1..2" and "17." are
    // refused.
    bool szamjegy = false;  // a digit since the last point
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            szamjegy = true;
        } else if (c == '.' && szamjegy) {
            szamjegy = false;
        } else {
            return false;
        }
    }
    return szamjegy;
}

int verzio_hasonlitas(std::string_view a, std::string_view b) {
    const auto fa = verzio_mezok(a);
    const auto fb = verzio_mezok(b);
    // "17.30" against "17.4": the first fields are equal, then "30" is longer than "4", so the
    // result is 1. A missing field is the empty string, shorter than any field above zero.
    for (std::size_t i = 0; i < std::max(fa.size(), fb.size()); ++i) {
        const std::string_view x = i < fa.size() ? fa[i] : std::string_view{};
        const std::string_view y = i < fb.size() ? fb[i] : std::string_view{};
        // Without leading zeros the longer number is the greater; of two
        // equally long ones the digits decide, however many there are.
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

std::string verzio_szovegbol(std::string_view tartalom) {
    if (tartalom.size() >= 3 && static_cast<unsigned char>(tartalom[0]) == 0xEF &&
        static_cast<unsigned char>(tartalom[1]) == 0xBB && static_cast<unsigned char>(tartalom[2]) == 0xBF)
        tartalom.remove_prefix(3);
    // Without a line end the whole text is the line; the '\r' of a Windows line end goes with the
    // trimming.
    const std::string_view sor = verzio_trim(tartalom.substr(0, tartalom.find('\n')));
    return verzio_ervenyes(sor) ? std::string(sor) : std::string();
}

}  // namespace ber::updater
