/*
 * Keeps an employer's calendar exceptions in one table and answers questions from it: what kind a
 * date was changed to, why it is not worked, how many training days a month has. Both sorts of
 * record are told apart by "megnevezes", and "ertek1" is the day kind in a change but the month in
 * a training record. The query functions accept a null table and then go by the plain weekday or
 * report nothing recorded. The two writers check their input before entering dir.update, so a
 * refused value changes no record.
 */
#include "reference/calendar.hpp"

#include <algorithm>

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "reference/general_data.hpp"

namespace ber::reference {
namespace {
constexpr const char* kModositas = "munkanap módosítás";
constexpr const char* kKepzesi = "képzési nap";

// Gives the first live change for the date, so of duplicate records only that one is read or
// edited. A record without a date never matches.
std::optional<std::size_t> find_change(const store::DbfTable& alt, const Date& d) {
    for (auto r : alt.live())
        if (alt.text(r, "megnevezes") == kModositas && alt.date(r, "datum") == d) return r;
    return std::nullopt;
}
}  // namespace

const std::vector<std::string>& nap_fajtak() {
    static const std::vector<std::string> l = {"Vasárnap", "Hétfő",   "Kedd",    "Szerda",
                                               "Csütörtök", "Péntek", "Szombat", "Ünnep"};
    return l;
}

// Dates count Monday as 1 to Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 =
// 7.
int sajat_fajta(const Date& d) { return d.weekday() % 7 + 1; }

std::optional<int> munkanap_modositas(const store::DbfTable* alt, const Date& d) {
    if (!alt) return std::nullopt;
    if (auto r = find_change(*alt, d)) return static_cast<int>(alt->number(*r, "ertek1"));
    return std::nullopt;
}

std::optional<std::string> nem_munkanap_oka(const store::DbfTable* alt, const Date& d) {
    // A recorded change outranks the weekday: a Saturday changed to 2 is worked, a Wednesday
    // changed to 1 is not. A kind outside 1 to 8 is reported as a rest day too.
    if (const auto k = munkanap_modositas(alt, d)) {
        if (*k >= 2 && *k <= 6) return std::nullopt;
        return *k == 8 ? "a munkanap módosítások szerint ünnep" : "a munkanap módosítások szerint pihenőnap";
    }
    if (d.weekday() == 6) return "szombat";
    if (d.weekday() == 7) return "vasárnap";
    return std::nullopt;
}

int kepzesi_napok(const store::DbfTable* alt, int honap) {
    if (!alt) return 0;
    if (auto r = alt->locate({{"megnevezes", std::string(kKepzesi)}, {"ertek1", static_cast<double>(honap)}}))
        return static_cast<int>(alt->number(*r, "ertek2"));
    return 0;
}

std::vector<std::string> naptar_lista(const store::DbfTable* alt) {
    std::vector<std::string> out;
    if (!alt) return out;
    for (auto r : alt->live()) {
        const std::string m = alt->text(r, "megnevezes");
        if (m == kModositas) {
            const auto d = alt->date(r, "datum");
            const int k = static_cast<int>(alt->number(r, "ertek1"));
            const std::string kind = k >= 1 && k <= 8 ? nap_fajtak()[static_cast<std::size_t>(k - 1)] : std::to_string(k);
            out.push_back((d ? d->display() : std::string()) + " - " + kind);
        } else if (m == kKepzesi) {
            out.push_back("\u00A0" + format_fixed(alt->number(r, "ertek1"), 0) + ". hó képzési napok száma : " +
                          format_fixed(alt->number(r, "ertek2"), 0));
        }
    }
    // The order is that of text, not of numbers: among the training lines month 10 comes before
    // month 3.
    std::sort(out.begin(), out.end());
    return out;
}

void munkanap_rogzites(store::DataDir& dir, const Date& d, int fajta) {
    if (fajta < 1 || fajta > 8) throw Refusal("Válassza ki a milyen napra kívánja módosítani");
    if (!d.valid()) throw Refusal("Érvénytelen dátum.");
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdatFile);
        const auto r = find_change(alt, d);
        if (r) {
            if (fajta == sajat_fajta(d)) alt.set_deleted(*r, true);  // back to normal
            else alt.set_number(*r, "ertek1", fajta);
        } else if (fajta != sajat_fajta(d)) {  // a date's own kind needs no record
            const auto n = alt.append();
            alt.set_text(n, "megnevezes", kModositas);
            alt.set_date(n, "datum", d);
            alt.set_number(n, "ertek1", fajta);
        }
    });
}

void kepzesi_nap_rogzites(store::DataDir& dir, int honap, const std::string& darab) {
    const std::string t = trim(darab);
    if (t.empty()) return;
    if (honap < 1 || honap > 12) throw Refusal("Válassza ki a hónapot.");
    if (!is_integer_text(t) || std::stol(t) < 0) throw Refusal("A képzési napok száma egész szám legyen.");
    const long n = std::stol(t);
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdatFile);
        auto r = alt.locate({{"megnevezes", std::string(kKepzesi)}, {"ertek1", static_cast<double>(honap)}});
        if (n == 0) {
            if (r) alt.set_deleted(*r, true);
            return;
        }
        // A new record gets its name and month here, the pair that locate searches by; without
        // them the next call would not find it and would add another.
        if (!r) {
            r = alt.append();
            alt.set_text(*r, "megnevezes", kKepzesi);
            alt.set_number(*r, "ertek1", honap);
        }
        alt.set_number(*r, "ertek2", static_cast<double>(n));
    });
}

}  // namespace ber::reference
