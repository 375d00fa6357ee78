// The amount in words, written out by hand: "két" before "száz" and a group
// word, "kettő" only at the end, one word up to two thousand and hyphens
// between the groups above it, accented capitals, the sign and the ends of
// the 64-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "certificates/szamkiiras.hpp"

namespace ber::certificates {
namespace {

TEST(Szamkiiras, AmountsWrittenOut) {
    struct Eset {
        std::int64_t osszeg;
        const char* szoveg;
    };
    const Eset esetek[] = {
        {0, "Nulla"},
        {1, "Egy"},
        {2, "Kettő"},
        {10, "Tíz"},
        {11, "Tizenegy"},
        {12, "Tizenkettő"},
        {20, "Húsz"},
        {22, "Huszonkettő"},
        {100, "Egyszáz"},
        {200, "Kétszáz"},
        {500, "Ötszáz"},
        {1000, "Egyezer"},
        {1002, "Egyezerkettő"},
        {1500, "Egyezerötszáz"},
        {1999, "Egyezerkilencszázkilencvenkilenc"},
        {2000, "Kétezer"},
        {2001, "Kétezer-egy"},
        {2002, "Kétezer-kettő"},
        {2022, "Kétezer-huszonkettő"},
        {5000, "Ötezer"},
        {22000, "Huszonkétezer"},
        {80000, "Nyolcvanezer"},
        {322800, "Háromszázhuszonkétezer-nyolcszáz"},
        {1000000, "Egymillió"},
        {1000500, "Egymillió-ötszáz"},
        {1200000, "Egymillió-kétszázezer"},
        {2000000000, "Kétmilliárd"},
        {1000000000000, "Egybillió"},
        {std::numeric_limits<std::int64_t>::max(),
         "Kilenctrillió-kétszázhuszonhárombilliárd-háromszázhetvenkétbillió-harminchatmilliárd-"
         "nyolcszázötvennégymillió-hétszázhetvenötezer-nyolcszázhét"},
        {std::numeric_limits<std::int64_t>::min(),
         "Mínusz Kilenctrillió-kétszázhuszonhárombilliárd-háromszázhetvenkétbillió-harminchatmilliárd-"
         "nyolcszázötvennégymillió-hétszázhetvenötezer-nyolcszáznyolc"},
        {-15, "Mínusz Tizenöt"},
        {-2, "Mínusz Kettő"},
        {-5000, "Mínusz Ötezer"},
    };
    for (const auto& e : esetek) EXPECT_EQ(szamkiiras(e.osszeg), e.szoveg) << e.osszeg;
}

}  // namespace
}  // namespace ber::certificates
