#pragma once
// The line import file (".imp") of the data sheet, the M30 certificate and
// the employment registrations: a document built in memory, written to bytes
// in one go, and read back for checks.
//
// The file, in code page 1250, CR LF after every line (the last included):
//
//   $ny_azon=T1041
//   $sorok_száma=57          every line of the file, these included
//   $d_lapok_száma=0
//   $info=Kovács Anna        none, one or more
//   1904=12345678            a field ...
//   3155[1]=8123456789       ... or a field of a repeated block, numbered
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ber::declarations {

struct ImpSor {
    std::string azonosito;     // the authority's field number, "3155"
    std::optional<int> blokk;  // the block number of a repeated block
    std::string ertek;
    bool operator==(const ImpSor&) const = default;
};

struct ImpFajl {
    std::string ny_azon;            // the form identifier, "T1041"
    std::vector<std::string> info;  // the "$info=" lines, in order
    std::vector<ImpSor> sorok;      // the field lines, in order

    void sor(std::string azonosito, std::string ertek) {
        sorok.push_back({std::move(azonosito), std::nullopt, std::move(ertek)});
    }
    void sor(std::string azonosito, int blokk, std::string ertek) {
        sorok.push_back({std::move(azonosito), blokk, std::move(ertek)});
    }
    // What "$sorok_száma" says: the header lines, the info lines and the
    // field lines together.
    std::size_t sorok_szama() const { return 3 + info.size() + sorok.size(); }
    bool operator==(const ImpFajl&) const = default;
};

// The bytes of the file. Refused (Refusal naming the field, nothing
// produced): a value holding a line break or another control character
// (it would start a line of its own, even a field of its own), and a
// character that code page 1250 cannot hold. A field number that is empty or
// holds "=", "[", "]" or a control character, or a block number below 1, is
// the calling code's mistake (std::invalid_argument).
std::string imp_bytes(const ImpFajl& doc);

// Reads a file written by imp_bytes back. Strict, as a check should be: the
// three header lines in order, "$sorok_száma" equal to the lines the file
// has, CR LF after every line, field lines of the form "N=" or "N[b]=".
// Throws ImportFormatError (xml_import.hpp) naming the line.
ImpFajl parse_imp(std::string_view bytes);

}  // namespace ber::declarations
