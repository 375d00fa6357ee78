#pragma once
// The wage modifier catalogue ("Bérmódosítók", csoporto.dbf): entries with a
// name, a fixed amount or a percentage of a base, bounds, and the 22-position
// flag string that tells the payroll which bases and sums a line enters.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "shell/employer_context.hpp"
#include "store/data_dir.hpp"

namespace ber::reference {

inline constexpr const char* kCsoportoFile = "csoporto.dbf";
inline constexpr std::size_t kFlagCount = 22;

// Check-box labels of the flag positions 1-22.
const std::array<const char*, kFlagCount>& flag_feliratok();
// Positions with a rule of their own (1-based).
inline constexpr int kAlapberbe = 1;
inline constexpr int kStatberbe = 7;
inline constexpr int kCafeteria = 14;

// Applies the cafeteria rule after position `changed` was ticked or
// unticked: ticking "t. Cafeteria" unticks "Alapbérbe számít" and
// "Stat.bérbe számít"; ticking either of those unticks the cafeteria.
std::string apply_flag_rules(std::string tipus, int changed);

// "Számítás alapja": the percentage bases; the code is the first two characters.
const std::vector<std::string>& szamitas_alapja_lista();

// bermodosito_lista: every catalogue record in table order.
std::vector<shell::BermodositoTetel> bermodosito_lista(const store::DbfTable* csoporto);
// A list line: the code in two digits, " - " (" * " for a commission scale)
// and the trimmed name. The code stays data of the entry, never parsed back.
std::string list_line(const shell::BermodositoTetel& t);

// The screen's inputs for "Rögzít".
struct CatalogueInput {
    std::optional<int> kod;           // the selected entry; nullopt for "Új módosító"
    bool selected = true;             // false: nothing selected in the list
    std::string megnevezes;
    std::string tipus;                // 22 "0"/"1"; shorter counts the rest as "0"
    std::string osszeg;               // "Módosítás összege :"
    std::string szazalek;             // percentage box
    std::optional<int> szaz_kod;      // the chosen base, if any
    std::string minimum, maximum;
};

// "Rögzít": the checks and messages of the screen in order, then one change;
// returns the entry's code.
int save_catalogue_entry(store::DataDir& dir, const CatalogueInput& in);

// "Töröl": asks "Törölhetem ?"; on Yes deletes every record of that code.
// Returns whether it deleted.
bool delete_catalogue_entry(store::DataDir& dir, int kod, Messenger& msg);

// The next free code: the last record's code + 1.
int next_catalogue_code(const store::DbfTable& csoporto);

}  // namespace ber::reference
