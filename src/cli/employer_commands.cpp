// ber-cli: employers, opening, configuration.
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.hpp"
#include "common/text.hpp"
#include "shell/employer_list.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;

// Only the name and the tax number go through required(). An address part left out becomes an
// empty string, so create_employer gets a fully filled struct either way and can't tell a missing
// option from an empty one. The new directory comes back from the call and is printed in its
// display form.
int employer_create(const Args& a, Io& io) {
    shell::NewEmployer e;
    e.nev = a.required("name");
    e.adoszam = a.required("tax-number");
    e.ir_szam = a.option("irsz").value_or("");
    e.varos = a.option("varos").value_or("");
    e.kozter_nev = a.option("kozter-nev").value_or("");
    e.kozter_jelleg = a.option("kozter-jelleg").value_or("");
    e.hazszam = a.option("hazszam").value_or("");
    const auto dir = shell::create_employer(a.workdir_unchecked(), a.word(0), e);
    io.out << "Cég létrehozva: " << e.nev << " (" << store::display_path(dir) << ")\n";
    return kOk;
}

// An empty list is a normal result: with --json it prints "[]", and as text it prints nothing.
// Both ways return kOk, so a script has to look at the output and not at the exit status.
int employer_list(const Args& a, Io& io) {
    const auto list = shell::cegbeolvas(a.workdir_path());
    if (a.flag("json")) {
        json arr = json::array();
        for (const auto& e : list) arr.push_back({{"name", e.name}, {"directory", store::display_path(e.directory)}});
        io.out << arr.dump() << "\n";
        return kOk;
    }
    for (const auto& e : list) io.out << e.name << "\t" << store::display_path(e.directory) << "\n";
    return kOk;
}

// The context is filled in steps: first the working directory, then the data directory, then
// everything else by file_nyitasok. The caption, the employer's data and the lists printed below
// may be read only after that call.
int open_employer(const Args& a, Io& io) {
    shell::EmployerContext ctx;
    ctx.munka_konyvtar = a.workdir_path();
    // Runs before the data directory is chosen and before a table is opened.
    shell::prepare_workdir(ctx.munka_konyvtar);
    ctx.adat_konyvtar = choose_data_dir(a);
    shell::OpenOptions opt;
    opt.read_only = a.read_only;
    const auto rep = shell::file_nyitasok(ctx, io.msg, opt);
    std::size_t employees = 0;
    // A missing szemely.dbf is no error here: table_if_exists gives null and the count stays 0.
    // The figure is the size of live(), not of the whole table.
    if (auto* sz = ctx.data->table_if_exists("szemely.dbf")) employees = sz->live().size();
    if (a.flag("json")) {
        json j = {{"caption", ctx.ablak_cim},
                  {"directory", store::display_path(ctx.adat_konyvtar)},
                  {"ceg_nev", ctx.ceg_nev},
                  {"ceg_cim1", ctx.ceg_cim1},
                  {"ceg_cim2", ctx.ceg_cim2},
                  {"ceg_adoszam", ctx.ceg_adoszam},
                  {"employees", employees},
                  {"read_only", rep.read_only},
                  {"recovered", rep.recovered},
                  {"changes", rep.changes},
                  {"telephelyek", ctx.telephely_lista},
                  {"koltseghelyek", ctx.koltseghely_lista}};
        // The modifiers are structs, so they are turned into objects by hand; the site and cost
        // centre lists above go into the JSON as they are. With no modifiers the key still
        // appears, holding an empty list.
        json mods = json::array();
        for (const auto& m : ctx.bermodosito_lista) mods.push_back({{"kod", m.kod}, {"megnevezes", m.megnevezes}});
        j["bermodositok"] = mods;
        // dump() throws on text that is not valid UTF-8, so the context's strings must already be
        // in UTF-8 at this point.
        io.out << j.dump() << "\n";
        return kOk;
    }
    io.out << ctx.ablak_cim << "\n"
           << "Adatkönyvtár: " << store::display_path(ctx.adat_konyvtar) << "\n"
           << "Cím: " << trim(ctx.ceg_cim1) << ", " << trim(ctx.ceg_cim2) << "\n"
           << "Adószám: " << ctx.ceg_adoszam << "\n"
           << "Dolgozók: " << employees << "\n";
    // The two notices are independent: a read-only opening that changed nothing prints both.
    if (rep.read_only) io.out << "Csak olvasásra nyitva.\n";
    if (rep.changes.empty()) io.out << "Frissítésre nem volt szükség.\n";
    for (const auto& c : rep.changes) io.out << "Frissítve: " << c << "\n";
    return kOk;
}

// "CEG ADATOK" and "[CEG ADATOK]" both name the section.
std::string section_of(const std::string& s) {
    const std::string t = trim(s);
    if (!t.empty() && t.front() == '[') return t;
    // " CEG ADATOK " is trimmed first and gives "[CEG ADATOK]".
    return "[" + t + "]";
}

// Sets just the data directory in the context and asks it for the ini file. file_nyitasok is not
// called, so reading or writing a setting does not start the table update that "open" does.
shell::IniFile employer_ini(const Args& a) {
    shell::EmployerContext ctx;
    ctx.adat_konyvtar = choose_data_dir(a);
    return ctx.ini();
}

int ini_get(const Args& a, Io& io) {
    // The key is matched with its "=", so "név" does not read "név1".
    io.out << employer_ini(a).ini_beolvas(section_of(a.word(0)), a.word(1) + "=") << "\n";
    return kOk;
}

int ini_set(const Args& a, Io& io) {
    // Refused before the arguments are looked at and before the ini file is reached.
    if (a.read_only) throw Refusal("Csak olvasásra nyitva: a beállítás nem módosítható.");
    const std::string key = trim(a.word(1));
    // The "=" is added below, so the key must come without one: "név=" would turn into "név==".
    // The test runs on the trimmed key, so a key made of spaces counts as empty.
    if (key.empty() || key.find('=') != std::string::npos) throw UsageError("a kulcs nem lehet üres és nem tartalmazhat „=” jelet");
    const std::string section = section_of(a.word(0));
    auto ini = employer_ini(a);
    // The value is passed on exactly as typed; only the section and the key are trimmed.
    ini.ini_beszur(section, key + "=", a.word(2));
    (void)io;
    return kOk;
}

}  // namespace

// These handlers are plain functions of the program, not made by modul_parancs, so running them
// does not by itself load the module. The words and flags a handler reads must be listed in its
// entry: ini_set reads word(0) to word(2) and has three words.
std::vector<Command> employer_commands() {
    return {
        {"employer create", "új cég létrehozása a mintatáblákból",
         "Használat: ber-cli employer create KÖNYVTÁR --name NÉV --tax-number ADÓSZÁM\n"
         "          [--irsz IRSZ] [--varos VÁROS] [--kozter-nev NÉV] [--kozter-jelleg JELLEG] [--hazszam SZÁM]\n"
         "A KÖNYVTÁR a munkakönyvtáron belül értendő, ha nem abszolút.\n"
         "Példa: ber-cli employer create minta --name \"Minta Kft.\" --tax-number 12345676-2-41\n",
         {.options = {"name", "tax-number", "irsz", "varos", "kozter-nev", "kozter-jelleg", "hazszam"},
          .words = {"KÖNYVTÁR"}},
         employer_create},
        {"employer list", "a munkakönyvtár cégei",
         "Használat: ber-cli employer list [--json]\nPélda: ber-cli --workdir ~/ber employer list --json\n",
         {.flags = {"json"}}, employer_list},
        {"open", "a cég megnyitása (táblák frissítése)",
         "Használat: ber-cli [--data KÖNYVTÁR] open [--json]\n"
         "Megnyitja a cég adatait, elvégzi a táblák frissítését, és kiírja, mit változtatott.\n"
         "Példa: ber-cli --data minta open --json\n",
         {.flags = {"json"}}, open_employer},
        {"ini get", "egy beállítás kiolvasása a ber1.ini-ből",
         "Használat: ber-cli [--data KÖNYVTÁR] ini get SZAKASZ KULCS\n"
         "Példa: ber-cli ini get \"CEG ADATOK\" adószám\n",
         {.words = {"SZAKASZ", "KULCS"}}, ini_get},
        {"ini set", "egy beállítás írása a ber1.ini-be",
         "Használat: ber-cli [--data KÖNYVTÁR] ini set SZAKASZ KULCS ÉRTÉK\n"
         "Példa: ber-cli ini set BEALLITASOK \"fiz.ünnep\" I\n",
         {.words = {"SZAKASZ", "KULCS", "ÉRTÉK"}}, ini_set},
    };
}

}  // namespace ber::cli
