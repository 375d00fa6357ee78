#pragma once
// General data of an employer: the rates and amounts kept as named records
// of alt_adat.dbf ("mini_ber", "adó 1.sáv", ...), their defaults, the lookup
// the payroll uses, the "Alapadatok" screen's load and save, and the income
// tax of a base (adoszamitas).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_dir.hpp"

namespace ber::reference {

struct AltalanosTetel {
    const char* megnevezes;       // record name, the key
    const char* mezo;             // value field: "ertek1" or "szazalek"
    const char* felirat;          // label on the screen
    std::optional<double> alap;   // default when the record is missing (none: no consumer)
};

// The twelve general records in the screen's order.
const std::vector<AltalanosTetel>& altalanos_tetelek();
const AltalanosTetel* altalanos_tetel(std::string_view megnevezes);

inline constexpr const char* kAltAdatFile = "alt_adat.dbf";

// The value of a general record as the payroll reads it: the stored whole
// number, or `alap` when there is no such record (or no table).
double alt_adat_ertek(const store::DbfTable* alt, std::string_view megnevezes, std::string_view mezo, double alap);
// The same with the record's own default.
double alt_adat_ertek(const store::DbfTable* alt, std::string_view megnevezes);

// The national gross average wage capping the under-25 allowance: a stored
// value counts only when it is above the default.
double brutto_atlagber(const store::DbfTable* alt);

// adoszamitas: income tax of a base, base / 100 x rate + 0.0001 rounded; the
// rate from "adó 1.sáv", 15 without the record.
std::int64_t adoszamitas(const store::DbfTable* alt, std::int64_t base);
// The same at a given rate (the payroll reads the rate once per run).
std::int64_t adoszamitas(double rate, std::int64_t base);

// The screen's boxes: record name -> text. Loading shows the stored value, or
// the default for a missing record (so that saving keeps it).
std::map<std::string, std::string> load_general_data(store::DataDir& dir);

// "Rögzít": writes all twelve records from the boxes as one change. A box
// that is not a whole number is refused with a message naming it, and
// nothing is written; only the two records no computation reads may be left
// empty (stored as 0). Boxes not given keep their stored value.
void save_general_data(store::DataDir& dir, const std::map<std::string, std::string>& boxes);

}  // namespace ber::reference
