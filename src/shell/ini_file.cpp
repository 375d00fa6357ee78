#include "shell/ini_file.hpp"

#include "common/messages.hpp"
#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

bool IniFile::exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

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
    if (!bytes) return {";"};
    return split_lines(cp1250_to_utf8(*bytes));
}

std::string IniFile::encode(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        try {
            out += utf8_to_cp1250(l);
        } catch (const EncodingError& e) {
            throw Refusal(std::string("A ber1.ini nem menthető: ") + e.what());
        }
        out += "\r\n";
    }
    return out;
}

void IniFile::save_lines(const std::vector<std::string>& lines) const {
    const std::string bytes = encode(lines);
    if (exists() && !store::is_writable(path_))
        throw Refusal("A(z) " + store::display_path(path_) + " fájl írásvédett, a beállítás nem menthető.");
    store::atomic_write_file(path_, bytes);
}

std::string ini_read_lines(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    std::string result;
    bool on = false;
    for (const auto& line : lines) {
        if (!line.empty() && line[0] == '[') on = false;
        if (starts_with(line, section)) {
            on = true;
        } else if (on && starts_with(line, key)) {
            const auto eq = line.find('=');
            // A matching line without "=" has no value.
            result = eq == std::string::npos ? std::string() : trim(char_left(line.substr(eq + 1), 80));
            on = false;
        }
    }
    return result;
}

void ini_write_lines(std::vector<std::string>& lines, std::string_view section, std::string_view key,
                     std::string_view value) {
    std::size_t sec = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (starts_with(lines[i], section)) {
            sec = i;
            break;
        }
    const std::string entry = std::string(key) + std::string(value);
    if (sec == lines.size()) {
        lines.emplace_back();
        lines.emplace_back(section);
        lines.push_back(entry);
        return;
    }
    bool found = false;
    for (std::size_t j = sec + 1; j < lines.size() && !starts_with(lines[j], "["); ++j)
        if (starts_with(lines[j], key)) {
            lines[j] = entry;
            found = true;
        }
    if (!found) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sec) + 1, entry);
        lines.emplace_back();
    }
}

std::string IniFile::ini_beolvas(std::string_view section, std::string_view key) const {
    return ini_read_lines(lines(), section, key);
}

void IniFile::ini_beszur(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos || key.find_first_of("\r\n") != std::string_view::npos)
        throw Refusal("A beállítás értéke nem tartalmazhat sortörést.");
    if (auto why = damage())
        throw Refusal("A(z) " + store::display_path(path_) + " fájl sérült (" + *why +
                      "), ezért nem írok bele. Javítsa szövegszerkesztővel, vagy állítsa vissza mentésből.");
    auto l = lines();
    ini_write_lines(l, section, key, value);
    save_lines(l);
}

std::string workdir_printer(const std::filesystem::path& workdir) {
    const IniFile ini(store::resolve_case_insensitive(workdir, cfg::kIniFileName));
    const std::string prefix = std::string(cfg::kNyomtato) + "=";
    std::string printer;
    for (const auto& line : ini.lines())
        if (starts_with(line, prefix)) printer = trim(columns(line, 10, 39));
    return printer;
}

int adoszam(std::string_view text) {
    if (trim(text).empty()) return 1;
    std::u32string t;
    try {
        t = utf8_decode(text);
    } catch (const EncodingError&) {
        return 3;
    }
    if (t.size() != 13 && t.size() != 11) return 3;
    if (t.size() == 13 && (t[8] != U'-' || t[10] != U'-')) return 3;
    static constexpr int kWeights[7] = {9, 7, 3, 1, 9, 7, 3};
    int s = 0;
    for (int i = 0; i < 7; ++i) {
        const char32_t c = t[static_cast<std::size_t>(i)];
        const int d = (c >= U'0' && c <= U'9') ? static_cast<int>(c - U'0') : 0;
        s += kWeights[i] * d;
    }
    const int c = 10 - s % 10;
    const char32_t eighth = t[7];
    if (c == 10) return eighth == U'0' ? 4 : 3;
    return eighth == static_cast<char32_t>(U'0' + c) ? 4 : 3;
}

}  // namespace ber::shell
