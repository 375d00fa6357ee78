// The certificate boxes as data: every box once, values checked against
// their kind and kept in one form, a refused value changing nothing.
#include <gtest/gtest.h>

#include <set>

#include "certificates/igazolas.hpp"
#include "common/messages.hpp"

namespace ber::test {
namespace {

using namespace certificates;

// A repeated key shows as a failed insertion into the set, and the message names it. The counts
// come from the tabs: 3 debts of 5 boxes give 15, 2 obligations of 10 give 20, so a box put on the
// wrong tab is noticed as well as a missing one.
TEST(IgazolasMezok, EveryBoxOnceWithItsCaption) {
    std::set<std::string> kulcsok;
    for (const auto& m : mezok()) {
        EXPECT_TRUE(kulcsok.insert(m.kulcs).second) << m.kulcs;
        EXPECT_NE(std::string(m.felirat), "") << m.kulcs;
    }
    // Three debts of five boxes, two maintenance obligations of ten.
    int tartozas = 0, tartas = 0;
    for (const auto& m : mezok()) {
        tartozas += m.ful == Ful::Tartozas;
        tartas += m.ful == Ful::Tartasi;
    }
    EXPECT_EQ(tartozas, 15);
    EXPECT_EQ(tartas, 20);
    ASSERT_NE(mezo(tartozas_kulcs(3, kulcs::TartozasJogcim)), nullptr);
    EXPECT_EQ(mezo("nincs_ilyen"), nullptr);
    EXPECT_EQ(fajtak().size(), 6u);
    EXPECT_EQ(fajta_kulcsbol("job-seeker"), IgazolasFajta::Munkanelkuli);
    // The lookup goes by the fixed key, not by a Hungarian caption, which must find nothing.
    EXPECT_FALSE(fajta_kulcsbol("Munkanélküli ig."));
}

TEST(IgazolasMezok, ValuesCheckedAndKeptInOneForm) {
    Igazolas a;
    // In the last column nullptr and "" differ: the first expects a Refusal, the second expects
    // the value to be accepted and stored as an empty text.
    const struct {
        const char* kulcs;
        const char* be;
        const char* tarolt;  // nullptr: refused
    } esetek[] = {
        {kulcs::NegyedevKezdete, "2025-04-01", "2025.04.01."},
        {kulcs::NegyedevKezdete, " 2025.04.01 ", "2025.04.01."},
        {kulcs::NegyedevKezdete, "2025.02.30.", nullptr},
        {kulcs::NegyedevKezdete, "tegnap", nullptr},
        {kulcs::NegyedevJarulekalap, "4 800 000", "4800000"},
        {kulcs::NegyedevJarulekalap, "-3000", "-3000"},
        {kulcs::NegyedevJarulekalap, "12,5", nullptr},
        {kulcs::NegyedevJarulekalap, "1e30", nullptr},
        {kulcs::NegyedevHonapok, "10,5", "10.50"},
        {kulcs::NegyedevHonapok, "11.333", "11.33"},
        {kulcs::NegyedevHonapok, "sok", nullptr},
        {kulcs::LevonandoTartozas, "igen", "1"},
        {kulcs::LevonandoTartozas, "talán", nullptr},
        {kulcs::Fnsz1Oka, "  gyermekgondozás ", "gyermekgondozás"},
        {kulcs::BiztositasiAlap, "", ""},
    };
    for (const auto& e : esetek) {
        a.set(e.kulcs, "");  // a known state
        // Read back after the clearing rather than taken to be empty, so the check after a refusal
        // holds whatever a cleared box contains.
        const std::string elotte = a.szoveg(e.kulcs);
        if (e.tarolt) {
            a.set(e.kulcs, e.be);
            EXPECT_EQ(a.szoveg(e.kulcs), e.tarolt) << e.kulcs << " " << e.be;
        } else {
            try {
                a.set(e.kulcs, e.be);
                ADD_FAILURE() << "accepted " << e.kulcs << " = " << e.be;
            } catch (const Refusal& r) {
                EXPECT_EQ(r.field(), e.kulcs);
                // The message has to carry the box's caption, since that is what the user sees on
                // the screen.
                EXPECT_NE(std::string(r.what()).find(mezo(e.kulcs)->felirat), std::string::npos) << r.what();
            }
            EXPECT_EQ(a.szoveg(e.kulcs), elotte);
        }
    }
    EXPECT_THROW(a.set("nincs_ilyen", "1"), Refusal);
}

// With one argument these calls read, with two they write. The defaults must be read before the
// first write. The value 11.5 goes in as a number, is kept as the text "11.50" and comes back as
// 11.5; kZeroDate is stored so that the box reads as having no date.
TEST(IgazolasMezok, TypedReadings) {
    Igazolas a;
    EXPECT_TRUE(a.jelolt(kulcs::Hatarozott));  // "Határozott" by default
    EXPECT_FALSE(a.jelolt(kulcs::EmeltVegkielegites));
    EXPECT_EQ(a.egesz(kulcs::LevontTb), 0);
    EXPECT_FALSE(a.datum(kulcs::JarulekVege));
    a.datum(kulcs::JarulekVege, Date{2026, 5, 15});
    a.datum(kulcs::JarulekKezdete, kZeroDate);  // the cleared date box
    a.egesz(kulcs::LevontTb, 297850);
    a.tizedes(kulcs::NegyedevHonapok, 11.5);
    EXPECT_EQ(a.datum(kulcs::JarulekVege), (Date{2026, 5, 15}));
    EXPECT_FALSE(a.datum(kulcs::JarulekKezdete));
    EXPECT_EQ(a.szoveg(kulcs::NegyedevHonapok), "11.50");
    EXPECT_DOUBLE_EQ(a.tizedes(kulcs::NegyedevHonapok), 11.5);
    EXPECT_EQ(a.egesz(kulcs::LevontTb), 297850);
}

}  // namespace
}  // namespace ber::test
