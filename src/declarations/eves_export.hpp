#pragma once
// The yearly exports of the export screen: the data sheet ("ADATLAP_2026")
// and the annual certificate ("25M30") of each chosen person, written as
// line import files into the export directory for the tax authority's
// form-filling program.
//
// Persons are chosen by tax id: a person with several employment
// relationships gets one file covering all of them, and two people of the
// same name are two choices.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "declarations/eves_osszesites.hpp"
#include "declarations/futas.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/szemely_adat.hpp"
#include "shell/employer_context.hpp"

namespace ber::declarations {

// A person offered for a yearly export: the tax id (trimmed) and the name
// shown (the name parts trimmed, single blanks; a second relationship's
// number is not shown, the person is one choice).
struct EvesJelolt {
    std::string adojel;
    std::string nev;
    bool operator==(const EvesJelolt&) const = default;
};

// The data sheet's choices: everyone with an employment type above 0, in
// table order, each tax id once.
std::vector<EvesJelolt> adatlap_jeloltek(shell::EmployerContext& ctx);
// The certificate's choices: everyone with a tax id who has an employment
// type, or who has none but an occasional payment of the year (not
// deleted); in table order, each tax id once.
std::vector<EvesJelolt> m30_jeloltek(shell::EmployerContext& ctx);

// The files of one person, `ma` the date of the export. The person is the
// person table's first record of the tax id.
ImpFajl adatlap_fajl(const BevallasFutas& f, const SzemelyAdat& sz, const EvesOsszesites& o, const Date& ma);
ImpFajl m30_fajl(const BevallasFutas& f, const SzemelyAdat& sz, const EvesOsszesites& o, const Date& ma);

enum class EvesNyomtatvany { Adatlap, M30 };

struct EvesExport {
    std::vector<std::filesystem::path> fajlok;  // in the order written
    std::vector<std::string> feldolgozott;      // the names of the persons written
    std::optional<std::filesystem::path> lista;  // "lista.txt" (certificates of two or more persons)
    // What goes to the authority's import: the list file when there is one,
    // otherwise every file.
    std::vector<std::filesystem::path> importalando() const;
};

// The run over the chosen tax ids (in the order given, each once) into
// nav_export_konyvtar. The export directory is checked first (" A megadott
// NAV könyvtár nem létezik" and nothing written). A person who gets no file
// is reported through `msg` with the reason, and the run goes on: not in
// the person table, a tax id that is not ten digits, nothing paid in the
// year, a text the file cannot carry. Each file is written under a
// temporary name and renamed into place; a file that cannot be written ends
// the run (files already written stay). The certificates of two or more
// chosen persons are also listed, one path a line, in "lista.txt", written
// last. Nothing else of the directory is touched. Starting the authority's
// import is the caller's choice.
EvesExport eves_export(shell::EmployerContext& ctx, EvesNyomtatvany ny, const std::vector<std::string>& adojelek,
                       Messenger& msg, const Date& ma);

}  // namespace ber::declarations
