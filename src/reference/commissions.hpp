#pragma once
// Commission scales ("Jutalékok"): up to ten progressive scales numbered 80
// to 89, each of up to seven contiguous bands (alt_adat.dbf records named
// "jutalék"), and each a catalogue entry whose percentage base is the scale
// number, so that the payroll can choose it.
#include <optional>
#include <string>
#include <vector>

#include "store/data_dir.hpp"

namespace ber::reference {

inline constexpr int kElsoSkala = 80;
inline constexpr int kUtolsoSkala = 89;
inline constexpr std::size_t kMaxSav = 7;

struct JutalekSav {
    double also = 0;      // lower bound, forints
    double felso = 0;     // upper bound, forints
    std::string szazalek; // rate in per cent, as text
};

struct Jutalek {
    int skala = 0;
    std::string nev;  // the catalogue entry's name ("" when the scale has none)
    std::vector<JutalekSav> savok;
};

// The combo lines "80 - name" ... "89 - name".
std::vector<std::string> jutalek_lista(store::DataDir& dir);
// A scale with its bands in table order (at most seven).
Jutalek load_jutalek(store::DataDir& dir, int skala);

// One band as the user leaves its upper-bound or rate box: an upper bound
// not above its lower bound is refused with "Hibás összeg".
void jutalek_sav_ellenorzes(const JutalekSav& sav);

// "Tárolás": a name is required ("A megnevezés megadása kötelező"); every row
// whose upper bound is above 0 is a band, the first starting at 0 and each
// next at the previous upper bound, each upper bound above its lower bound
// ("Hibás összeg"). The scale's bands are replaced and its catalogue entry
// named (or created with the next code, flags "1110011010000001000001",
// amount 0), all in one change.
void save_jutalek(store::DataDir& dir, int skala, const std::string& nev, const std::vector<JutalekSav>& sorok);

}  // namespace ber::reference
