#pragma once
// Version texts of the program ("17.25", "17.4", "00.0"), as the version
// file holds them. Both the main program and the updater compare them here,
// field by field as numbers: "10.0" is newer than "9.9" and "17.30" newer
// than "17.4", which a comparison of the texts would get wrong.
#include <string>
#include <string_view>

namespace ber::updater {

// The installed version when the version file is missing.
inline constexpr const char* kNincsVerzio = "00.0";

// A version text: numbers separated by single points ("17.25", "3"); blanks
// around it are allowed. Anything else (an empty line, "17.x", an HTML error
// page) carries no information.
bool verzio_ervenyes(std::string_view v);

// <0, 0, >0 as `a` is older than, the same as or newer than `b`. Missing
// fields count as 0 ("17" equals "17.0"), leading zeros do not count ("00.0"
// equals "0"). Only for valid versions (verzio_ervenyes).
int verzio_hasonlitas(std::string_view a, std::string_view b);

// The first line of a version file's content, trimmed; empty when it is not
// a valid version.
std::string verzio_szovegbol(std::string_view tartalom);

}  // namespace ber::updater
