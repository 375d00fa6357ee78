#pragma once
// Value forms of the declaration sheets beside the file writers' own
// (values.hpp, which also reads the date of birth from a tax id): amounts in
// forints, dates as yyyymmdd / yymmdd / mmdd, the first and last day of a
// month, and the name renderings of the stored name parts.
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/compounds.hpp"
#include "common/dates.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::declarations::ertek {

// Whole forints: no grouping, a leading minus where negative.
inline std::string ft(Forint v) { return forint_szoveg(v); }

// Two digits with a leading zero ("07").
inline std::string ket_jegy(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}
// A sequence number in four digits ("0001").
inline std::string negy_jegy(int v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%04d", ((v % 10000) + 10000) % 10000);
    return buf;
}

inline std::string datum(const Date& d) { return d.yyyymmdd(); }                // "20260331"
inline std::string datum_rovid(const Date& d) { return d.yyyymmdd().substr(2); }  // "260331"
inline std::string ho_nap(const Date& d) { return d.yyyymmdd().substr(4); }       // "0331"

inline Date honap_elso(int ev, int honap) { return Date{ev, honap, 1}; }
inline Date honap_utolso(int ev, int honap) { return Date{ev, honap, days_in_month(ev, honap)}; }
// A day of the declared month as yyyymmdd ("20" + yy + mm + dd).
inline std::string honap_napja(int ev, int honap, int nap) {
    return std::to_string(ev) + ket_jegy(honap) + ket_jegy(nap);
}

// Texts joined by single blanks, empty ones left out.
inline std::string osszefuz(std::initializer_list<std::string_view> reszek) {
    std::string out;
    for (auto r : reszek) {
        const std::string t = trim(r);
        if (t.empty()) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

// The whole name: family name and the given names, trimmed, single blanks.
inline std::string teljes_nev(const NameParts& n) { return osszefuz({n.csaladi, n.utonev1, n.utonev2}); }
// The given names (parts two and three).
inline std::string utonevek(const NameParts& n) { return osszefuz({n.utonev1, n.utonev2}); }

}  // namespace ber::declarations::ertek
