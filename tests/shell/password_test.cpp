#include <gtest/gtest.h>

#include "shell/password.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::shell;

TEST(Password, RotationAndTheOlderScramblerRoundTrip) {
    EXPECT_EQ(RotateBits(0b00000001, 1), 0b10000000);
    EXPECT_EQ(RotateBits(0b10000000, -1), 0b00000001);
    EXPECT_EQ(RotateBits(0b00010110, 9), 0b00001011);  // 9 mod 8 = 1
    EXPECT_EQ(RotateBits(0b00010110, -10), 0b01011000);
    for (const char* text : {"Cica", "titok", "_nincs", "CCC ÁÉ"}) {
        const std::string s = Encryption(text, "abcdef", true);
        EXPECT_EQ(s.find('C'), std::string::npos) << "no plain C left";
        EXPECT_EQ(Encryption(s, "abcdef", false), text);
    }
}

TEST(Password, HashedStoreCheckAndRemoval) {
    test::TempDir work;
    EXPECT_FALSE(jelszo_van(work.path()));
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), "bármi")) << "no password: no login";
    jelszo_mentes(work.path(), "  Titok1 ");
    EXPECT_TRUE(jelszo_van(work.path()));
    const std::string stored = store::read_file(work / kJelszoFajl);
    EXPECT_EQ(stored.find("Titok1"), std::string::npos);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), " Titok1  "));
    EXPECT_FALSE(jelszo_ellenorzes(work.path(), "titok1"));
    jelszo_mentes(work.path(), "   ");
    EXPECT_FALSE(jelszo_van(work.path()));
    EXPECT_EQ(store::read_file(work / kJelszoFajl), "_nincs");
}

TEST(Password, OlderScrambledFileIsAcceptedOnceAndRewrittenAsAHash) {
    test::TempDir work;
    const std::string key = regi_kulcs(work.path());
    EXPECT_EQ(key.size(), 6u);
    store::atomic_write_file(work / kJelszoFajl, Encryption("Regi", key, true));
    EXPECT_TRUE(jelszo_van(work.path()));
    EXPECT_FALSE(jelszo_ellenorzes(work.path(), "Rossz"));
    EXPECT_NE(store::read_file(work / kJelszoFajl).rfind("$argon2id$", 0), 0u) << "a wrong entry rewrites nothing";
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), "Regi"));
    EXPECT_EQ(store::read_file(work / kJelszoFajl).rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), "Regi"));
    // An old file saying "no password".
    store::atomic_write_file(work / kJelszoFajl, Encryption("_nincs", key, true));
    EXPECT_FALSE(jelszo_van(work.path()));
}
