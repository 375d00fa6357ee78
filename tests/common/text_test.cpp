/*
 * Tests the helpers for UTF-8 text that is to be stored in code page 1250: conversion both ways,
 * lengths and slices counted in characters, trimming, splitting and the search for control
 * characters. Bad text is caught in two places: refuse_control_chars names the field, while
 * characters the code page lacks and broken UTF-8 make utf8_to_cp1250 throw EncodingError.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/messages.hpp"
#include "common/text.hpp"

using namespace ber;

TEST(Cp1250, HungarianLettersRoundTripAndMapToTheirBytes) {
    const std::string text = "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
    const std::string bytes = utf8_to_cp1250(text);
    // The code page takes one byte for each character, so the byte count must equal the character
    // count of the UTF-8 text.
    EXPECT_EQ(bytes.size(), char_count(text));
    EXPECT_EQ(cp1250_to_utf8(bytes), text);
    // The letters that differ from Latin-1 must land on their 1250 codes.
    EXPECT_EQ(utf8_to_cp1250("őűŐŰ"), std::string("\xF5\xFB\xD5\xDB"));
    EXPECT_EQ(utf8_to_cp1250("€„”"), std::string("\x80\x84\x94"));
}

TEST(Cp1250, EveryByteDecodesAndEncodesBack) {
    std::string all;
    // b has to be wider than a byte: an unsigned char never reaches 256 and the loop would not
    // end.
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
    // columns counts from 1 with both ends included, char_substr from 0. "Őrzőné " takes seven
    // characters, so the given name starts at 8; an end past the text is cut back.
    EXPECT_EQ(columns(s, 8, 12), "Ágnes");
    EXPECT_EQ(columns(s, 8, 40), "Ágnes");
    EXPECT_EQ(columns("abc", 5, 9), "");
    EXPECT_EQ(pad_right("ő", 3), "ő  ");
    EXPECT_EQ(char_count(pad_right("ő", 3)), 3u);
    EXPECT_EQ(pad_right("őőőő", 3), "őőő");
    EXPECT_EQ(pad_left("9.5", 4), " 9.5");
    // Padding also cuts, and pad_left too keeps the front of the text, not its last characters.
    EXPECT_EQ(pad_left("12345", 4), "1234");
}

TEST(TextHelpers, TrimSplitAndIntegers) {
    EXPECT_EQ(trim(" \t a b \r"), "a b");
    EXPECT_EQ(split_lines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // "\r\n" counts as one line end, so two of them leave one empty line between.
    EXPECT_EQ(split_lines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(is_integer_text(" 12 "));
    EXPECT_TRUE(is_integer_text("-3"));
    EXPECT_FALSE(is_integer_text("I"));
    EXPECT_FALSE(is_integer_text(""));
    EXPECT_FALSE(is_integer_text("1.5"));
}

TEST(TextHelpers, ControlCharactersAreFoundAndRefusedByFieldName) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the text; without it the string would end at "a".
    const struct { std::string text; std::optional<char32_t> found; } cases[] = {
        {"Kiss Anna", std::nullopt},       {"Őrsi Ödön – 12/B", std::nullopt},
        {"a\0b"s, U'\0'},                  {"Kiss\nBéla", U'\n'},
        {"x\r", U'\r'},                    {"\tx", U'\t'},
        {"csengő\a", U'\a'},               {"DEL\x7F", U'\x7F'},
        {"Kiss\u0098", U'\u0098'},         {"€ \u0081", U'\u0081'},  // bytes code page 1250 leaves undefined
        {"\xC3", std::nullopt},            // not UTF-8: left to the code-page check
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_control_char(c.text), c.found) << c.text;
        if (c.found) {
            try {
                refuse_control_chars(c.text, "Anyja neve");
                ADD_FAILURE() << c.text;
            } catch (const Refusal& e) {
                EXPECT_NE(std::string(e.what()).find("„Anyja neve”"), std::string::npos) << e.what();
            }
        } else {
            EXPECT_NO_THROW(refuse_control_chars(c.text, "Anyja neve"));
        }
    }
}
