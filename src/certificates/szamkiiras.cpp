#include "certificates/szamkiiras.hpp"

#include <array>

#include "common/text.hpp"

namespace ber::certificates {

namespace {

// The number is written from its three-digit groups, the largest first.
struct SzkCsoport {
    std::uint64_t oszto;
    const char* szo;  // the group's word; none for the last group
};
constexpr std::array<SzkCsoport, 7> kSzkCsoportok = {{
    {1'000'000'000'000'000'000ULL, "trillió"},
    {1'000'000'000'000'000ULL, "billiárd"},
    {1'000'000'000'000ULL, "billió"},
    {1'000'000'000ULL, "milliárd"},
    {1'000'000ULL, "millió"},
    {1'000ULL, "ezer"},
    {1ULL, ""},
}};

// Units as they stand before "száz" or a group word ("két"), and at the
// very end of the number ("kettő").
constexpr std::array<const char*, 10> kSzkEgyes = {"",    "egy", "két", "három", "négy",
                                                   "öt",  "hat", "hét", "nyolc", "kilenc"};
constexpr const char* kSzkKetto = "kettő";
// Tens on their own ("tíz", "húsz") and followed by units ("tizen", "huszon").
constexpr std::array<const char*, 10> kSzkTizesEgyedul = {"",        "tíz",    "húsz",   "harminc",  "negyven",
                                                          "ötven",   "hatvan", "hetven", "nyolcvan", "kilencven"};
constexpr std::array<const char*, 10> kSzkTizesEgyessel = {"",        "tizen",  "huszon", "harminc",  "negyven",
                                                           "ötven",   "hatvan", "hetven", "nyolcvan", "kilencven"};

// One group of 1 to 999 in words. `vegen`: the group is the number's last
// (no group word follows), where a final two is "kettő". A hundred and a
// thousand keep their "egy" ("egyszáz", "egyezer"), as amounts are written
// on forms, so that nothing can be put in front of them.
std::string szk_harom_jegy(unsigned c, bool vegen) {
    std::string s;
    const unsigned szaz = c / 100, tiz = c / 10 % 10, egy = c % 10;
    if (szaz > 0) s += std::string(kSzkEgyes[szaz]) + "száz";
    if (egy == 0) {
        s += kSzkTizesEgyedul[tiz];
    } else {
        s += kSzkTizesEgyessel[tiz];
        s += egy == 2 && vegen ? kSzkKetto : kSzkEgyes[egy];
    }
    return s;
}

// The first letter in upper case, accented letters included (ö -> Ö).
std::string szk_nagy_kezdobetu(const std::string& s) {
    std::u32string cp = utf8_decode(s);
    if (cp.empty()) return s;
    char32_t& c = cp.front();
    if (c >= U'a' && c <= U'z') c -= 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;  // á é í ó ö ú ü …
    else if (c == 0x151 || c == 0x171) c -= 1;                 // ő, ű
    return utf8_encode(cp);
}

}  // namespace

std::string szamkiiras(std::int64_t osszeg) {
    if (osszeg == 0) return "Nulla";
    // The magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t ertek =
        osszeg < 0 ? ~static_cast<std::uint64_t>(osszeg) + 1 : static_cast<std::uint64_t>(osszeg);
    // Up to two thousand the number is one word; above it the groups are
    // joined by hyphens ("kétezer-egy", "egymillió-ötszáz").
    const bool kotojeles = ertek > 2000;
    std::string s;
    std::uint64_t maradek = ertek;
    for (const auto& g : kSzkCsoportok) {
        const auto c = static_cast<unsigned>(maradek / g.oszto);
        maradek %= g.oszto;
        if (c == 0) continue;
        if (kotojeles && !s.empty()) s += '-';
        s += szk_harom_jegy(c, g.oszto == 1);
        s += g.szo;
    }
    s = szk_nagy_kezdobetu(s);
    return osszeg < 0 ? "Mínusz " + s : s;
}

}  // namespace ber::certificates
