// Value formats shared by every declaration form.
#include <gtest/gtest.h>

#include "common/compounds.hpp"
#include "declarations/values.hpp"

namespace ber::declarations {
namespace {

TEST(DeclarationValues, ThousandsRoundHalvesToEven) {
    struct Case {
        Forint forint, ezer;
    };
    const Case cases[] = {
        {1500, 2},   {2500, 2},   {2501, 3},   {3500, 4},       {499, 0},         {500, 0},
        {501, 1},    {0, 0},      {40000, 40}, {-1500, -2},     {-2500, -2},      {-2501, -3},
        {-499, 0},   {-500, 0},   {-501, -1},  {1234500, 1234}, {1235500, 1236},  {999999, 1000},
        // Far beyond any payroll, past the whole numbers a double holds.
        {9007199254740993500LL, 9007199254740994LL}, {9007199254740994500LL, 9007199254740994LL},
    };
    for (const auto& c : cases) EXPECT_EQ(ezer_forint(c.forint), c.ezer) << c.forint;
}

TEST(DeclarationValues, GatheredTotalsStayWholeForints) {
    // 15 % of an active-leisure SZÉP amount, added row by row.
    Forint a = 0;
    a = forint_gyujtes(a, 100000.0 / 100 * 15);
    a = forint_gyujtes(a, 333.0 / 100 * 15);  // 49.95
    EXPECT_EQ(a, 15050);
    // An exact half goes to the even neighbour at every step.
    EXPECT_EQ(forint_gyujtes(0, 0.5), 0);
    EXPECT_EQ(forint_gyujtes(1, 0.5), 2);
    EXPECT_EQ(forint_gyujtes(10, 2.5), 12);
    EXPECT_EQ(forint_gyujtes(-10, -2.5), -12);
}

TEST(DeclarationValues, MonthsAndBirthDates) {
    EXPECT_EQ(honap_elso_napja(2026, 3), "20260301");
    EXPECT_EQ(honap_utolso_napja(2026, 3), "20260331");
    EXPECT_EQ(honap_utolso_napja(2026, 2), "20260228");
    EXPECT_EQ(honap_utolso_napja(2028, 2), "20280229");
    EXPECT_EQ(honap_utolso_napja(2026, 4), "20260430");
    EXPECT_EQ(honap_utolso_napja(2026, 12), "20261231");

    struct Case {
        const char* adojel;
        const char* szuletes;
    };
    const Case cases[] = {
        {"8123456789", "19001020"},    // digits 2-6 are 12345
        {" 8123456789 ", "19001020"},  // as stored, with blanks
        {"8000000000", "18670101"},    // day 0 is the reference date
        {"8000010000", "18670102"},
        {"8999990000", "21401015"},    // the largest count
        {"81234", ""},                 // too short
        {"8123a56789", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(szuletesi_datum(c.adojel), c.szuletes) << c.adojel;
}

TEST(DeclarationValues, NamesJoinedAndSplit) {
    struct Case {
        NameParts parts;
        const char* teljes;
        const char* csaladi;
        const char* utonevek;
    };
    const Case cases[] = {
        {{"Kovács", "Anna", "Mária"}, "Kovács Anna Mária", "Kovács", "Anna Mária"},
        {{"Kovács", "Anna", ""}, "Kovács Anna", "Kovács", "Anna"},
        {{"Kovács", "", "Mária"}, "Kovács Mária", "Kovács", "Mária"},
        {{"Nagy-Szabó", "Éva Rózsa", "Ő"}, "Nagy-Szabó Éva Rózsa Ő", "Nagy-Szabó", "Éva Rózsa Ő"},
        {{"", "", ""}, "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string stored = join_name(c.parts);  // padded to 3 x 20 characters
        EXPECT_EQ(teljes_nev(stored), c.teljes);
        EXPECT_EQ(csaladi_nev(stored), c.csaladi);
        EXPECT_EQ(utonevek(stored), c.utonevek);
    }
}

}  // namespace
}  // namespace ber::declarations
