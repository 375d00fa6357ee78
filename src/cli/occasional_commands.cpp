// ber-cli occasional: entering occasional payments with the entry screen's
// computation, listing them, and the marks of a stored payment.
#include <nlohmann/json.hpp>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "cli/cli.hpp"
#include "cli/json_input.hpp"
#include "common/text.hpp"
#include "occasional/eseti_tabla.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using namespace ber::occasional;

// A missing date becomes JSON null, so the key stays in the output and a reader need not test for
// its presence.
json datum_json(const std::optional<Date>& d) { return d ? json(d->display()) : json(nullptr); }

// Both add and list print records through this, so the two commands share one JSON shape. A
// payment that was only computed carries sorszam 0.
json rekord_json(const EsetiRekord& e) {
    return {{"sorszam", e.sorszam},       {"adojel", e.adojel},         {"nev", e.nev},
            {"datum", datum_json(e.datum)}, {"kifizetes", datum_json(e.kifizetes)},
            {"kezd", datum_json(e.kezd)}, {"veg", datum_json(e.veg)},     {"tipus", e.tipus},
            {"onallo", e.onallo},         {"brutto", e.brutto},         {"netto", e.netto},
            {"adoalap", e.adoalap},       {"tbalap", e.tbalap},         {"szja", e.szja},
            {"nyugdij", e.nyugdij},       {"tbjar", e.tbjar},           {"eu_jar", e.eu_jar},
            {"szoc_hoz", e.szoc_hoz},     {"kiva", e.kiva},             {"kozteher", e.kozteher},
            {"kedv_25", e.kedv_25},       {"kedv_30", e.kedv_30},       {"a_koltseg", e.a_koltseg},
            {"am_koltseg", e.am_koltseg}, {"levonas", e.levonas},       {"lev_megnev", e.lev_megnev},
            {"kerekites", e.kerekites},   {"koltsegh", e.koltsegh},     {"adotipus", e.adotipus},
            {"jarulekok", e.jarulekok},   {"feor", e.feor},             {"efeor", e.efeor},
            {"e_tipus", e.e_tipus},       {"bankszamla", e.bankszamla}, {"nyug_tip", e.nyug_tip},
            {"szjament", e.szjament},     {"megjegyzes", e.megjegyzes}};
}

// The boxes a payment's JSON may name.
const std::set<std::string> kKulcsok = {
    "adojel",         "mod",           "kifizetes",      "kezd",          "veg",
    "brutto",         "adomentes_koltseg", "adokoteles_koltseg", "egyeb_nev", "egyeb_osszeg",
    "megjegyzes",     "koltseghely",   "onallo",         "szoc_ado_kulcs", "nyugdij_kulcs",
    "tb_kulcs",       "kiva_kulcs",    "szoc_hoz_kulcs", "adoalap_szazalek", "ado_szazalek",
    "feor",           "jelleg",        "kozepfoku",      "utalas",        "kedvezmeny",
    "szja"};

// Blank text gives an empty optional, which callers pass on as "no date"; text that is not blank
// but does not parse is refused. A key left out of the JSON never gets here, so leaving it out and
// giving it blank are different requests.
std::optional<Date> datum_mezo(const json& v, const char* mezo) {
    const std::string t = trim(json_text(v));
    if (t.empty()) return std::nullopt;
    if (auto d = parse_date(t)) return d;
    throw Refusal(std::string("A(z) „") + mezo + "” nem dátum: „" + t + "” (2026.03.01. alakban kérem).");
}

// A real JSON boolean is taken as it is. Otherwise the text is trimmed and upper-cased before
// comparing, so " igen " becomes IGEN and counts as true. Blank text means no, and any other word
// is refused instead of being guessed at.
bool logikai(const json& v, const char* mezo) {
    if (v.is_boolean()) return v.get<bool>();
    const std::string t = ascii_upper(trim(json_text(v)));
    if (t == "I" || t == "IGEN" || t == "1" || t == "TRUE") return true;
    if (t == "N" || t == "NEM" || t == "0" || t == "FALSE" || t.empty()) return false;
    throw Refusal(std::string("A(z) „") + mezo + "” értéke igen vagy nem lehet (true/false).");
}

// The cost centre by its number or by its list entry ("03" or "03-Bolt").
std::string koltseghely(const shell::EmployerContext& ctx, const json& v) {
    const std::string t = trim(json_text(v));
    // Blank text returns an empty string, which clears the box instead of searching the list.
    if (t.empty()) return {};
    // Only the first two characters are read as the number, the same width that is cut from each
    // list entry below. "3" gives 3 and matches "03-Bolt", whose "03" also reads as 3. The number
    // counts only when the whole text is an integer; "03-Raktár" must equal an entry exactly, or
    // it is refused even if a cost centre 03 exists.
    const int szam = int_or_zero(number_or_zero(t.substr(0, std::min<std::size_t>(t.size(), 2))));
    for (const auto& sor : ctx.koltseghely_lista)
        if (sor == t || (is_integer_text(t) && int_or_zero(number_or_zero(sor.substr(0, 2))) == szam)) return sor;
    throw Refusal("Nincs ilyen költséghely: „" + t + "”");
}

// Fills the screen's boxes from the JSON in the order a user works on the
// screen: person, mode, contract, payment date, kind, then the amounts and
// rates. Without an allowance given, the under-25 allowance is prefilled as
// choosing the payment date last would do it.
EsetiKifizetes kitoltes(OpenedEmployer& e, const json& in, const Date& ma) {
    if (!in.is_object()) throw UsageError("a kifizetés adatai egy JSON objektum");
    // Unknown keys are refused before any box is filled. Otherwise a misspelt "bruto" would be
    // skipped silently and the payment computed without its amount.
    for (const auto& [k, v] : in.items())
        if (!kKulcsok.count(k)) throw Refusal("Ismeretlen mező: „" + k + "”");
    if (!in.contains("adojel")) throw Refusal("Az „adojel” (a dolgozó adóazonosító jele) kötelező");
    auto& sz = e.dir().table("szemely.dbf");
    const std::size_t rec = dolgozo_rekord(sz, trim(json_text(in["adojel"])));

    EsetiKifizetes k(EsetiKornyezet::betolt(e.ctx, ma));
    k.szemely_valtas(EsetiSzemely::load(sz, rec));
    if (in.contains("mod")) {
        const auto m = mod_szovegbol(json_text(in["mod"]));
        if (!m) throw Refusal("Ismeretlen adózási mód: „" + json_text(in["mod"]) + "” (0-7 vagy a lista szövege)");
        k.mod_valtas(*m);
    }
    // Starts from the dates now in the boxes, after the mode change, so giving only "kezd" keeps
    // the present "veg". A blank value overwrites its date with none. The contract change is then
    // run even if neither key was given.
    std::optional<Date> kezd = k.d.kezd, veg = k.d.veg;
    if (in.contains("kezd")) kezd = datum_mezo(in["kezd"], "kezd");
    if (in.contains("veg")) veg = datum_mezo(in["veg"], "veg");
    k.szerzodes_valtas(kezd, veg);
    if (in.contains("kifizetes")) k.kifizetes_valtas(datum_mezo(in["kifizetes"], "kifizetes"));
    if (in.contains("jelleg")) {
        const auto j = jelleg_szovegbol(json_text(in["jelleg"]));
        if (!j) throw Refusal("Ismeretlen jelleg: „" + json_text(in["jelleg"]) + "”");
        k.jelleg_valtas(*j);
    }
    // Copies a value into its text box only when the key is present; otherwise the box keeps what
    // the earlier steps put there. The text is not checked as a number at this point.
    auto szoveg = [&](const char* kulcs, std::string& doboz) {
        if (in.contains(kulcs)) doboz = json_text(in[kulcs]);
    };
    szoveg("brutto", k.d.brutto);
    szoveg("adomentes_koltseg", k.d.adomentes_koltseg);
    szoveg("adokoteles_koltseg", k.d.adokoteles_koltseg);
    szoveg("egyeb_nev", k.d.egyeb_nev);
    szoveg("egyeb_osszeg", k.d.egyeb_osszeg);
    szoveg("megjegyzes", k.d.megjegyzes);
    szoveg("szoc_ado_kulcs", k.d.szoc_ado_kulcs);
    szoveg("nyugdij_kulcs", k.d.nyugdij_kulcs);
    szoveg("tb_kulcs", k.d.tb_kulcs);
    szoveg("adoalap_szazalek", k.d.adoalap_szazalek);
    szoveg("ado_szazalek", k.d.ado_szazalek);
    szoveg("feor", k.d.feor);
    if (in.contains("kiva_kulcs") || in.contains("szoc_hoz_kulcs")) {
        // The employer's kind decides which of the two is typed.
        const char* irhato = k.d.kiva_irhato ? "kiva_kulcs" : "szoc_hoz_kulcs";
        // The key that does not apply to this employer is refused even when the right one is given
        // beside it, so a rate is never dropped unnoticed.
        const char* masik = k.d.kiva_irhato ? "szoc_hoz_kulcs" : "kiva_kulcs";
        if (in.contains(masik))
            throw Refusal(std::string("A(z) „") + masik + "” ennél a cégnél nem írható (KIVA beállítás)");
        szoveg(irhato, k.d.kiva_irhato ? k.d.kiva_kulcs : k.d.szoc_hoz_kulcs);
    }
    // Whether this box is available is asked only after the mode has been applied, since the
    // refusal depends on the tax mode. The value is trimmed and upper-cased, so "i" is stored as
    // "I".
    if (in.contains("onallo")) {
        if (!k.d.onallo_lathato) throw Refusal("Ennél az adózási módnál az „onallo” nem adható meg");
        k.d.onallo = ascii_upper(trim(json_text(in["onallo"])));
    }
    if (in.contains("koltseghely")) k.d.koltseghely = koltseghely(e.ctx, in["koltseghely"]);
    if (in.contains("kozepfoku")) k.d.kozepfoku = logikai(in["kozepfoku"], "kozepfoku");
    // Only a yes is refused for a person without a bank account; an explicit false passes, so
    // input may always name the key.
    if (in.contains("utalas")) {
        k.d.utalas = logikai(in["utalas"], "utalas");
        if (k.d.utalas && !k.d.utalas_lathato) throw Refusal("A dolgozónak nincs bankszámlája, utalás nem választható");
    }
    // Eligibility is judged for the payment date, so person and date must be set before this
    // point. The given allowance is written first and eseti_ado runs after it, so that the
    // computation sees it.
    if (in.contains("kedvezmeny")) {
        if (!k.d.kedvezmeny_irhato) throw Refusal("A dolgozó a kifizetés napján nem jogosult kedvezményre");
        k.d.kedvezmeny = json_text(in["kedvezmeny"]);
        k.eseti_ado();
    } else {
        // Sets the same payment date again, purely for the effect of the change: by now the
        // amounts and rates are in their boxes, which they were not at the first call. Moving this
        // above the amounts would prefill the allowance from incomplete data.
        k.kifizetes_valtas(k.d.kifizetes);
        k.eseti_ado();
    }
    // Must stay after eseti_ado: the typed tax is written last and only eseti_fizetendo follows,
    // so no later step here works the tax out again over it.
    if (in.contains("szja")) {
        if (!k.d.szja_irhato) throw Refusal("Az „szja” csak egyszerűsített szerződésnél írható be");
        k.d.szja = json_text(in["szja"]);
        k.eseti_fizetendo();
    }
    return k;
}

// One line of text for people. The sequence number is left out when it is 0, so a computed but
// unstored payment starts with the tax identifier.
std::string rovid(const EsetiRekord& r) {
    std::ostringstream o;
    if (r.sorszam > 0) o << r.sorszam << "  ";
    o << r.adojel << "  " << r.nev << "  bruttó " << forint_tagolt(r.brutto) << ", SZJA "
      << forint_tagolt(r.szja) << ", fizetendő " << forint_tagolt(r.netto);
    return o.str();
}

// One payment: computed, printed, stored unless a dry run. Returns the
// stored record, or the computed one with sequence number 0.
std::optional<EsetiRekord> egy_kifizetes(OpenedEmployer& e, const json& in, bool proba, Io& io, bool kiir) {
    // Today is read once per payment, so the defaults, the computed record and the stored one
    // cannot fall on different days around midnight.
    const Date ma = store::today();
    EsetiKifizetes k = kitoltes(e, in, ma);
    // A dry run still goes through ellenorzes, on the boxes as they were filled. Blank boxes are
    // turned to zero only afterwards and in a copy, and rogzites is never reached.
    if (proba) {
        ellenorzes(k, e.dir().table_if_exists("szemely.dbf"));
        EsetiKifizetes kk = k;
        ures_dobozok_nullara(kk.d);
        return rekord(kk, 0, ma);
    }
    // The preview goes to the error stream, leaving standard output to the final result. Zeroing
    // works on a copy, so rogzites below still receives the boxes with their blanks.
    if (kiir) {
        EsetiKifizetes kk = k;
        ures_dobozok_nullara(kk.d);
        io.err << "Kiszámítva: " << rovid(rekord(kk, 0, ma)) << "\n";
    }
    return rogzites(e.ctx, k, io.msg, ma);
}

int occasional_add(const Args& a, Io& io) {
    const bool proba = a.flag("dry-run");
    const auto batch = a.option("batch");
    // Throws when both sides are equal, that is when both or neither are given. With --batch and a
    // JSON word it compares true with true; with neither, false with false.
    if (batch.has_value() == !a.words.empty()) throw UsageError("a JSON vagy a --batch FÁJL közül pontosan egy kell");
    auto e = open_employer_for(a, io);
    if (!batch) {
        const auto r = egy_kifizetes(*e, read_json_arg(a.word(0)), proba, io, true);
        if (!r) throw Refusal("A kifizetés nem lett rögzítve (megerősítés: --yes).");
        io.out << (a.flag("json") ? rekord_json(*r).dump() : rovid(*r)) << "\n";
        return kOk;
    }
    std::ifstream f(std::filesystem::u8path(*batch), std::ios::binary);
    if (!f) throw Refusal("A fájl nem olvasható: " + *batch);
    int ok = 0, elutasitva = 0;
    std::string sor;
    // The counter steps in the loop header, so skipped blank lines are counted too and the number
    // matches the line in the file. With a blank second line, a fault in the next one is reported
    // as 3.
    for (std::size_t sorszam = 1; std::getline(f, sor); ++sorszam) {
        if (trim(sor).empty()) continue;
        // Each line stands alone: a Refusal or UsageError is reported and counted, and the loop
        // goes on, leaving payments stored from earlier lines in place. Any other exception type
        // ends the whole batch.
        try {
            const auto r = egy_kifizetes(*e, parse_json(sor), proba, io, false);
            // Thrown inside the try, so an unconfirmed payment is counted as refused like any
            // faulty line.
            if (!r) throw Refusal("nem lett rögzítve (megerősítés: --yes)");
            ++ok;
            if (a.flag("json")) io.out << rekord_json(*r).dump() << "\n";
        } catch (const Refusal& ex) {
            ++elutasitva;
            io.err << *batch << ":" << sorszam << ": " << ex.what() << "\n";
        } catch (const UsageError& ex) {
            ++elutasitva;
            io.err << *batch << ":" << sorszam << ": " << ex.what() << "\n";
        }
    }
    io.out << (proba ? "Kiszámítva: " : "Rögzítve: ") << ok << ", elutasítva: " << elutasitva << "\n";
    // A single refused line makes the exit code kRefused, even if other lines were stored. A file
    // with only blank lines ends with kOk.
    return elutasitva == 0 ? kOk : kRefused;
}

int occasional_list(const Args& a, Io& io) {
    EsetiSzuro sz;
    // The filters are read before the employer is opened, so a bad date or cost centre fails
    // first. An option not given leaves its filter field at its default.
    sz.tol = datum_opcio(a, "from");
    sz.ig = datum_opcio(a, "to");
    if (const auto p = a.option("person")) sz.adojel = trim(*p);
    if (const auto k = a.option("cost-centre")) sz.koltseghely = whole_arg(*k, 0, 99, "költséghely");
    // Deleted payments are listed by default; --valid switches them off.
    sz.toroltek = !a.flag("valid");
    auto e = open_employer_for(a, io);
    const auto rekordok = eseti_rekordok(e->ctx, sz);
    // The whole list is one array on one line, and no matches print as [] instead of nothing.
    if (a.flag("json")) {
        json j = json::array();
        for (const auto& r : rekordok) j.push_back(rekord_json(r));
        io.out << j.dump() << "\n";
        return kOk;
    }
    for (const auto& r : rekordok)
        io.out << rovid(r) << (r.kifizetes ? ", kifizetve " + r.kifizetes->display() : ", nincs kifizetve")
               << (r.torolt() ? "  TÖRÖLT" : "") << "\n";
    return kOk;
}

// Numbering starts at 1, so the 0 that marks an unstored payment cannot be addressed by delete or
// pay.
int sorszam_szo(const Args& a) { return whole_arg(a.word(0), 1, 999999, "sorszám"); }

int occasional_delete(const Args& a, Io& io) {
    const int n = sorszam_szo(a);
    auto e = open_employer_for(a, io);
    // A false result means nothing was deleted, and it becomes a Refusal so that the success line
    // is not printed.
    if (!torles(e->ctx, n, io.msg)) throw Refusal("Nem történt törlés (megerősítés: --yes).");
    io.out << n << ". kifizetés törölve\n";
    return kOk;
}

int occasional_pay(const Args& a, Io& io) {
    const int n = sorszam_szo(a);
    // The date defaults to today. Unlike delete, no confirmation result is checked here: the mark
    // is made and then reported.
    const Date nap = datum_opcio(a, "date").value_or(store::today());
    auto e = open_employer_for(a, io);
    kifizetes_jeloles(e->ctx, n, nap);
    io.out << n << ". kifizetés kifizetve: " << nap.display() << "\n";
    return kOk;
}

}  // namespace

// The names declared for each command must match those its handler asks for, such as "dry-run" in
// occasional_add. A new payment box needs its key in kKulcsok, a step in kitoltes and a mention in
// the help text. [JSON] is shown as optional because --batch can replace it; the handler itself
// enforces that exactly one is given.
std::vector<Command> occasional_commands() {
    return {
        {"occasional add", "eseti kifizetés számítása és rögzítése (--yes)",
         "Használat: ber-cli [--yes] occasional add [JSON] [--batch FÁJL] [--dry-run] [--json]\n"
         "A JSON vagy a --batch FÁJL közül pontosan egy kell.\n"
         "A JSON a képernyő mezői név szerint: adojel (kötelező), mod (0-7 vagy a lista szövege, alapból\n"
         "1: „adóalap  90%, adó 15%”), kifizetes, kezd, veg (dátumok, alapból a mai nap; a kifizetes\n"
         "üresen hagyható), brutto, adomentes_koltseg, adokoteles_koltseg, egyeb_nev, egyeb_osszeg,\n"
         "megjegyzes, koltseghely (szám), onallo (I/N), szoc_ado_kulcs, nyugdij_kulcs, tb_kulcs,\n"
         "szoc_hoz_kulcs vagy kiva_kulcs, adoalap_szazalek, ado_szazalek, feor, jelleg (egyszerűsített\n"
         "szerződésnél: „Alkalmi munka” ...), kozepfoku, utalas (true/false), kedvezmeny, szja.\n"
         "Kedvezmény megadása nélkül a 25 év alatti kedvezmény a hónapban még fennmaradó része kerül be.\n"
         "A kiszámított kifizetés a rögzítés előtt kiíródik; --dry-run: csak számol, nem rögzít.\n"
         "--batch FÁJL: soronként egy JSON kifizetés; a hibás sorok a sorszámukkal a hibacsatornára.\n"
         "Példa: ber-cli --yes occasional add '{\"adojel\": \"8000000008\", \"brutto\": 100000, "
         "\"onallo\": \"I\", \"feor\": \"2511\"}'\n",
         {.options = {"batch"}, .flags = {"dry-run", "json"}, .words = {"[JSON]"}}, occasional_add},
        {"occasional list", "eseti kifizetések",
         "Használat: ber-cli occasional list [--from DÁTUM] [--to DÁTUM] [--person ADÓJEL] [--cost-centre N]\n"
         "                                   [--valid] [--json]\n"
         "  --from/--to  kifizetés dátuma szerint (mindkét nap benne van)\n"
         "  --valid      a törölt kifizetések nélkül\n",
         {.options = {"from", "to", "person", "cost-centre"}, .flags = {"valid", "json"}}, occasional_list},
        {"occasional delete", "eseti kifizetés törlése (--yes)",
         "Használat: ber-cli --yes occasional delete SORSZÁM\n"
         "A kifizetés töröltként megmarad a táblában (a listán piros), az igazolásra nem kerül rá.\n",
         {.words = {"SORSZÁM"}}, occasional_delete},
        {"occasional pay", "eseti kifizetés kifizetési dátumának rögzítése",
         "Használat: ber-cli occasional pay SORSZÁM [--date DÁTUM]\nAlapból a mai nap.\n",
         {.options = {"date"}, .words = {"SORSZÁM"}}, occasional_pay},
    };
}

}  // namespace ber::cli
