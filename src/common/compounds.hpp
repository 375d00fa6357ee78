#pragma once
// Fixed-layout compounds stored in single text fields: the name compound
// (family name, first and second given name, 20 characters each) and the
// address compound (postcode 4, town 20, street name 20, street kind 15,
// house number 10, floor 10, door 10 = 89 characters).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ber {

inline constexpr std::size_t kNameSegment = 20;
inline constexpr std::size_t kNameWidth = 60;
inline constexpr std::array<std::size_t, 7> kAddressWidths = {4, 20, 20, 15, 10, 10, 10};
inline constexpr std::size_t kAddressWidth = 89;

struct NameParts {
    std::string csaladi;  // family name
    std::string utonev1;  // first given name
    std::string utonev2;  // second given name
    bool operator==(const NameParts&) const = default;
};

struct AddressParts {
    std::string irsz;           // postcode
    std::string varos;          // town
    std::string kozter_nev;     // street name
    std::string kozter_jelleg;  // street kind (utca, út, ...)
    std::string hazszam;        // house number
    std::string emelet;         // floor
    std::string ajto;           // door
    bool operator==(const AddressParts&) const = default;
};

// The segment names, for messages and for the JSON forms of the compounds.
inline constexpr std::array<const char*, 3> kNamePartKeys = {"csaladi", "utonev1", "utonev2"};
inline constexpr std::array<const char*, 7> kAddressPartKeys = {
    "irsz", "varos", "kozter_nev", "kozter_jelleg", "hazszam", "emelet", "ajto"};

// The address as the person blocks of printouts show it, in two lines:
// postcode and town; street, kind, house number, floor and door. Each part
// trimmed, the parts joined by single blanks.
std::array<std::string, 2> cim_ket_sorban(const AddressParts& c);

// Splitting reads the segments by character position and trims each.
NameParts split_name(std::string_view compound);
AddressParts split_address(std::string_view compound);

// Joining pads every segment to its width. A segment longer than its width
// is cut when `cut` is true, otherwise std::length_error names the segment.
std::string join_name(const NameParts& parts, bool cut = false);
std::string join_address(const AddressParts& parts, bool cut = false);

// jonev: the name parts trimmed and joined by single blanks; for a second or
// later employment relationship a blank and the number in parentheses
// follow ("Oláh Margit (2)").
std::string jonev(std::string_view nev_compound, int sorsz = 1);
// jocim: the seven address parts trimmed and joined by single blanks.
std::string jocim(std::string_view cime_compound);

}  // namespace ber
