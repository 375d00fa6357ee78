/*
 * Loads the person and dependants tables into maps at construction, so that each later lookup by
 * tax id is a map search instead of a table scan. The maps hold record numbers, not data, so they
 * are meaningful only with the tables they were built from. Occasional payments are the exception:
 * they are read on first request for a period.
 */
#include "declarations/futas.hpp"

#include "common/text.hpp"
#include "declarations/fo_lap.hpp"
#include "employees/dependents.hpp"
#include "employees/employee_record.hpp"
#include "reference/general_data.hpp"

namespace ber::declarations {

// The initialisers run in the order the header declares the members; `adozo` is computed from
// `ini`, so `ini` must stay declared before it.
BevallasFutas::BevallasFutas(shell::EmployerContext& c)
    : ctx(c),
      tarolt(*c.data),
      ini(c.ini()),
      adozo(adozo_08(c, ini)),
      szemely_tabla(c.data->table_if_exists(employees::kSzemelyFile)),
      gyerekek(c.data->table_if_exists(employees::kGyerekekFile)),
      mini_ber(reference::alt_adat_ertek(c.data->table_if_exists(reference::kAltAdatFile), "mini_ber")) {
    if (szemely_tabla) {
        for (const auto r : szemely_tabla->live()) {
            const std::string adojel = trim(szemely_tabla->text(r, "adojel"));
            // try_emplace leaves an existing key alone, which is what makes the first live record
            // win over later duplicates.
            szemely_elso_.try_emplace(adojel, r);
            const auto sorsz = static_cast<int>(szemely_tabla->number(r, "sorsz"));
            szemely_sorsz_.try_emplace({adojel, sorsz}, r);
        }
    }
    if (gyerekek)
        for (const auto r : gyerekek->live()) eltartottak_[gyerekek->text(r, "sz_adojel")].push_back(r);
}

std::optional<std::size_t> BevallasFutas::szemely(const std::string& adojel) const {
    const auto it = szemely_elso_.find(trim(adojel));
    if (it == szemely_elso_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> BevallasFutas::szemely(const std::string& adojel, int sorsz) const {
    const auto it = szemely_sorsz_.find({trim(adojel), sorsz});
    if (it == szemely_sorsz_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::size_t> BevallasFutas::eltartottak(const std::string& adojel) const {
    const std::string a = trim(adojel);
    // Without this, a person with no tax id would be given whatever dependants are filed under a
    // blank one.
    if (a.empty()) return {};
    const auto it = eltartottak_.find(a);
    return it == eltartottak_.end() ? std::vector<std::size_t>{} : it->second;
}

std::vector<occasional::EsetiRekord> BevallasFutas::eseti(const Date& tol, const Date& ig,
                                                          const std::optional<std::string>& adojel) {
    // The key is the exact pair of dates, so an overlapping but different period is read
    // separately.
    auto it = eseti_.find({tol, ig});
    if (it == eseti_.end()) {
        occasional::EsetiSzuro szuro;
        szuro.tol = tol;
        szuro.ig = ig;
        szuro.toroltek = false;
        it = eseti_.emplace(std::pair{tol, ig}, occasional::eseti_rekordok(ctx, szuro)).first;
    }
    if (!adojel) return it->second;
    std::vector<occasional::EsetiRekord> out;
    for (const auto& e : it->second)
        if (e.adojel == *adojel) out.push_back(e);
    return out;
}

}  // namespace ber::declarations
