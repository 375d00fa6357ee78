#pragma once
// Text helpers. Strings are UTF-8 in memory; code page 1250 exists only at the
// file boundary (tables, ber1.ini, alkalm.26, line-import files). Fixed columns
// and segments count characters, never bytes: everything that slices text by
// position goes through the helpers here.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ber {

// A text that code page 1250 cannot hold, or bytes that are not valid UTF-8.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Code page 1250 -> UTF-8. Every byte decodes; the five bytes the code page
// leaves undefined map to the C1 control of the same value so that a round
// trip never loses data.
std::string cp1250_to_utf8(std::string_view bytes);

// UTF-8 -> code page 1250. Throws EncodingError naming the first character
// that the code page cannot hold (or the invalid UTF-8 sequence).
std::string utf8_to_cp1250(std::string_view text);

// True when utf8_to_cp1250 would succeed.
bool fits_cp1250(std::string_view text);

// Decodes UTF-8 into code points; throws EncodingError on invalid input.
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view cps);
void utf8_append(std::string& out, char32_t cp);

// Number of characters (code points) of a UTF-8 text.
std::size_t char_count(std::string_view text);

// Characters [start, start+len) counted from 0; clipped to the text.
std::string char_substr(std::string_view text, std::size_t start,
                        std::size_t len = std::string::npos);

// 1-based inclusive column range, as fixed-column layouts describe them
// ("characters 21-40"). Missing columns give a shorter (possibly empty) result.
std::string columns(std::string_view text, std::size_t first, std::size_t last);

// The first n characters.
std::string char_left(std::string_view text, std::size_t n);

// Padded with blanks (or cut) to exactly `width` characters.
std::string pad_right(std::string_view text, std::size_t width);
// Right-aligned: leading blanks up to `width`; a longer text is cut to its
// first `width` characters.
std::string pad_left(std::string_view text, std::size_t width);

// Trimming in the way the program always did it: every character at or below
// the blank (controls included) counts as white space.
std::string trim(std::string_view text);
std::string trim_left(std::string_view text);
std::string trim_right(std::string_view text);

bool starts_with(std::string_view text, std::string_view prefix);

// Splits on CR LF, LF or CR; a final line break does not open an empty line.
std::vector<std::string> split_lines(std::string_view text);

// ASCII-only case folding (file names, field names).
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);

// Lower case for the letters of code page 1250 (Á -> á, Ő -> ő, ...), the
// rest unchanged; for case-insensitive searches in Hungarian text.
std::string lower_hu(std::string_view text);

// The first character of the text that has no place in a stored name,
// address or setting: the controls below the blank (NUL, TAB, CR, LF, BEL,
// ...), DEL, and the C1 range U+0080-U+009F, where the bytes that code page
// 1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) land when read.
// nullopt when there is none (text that is not UTF-8 is left to the
// code-page check).
std::optional<char32_t> first_control_char(std::string_view text);

// Refuses (with a Refusal naming the field) a text holding such a character.
void refuse_control_chars(std::string_view text, std::string_view field);

// "123" -> true; blanks around allowed, sign allowed. Used where the program
// asks "is this text an integer".
bool is_integer_text(std::string_view text);
// "0123" -> true; "", " 1", "-1", "1a" -> false: nothing but ASCII digits.
bool all_digits(std::string_view text);

// The one hook every stored text passes through before it is listed, printed
// or exported; today it hands the text back unchanged.
inline std::string Magyarkod(std::string_view text) { return std::string(text); }

}  // namespace ber
