#include <gtest/gtest.h>

#include "common/text.hpp"

using namespace ber;

TEST(Cp1250, HungarianLettersRoundTripAndMapToTheirBytes) {
    const std::string text = "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
    const std::string bytes = utf8_to_cp1250(text);
    EXPECT_EQ(bytes.size(), char_count(text));
    EXPECT_EQ(cp1250_to_utf8(bytes), text);
    // The letters that differ from Latin-1 must land on their 1250 codes.
    EXPECT_EQ(utf8_to_cp1250("őűŐŰ"), std::string("\xF5\xFB\xD5\xDB"));
    EXPECT_EQ(utf8_to_cp1250("€„”"), std::string("\x80\x84\x94"));
}

TEST(Cp1250, EveryByteDecodesAndEncodesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1250(cp1250_to_utf8(all)), all);
}

TEST(Cp1250, RefusesWhatTheCodePageCannotHold) {
    for (const char* bad : {"Łódź ✓", "日本", "€ and ñ", "\xC3"}) {  // ñ is not in 1250; \xC3 is broken UTF-8
        EXPECT_FALSE(fits_cp1250(bad)) << bad;
        EXPECT_THROW(utf8_to_cp1250(bad), EncodingError) << bad;
    }
    try {
        utf8_to_cp1250("ab✓");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("✓"), std::string::npos) << "the message names the character";
    }
}

TEST(CharSlicing, CountsCharactersNotBytes) {
    const std::string s = "Őrzőné Ágnes";
    EXPECT_EQ(char_count(s), 12u);
    EXPECT_EQ(char_substr(s, 0, 6), "Őrzőné");
    EXPECT_EQ(columns(s, 8, 12), "Ágnes");
    EXPECT_EQ(columns(s, 8, 40), "Ágnes");
    EXPECT_EQ(columns("abc", 5, 9), "");
    EXPECT_EQ(pad_right("ő", 3), "ő  ");
    EXPECT_EQ(char_count(pad_right("ő", 3)), 3u);
    EXPECT_EQ(pad_right("őőőő", 3), "őőő");
    EXPECT_EQ(pad_left("9.5", 4), " 9.5");
    EXPECT_EQ(pad_left("12345", 4), "1234");
}

TEST(TextHelpers, TrimSplitAndIntegers) {
    EXPECT_EQ(trim(" \t a b \r"), "a b");
    EXPECT_EQ(split_lines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(split_lines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(is_integer_text(" 12 "));
    EXPECT_TRUE(is_integer_text("-3"));
    EXPECT_FALSE(is_integer_text("I"));
    EXPECT_FALSE(is_integer_text(""));
    EXPECT_FALSE(is_integer_text("1.5"));
}
