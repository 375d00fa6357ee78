/*
 * Reads and edits the dependents of an employee, which sit in their own table and are tied to the
 * person record by the employee's tax id. A dependent is addressed by its position in the list
 * eltartottak returns, counted from 1. The person record also holds a count of dependents, which
 * adding and deleting adjust together with the dependent records. Codes are checked before a
 * change starts, and the table writes run inside dir.update.
 */
#include "employees/dependents.hpp"

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "shell/pick_lists.hpp"

namespace ber::employees {
namespace {

// Reduces a choice to its one-character code. Both the whole list entry and the bare code are
// accepted: "2=Eltartott" and "2" give "2", while "25" is refused. A blank gives `none`, the
// caller's marker for not set.
std::string first_char_or(const std::string& v, const char* none, const std::vector<std::string>& list,
                          const char* field) {
    const std::string t = trim(v);
    if (t.empty()) return none;
    for (const auto& e : list)
        if (e == t || (t.size() == 1 && e.substr(0, 1) == t)) return e.substr(0, 1);
    throw Refusal("A(z) „" + std::string(field) + "” mező értéke nem szerepel a listában: „" + t + "”.");
}

// Position 1 is the first element; 0 and anything beyond the list are refused. The list is built
// afresh at each call, so a position holds only until the dependents change.
std::size_t dependent_at(const store::DbfTable& gy, const std::string& adojel, int position) {
    const auto recs = eltartottak(gy, adojel);
    if (position < 1 || static_cast<std::size_t>(position) > recs.size())
        throw Refusal("Nincs " + std::to_string(position) + ". eltartott.");
    return recs[static_cast<std::size_t>(position - 1)];
}

// A stored zero date counts as no date, so callers have a single empty case to handle.
std::optional<Date> real_date(const store::DbfTable& t, std::size_t r, const char* f) {
    auto d = t.date(r, f);
    if (d && is_zero_date(*d)) return std::nullopt;
    return d;
}

}  // namespace

const std::vector<std::string>& minoseg_lista() {
    // The character before "=" is what gets stored. 9 must stay out of this list, because it marks
    // a quality that has not been set.
    static const std::vector<std::string> l = {"1=Kedvezményezett eltartott", "2=Eltartott",
                                               "3=Felváltva gondozott gyermek", "4=Beteg, súlyos fogyatékos",
                                               "5=Felváltva gonozott beteg", "0=Kedvezménybe nem számítható"};
    return l;
}
const std::vector<std::string>& jogosult_lista() {
    static const std::vector<std::string> l = {"a=Gyermek után családi pótlékra jogosult",
                                               "c=Családi pótlékra saját jogán jogosult",
                                               "d=Rokkantsági járadékban részesül", "b=Várandós"};
    return l;
}
const std::vector<std::string>& kedvezmeny_lista() { return shell::eltartott_kedvezmeny_lista(); }
const std::vector<std::string>& kedv30_lista() { return shell::kedv30_jogcim_lista(); }

std::vector<std::size_t> eltartottak(const store::DbfTable& gy, const std::string& adojel) {
    std::vector<std::size_t> out;
    // Without this test a blank tax id would match the records whose link is blank too. The
    // comparison below is exact, so pass the id as the table's text() returns it.
    if (trim(adojel).empty()) return out;
    for (auto r : gy.live())
        if (gy.text(r, "sz_adojel") == adojel) out.push_back(r);
    return out;
}

EltartottAdatok load_dependent(const store::DbfTable& gy, std::size_t r) {
    EltartottAdatok d;
    d.adojel = gy.text(r, "adojel");
    d.nev = gy.text(r, "nev");
    d.szul_hely = gy.text(r, "szul_hely");
    d.anyja_neve = gy.text(r, "anyja_neve");
    d.szul_datum = real_date(gy, r, "szul_datum");
    d.valtozas = real_date(gy, r, "valtozas");
    d.cime = split_address(gy.raw_text(r, "cime"));
    // Maps the stored marker for not set to an empty string; dependent_save maps it back. A stored
    // minoseg of 9 loads as "" and is saved as 9 again. The field kedvezmeny bypasses this, so its
    // "0" stays visible.
    const auto code = [&](const char* f, const char* none) {
        const std::string v = trim(gy.text(r, f));
        return v == none ? std::string() : v;
    };
    d.minoseg = code("minoseg", "9");
    d.jogosult = code("jogosult", "");
    d.kedvezmeny = trim(gy.text(r, "kedvezmeny"));
    d.kedv_30 = code("kedv_30", "9");
    return d;
}

int dependent_add(store::DataDir& dir, std::size_t emp, const std::string& kedvezmeny) {
    const std::string kind = first_char_or(kedvezmeny, "0", kedvezmeny_lista(), "kedvezmeny");
    int position = 0;
    dir.update([&] {
        store::DbfTable& sz = dir.table(kSzemelyFile);
        if (emp >= sz.size() || sz.is_deleted(emp)) throw Refusal("A dolgozó rekordja nem található.");
        const std::string adojel = sz.text(emp, "adojel");
        // The tax id is the only link between the two tables, so an employee without one cannot
        // have dependents. The test stands before the first write.
        if (adojel.empty()) throw Refusal("Előbb rögzítse a dolgozót.");
        sz.set_number(emp, "eltartott", sz.number(emp, "eltartott") + 1);
        store::DbfTable& gy = dir.table(kGyerekekFile);
        const auto r = gy.append();
        gy.set_text(r, "sz_adojel", adojel);
        gy.set_text(r, "kedvezmeny", kind);
        gy.set_number(r, "minoseg", 9);
        gy.set_number(r, "kedv_30", 9);
        gy.set_number(r, "sorsz", 1);
        // Counted after the append, so the new record is included: with two dependents already
        // there, the result is 3.
        position = static_cast<int>(eltartottak(gy, adojel).size());
    });
    return position;
}

// Saves the family claim on the person record and one dependent's data in the same update. Codes,
// dates and texts are validated before the update begins, so bad input there changes nothing.
void dependent_save(store::DataDir& dir, std::size_t emp, int position, const EltartottAdatok& d,
                    const CsaladiIgenyles& claim) {
    const std::string minoseg = first_char_or(d.minoseg, "9", minoseg_lista(), "minoseg");
    const std::string jogosult = first_char_or(d.jogosult, " ", jogosult_lista(), "jogosult");
    const std::string kedvezmeny = first_char_or(d.kedvezmeny, "0", kedvezmeny_lista(), "kedvezmeny");
    const std::string kedv_30 = first_char_or(d.kedv_30, "9", kedv30_lista(), "kedv_30");
    check_date_range(d.szul_datum, "szul_datum");
    check_date_range(d.valtozas, "valtozas");
    for (const auto& [text, caption] : {std::pair{&d.nev, "Eltartott neve"}, {&d.szul_hely, "Eltartott szül. helye"},
                                        {&d.anyja_neve, "Eltartott anyja neve"}, {&d.adojel, "Eltartott adójele"},
                                        {&claim.tars_nev, "Házastárs neve"}, {&claim.tars_ado, "Házastárs adóazonosító jele"}})
        refuse_control_chars(*text, caption);
    check_printable(d.cime, "Eltartott lakcíme");
    // Compares the reduced codes, so "b" and the full list entry are treated alike. A blank
    // minoseg has become "9" by now and is refused here as well.
    if (jogosult == "b" && minoseg != "1")
        throw Refusal("Amennyiben a jogcím=várandós, a minosége kötelezően kedvezményezett eltartott.");
    const std::string cs_ossz = trim(claim.cs_ossz);
    dir.update([&] {
        store::DbfTable& sz = dir.table(kSzemelyFile);
        if (emp >= sz.size() || sz.is_deleted(emp)) throw Refusal("A dolgozó rekordja nem található.");
        // Anything other than T or R is stored as N, without a message.
        sz.set_text(emp, "csaladi", claim.csaladi == "T" || claim.csaladi == "R" ? claim.csaladi : "N");
        sz.set_number(emp, "cs_ossz", number_or_zero(cs_ossz));
        sz.set_text(emp, "tars_nev", claim.tars_nev);
        sz.set_text(emp, "tars_ado", claim.tars_ado);
        const std::string adojel = sz.text(emp, "adojel");
        store::DbfTable& gy = dir.table(kGyerekekFile);
        // With no dependent records the position is not looked at and the dependent's fields are
        // ignored, while the claim fields set above are kept.
        if (eltartottak(gy, adojel).empty()) return;  // only the claim
        const auto r = dependent_at(gy, adojel, position);
        gy.set_text(r, "adojel", d.adojel);
        gy.set_text(r, "nev", d.nev);
        gy.set_text(r, "szul_hely", d.szul_hely);
        gy.set_text(r, "anyja_neve", d.anyja_neve);
        gy.set_date(r, "szul_datum", d.szul_datum);
        gy.set_date(r, "valtozas", d.valtozas);
        AddressParts cime = d.cime;
        for (std::string* p : {&cime.irsz, &cime.varos, &cime.kozter_nev, &cime.kozter_jelleg, &cime.hazszam,
                               &cime.emelet, &cime.ajto})
            *p = trim(*p);
        // Joining throws length_error, which is turned into a Refusal naming the field, the kind
        // of error the other checks here raise.
        try {
            gy.set_text(r, "cime", join_address(cime));
        } catch (const std::length_error& e) {
            throw Refusal(std::string("A(z) „cime” mező: ") + e.what());
        }
        gy.set_number(r, "minoseg", std::stoi(minoseg));
        gy.set_text(r, "jogosult", jogosult);
        gy.set_text(r, "kedvezmeny", kedvezmeny);
        gy.set_number(r, "kedv_30", std::stoi(kedv_30));
    });
}

void dependent_delete(store::DataDir& dir, std::size_t emp, int position) {
    dir.update([&] {
        store::DbfTable& sz = dir.table(kSzemelyFile);
        if (emp >= sz.size() || sz.is_deleted(emp)) throw Refusal("A dolgozó rekordja nem található.");
        if (sz.number(emp, "eltartott") <= 0) throw Refusal("A dolgozónak nincs eltartottja.");
        const std::string adojel = sz.text(emp, "adojel");
        store::DbfTable& gy = dir.table(kGyerekekFile);
        // The count on the person record can be above zero while no dependent record matches. The
        // count is then reset to 0 and the position is ignored.
        if (eltartottak(gy, adojel).empty()) {
            sz.set_number(emp, "eltartott", 0);
            return;
        }
        // The position is resolved before the count is touched, so a wrong one is refused with
        // both tables unchanged. Otherwise the record is marked deleted and the count drops by
        // one, never below 0.
        gy.set_deleted(dependent_at(gy, adojel, position), true);
        sz.set_number(emp, "eltartott", std::max(0.0, sz.number(emp, "eltartott") - 1));
    });
}

}  // namespace ber::employees
