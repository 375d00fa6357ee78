/*
 * Converts names and addresses between one fixed-width string and their separate parts, and builds
 * the readable one-line and two-line forms. Splitting and joining share the same width tables, so
 * a joined compound splits back at the same positions. The display forms jonev and jocim split
 * first and then put the non-empty parts together with single blanks, while cim_ket_sorban starts
 * from parts already split.
 */
#include "common/compounds.hpp"

#include <stdexcept>
#include <vector>

#include "common/text.hpp"

namespace ber {
namespace {

// Positions count characters, not bytes, so accented letters do not shift later segments. The
// address widths give starts 0, 4, 24, 44, 59, 69 and 79. The result has n entries even for a
// short compound, which the callers' fixed indexes rely on.
std::vector<std::string> split_fixed(std::string_view compound, const std::size_t* widths, std::size_t n) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(trim(char_substr(compound, pos, widths[i])));
        pos += widths[i];
    }
    return out;
}

// parts, widths and keys run in parallel, and parts only points at the caller's strings. An
// overlong segment must be refused before padding, since pad_right would otherwise shorten it to
// the width without a word.
std::string join_fixed(const std::vector<const std::string*>& parts, const std::size_t* widths,
                       const char* const* keys, bool cut) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!cut && char_count(*parts[i]) > widths[i])
            throw std::length_error("A(z) „" + std::string(keys[i]) + "” rész legfeljebb " +
                                    std::to_string(widths[i]) + " karakter lehet.");
        out += pad_right(*parts[i], widths[i]);
    }
    return out;
}

// An empty word adds no blank either, so a missing second given name or floor leaves no double or
// trailing blank.
void append_word(std::string& out, const std::string& word) {
    if (word.empty()) return;
    if (!out.empty()) out += ' ';
    out += word;
}

constexpr std::array<std::size_t, 3> kNameWidths = {kNameSegment, kNameSegment, kNameSegment};

}  // namespace

NameParts split_name(std::string_view compound) {
    auto v = split_fixed(compound, kNameWidths.data(), kNameWidths.size());
    return {v[0], v[1], v[2]};
}

AddressParts split_address(std::string_view compound) {
    auto v = split_fixed(compound, kAddressWidths.data(), kAddressWidths.size());
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

std::string join_name(const NameParts& p, bool cut) {
    return join_fixed({&p.csaladi, &p.utonev1, &p.utonev2}, kNameWidths.data(), kNamePartKeys.data(), cut);
}

std::string join_address(const AddressParts& p, bool cut) {
    return join_fixed({&p.irsz, &p.varos, &p.kozter_nev, &p.kozter_jelleg, &p.hazszam, &p.emelet, &p.ajto},
                      kAddressWidths.data(), kAddressPartKeys.data(), cut);
}

std::string jonev(std::string_view nev_compound, int sorsz) {
    const NameParts p = split_name(nev_compound);
    std::string out;
    append_word(out, p.csaladi);
    append_word(out, p.utonev1);
    append_word(out, p.utonev2);
    // A later relationship carries its number after the name, a blank
    // between: "Oláh Margit (2)".
    if (sorsz > 1) append_word(out, "(" + std::to_string(sorsz) + ")");
    return out;
}

std::string jocim(std::string_view cime_compound) {
    const AddressParts p = split_address(cime_compound);
    std::string out;
    for (const std::string* s : {&p.irsz, &p.varos, &p.kozter_nev, &p.kozter_jelleg, &p.hazszam, &p.emelet, &p.ajto})
        append_word(out, *s);
    return out;
}

// Trims for itself because the parts may not have come from split_address; a part of blanks only
// is skipped. A line whose parts are all empty comes back as an empty string, still in its place.
std::array<std::string, 2> cim_ket_sorban(const AddressParts& c) {
    auto sor = [](std::initializer_list<const std::string*> reszek) {
        std::string out;
        for (const auto* p : reszek) {
            const std::string t = trim(*p);
            if (t.empty()) continue;
            if (!out.empty()) out += ' ';
            out += t;
        }
        return out;
    };
    return {sor({&c.irsz, &c.varos}), sor({&c.kozter_nev, &c.kozter_jelleg, &c.hazszam, &c.emelet, &c.ajto})};
}

}  // namespace ber
