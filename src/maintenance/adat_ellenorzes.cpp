/*
 * Finds contradictions between an employee's own record and the records of dependents and standing
 * modifiers. The two side tables are first condensed into maps keyed by trimmed tax id, then the
 * employees are walked once and looked up in them. The messages of an employee gather in one
 * HibasDolgozo, which joins the result if it has any. ellenorzes works on the tables it is given;
 * adatok_ellenorzese picks them from the opened employer's directory.
 */
#include "maintenance/adat_ellenorzes.hpp"

#include <map>

#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"

namespace ber::maintenance {

namespace {

// A person's dependents as the checks count them.
struct Eltartottak {
    int osszes = 0;
    int negy_gyerek = 0;  // kinds 2 and 3: the allowance of mothers of four
    int csaladi = 0;      // kinds 1 and 3: the family tax allowance
    std::vector<std::string> tipus_nelkul;  // names of dependents without a kind
};

// Dependents of kinds 1, 3 and blank give `osszes` 3, `negy_gyerek` 1, `csaladi` 2 and one name in
// `tipus_nelkul`: kind 3 counts for both allowances, a blank kind for neither.
std::map<std::string, Eltartottak> eltartottak(const store::DbfTable* gy) {
    std::map<std::string, Eltartottak> m;
    if (!gy) return m;
    for (const auto r : gy->live()) {
        const std::string adojel = trim(gy->text(r, "sz_adojel"));
        if (adojel.empty()) continue;  // belongs to nobody
        Eltartottak& e = m[adojel];
        ++e.osszes;
        const std::string kedv = trim(gy->text(r, "kedvezmeny"));
        if (kedv == "2" || kedv == "3") ++e.negy_gyerek;
        if (kedv == "1" || kedv == "3") ++e.csaladi;
        if (kedv.empty()) e.tipus_nelkul.push_back(jonev(gy->raw_text(r, "nev")));
    }
    return m;
}

// Persons with a standing modifier that enters the family allowance
// (flag 18 of its flag string).
std::map<std::string, bool> csaladi_modositok(const store::DbfTable* lev) {
    std::map<std::string, bool> m;
    if (!lev) return m;
    for (const auto r : lev->live()) {
        const std::string adojel = trim(lev->text(r, "adojel"));
        // Entries are made only for a set flag, so being in the map is the answer; ellenorzes
        // tests with count and does not read the value.
        if (!adojel.empty() && columns(lev->text(r, "tipus"), 18, 18) == "1") m[adojel] = true;
    }
    return m;
}

}  // namespace

std::vector<HibasDolgozo> ellenorzes(const store::DbfTable& sz, const store::DbfTable* gyerekek,
                                     const store::DbfTable* levonaso) {
    const auto gy = eltartottak(gyerekek);
    const auto mod = csaladi_modositok(levonaso);
    // Stands in for employees without dependents. It is declared outside the loop because `e`
    // refers to it, and the const map cannot create an entry on lookup.
    const Eltartottak nincs;
    std::vector<HibasDolgozo> out;
    for (const auto r : sz.live()) {
        HibasDolgozo d;
        d.adojel = trim(sz.text(r, "adojel"));
        // A missing or zero number counts as the first relationship.
        d.sorsz = std::max(1, int_or_zero(sz.number(r, "sorsz")));
        d.nev = jonev(sz.raw_text(r, "nev"), d.sorsz);
        // An employee without a tax id has no dependents of its own: the
        // dependents' records would otherwise match every such employee.
        const auto it = d.adojel.empty() ? gy.end() : gy.find(d.adojel);
        const Eltartottak& e = it == gy.end() ? nincs : it->second;
        const std::string szjament = sz.text(r, "szjament");
        const bool negy_jelolve = starts_with(szjament, "1");
        const double cs_ossz = sz.number(r, "cs_ossz");
        const std::string csaladi = trim(sz.text(r, "csaladi"));
        auto u = [&](std::string s) { d.uzenetek.push_back(std::move(s)); };

        for (const auto& nev : e.tipus_nelkul) u(nev + " kedv. tipusa nincs kitöltve");
        // Compares with the dependents of all kinds, so one without a kind still counts here.
        if (int_or_zero(sz.number(r, "eltartott")) != e.osszes) u(" gyerekszám hibás");
        if (e.negy_gyerek > 3 && !negy_jelolve) u(" 4 gyerek kedvezmény nincs jelölve");
        // Together with the check above, the limit is four: four such dependents without the mark
        // give the first message, three with the mark give this one.
        if (e.negy_gyerek < 4 && negy_jelolve) u(" 4 gyerek kedvezményhez, nincs meg a 4 gyerek");
        if (e.csaladi > 0 && cs_ossz == 0) u("Családi kedv. összege nincs kitöltve");
        if (e.csaladi == 0 && cs_ossz > 0) u("Családi kedv.-hez eltartott adatai hiányoznak");
        // The mode is asked for only when there is an amount, whereas the partner's data below are
        // checked for mode "R" even without one.
        if (cs_ossz > 0 && csaladi != "T" && csaladi != "R") u("Családi kedvezmény érvényesítési módja nincs kitöltve");
        if (csaladi == "R" && (trim(sz.text(r, "tars_nev")).empty() || trim(sz.text(r, "tars_ado")).empty()))
            u("Családi kedvezmény társ adatai hiányosak");
        // Rests on the modifier rather than on `cs_ossz`, so an employee with both an amount and
        // such a modifier but no dependents gets two messages.
        if (!d.adojel.empty() && mod.count(d.adojel) && e.csaladi == 0)
            u("Családi kedvezményhez eltartottak adatai hiányosak");
        // The declarations take the birth date from the tax id.
        if (auto w = employees::szuletesi_datum_elteres(d.adojel, employees::stored_date(sz, r, "szul_datum"));
            !w.empty())
            u(std::move(w));
        // Nothing may read `d` after this, as its contents are moved into the list.
        if (!d.uzenetek.empty()) out.push_back(std::move(d));
    }
    return out;
}

// A missing employee table gives an empty list, not a refusal. The other two may be null, which
// ellenorzes takes as no records.
std::vector<HibasDolgozo> adatok_ellenorzese(const shell::EmployerContext& ctx) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    auto& dir = *ctx.data;
    const auto* sz = dir.table_if_exists(store::table_file(store::TableId::Szemely, ctx.ev_rovid));
    if (!sz) return {};
    return ellenorzes(*sz, dir.table_if_exists(store::table_file(store::TableId::Gyerekek, ctx.ev_rovid)),
                      dir.table_if_exists(store::table_file(store::TableId::Levonaso, ctx.ev_rovid)));
}

}  // namespace ber::maintenance
