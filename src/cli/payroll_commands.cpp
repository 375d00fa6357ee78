// ber-cli payroll: the payroll screen's operations for one employee and
// month (open, preview, store, delete the last stored period) and the
// whole-month run.
#include <map>

#include "cli/json_input.hpp"
#include "cli/modul.hpp"
#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "payroll/szamfejtes.hpp"
#include "shell/masolatok.hpp"
#include "store/data_dir.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using namespace ber::payroll;

// Answers questions from the sheet's "valaszok" by their text, otherwise as
// the command line says; everything is also kept for the JSON output.
class LapMessenger : public Messenger {
public:
    // The inner messenger is held by reference and must outlive this object; the answers are taken
    // over as its own map.
    LapMessenger(Messenger& inner, std::map<std::string, bool> answers) : inner_(inner), answers_(std::move(answers)) {}
    void info(const std::string& t) override {
        log_.push_back({{"info", t}});
        inner_.info(t);
    }
    void warning(const std::string& t) override {
        log_.push_back({{"figyelmeztetes", t}});
        inner_.warning(t);
    }
    bool ask(const std::string& caption, const std::string& t) override {
        bool a;
        // The key is the full question text, compared exactly; the caption plays no part. A match
        // keeps the question from the inner messenger, and the same entry answers each repetition.
        // The log gets the answer from either source, so the output shows what was decided.
        if (auto it = answers_.find(t); it != answers_.end()) a = it->second;
        else a = inner_.ask(caption, t);
        log_.push_back({{"kerdes", t}, {"valasz", a}});
        return a;
    }
    // Public because futtat copies it into the output. It starts as an array so that a run without
    // messages prints [] and not null.
    json log_ = json::array();

private:
    Messenger& inner_;
    std::map<std::string, bool> answers_;
};

// Rows and columns count from 1, and the column number becomes the key as text: a lone "x" in row
// 2, column 5 gives {"sor": 2, "cellak": {"5": "x"}}. Empty cells are left out, but a row without
// text stays with an empty object, so the row numbers have no gaps.
json lap_json(const HaviLap& lap) {
    json sorok = json::array();
    for (int r = 1; r <= lap.sorok(); ++r) {
        json cellak = json::object();
        for (int c = 1; c < cella::Darab; ++c)
            if (!lap.cell(r, c).empty()) cellak[std::to_string(c)] = lap.cell(r, c);
        sorok.push_back({{"sor", r}, {"cellak", cellak}});
    }
    return sorok;
}

// A missing field and a null both mean "not given" and stay apart from an entered 0. Text that
// doesn't parse as a number is refused with the field's name.
std::optional<double> szam_mezo(const json& o, const char* key) {
    if (!o.contains(key) || o[key].is_null()) return std::nullopt;
    const std::string t = json_text(o[key]);
    const auto v = parse_number(t);
    if (!v) throw Refusal(std::string("A(z) „") + key + "” nem szám: " + t);
    return v;
}

// Returns 0 for a missing or null field. The callers pass 1 as the minimum, so 0 can't be mistaken
// for an entered value.
int egesz_mezo(const json& o, const char* key, int min, int max) {
    if (!o.contains(key) || o[key].is_null()) return 0;
    return static_cast<int>(whole_field(o[key], min, max, key));
}

// The sheet file: {"muveletek": [...], "valaszok": {"question": true}} or
// just the list of operations.
struct Lap {
    // Starts as an empty array, so a run without --sheet or an object without "muveletek" simply
    // has no operations.
    json muveletek = json::array();
    std::map<std::string, bool> valaszok;
};

Lap lap_beolvasas(const Args& a) {
    Lap l;
    const auto arg = a.option("sheet");
    if (!arg) return l;
    const json j = read_json_arg(*arg);
    if (j.is_array()) {
        // The short form, a bare list, carries no answers; the questions then go on to the inner
        // messenger.
        l.muveletek = j;
    } else if (j.is_object()) {
        if (j.contains("muveletek")) l.muveletek = j["muveletek"];
        if (j.contains("valaszok")) {
            if (!j["valaszok"].is_object()) throw Refusal("A „valaszok” objektum legyen.");
            for (auto& [k, v] : j["valaszok"].items()) {
                // Text such as "true" or the number 1 is refused, so that an answer isn't guessed
                // from another type.
                if (!v.is_boolean()) throw Refusal("A válasz true vagy false: " + k);
                l.valaszok[k] = v.get<bool>();
            }
        }
    } else {
        throw Refusal("A lap JSON objektum vagy lista legyen.");
    }
    // One check serves both forms of the sheet. It catches an object such as {"muveletek": {}},
    // whose members would otherwise be walked as if they were operations.
    if (!l.muveletek.is_array()) throw Refusal("A „muveletek” lista legyen.");
    return l;
}

// Applies the operations to the opened sheet one by one in the order of the list. The first
// refusal leaves the loop and ends the command before futtat gets to the preview or the store, so
// a half-applied list isn't written.
void muveletek(Szamfejtes& s, const json& lista) {
    int n = 0;
    for (const auto& m : lista) {
        ++n;
        try {
            if (!m.is_object()) throw Refusal("a művelet JSON objektum legyen");
            // "kieso" is looked for first. An object with both "kieso" and "modosito" therefore
            // lands here and is refused, because "modosito" is not among the fields allowed in
            // this branch.
            if (m.contains("kieso")) {
                KiesoBevitel k;
                k.fajta = json_text(m["kieso"]);
                k.tol = egesz_mezo(m, "tol", 1, 31);
                k.ig = egesz_mezo(m, "ig", 1, 31);
                // Days and hours stay unset when the sheet omits them, which lets the calculation
                // tell "use the default" from a given 0.
                k.napok = szam_mezo(m, "napok");
                k.orak = szam_mezo(m, "orak");
                // The unknown field check stands before the call on s, so a misspelt name stops
                // the operation instead of being dropped silently. A new field has to be read
                // above and also added to this condition.
                for (auto& [key, v] : m.items())
                    if (key != "kieso" && key != "tol" && key != "ig" && key != "napok" && key != "orak")
                        throw Refusal("ismeretlen mező: „" + key + "”");
                s.kieso_ido(k);
            } else if (m.contains("modosito")) {
                ModositoBevitel b;
                b.kod = egesz_mezo(m, "modosito", 1, 999'999);
                b.osszeg = szam_mezo(m, "osszeg");
                b.szazalek = szam_mezo(m, "szazalek");
                b.minimum = szam_mezo(m, "minimum");
                b.maximum = szam_mezo(m, "maximum");
                b.mennyiseg = szam_mezo(m, "mennyiseg");
                // The same check with this branch's own field names; the amounts above are
                // optional and are handed on unset when missing.
                for (auto& [key, v] : m.items())
                    if (key != "modosito" && key != "osszeg" && key != "szazalek" && key != "minimum" &&
                        key != "maximum" && key != "mennyiseg")
                        throw Refusal("ismeretlen mező: „" + key + "”");
                s.modosito(b);
            } else {
                throw Refusal("a művelet „kieso” vagy „modosito” legyen");
            }
        } catch (const Refusal& e) {
            // Puts the operation's place in the list, counted from 1, before the reason: a refusal
            // in the third one reads "3. művelet: ...". Refusals raised by the calculation itself
            // get the same prefix, since its calls are inside the try block.
            throw Refusal(std::to_string(n) + ". művelet: " + e.what());
        }
    }
}

// A record as it was written: every field by its lower-case name, as its
// stored characters read from code page 1250: text without the blanks that
// pad it on the right, numbers, dates and logicals without the blanks around
// them (a blank one is ""). "rekord" is its number in the file, from 1.
json irt_rekord_json(const store::DbfTable& t, std::size_t r) {
    // Takes the record's index from 0 and reports it from 1, so index 0 appears as "rekord": 1.
    // Fields other than text are read raw rather than parsed, which keeps the digits and decimals
    // as they stand in the file.
    json mezok = json::object();
    for (const auto& f : t.fields())
        mezok[ascii_lower(f.name)] =
            f.type == store::FieldType::Character ? t.text(r, f.name) : trim(t.raw_text(r, f.name));
    return {{"rekord", r + 1}, {"mezok", mezok}};
}

// What a store wrote: the new block of the month file, from its first
// record (kod 99) up to the next block or the end of the file, and the
// period's yearly record.
json tarolt_json(store::DataDir& dir, int ev, int honap, const TarolasEredmeny& er) {
    const std::string hf = honap_fajl(ev, honap), ef = eves_fajl(ev);
    const store::DbfTable& t = dir.table(hf);
    json blokk = json::array();
    // Starts at the block's first record, whose own kod marks a block start; the r > comparison
    // keeps that record from ending the loop at once. With block starts at indexes 10 and 14 the
    // output holds 10 to 13, reported as 11 to 14. Deleted records are passed over before the kod
    // is looked at.
    for (std::size_t r = er.elso_blokk_rekord; r < t.size(); ++r) {
        if (t.is_deleted(r)) continue;
        if (r > er.elso_blokk_rekord && int_or_zero(t.number(r, "kod")) == contract::kBlokkKezdet) break;
        blokk.push_back(irt_rekord_json(t, r));
    }
    return {{"honap_fajl", hf},
            {"blokk", blokk},
            {"eves_fajl", ef},
            {"eves", irt_rekord_json(dir.table(ef), er.eves_rekord)}};
}

// The common path of open, preview and store; mit selects what happens after the operations. The
// month and the sheet are read first, so malformed input fails before the employer is opened. Then
// the month is set, the employee's record opened and the operations applied, in that order.
int futtat(const Args& a, Io& io, const std::string& mit) {
    const int honap = honap_opcio(a);
    const Lap l = lap_beolvasas(a);
    auto e = open_employer_for(a, io);
    // Declared before s, which receives it in its constructor, so it is destroyed after s.
    LapMessenger msg(io.msg, l.valaszok);
    Szamfejtes s(e->ctx, msg);
    const auto rec = dolgozo_rekord(e->dir().table("szemely.dbf"), a.word(0));
    s.honap(honap);
    s.megnyitas(rec);
    muveletek(s, l.muveletek);
    // For "open" this is the result: the sheet as the operations left it. Preview and store
    // replace it with the sheet their calculation returns.
    HaviLap lap = s.lap();
    if (mit == "preview") lap = s.mutat();
    else if (mit == "store") lap = s.rogzites();
    // The log is copied at this point, so messages that arrive later are not in "uzenetek" until
    // it is assigned again below.
    json out = {{"lap", lap_json(lap)}, {"uzenetek", msg.log_}};
    // The optional is dereferenced only in the store case, after rogzites has returned. The
    // written records are read back from the tables, not taken from the sheet.
    if (mit == "store" && a.flag("json"))
        out["tarolt"] = tarolt_json(e->dir(), e->ctx.ev(), honap, *s.utolso_tarolas());
    // The stored payslip filed in "doku" when ber1.ini asks for it (printed
    // copies are made by the desktop program, which has the printer).
    if (mit == "store" && shell::rogzites_utani_masolatok(e->ctx).archiv) {
        // Filing comes after the store and may add messages of its own, hence the second copy of
        // the log. "pdf" appears only if a file was made.
        if (const auto f = modul().rogzites_utan(e->ctx, honap, lap.adojel(), lap.sorsz(), lap.F(), lap.L(), msg))
            out["pdf"] = f->string();
        out["uzenetek"] = msg.log_;
    }
    // Both forms are JSON: --json gives a single line, otherwise the text is indented by one space
    // per level.
    io.out << out.dump(a.flag("json") ? -1 : 1) << "\n";
    return kOk;
}

int payroll_open(const Args& a, Io& io) { return futtat(a, io, "open"); }
int payroll_preview(const Args& a, Io& io) { return futtat(a, io, "preview"); }
int payroll_store(const Args& a, Io& io) { return futtat(a, io, "store"); }

int payroll_delete_last(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rec = dolgozo_rekord(e->dir().table("szemely.dbf"), a.word(0));
    // Has to be asked before the deletion, because afterwards the last stored month is a different
    // one. The caption goes to the error stream ahead of the confirmation, and to the normal
    // output once the deletion is done.
    const auto t = torolheto_honap(e->ctx, rec);
    if (t) io.err << t->felirat << "\n";
    if (!berszamfejtes_torles(e->ctx, io.msg, rec)) throw Refusal("Nem történt törlés (megerősítés: --yes).");
    io.out << (t ? t->felirat : std::string()) << "\n";
    return kOk;
}

int payroll_run_month(const Args& a, Io& io) {
    const int honap = honap_opcio(a);
    auto e = open_employer_for(a, io);
    const bool proba = a.flag("dry-run");
    // The last argument tells whether to store, so --dry-run is passed negated.
    const auto r = havi_futas(e->ctx, io.msg, honap, !proba);
    // The month's payslips filed in "doku" when ber1.ini asks for it.
    std::size_t iktatott = 0;
    // Filing is skipped in a dry run and when no employee was stored, so iktatott stays 0 then.
    if (!proba && r.tarolt > 0 && shell::rogzites_utani_masolatok(e->ctx).archiv)
        iktatott = modul().havi_iktatas(e->ctx, honap, io.msg);
    if (a.flag("json")) {
        json el = json::array();
        for (const auto& [nev, uzenet] : r.elutasitva) el.push_back({{"nev", nev}, {"uzenet", uzenet}});
        // In a dry run "tarolva" counts what could have been stored; the added "proba" key tells
        // the two cases apart.
        json j{{"tarolva", r.tarolt}, {"elutasitva", el}, {"pdf", iktatott}};
        if (proba) j["proba"] = true;
        io.out << j.dump() << "\n";
    } else {
        for (const auto& [nev, uzenet] : r.elutasitva) io.out << nev << ": " << uzenet << "\n";
        io.out << (proba ? "Próbafutás, semmi sem tárolódott. Tárolható: " : "Tárolva: ") << r.tarolt
               << ", elutasítva: " << r.elutasitva.size() << "\n";
        if (iktatott > 0) io.out << "Bérjegyzék PDF a doku mappában: " << iktatott << "\n";
    }
    // One rejected employee is enough for kRefused, even though the others have been stored: 10
    // stored and 1 rejected still ends so.
    return r.elutasitva.empty() ? kOk : kRefused;
}

// Shared by the help of open, preview and store. Their texts begin with std::string because two
// character pointers can't be joined with +.
constexpr const char* kLapSugo =
    "A lap (--sheet JSON, @fájl vagy -) a műveleteket a képernyő sorrendjében adja meg:\n"
    "  {\"muveletek\": [\n"
    "     {\"kieso\": \"11 - Táppénz\", \"tol\": 5, \"ig\": 9},            (napok, orak: alapértelmezés a képernyőé)\n"
    "     {\"modosito\": 3, \"osszeg\": 50000},                          (szazalek, minimum, maximum, mennyiseg)\n"
    "   ],\n"
    "   \"valaszok\": {\"Áthúzódó táppénz ?\": true}}\n"
    "A kieső idő a „Kieső idők” lista sora, ahogy a képernyőn áll; a módosító a katalógus kódja.\n";

// open, preview and store: one employee's month, with the sheet.
const Usage kEgyLap{.options = {"month", "sheet"}, .flags = {"json"}, .words = {"ADÓJEL[/SORSZ]"}};

}  // namespace

// Each entry joins the command's name, summary, help text, accepted arguments and function.
// Options appear both in the help and in the Usage value, so a new one has to be entered in both,
// besides being read by the function.
std::vector<Command> payroll_commands() {
    return {
        {"payroll open", "egy dolgozó havi lapja megnyitva (a műveletekkel)",
         std::string("Használat: ber-cli payroll open ADÓJEL[/SORSZ] --month HH [--sheet LAP] [--json]\n") + kLapSugo,
         kEgyLap, payroll_open},
        {"payroll preview", "bérszámfejtés előnézete („Mutat”), semmit sem tárol",
         std::string("Használat: ber-cli payroll preview ADÓJEL[/SORSZ] --month HH [--sheet LAP] [--json]\n") +
             kLapSugo + "Példa: ber-cli payroll preview 8000000008 --month 03 --sheet '[{\"kieso\": \"-3 - Szabadság\", "
                        "\"tol\": 9, \"ig\": 13}]'\n",
         kEgyLap, payroll_preview},
        {"payroll store", "bérszámfejtés rögzítése",
         std::string("Használat: ber-cli payroll store ADÓJEL[/SORSZ] --month HH [--sheet LAP] [--json]\n") + kLapSugo +
             "A --json kimenetben a „tarolt” a hónapfájlba írt blokk rekordjait és az éves tábla (tbÉÉ.dbf)\n"
             "rekordját is megadja: rekordonként a sorszámát („rekord”, 1-től) és minden mezőjét („mezok”)\n"
             "úgy, ahogy a fájlba került (a szöveg a jobb oldali kitöltő szóközök nélkül, a szám, a dátum és\n"
             "a logikai mező a körülötte álló szóközök nélkül).\n",
         kEgyLap, payroll_store},
        {"payroll delete-last", "a dolgozó utolsó tárolt hónapjának törlése (--yes)",
         "Használat: ber-cli --yes payroll delete-last ADÓJEL[/SORSZ]\n",
         {.words = {"ADÓJEL[/SORSZ]"}}, payroll_delete_last},
        {"payroll run-month", "a hónap bérszámfejtése minden dolgozóra, kieső idők nélkül",
         "Használat: ber-cli payroll run-month --month HH [--dry-run] [--json]\n"
         "  --dry-run  mindent kiszámol, de semmit sem tárol (próbafutás)\n"
         "Példa: ber-cli payroll run-month --month 01\n",
         {.options = {"month"}, .flags = {"json", "dry-run"}}, payroll_run_month},
    };
}

}  // namespace ber::cli
