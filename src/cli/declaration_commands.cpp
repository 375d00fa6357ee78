// ber-cli: the declaration import files.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/text.hpp"
#include "declarations/eves_export.hpp"
#include "declarations/havi_export.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/import_launcher.hpp"
#include "declarations/xml_import.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
namespace decl = declarations;

// Builds the --json answer of declare_check for an XML file: the header once, then one object for
// each form in document order. mezok_szama is taken from the same list that fills mezok, so the
// two always agree.
json xml_json(const decl::XmlImport& doc) {
    json lapok = json::array();
    for (const auto& ny : doc.nyomtatvanyok) {
        const auto& i = ny.informacio;
        json mezok = json::array();
        for (const auto& m : ny.mezok) mezok.push_back({{"eazon", m.eazon}, {"ertek", m.ertek.text}});
        // Starts as null so that the key is present on every form; it becomes an object only when
        // the form's header carries an employee.
        json munkavallalo = nullptr;
        if (i.munkavallalo)
            munkavallalo = {{"nev", i.munkavallalo->nev}, {"adoazonosito", i.munkavallalo->adoazonosito}};
        lapok.push_back({{"nyomtatvanyazonosito", i.nyomtatvanyazonosito},
                         {"nyomtatvanyverzio", i.nyomtatvanyverzio},
                         {"adozo", {{"nev", i.adozo.nev.text}, {"adoszam", i.adozo.adoszam},
                                    {"adoazonosito", i.adozo.adoazonosito}}},
                         {"munkavallalo", munkavallalo},
                         {"idoszak", {{"tol", i.tol}, {"ig", i.ig}}},
                         {"megjegyzes", i.megjegyzes.text},
                         {"mezok_szama", ny.mezok.size()},
                         {"mezok", mezok}});
    }
    // nevter is the program's own namespace constant, not a value read back from the parsed
    // document.
    return {{"formatum", "xml"},
            {"nevter", std::string(decl::kNyomtatvanyNamespace)},
            {"abev", {{"hibakszama", doc.abev.hibakszama}, {"hash", doc.abev.hash},
                      {"programverzio", doc.abev.programverzio}}},
            {"nyomtatvanyok", lapok}};
}

// The --json answer for an .imp file. sorok_szama comes from the parsed file's own method, while
// mezok_szama counts only the entries of f.sorok, so the two need not be equal. An entry without a
// blokk keeps the key with null.
json imp_json(const decl::ImpFajl& f) {
    json mezok = json::array();
    for (const auto& s : f.sorok)
        mezok.push_back({{"azonosito", s.azonosito}, {"blokk", s.blokk ? json(*s.blokk) : json(nullptr)},
                         {"ertek", s.ertek}});
    return {{"formatum", "imp"}, {"ny_azon", f.ny_azon}, {"sorok_szama", f.sorok_szama()},
            {"info", f.info},    {"mezok_szama", f.sorok.size()}, {"mezok", mezok}};
}

// Reads the file whole, picks a parser by its first bytes and reports what the parser found. A
// parser that returns without throwing is what "rendben" rests on. No employer is opened, so the
// command works without a data directory.
int declare_check(const Args& a, Io& io) {
    const std::filesystem::path p = a.word(0);
    const std::string bytes = store::read_file(p);
    const std::string nev = store::display_path(p);
    try {
        // Told apart by their first line, whatever the file is called.
        if (starts_with(bytes, "$ny_azon=")) {
            const auto f = decl::parse_imp(bytes);
            if (a.flag("json")) {
                io.out << imp_json(f).dump() << "\n";
            } else {
                io.out << nev << ": sorimport fájl (.imp), rendben. Nyomtatvány: " << f.ny_azon << ", "
                       << f.sorok_szama() << " sor, ebből " << f.sorok.size() << " mező.\n";
            }
            return kOk;
        }
        // A byte-order mark alone is enough to choose the XML branch; whether XML really follows
        // is left to the parser, which receives the bytes with the mark still on them.
        if (starts_with(bytes, "<") || starts_with(bytes, "\xEF\xBB\xBF")) {
            const auto doc = decl::parse_xml_import(bytes);
            if (a.flag("json")) {
                io.out << xml_json(doc).dump() << "\n";
            } else {
                io.out << nev << ": XML importfájl, rendben. Fejléc: " << doc.abev.programverzio << ", "
                       << doc.nyomtatvanyok.size() << " nyomtatvány";
                // The first form is introduced by ": " and later ones by ", ", giving for two
                // forms "2 nyomtatvány: A (5 mező), B (3 mező)." With no forms the loop adds
                // nothing and only the closing dot follows.
                for (std::size_t k = 0; k < doc.nyomtatvanyok.size(); ++k)
                    io.out << (k ? ", " : ": ") << doc.nyomtatvanyok[k].informacio.nyomtatvanyazonosito << " ("
                           << doc.nyomtatvanyok[k].mezok.size() << " mező)";
                io.out << ".\n";
            }
            return kOk;
        }
    } catch (const decl::ImportFormatError& e) {
        // The parser knows only the bytes, so the file's name is put in front here. Turning the
        // error into a Refusal makes it a message to the user; other exceptions pass through
        // unchanged.
        throw Refusal(nev + ": " + e.what());
    }
    // Reached only when neither beginning matched, since both branches above return or throw. An
    // empty file ends here too.
    throw Refusal(nev + ": nem bevallási importfájl (sem XML, sem „$ny_azon=” kezdetű .imp).");
}

// The monthly 08 declaration with its declarations 58: the files written,
// each with the people on it.
int declare_08(const Args& a, Io& io) {
    // Read before the employer is opened, because opening may run upgrades and a bad --month
    // should fail ahead of that.
    const int honap = honap_opcio(a);
    auto e = open_employer_for(a, io);
    auto& ctx = e->ctx;
    // The months the export screen offers: those with data, and December
    // while the year's list is short (its declaration is then the main
    // sheet alone).
    const auto honapok = decl::export_honapok(ctx);
    // Checked before havi_export, so a month that is not offered is refused without any export
    // being started.
    if (std::find(honapok.begin(), honapok.end(), honap) == honapok.end())
        throw Refusal(std::to_string(ctx.ev()) + ". " + lower_hu(Honapnev(honap)) +
                      ": nincs tárolt bérszámfejtés és eseti kifizetés erre a hónapra.");
    // --out names the directory for this run only; the setting stays.
    if (const auto out = a.option("out")) ctx.nav_export_konyvtar = *out;
    // Has to follow the --out override: the export is given the context, not a directory of its
    // own.
    const auto r = decl::havi_export(ctx, honap, io.msg);

    if (a.flag("json")) {
        json f58 = json::array();
        for (const auto& f : r.bevallas58)
            f58.push_back({{"fajl", store::display_path(f.fajl)}, {"sorszam", f.sorszam}, {"nev", f.nev}});
        io.out << json{{"nav08", store::display_path(r.nav08)}, {"munkavallaloi_lapok", r.munkavallaloi_lapok},
                       {"feldolgozott", r.feldolgozott}, {"bevallas58", f58}}
                      .dump()
               << "\n";
    } else {
        io.out << store::display_path(r.nav08) << ": főlap és " << r.munkavallaloi_lapok << " munkavállalói lap\n";
        for (const auto& f : r.bevallas58) io.out << store::display_path(f.fajl) << ": " << f.nev << " (58)\n";
        io.out << "Feldolgozva:";
        for (const auto& n : r.feldolgozott) io.out << "\n  " << n;
        // Each name was printed with its line break in front, so one break is still owed at the
        // end; with no names the line reads "Feldolgozva: senki".
        io.out << (r.feldolgozott.empty() ? " senki\n" : "\n");
    }
    // Runs after the report, so the paths have already been written to the output when the import
    // starts.
    if (a.flag("import"))
        for (const auto& f : r.fajlok()) decl::start_import(ctx.munka_konyvtar, f, io.msg);
    return kOk;
}

// The data sheets or the annual certificates of the persons named (or of
// everyone the export screen offers for that form).
int declare_eves(const Args& a, Io& io, decl::EvesNyomtatvany ny) {
    // Serves both yearly forms; ny selects the candidate list for --all and is passed on to the
    // export. The persons come either from repeated --employee options or from --all, and giving
    // both is refused.
    auto e = open_employer_for(a, io);
    auto& ctx = e->ctx;
    std::vector<std::string> adojelek = a.all("employee");
    if (a.flag("all")) {
        if (!adojelek.empty()) throw Refusal("Vagy --employee, vagy --all adható meg, a kettő együtt nem.");
        const auto jeloltek =
            ny == decl::EvesNyomtatvany::Adatlap ? decl::adatlap_jeloltek(ctx) : decl::m30_jeloltek(ctx);
        for (const auto& j : jeloltek) adojelek.push_back(j.adojel);
        // Kept apart from the check below so that --all with no candidates gets its own message
        // instead of a request to name somebody.
        if (adojelek.empty()) throw Refusal("Nincs kinek elkészíteni: a választható dolgozók listája üres.");
    }
    if (adojelek.empty()) throw Refusal("Adja meg a dolgozókat (--employee ADÓJEL, többször is) vagy az --all kapcsolót.");
    // "ADÓJEL/SORSZ" names the person too: the file covers every relationship.
    for (auto& j : adojelek) j = trim(j.substr(0, j.find('/')));
    if (const auto out = a.option("out")) ctx.nav_export_konyvtar = *out;
    // Without --date the export is dated today; datum_opcio rejects a value that is no date.
    const Date ma = datum_opcio(a, "date").value_or(store::today());
    const auto r = decl::eves_export(ctx, ny, adojelek, io.msg, ma);

    if (a.flag("json")) {
        json fajlok = json::array();
        for (const auto& f : r.fajlok) fajlok.push_back(store::display_path(f));
        io.out << json{{"fajlok", fajlok}, {"feldolgozott", r.feldolgozott},
                       {"lista", r.lista ? json(store::display_path(*r.lista)) : json(nullptr)}}
                      .dump()
               << "\n";
    } else {
        // Pairs the lists by position: feldolgozott[i] must belong to fajlok[i], and eves_export
        // must return at least as many names as files.
        for (std::size_t i = 0; i < r.fajlok.size(); ++i)
            io.out << store::display_path(r.fajlok[i]) << ": " << r.feldolgozott[i] << "\n";
        if (r.lista) io.out << store::display_path(*r.lista) << ": a fájlok listája\n";
        if (r.fajlok.empty()) io.out << "Egy fájl sem készült.\n";
    }
    // Takes the files from importalando(), not from r.fajlok, so the result itself decides what is
    // handed to the import.
    if (a.flag("import"))
        for (const auto& f : r.importalando()) decl::start_import(ctx.munka_konyvtar, f, io.msg);
    // Success means one file for each entry asked for. With three persons named and two files made
    // the status is 1, although the two files stay and have been reported.
    return r.fajlok.size() == adojelek.size() ? kOk : kRefused;
}

}  // namespace

// Ties each command name to its function. The two yearly commands need lambdas because
// declare_eves takes the form as a third argument, while a handler is called with Args and Io
// alone.
Munkak declaration_munkak() {
    return {
        {"declare 08", declare_08},
        {"declare datasheet", [](const Args& a, Io& io) { return declare_eves(a, io, decl::EvesNyomtatvany::Adatlap); }},
        {"declare m30", [](const Args& a, Io& io) { return declare_eves(a, io, decl::EvesNyomtatvany::M30); }},
        {"declare check", declare_check},
    };
}

}  // namespace ber::cli
