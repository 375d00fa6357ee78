/*
 * Keeps one fixed table of named records with their value fields and defaults, and reads, computes
 * with and saves their values. The payroll lookups fall back to a default when the table or the
 * record is missing, and the tax and average-wage functions build on them. The screen works on
 * text: loading fills the boxes from records or defaults, and saving lays the given boxes over a
 * fresh load, checks the result and writes it in a single update.
 */
#include "reference/general_data.hpp"

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::reference {

const std::vector<AltalanosTetel>& altalanos_tetelek() {
    // A local static lives until the program ends, so the pointers altalanos_tetel returns stay
    // valid. save_general_data relies on the first two entries staying in front.
    static const std::vector<AltalanosTetel> t = {
        {"mini_ber", "ertek1", "Mimábér összege", 322800},
        {"ber_minimum", "ertek1", "Garantált bérminimum összege", 373200},
        {"szaz_beteg", "szazalek", "Betegszabadság idejére számított bér", 70},
        {"szaz_szabad", "szazalek", "Szabadság idejére számított bér", 100},
        {"szaz_unnep", "szazalek", "Fizetett ünnepre számított bér", 100},
        {"szaz_tavol", "szazalek", "Fizetett távollétre  számított bér", std::nullopt},
        {"tappenz_nap", "szazalek", "Munkáltató által fiz. betegnap", 15},
        {"tpenz_utan", "ertek1", "Munkáltató által fizettett  résztáppénz", std::nullopt},
        {"potlekalap", "ertek1", "Közalkalmazotti pótlékalap", 20000},
        {"eu_szolg_jar", "ertek1", "Eü. szolg. járulék", 12300},
        {"adó 1.sáv", "szazalek", "SZJA mértéke", 15},
        {"brutto_a_ber", "ertek1", "Bruttó átlagbér (2024 július)", 693700},
    };
    return t;
}

const AltalanosTetel* altalanos_tetel(std::string_view megnevezes) {
    for (const auto& t : altalanos_tetelek())
        if (megnevezes == t.megnevezes) return &t;
    return nullptr;
}

// A stored zero is returned as zero; the default stands in only for a missing table or record.
double alt_adat_ertek(const store::DbfTable* alt, std::string_view megnevezes, std::string_view mezo, double alap) {
    if (!alt) return alap;
    const auto r = alt->locate({{"megnevezes", std::string(megnevezes)}});
    if (!r) return alap;
    return alt->number(*r, mezo);
}

double alt_adat_ertek(const store::DbfTable* alt, std::string_view megnevezes) {
    const AltalanosTetel* t = altalanos_tetel(megnevezes);
    // An unknown name is a mistake in the calling code, not in the data, hence no Refusal here. A
    // known record without a default yields 0 when it is missing.
    if (!t) throw std::invalid_argument("unknown general record " + std::string(megnevezes));
    return alt_adat_ertek(alt, megnevezes, t->mezo, t->alap.value_or(0));
}

double brutto_atlagber(const store::DbfTable* alt) {
    // Both dereferences hold only while the table keeps this record and its default.
    const double alap = *altalanos_tetel("brutto_a_ber")->alap;
    const double v = alt_adat_ertek(alt, "brutto_a_ber", "ertek1", alap);
    // A stored 650000 gives 693700, a stored 720000 gives 720000.
    return v > alap ? v : alap;
}

std::int64_t adoszamitas(const store::DbfTable* alt, std::int64_t base) {
    return adoszamitas(alt_adat_ertek(alt, "adó 1.sáv", "szazalek", 15), base);
}

std::int64_t adoszamitas(double rate, std::int64_t base) {
    // The 0.0001 lifts a result lying on a half, or a hair below it through binary fractions: base
    // 10 at 15 percent passes 1.5001 to rnd_forint.
    return rnd_forint(static_cast<double>(base) / 100.0 * rate + 0.0001);
}

std::map<std::string, std::string> load_general_data(store::DataDir& dir) {
    const store::DbfTable* alt = dir.table_if_exists(kAltAdatFile);
    std::map<std::string, std::string> boxes;
    for (const auto& t : altalanos_tetelek()) {
        const auto r = alt ? alt->locate({{"megnevezes", std::string(t.megnevezes)}}) : std::nullopt;
        // Shown without decimals, the form save_general_data accepts back.
        if (r) boxes[t.megnevezes] = format_fixed(alt->number(*r, t.mezo), 0);
        else boxes[t.megnevezes] = t.alap ? format_fixed(*t.alap, 0) : std::string();
    }
    return boxes;
}

void save_general_data(store::DataDir& dir, const std::map<std::string, std::string>& boxes) {
    // Unknown names have to be refused here, because the loops below go over the table's own
    // entries and would drop them unnoticed.
    for (const auto& [name, text] : boxes)
        if (!altalanos_tetel(name)) throw Refusal("Ismeretlen alapadat: „" + name + "”.");
    std::map<std::string, std::string> values = load_general_data(dir);
    for (const auto& [name, text] : boxes) values[name] = text;

    // Check every box before writing anything.
    std::map<std::string, double> numbers;
    for (const auto& t : altalanos_tetelek()) {
        const std::string text = trim(values[t.megnevezes]);
        // Only entries without a default may be blank; any other blank box goes on to the
        // whole-number test and is refused there.
        if (text.empty() && !t.alap) {
            numbers[t.megnevezes] = 0;
            continue;
        }
        if (!is_integer_text(text))
            throw Refusal("A(z) „" + trim(t.felirat) + "” mezőbe egész számot kell írni (most: „" + text + "”).");
        numbers[t.megnevezes] = sstrtofloat(text);
    }

    // "adó 1.sáv" is saved after "ber_minimum", before "potlekalap".
    std::vector<const AltalanosTetel*> order;
    for (const auto& t : altalanos_tetelek())
        if (std::string_view(t.megnevezes) != "adó 1.sáv") order.push_back(&t);
    // With the tax entry left out, positions 0 and 1 are "mini_ber" and "ber_minimum", so position
    // 2 is right after them. The order shows only in records appended below; existing ones are
    // changed in place.
    order.insert(order.begin() + 2, altalanos_tetel("adó 1.sáv"));
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdatFile);
        for (const AltalanosTetel* t : order) {
            auto r = alt.locate({{"megnevezes", std::string(t->megnevezes)}});
            const bool fresh = !r;
            if (fresh) {
                r = alt.append();
                alt.set_text(*r, "megnevezes", t->megnevezes);
            }
            // For the tax entry this is the percentage; an existing record keeps its "ertek1",
            // since the limit below is set on a fresh one alone.
            alt.set_number(*r, t->mezo, numbers[t->megnevezes]);
            // The single income tax band reaches up to 99999999.
            if (fresh && std::string_view(t->megnevezes) == "adó 1.sáv") alt.set_number(*r, "ertek1", 99999999);
        }
    });
}

}  // namespace ber::reference
