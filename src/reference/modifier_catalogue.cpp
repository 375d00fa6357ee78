/*
 * Maintains the wage modifier catalogue: label and base lists for the screen, the mutual exclusion
 * of certain flags, the listing, and the saving and deleting of records. An entry is known by its
 * code, and both save and delete look the record up again by it, so no record position is carried
 * between calls. Both refuse bad input before a field is changed and make their changes inside one
 * dir.update. Flags travel as text of zeros and ones, with position n at index n - 1.
 */
#include "reference/modifier_catalogue.hpp"

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::reference {

const std::array<const char*, kFlagCount>& flag_feliratok() {
    // Label n belongs to flag n of the stored string, so the order is fixed by the data: "t.
    // Cafeteria" has to stay fourteenth to match kCafeteria.
    static const std::array<const char*, kFlagCount> l = {
        "Alapbérbe számít", "Szoc.hó. köteles", "Nyugdíj jár. alap", "25 év alatti SZJA kedv.",
        "Pótlék", "Szabadság megváltás", "Stat.bérbe számít", "Levonás",
        "SZJA alapba számít", "SZJA módosító", "Eseti kifizetés", "Túlóra díja",
        "Egyébb óradíj", "t. Cafeteria", "Ledolgozott napok arányába", "30 év alatti SZJA kedv",
        "Eü.hozzájár (14%)", "Családi kedvezmény", "Ledolgozott naponta", "Első házas kedv.7",
        "Súlyos fogyatékos", "TB járulék alap"};
    return l;
}

std::string apply_flag_rules(std::string t, int changed) {
    // Filled up first because the rules read and write as far as position 14, which a short string
    // would not have.
    if (t.size() < kFlagCount) t.append(kFlagCount - t.size(), '0');
    auto on = [&](int pos) { return t[static_cast<std::size_t>(pos - 1)] == '1'; };
    auto set = [&](int pos, bool v) { t[static_cast<std::size_t>(pos - 1)] = v ? '1' : '0'; };
    // The position just changed decides which side wins. With 1, 7 and 14 all ticked, changed = 14
    // clears 1 and 7, while changed = 1 clears 14 alone. Unticking has no effect on the others.
    if (changed == kCafeteria && on(kCafeteria)) {
        set(kAlapberbe, false);
        set(kStatberbe, false);
    } else if ((changed == kAlapberbe || changed == kStatberbe) && on(changed) && on(kCafeteria)) {
        set(kCafeteria, false);
    }
    return t;
}

const std::vector<std::string>& szamitas_alapja_lista() {
    // The codes have gaps and are not in numeric order, so a list index cannot serve as the code:
    // 07 stands at index 5.
    static const std::vector<std::string> l = {
        "01-Alapbér",  "02-TB alap",      "03-Nyug.jár. alap",   "04-Munkaadói jár. alap", "05-Pótlék",
        "07-Statisztikai bár", "08-Levonások", "09-SZJA alap",   "10-SZJA módosítók",      "11-Eseti kifizetések",
        "12-Tulóra díjak", "22-TB járulék alap", "23-Bruttó bér", "32-Nettó bér", "30-Átlag bér",
        "31-Alap bér", "33-Közalk. Pótlékalap"};
    return l;
}

std::vector<shell::BermodositoTetel> bermodosito_lista(const store::DbfTable* cs) {
    std::vector<shell::BermodositoTetel> out;
    if (!cs) return out;
    for (auto r : cs->live())
        out.push_back({static_cast<int>(cs->number(r, "kod")), cs->text(r, "megnevezes"), cs->text(r, "tipus"),
                       cs->number(r, "osszeg"), cs->number(r, "minimum"), cs->number(r, "maximum"),
                       cs->number(r, "szazalek"), static_cast<int>(cs->number(r, "szaz_kod"))});
    return out;
}

std::string list_line(const shell::BermodositoTetel& t) {
    std::string code = std::to_string(t.kod);
    // Code 7 becomes "07"; a three-digit code is kept whole.
    if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
    return code + (t.szaz_kod > 80 ? " * " : " - ") + trim(t.megnevezes);
}

int next_catalogue_code(const store::DbfTable& cs) {
    const auto live = cs.live();
    // The last live record in table order decides, without a search for the highest code: 1, 2, 8
    // give 9. An empty table starts at 1.
    return live.empty() ? 1 : static_cast<int>(cs.number(live.back(), "kod")) + 1;
}

namespace {
double whole_or_zero(const std::string& text) {
    // Text that is not a whole number counts as 0 instead of being refused.
    const std::string t = trim(text);
    return is_integer_text(t) ? sstrtofloat(t) : 0.0;
}
}  // namespace

int save_catalogue_entry(store::DataDir& dir, const CatalogueInput& in) {
    if (!in.selected) throw Refusal("Válassza ki a módósítandó bérmódosítót");
    // These checks come before dir.update, so a refusal leaves the table untouched. A percentage
    // of 0.01 or less counts as none given.
    const double pct = number_or_zero(in.szazalek);
    const double amount = number_or_zero(in.osszeg);
    if (pct > 0.01 && !in.szaz_kod) throw Refusal("Százalék megadásánál a számítás alapját is kötelező megadni");
    if (amount != 0 && pct > 0.01) throw Refusal("Vagy értéket, vagy százalékot kell magadni");
    std::string tipus;
    // Brought to exactly 22 characters: "1x1" becomes "101" and 19 zeros, and anything past
    // position 22 is dropped.
    for (std::size_t i = 0; i < kFlagCount; ++i) tipus += (i < in.tipus.size() && in.tipus[i] == '1') ? '1' : '0';

    int kod = 0;
    dir.update([&] {
        store::DbfTable& cs = dir.table(kCsoportoFile);
        std::size_t r;
        if (!in.kod) {
            // Taken before the append, since afterwards the new record would itself be the last
            // one.
            kod = next_catalogue_code(cs);
            r = cs.append();
            cs.set_number(r, "kod", kod);
        } else {
            // The entry chosen in the list, by its code kept with the line.
            const auto found = cs.locate({{"kod", static_cast<double>(*in.kod)}});
            if (!found) throw Refusal("A kiválasztott bérmódosító már nincs meg a törzsben.");
            r = *found;
            kod = *in.kod;
        }
        cs.set_text(r, "megnevezes", in.megnevezes);
        cs.set_text(r, "tipus", tipus);
        cs.set_number(r, "minimum", whole_or_zero(in.minimum));
        cs.set_number(r, "maximum", whole_or_zero(in.maximum));
        const std::string p = trim(in.szazalek);
        // One kind of value clears the other: 10 percent of base 2 is stored as szaz_kod 2,
        // szazalek 10, osszeg 0. With neither given, the three fields are left alone.
        if (!p.empty() && p != "0") {
            cs.set_number(r, "szaz_kod", in.szaz_kod.value_or(0));
            cs.set_number(r, "szazalek", pct);
            cs.set_number(r, "osszeg", 0);
        } else if (amount != 0) {
            cs.set_number(r, "osszeg", amount);
            cs.set_number(r, "szaz_kod", 0);
            cs.set_number(r, "szazalek", 0);
        }
    });
    return kod;
}

bool delete_catalogue_entry(store::DataDir& dir, int kod, Messenger& msg) {
    // Looked up before asking, so nobody is asked to confirm deleting a code that does not exist.
    if (!dir.table(kCsoportoFile).locate({{"kod", static_cast<double>(kod)}}))
        throw Refusal("Nincs " + std::to_string(kod) + " kódú bérmódosító.");
    if (!msg.ask("Törlés megerősítése", "Törölhetem ?")) return false;
    dir.update([&] {
        store::DbfTable& cs = dir.table(kCsoportoFile);
        // The loop does not stop at the first match, so duplicates of the code are marked deleted
        // too.
        for (auto r : cs.live())
            if (cs.number(r, "kod") == kod) cs.set_deleted(r, true);
    });
    return true;
}

}  // namespace ber::reference
