/*
 * Converts text between UTF-8 and code page 1250, and slices, pads, trims, splits and compares it.
 * One table drives both conversions: reading indexes it by byte, writing searches an inverse built
 * from it on first use. Decoding goes through a single strict decoder, and its callers decide
 * whether a malformed sequence means an exception, an empty result or a byte copied as it is.
 * Counting and slicing do not decode; they only look for bytes that start a character, so
 * malformed input raises no EncodingError there.
 */
#include "common/text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/messages.hpp"

namespace ber {
namespace {

// Code page 1250, bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// UTF-8 -> code page 1250: a direct table for U+0080..U+02FF (every letter
// of the code page), a short list for the punctuation above.
struct Reverse {
    // Indexed by code point. Zero can mark a missing entry because the bytes stored here start at
    // 0x80.
    std::array<unsigned char, 0x300> low{};  // 0 = not in the code page
    // The table above holds 17 code points from U+0300 up, so 24 slots are enough; a table with
    // more than 24 of them would be written past the end. high_count tells how many slots are
    // filled.
    std::array<std::pair<char16_t, unsigned char>, 24> high{};
    std::size_t high_count = 0;
};

const Reverse& reverse_table() {
    static const Reverse table = [] {
        Reverse r;
        for (int i = 0; i < 128; ++i) {
            const char16_t cp = kCp1250High[i];
            const auto b = static_cast<unsigned char>(0x80 + i);
            if (cp < 0x300) r.low[cp] = b;
            else r.high[r.high_count++] = {cp, b};
        }
        return r;
    }();
    return table;
}

// Returns the byte as a non-negative number, or -1 when the code page has no place for the
// character; the wider int keeps the two apart.
int to_cp1250(char32_t cp) {
    const Reverse& r = reverse_table();
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp < 0x300) return r.low[cp] ? r.low[cp] : -1;
    for (std::size_t i = 0; i < r.high_count; ++i)
        if (r.high[i].first == cp) return r.high[i].second;
    return -1;
}

// Decodes one code point at text[i]; returns false on an invalid sequence.
bool decode_one(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) { cp = b0; ++i; return true; }
    int len;
    char32_t min;
    // The top bits of the first byte give the length, the rest are the first bits of the
    // character. min is the smallest value that needs this length, kept for the check at the end.
    // A stray continuation byte (0x80-0xBF) matches no pattern and is rejected.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return false;
    if (i + len > text.size()) return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits. For Ő, C5 90: 0x05 shifted left by six is 0x140,
        // and 0x10 makes it U+0150.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and UTF-16 surrogates. C0 80, for instance,
    // decodes to 0, which is below the min of 0x80, so it is not taken for a NUL.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // The index moves only on success. After a failure it still points at the first byte of the
    // sequence, which lower_hu relies on to copy that byte and go on; cp may then hold a partial
    // value.
    i += len;
    return true;
}

std::string describe(char32_t cp) {
    std::string s = "„";
    utf8_append(s, cp);
    char buf[32];
    std::snprintf(buf, sizeof buf, "” (U+%04X)", static_cast<unsigned>(cp));
    return s + buf;
}

// The trimming functions pass single bytes here. The bytes of a multi-byte character are all 0x80
// or above, so trimming cannot cut a character in half, and a no-break space stays.
bool is_blank(char32_t c) { return c <= U' '; }

}  // namespace

void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1250_to_utf8(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    // Most stored text is plain ASCII: copy that run in one go.
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    if (i == bytes.size()) return std::string(bytes);
    out.reserve(bytes.size() + bytes.size() / 4);
    out.append(bytes.substr(0, i));
    for (; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) out += static_cast<char>(b);
        else utf8_append(out, kCp1250High[b - 0x80]);
    }
    return out;
}

std::string utf8_to_cp1250(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) { out += text[i++]; continue; }
        char32_t cp;
        if (!decode_one(text, i, cp))
            throw EncodingError("A szöveg érvénytelen UTF-8 bájtsorozatot tartalmaz.");
        const int b = to_cp1250(cp);
        if (b < 0)
            throw EncodingError("A(z) " + describe(cp) +
                                " karakter nem tárolható (a 1250-es kódlapon nem szerepel).");
        out += static_cast<char>(b);
    }
    return out;
}

bool fits_cp1250(std::string_view text) {
    // Runs the real conversion and drops its result, so the answer cannot differ from what
    // utf8_to_cp1250 accepts.
    try {
        (void)utf8_to_cp1250(text);
        return true;
    } catch (const EncodingError&) {
        return false;
    }
}

std::u32string utf8_decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (!decode_one(text, i, cp))
            throw EncodingError("A szöveg érvénytelen UTF-8 bájtsorozatot tartalmaz.");
        out += cp;
    }
    return out;
}

std::string utf8_encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) utf8_append(out, c);
    return out;
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; any other byte starts a character. "őr" is C5 91
    // 72 and counts as 2.
    for (char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

namespace {
// Byte offset of character index `ch` (clipped to the end).
std::size_t byte_offset(std::string_view text, std::size_t ch) {
    // i counts bytes and n the characters started so far. For index 1 of "őr", C5 makes n 1, 91 is
    // passed over, and the r at byte 2 is the answer.
    std::size_t i = 0, n = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == ch) return i;
            ++n;
        }
        ++i;
    }
    return text.size();
}
}  // namespace

std::string char_substr(std::string_view text, std::size_t start, std::size_t len) {
    const std::size_t b = byte_offset(text, start);
    if (len == std::string::npos) return std::string(text.substr(b));
    // The end is measured from the start already found, so this offset is relative to b. A start
    // past the end gives b = text.size() and an empty result.
    const std::size_t e = b + byte_offset(text.substr(b), len);
    return std::string(text.substr(b, e - b));
}

std::string columns(std::string_view text, std::size_t first, std::size_t last) {
    // first - 1 would wrap around for 0, and so could the length of a reversed range. Columns
    // 21-40 become start 20, length 20.
    if (first == 0 || last < first) return {};
    return char_substr(text, first - 1, last - first + 1);
}

std::string char_left(std::string_view text, std::size_t n) { return char_substr(text, 0, n); }

std::string pad_right(std::string_view text, std::size_t width) {
    // Cutting first means that the character count cannot exceed width, so one path serves both
    // long and short texts.
    std::string s = char_left(text, width);
    const std::size_t n = char_count(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

std::string pad_left(std::string_view text, std::size_t width) {
    std::string s = char_left(text, width);
    const std::size_t n = char_count(s);
    if (n < width) s.insert(0, width - n, ' ');
    return s;
}

std::string trim_left(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(static_cast<unsigned char>(text[i]))) ++i;
    return std::string(text.substr(i));
}

std::string trim_right(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && is_blank(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(0, e));
}

std::string trim(std::string_view text) { return trim_left(trim_right(text)); }

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Takes CR LF as one break: "a\r\nb" gives "a" and "b". Without this step an empty
            // line would appear between them.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only a non-empty remainder is a line, so an empty text gives no lines and "a\n" gives one.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Bytes above 0x7F are left alone, so a letter such as Á stays unfolded but intact.
std::string ascii_lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string ascii_upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string lower_hu(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (!decode_one(text, i, cp)) {
            out += text[i++];  // not UTF-8: kept as it is
            continue;
        }
        if (cp >= U'A' && cp <= U'Z') cp += 32;
        else if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) cp += 32;  // Latin-1 capitals
        else if (cp >= 0x100 && cp <= 0x17F && cp % 2 == 0 && cp != 0x130 && cp != 0x138 && cp != 0x178) {
            // Latin Extended-A pairs capital/small on even/odd (a few on odd/even).
            const bool odd_pairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
            // Ő (U+0150) is even and becomes ő (U+0151). In the odd-paired stretches an even value
            // is already the small letter and stays; there the branch below turns the odd capital,
            // such as Ž (U+017D), into U+017E.
            if (!odd_pairs) cp += 1;
        } else if (((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) && cp % 2 == 1) {
            cp += 1;
        }
        utf8_append(out, cp);
    }
    return out;
}

std::optional<char32_t> first_control_char(std::string_view text) {
    std::u32string cps;
    try {
        // Decoding comes first because the bytes 0x80-0x9F also occur inside ordinary UTF-8
        // characters; a scan of raw bytes would take the second byte of ő, 0x91, for a C1 control.
        cps = utf8_decode(text);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
    for (char32_t c : cps)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return c;
    return std::nullopt;
}

void refuse_control_chars(std::string_view text, std::string_view field) {
    const auto found = first_control_char(text);
    if (!found) return;
    const char32_t c = *found;
    const char* what = c == '\n' || c == '\r' ? "sortörést" : c == '\t' ? "tabulátort" : "vezérlőkaraktert";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    throw Refusal("A(z) „" + std::string(field) + "” mező nem tartalmazhat " + what + " (" + code +
                  "); csak nyomtatható karakter állhat benne.");
}

bool all_digits(std::string_view text) {
    // The emptiness test is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_integer_text(std::string_view text) {
    const std::string t = trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    // Covers both an empty text and a sign with nothing after it. The number of digits is not
    // limited, so a true answer does not mean that the value fits an int.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

}  // namespace ber
