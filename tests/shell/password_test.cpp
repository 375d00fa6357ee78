/*
 * Checks the start password from both sides: what the password functions answer and which bytes
 * they leave in kJelszoFajl. Each test of the stored password works in its own temporary
 * directory, writes the file through jelszo_mentes or directly, and then asks jelszo_van and
 * jelszo_ellenorzes about it. The older scrambling is tested by itself first, because the last
 * test uses it to build a file of the older form. Order counts there: a wrong entry has to leave
 * that file as it is before the right one turns it into a hash.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/password.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::shell;

TEST(Password, RotationAndTheOlderScramblerRoundTrip) {
    // A positive count turns right, so the lowest bit comes back at the top; a negative count
    // turns left.
    EXPECT_EQ(RotateBits(0b00000001, 1), 0b10000000);
    EXPECT_EQ(RotateBits(0b10000000, -1), 0b00000001);
    EXPECT_EQ(RotateBits(0b00010110, 9), 0b00001011);  // 9 mod 8 = 1
    // Ten places left is two places left, as 10 mod 8 = 2.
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
    // Blanks around the password are dropped both here and when checking, so the differently
    // padded entry below matches; upper and lower case still differ.
    jelszo_mentes(work.path(), "  Titok1 ");
    EXPECT_TRUE(jelszo_van(work.path()));
    const std::string stored = store::read_file(work / kJelszoFajl);
    EXPECT_EQ(stored.find("Titok1"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the prefix.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), " Titok1  "));
    EXPECT_FALSE(jelszo_ellenorzes(work.path(), "titok1"));
    // An entry of blanks alone removes the password. The file stays and holds a word for it, which
    // keeps "no password" apart from an empty, damaged file.
    jelszo_mentes(work.path(), "   ");
    EXPECT_FALSE(jelszo_van(work.path()));
    EXPECT_EQ(store::read_file(work / kJelszoFajl), "_nincs");
}

TEST(Password, UnreadableOrDamagedFileStopsTheStartInsteadOfLettingAnyoneIn) {
    using namespace std::string_literals;
    test::TempDir work;
    jelszo_mentes(work.path(), "Titok1");
    const std::string good = store::read_file(work / kJelszoFajl);
    const struct {
        std::string bytes;
        const char* why;
    } damaged[] = {
        {"", "empty: once read as the empty password, so a blank entry let anyone in"},
        {good.substr(0, 40), "a hash cut short"},
        {"$argon2id$v=19$m=65536,t=2,p=1$garbage", "a hash that is no hash"},
        {"ab\0cd"s, "a NUL byte, which no password holds"},
        {std::string(300, 'x'), "longer than any password of the older form"},
    };
    for (const auto& d : damaged) {
        store::atomic_write_file(work / kJelszoFajl, d.bytes);
        try {
            (void)jelszo_van(work.path());
            ADD_FAILURE() << d.why;
        } catch (const JelszoFajlHiba& e) {
            EXPECT_NE(std::string(e.what()).find("kontrol_sum.bin"), std::string::npos) << e.what();
        }
        // The blank entry is the one that would match if damaged contents were taken for an empty
        // password.
        EXPECT_THROW((void)jelszo_ellenorzes(work.path(), ""), JelszoFajlHiba) << d.why;
    }
    // Unreadable: a folder where the file should be (permissions do not stop
    // the tests' root user).
    std::filesystem::remove(work / kJelszoFajl);
    std::filesystem::create_directory(work / kJelszoFajl);
    EXPECT_THROW((void)jelszo_van(work.path()), JelszoFajlHiba);
    EXPECT_THROW((void)jelszo_ellenorzes(work.path(), ""), JelszoFajlHiba);
}

TEST(Password, OlderScrambledFileIsAcceptedOnceAndRewrittenAsAHash) {
    test::TempDir work;
    const std::string key = regi_kulcs(work.path());
    EXPECT_EQ(key.size(), 6u);
    // Written directly, since jelszo_mentes would store a hash.
    store::atomic_write_file(work / kJelszoFajl, Encryption("Regi", key, true));
    EXPECT_TRUE(jelszo_van(work.path()));
    EXPECT_FALSE(jelszo_ellenorzes(work.path(), "Rossz"));
    EXPECT_NE(store::read_file(work / kJelszoFajl).rfind("$argon2id$", 0), 0u) << "a wrong entry rewrites nothing";
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), "Regi"));
    EXPECT_EQ(store::read_file(work / kJelszoFajl).rfind("$argon2id$", 0), 0u);
    // This second check runs against the new hash, no longer against the scrambled text.
    EXPECT_TRUE(jelszo_ellenorzes(work.path(), "Regi"));
    // An old file saying "no password".
    store::atomic_write_file(work / kJelszoFajl, Encryption("_nincs", key, true));
    EXPECT_FALSE(jelszo_van(work.path()));
}
