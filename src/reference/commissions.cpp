/*
 * Stores commission scales across two tables and reads them back: the bands are records of
 * kAltAdatFile with the scale number in "tipus", and the name sits in a catalogue entry of
 * kCsoportoFile found by "szaz_kod". Saving first builds and checks the bands in memory, then
 * replaces the old ones and names or creates the entry within a single dir.update. The readers
 * accept that either table may not exist and then give empty names or no bands.
 */
#include "reference/commissions.hpp"

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"

namespace ber::reference {
namespace {
constexpr const char* kJutalek = "jutalék";
constexpr const char* kSkalaTipus = "1110011010000001000001";

void check_scale(int skala) {
    if (skala < kElsoSkala || skala > kUtolsoSkala) throw Refusal("A jutalék száma 80 és 89 között lehet.");
}

std::optional<std::size_t> catalogue_entry(const store::DbfTable& cs, int skala) {
    for (auto r : cs.live())
        if (cs.number(r, "szaz_kod") == skala) return r;
    return std::nullopt;
}
}  // namespace

void jutalek_sav_ellenorzes(const JutalekSav& sav) {
    if (sav.felso <= sav.also) throw Refusal("Hibás összeg");
}

std::vector<std::string> jutalek_lista(store::DataDir& dir) {
    const store::DbfTable* cs = dir.table_if_exists(kCsoportoFile);
    std::vector<std::string> out;
    // A scale without an entry still gets its line, such as "85 - ", so the line at index i stands
    // for scale 80 + i.
    for (int s = kElsoSkala; s <= kUtolsoSkala; ++s) {
        std::string line = std::to_string(s) + " - ";
        if (cs)
            if (auto r = catalogue_entry(*cs, s)) line += trim(cs->text(*r, "megnevezes"));
        out.push_back(line);
    }
    return out;
}

Jutalek load_jutalek(store::DataDir& dir, int skala) {
    check_scale(skala);
    Jutalek j;
    j.skala = skala;
    if (const store::DbfTable* cs = dir.table_if_exists(kCsoportoFile))
        if (auto r = catalogue_entry(*cs, skala)) j.nev = cs->text(*r, "megnevezes");
    if (const store::DbfTable* alt = dir.table_if_exists(kAltAdatFile))
        for (auto r : alt->live()) {
            if (j.savok.size() == kMaxSav) break;
            if (alt->text(r, "megnevezes") != kJutalek || alt->number(r, "tipus") != skala) continue;
            j.savok.push_back({alt->number(r, "ertek1"), alt->number(r, "ertek2"), trim(alt->text(r, "szoveg"))});
        }
    return j;
}

void save_jutalek(store::DataDir& dir, int skala, const std::string& nev, const std::vector<JutalekSav>& sorok) {
    check_scale(skala);
    if (trim(nev).empty()) throw Refusal("A megnevezés megadása kötelező");
    if (sorok.size() > kMaxSav) throw Refusal("Egy jutalékhoz legfeljebb 7 sáv adható meg.");
    std::vector<JutalekSav> savok;
    double also = 0;
    for (const auto& s : sorok) {
        if (s.felso <= 0) break;  // an empty row closes the scale
        // The lower bound given in the row is ignored and taken from the band before: upper bounds
        // 100000 and 250000 give 0 to 100000 and 100000 to 250000, and a third row of 200000 is
        // refused as not above 250000.
        jutalek_sav_ellenorzes({also, s.felso, s.szazalek});
        if (!trim(s.szazalek).empty() && !parse_number(s.szazalek))
            throw Refusal("Hibás jutalékszázalék: „" + trim(s.szazalek) + "”.");
        savok.push_back({also, s.felso, trim(s.szazalek)});
        also = s.felso;
    }
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdatFile);
        // The old bands go before the new ones are appended, since both carry the same name and
        // scale number and this loop would delete the new ones too. If no band was entered, the
        // scale is left with none.
        for (auto r : alt.live())
            if (alt.text(r, "megnevezes") == kJutalek && alt.number(r, "tipus") == skala) alt.set_deleted(r, true);
        for (const auto& s : savok) {
            const auto r = alt.append();
            alt.set_text(r, "megnevezes", kJutalek);
            alt.set_number(r, "tipus", skala);
            alt.set_number(r, "ertek1", s.also);
            alt.set_number(r, "ertek2", s.felso);
            alt.set_text(r, "szoveg", s.szazalek);
        }
        store::DbfTable& cs = dir.table(kCsoportoFile);
        auto e = catalogue_entry(cs, skala);
        if (!e) {
            const int kod = next_catalogue_code(cs);
            e = cs.append();
            cs.set_number(*e, "kod", kod);
            cs.set_text(*e, "tipus", kSkalaTipus);
            cs.set_number(*e, "osszeg", 0);
            cs.set_number(*e, "szaz_kod", skala);
        }
        // An entry that already exists changes only in its name; its code, flags and amount stay
        // as they are.
        cs.set_text(*e, "megnevezes", trim(nev));
    });
}

}  // namespace ber::reference
