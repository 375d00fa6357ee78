#pragma once
// The constants the tax authority's form-filling program expects of each
// form: identifiers, versions and the header values of the XML import files.
// Kept in one table so that a new form year changes one place.
#include <string_view>

namespace ber::declarations {

// The default namespace of the root element `nyomtatvanyok`: the authority's
// form-import namespace.
inline constexpr std::string_view kNyomtatvanyNamespace = "http://www.apeh.hu/abev/nyomtatvanyok/2005/01";

// A form written as an XML import file. `programverzio` and `hash` belong to
// the `abev` header; a sheet that travels under another form's header (the
// 08 employee sheet) has none of its own.
struct XmlUrlap {
    std::string_view nyomtatvanyazonosito;
    std::string_view nyomtatvanyverzio;
    std::string_view programverzio;
    std::string_view hash;
};

// The monthly 08 declaration: the employer's main sheet ...
inline constexpr XmlUrlap kUrlap08Fo{"2608A", "10.0", "v.2.61.0", "dff4b7df9a4a0b2c090cd03545be680eb6bc36a0"};
// ... and one employee sheet per person, under the main sheet's header.
inline constexpr XmlUrlap kUrlap08Dolgozo{"2508M", "10.0", "", ""};
// Declaration 58 of a sole proprietor paid through the payroll.
inline constexpr XmlUrlap kUrlap58{"2658", "1.0", "v.3.13.0", "bbb104a208375ecc1bc0f822539dd36569371944"};

// Forms written as line import files (".imp"): the `$ny_azon` values.
inline constexpr std::string_view kNyAzonAdatlap = "ADATLAP_2026";
inline constexpr std::string_view kNyAzonM30 = "25M30";
inline constexpr std::string_view kNyAzonT1041 = "T1041";
inline constexpr std::string_view kNyAzonT1042E = "T1042E";

}  // namespace ber::declarations
