/*
 * Keeps sites and cost centres as rows of one table, told apart by the code in `kod`. A row is
 * addressed by its record number, which the list hands out and the other calls take back, so
 * check_row tests it before a row is named or deleted. Naming goes through name_row for old and
 * new rows alike, and that is where a row without a number gets one.
 */
#include "employees/sites.hpp"

#include "common/text.hpp"

namespace ber::employees {
namespace {
constexpr const char* kAltAdat = "alt_adat.dbf";

// The order matters: the range test comes first because the other two read the record. A row of
// the other kind is refused like a deleted one.
void check_row(const store::DbfTable& alt, HelyFajta f, std::size_t rekord) {
    if (rekord >= alt.size() || alt.is_deleted(rekord) || alt.text(rekord, "kod") != hely_kod(f))
        throw Refusal("Válasszon ki egy tételt a listából.");
}
}  // namespace

const char* hely_kod(HelyFajta f) { return f == HelyFajta::Telephely ? "TH" : "KH"; }

std::vector<HelyTetel> hely_lista(store::DataDir& dir, HelyFajta f) {
    std::vector<HelyTetel> out;
    const store::DbfTable* alt = dir.table_if_exists(kAltAdat);
    if (!alt) return out;
    for (auto r : alt->live()) {
        if (alt->text(r, "kod") != hely_kod(f)) continue;
        HelyTetel t{r, alt->text(r, "megnevezes"), std::nullopt};
        // A blank number stays nullopt, which keeps it apart from a stored 0.
        if (!alt->is_blank(r, "tipus")) t.szam = static_cast<int>(alt->number(r, "tipus"));
        out.push_back(t);
    }
    return out;
}

// Number 7 gives "07-name", 123 stays "123-name", and a row without a number gives "00-name".
std::string koltseghely_sor(const HelyTetel& t) {
    std::string n = std::to_string(t.szam.value_or(0));
    if (n.size() < 2) n.insert(0, 2 - n.size(), '0');
    return n + "-" + trim(t.megnevezes);
}

std::size_t hely_uj(store::DataDir& dir, HelyFajta f) {
    std::size_t r = 0;
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdat);
        r = alt.append();
        alt.set_text(r, "kod", hely_kod(f));
    });
    return r;
}

namespace {
// Changes the table without opening an update of its own, so callers wrap it in dir.update.
void name_row(store::DataDir& dir, HelyFajta f, std::size_t rekord, const std::string& megnevezes) {
    store::DbfTable& alt = dir.table(kAltAdat);
    check_row(alt, f, rekord);
    if (alt.is_blank(rekord, "tipus")) {
        int highest = 0;
        // The row being named is in this list too but counts as 0. Numbers 1 and 4 give 5: the gap
        // is not filled, and the other kind is not looked at.
        for (const auto& t : hely_lista(dir, f)) highest = std::max(highest, t.szam.value_or(0));
        alt.set_number(rekord, "tipus", highest + 1);
    }
    refuse_control_chars(megnevezes, f == HelyFajta::Telephely ? "Telephely neve" : "Költséghely neve");
    alt.set_text(rekord, "megnevezes", trim(megnevezes));
}
}  // namespace

void hely_rogzit(store::DataDir& dir, HelyFajta f, std::size_t rekord, const std::string& megnevezes) {
    dir.update([&] { name_row(dir, f, rekord, megnevezes); });
}

std::size_t hely_felvesz(store::DataDir& dir, HelyFajta f, const std::string& megnevezes) {
    std::size_t r = 0;
    dir.update([&] {
        store::DbfTable& alt = dir.table(kAltAdat);
        r = alt.append();
        alt.set_text(r, "kod", hely_kod(f));
        name_row(dir, f, r, megnevezes);
    });
    return r;
}

bool hely_torol(store::DataDir& dir, HelyFajta f, std::size_t rekord, Messenger& msg) {
    // Checked before the question, so that an unusable row is refused without asking.
    check_row(dir.table(kAltAdat), f, rekord);
    if (!msg.ask("Törlés megerősítése", "Törölhetem ?")) return false;
    dir.update([&] { dir.table(kAltAdat).set_deleted(rekord, true); });
    return true;
}

}  // namespace ber::employees
