/*
 * Keeps the login password in a one-line file and checks entries against it. Reading goes through
 * first_line, which throws on content it cannot accept, so its callers only have to tell apart a
 * hash, the no-password word and the scrambled form. jelszo_van makes that distinction and
 * jelszo_ellenorzes builds on it, replacing a scrambled line by a hash at the first match. Nothing
 * read from the file is kept between calls.
 */
#include "shell/password.hpp"

#include <sodium.h>

#include <stdexcept>

#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::shell {
namespace {

constexpr std::string_view kHashPrefix = "$argon2id$";
constexpr const char* kAlapKulcs = "kovber";

void init_sodium() {
    if (sodium_init() < 0) throw std::runtime_error("A titkosító könyvtár nem indult el.");
}

[[noreturn]] void damaged(const std::filesystem::path& p, const std::string& why) {
    throw JelszoFajlHiba("A jelszófájl sérült (" + why + "): " + store::display_path(p) +
                         ". A program jelszó nélkül nem indul el; állítsa vissza a fájlt mentésből.");
}

// The stored line: a hash, "_nincs", or the older scrambled form. What no
// version of the program writes is damage, never "no password".
std::string first_line(const std::filesystem::path& p) {
    std::string bytes;
    try {
        bytes = store::read_file(p);
    } catch (const store::IoError& e) {
        throw JelszoFajlHiba(std::string(e.what()) + ". A program jelszó nélkül nem indul el.");
    }
    // Only the text before the first line break counts, so a trailing newline does no harm, and a
    // file that begins with a break is treated as empty.
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (line.empty()) damaged(p, "üres");
    if (starts_with(line, kHashPrefix)) {
        init_sodium();
        // Used as a format check: the call returns -1 for a string it cannot parse, while 1, a
        // valid hash made with other cost limits, is accepted.
        if (crypto_pwhash_str_needs_rehash(line.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
            damaged(p, "a jelszó kivonata csonka vagy hibás");
    } else if (line.size() > 255 || line.find('\0') != std::string::npos) {
        // The older form held a password of at most 255 characters.
        damaged(p, "ismeretlen tartalom");
    }
    return line;
}

void write_line(const std::filesystem::path& p, const std::string& line) { store::atomic_write_file(p, line); }

std::string hash(std::string_view password) {
    init_sodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("A jelszó tárolásához nincs elég memória.");
    // The terminated string in out carries the salt and the cost limits along with the hash, so
    // verifying needs nothing but this line.
    return out;
}

}  // namespace

std::uint8_t RotateBits(std::uint8_t b, int n) {
    const int m = n % 8;  // truncated toward zero, sign kept
    // The outer % 8 turns a shift of 8 into 0, so n = 0 returns b unchanged. With b = 0x81 and n =
    // -9, m is -1 and the left rotation below gives 0x03.
    if (m >= 0) return static_cast<std::uint8_t>((b >> m) | (b << ((8 - m) % 8)));
    const int l = -m;
    return static_cast<std::uint8_t>((b << l) | (b >> ((8 - l) % 8)));
}

std::string Encryption(std::string_view text, std::string_view key, bool scramble) {
    std::string t(text);
    if (scramble)
        for (char& ch : t)
            if (ch == 'C') ch = static_cast<char>(0xA0);
    int s = 0;
    for (unsigned char k : key) s += k;
    const int d = scramble ? 1 : -1;
    // With the key "ab", s is 195: index 0 gets 97 + 195 = 292, a left rotation by 4, and index 1
    // gets 293, a right rotation by 5. Unscrambling flips both signs.
    for (std::size_t j = 0; j < t.size(); ++j) {
        const int k = key.empty() ? static_cast<int>(j) + 1 : static_cast<unsigned char>(key[j % key.size()]);
        const int n = (j % 2 == 1) ? (k + s) * d : -(k + s) * d;
        t[j] = static_cast<char>(RotateBits(static_cast<std::uint8_t>(t[j]), n));
    }
    if (!scramble)
        for (char& ch : t)
            if (static_cast<unsigned char>(ch) == 0xA0) ch = 'C';
    return t;
}

std::string regi_kulcs(const std::filesystem::path& workdir) {
    const std::string k = IniFile(workdir / cfg::kIniFileName).ini_beolvas(cfg::kBeallitasok, "jelszó kulcs");
    return k.empty() ? std::string(kAlapKulcs) : k;
}

bool jelszo_van(const std::filesystem::path& workdir) {
    const auto p = workdir / kJelszoFajl;
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw JelszoFajlHiba("A fájl nem olvasható: " + store::display_path(p) + " (" + rendszerhiba(ec) +
                             "). A program jelszó nélkül nem indul el.");
    // Links are not followed above, so one whose target is gone counts as present and goes on to
    // first_line.
    if (st.type() == std::filesystem::file_type::not_found) return false;
    const std::string line = first_line(p);
    if (line == kNincsJelszo) return false;
    if (starts_with(line, kHashPrefix)) return true;
    // The no-password word may itself have been stored scrambled, so the line is unscrambled
    // before it is compared.
    return Encryption(line, regi_kulcs(workdir), false) != kNincsJelszo;
}

bool jelszo_ellenorzes(const std::filesystem::path& workdir, std::string_view entry) {
    const auto p = workdir / kJelszoFajl;
    if (!jelszo_van(workdir)) return true;
    const std::string line = first_line(p);
    const std::string e = trim(entry);
    if (starts_with(line, kHashPrefix)) {
        init_sodium();
        return crypto_pwhash_str_verify(line.c_str(), e.data(), e.size()) == 0;
    }
    // The older scrambled form (code page 1250 bytes): compared once more,
    // then replaced by a hash.
    std::string e1250;
    try {
        e1250 = utf8_to_cp1250(e);
    } catch (const EncodingError&) {
        // An entry that code page 1250 cannot express cannot equal a password stored in it.
        return false;
    }
    if (Encryption(line, regi_kulcs(workdir), false) != e1250) return false;
    write_line(p, hash(e));
    return true;
}

void jelszo_mentes(const std::filesystem::path& workdir, std::string_view uj) {
    const std::string t = trim(uj);
    write_line(workdir / kJelszoFajl, t.empty() ? std::string(kNincsJelszo) : hash(t));
}

}  // namespace ber::shell
