#pragma once
// Sites and cost centres ("Telephely/költséghely"): rows of alt_adat.dbf with
// kod "TH" (site) or "KH" (cost centre), a name, and a number given at the
// first save.
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "store/data_dir.hpp"

namespace ber::employees {

enum class HelyFajta { Telephely, Koltseghely };
const char* hely_kod(HelyFajta f);  // "TH" / "KH"

struct HelyTetel {
    std::size_t rekord = 0;        // record number in alt_adat.dbf
    std::string megnevezes;
    std::optional<int> szam;       // empty until first saved
};

// The rows of a kind in table order (the screen's list).
std::vector<HelyTetel> hely_lista(store::DataDir& dir, HelyFajta f);
// The cost-centre pick list line: number in two digits, "-", trimmed name.
std::string koltseghely_sor(const HelyTetel& t);

// "Új": appends a row of the kind with an empty name; returns its record.
std::size_t hely_uj(store::DataDir& dir, HelyFajta f);

// "Módosítás"/"Rögzítés": names the row. A row gets its number at its first
// save (the highest number of its kind + 1) and keeps it on every rename,
// so that stored payments keep pointing at the same cost centre.
void hely_rogzit(store::DataDir& dir, HelyFajta f, std::size_t rekord, const std::string& megnevezes);

// "Új" and "Rögzítés" in one change: a new named row; returns its record.
std::size_t hely_felvesz(store::DataDir& dir, HelyFajta f, const std::string& megnevezes);

// "Törlés": asks "Törölhetem ?" and deletes the row on Yes.
bool hely_torol(store::DataDir& dir, HelyFajta f, std::size_t rekord, Messenger& msg);

}  // namespace ber::employees
