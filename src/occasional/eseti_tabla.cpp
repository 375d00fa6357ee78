/*
 * Keeps the occasional payments of a year in a table and works on its rows. A new payment passes
 * from the screen's boxes through ellenorzes and a confirmation, then ures_dobozok_nullara and
 * rekord turn the boxes into a record that EsetiRekord::ir writes to an appended row. Later
 * operations find a row by its serial number and change a single field: a deletion marks it "T", a
 * payment date fills an empty one. Table changes run inside DataDir::update, and invalid input
 * stops an operation with a Refusal before anything is written.
 */
#include "occasional/eseti_tabla.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_context.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"

namespace ber::occasional {

namespace {

// The amount boxes by record field and caption, for the messages.
struct Doboz {
    // A pointer to member, so one loop can read or change the same list of boxes in whichever
    // EsetiDobozok it is given, as d.*o.tag.
    std::string EsetiDobozok::*tag;
    const char* mezo;
    const char* felirat;
};
// The allowance caption leaves out the age because the box serves both 25 and 30; a refusal names
// kedv_25 in either case.
const Doboz kOsszegek[] = {
    {&EsetiDobozok::brutto, "brutto", "Bruttó összege"},
    {&EsetiDobozok::adomentes_koltseg, "am_koltseg", "Adómentes költség"},
    {&EsetiDobozok::adokoteles_koltseg, "a_koltseg", "Adóköteles költség"},
    {&EsetiDobozok::kedvezmeny, "kedv_25", "év alatti kedv."},
    {&EsetiDobozok::egyeb_osszeg, "levonas", "Egyéb módosító"},
    {&EsetiDobozok::kozteher, "kozteher", "Közteher összege"},
    {&EsetiDobozok::szja, "szja", "SZJA"},
};
// Several rates share a field name because rekord joins them into one semicolon-separated text
// field, jarulekok or adotipus.
const Doboz kKulcsok[] = {
    {&EsetiDobozok::szoc_ado_kulcs, "jarulekok", "Egyéni szoc.adó"},
    {&EsetiDobozok::nyugdij_kulcs, "jarulekok", "Nyugdíj járulék"},
    {&EsetiDobozok::tb_kulcs, "jarulekok", "TB járulék"},
    {&EsetiDobozok::kiva_kulcs, "kiva", "KIVA"},
    {&EsetiDobozok::szoc_hoz_kulcs, "szoc_hoz", "Szoc. hozzájárulási adó"},
    {&EsetiDobozok::adoalap_szazalek, "adotipus", "Adóalap"},
    {&EsetiDobozok::ado_szazalek, "adotipus", "Adó"},
};

// The largest amount a 12-digit numeric field holds.
constexpr double kLegnagyobbOsszeg = 99999999999.0;

// Truncation must leave the value unchanged: "1200" passes, "12.5" becomes 12 and fails. Text that
// does not parse fails too.
bool egesz_szoveg(const std::string& s) {
    const auto v = parse_number(s);
    return v && *v == static_cast<double>(static_cast<long long>(*v));
}

std::string datum_szoveg(const Date& d) { return d.display(); }

}  // namespace

// The short year is part of the lookup, so another tax year means another table.
std::string eseti_fajl(const shell::EmployerContext& ctx) {
    return store::table_file(store::TableId::Eseti, ctx.ev_rovid);
}

// A table without one of the optional columns still loads: the lambdas give 0, empty text or no
// date for it. The serial number is read without that check, so its column must exist.
EsetiRekord EsetiRekord::olvas(const store::DbfTable& t, std::size_t r) {
    EsetiRekord e;
    // Rounds to whole forints, since numeric fields arrive as floating point.
    auto n = [&](const char* f) -> Forint { return t.has_field(f) ? rnd_forint(t.number(r, f)) : 0; };
    auto s = [&](const char* f) { return t.has_field(f) ? trim(t.text(r, f)) : std::string(); };
    auto d = [&](const char* f) { return t.has_field(f) ? t.date(r, f) : std::nullopt; };
    e.sorszam = int_or_zero(t.number(r, "sorszam"));
    e.adojel = s("adojel");
    e.nev = s("nev");
    e.datum = d("datum");
    e.kifizetes = d("kifizetes");
    e.kezd = d("kezd");
    e.veg = d("veg");
    e.tipus = s("tipus");
    e.onallo = s("onallo");
    e.brutto = n("brutto");
    e.netto = n("netto");
    e.adoalap = n("adoalap");
    e.tbalap = n("tbalap");
    e.szja = n("szja");
    e.nyugdij = n("nyugdij");
    e.tbjar = n("tbjar");
    e.eu_jar = n("eu_jar");
    e.szoc_hoz = n("szoc_hoz");
    e.kiva = n("kiva");
    e.kozteher = n("kozteher");
    e.kedv_25 = n("kedv_25");
    e.kedv_30 = n("kedv_30");
    e.a_koltseg = n("a_koltseg");
    e.am_koltseg = n("am_koltseg");
    e.levonas = n("levonas");
    e.kerekites = n("kerekites");
    e.m_piaci = n("m_piaci");
    e.lev_megnev = s("lev_megnev");
    e.koltsegh = s("koltsegh");
    e.adotipus = s("adotipus");
    e.jarulekok = s("jarulekok");
    e.feor = s("feor");
    e.efeor = s("efeor");
    e.e_tipus = s("e_tipus");
    e.bankszamla = s("bankszamla");
    e.nyug_tip = s("nyug_tip");
    e.szjament = s("szjament");
    e.osszevon = s("osszevon");
    e.megjegyzes = s("megjegyzes");
    e.szakkep = int_or_zero(t.has_field("szakkep") ? t.number(r, "szakkep") : 0);
    return e;
}

// Meant for a freshly appended row. The fields m_piaci and osszevon, which olvas reads, are not
// written here.
void EsetiRekord::ir(store::DbfTable& t, std::size_t r) const {
    auto n = [&](const char* f, Forint v) { t.set_number(r, f, static_cast<double>(v)); };
    auto s = [&](const char* f, const std::string& v) { t.set_text(r, f, v); };
    t.set_number(r, "sorszam", sorszam);
    s("adojel", adojel);
    s("nev", nev);
    t.set_date(r, "datum", datum);
    t.set_date(r, "kifizetes", kifizetes);
    t.set_date(r, "kezd", kezd);
    t.set_date(r, "veg", veg);
    s("tipus", tipus);
    s("onallo", onallo);
    n("brutto", brutto);
    n("netto", netto);
    n("adoalap", adoalap);
    n("tbalap", tbalap);
    n("szja", szja);
    n("nyugdij", nyugdij);
    n("tbjar", tbjar);
    // Written when nonzero, like the two allowances below; a zero leaves the field as it was, so
    // on a reused row an earlier value would remain.
    if (eu_jar != 0) n("eu_jar", eu_jar);
    n("szoc_hoz", szoc_hoz);
    n("kiva", kiva);
    n("kozteher", kozteher);
    if (kedv_25 != 0) n("kedv_25", kedv_25);
    if (kedv_30 != 0) n("kedv_30", kedv_30);
    n("a_koltseg", a_koltseg);
    n("am_koltseg", am_koltseg);
    n("levonas", levonas);
    s("lev_megnev", lev_megnev);
    n("kerekites", kerekites);
    // Two characters, or blank without a cost centre.
    s("koltsegh", koltsegh);
    s("adotipus", adotipus);
    s("jarulekok", jarulekok);
    s("feor", feor);
    s("efeor", efeor);
    s("e_tipus", e_tipus);
    s("bankszamla", bankszamla);
    s("nyug_tip", nyug_tip);
    s("szjament", szjament);
    t.set_number(r, "szakkep", szakkep);
    s("megjegyzes", megjegyzes);
}

// The joined fields adotipus and jarulekok take the box texts as they stand, so an empty rate
// would leave a gap: an empty tax base with tax 15 gives "0;15" instead of ";15". A box of blanks
// counts as empty. The income tax and allowance boxes are left alone; rekord reads them as 0 when
// empty.
void ures_dobozok_nullara(EsetiDobozok& d) {
    for (const auto& o : kOsszegek)
        if (o.tag != &EsetiDobozok::szja && o.tag != &EsetiDobozok::kedvezmeny && trim(d.*o.tag).empty())
            d.*o.tag = "0";
    for (const auto& k : kKulcsok)
        if (trim(d.*k.tag).empty()) d.*k.tag = "0";
}

// Takes the tax, contributions and net from the boxes as last computed, without recomputing them.
// The employer's social contribution tax and KIVA have no result box and are worked out here from
// the tax base.
EsetiRekord rekord(const EsetiKifizetes& k, int sorszam, const Date& ma) {
    const EsetiDobozok& d = k.d;
    EsetiRekord e;
    e.sorszam = sorszam;
    if (const auto& sz = k.szemely()) {
        e.adojel = sz->adojel;
        e.nev = sz->eseti_nev();
        if (d.utalas) e.bankszamla = sz->bankszamla;
        // Anything that is not a positive number is stored as "0".
        e.nyug_tip = number_or_zero(sz->nyug_tip) > 0 ? sz->nyug_tip : "0";
        e.szjament = sz->szjament;
    }
    e.datum = ma;
    e.kifizetes = d.kifizetes;
    // The I/N answer is stored for the four percentage modes; "M" and "O" mark two others.
    // Simplified employment and student work leave the field unset.
    switch (d.mod) {
        case Adoalap100:
        case Adoalap90:
        case AdoalapSzazalek:
        case AdoalapEsAdo: e.onallo = ascii_upper(trim(d.onallo)); break;
        case MasNemOnallo: e.onallo = "M"; break;
        case Osztalek: e.onallo = "O"; break;
        default: break;
    }
    e.brutto = egesz_vagy_nulla(d.brutto);
    // One base serves both income tax and contributions.
    e.adoalap = e.tbalap = d.adoalap;
    e.szja = egesz_vagy_nulla(d.szja);
    e.nyugdij = egesz_vagy_nulla(d.nyugdij);
    e.netto = egesz_vagy_nulla(d.fizetendo);
    e.tbjar = egesz_vagy_nulla(d.tb_jarulek);
    // The individual social contribution lowers the net in every mode, so it
    // is stored whenever there is one (not only with dividends): gross less
    // the deductions gives the stored net.
    e.eu_jar = egesz_vagy_nulla(d.szoc_ho);
    // The entry starts with its two-character code, so "01-Név" is stored as "01".
    const std::string kh = trim(d.koltseghely);
    e.koltsegh = kh.empty() ? std::string() : char_left(kh, 2);
    e.adotipus = d.adoalap_szazalek + ";" + d.ado_szazalek;
    e.megjegyzes = d.megjegyzes;
    // With a base of 90,000 and a rate of 13.0 the social contribution tax is 13.0 * 90,000 / 100
    // = 11,700; an empty or zero rate gives 0.
    const double alap = static_cast<double>(d.adoalap);
    e.szoc_hoz = rnd_forint(kulcs_vagy_nulla(d.szoc_hoz_kulcs) * alap / 100);
    e.kiva = rnd_forint(kulcs_vagy_nulla(d.kiva_kulcs) * alap / 100);
    e.kezd = d.kezd;
    e.veg = d.veg;
    e.kerekites = d.kerekites;
    e.levonas = egesz_vagy_nulla(d.egyeb_osszeg);
    e.lev_megnev = d.egyeb_nev;
    // Holds a mark rather than a FEOR code: "9" when the work does not require secondary
    // education, otherwise empty. The typed code goes to efeor.
    e.feor = d.kozepfoku ? std::string() : "9";
    e.a_koltseg = egesz_vagy_nulla(d.adokoteles_koltseg);
    e.am_koltseg = egesz_vagy_nulla(d.adomentes_koltseg);
    e.kozteher = egesz_vagy_nulla(d.kozteher);
    e.e_tipus = d.e_tipus;
    e.efeor = trim(d.feor);
    // Seven positions separated by semicolons, where the first, fourth and sixth are fixed. The
    // default rates give "0.00;0;0;;13.0;0;18.5"; the empty fourth position must stay, or the
    // later rates shift.
    e.jarulekok = "0.00;" + d.szoc_ado_kulcs + ";" + d.nyugdij_kulcs + ";" + ";" + d.szoc_hoz_kulcs + ";0;" + d.tb_kulcs;
    (d.kedv_kor == 30 ? e.kedv_30 : e.kedv_25) = egesz_vagy_nulla(d.kedvezmeny);
    return e;
}

// Counts characters after trimming, not digits, and returns the message instead of throwing, so
// the caller decides what to do with it. ellenorzes does not use it.
std::optional<std::string> feor_hiba(const std::string& feor) {
    if (char_count(trim(feor)) < 4) return std::string(" A FEOR kódnak minimum 4 hosszúnak kell lenni");
    return std::nullopt;
}

// Throws at the first rule broken, with the field concerned, and changes nothing. The order
// matters: later checks dereference dates and numbers that earlier ones have proved present.
void ellenorzes(const EsetiKifizetes& k, const store::DbfTable* szemely) {
    const EsetiDobozok& d = k.d;
    const auto& sz = k.szemely();
    if (!sz) throw Refusal("Válassza ki a dolgozót, akinek a kifizetés szól", "adojel");
    bool van = false;
    // Without an employee table no match can be found, so the payment is refused.
    if (szemely)
        for (const auto r : szemely->live())
            if (trim(szemely->text(r, "adojel")) == sz->adojel) van = true;
    if (!van) throw Refusal("A(z) " + sz->adojel + " adóazonosító jelű dolgozó nincs a dolgozók között", "adojel");
    // Names the missing date; when both are missing, the start.
    if (!d.kezd || !d.veg) throw Refusal("A jogviszony kezdetét és végét meg kell adni", d.kezd ? "veg" : "kezd");

    if (*d.veg < *d.kezd) throw Refusal("A jogviszony vége nem lehet a szerződés kezdete előtt", "veg");
    // Even a two-day contract from 31 January to 1 February is refused.
    if (d.kezd->year != d.veg->year || d.kezd->month != d.veg->month)
        throw Refusal("A jogviszony kezdeztének és végének azonos hónapban kell lenni", "kezd");
    // A zero burden is taken to mean that no kind of work was chosen.
    if (d.mod == Egyszerusitett && egesz_vagy_nulla(d.kozteher) == 0)
        throw Refusal("A jogviszony jelleg megadása kötelező", "kozteher");
    const std::string onallo = ascii_upper(trim(d.onallo));
    // Relies on the enum order: the four percentage modes come first. Lower case is accepted, as
    // rekord stores the upper-case letter.
    if (d.mod <= AdoalapEsAdo && onallo != "I" && onallo != "N")
        throw Refusal("Jelölje hogy önálló tevékenység vagy nem (I/N)", "onallo");
    // An empty or non-numeric box counts 0 and is therefore refused here as well. Simplified
    // employment may go without a code.
    if (d.mod != Egyszerusitett && egesz_vagy_nulla(d.feor) < 999) throw Refusal("FEOR szám megadása kötelező", "efeor");

    // What the table must be able to hold.
    const Date tol = k.kornyezet().legkorabbi(), ig = k.kornyezet().legkesobbi();
    const std::string tartomany = datum_szoveg(tol) + " és " + datum_szoveg(ig);
    // Both ends of the range are allowed; for tax year 2026 it runs from 1 January 2025 to 31
    // December 2026. A missing payment date passes, because kifizetes_jeloles can enter it later.
    for (const auto& [nap, mezo, nev] : {std::tuple{d.kifizetes, "kifizetes", "A kifizetés dátuma"},
                                         std::tuple{d.kezd, "kezd", "A jogviszony kezdete"},
                                         std::tuple{d.veg, "veg", "A jogviszony vége"}})
        if (nap && (*nap < tol || ig < *nap))
            throw Refusal(std::string(nev) + " " + tartomany + " közé eshet", mezo);
    // An empty code gets this far in simplified employment, where it is allowed.
    if (!trim(d.feor).empty() && (!egesz_szoveg(d.feor) || char_count(trim(d.feor)) > 5 ||
                                  egesz_vagy_nulla(d.feor) < 0))
        throw Refusal("A FEOR kód legfeljebb 5 számjegy lehet", "efeor");
    // Empty boxes are skipped since they count as 0. The whole-number test comes before the size
    // test, which dereferences the parsed value. Negative amounts pass here, within the same
    // limit.
    for (const auto& o : kOsszegek) {
        const std::string v = trim(d.*o.tag);
        if (v.empty()) continue;
        if (!egesz_szoveg(v))
            throw Refusal(std::string("A(z) „") + o.felirat + "” mezőbe egész forintösszeget kell írni", o.mezo);
        if (std::abs(*parse_number(v)) > kLegnagyobbOsszeg)
            throw Refusal(std::string("A(z) „") + o.felirat + "” összege túl nagy", o.mezo);
    }
    // The remaining allowance that kedv25_eseti and kedv30_eseti compute can be negative, so the
    // box needs its own check.
    if (egesz_vagy_nulla(d.kedvezmeny) < 0) throw Refusal("A kedvezmény nem lehet negatív", "kedv_25");
    // The limits 0 and 100 are themselves allowed. Empty rates pass and become "0" before the
    // record is built.
    for (const auto& kk : kKulcsok) {
        const std::string v = trim(d.*kk.tag);
        if (v.empty()) continue;
        const auto x = parse_number(v);
        if (!x || *x < 0 || *x > 100)
            throw Refusal(std::string("A(z) „") + kk.felirat + "” kulcsa 0 és 100 közötti szám lehet", kk.mezo);
    }
    // CP1250 uses one byte per character, so once the text is known to fit the code page, the
    // character count is also its stored length.
    for (const auto& [szoveg, mezo, hossz, nev] :
         {std::tuple{&d.megjegyzes, "megjegyzes", std::size_t{80}, "A megjegyzés"},
          std::tuple{&d.egyeb_nev, "lev_megnev", std::size_t{40}, "Az egyéb módosító neve"}}) {
        if (!fits_cp1250(*szoveg))
            throw Refusal(std::string(nev) + " olyan karaktert tartalmaz, amelyet a program nem tud tárolni", mezo);
        refuse_control_chars(*szoveg, nev);
        if (char_count(*szoveg) > hossz)
            throw Refusal(std::string(nev) + " legfeljebb " + std::to_string(hossz) + " karakter lehet", mezo);
    }
}

// Gives the first live row with the number. Payments marked "T" are found too, which lets torles
// and kifizetes_jeloles report them as deleted.
std::optional<std::size_t> rekord_keres(const store::DbfTable& t, int sorszam) {
    for (const auto r : t.live())
        if (int_or_zero(t.number(r, "sorszam")) == sorszam) return r;
    return std::nullopt;
}

// Checks first, so the user is not asked to confirm a payment that would be refused. Returns
// nullopt when the user declines, with the boxes untouched, and the stored record otherwise.
std::optional<EsetiRekord> rogzites(shell::EmployerContext& ctx, EsetiKifizetes& k, Messenger& msg, const Date& ma) {
    store::DataDir& dir = *ctx.data;
    ellenorzes(k, dir.table_if_exists("szemely.dbf"));
    if (!msg.ask("Rögzítés megerősítése", "Rögzíthetem ?")) return std::nullopt;
    // The boxes are about to be changed by the zero filling; this copy brings back what the user
    // typed if storing fails.
    EsetiDobozok mentett = k.d;
    ures_dobozok_nullara(k.d);
    EsetiRekord e;
    try {
        // Creating the table, choosing the number and appending the row belong to one update.
        dir.update([&] {
            const std::string fajl = eseti_fajl(ctx);
            store::DbfTable* t = dir.table_if_exists(fajl);
            if (!t) t = &dir.create_table(fajl, store::template_image(store::TableId::Eseti));
            int utolso = 0;
            // The next number follows the last physical row: after 17 comes 18, and an empty table
            // starts at 1. The size test also keeps size() - 1 from wrapping around. Numbering
            // depends on new rows going to the end.
            if (t->size() > 0) utolso = int_or_zero(t->number(t->size() - 1, "sorszam"));
            e = rekord(k, utolso + 1, ma);
            e.ir(*t, t->append());
        });
    } catch (...) {
        // After a success the zeros stay in the boxes; on this path the typed texts return and the
        // error goes on to the caller.
        k.d = std::move(mentett);
        throw;
    }
    return e;
}

namespace {

// For operations that need an existing row: a missing number becomes a Refusal instead of an empty
// result.
std::size_t kell_rekord(const store::DbfTable& t, int sorszam) {
    const auto r = rekord_keres(t, sorszam);
    if (!r) throw Refusal("Nincs " + std::to_string(sorszam) + ". sorszámú eseti kifizetés");
    return *r;
}

// Does not create the table, unlike rogzites, because without one there is no payment to change.
store::DbfTable& eseti_tabla(shell::EmployerContext& ctx) {
    store::DbfTable* t = ctx.data->table_if_exists(eseti_fajl(ctx));
    if (!t) throw Refusal("Még nincs rögzített eseti kifizetés");
    return *t;
}

}  // namespace

// The row stays in the table with its number and amounts; the mark "T" in tipus alone records the
// deletion. A second deletion is refused before the question is asked. Returns false when the user
// declines.
bool torles(shell::EmployerContext& ctx, int sorszam, Messenger& msg) {
    store::DbfTable& t = eseti_tabla(ctx);
    const std::size_t r = kell_rekord(t, sorszam);
    if (trim(t.text(r, "tipus")) == "T")
        throw Refusal("A(z) " + std::to_string(sorszam) + ". sorszámú kifizetés már törölve van");
    if (!msg.ask("Törlés megerősítése", "Törölhetem ?")) return false;
    ctx.data->update([&] { t.set_text(r, "tipus", "T"); });
    return true;
}

// Fills in the date of a payment stored without one. It refuses a deleted payment and does not
// replace an existing date.
void kifizetes_jeloles(shell::EmployerContext& ctx, int sorszam, const Date& nap) {
    store::DbfTable& t = eseti_tabla(ctx);
    const std::size_t r = kell_rekord(t, sorszam);
    if (trim(t.text(r, "tipus")) == "T")
        throw Refusal("A(z) " + std::to_string(sorszam) + ". sorszámú kifizetés törölve van");
    if (const auto k = t.date(r, "kifizetes"))
        throw Refusal("A(z) " + std::to_string(sorszam) + ". sorszámú kifizetés dátuma már rögzítve van: " +
                      k->display());
    // The same range that ellenorzes applies at entry, taken here from the employer's year.
    const Date tol{ctx.ev() - 1, 1, 1}, ig{ctx.ev(), 12, 31};
    if (nap < tol || ig < nap)
        throw Refusal("A kifizetés dátuma " + datum_szoveg(tol) + " és " + datum_szoveg(ig) + " közé eshet",
                      "kifizetes");
    ctx.data->update([&] { t.set_date(r, "kifizetes", nap); });
}

int rogzites_utani_peldanyok(const shell::EmployerContext& ctx) {
    const std::string v = trim(ctx.ini().ini_beolvas(shell::cfg::kBeallitasok, "eseti nyomtatás"));
    // Empty or non-numeric text gives 0 copies; 250 is cut to 99 and -3 raised to 0.
    return std::clamp(int_or_zero(number_or_zero(v)), 0, 99);
}

// A record must meet every condition set in the filter; unset ones do not restrict. The result
// keeps the table's row order, and a missing table gives an empty list.
std::vector<EsetiRekord> eseti_rekordok(shell::EmployerContext& ctx, const EsetiSzuro& sz) {
    std::vector<EsetiRekord> out;
    const store::DbfTable* t = ctx.data->table_if_exists(eseti_fajl(ctx));
    if (!t) return out;
    for (const auto r : t->live()) {
        EsetiRekord e = EsetiRekord::olvas(*t, r);
        if (!sz.toroltek && e.torolt()) continue;
        if (sz.adojel && e.adojel != *sz.adojel) continue;
        // Compared as numbers, so "01" matches 1; a payment without a cost centre counts as 0.
        if (sz.koltseghely && int_or_zero(number_or_zero(e.koltsegh)) != *sz.koltseghely) continue;
        // With either date bound set, unpaid records drop out. The two comparisons below depend on
        // this, as they dereference the date. Both bounds are inclusive.
        if ((sz.tol || sz.ig) && !e.kifizetes) continue;
        if (sz.tol && *e.kifizetes < *sz.tol) continue;
        if (sz.ig && *sz.ig < *e.kifizetes) continue;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace ber::occasional
