#pragma once
// The XML import file of the declarations (the monthly 08 declaration and
// declaration 58): a document built in memory, written to bytes in one go,
// and read back for checks.
//
// The file, line by line (CR LF after every line, the last included; UTF-8
// without a byte-order mark; two blanks of indentation per level, which the
// authority's program ignores):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <nyomtatvanyok xmlns="...">
//     <abev> hibakszama, hash, programverzio </abev>
//     <nyomtatvany>                                  one per form sheet
//       <nyomtatvanyinformacio> ... </nyomtatvanyinformacio>
//       <mezok>
//         <mezo eazon="0A0001C002A">12345678</mezo>  one per line
//       </mezok>
//     </nyomtatvany>
//   </nyomtatvanyok>
//
// Every text goes through an XML writer that escapes it, so no stored name,
// address or remark can break the file. The employer's name is written with
// the character references the authority's program has always received for
// it ("&#38;", "&#34;", "&#39;"); any other text gets the writer's ordinary
// escapes ("&amp;", "&lt;", "&gt;", "&quot;").
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "declarations/forms.hpp"

namespace ber::declarations {

// A text of the file. `cegnev` marks the employer's name (see above); two
// texts are equal when they read the same, however they are marked up.
struct XmlText {
    std::string text;
    bool cegnev = false;

    XmlText() = default;
    XmlText(std::string t) : text(std::move(t)) {}  // NOLINT: plain texts are the rule
    XmlText(const char* t) : text(t) {}             // NOLINT
    bool operator==(const XmlText& o) const { return text == o.text; }
};

// The employer's name as the XML files carry it.
XmlText cegnev_szoveg(std::string_view ceg_nev);

struct Mezo {
    std::string eazon;  // the authority's field identifier, "0A0001C002A"
    XmlText ertek;
    bool operator==(const Mezo&) const = default;
};

struct Adozo {
    XmlText nev;
    std::string adoszam;                    // digits only
    std::vector<std::string> adoazonosito;  // none, one or two (08 main sheet)
    bool operator==(const Adozo&) const = default;
};

struct Munkavallalo {
    std::string nev;
    std::string adoazonosito;
    bool operator==(const Munkavallalo&) const = default;
};

struct NyomtatvanyInformacio {
    std::string nyomtatvanyazonosito;
    std::string nyomtatvanyverzio;
    Adozo adozo;
    std::optional<Munkavallalo> munkavallalo;  // employee sheets only
    std::string tol, ig;                       // the period, yyyymmdd
    XmlText megjegyzes;
    bool operator==(const NyomtatvanyInformacio&) const = default;
};

struct Nyomtatvany {
    NyomtatvanyInformacio informacio;
    std::vector<Mezo> mezok;  // in file order

    void mezo(std::string eazon, XmlText ertek) { mezok.push_back({std::move(eazon), std::move(ertek)}); }
    bool operator==(const Nyomtatvany&) const = default;
};

struct Abev {
    int hibakszama = 0;
    std::string hash;
    std::string programverzio;
    bool operator==(const Abev&) const = default;
};

struct XmlImport {
    Abev abev;
    std::vector<Nyomtatvany> nyomtatvanyok;
    bool operator==(const XmlImport&) const = default;
};

// The header of a form's file, and a sheet of a form with its identifier
// and version filled in.
Abev abev_fejlec(const XmlUrlap& urlap);
Nyomtatvany nyomtatvany(const XmlUrlap& urlap);

// The bytes of the file. A text holding a control character (a line break, a
// tab, ...), which would break the one-line-per-field layout or is not
// allowed in XML at all, is refused (Refusal naming the element or field)
// and nothing is produced.
std::string xml_bytes(const XmlImport& doc);

// A file that is not an import file as we write it.
class ImportFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a file written by xml_bytes back into the document. Strict, so that a
// check finds what the authority's program might stumble over: no byte-order
// mark, the declaration line exactly, CR LF after every line, the root in
// the form-import namespace, the elements in the order above. Throws
// ImportFormatError (in Hungarian, with the line where possible).
XmlImport parse_xml_import(std::string_view bytes);

}  // namespace ber::declarations
