/*
 * Reads, checks and changes ber1.ini as a list of text lines, held as UTF-8 in memory and as code
 * page 1250 on disk. Lookups go through ini_read_lines, whether the lines come from the file or
 * from a kept copy. ini_beszur checks the entry and the state of the file, then has edit lock,
 * read, change and replace it. Problems that stop a write are raised as Refusal with a text for
 * the user. The file also reads the stored printer and verifies tax numbers.
 */
#include "shell/ini_file.hpp"

#include <algorithm>
#include <cstdio>

#include "common/messages.hpp"
#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

bool IniFile::exists() const {
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    return std::filesystem::exists(path_, ec);
}

// Gives no reason for a missing or empty file or one holding only comments, so ini_beszur may
// still write there. A single heading such as "[LOGO]" ends the scan at once, whatever else the
// file holds.
std::optional<std::string> IniFile::damage() const {
    if (!exists()) return std::nullopt;
    const auto bytes = store::try_read_file(path_);
    if (!bytes) return "a fájl nem olvasható";
    // Every setting lives in a section: a file with content but without a
    // single section heading holds nothing the program could read or keep.
    // Stray odd bytes inside a file that has its sections are tolerated.
    bool content = false;
    for (const auto& line : split_lines(cp1250_to_utf8(*bytes))) {
        const std::string t = trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return std::nullopt;
        if (!t.empty() && t.front() != ';' && t != "\x1A") content = true;
    }
    if (!content) return std::nullopt;
    return "nincs benne egyetlen [SZAKASZ] sor sem, a tartalma nem beállítás";
}

std::vector<std::string> IniFile::lines() const {
    auto bytes = store::try_read_file(path_);
    // When the read yields nothing, the result is one comment line, so lookups find no setting.
    // edit starts from the same list, which is why a newly created file begins with ";".
    if (!bytes) return {";"};
    return split_lines(cp1250_to_utf8(*bytes));
}

namespace {

std::unique_ptr<store::DirLock> lock_for_change(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, so the current directory is locked in that case.
    // The caller has to keep the returned lock through its write.
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    auto lock = store::DirLock::for_change(dir, IniFile::kLockWait);
    if (!lock)
        throw Refusal("A(z) " + store::display_path(file) + " nem menthető: a könyvtárát egy másik program használja. "
                      "Próbálja újra, ha az befejezte a munkát.");
    return lock;
}

void refuse_read_only(const std::filesystem::path& file, bool exists) {
    if (exists && !store::is_writable(file))
        throw Refusal("A(z) " + store::display_path(file) + " fájl írásvédett, a beállítás nem menthető.");
}

// Turns line breaks into spaces, so that a refused name quoted in a message cannot split it into
// several lines.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

void check_entry(std::string_view section, std::string_view key, std::string_view value) {
    const std::string s = shown(section), k = shown(key);
    // The length test stands before front() and back(), which need a non-empty text. Three
    // characters make the shortest heading, "[A]".
    if (first_control_char(section) || section.size() < 3 || section.front() != '[' || section.back() != ']' ||
        section.substr(1, section.size() - 2).find_first_of("[]") != std::string_view::npos)
        throw Refusal("A ber1.ini szakaszának neve „[NÉV]” alakú, sortörés és vezérlőkarakter nélkül: „" + s +
                      "”.");
    // Writers pass the key with its "=", so one at the end is dropped before the checks: "KIVA="
    // becomes "KIVA" and passes, while "a=b=" becomes "a=b" and is refused for the one left
    // inside.
    const std::string_view name = key.empty() || key.back() != '=' ? key : key.substr(0, key.size() - 1);
    if (first_control_char(key) || trim(name).empty() || name.front() == '[' ||
        name.find('=') != std::string_view::npos)
        throw Refusal("A ber1.ini " + s + " szakaszának kulcsa nem lehet üres, nem kezdődhet „[” jellel, és nem "
                      "tartalmazhat „=” jelet, sortörést vagy vezérlőkaraktert: „" + k + "”.");
    if (first_control_char(value))
        throw Refusal("A ber1.ini " + s + " szakaszában a(z) „" + std::string(name) +
                      "” értéke nem tartalmazhat sortörést, tabulátort vagy más vezérlőkaraktert.");
    // Counts characters, not bytes, and leaves trailing blanks out. ini_read_lines returns no more
    // than kIniErtekHossz characters, so a longer value would come back cut.
    if (const std::size_t n = char_count(trim_right(value)); n > kIniErtekHossz)
        throw Refusal("A ber1.ini " + s + " szakaszában a(z) „" + std::string(name) + "” értéke legfeljebb " +
                      std::to_string(kIniErtekHossz) + " karakter lehet; a megadott " + std::to_string(n) +
                      " karakter. Semmi sem változott.");
}

// The value of a setting line and its key; nullopt for sections, comments
// and lines without "=".
std::optional<std::pair<std::string, std::string>> setting_of(const std::string& line) {
    if (line.empty() || line[0] == '[' || line[0] == ';') return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return std::pair{line.substr(0, eq), line.substr(eq + 1)};
}

// Describes line i when its value is over the limit. The text starts in mid-sentence because both
// callers put the file's name before it; i counts from 0, the number shown from 1.
std::optional<std::string> long_value(const std::vector<std::string>& lines, std::size_t i) {
    const auto kv = setting_of(lines[i]);
    if (!kv) return std::nullopt;
    const std::size_t n = char_count(trim_right(kv->second));
    if (n <= kIniErtekHossz) return std::nullopt;
    return std::to_string(i + 1) + ". sorában a(z) „" + trim(kv->first) + "” értéke " + std::to_string(n) +
           " karakter, de legfeljebb " + std::to_string(kIniErtekHossz) + " lehet";
}

}  // namespace

std::vector<std::string> IniFile::figyelmeztetesek() const {
    std::vector<std::string> out;
    const auto bytes = store::try_read_file(path_);
    if (!bytes) return out;
    // Split before conversion, so that the bytes are seen as stored and the reported position is a
    // byte position in the line. Only the first bad byte of a line is reported.
    const auto raw = split_lines(*bytes);
    const std::string name = store::display_path(path_);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto bad = std::find_if(raw[i].begin(), raw[i].end(), [](char ch) {
            // Without the cast, a signed char would make 0x81 negative and it would match none of
            // these values.
            const auto b = static_cast<unsigned char>(ch);
            return b == 0 || b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
        });
        if (bad != raw[i].end()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(*bad));
            out.push_back("A(z) " + name + " " + std::to_string(i + 1) + ". sorában a 1250-es kódlapban nem létező " +
                          "karakter áll (" + hex + " bájt, a " +
                          std::to_string(bad - raw[i].begin() + 1) + ". helyen): a fájlt más kódolással menthették, "
                          "vagy sérült. Javítsa a beállítások szerkesztőjében.");
        }
    }
    const auto l = split_lines(cp1250_to_utf8(*bytes));
    for (std::size_t i = 0; i < l.size(); ++i)
        if (auto h = long_value(l, i))
            out.push_back("A(z) " + name + " " + *h + "; a program csak az első " + std::to_string(kIniErtekHossz) +
                          " karakterét olvassa. Rövidítse a beállítások szerkesztőjében.");
    return out;
}

// Stops at the first value that is too long, and works on lines in memory, so it can be asked
// before they are saved.
std::optional<std::string> ini_tul_hosszu(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto h = long_value(lines, i)) return "A ber1.ini " + *h + ".";
    return std::nullopt;
}

// Builds the complete file text or throws; one bad line refuses the whole list. Both callers run
// it before atomic_write_file, so a refusal leaves the file on disk unchanged.
std::string IniFile::encode(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l.find_first_of("\r\n") != std::string::npos)
            throw Refusal("A ber1.ini nem menthető: a(z) " + std::to_string(i + 1) +
                          ". sorba sortörés került, ami új sort (akár új szakaszt) nyitna.");
        try {
            out += utf8_to_cp1250(l);
        } catch (const EncodingError& e) {
            throw Refusal(std::string("A ber1.ini nem menthető: ") + e.what());
        }
        out += "\r\n";
    }
    return out;
}

// The given list replaces the whole file, including anything written there since the lines were
// read; a change to single settings belongs in edit.
void IniFile::save_lines(const std::vector<std::string>& lines) const {
    const std::string bytes = encode(lines);
    const auto lock = lock_for_change(path_);
    refuse_read_only(path_, exists());
    store::atomic_write_file(path_, bytes);
}

void IniFile::edit(const std::function<void(std::vector<std::string>&)>& change) const {
    const auto lock = lock_for_change(path_);
    refuse_read_only(path_, exists());
    // Read only once the lock is held, so the change applies to the current content. If change
    // throws, nothing has been written yet.
    auto l = lines();
    change(l);
    store::atomic_write_file(path_, encode(l));
}

// Within a section the first matching key counts, but a later section with the same heading is
// read too and its value wins. For "[A]", "k=1", "k=2", "[A]", "k=3" the result is "3", and "k=2"
// is passed over because the first match switched the section off.
std::string ini_read_lines(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    std::string result;
    bool on = false;
    for (const auto& line : lines) {
        if (!line.empty() && line[0] == '[') on = false;
        if (starts_with(line, section)) {
            on = true;
        } else if (on && starts_with(line, key)) {
            // Splits at the first "=", so the value may hold others: "k=a=b" gives "a=b".
            const auto eq = line.find('=');
            // A matching line without "=" has no value.
            result = eq == std::string::npos ? std::string() : trim(char_left(line.substr(eq + 1), kIniErtekHossz));
            on = false;
        }
    }
    return result;
}

void ini_write_lines(std::vector<std::string>& lines, std::string_view section, std::string_view key,
                     std::string_view value) {
    // Checked before lines is touched, so a refused entry leaves the caller's list as it was.
    check_entry(section, key, value);
    std::size_t sec = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (starts_with(lines[i], section)) {
            sec = i;
            break;
        }
    // Key and value are simply joined, so the key must bring its own "=": "KIVA=" and "N" make
    // "KIVA=N".
    const std::string entry = std::string(key) + std::string(value);
    // sec still equal to the size means that no such section was found; it is then added at the
    // end, after an empty line.
    if (sec == lines.size()) {
        lines.emplace_back();
        lines.emplace_back(section);
        lines.push_back(entry);
        return;
    }
    bool found = false;
    // Runs to the next heading and rewrites each matching line, so a repeated key in this section
    // cannot keep an old value.
    for (std::size_t j = sec + 1; j < lines.size() && !starts_with(lines[j], "["); ++j)
        if (starts_with(lines[j], key)) {
            lines[j] = entry;
            found = true;
        }
    // A new key goes right after its section line; nothing else moves, so
    // inserting never makes the file grow by more than the entry itself.
    if (!found) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sec) + 1, entry);
}

std::string IniFile::ini_beolvas(std::string_view section, std::string_view key) const {
    return ini_read_lines(lines(), section, key);
}

// Looks in the lines held by the object, without going to the file, by the same rules as IniFile.
std::string IniKep::ini_beolvas(std::string_view section, std::string_view key) const {
    return ini_read_lines(lines_, section, key);
}

void IniFile::ini_beszur(std::string_view section, std::string_view key, std::string_view value) {
    check_entry(section, key, value);  // before waiting for the lock
    // edit would start from a lone ";" if the file existed but could not be read, and the write
    // would then replace its content with just the new entry. The damage check stops that.
    if (auto why = damage())
        throw Refusal("A(z) " + store::display_path(path_) + " fájl sérült (" + *why +
                      "), ezért nem írok bele. Javítsa szövegszerkesztővel, vagy állítsa vissza mentésből.");
    edit([&](std::vector<std::string>& l) { ini_write_lines(l, section, key, value); });
}

// Searches all lines regardless of section, and the last match wins. The prefix fills columns 1 to
// 9, so the name is taken from columns 10 to 39, at most 30 characters.
std::string workdir_printer(const std::filesystem::path& workdir) {
    const IniFile ini(store::resolve_case_insensitive(workdir, cfg::kIniFileName));
    const std::string prefix = std::string(cfg::kNyomtato) + "=";
    std::string printer;
    for (const auto& line : ini.lines())
        if (starts_with(line, prefix)) printer = trim(columns(line, 10, 39));
    return printer;
}

// Returns 1 for blank text, 4 when both the form and the check digit are right, and 3 for anything
// else, including text that is not valid UTF-8.
int adoszam(std::string_view text) {
    if (trim(text).empty()) return 1;
    std::u32string t;
    try {
        t = utf8_decode(text);
    } catch (const EncodingError&) {
        return 3;
    }
    if (t.size() != 13 && t.size() != 11) return 3;
    // 8 digits, the VAT code, the county code: "12345678-1-12", or the same
    // eleven digits without the hyphens. Nothing else may stand anywhere.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool hyphen_place = t.size() == 13 && (i == 8 || i == 10);
        if (hyphen_place ? t[i] != U'-' : (t[i] < U'0' || t[i] > U'9')) return 3;
    }
    static constexpr int kWeights[7] = {9, 7, 3, 1, 9, 7, 3};
    int s = 0;
    // The first hyphen can only stand at index 8, so the first eight digits have the same indexes
    // in both forms.
    for (int i = 0; i < 7; ++i) s += kWeights[i] * static_cast<int>(t[static_cast<std::size_t>(i)] - U'0');
    // For 1234567 the weighted sum is 9+14+9+4+45+42+21 = 144, so c is 10 - 4 = 6: "12345676-1-12"
    // returns 4 and "12345678-1-12" returns 3. A sum divisible by ten makes c 10, which is no
    // digit, and the eighth digit must then be 0.
    const int c = 10 - s % 10;
    const char32_t eighth = t[7];
    if (c == 10) return eighth == U'0' ? 4 : 3;
    return eighth == static_cast<char32_t>(U'0' + c) ? 4 : 3;
}

}  // namespace ber::shell
