// ber-cli register: the employment registrations (T1041, T1042E) and their
// register bejelento.dbf - a new registration, its change, correction and
// deletion, each recorded together with its ".imp" file; the register
// listed; a stored registration's file written again; the group T1041 of
// occasional payees.
#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/text.hpp"
#include "declarations/bejelento.hpp"
#include "declarations/import_launcher.hpp"
#include "employees/employee_record.hpp"
#include "occasional/eseti_tabla.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
namespace decl = declarations;

// Handlers that record, change, list and export employment registrations. A new registration
// starts from blank boxes, while a change, correction or deletion starts from an earlier one; in
// both cases reg_dobozok lays the options over the boxes and decl::rogzites records the result and
// names its file. The form has to be known before the options are applied, because it decides
// which of them are allowed. Commands that write a file take the --out directory after opening the
// employer and before writing, and start the import last, only if asked. register_munkak() ties
// the names to the handlers.
decl::Urlap reg_urlap_opcio(const Args& a) {
    // Blanks and letter case are forgiven, so " t1042e" is read as T1042E; with no --form the form
    // is T1041.
    const std::string f = ascii_upper(trim(a.option("form").value_or("T1041")));
    if (f == "T1041") return decl::Urlap::T1041;
    if (f == "T1042E") return decl::Urlap::T1042E;
    throw UsageError("a --form értéke T1041 vagy T1042E legyen, nem ez: " + f);
}

// A date option of the boxes: not given keeps `d`; "-" empties it.
void reg_datum_doboz(const Args& a, const char* nev, std::optional<Date>& d) {
    // The "-" is dealt with first, because datum_opcio below would otherwise be asked to read it
    // as a date.
    if (a.option(nev) && trim(*a.option(nev)) == "-") {
        d.reset();
        return;
    }
    if (auto v = datum_opcio(a, nev)) d = v;
}

// The options laid over the boxes (for a change, correction or deletion
// over what the registration referred to holds).
void reg_dobozok(const Args& a, decl::Bejelentes& b, const Date& ma) {
    // Works on boxes that may already be filled, so an option not given leaves its box as it was.
    // Expects b.urlap to be set by the caller.
    if (auto t = a.option("title")) {
        // The title is resolved against the list of this form and the full entry is stored, not
        // the text typed. If nothing or more than one entry fits, the error lists the choices.
        const auto tetel = decl::jogcim_tetel(b.urlap, *t);
        if (!tetel) {
            std::string lista;
            for (const auto& e : decl::jogcimek(b.urlap)) lista += "\n  " + e;
            throw UsageError("ismeretlen vagy nem egyértelmű --title: " + *t + "; a lehetőségek:" + lista);
        }
        b.jogcim = *tetel;
    }
    // Options of the other form are refused rather than ignored, so the user learns that the value
    // would not have been recorded.
    const bool t1041 = b.urlap == decl::Urlap::T1041;
    if (t1041 && a.option("days")) throw UsageError("a --days a T1042E bejelentésé; a T1041-nél --hours");
    if (!t1041 && a.option("hours")) throw UsageError("a --hours a T1041 bejelentésé; a T1042E-nél --days");
    if (!t1041)
        for (const char* o : {"feor", "end", "suspend-from", "suspend-to", "effective"})
            if (a.option(o)) throw UsageError(std::string("a --") + o + " a T1041 bejelentésé, a T1042E-nek nincs ilyen adata");
    if (auto f = a.option("feor")) b.feor = *f;
    // Both forms keep working time in the same box: the T1041 fills it from --hours, the T1042E
    // from --days.
    if (auto h = a.option(t1041 ? "hours" : "days")) b.munkaido = *h;
    reg_datum_doboz(a, "start", b.kezdete);
    if (t1041) {
        // The default must be set before --effective is read, so that a date given there replaces
        // today and "-" can still empty the box. A date already in the box is kept.
        if (!b.ervenyes) b.ervenyes = ma;
        reg_datum_doboz(a, "end", b.vege);
        reg_datum_doboz(a, "suspend-from", b.sz_kezdete);
        reg_datum_doboz(a, "suspend-to", b.sz_vege);
        reg_datum_doboz(a, "effective", b.ervenyes);
    }
}

// Has to run before the file is written, since the directory travels in e.ctx to the declaration
// calls.
void reg_export_konyvtar(const Args& a, OpenedEmployer& e) {
    // --out names the directory for this run only; the setting stays.
    if (const auto out = a.option("out")) e.ctx.nav_export_konyvtar = *out;
}

// An unset date becomes null, so the keys of a record are the same whatever is filled in.
json reg_datum_json(const std::optional<Date>& d) { return d ? json(d->display()) : json(nullptr); }

json reg_rekord_json(const decl::BejelentoRekord& r) {
    return {{"sorszam", r.sorszam},
            {"nyomtatvany", std::string(decl::urlap_nev(r.urlap()))},
            {"allapot", r.allapot},
            {"adojel", r.adojel},
            {"nev", r.nev},
            {"e_sorszam", r.e_sorszam},
            {"kezdete", reg_datum_json(r.kezdete)},
            {"vege", reg_datum_json(r.vege)},
            {"sz_kezdete", reg_datum_json(r.sz_kezdete)},
            {"sz_vege", reg_datum_json(r.sz_vege)},
            {"ervenyes", reg_datum_json(r.ervenyes)},
            {"jogv_kod", r.jogv_kod},
            {"feor", r.feor},
            {"munkaido", r.munkaido}};
}

// Reports a recorded registration. The JSON form is the record as "register list --json" shows it,
// with the path of the file added as "fajl".
void reg_kiir(const Args& a, Io& io, const decl::BejelentoEredmeny& e) {
    if (a.flag("json")) {
        json j = reg_rekord_json(e.rekord);
        j["fajl"] = store::display_path(e.fajl);
        io.out << j.dump() << "\n";
        return;
    }
    // The last part appears only when the record refers to another one: with e_sorszam 12 the line
    // ends in ", a(z) 12. sorszámúra)", with 0 it is left out.
    io.out << store::display_path(e.fajl) << ": " << decl::urlap_nev(e.rekord.urlap()) << " bejelentés rögzítve, "
           << e.rekord.sorszam << ". sorszám (" << e.rekord.nev << ", " << e.rekord.allapot
           << (e.rekord.e_sorszam ? ", a(z) " + std::to_string(e.rekord.e_sorszam) + ". sorszámúra" : "") << ")\n";
}

int reg_cmd_new(const Args& a, Io& io) {
    // Taken once and passed on, so the default effective date and the date of recording agree even
    // if the command runs over midnight.
    const Date ma = store::today();
    decl::Bejelentes b;
    b.urlap = reg_urlap_opcio(a);
    b.jelleg = "U";
    // The options are checked on blank boxes before the employer is opened; the person is filled
    // in afterwards, when the tables can be read.
    reg_dobozok(a, b, ma);
    auto e = open_employer_for(a, io);
    reg_export_konyvtar(a, *e);
    const auto& sz = e->dir().table(employees::kSzemelyFile);
    b.szemely = dolgozo_rekord(sz, a.word(0));
    const auto r = decl::rogzites(e->ctx, b, ma);
    reg_kiir(a, io, r);
    // Comes after recording and reporting, so the registration is already stored and its path
    // shown when the import starts.
    if (a.flag("import")) decl::start_import(e->ctx.munka_konyvtar, r.fajl, io.msg);
    return kOk;
}

// change, correct, delete: the registration referred to is --ref, else the
// person's last live registration of the form.
int reg_cmd_kind(const Args& a, Io& io, const char* jelleg) {
    const Date ma = store::today();
    const decl::Urlap u = reg_urlap_opcio(a);
    // Only the part before the slash is used: "8000000008/2" and "8000000008" name the same person
    // here. Without a slash find() gives npos and substr() keeps the whole word.
    const std::string adojel = trim(a.word(0).substr(0, a.word(0).find('/')));
    std::optional<int> ref;
    if (auto r = a.option("ref")) ref = whole_arg(*r, 1, 999999, "--ref");
    auto e = open_employer_for(a, io);
    reg_export_konyvtar(a, *e);
    const store::DbfTable* reg = e->dir().table_if_exists(decl::kBejelentoFajl);
    // Both lookups receive the form and the kind of registration to be made, so they can judge
    // whether the earlier one may be referred to. reg is null when there is no register table yet.
    decl::BejelentoRekord korabbi = ref ? decl::hivatkozhato(reg, *ref, u, jelleg)
                                        : decl::alapertelmezett_hivatkozas(reg, adojel, u, jelleg);
    // Guards against a mistyped --ref, which could otherwise change or delete the registration of
    // someone else.
    if (korabbi.adojel != adojel)
        throw Refusal("A(z) " + std::to_string(korabbi.sorszam) + ". sorszámú bejelentés " + korabbi.nev + " (" +
                      korabbi.adojel + ") bejelentése, nem a(z) " + adojel + " adóazonosító jelű személyé.");
    // The earlier registration fills the boxes first and the options follow, so the user gives
    // just what differs. In the opposite order the old values would overwrite the options.
    decl::Bejelentes b = decl::kitoltes(korabbi, jelleg, ma);
    reg_dobozok(a, b, ma);
    const auto r = decl::rogzites(e->ctx, b, ma);
    reg_kiir(a, io, r);
    if (a.flag("import")) decl::start_import(e->ctx.munka_konyvtar, r.fajl, io.msg);
    return kOk;
}

int reg_cmd_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const store::DbfTable* reg = e->dir().table_if_exists(decl::kBejelentoFajl);
    // A missing register counts as an empty one: the JSON form then prints [] and the text form
    // prints nothing.
    const auto lista = reg ? decl::bejelentesek(*reg) : std::vector<decl::BejelentoRekord>{};
    if (a.flag("json")) {
        json j = json::array();
        for (const auto& r : lista) j.push_back(reg_rekord_json(r));
        io.out << j.dump() << "\n";
        return kOk;
    }
    auto d = [](const std::optional<Date>& x) { return x ? x->display() : std::string("-"); };
    // Columns are separated by tabs, with "-" for a date not set so that the columns stay in
    // place. The reference, such as "-> 12", comes last because only some rows have one.
    for (const auto& r : lista)
        io.out << r.sorszam << "\t" << decl::urlap_nev(r.urlap()) << "\t" << r.allapot << "\t" << r.adojel << "\t"
               << r.nev << "\t" << d(r.kezdete) << "\t" << d(r.vege)
               << (r.e_sorszam ? "\t-> " + std::to_string(r.e_sorszam) : std::string()) << "\n";
    return kOk;
}

// Works from the number of a stored registration, so it needs neither the person nor the form; the
// number is checked before the employer is opened.
int reg_cmd_export(const Args& a, Io& io) {
    const int n = whole_arg(a.word(0), 1, 999999, "sorszám");
    auto e = open_employer_for(a, io);
    reg_export_konyvtar(a, *e);
    const auto p = decl::bejelento_export(e->ctx, n, store::today());
    io.out << store::display_path(p) << "\n";
    if (a.flag("import")) decl::start_import(e->ctx.munka_konyvtar, p, io.msg);
    return kOk;
}

// The payments of --payment N (in the order given), or every payment not
// deleted whose period (start to end) includes --date.
int reg_cmd_group(const Args& a, Io& io) {
    const auto fizetesek = a.all("payment");
    const auto nap = datum_opcio(a, "date");
    // True when both or neither are given. With no payment and no date it compares true with true,
    // with both false with false; only exactly one of them makes the sides differ.
    if (fizetesek.empty() == !nap)
        throw UsageError("a kifizetéseket vagy --payment SORSZÁM (többször is), vagy --date NAP adja meg, a kettő közül "
                         "pontosan az egyiket");
    std::vector<int> sorszamok;
    // Numbers keep the order in which they were typed, and a bad one stops the command before the
    // employer is opened.
    for (const auto& f : fizetesek) sorszamok.push_back(whole_arg(f, 1, 999999, "--payment"));
    auto e = open_employer_for(a, io);
    reg_export_konyvtar(a, *e);
    if (nap) {
        occasional::EsetiSzuro sz;
        sz.toroltek = false;
        // Both ends of the period count: a payment from 2026.03.01. to 2026.03.05. is taken for
        // the 5th but not for the 6th. Without an end it runs on from its start, and without a
        // start it is passed over.
        for (const auto& k : occasional::eseti_rekordok(e->ctx, sz))
            if (k.kezd && *k.kezd <= *nap && (!k.veg || *nap <= *k.veg)) sorszamok.push_back(k.sorszam);
        // Only the date can lead to an empty list, as --payment supplies at least one number; it
        // is refused here so that no group file is asked for without payments.
        if (sorszamok.empty())
            throw Refusal("Nincs olyan eseti kifizetés, amelynek időszaka magában foglalja ezt a napot: " +
                          nap->display());
    }
    const auto r = decl::csoport_t1041(e->ctx, sorszamok, store::today(), io.msg);
    io.out << store::display_path(r.fajl) << ": T1041 bejelentő, " << r.blokkok << " személy\n";
    if (a.flag("import")) decl::start_import(e->ctx.munka_konyvtar, r.fajl, io.msg);
    return kOk;
}

}  // namespace

// Change, correct and delete share reg_cmd_kind and differ only in the letter passed, V, H or T,
// where reg_cmd_new uses U. The lambdas are needed because that function takes a third argument,
// which the handlers in this table do not have.
Munkak register_munkak() {
    return {
        {"register new", reg_cmd_new},
        {"register change", [](const Args& a, Io& io) { return reg_cmd_kind(a, io, "V"); }},
        {"register correct", [](const Args& a, Io& io) { return reg_cmd_kind(a, io, "H"); }},
        {"register delete", [](const Args& a, Io& io) { return reg_cmd_kind(a, io, "T"); }},
        {"register list", reg_cmd_list},
        {"register export", reg_cmd_export},
        {"register group-t1041", reg_cmd_group},
    };
}

}  // namespace ber::cli
