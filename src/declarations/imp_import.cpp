/*
 * Turns an ImpFajl into the bytes of an .imp file and reads such bytes back. imp_bytes sends each
 * line through imp_line, which checks the value, converts it and adds the line end; the text is
 * returned only after the last line succeeded, so a refusal leaves no partial output. parse_imp
 * first cuts the bytes into lines, then checks the header against the real line count, then sorts
 * the rest into info and field lines.
 */
#include "declarations/imp_import.hpp"

#include <stdexcept>

#include "common/messages.hpp"
#include "common/text.hpp"
#include "declarations/xml_import.hpp"

namespace ber::declarations {

namespace {

constexpr std::string_view kNyAzonKey = "$ny_azon=";
constexpr std::string_view kSorokSzamaKey = "$sorok_száma=";
constexpr std::string_view kDLapokLine = "$d_lapok_száma=0";
constexpr std::string_view kInfoKey = "$info=";

// One line of the file in code page 1250. `what` names the line in the
// refusal.
std::string imp_line(const std::string& line, std::string_view value, const std::string& what) {
    // Only the value is tested: the rest of the line comes from constants or from a key that
    // field_key has already checked.
    if (first_control_char(value))
        throw Refusal("A(z) " + what + " értéke sortörést vagy más vezérlőkaraktert tartalmaz, ezért nem írható az "
                      ".imp fájlba: „" + std::string(value) + "”.");
    try {
        return utf8_to_cp1250(line) + "\r\n";
    } catch (const EncodingError& e) {
        throw Refusal("A(z) " + what + " értéke nem írható az .imp fájlba (1250-es kódlap): " + e.what());
    }
}

// Gives "3155" for a plain field and "3155[2]" for block 2. The barred characters are those
// parse_imp splits on, so a number holding one would be read back as something else.
std::string field_key(const ImpSor& s) {
    if (s.azonosito.empty() || s.azonosito.find_first_of("=[]") != std::string::npos ||
        first_control_char(s.azonosito))
        throw std::invalid_argument("hibás .imp mezőazonosító: „" + s.azonosito + "”");
    if (s.blokk && *s.blokk < 1)
        throw std::invalid_argument("hibás .imp blokkszám a(z) " + s.azonosito + " mezőnél");
    return s.blokk ? s.azonosito + "[" + std::to_string(*s.blokk) + "]" : s.azonosito;
}

[[noreturn]] void bad_imp(std::size_t line, const std::string& why) {
    throw ImportFormatError("Hibás .imp fájl, " + std::to_string(line) + ". sor: " + why);
}

}  // namespace

std::string imp_bytes(const ImpFajl& doc) {
    std::string out;
    out += imp_line(std::string(kNyAzonKey) + doc.ny_azon, doc.ny_azon, "nyomtatványazonosító");
    // The count stands before the lines it counts, so it is computed: 2 info lines and 4 fields
    // give 3 + 2 + 4 = 9.
    out += imp_line(std::string(kSorokSzamaKey) + std::to_string(doc.sorok_szama()), "", "sorok száma");
    out += imp_line(std::string(kDLapokLine), "", "lapok száma");
    for (const auto& i : doc.info) out += imp_line(std::string(kInfoKey) + i, i, "$info sor");
    for (const auto& s : doc.sorok) {
        const std::string key = field_key(s);
        out += imp_line(key + "=" + s.ertek, s.ertek, key + " mező");
    }
    return out;
}

ImpFajl parse_imp(std::string_view bytes) {
    // Line by line on the bytes, so that a bare LF or CR is caught.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto cr = bytes.find_first_of("\r\n", start);
        const std::size_t n = lines.size() + 1;
        if (cr == std::string_view::npos) bad_imp(n, "a fájl utolsó sora után nincs CR LF.");
        if (bytes[cr] != '\r' || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') bad_imp(n, "a sorvég nem CR LF.");
        lines.push_back(cp1250_to_utf8(bytes.substr(start, cr - start)));
        start = cr + 2;
    }
    if (lines.size() < 3) bad_imp(lines.size() + 1, "hiányoznak a fejléc sorai ($ny_azon, $sorok_száma, $d_lapok_száma).");

    ImpFajl doc;
    if (!starts_with(lines[0], kNyAzonKey)) bad_imp(1, "nem „" + std::string(kNyAzonKey) + "” kezdetű.");
    doc.ny_azon = lines[0].substr(kNyAzonKey.size());
    if (!starts_with(lines[1], kSorokSzamaKey)) bad_imp(2, "nem „" + std::string(kSorokSzamaKey) + "” kezdetű.");
    const std::string szam = lines[1].substr(kSorokSzamaKey.size());
    // Compared as text, so "07" is refused for a file of seven lines.
    if (szam != std::to_string(lines.size()))
        bad_imp(2, "a sorok száma „" + szam + "”, de a fájl " + std::to_string(lines.size()) + " sorból áll.");
    if (lines[2] != kDLapokLine) bad_imp(3, "nem „" + std::string(kDLapokLine) + "”.");
    // The writer never puts a control character into a line.
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (first_control_char(lines[k])) bad_imp(k + 1, "vezérlőkaraktert tartalmaz.");

    std::size_t i = 3;
    // Info lines are accepted only directly after the header; a later one reaches the field loop,
    // where its leading "$" is refused.
    for (; i < lines.size() && starts_with(lines[i], kInfoKey); ++i) doc.info.push_back(lines[i].substr(kInfoKey.size()));
    for (; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // The first "=" splits the line, so a value may hold more of them: "12=a=b" is field 12
        // with the value "a=b".
        const auto eq = l.find('=');
        if (eq == std::string::npos || eq == 0) bad_imp(i + 1, "nem „mező=érték” alakú: „" + l + "”.");
        std::string key = l.substr(0, eq);
        ImpSor s;
        s.ertek = l.substr(eq + 1);
        if (const auto br = key.find('['); br != std::string::npos) {
            // For "3155[12]" the length is 8 - 4 - 2 = 2. When "[" is the last character the
            // length wraps round to a huge number, substr yields an empty text, and the test below
            // refuses it.
            const std::string n = key.substr(br + 1, key.size() - br - 2);
            // Six digits at most keep std::stoi within range; without a leading zero the number is
            // at least 1.
            if (key.back() != ']' || n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos ||
                n[0] == '0')
                bad_imp(i + 1, "hibás blokkszám: „" + key + "”.");
            s.blokk = std::stoi(n);
            key.resize(br);
        }
        if (key.empty() || key[0] == '$' || key.find_first_of("[]") != std::string::npos)
            bad_imp(i + 1, "hibás mezőazonosító: „" + key + "”.");
        s.azonosito = std::move(key);
        doc.sorok.push_back(std::move(s));
    }
    return doc;
}

}  // namespace ber::declarations
