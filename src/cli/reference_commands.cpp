// ber-cli: general data, employment types, modifier catalogue, calendar
// changes, commission scales, sites and cost centres.
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/json_input.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/sites.hpp"
#include "reference/calendar.hpp"
#include "reference/commissions.hpp"
#include "reference/employment_types.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using namespace ber::reference;

// A whole number of the command line or of the JSON given there; the
// engine checks what the number means, this only that it is one that fits.
int parse_int(const std::string& s, const char* what, int min = -999'999, int max = 999'999) {
    // The default limits allow up to six digits with either sign; callers with a known range pass
    // their own, such as 1 to 12 for a month.
    return whole_arg(s, min, max, what);
}

// ---- general data ------------------------------------------------------

int general_show(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    // The values are keyed by megnevezes, and both output forms look them up with at(), so each
    // item of altalanos_tetelek() needs an entry in boxes.
    const auto boxes = load_general_data(e->dir());
    if (a.flag("json")) {
        // Started as an object so that an empty list prints {} and not null. The JSON library
        // sorts the keys, so only the text form below keeps the order of altalanos_tetelek().
        json j = json::object();
        for (const auto& t : altalanos_tetelek()) j[t.megnevezes] = boxes.at(t.megnevezes);
        io.out << j.dump() << "\n";
        return kOk;
    }
    for (const auto& t : altalanos_tetelek())
        io.out << pad_right(trim(t.felirat), 42) << boxes.at(t.megnevezes) << "\t(" << t.megnevezes << ")\n";
    return kOk;
}

// Passes on just the keys given, as text; the names are not checked here, so judging them is left
// to save_general_data. {"mini_ber": 322800} hands over a single entry.
int general_set(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(0));
    // Without this test items() would accept an array too and turn its indexes "0", "1" into box
    // names.
    if (!in.is_object()) throw UsageError("egy JSON objektum kell");
    std::map<std::string, std::string> boxes;
    for (const auto& [k, v] : in.items()) boxes[k] = json_text(v);
    auto e = open_employer_for(a, io);
    save_general_data(e->dir(), boxes);
    return kOk;
}

// ---- employment types --------------------------------------------------

json type_json(const AlkalmazasTipus& t) {
    // Name and code are trimmed, so they carry no padding into the output; the remaining values
    // are passed on as they are held.
    return {{"nev", trim(t.nev)}, {"kod", trim(t.kod)}, {"nyugdij", t.nyugdij}, {"szocho", t.szocho},
            {"tb", t.tb},         {"eu", t.eu},         {"szja", t.szja}};
}

// Compares the codes trimmed on both sides, so padding in the stored or the typed code does not
// matter. With duplicates the first one wins. The result is an index into tipusok(), to be used
// before types are added or removed.
std::optional<std::size_t> find_type(const AlkalmazasTipusok& a, const std::string& code) {
    for (std::size_t i = 0; i < a.tipusok().size(); ++i)
        if (trim(a.tipusok()[i].kod) == trim(code)) return i;
    return std::nullopt;
}

// With --json each type is an object on a line of its own, not an element of one array, so the
// output can be read line by line. The text form aligns the code to the right in three columns.
int types_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto t = AlkalmazasTipusok::load(e->ctx.munka_konyvtar, e->ctx.adat_konyvtar, e->ctx.ev_rovid);
    for (const auto& x : t.tipusok()) {
        if (a.flag("json")) io.out << type_json(x).dump() << "\n";
        else io.out << pad_left(trim(x.kod), 3) << "  " << trim(x.nev) << "  nyugdíj " << x.nyugdij << "  szocho "
                    << x.szocho << "  TB " << x.tb << "  eü " << x.eu << "  SZJA " << x.szja << "\n";
    }
    return kOk;
}

// The code decides between change and addition: a type with this code is updated, otherwise uj()
// supplies a new one. Apart from the code, only fields whose keys are given are set.
int types_save(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(0));
    // The code is the one required key, because find_type needs it to choose the type. The object
    // test comes first, so contains() is asked only of an object.
    if (!in.is_object() || !in.contains("kod")) throw UsageError("a JSON objektumnak „kod” mezője kell");
    auto e = open_employer_for(a, io);
    auto t = AlkalmazasTipusok::load(e->ctx.munka_konyvtar, e->ctx.adat_konyvtar, e->ctx.ev_rovid);
    const std::string code = json_text(in["kod"]);
    const auto found = find_type(t, code);
    const std::size_t i = found ? *found : t.uj();
    // Needed for a new type, which has no code yet; for a found one it writes the code again in
    // the spelling given.
    t.set_kod(i, code);
    if (in.contains("nev")) t.set_nev(i, json_text(in["nev"]));
    if (in.contains("nyugdij")) t.set_nyugdij(i, json_text(in["nyugdij"]));
    if (in.contains("szocho")) t.set_szocho(i, json_text(in["szocho"]));
    if (in.contains("tb")) t.set_tb(i, json_text(in["tb"]));
    // The two yes/no fields read unexpected text in opposite ways: "eu" is true only for exactly
    // "I", while "szja" is false only for exactly "N". A text such as "x" therefore gives false
    // here and true on the next line.
    if (in.contains("eu")) t.set_eu(i, json_text(in["eu"]) == "I");
    if (in.contains("szja")) t.set_szja(i, json_text(in["szja"]) != "N");
    // One save after all setters, so a value that makes an earlier step throw ends the command
    // before anything is saved.
    t.save();
    io.out << store::display_path(t.target()) << "\n";
    return kOk;
}

int types_delete(const Args& a, Io& io) {
    const std::string code = a.word(0);
    auto e = open_employer_for(a, io);
    auto t = AlkalmazasTipusok::load(e->ctx.munka_konyvtar, e->ctx.adat_konyvtar, e->ctx.ev_rovid);
    const auto i = find_type(t, code);
    // An unknown code has to stop here: the index is dereferenced on the next line, and a save
    // without a deletion would look like success.
    if (!i) throw Refusal("Nincs ilyen kódú foglalkoztatási típus: " + code);
    t.torles(*i);
    t.save();
    return kOk;
}

// ---- modifier catalogue ------------------------------------------------

int catalogue_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    // The table pointer may be null when the employer has no catalogue table; it is passed on as
    // it is, so bermodosito_lista has to cope with that.
    for (const auto& t : bermodosito_lista(e->dir().table_if_exists(kCsoportoFile))) {
        if (a.flag("json"))
            io.out << json{{"kod", t.kod},         {"megnevezes", t.megnevezes}, {"tipus", t.tipus},
                           {"osszeg", t.osszeg},   {"minimum", t.minimum},       {"maximum", t.maximum},
                           {"szazalek", t.szazalek}, {"szaz_kod", t.szaz_kod}}
                          .dump()
                   << "\n";
        else io.out << list_line(t) << "\t" << t.tipus << "\n";
    }
    return kOk;
}

// Builds the whole entry from the JSON alone. Unlike types_save it loads no current values: a text
// key that is not given goes to save_catalogue_entry as empty text, also when "kod" names an
// existing entry.
int catalogue_save(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(0));
    if (!in.is_object()) throw UsageError("egy JSON objektum kell");
    CatalogueInput c;
    // A missing or null "kod" leaves c.kod as CatalogueInput starts it, which is how a new entry
    // is asked for.
    if (in.contains("kod") && !in["kod"].is_null()) c.kod = parse_int(json_text(in["kod"]), "kód");
    c.megnevezes = in.contains("megnevezes") ? json_text(in["megnevezes"]) : "";
    c.tipus = in.contains("tipus") ? json_text(in["tipus"]) : "";
    c.osszeg = in.contains("osszeg") ? json_text(in["osszeg"]) : "";
    c.szazalek = in.contains("szazalek") ? json_text(in["szazalek"]) : "";
    if (in.contains("szaz_kod") && !in["szaz_kod"].is_null()) {
        const int base = parse_int(json_text(in["szaz_kod"]), "számítás alapja");
        // Zero counts as no base given, the same as a missing or null key: "szaz_kod": 9 sets 9,
        // "szaz_kod": 0 leaves the field unset.
        if (base != 0) c.szaz_kod = base;
    }
    c.minimum = in.contains("minimum") ? json_text(in["minimum"]) : "";
    c.maximum = in.contains("maximum") ? json_text(in["maximum"]) : "";
    auto e = open_employer_for(a, io);
    io.out << save_catalogue_entry(e->dir(), c) << "\n";
    return kOk;
}

int catalogue_delete(const Args& a, Io& io) {
    // Read before the employer is opened, so a code that is not a number ends the command early.
    const int kod = parse_int(a.word(0), "kód");
    auto e = open_employer_for(a, io);
    // False means nothing was deleted, and the refusal names --yes as the way to confirm.
    if (!delete_catalogue_entry(e->dir(), kod, io.msg)) throw Refusal("Nem történt törlés (megerősítés: --yes).");
    return kOk;
}

// ---- calendar ----------------------------------------------------------

int calendar_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    // The lines come ready to print from naptar_lista, which also receives a null pointer when the
    // table does not exist.
    for (const auto& l : naptar_lista(e->dir().table_if_exists(kAltAdatFile))) io.out << l << "\n";
    return kOk;
}

// Accepts the kind of day by name or by number. Both the date and the kind are settled before the
// employer is opened.
int calendar_set(const Args& a, Io& io) {
    const auto d = parse_date(a.word(0));
    if (!d) throw UsageError("hibás dátum: " + a.word(0));
    // Zero stands for "no name matched", which works because the real kinds start at 1.
    int kind = 0;
    for (std::size_t i = 0; i < nap_fajtak().size(); ++i)
        if (nap_fajtak()[i] == a.word(1)) kind = static_cast<int>(i) + 1;
    // Reached only when the word is none of the names; it must then be a number from 1 to 8.
    if (!kind) kind = parse_int(a.word(1), "napfajta", 1, 8);
    auto e = open_employer_for(a, io);
    munkanap_rogzites(e->dir(), *d, kind);
    return kOk;
}

int calendar_training(const Args& a, Io& io) {
    const int month = parse_int(a.word(0), "hónap", 1, 12);
    auto e = open_employer_for(a, io);
    // The month is checked here, while the days go on as typed for kepzesi_nap_rogzites to judge;
    // by the help text, 0 removes the entry.
    kepzesi_nap_rogzites(e->dir(), month, a.word(1));
    return kOk;
}

// ---- commissions -------------------------------------------------------

int commission_show(const Args& a, Io& io) {
    const int scale = parse_int(a.word(0), "jutalék száma");
    auto e = open_employer_for(a, io);
    const Jutalek j = load_jutalek(e->dir(), scale);
    // An explicit array, so a scale without bands prints [] and not null.
    json bands = json::array();
    // Each band shows both limits, but only "ertek2" and "szoveg" are read back by
    // commission_save.
    for (const auto& s : j.savok) bands.push_back({{"ertek1", s.also}, {"ertek2", s.felso}, {"szoveg", s.szazalek}});
    io.out << json{{"tipus", j.skala}, {"megnevezes", j.nev}, {"savok", bands}}.dump() << "\n";
    return kOk;
}

// Takes the name and the bands from the JSON and hands them over in the order given. All bands are
// parsed before the employer is opened, so one bad amount means nothing is saved.
int commission_save(const Args& a, Io& io) {
    const int scale = parse_int(a.word(0), "jutalék száma");
    const json in = read_json_arg(a.word(1));
    if (!in.is_object()) throw UsageError("egy JSON objektum kell");
    std::vector<JutalekSav> rows;
    if (in.contains("savok"))
        for (const auto& b : in["savok"]) {
            // value() falls back to null for a missing key, so an absent limit takes the same path
            // as an unreadable one.
            const auto upper = parse_number(json_text(b.value("ertek2", json())));
            if (!upper) throw Refusal("Hibás összeg");
            // Only upper limits are taken; the lower one is passed as 0. Bands of 100000 at "5"
            // and 200000 at "10" become {0, 100000, "5"} and {0, 200000, "10"}.
            rows.push_back({0, *upper, json_text(b.value("szoveg", json()))});
        }
    auto e = open_employer_for(a, io);
    // Without "savok" the list of rows is empty, and without "megnevezes" the name is empty; both
    // are passed on in that form.
    save_jutalek(e->dir(), scale, in.contains("megnevezes") ? json_text(in["megnevezes"]) : "", rows);
    return kOk;
}

// ---- sites and cost centres -------------------------------------------

employees::HelyFajta kind_of(const std::string& k) {
    // Lowering the text first lets TH, th and Th mean the same. The full word for a cost centre is
    // accepted with and without accents.
    const std::string l = ascii_lower(k);
    if (l == "th" || l == "telephely") return employees::HelyFajta::Telephely;
    if (l == "kh" || l == "koltseghely" || l == "költséghely") return employees::HelyFajta::Koltseghely;
    throw UsageError("a fajta TH (telephely) vagy KH (költséghely) lehet: " + k);
}

// Turns the number a user sees into the record the engine calls need. Numbers are looked up within
// one kind, so the same number under TH and KH stays apart. An entry without a number never
// matches, since an empty optional is not equal to any int.
std::size_t site_record(store::DataDir& dir, employees::HelyFajta f, int number) {
    for (const auto& t : employees::hely_lista(dir, f))
        if (t.szam == number) return t.rekord;
    throw Refusal("Nincs ilyen számú tétel: " + std::to_string(number));
}

int site_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    // Sites are listed first, then cost centres, and each line carries its kind code, as the
    // numbers are looked up per kind.
    for (auto f : {employees::HelyFajta::Telephely, employees::HelyFajta::Koltseghely})
        for (const auto& t : employees::hely_lista(e->dir(), f)) {
            if (a.flag("json"))
                io.out << json{{"kod", employees::hely_kod(f)}, {"megnevezes", t.megnevezes},
                               {"tipus", t.szam ? json(*t.szam) : json(nullptr)}}
                              .dump()
                       << "\n";
            else io.out << employees::hely_kod(f) << "\t" << employees::koltseghely_sor(t) << "\n";
        }
    return kOk;
}

// Adds or renames, depending on "tipus". {"kod": "KH", "megnevezes": "Iroda"} adds a cost centre;
// with "tipus": 3 as well, cost centre 3 gets that name.
int site_save(const Args& a, Io& io) {
    const json in = read_json_arg(a.word(0));
    if (!in.is_object() || !in.contains("kod") || !in.contains("megnevezes"))
        throw UsageError("a JSON objektumnak „kod” (TH/KH) és „megnevezes” mezője kell");
    const auto f = kind_of(json_text(in["kod"]));
    auto e = open_employer_for(a, io);
    if (in.contains("tipus") && !in["tipus"].is_null()) {
        // site_record throws for an unknown number, so a mistyped one is refused and does not turn
        // into a new entry.
        employees::hely_rogzit(e->dir(), f, site_record(e->dir(), f, parse_int(json_text(in["tipus"]), "szám")),
                               json_text(in["megnevezes"]));
    } else {
        employees::hely_felvesz(e->dir(), f, json_text(in["megnevezes"]));
    }
    return kOk;
}

int site_delete(const Args& a, Io& io) {
    const auto f = kind_of(a.word(0));
    auto e = open_employer_for(a, io);
    // The number has to be turned into a record first, because hely_torol works on records; an
    // unknown number is refused before any deletion starts.
    const auto rec = site_record(e->dir(), f, parse_int(a.word(1), "szám"));
    if (!employees::hely_torol(e->dir(), f, rec, io.msg)) throw Refusal("Nem történt törlés (megerősítés: --yes).");
    return kOk;
}

}  // namespace

// The command table for this group. Names in .flags are those the handler asks for with a.flag(),
// and .words lists the arguments in the order a.word() counts them from 0, so a change on either
// side has to be made on both.
std::vector<Command> reference_commands() {
    return {
        {"general show", "az alapadatok (minimálbér, SZJA mértéke, ...)",
         "Használat: ber-cli general show [--json]\n",
         {.flags = {"json"}}, general_show},
        {"general set", "alapadatok rögzítése",
         "Használat: ber-cli general set JSON\nA kulcsok a rekordnevek; a többi érték változatlan marad.\n"
         "Példa: ber-cli general set '{\"mini_ber\": 322800, \"adó 1.sáv\": 15}'\n",
         {.words = {"JSON"}}, general_set},
        {"types list", "foglalkoztatási típusok és járulékaik", "Használat: ber-cli types list [--json]\n",
         {.flags = {"json"}}, types_list},
        {"types save", "foglalkoztatási típus felvétele vagy módosítása (kód szerint)",
         "Használat: ber-cli types save JSON\n"
         "Példa: ber-cli types save '{\"kod\": 41, \"nev\": \"megbízás\", \"nyugdij\": 0, \"szocho\": 13, \"tb\": "
         "18.5, \"eu\": \"N\", \"szja\": \"I\"}'\n",
         {.words = {"JSON"}}, types_save},
        {"types delete", "foglalkoztatási típus törlése", "Használat: ber-cli types delete KÓD\n",
         {.words = {"KÓD"}}, types_delete},
        {"catalogue list", "a bérmódosító törzs", "Használat: ber-cli catalogue list [--json]\n",
         {.flags = {"json"}}, catalogue_list},
        {"catalogue save", "bérmódosító felvétele (kód nélkül) vagy módosítása (\"kod\")",
         "Használat: ber-cli catalogue save JSON\n"
         "Példa: ber-cli catalogue save '{\"megnevezes\": \"Prémium\", \"osszeg\": 5000, \"tipus\": "
         "\"1110101010100000000001\"}'\n"
         "       ber-cli catalogue save '{\"kod\": 3, \"megnevezes\": \"Tagdíj\", \"szazalek\": 1, \"szaz_kod\": 9}'\n",
         {.words = {"JSON"}}, catalogue_save},
        {"catalogue delete", "bérmódosító törlése (--yes)", "Használat: ber-cli --yes catalogue delete KÓD\n",
         {.words = {"KÓD"}}, catalogue_delete},
        {"calendar list", "munkanap-módosítások és képzési napok", "Használat: ber-cli calendar list\n",
         {}, calendar_list},
        {"calendar set", "egy nap munkanap-fajtájának módosítása",
         "Használat: ber-cli calendar set DÁTUM NAPFAJTA\nNAPFAJTA: 1-8 vagy Vasárnap ... Szombat, Ünnep.\n"
         "Példa: ber-cli calendar set 2026.01.10. Hétfő\n",
         {.words = {"DÁTUM", "NAPFAJTA"}}, calendar_set},
        {"calendar training", "egy hónap képzési napjai (0: törlés)",
         "Használat: ber-cli calendar training HÓNAP NAPOK\nPélda: ber-cli calendar training 3 5\n",
         {.words = {"HÓNAP", "NAPOK"}}, calendar_training},
        {"commission show", "egy jutalékskála (80-89)", "Használat: ber-cli commission show SKÁLA\n",
         {.words = {"SKÁLA"}}, commission_show},
        {"commission save", "jutalékskála tárolása",
         "Használat: ber-cli commission save SKÁLA JSON\n"
         "Példa: ber-cli commission save 80 '{\"megnevezes\": \"Értékesítés\", \"savok\": [{\"ertek2\": 100000, "
         "\"szoveg\": \"5\"}, {\"ertek2\": 200000, \"szoveg\": \"10\"}]}'\n",
         {.words = {"SKÁLA", "JSON"}}, commission_save},
        {"site list", "telephelyek (TH) és költséghelyek (KH)", "Használat: ber-cli site list [--json]\n",
         {.flags = {"json"}}, site_list},
        {"site save", "telephely vagy költséghely felvétele, átnevezése (\"tipus\": a száma)",
         "Használat: ber-cli site save JSON\nPélda: ber-cli site save '{\"kod\": \"KH\", \"megnevezes\": \"Iroda\"}'\n",
         {.words = {"JSON"}}, site_save},
        {"site delete", "telephely vagy költséghely törlése (--yes)",
         "Használat: ber-cli --yes site delete TH|KH SZÁM\n",
         {.words = {"TH|KH", "SZÁM"}}, site_delete},
    };
}

}  // namespace ber::cli
