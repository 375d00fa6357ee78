// ber-cli: dependents and standing modifiers of an employee.
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/json_input.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/dependents.hpp"
#include "employees/employee_record.hpp"
#include "employees/standing_modifiers.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using namespace ber::employees;

// Handlers for the dependent and modifier commands, which turn command line words and JSON into
// calls on the employer's tables. Each handler opens the employer and lets relationship() resolve
// the ADÓJEL[/SORSZ] word, then works on the person's dependents, found by adojel alone, or on the
// modifiers, found by adojel and sorsz together. Edits load the current values, lay the given JSON
// keys over that copy and hand it to a save call, so input refused on the way changes nothing
// stored. Dependents and modifiers are addressed by their position from 1 in the list the tables
// give. record_commands() ties the command names to the handlers.
struct Relationship {
    std::size_t rec;
    std::string adojel;
    int sorsz;
};

// Splits the key at the first slash and looks the employee up by both parts. "8000000008/2" gives
// adojel "8000000008" and sorsz 2; without a slash find() returns npos, substr() takes the whole
// key and sorsz stays 1. The returned rec is a record of the kSzemelyFile table, so it must not be
// used with another table.
Relationship relationship(store::DataDir& dir, const std::string& key) {
    const auto& sz = dir.table(kSzemelyFile);
    const auto slash = key.find('/');
    const std::string adojel = trim(key.substr(0, slash));
    int sorsz = 1;
    // The number is read only when a slash is there, so "8000000008/" is not the same as no slash:
    // it sends an empty text to whole_arg.
    if (slash != std::string::npos) {
        sorsz = whole_arg(key.substr(slash + 1), 1, 9, "jogviszony sorszáma");
    }
    const auto r = find_employee(sz, adojel, sorsz);
    if (!r) throw Refusal("Nincs ilyen dolgozó: " + key);
    return {*r, adojel, sorsz};
}

// Positions start at 1 as the user counts them; callers subtract 1 before indexing. The lower
// limit also keeps that subtraction from going below 0.
int position_of(const std::string& s) {
    return whole_arg(s, 1, 99'999, "sorszám");
}

// Gives no date both for a missing key and for a blank text, so a caller that must tell "keep"
// from "clear" has to test for the key itself, as modifier_edit does. Text that is neither blank
// nor a date is refused with the key and the text in the message.
std::optional<Date> date_field(const json& in, const char* k) {
    if (!in.contains(k)) return std::nullopt;
    const std::string t = trim(json_text(in[k]));
    if (t.empty()) return std::nullopt;
    if (auto d = parse_date(t)) return d;
    throw Refusal(std::string("A(z) „") + k + "” mező nem dátum: „" + t + "”.");
}

// A missing key gives empty text, so callers that want to keep an old value test contains() first.
std::string text_field(const json& in, const char* k) { return in.contains(k) ? json_text(in[k]) : std::string(); }

json dependent_json(const EltartottAdatok& d) {
    // The keys are the ones apply_dependent reads, with the address nested under "cime" in the
    // same way. A date that is not set is written as null rather than left out.
    return {{"adojel", d.adojel},
            {"nev", d.nev},
            {"szul_hely", d.szul_hely},
            {"szul_datum", d.szul_datum ? json(d.szul_datum->display()) : json(nullptr)},
            {"anyja_neve", d.anyja_neve},
            {"cime", {{"irsz", d.cime.irsz}, {"varos", d.cime.varos}, {"kozter_nev", d.cime.kozter_nev},
                      {"kozter_jelleg", d.cime.kozter_jelleg}, {"hazszam", d.cime.hazszam},
                      {"emelet", d.cime.emelet}, {"ajto", d.cime.ajto}}},
            {"valtozas", d.valtozas ? json(d.valtozas->display()) : json(nullptr)},
            {"minoseg", d.minoseg},
            {"jogosult", d.jogosult},
            {"kedvezmeny", d.kedvezmeny},
            {"kedv_30", d.kedv_30}};
}

// The claim fields come from the one employment record the key names, while the dependents are
// gathered by adojel alone, so they are the same for each sorsz of the person.
int dependent_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    const auto& sz = e->dir().table(kSzemelyFile);
    json out = {{"eltartott", sz.number(rel.rec, "eltartott")},
                {"csaladi", sz.text(rel.rec, "csaladi")},
                {"cs_ossz", sz.number(rel.rec, "cs_ossz")},
                {"tars_nev", sz.text(rel.rec, "tars_nev")},
                {"tars_ado", sz.text(rel.rec, "tars_ado")},
                {"eltartottak", json::array()}};
    // An employer may have no dependents table yet; the array created above then stays empty and
    // is still printed as [].
    if (const auto* gy = e->dir().table_if_exists(kGyerekekFile))
        for (auto r : eltartottak(*gy, rel.adojel)) out["eltartottak"].push_back(dependent_json(load_dependent(*gy, r)));
    // Both forms are JSON: -1 makes dump() write a single line, 2 makes it indent by two spaces.
    io.out << out.dump(a.flag("json") ? -1 : 2) << "\n";
    return kOk;
}

// The given keys over the dependent's and the claim's current values.
void apply_dependent(EltartottAdatok& d, CsaladiIgenyles& claim, const json& in) {
    // items() also walks arrays, with the indexes as keys, so anything but an object is turned
    // away before the loop.
    if (!in.is_object()) throw UsageError("egy JSON objektum kell");
    // Only the keys present are touched. An unknown key throws, possibly after earlier keys were
    // already copied; that does no harm because d and claim are the caller's local copies, saved
    // only once this returns.
    for (const auto& [k, v] : in.items()) {
        if (k == "adojel") d.adojel = json_text(v);
        else if (k == "nev") d.nev = json_text(v);
        else if (k == "szul_hely") d.szul_hely = json_text(v);
        else if (k == "anyja_neve") d.anyja_neve = json_text(v);
        else if (k == "szul_datum") d.szul_datum = date_field(in, "szul_datum");
        else if (k == "valtozas") d.valtozas = date_field(in, "valtozas");
        else if (k == "cime" && v.is_object())
            d.cime = {text_field(v, "irsz"), text_field(v, "varos"), text_field(v, "kozter_nev"),
                      text_field(v, "kozter_jelleg"), text_field(v, "hazszam"), text_field(v, "emelet"),
                      text_field(v, "ajto")};
        else if (k == "minoseg") d.minoseg = json_text(v);
        else if (k == "jogosult") d.jogosult = json_text(v);
        else if (k == "kedvezmeny") d.kedvezmeny = json_text(v);
        else if (k == "kedv_30") d.kedv_30 = json_text(v);
        else if (k == "csaladi") claim.csaladi = json_text(v);
        else if (k == "cs_ossz") claim.cs_ossz = json_text(v);
        else if (k == "tars_nev") claim.tars_nev = json_text(v);
        else if (k == "tars_ado") claim.tars_ado = json_text(v);
        else throw Refusal("Ismeretlen mező: „" + k + "”.");
    }
}

// The claim is held as text, so the amount is formatted without decimals: 66670 becomes "66670".
// The four values are positional and must follow the field order of CsaladiIgenyles. Starting from
// them is what lets an edit without claim keys send the stored claim back.
CsaladiIgenyles current_claim(const store::DbfTable& sz, std::size_t rec) {
    return {sz.text(rec, "csaladi"), format_fixed(sz.number(rec, "cs_ossz"), 0), sz.text(rec, "tars_nev"),
            sz.text(rec, "tars_ado")};
}

// K chooses what is edited: from 1 up the k-th dependent together with the claim, 0 the claim
// alone. The JSON is read before the employer is opened, so an argument that fails there opens
// nothing.
int dependent_edit(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(2));
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    // Zero is matched as text because position_of starts at 1; only the exact word "0" means the
    // claim alone.
    const int k = a.word(1) == "0" ? 0 : position_of(a.word(1));
    CsaladiIgenyles claim = current_claim(e->dir().table(kSzemelyFile), rel.rec);
    EltartottAdatok d;
    const auto* gy = e->dir().table_if_exists(kGyerekekFile);
    // Without a table the list is empty, so the size check below refuses each k above 0 before gy
    // is dereferenced.
    const auto recs = gy ? eltartottak(*gy, rel.adojel) : std::vector<std::size_t>{};
    if (k > 0) {
        if (static_cast<std::size_t>(k) > recs.size()) throw Refusal("Nincs " + a.word(1) + ". eltartott.");
        // The user's position counts from 1 and the vector from 0: K = 2 loads recs[1].
        d = load_dependent(*gy, recs[static_cast<std::size_t>(k - 1)]);
    } else if (!recs.empty()) {
        // Position 0 is accepted only while the person has no dependents; otherwise the user has
        // to say which one is meant.
        throw UsageError("eltartottak mellett a sorszámot is meg kell adni");
    }
    apply_dependent(d, claim, in);
    // The dependent and the claim go into one call, with the claim values either changed by the
    // JSON or as read above.
    dependent_save(e->dir(), rel.rec, k, d, claim);
    return kOk;
}

// Creates the dependent, fills it in and prints its position, which the edit and delete commands
// take as K.
int dependent_add_cmd(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(1));
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    // Adding and filling in go together: a refused fill removes the new dependent again.
    EltartottAdatok d;
    CsaladiIgenyles claim = current_claim(e->dir().table(kSzemelyFile), rel.rec);
    // Applied before anything is added, so an unknown key or a bad date is refused while the
    // tables are still as they were.
    apply_dependent(d, claim, in);
    // Stays 0 until dependent_add returns. The handler below relies on this to tell a failed add,
    // with nothing to remove, from a failed fill.
    int position = 0;
    try {
        position = dependent_add(e->dir(), rel.rec, d.kedvezmeny);
        dependent_save(e->dir(), rel.rec, position, d, claim);
    } catch (...) {
        // Only a dependent that was really added is removed, by the position the add returned. The
        // rethrow then passes the original error on to the caller.
        if (position > 0) dependent_delete(e->dir(), rel.rec, position);
        throw;
    }
    io.out << position << "\n";
    return kOk;
}

int dependent_delete_cmd(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    dependent_delete(e->dir(), rel.rec, position_of(a.word(1)));
    return kOk;
}

// Prints one JSON object per line, with no plain text form. If the table does not exist the
// command prints nothing and still succeeds.
int modifier_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    const auto* lev = e->dir().table_if_exists(kLevonasoFile);
    if (!lev) return kOk;
    int k = 0;
    for (auto r : relationship_modifiers(*lev, rel.adojel, rel.sorsz)) {
        const auto m = load_modifier(*lev, r);
        // "sor" counts from 1 in the order of relationship_modifiers, the same list modifier_edit
        // indexes, so the printed number can be passed on as K. The measure appears under one of
        // two keys: "szazalek" for a percentage, "fix_osszeg" otherwise.
        json j = {{"sor", ++k},
                  {"megnevezes", m.megnevezes},
                  {"tipus", lev->text(r, "tipus")},
                  {m.szazalekos ? "szazalek" : "fix_osszeg", m.mertek},
                  {"csop_kod", lev->number(r, "csop_kod")},
                  {"minimum", m.minimum},
                  {"maximum", m.maximum},
                  {"bankszamla", m.bankszamla},
                  {"hatarido", m.hatarido ? json(m.hatarido->display()) : json(nullptr)}};
        io.out << j.dump() << "\n";
    }
    return kOk;
}

int modifier_add_cmd(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    // The second word is a catalogue code, not a position; position_of serves here only for its 1
    // to 99999 range. An empty result means the catalogue has no such code, and otherwise the new
    // modifier's position is printed.
    const auto pos = modifier_add(e->dir(), rel.adojel, rel.sorsz, position_of(a.word(1)));
    if (!pos) throw Refusal("Nincs " + a.word(1) + " kódú bérmódosító a törzsben.");
    io.out << *pos << "\n";
    return kOk;
}

// Loads the k-th modifier of this one employment, overwrites the fields whose keys are given and
// saves it at the same position.
int modifier_edit(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(2));
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    const int k = position_of(a.word(1));
    const auto recs = relationship_modifiers(e->dir().table(kLevonasoFile), rel.adojel, rel.sorsz);
    // Must come before the indexing below: with two modifiers, K = 3 is refused and K = 2 reads
    // recs[1].
    if (static_cast<std::size_t>(k) > recs.size()) throw Refusal("Nincs " + a.word(1) + ". módosító.");
    ModositoAdatok m = load_modifier(e->dir().table(kLevonasoFile), recs[static_cast<std::size_t>(k - 1)]);
    if (in.contains("megnevezes")) m.megnevezes = text_field(in, "megnevezes");
    // Both keys write the same field, so when both are given the percentage, read second, wins.
    // Neither changes the szazalekos mark of the loaded modifier.
    if (in.contains("fix_osszeg")) m.mertek = text_field(in, "fix_osszeg");
    if (in.contains("szazalek")) m.mertek = text_field(in, "szazalek");
    if (in.contains("minimum")) m.minimum = text_field(in, "minimum");
    if (in.contains("maximum")) m.maximum = text_field(in, "maximum");
    if (in.contains("bankszamla")) m.bankszamla = text_field(in, "bankszamla");
    // The contains() test keeps the stored deadline when the key is missing; a blank text clears
    // it, because date_field then returns no date.
    if (in.contains("hatarido")) m.hatarido = date_field(in, "hatarido");
    // A false result means the modifier was deleted instead of saved, for a measure of 0. That is
    // reported to the user but counts as success.
    if (!modifier_save(e->dir(), rel.adojel, rel.sorsz, k, m)) io.out << "A módosító törölve (0 mérték).\n";
    return kOk;
}

int modifier_delete_cmd(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rel = relationship(e->dir(), a.word(0));
    // io.msg is handed down for the confirmation; when the call reports that nothing was deleted,
    // the refusal points the user to --yes.
    if (!modifier_delete(e->dir(), rel.adojel, rel.sorsz, position_of(a.word(1)), io.msg))
        throw Refusal("Nem történt törlés (megerősítés: --yes).");
    return kOk;
}

}  // namespace

// Each entry holds the name, a short description, the usage text, the accepted flags and words,
// and the handler. The order of .words has to match the indexes the handler passes to a.word():
// for "dependent edit" K is word 1 and the JSON word 2.
std::vector<Command> record_commands() {
    return {
        {"dependent list", "a dolgozó eltartottjai és a családi kedvezmény igénylése",
         "Használat: ber-cli dependent list ADÓJEL[/SORSZ] [--json]\n",
         {.flags = {"json"}, .words = {"ADÓJEL[/SORSZ]"}}, dependent_list},
        {"dependent add", "új eltartott",
         "Használat: ber-cli dependent add ADÓJEL[/SORSZ] JSON\n"
         "Példa: ber-cli dependent add 8000000008 '{\"nev\": \"Kiss Bence\", \"szul_datum\": \"2015.06.01.\", "
         "\"minoseg\": \"1\", \"jogosult\": \"a\", \"kedvezmeny\": \"1\", \"csaladi\": \"T\", \"cs_ossz\": 66670}'\n",
         {.words = {"ADÓJEL[/SORSZ]", "JSON"}}, dependent_add_cmd},
        {"dependent edit", "a k-adik eltartott (0: csak a családi kedvezmény igénylése) módosítása",
         "Használat: ber-cli dependent edit ADÓJEL[/SORSZ] K JSON\n"
         "Példa: ber-cli dependent edit 8437291682 2 '{\"kedv_30\": \"1\", \"valtozas\": \"2026.03.01.\"}'\n",
         {.words = {"ADÓJEL[/SORSZ]", "K", "JSON"}}, dependent_edit},
        {"dependent delete", "eltartott törlése (a dolgozó k-adik eltartottja)",
         "Használat: ber-cli dependent delete ADÓJEL[/SORSZ] K\n",
         {.words = {"ADÓJEL[/SORSZ]", "K"}}, dependent_delete_cmd},
        {"modifier list", "a jogviszony állandó bérmódosítói", "Használat: ber-cli modifier list ADÓJEL[/SORSZ]\n",
         {.words = {"ADÓJEL[/SORSZ]"}}, modifier_list},
        {"modifier add", "bérmódosító hozzáadása a törzsből",
         "Használat: ber-cli modifier add ADÓJEL[/SORSZ] TÖRZSKÓD\n",
         {.words = {"ADÓJEL[/SORSZ]", "TÖRZSKÓD"}}, modifier_add_cmd},
        {"modifier edit", "a k-adik bérmódosító módosítása (0 mérték: törlés)",
         "Használat: ber-cli modifier edit ADÓJEL[/SORSZ] K JSON\n"
         "Példa: ber-cli modifier edit 8000000008 1 '{\"fix_osszeg\": 25000, \"bankszamla\": \"11773016-12345678\", "
         "\"hatarido\": \"2026.12.31.\"}'\n",
         {.words = {"ADÓJEL[/SORSZ]", "K", "JSON"}}, modifier_edit},
        {"modifier delete", "a k-adik bérmódosító törlése (--yes)",
         "Használat: ber-cli --yes modifier delete ADÓJEL[/SORSZ] K\n",
         {.words = {"ADÓJEL[/SORSZ]", "K"}}, modifier_delete_cmd},
    };
}

}  // namespace ber::cli
