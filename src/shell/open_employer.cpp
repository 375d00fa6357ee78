/*
 * Opens an employer's directory: checks it, brings its tables and ini up to the present form, and
 * fills the context with lists and identity. file_nyitasok is the way in; it wraps open_employer,
 * which refuses foreign or damaged input first, then opens the DataDir, validates tables, upgrades
 * them when writing is allowed, commits, and loads the context from the result. Table changes
 * gather in the DataDir until the commit, whereas the ini and the employment type files are
 * written directly. Warnings go to the Messenger as they arise, while OpenReport collects what was
 * changed.
 */
#include "shell/open_employer.hpp"

#include <algorithm>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_list.hpp"
#include "shell/missing_tables.hpp"
#include "shell/workdir.hpp"
#include "store/alkalm_file.hpp"
#include "store/catalogue.hpp"
#include "store/file_io.hpp"

namespace ber::shell {
namespace {

using store::DbfTable;
using store::TableId;

constexpr const char* kLakhatasi = "Lakhatási támogatás";
constexpr const char* kSzepAktiv = "SZÉP kártya/aktív m.";
constexpr const char* k25Alatti = "25 év alatti kedv.";
constexpr const char* k30Alatti = "30 év alatti kedv.";

// Swaps the last four characters for the index extension: "szemely.dbf" gives "szemely.mdx". The
// name must therefore end in a dot and three letters.
std::string mdx_name(const std::string& dbf) { return dbf.substr(0, dbf.size() - 4) + ".mdx"; }

// The catalogue tables of the directory that exist, month files included.
std::vector<std::pair<std::string, TableId>> present_tables(const EmployerContext& ctx) {
    std::vector<std::pair<std::string, TableId>> out;
    for (TableId id : store::all_table_ids()) {
        if (id == TableId::BerHonap) {
            for (int m = 1; m <= 12; ++m) {
                const auto n = store::table_file(id, ctx.ev_rovid, m);
                if (ctx.data->exists(n)) out.emplace_back(n, id);
            }
            continue;
        }
        const auto n = store::table_file(id, ctx.ev_rovid);
        if (ctx.data->exists(n)) out.emplace_back(n, id);
    }
    return out;
}

// Takes the code of the last live record, or 0 when there is none, as the base for numbering a new
// one: after 7 comes 8, and an empty table starts at 1.
double last_kod(const DbfTable& t) {
    const auto live = t.live();
    return live.empty() ? 0.0 : t.number(live.back(), "kod");
}

// Each modifier is looked up by its name and added when locate finds none, so a later opening
// finds the record and adds nothing.
void seed_catalogue(DbfTable& cs, OpenReport& rep) {
    if (!cs.locate({{"megnevezes", std::string(kLakhatasi)}})) {
        // The next code is worked out before append, because afterwards the new, still blank
        // record would be the last live one.
        const double kod = last_kod(cs) + 1;
        const auto r = cs.append();
        cs.set_number(r, "kod", kod);
        cs.set_text(r, "megnevezes", kLakhatasi);
        cs.set_text(r, "tipus", "0100000010000000000000");
        cs.set_number(r, "osszeg", 150000);
        for (const char* f : {"minimum", "maximum", "szazalek", "szaz_kod"}) cs.set_number(r, f, 0);
        rep.changes.push_back("Bérmódosító felvéve: " + std::string(kLakhatasi));
    }
    if (!cs.locate({{"megnevezes", std::string(kSzepAktiv)}})) {
        const double kod = last_kod(cs) + 1;
        const auto r = cs.append();
        cs.set_number(r, "kod", kod);
        cs.set_text(r, "megnevezes", kSzepAktiv);
        cs.set_text(r, "tipus", "00000000000000000000");
        cs.set_number(r, "osszeg", 10000);
        cs.set_number(r, "minimum", 0);
        cs.set_number(r, "maximum", 10000);
        cs.set_number(r, "szazalek", 0);
        cs.set_number(r, "szaz_kod", 0);
        rep.changes.push_back("Bérmódosító felvéve: " + std::string(kSzepAktiv));
    }
}

// Adds every catalogue field the table lacks; the relationship number of the
// records becomes 1.
void upgrade_fields(DbfTable& t, TableId id, OpenReport& rep) {
    for (const auto& spec : store::table_def(id).fields) {
        if (t.has_field(spec.name)) continue;
        t.add_field(spec);
        // The default is filled into deleted records too; a field without one keeps what add_field
        // put there.
        if (auto def = store::upgrade_default(spec))
            for (std::size_t r = 0; r < t.size(); ++r) t.set_number(r, spec.name, *def);
        rep.changes.push_back(t.file_name() + ": új mező " + ascii_lower(spec.name));
    }
}

// Brings two fields of the live employees to their present codes. It must follow upgrade_fields,
// which adds catalogue fields an older table lacks. A second run finds the converted values and
// changes nothing, so the report gives a count just when something was converted.
void upgrade_employees(DbfTable& sz, OpenReport& rep) {
    int atalany = 0, szjament = 0;
    // Every opening looks at every employee: the fields are found once.
    const store::FieldDef& atalany_m = sz.field("atalany");
    const store::FieldDef& szjament_m = sz.field("szjament");
    for (std::size_t r = 0; r < sz.size(); ++r) {
        if (sz.is_deleted(r)) continue;
        if (sz.number(r, atalany_m) == 40) {
            sz.set_number(r, atalany_m, 45);
            ++atalany;
        }
        const std::string stored = sz.text(r, szjament_m);
        const std::string v = trim(stored);
        std::string nv = v;
        if (v == "I") nv = "1";
        else if (v == "N" || v.empty() || !is_integer_text(v)) nv = "0";
        // The comparison uses the untrimmed text, so a padded value is rewritten as well: " 2"
        // becomes "2". "I" becomes "1"; "N", blank or other text becomes "0"; a plain "3" stays
        // and is not counted.
        if (nv != stored) {
            sz.set_text(r, szjament_m, nv);
            ++szjament;
        }
    }
    if (atalany) rep.changes.push_back("Átalányadó költséghányad 40 % -> 45 %: " + std::to_string(atalany) + " dolgozó");
    if (szjament) rep.changes.push_back("SZJA mentesség kódja egységesítve: " + std::to_string(szjament) + " dolgozó");
}

// The allowances once recorded as modifiers move to the employee's income tax
// exemption. The employee is found by the modifier's relationship, so a
// person with two relationships gets it on the right one.
void migrate_allowances(DbfTable& lev, DbfTable& sz, Messenger& msg, OpenReport& rep) {
    // Record numbers already warned about: a later pass meets the same unmovable modifier again
    // and must not repeat the message.
    std::vector<std::uint32_t> warned;
    const store::FieldDef& megnevezes_m = lev.field("megnevezes");
    bool deleted = true;
    // Passes repeat until one deletes nothing. This ends because each further pass needs a
    // deletion in the one before, and a deleted record no longer appears in live().
    while (deleted) {
        deleted = false;
        for (auto r : lev.live()) {
            const std::string m = lev.text(r, megnevezes_m);
            std::string code;
            if (m == k25Alatti) code = "2";
            else if (m == k30Alatti) code = "3";
            else continue;
            const std::string adojel = lev.text(r, "adojel");
            const double sorsz = lev.number(r, "sorsz");
            const auto emp = sz.locate({{"adojel", adojel}, {"sorsz", sorsz}});
            if (!emp) {
                if (std::find(warned.begin(), warned.end(), r) != warned.end()) continue;
                warned.push_back(r);
                msg.warning("A(z) „" + m + "” módosító nem vihető át: a(z) " + adojel + " adóazonosító jelű dolgozó " +
                            format_fixed(sorsz, 0) + ". jogviszonya nem található. A módosító megmaradt.");
                continue;
            }
            // The code is stored on the employee before the modifier is marked deleted, and both
            // changes wait for the same later commit. The modifier is marked, not removed, so the
            // record numbers in warned stay valid.
            sz.set_text(*emp, "szjament", code);
            lev.set_deleted(r, true);
            deleted = true;
            rep.changes.push_back("„" + m + "” áthelyezve a(z) " + adojel + " dolgozó SZJA mentességébe");
        }
    }
}

// Makes sure code 120 is among the employment types. A missing file counts
// as empty; when neither the employer's nor the program's file exists the
// delivered one is put in the working directory. A file with malformed
// lines is reported and left alone.
void complete_alkalm(const EmployerContext& ctx, Messenger& msg, OpenReport& rep) {
    const std::string name = store::alkalm_file_name(ctx.ev_rovid);
    const auto work_file = store::find_case_insensitive(ctx.munka_konyvtar, name);
    const auto own_file = store::find_case_insensitive(ctx.adat_konyvtar, name);
    // The program's file lives in the working directory, the employer's in the data directory.
    // Having just one of them is enough, and the absent one is not created.
    if (!work_file && !own_file) {
        store::save_alkalm_lines(ctx.munka_konyvtar / name, store::delivered_alkalm_lines());
        rep.changes.push_back("Foglalkoztatási típusok fájlja létrehozva: " + name);
        return;
    }
    for (const auto& file : {work_file, own_file}) {
        if (!file) continue;
        auto lines = store::load_alkalm_lines(*file);
        if (!lines) {
            msg.warning("A(z) " + store::display_path(*file) + " fájl nem olvasható.");
            continue;
        }
        // Number of the first bad line, counted from 1, with 0 meaning none; the loop stops as
        // soon as it is set.
        std::size_t bad = 0;
        for (std::size_t i = 0; i < lines->size() && !bad; ++i) {
            // A line that raises EncodingError counts as malformed, so it leads to the warning
            // below instead of ending the opening.
            try {
                if (store::is_malformed_alkalm_line((*lines)[i])) bad = i + 1;
            } catch (const EncodingError&) {
                bad = i + 1;
            }
        }
        if (bad) {
            msg.warning("A(z) " + store::display_path(*file) + " fájl " + std::to_string(bad) +
                        ". sora hibás (rövidebb 80 karakternél, vagy hiányoznak az oszlophatárok). A fájl nem "
                        "módosult; javítsa a Járulékok módosítása képernyőn vagy szövegszerkesztővel.");
            continue;
        }
        // Four characters are compared, including the blank after the code, so "1201" in those
        // columns does not count as 120.
        const bool has120 = std::any_of(lines->begin(), lines->end(),
                                        [](const std::string& l) { return columns(l, 47, 50) == "120 "; });
        if (has120) continue;
        lines->push_back(store::kAlkalm120Line);
        store::save_alkalm_lines(*file, *lines);
        rep.changes.push_back(store::display_path(*file) + ": 120-as foglalkoztatási típus felvéve");
    }
}

}  // namespace

void load_lists(EmployerContext& ctx) {
    ctx.koltseghely_lista.clear();
    ctx.telephely_lista.clear();
    ctx.bermodosito_lista.clear();
    if (auto* alt = ctx.data->table_if_exists(store::table_file(TableId::AltAdat, ctx.ev_rovid))) {
        for (auto r : alt->live()) {
            const std::string kod = alt->text(r, "kod");
            // Records with a blank tipus are left out whichever code they carry, although just the
            // KH branch uses the number.
            if (alt->is_blank(r, "tipus")) continue;
            if (kod == "KH") {
                const auto n = static_cast<long>(alt->number(r, "tipus"));
                std::string num = std::to_string(n);
                // Pads to two digits: 7 becomes "07", 12 stays, and 123 is not cut. With its name
                // an entry reads "07-Name".
                if (num.size() < 2) num.insert(0, 2 - num.size(), '0');
                ctx.koltseghely_lista.push_back(num + "-" + trim(alt->text(r, "megnevezes")));
            } else if (kod == "TH") {
                ctx.telephely_lista.push_back(alt->text(r, "megnevezes"));
            }
        }
    }
    if (auto* cs = ctx.data->table_if_exists(store::table_file(TableId::Csoporto, ctx.ev_rovid))) {
        for (auto r : cs->live())
            ctx.bermodosito_lista.push_back({static_cast<int>(cs->number(r, "kod")), cs->text(r, "megnevezes"),
                                             cs->text(r, "tipus"), cs->number(r, "osszeg"), cs->number(r, "minimum"),
                                             cs->number(r, "maximum"), cs->number(r, "szazalek"),
                                             static_cast<int>(cs->number(r, "szaz_kod"))});
    }
}

namespace {
// Declared ahead because file_nyitasok, which has to stay outside the unnamed namespace, calls it
// before its body appears.
OpenReport open_employer(EmployerContext& ctx, Messenger& msg, const OpenOptions& opt);
}

// Runs the opening and, on any exception, drops ctx.data before passing the same exception on. A
// caller that catches it finds no open directory in the context; other context fields keep what
// was set up to that point.
OpenReport file_nyitasok(EmployerContext& ctx, Messenger& msg, const OpenOptions& opt) {
    try {
        return open_employer(ctx, msg, opt);
    } catch (...) {
        ctx.data.reset();  // nothing was committed; release the directory
        throw;
    }
}

namespace {
OpenReport open_employer(EmployerContext& ctx, Messenger& msg, const OpenOptions& opt) {
    OpenReport rep;
    rep.read_only = opt.read_only;
    // Nothing is created in a directory that is not an employer's (not even
    // the lock file), and nothing is written into a ber1.ini that is not one.
    std::error_code dir_ec;
    // The error_code form does not throw. A path that is not a directory passes this test and is
    // left to the DataDir constructor below, since this message fits just an existing foreign
    // directory.
    if (std::filesystem::is_directory(ctx.adat_konyvtar, dir_ec) && !is_employer_directory(ctx.adat_konyvtar))
        throw NotAnEmployerError("A(z) " + store::display_path(ctx.adat_konyvtar) +
                                 " könyvtár nem egy cég adatkönyvtára: nincs benne szemely.dbf, sem [CEG ADATOK] "
                                 "szakaszt tartalmazó ber1.ini. A könyvtárban semmi sem változott.");
    // Checked before the DataDir is opened, so a damaged ini stops the opening while the tables
    // are still untouched.
    if (auto why = ctx.ini().damage())
        throw Refusal("A(z) " + store::display_path(ctx.ini().path()) + " fájl sérült (" + *why +
                      "). A cég nem nyitható meg; javítsa szövegszerkesztővel, vagy állítsa vissza mentésből.");
    for (const auto& w : ctx.ini().figyelmeztetesek()) msg.warning(w);
    ctx.data = std::make_unique<store::DataDir>(
        ctx.adat_konyvtar, opt.read_only ? store::DataDir::Mode::ReadOnly : store::DataDir::Mode::Write);
    rep.recovered = ctx.data->recovered();
    if (rep.recovered) rep.changes.push_back("Egy félbeszakadt mentés befejezve.");
    if (opt.read_only && !ctx.data->writable())
        msg.warning("A(z) " + store::display_path(ctx.adat_konyvtar) +
                    " könyvtár nem írható: a cég adatai zárolás nélkül, csak olvasásra nyíltak meg.");
    if (ctx.data->pending_commit())
        msg.warning("Egy félbeszakadt mentés még nincs befejezve a lemezen; az adatok a mentés utáni állapotot "
                    "mutatják. A cég következő, írásra szóló megnyitása befejezi a mentést.");
    store::DataDir& dir = *ctx.data;
    const bool write = !opt.read_only;
    const std::string yy = ctx.ev_rovid;
    auto file = [&](TableId id) { return store::table_file(id, yy); };

    // The occasional payments belong to the tax year.
    ctx.eseti_tol = Date{ctx.ev(), 1, 1};
    ctx.eseti_ig = Date{ctx.ev(), 12, 31};

    // Read and check every table first: a damaged one stops here, before
    // anything has been changed. The tables that grow with the months stored
    // (the month files, the yearly table) are only looked at here (their
    // header and size) and checked whole when they are first read: a run
    // reads one or two month files, and opening does not grow with the
    // months stored.
    const auto tables = present_tables(ctx);
    // Tables lacking catalogue fields, noted now and upgraded later, once the checks have passed
    // for the whole directory. The upgrade loads a month file or the yearly table only if it
    // stands in this list.
    std::vector<std::pair<std::string, TableId>> lacking;
    for (const auto& [name, id] : tables) {
        if (id == TableId::BerHonap || id == TableId::Tb) dir.check_when_loaded(name);
        else dir.table(name).validate();
        // Field names come through fields_of, so the tables whose check was put off need not be
        // loaded whole here. Names are compared without regard to ASCII case.
        const auto fields = dir.fields_of(name);
        const auto has = [&](const std::string& field) {
            return std::any_of(fields.begin(), fields.end(), [&](const store::FieldDef& f) { return iequals_ascii(f.name, field); });
        };
        if (std::any_of(store::table_def(id).fields.begin(), store::table_def(id).fields.end(),
                        [&](const store::FieldSpec& spec) { return !has(spec.name); }))
            lacking.emplace_back(name, id);
    }

    // These steps need write access but no ini; their table changes are committed further down, in
    // whichever branch has_ini selects.
    if (write) {
        // The registration table starts as an empty copy of the delivered
        // template.
        const std::string bej = file(TableId::Bejelento);
        if (!dir.exists(bej)) {
            if (auto tpl = store::find_case_insensitive(ctx.munka_konyvtar, bej)) {
                DbfTable t = DbfTable::load(*tpl);
                // zap empties the copy in memory, so the template's records do not reach the
                // employer; the template file itself is not written.
                t.zap();
                t.set_production_index_flag(0);
                dir.create_table(bej, t.file_image(store::today()));
                dir.remove_file(mdx_name(bej));
                rep.changes.push_back(bej + " létrehozva a mintából");
            }
        }

        // Code page 1250 text, marked with the language driver the tables
        // have always carried.
        for (TableId id : {TableId::Szemely, TableId::Eseti, TableId::Havimunk, TableId::Csoporto, TableId::Levonaso,
                           TableId::Gyerekek, TableId::AltAdat, TableId::Bejelento})
            if (auto* t = dir.table_if_exists(file(id))) t->set_language_driver(0x22);

        // The previous year's opening program is no longer needed: under the
        // name it has here, with the signature it was checked against, and a
        // Windows copy that came with a copied working directory.
        for (const std::string& nev : {evnyito_program(yy), "zalnit" + yy + ".exe"})
            if (auto old = store::find_case_insensitive(ctx.munka_konyvtar, nev)) {
                std::error_code ec;
                // Errors go into ec and are ignored: a program file that cannot be deleted must
                // not stop the opening.
                std::filesystem::remove(*old, ec);
                std::filesystem::remove(old->string() + ".sig", ec);
            }
    }

    // Decides between the full upgrade and a bare opening. It is read once, and nothing below
    // creates an absent ini, so the later branches agree with each other.
    const bool has_ini = dir.exists(cfg::kIniFileName);
    // Control characters another program left in a person's text are
    // reported like other damage; the payroll refuses that person's month.
    if (const auto* sz = dir.table_if_exists(file(TableId::Szemely)))
        for (const auto r : sz->live())
            if (const auto mezok = sz->control_char_fields(r); !mezok.empty())
                msg.warning(sz->control_char_message(r, mezok) + " Javítsa a dolgozó adatainál; addig a " +
                            "bérszámfejtése nem készül el.");

    if (has_ini && write) {
        // Production indexes are not kept: the orders live in memory.
        for (TableId id : {TableId::Gyerekek, TableId::Szemely, TableId::Eseti, TableId::Bejelento}) {
            if (auto* t = dir.table_if_exists(file(id))) {
                // Flag and file go together: dBASE-type programs look for the .mdx when the header
                // flag is set, so removing the file alone would leave a table they complain about.
                t->set_production_index_flag(0);
                dir.remove_file(mdx_name(file(id)));
            }
        }
        // Fields come first because the steps after this write into catalogue fields an old table
        // may lack. Allowances are moved last, after upgrade_employees has turned letter codes
        // into digits, the form the moved codes "2" and "3" share.
        for (const auto& [name, id] : lacking) upgrade_fields(dir.table(name), id, rep);
        if (auto* cs = dir.table_if_exists(file(TableId::Csoporto))) seed_catalogue(*cs, rep);
        DbfTable* sz = dir.table_if_exists(file(TableId::Szemely));
        if (sz) upgrade_employees(*sz, rep);
        DbfTable* lev = dir.table_if_exists(file(TableId::Levonaso));
        if (sz && lev) migrate_allowances(*lev, *sz, msg, rep);

        // The table upgrades are saved before complete_alkalm runs, which saves its files
        // directly. If the commit throws, those files and the KIVA setting remain as they were.
        dir.commit();
        complete_alkalm(ctx, msg, rep);
    }

    if (has_ini) {
        // Loaded after the upgrade, so the modifier list already holds the records seed_catalogue
        // added.
        load_lists(ctx);
        load_identity(ctx);
        // An empty answer means the key is missing or has no value. The reader takes the key bare,
        // while ini_beszur wants it with its "=", hence the added sign. Once "N" stands there, the
        // next opening leaves it alone.
        if (write && ctx.ini().ini_beolvas(cfg::kCegAdatok, cfg::kKiva).empty()) {
            ctx.ini().ini_beszur(cfg::kCegAdatok, std::string(cfg::kKiva) + "=", "N");
            rep.changes.push_back("KIVA=N beírva");
        }
    } else {
        // Without an ini there is no identity, so a name and address loaded earlier into the same
        // context must not remain. The commit still saves the registration table and language
        // marks set above.
        ctx.ceg_nev.clear();
        ctx.ceg_cim1.clear();
        ctx.ceg_cim2.clear();
        ctx.ceg_adoszam.clear();
        if (write) dir.commit();
    }

    // Done last, on the directory as it now stands. The result and the acceptance from the options
    // are kept in the context, where hianyzo_tablak_ellenorzes reads them; the warning appears
    // even when the files were accepted.
    ctx.hianyzo_tablak = hianyzo_tablak(ctx);
    ctx.hianyzo_tablak_elfogadva = opt.accept_missing_tables;
    rep.missing = ctx.hianyzo_tablak;
    if (!rep.missing.empty()) msg.warning(hianyzo_tablak_uzenet(rep.missing));

    ctx.ablak_cim = "bér" + yy + " (" + trim(ctx.ceg_nev) + ")";
    return rep;
}
}  // namespace

// Reads the lines once and takes each value from that copy, so a change to the file meanwhile
// cannot mix old and new data. A missing key gives empty text, not an error.
void load_identity(EmployerContext& ctx) {
    const IniFile ini = ctx.ini();
    const auto l = ini.lines();
    auto get = [&](const char* key) { return ini_read_lines(l, cfg::kCegAdatok, key); };
    ctx.ceg_nev = get(cfg::kNev1);
    // The separating blank is added even when a part is empty: with neither key present the line
    // is a single space.
    ctx.ceg_cim1 = get(cfg::kIrSzam) + " " + get(cfg::kVaros);
    ctx.ceg_cim2 = get(cfg::kKozterNev) + " " + get(cfg::kKozterJelleg) + " " + get(cfg::kHazszam);
    std::string adoszam = get(cfg::kAdoszam);
    // 12345678-1-12 becomes 12345678112. Hyphens alone are removed; validity is not judged here.
    adoszam.erase(std::remove(adoszam.begin(), adoszam.end(), '-'), adoszam.end());
    ctx.ceg_adoszam = adoszam;
    ctx.nav_export_konyvtar = ini_read_lines(l, cfg::kBeallitasok, cfg::kNavExport);
}

}  // namespace ber::shell
