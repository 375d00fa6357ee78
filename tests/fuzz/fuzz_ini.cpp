// Fuzzes the ber1.ini line algorithms with whatever bytes a configuration file
// may hold (code page 1250, any line breaks, any junk), and the tax-number
// check with each line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.hpp"
#include "common/text.hpp"
#include "shell/ini_file.hpp"

using namespace ber;
using namespace ber::shell;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_ini: %s %s\n", what, detail.c_str());
    std::abort();
}

void check_adoszam(std::string_view text) {
    const int a = adoszam(text);
    if (a != 1 && a != 3 && a != 4) fail("adoszam returned", std::to_string(a));
}

struct Probe {
    const char* section;
    const char* key;       // as ini_beolvas takes it
    const char* write_key; // as ini_beszur takes it
    const char* value;
};

constexpr Probe kProbes[] = {
    {"[CEG ADATOK]", "adószám", "adószám=", "12345676-2-41"},
    {"[CEG ADATOK]", "KIVA", "KIVA=", "I"},
    {"[BEALLITASOK]", "nyomtató", "nyomtató=", "Iroda – Ő/Ű"},
    {"[", "=", "=", ""},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = split_lines(cp1250_to_utf8(bytes));

    for (const auto& line : lines) {
        check_adoszam(line);
        (void)trim(columns(line, 10, 39));
    }
    // The tax-number field as typed, which need not be valid UTF-8.
    for (const auto& raw : split_lines(bytes)) check_adoszam(raw);

    for (const Probe& p : kProbes) {
        (void)ini_read_lines(lines, p.section, p.key);
        std::vector<std::string> edited = lines;
        try {
            ini_write_lines(edited, p.section, p.write_key, p.value);
        } catch (const Refusal&) {
            // "[" is no section and "=" no key: refused before any change.
            if (std::string_view(p.section) != "[") fail("a well-formed entry was refused:", p.write_key);
            if (edited != lines) fail("a refused entry changed the lines");
            continue;
        }
        if (edited.size() < lines.size()) fail("ini_write_lines dropped lines");
        // The new value is in the first matching section, so a read that
        // stops there must see it.
        std::vector<std::string> upto;
        bool in_section = false;
        for (const auto& l : edited) {
            if (in_section && starts_with(l, "[")) break;
            if (starts_with(l, p.section)) in_section = true;
            upto.push_back(l);
        }
        if (std::string_view(p.section) != "[" && ini_read_lines(upto, p.section, p.write_key) != trim(p.value))
            fail("written value does not read back:", p.write_key);
        // Whatever came from a code page 1250 file encodes back.
        try {
            (void)IniFile::encode(edited);
        } catch (const Refusal& e) {
            fail("lines read from the file cannot be saved:", e.what());
        }
    }
    return 0;
}
