/*
 * Adds, renames and deletes cost centres and sites in a new employer folder, and checks that a
 * number stays with its row and that refused names change nothing.
 */
#include <gtest/gtest.h>

#include "employees/sites.hpp"
#include "shell/workdir.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::employees;

TEST(Sites, NumberGivenOnceAndKeptOnRename) {
    test::TempDir work;
    shell::NewEmployer e;
    e.nev = "Próba Kft.";
    e.adoszam = "12345676-2-41";
    store::DataDir dir(shell::create_employer(work.path(), "ceg", e));
    // A row is made in two steps: hely_uj adds it and returns its record, hely_rogzit then gives
    // it a name. The record, not the number, identifies it in later calls.
    const auto a = hely_uj(dir, HelyFajta::Koltseghely);
    hely_rogzit(dir, HelyFajta::Koltseghely, a, "Iroda");
    const auto b = hely_uj(dir, HelyFajta::Koltseghely);
    hely_rogzit(dir, HelyFajta::Koltseghely, b, "Műhely");
    const auto t = hely_uj(dir, HelyFajta::Telephely);
    hely_rogzit(dir, HelyFajta::Telephely, t, "Győr");
    hely_rogzit(dir, HelyFajta::Koltseghely, a, "Iroda és raktár");  // a rename
    auto kh = hely_lista(dir, HelyFajta::Koltseghely);
    ASSERT_EQ(kh.size(), 2u);
    EXPECT_EQ(koltseghely_sor(kh[0]), "01-Iroda és raktár");
    EXPECT_EQ(koltseghely_sor(kh[1]), "02-Műhely");
    // The two kinds are numbered separately, so this is 1 despite two earlier cost centres.
    EXPECT_EQ(hely_lista(dir, HelyFajta::Telephely).at(0).szam, 1);
    EXPECT_THROW(hely_rogzit(dir, HelyFajta::Telephely, a, "x"), Refusal) << "a row of the other kind";
    EXPECT_THROW(hely_rogzit(dir, HelyFajta::Telephely, t, "Győr\r\nSopron"), Refusal);
    EXPECT_THROW(hely_felvesz(dir, HelyFajta::Koltseghely, "Raktár\u0098"), Refusal);
    EXPECT_EQ(hely_lista(dir, HelyFajta::Telephely).at(0).megnevezes, "Győr");
    EXPECT_EQ(hely_lista(dir, HelyFajta::Koltseghely).size(), 2u) << "the refused new row is not left behind";

    RecordingMessenger no(false), yes(true);
    EXPECT_FALSE(hely_torol(dir, HelyFajta::Koltseghely, a, no));
    EXPECT_TRUE(hely_torol(dir, HelyFajta::Koltseghely, a, yes));
    kh = hely_lista(dir, HelyFajta::Koltseghely);
    ASSERT_EQ(kh.size(), 1u);
    // Only number 2 is left, so counting rows would give 2 again and filling the gap would give 1.
    const auto c = hely_uj(dir, HelyFajta::Koltseghely);
    hely_rogzit(dir, HelyFajta::Koltseghely, c, "Új");
    EXPECT_EQ(hely_lista(dir, HelyFajta::Koltseghely).back().szam, 3) << "numbers are never reused";
}
