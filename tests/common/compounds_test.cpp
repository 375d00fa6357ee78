/*
 * Checks how the parts of a name or an address are packed into one text of fixed-width columns and
 * taken apart again. join_name and join_address build the text, split_name and split_address
 * reverse them, and jonev and jocim make a readable line of it. Widths count characters, not
 * bytes.
 */
#include <gtest/gtest.h>

#include "common/compounds.hpp"
#include "common/text.hpp"

using namespace ber;

TEST(NameCompound, SegmentsAreTwentyCharactersEach) {
    const std::string c = join_name({"Kovács", "Éva", "Ő"});
    EXPECT_EQ(char_count(c), 60u);
    // Columns count from 1 and include both ends, so the second part fills 21 to 40.
    EXPECT_EQ(columns(c, 21, 40), pad_right("Éva", 20));
    EXPECT_EQ(split_name(c), (NameParts{"Kovács", "Éva", "Ő"}));
    // A family name of exactly 20 characters must not swallow the given name.
    const std::string twenty = "Szentgyörgyvölgyiné";
    const std::string full = twenty + "X";  // 20 characters
    ASSERT_EQ(char_count(full), 20u);
    const std::string c2 = join_name({full, "Anna", ""});
    EXPECT_EQ(split_name(c2).utonev1, "Anna");
    // A part of 21 characters is refused, unless the second argument allows cutting it to 20.
    EXPECT_THROW(join_name({full + "y", "Anna", ""}), std::length_error);
    EXPECT_EQ(split_name(join_name({full + "y", "Anna", ""}, true)).csaladi, full);
}

TEST(AddressCompound, KeepsEveryPartInItsColumns) {
    const AddressParts a{"9021", "Győr", "Árpád", "", "12/B", "2", "5"};
    const std::string c = join_address(a);
    EXPECT_EQ(char_count(c), 89u);
    EXPECT_EQ(trim(columns(c, 60, 69)), "12/B") << "an empty street kind keeps the house number in place";
    EXPECT_EQ(split_address(c), a);
    EXPECT_EQ(jocim(c), "9021 Győr Árpád 12/B 2 5");
}

TEST(Jonev, JoinsTrimmedPartsAndMarksLaterRelationships) {
    const std::string c = join_name({"Kovács", "János", ""});
    EXPECT_EQ(jonev(c, 1), "Kovács János");
    EXPECT_EQ(jonev(c, 2), "Kovács János (2)");
    EXPECT_EQ(jonev(join_name({"Nagy", "Anna", "Mária"}), 0), "Nagy Anna Mária");
    EXPECT_EQ(jonev(join_name({"Jakab", "Margit", "Petra"}), 2), "Jakab Margit Petra (2)")
        << "a blank, then the number in parentheses";
}
