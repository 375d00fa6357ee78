/*
 * Adds, loads, saves and deletes the standing modifiers of one employment relationship. Callers
 * name an item by its position, and item_at turns that into a record number through
 * relationship_modifiers, so both sides depend on the same table order. Adding copies the
 * catalogue values into the new row, which is edited on its own afterwards. Whether an item is an
 * amount or a percentage is not stored separately: a non-zero `fix_osszeg` makes it an amount,
 * both in loading and in saving.
 */
#include "employees/standing_modifiers.hpp"

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"

namespace ber::employees {
namespace {

// Positions start at 1: with records 4 and 9, position 2 gives record 9. Values below 1 are
// refused before the cast, which would turn a negative one into a huge index. Deleting an item
// moves the later ones down by one, so a position holds only until the next deletion.
std::size_t item_at(const store::DbfTable& lev, const std::string& adojel, int sorsz, int position) {
    const auto recs = relationship_modifiers(lev, adojel, sorsz);
    if (position < 1 || static_cast<std::size_t>(position) > recs.size())
        throw Refusal("Nincs " + std::to_string(position) + ". módosító.");
    return recs[static_cast<std::size_t>(position - 1)];
}

// Blank text counts as 0; other text must be a whole number, and the refusal names the field as
// the screen shows it.
double whole(const std::string& text, const char* field) {
    const std::string t = trim(text);
    if (t.empty()) return 0;
    if (!is_integer_text(t)) throw Refusal("A(z) „" + std::string(field) + "” mezőbe egész számot kell írni: „" + t + "”.");
    return sstrtofloat(t);
}

}  // namespace

std::vector<std::size_t> relationship_modifiers(const store::DbfTable& lev, const std::string& adojel, int sorsz) {
    std::vector<std::size_t> out;
    // Without this, a blank tax id would match the records that have none.
    if (trim(adojel).empty()) return out;
    for (auto r : lev.live())
        if (lev.text(r, "adojel") == adojel && lev.number(r, "sorsz") == sorsz) out.push_back(r);
    return out;
}

ModositoAdatok load_modifier(const store::DbfTable& lev, std::size_t r) {
    ModositoAdatok m;
    m.megnevezes = lev.text(r, "megnevezes");
    const double fix = lev.number(r, "fix_osszeg");
    // An amount of 0 makes the item a percentage, even when the percentage is 0 as well.
    m.szazalekos = fix == 0;
    m.mertek = m.szazalekos ? format_fixed(lev.number(r, "szazalek"), 2) : format_fixed(fix, 0);
    m.minimum = format_fixed(lev.number(r, "minimum"), 0);
    m.maximum = format_fixed(lev.number(r, "maximum"), 0);
    m.bankszamla = lev.text(r, "bankszamla");
    auto d = lev.date(r, "hatarido");
    // The zero date stands for no deadline; modifier_save writes it back when `hatarido` is empty.
    if (d && !is_zero_date(*d)) m.hatarido = d;
    return m;
}

std::optional<int> modifier_add(store::DataDir& dir, const std::string& adojel, int sorsz, int kod) {
    if (trim(adojel).empty() || sorsz < 1) throw Refusal("Előbb rögzítse a dolgozót.");
    store::DbfTable* cs = dir.table_if_exists("csoporto.dbf");
    if (!cs) return std::nullopt;
    const auto c = cs->locate({{"kod", static_cast<double>(kod)}});
    // Both early returns come before the update, so an unknown code leaves the table untouched.
    if (!c) return std::nullopt;
    int position = 0;
    dir.update([&] {
        store::DbfTable& lev = dir.table(kLevonasoFile);
        const auto r = lev.append();
        lev.set_text(r, "adojel", adojel);
        lev.set_number(r, "sorsz", sorsz);
        lev.set_text(r, "tipus", cs->text(*c, "tipus"));
        lev.set_text(r, "megnevezes", cs->text(*c, "megnevezes"));
        lev.set_number(r, "fix_osszeg", cs->number(*c, "osszeg"));
        lev.set_number(r, "szazalek", cs->number(*c, "szazalek"));
        lev.set_number(r, "csop_kod", cs->number(*c, "szaz_kod"));
        lev.set_number(r, "minimum", cs->number(*c, "minimum"));
        lev.set_number(r, "maximum", cs->number(*c, "maximum"));
        // The new row is the last of its relationship in table order, so the count is its
        // position: with two items before it, 3.
        position = static_cast<int>(relationship_modifiers(lev, adojel, sorsz).size());
    });
    return position;
}

bool modifier_save(store::DataDir& dir, const std::string& adojel, int sorsz, int position, const ModositoAdatok& m) {
    check_date_range(m.hatarido, "hatarido");
    bool kept = true;
    dir.update([&] {
        store::DbfTable& lev = dir.table(kLevonasoFile);
        const auto r = item_at(lev, adojel, sorsz, position);
        lev.set_text(r, "megnevezes", m.megnevezes);
        // The stored amount decides how `mertek` is read, not m.szazalekos. An item stored with
        // 5000 Ft takes "12" as 12 Ft, not as 12 %.
        if (lev.number(r, "fix_osszeg") != 0) {
            lev.set_number(r, "fix_osszeg", whole(m.mertek, "Mértéke Ft."));
        } else {
            const std::string t = trim(m.mertek);
            const auto pct = t.empty() ? std::optional<double>(0) : parse_number(t);
            if (!pct) throw Refusal("A(z) „Mértéke %” mező értéke nem szám: „" + t + "”.");
            lev.set_number(r, "szazalek", *pct);
        }
        lev.set_number(r, "minimum", whole(m.minimum, "Minimum (Ft.)"));
        lev.set_number(r, "maximum", whole(m.maximum, "Maximum (Ft.)"));
        lev.set_text(r, "bankszamla", m.bankszamla);
        lev.set_date(r, "hatarido", m.hatarido ? *m.hatarido : kZeroDate);
        // Judged on the values just written. An amount set to 0 leaves the item alive if the row
        // also holds a percentage, and the next load then shows it as a percentage item.
        if (lev.number(r, "fix_osszeg") == 0 && lev.number(r, "szazalek") == 0) {
            lev.set_deleted(r, true);
            kept = false;
        }
    });
    return kept;
}

bool modifier_delete(store::DataDir& dir, const std::string& adojel, int sorsz, int position, Messenger& msg) {
    // The position becomes a record number before the question, so the row deleted is the one that
    // was found then.
    const auto r = item_at(dir.table(kLevonasoFile), adojel, sorsz, position);
    if (!msg.ask("Törlés megerősítése", "Törölhetem ?")) return false;
    dir.update([&] { dir.table(kLevonasoFile).set_deleted(r, true); });
    return true;
}

}  // namespace ber::employees
