#pragma once
// Standing wage modifiers and deductions of an employment relationship
// (levonaso.dbf under the relationship's adojel and sorsz): copies of
// catalogue entries, editable. The k-th item is the k-th record of the
// relationship in table order.
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "store/data_dir.hpp"

namespace ber::employees {

inline constexpr const char* kLevonasoFile = "levonaso.dbf";

struct ModositoAdatok {
    std::string megnevezes;
    std::string mertek;      // the amount, or the percentage when the item is one
    bool szazalekos = false; // "Mértéke %" rather than "Mértéke Ft."
    std::string minimum, maximum, bankszamla;
    std::optional<Date> hatarido;
};

std::vector<std::size_t> relationship_modifiers(const store::DbfTable& lev, const std::string& adojel, int sorsz);
ModositoAdatok load_modifier(const store::DbfTable& lev, std::size_t rec);

// "Módosító hozzáadása": a copy of the catalogue entry `kod`; nullopt (and
// nothing added) when the code is no longer in the catalogue. Returns the
// new item's position (1-based).
std::optional<int> modifier_add(store::DataDir& dir, const std::string& adojel, int sorsz, int kod);

// "Rögzítés" of the k-th item; an item whose amount and percentage are both
// 0 afterwards is deleted. Returns false when it was deleted.
bool modifier_save(store::DataDir& dir, const std::string& adojel, int sorsz, int position, const ModositoAdatok& m);

// "Bérmódosító törlése": asks "Törölhetem ?" and deletes the k-th item.
bool modifier_delete(store::DataDir& dir, const std::string& adojel, int sorsz, int position, Messenger& msg);

}  // namespace ber::employees
