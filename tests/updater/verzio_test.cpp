// Version texts compared field by field as numbers, where a comparison of
// the texts goes wrong.
#include <gtest/gtest.h>

#include "updater/verzio.hpp"

namespace ber::updater {
namespace {

TEST(Verzio, ComparesFieldsAsNumbers) {
    struct Eset {
        const char* a;
        const char* b;
        int vart;
        const char* miert;
    };
    // The expected value is 1 when the first text is the newer version, -1 when it is the older
    // and 0 when they are equal. These exact values are compared, not just the sign.
    const Eset esetek[] = {
        {"10.0", "9.9", 1, "a longer first number is greater though '1' < '9'"},
        {"17.30", "17.4", 1, "30 > 4 though '3' < '4'"},
        {"17.4", "17.30", -1, "the same the other way"},
        {"17.25", "17.25", 0, "equal"},
        {"00.0", "17.25", -1, "no version file is older than any"},
        {"00.0", "0", 0, "leading zeros do not count"},
        {"17", "17.0", 0, "a missing field is 0"},
        {"17.0.1", "17", 1, "a further field counts"},
        {"17.05", "17.5", 0, "05 is 5"},
        {"2.100", "2.99", 1, "three digits against two"},
        {" 17.4\r", "17.4", 0, "blanks and a CR around the text"},
        {"123456789012345678901234567890.1", "123456789012345678901234567890.0", 1,
         "numbers beyond 64 bits compare by their digits"},
    };
    // Swapping the texts must negate the result, so a comparison that favours one side fails even
    // where the listed order passes.
    for (const auto& e : esetek) {
        EXPECT_EQ(verzio_hasonlitas(e.a, e.b), e.vart) << e.a << " vs " << e.b << ": " << e.miert;
        EXPECT_EQ(verzio_hasonlitas(e.b, e.a), -e.vart) << e.b << " vs " << e.a << " (reversed)";
    }
}

// Blanks around a version are accepted, but each field needs a digit, so "17." and ".5" fail. The
// byte order mark below is a literal of its own because \xBF would otherwise take in the digits
// that follow it.
TEST(Verzio, OnlyNumbersAndPointsAreAVersion) {
    for (const char* jo : {"17.25", "0", "1.2.3", " 17.4 "}) EXPECT_TRUE(verzio_ervenyes(jo)) << jo;
    for (const char* rossz : {"", " ", "17.", ".5", "17..4", "17.x", "v17", "<html>", "17,4", "-1"})
        EXPECT_FALSE(verzio_ervenyes(rossz)) << rossz;
    // The first line of a version file, and nothing from a file that holds none.
    EXPECT_EQ(verzio_szovegbol("\xEF\xBB\xBF" "17.30\r\nmegjegyzés\r\n"), "17.30");
    // The second line holds a valid version, yet the result is empty: the search does not go on
    // past a first line that is none.
    EXPECT_EQ(verzio_szovegbol("<!DOCTYPE html>\n17.30"), "");
    EXPECT_EQ(verzio_szovegbol(""), "");
}

}  // namespace
}  // namespace ber::updater
