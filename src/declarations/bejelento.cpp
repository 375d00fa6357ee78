/*
 * Records employee registrations on the forms T1041 and T1042E and writes their export files. A
 * request enters through rogzites, which checks it, builds the record, looks up any earlier
 * registration it refers to and formats the file, and only then changes the register and the
 * export directory. Records form chains: e_sorszam names the earlier registration, and a record
 * that already has a successor cannot be referred to again. bejelento_export writes the file of a
 * stored record again, and csoport_t1041 makes one file for several occasional payments; both
 * leave the register as it is.
 */
#include "declarations/bejelento.hpp"

#include <system_error>

#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "declarations/export_directory.hpp"
#include "declarations/forms.hpp"
#include "employees/employee_record.hpp"
#include "occasional/eseti_tabla.hpp"
#include "shell/employer_context.hpp"
#include "shell/pick_lists.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"

namespace ber::declarations {

namespace fs = std::filesystem;

namespace {

const char* bej_tipus(Urlap u) { return u == Urlap::T1042E ? kTipusT1042E : kTipusT1041; }

// "módosítani", ... : what a V, H or T does to a registration, for messages.
std::string bej_teendo(std::string_view jelleg) {
    if (jelleg == "V") return "módosítani";
    if (jelleg == "H") return "helyesbíteni";
    return "törölni";
}

// An unknown or empty state reads as a modification; hivatkozhato passes an empty one when the
// successor's record cannot be found.
std::string bej_utod_szo(std::string_view allapot) {
    if (allapot == "T") return "törölte";
    if (allapot == "H") return "helyesbítette";
    return "módosította";
}

// A box of digits that must hold a number other than 0, of at most
// `jegyek` digits.
int bej_szam(const std::string& szoveg, std::size_t jegyek, const std::string& uzenet, const char* mezo,
             const std::string& felirat) {
    const std::string t = trim(szoveg);
    // Starts false for an empty box, so an empty text and a non-digit are refused with the same
    // message.
    bool szamjegyek = !t.empty();
    for (char c : t) szamjegyek = szamjegyek && c >= '0' && c <= '9';
    if (!szamjegyek) throw Refusal(uzenet, mezo);
    // Tested before stoi, so the limits of 3 and 4 digits used below keep the value within an int.
    // Leading zeros count: with a limit of 4, "0040" passes as 40 and "00040" is refused.
    if (t.size() > jegyek)
        throw Refusal("A(z) „" + felirat + "” legfeljebb " + std::to_string(jegyek) + " számjegy lehet.", mezo);
    const int v = std::stoi(t);
    if (v == 0) throw Refusal(uzenet, mezo);
    return v;
}

// The first live person-table record of a tax id.
std::optional<std::size_t> bej_szemely(const store::DbfTable* sz, const std::string& adojel) {
    // A blank tax id is not looked up at all, so it cannot match a person whose own tax id is
    // blank.
    if (!sz || trim(adojel).empty()) return std::nullopt;
    return sz->locate({{"adojel", trim(adojel)}});
}

// The registration's file in memory: its name and bytes; refused (nothing
// written) when the person is missing, the tax id is not ten digits or a
// value cannot be written.
struct BejFajl {
    std::string nev;
    std::string bajtok;
};

// Only gathers and formats; writing is left to the caller. k is the earlier registration that r
// refers to, empty for a new one. The person's data are read from the table as they stand now,
// while the file name uses the tax id and name held in r.
BejFajl bej_fajl(shell::EmployerContext& ctx, const BejelentoRekord& r, const std::optional<BejelentoRekord>& k,
                 const Date& ma) {
    const store::DbfTable* sz = ctx.data->table_if_exists(employees::kSzemelyFile);
    const auto rec = bej_szemely(sz, r.adojel);
    if (!rec) throw Refusal("Nincsenek meg a dolgozó adatai");
    const BejelentoSzemely szemely = bejelento_szemely(*sz, *rec);
    const BejelentoCeg ceg = bejelento_ceg(ctx);
    if (r.urlap() == Urlap::T1042E)
        return {t1042e_fajlnev(r.adojel, r.nev), imp_bytes(t1042e_imp(ceg, szemely, r, k))};
    return {t1041_fajlnev(r.adojel, r.nev), imp_bytes(t1041_imp(ceg, szemely, r, k, ma))};
}

}  // namespace

std::string_view urlap_nev(Urlap u) { return u == Urlap::T1042E ? kNyAzonT1042E : kNyAzonT1041; }

const std::vector<std::string>& t1041_jogcimek() { return shell::bejelentes_jogviszony_lista(); }

const std::vector<std::string>& t1042e_munkafajtak() {
    static const std::vector<std::string> l = {"03-Mezőgazdasági idénymunka", "05-Turisztikai idénymunka",
                                               "06-Alkalmi munka", "07-Filmipari statiszta"};
    return l;
}

const std::vector<std::string>& jogcimek(Urlap u) {
    return u == Urlap::T1042E ? t1042e_munkafajtak() : t1041_jogcimek();
}

const std::vector<std::string>& bejelentes_jellegek(Urlap u) {
    static const std::vector<std::string> t1041 = {"U-Új", "V-Változás", "H-Helyesbítés", "T-Törlés"};
    static const std::vector<std::string> t1042e = {"U-Új", "T-Törlés"};
    return u == Urlap::T1042E ? t1042e : t1041;
}

// Finds the list entry for a full text, a stored four-character code or another beginning. For
// T1042E, "06" begins only "06-Alkalmi munka" and gives that entry, while "0" begins several and
// gives nullopt, so an ambiguous code does not silently pick the first.
std::optional<std::string> jogcim_tetel(Urlap u, std::string_view kod) {
    const std::string k = trim(kod);
    if (k.empty()) return std::nullopt;
    std::optional<std::string> talalt;
    for (const auto& t : jogcimek(u)) {
        if (t == k || char_left(t, 4) == k) return t;
        if (starts_with(t, k)) {
            if (talalt) return std::nullopt;  // several begin so
            talalt = t;
        }
    }
    return talalt;
}

std::vector<BejelentoRekord> bejelentesek(const store::DbfTable& t) {
    std::vector<BejelentoRekord> out;
    for (const auto r : t.live()) out.push_back(BejelentoRekord::olvas(t, r));
    return out;
}

std::optional<BejelentoRekord> bejelentes(const store::DbfTable& t, int sorszam) {
    // rogzites numbers registrations from 1, so zero or less names none.
    if (sorszam <= 0) return std::nullopt;
    if (const auto r = t.locate({{"sorszam", static_cast<double>(sorszam)}})) return BejelentoRekord::olvas(t, *r);
    return std::nullopt;
}

// Follows the chain forward: finds the record whose e_sorszam points back at this number. nullopt
// means that nothing has modified, corrected or deleted it yet.
std::optional<int> utodja(const store::DbfTable& t, int sorszam) {
    if (sorszam <= 0) return std::nullopt;
    if (const auto r = t.locate({{"e_sorszam", static_cast<double>(sorszam)}}))
        return int_or_zero(t.number(*r, "sorszam"));
    return std::nullopt;
}

// The latest registration of the person on this form that is not a deletion and has no successor.
// If 5 is new and 7 modifies 5, then 5 has a successor and 7 is returned; once 8 deletes 7,
// neither is live and the result is nullopt.
std::optional<BejelentoRekord> elo_bejelentes(const store::DbfTable& t, std::string_view adojel, Urlap u) {
    const std::string a = trim(adojel);
    const auto lista = bejelentesek(t);
    std::optional<BejelentoRekord> out;
    for (const auto& r : lista) {
        if (r.adojel != a || r.urlap() != u || r.torles()) continue;
        bool van_utod = false;
        // Searches the whole register, deletions included, because a deletion also ends the
        // registration it refers to.
        for (const auto& m : lista) van_utod = van_utod || m.e_sorszam == r.sorszam;
        if (!van_utod && (!out || r.sorszam > out->sorszam)) out = r;
    }
    return out;
}

// Returns the registration that a change, correction or deletion may refer to, or throws a Refusal
// on the field e_sorszam. Refusing a number that already has a successor keeps a chain from
// branching.
BejelentoRekord hivatkozhato(const store::DbfTable* t, int sorszam, Urlap u, std::string_view jelleg) {
    const std::string sz = std::to_string(sorszam) + ".";
    if (sorszam <= 0)
        throw Refusal("Válassza ki a bejelentést, amelyet " + bej_teendo(jelleg) + " kíván.", "e_sorszam");
    const auto r = t ? bejelentes(*t, sorszam) : std::nullopt;
    if (!r) throw Refusal("Nincs " + sz + " sorszámú bejelentés a nyilvántartásban.", "e_sorszam");
    if (r->urlap() != u)
        throw Refusal("A(z) " + sz + " sorszámú bejelentés " + std::string(urlap_nev(r->urlap())) + ", nem " +
                          std::string(urlap_nev(u)) + " bejelentés.",
                      "e_sorszam");
    if (r->torles())
        throw Refusal("A(z) " + sz + " sorszámú bejelentés maga is törlés; változás, helyesbítés vagy törlés nem "
                      "hivatkozhat rá.",
                      "e_sorszam");
    // t cannot be null here: a null table leaves r empty, which was refused above.
    if (const auto m = utodja(*t, sorszam)) {
        const auto utod = bejelentes(*t, *m);
        const std::string mit = bej_utod_szo(utod ? utod->allapot : "");
        std::string uzenet = "A(z) " + sz + " sorszámú bejelentést a(z) " + std::to_string(*m) +
                             ". sorszámú bejelentés már " + mit + ".";
        // After a deletion the chain has ended, so there is no later registration to send the user
        // to.
        if (mit != "törölte") uzenet += " A legutóbbi bejelentésre hivatkozzon.";
        throw Refusal(uzenet, "e_sorszam");
    }
    return *r;
}

BejelentoRekord alapertelmezett_hivatkozas(const store::DbfTable* t, std::string_view adojel, Urlap u,
                                           std::string_view jelleg) {
    if (t)
        if (auto r = elo_bejelentes(*t, adojel, u)) return *r;
    throw Refusal("A(z) " + trim(adojel) + " adóazonosító jelű személynek nincs élő " + std::string(urlap_nev(u)) +
                      " bejelentése a nyilvántartásban, ezért nincs mit " + bej_teendo(jelleg) + ".",
                  "e_sorszam");
}

// Prefills a form from an earlier registration, whose number becomes the reference. Nothing is
// checked or stored here; ellenorzes does the checking when the form is recorded.
Bejelentes kitoltes(const BejelentoRekord& r, std::string jelleg, const Date& ma) {
    Bejelentes b;
    b.urlap = r.urlap();
    b.jelleg = std::move(jelleg);
    b.hivatkozas = r.sorszam;
    // A stored code that does not resolve to one list entry leaves the field at its default. Zero
    // in the two numeric fields below is likewise not copied, since ellenorzes refuses a 0 there.
    if (auto t = jogcim_tetel(b.urlap, r.jogv_kod)) b.jogcim = *t;
    if (r.feor) b.feor = std::to_string(r.feor);
    if (r.munkaido) b.munkaido = std::to_string(r.munkaido);
    b.kezdete = r.kezdete;
    // T1042E takes only the start date from the form; rogzites works out its end from the number
    // of days.
    if (b.urlap == Urlap::T1041) {
        b.vege = r.vege;
        b.sz_kezdete = r.sz_kezdete;
        b.sz_vege = r.sz_vege;
        b.ervenyes = ma;
    }
    return b;
}

// Throws a Refusal naming the field at the first problem found, so the order of the checks decides
// which message the user sees. The form decides what munkaido means: weekly hours on T1041, a
// number of days on T1042E.
void ellenorzes(const Bejelentes& b) {
    const std::string j = trim(b.jelleg);
    if (j.empty()) throw Refusal("Válassza ki a bejelentés jellegét", "allapot");
    bool ismert = false;
    // The request carries the bare letter while the list holds entries such as "U-Új", so only the
    // first character is compared. V and H are therefore refused for T1042E.
    for (const auto& e : bejelentes_jellegek(b.urlap)) ismert = ismert || char_left(e, 1) == j;
    if (!ismert) {
        std::string lehet;
        for (const auto& e : bejelentes_jellegek(b.urlap)) lehet += (lehet.empty() ? "„" : ", „") + e + "”";
        throw Refusal("A(z) " + std::string(urlap_nev(b.urlap)) + " bejelentés jellege " + lehet +
                          " lehet, nem „" + j + "”.",
                      "allapot");
    }
    if (b.urlap == Urlap::T1041) {
        if (!jogcim_tetel(b.urlap, b.jogcim)) throw Refusal("Válassza ki a jogcímkódot", "jogv_kod");
        bej_szam(b.feor, 4, "Adja meg a FEOR számot", "feor", "FEOR szám");
        bej_szam(b.munkaido, 3, "Adja meg a heti munkaidőt", "munkaido", "Heti munkaóraszám");
    } else {
        bej_szam(b.munkaido, 3, "Adja meg munkanapok számát", "munkaido", "Munkanapok száma");
        if (!jogcim_tetel(b.urlap, b.jogcim)) throw Refusal("Válassza ki a munka jellegét", "jogv_kod");
    }
    // A registration of work without its first day means nothing to the
    // authority, and the end of a simplified employment is counted from it.
    if (j == "U" && !b.kezdete) throw Refusal("Adja meg a jogviszony kezdetét", "kezdete");
    employees::check_date_range(b.kezdete, "kezdete");
    if (b.urlap == Urlap::T1041) {
        employees::check_date_range(b.vege, "vege");
        employees::check_date_range(b.sz_kezdete, "sz_kezdete");
        employees::check_date_range(b.sz_vege, "sz_vege");
        employees::check_date_range(b.ervenyes, "ervenyes");
        // Compared only when both dates are given; an end on the starting day is accepted.
        if (b.kezdete && b.vege && *b.vege < *b.kezdete)
            throw Refusal("A jogviszony vége nem lehet korábbi a kezdeténél.", "vege");
        if (b.sz_kezdete && b.sz_vege && *b.sz_vege < *b.sz_kezdete)
            throw Refusal("A szüneteltetés vége nem lehet korábbi a kezdeténél.", "sz_vege");
    }
}

BejelentoEredmeny rogzites(shell::EmployerContext& ctx, const Bejelentes& b, const Date& ma) {
    // Must come first: the stoi calls below rely on the digit boxes having been checked.
    ellenorzes(b);
    store::DataDir& dir = *ctx.data;
    const std::string j = trim(b.jelleg);
    const store::DbfTable* reg = dir.table_if_exists(kBejelentoFajl);
    const store::DbfTable* sz = dir.table_if_exists(employees::kSzemelyFile);

    BejelentoRekord r;
    std::optional<BejelentoRekord> korabbi;
    if (j == "U") {
        // The row index comes from the caller, so it is tested against the table's size before
        // is_deleted looks at the row.
        if (!sz || !b.szemely || *b.szemely >= sz->size() || sz->is_deleted(*b.szemely))
            throw Refusal("Nincsenek meg a dolgozó adatai");
        // jonev gets a sequence number of at least 1, even when the stored one is 0, negative or
        // beyond int's range.
        r.nev = jonev(sz->raw_text(*b.szemely, "nev"), std::max(1, int_or_zero(sz->number(*b.szemely, "sorsz"))));
        r.adojel = trim(sz->text(*b.szemely, "adojel"));
    } else {
        // Name and tax id are taken from the earlier registration and not from b.szemely, so a
        // chain stays with the same person.
        korabbi = hivatkozhato(reg, b.hivatkozas, b.urlap, j);
        r.nev = korabbi->nev;
        r.adojel = korabbi->adojel;
        r.e_sorszam = korabbi->sorszam;
        if (!bej_szemely(sz, r.adojel)) throw Refusal("Nincsenek meg a dolgozó adatai");
    }
    r.tipus = bej_tipus(b.urlap);
    r.allapot = j;
    r.kezdete = b.kezdete;
    // Keeps the first four characters, "06-A" for "06-Alkalmi munka"; jogcim_tetel finds the entry
    // again from them.
    const std::string jogv_kod = char_left(jogcim_tetel(b.urlap, b.jogcim).value_or(""), 4);
    const int munkaido = std::stoi(trim(b.munkaido));
    if (b.urlap == Urlap::T1041) {
        r.vege = b.vege;
        // A T1041 deletion records the start and end of the employment; the hours, FEOR, code and
        // suspension dates stay unset.
        if (j != "T") {
            r.munkaido = munkaido;
            r.feor = std::stoi(trim(b.feor));
            r.jogv_kod = jogv_kod;
            r.sz_kezdete = b.sz_kezdete;
            r.sz_vege = b.sz_vege;
            r.ervenyes = b.ervenyes;
        }
    } else {
        // Simplified employment lasts the number of days from its start.
        if (b.kezdete) r.vege = b.kezdete->add_days(munkaido);
        // A T1042E deletion drops the code but keeps the number of days from which its end date
        // was worked out.
        if (j != "T") r.jogv_kod = jogv_kod;
        r.munkaido = munkaido;
    }

    // Everything the file needs is gathered and formatted (and refused)
    // before the directory or the register is touched.
    const ExportDirectory exp = ExportDirectory::open(ctx.nav_export_konyvtar);
    // r has no number of its own yet; that is assigned inside the update below.
    const BejFajl f = bej_fajl(ctx, r, korabbi, ma);
    const fs::path cel = exp.path() / f.nev;
    std::error_code ec;
    // Keeps the bytes of a file already standing under this name, because the write below replaces
    // it and a failed update must bring it back.
    const std::optional<std::string> elozo =
        fs::exists(cel, ec) ? std::optional<std::string>(store::read_file(cel)) : std::nullopt;

    BejelentoEredmeny e;
    // Tells the handler whether the export file was written, and so whether there is anything to
    // undo.
    bool irva = false;
    try {
        // The file is written after the record is numbered and appended, so a failure in those
        // steps leaves the export directory untouched, and a failed write throws out of the
        // update.
        dir.update([&] {
            // The reg pointer above is const and may be null; a writable table is needed here,
            // created from the template when there is none.
            store::DbfTable* t = dir.table_if_exists(kBejelentoFajl);
            if (!t) t = &dir.create_table(kBejelentoFajl, store::template_image(store::TableId::Bejelento));
            // The next number is one above the highest in the table: 13 after 12, and 1 in an
            // empty table. The loop runs over all rows and not just the live ones, so the number
            // of a deleted row still in the table is not given out again.
            int utolso = 0;
            for (std::size_t i = 0; i < t->size(); ++i) utolso = std::max(utolso, int_or_zero(t->number(i, "sorszam")));
            r.sorszam = utolso + 1;
            r.ir(*t, t->append());
            e.fajl = exp.write(f.nev, f.bajtok);
            irva = true;
        });
    } catch (const std::exception& hiba) {
        if (!irva) throw;
        // The register was not committed: the directory goes back to how it
        // was, so that no file stands there for a registration not recorded.
        std::string gond;
        // Restoring can fail too, and its error must not hide the first one, so it is collected in
        // gond. When fs::remove returns false without an error code the file was not there, which
        // is the wanted state.
        try {
            if (elozo) exp.write(f.nev, *elozo);
            else if (!fs::remove(cel, ec) && ec) gond = rendszerhiba(ec);
        } catch (const std::exception& x) {
            gond = x.what();
        }
        // The inner handler has ended by now, so this rethrows the original exception and not one
        // from restoring.
        if (gond.empty()) throw;
        throw Refusal(std::string(hiba.what()) + "\nA(z) " + store::display_path(cel) +
                      " fájl nem állítható vissza, a nyilvántartásban nem szereplő bejelentést tartalmaz: " + gond);
    }
    e.rekord = r;
    return e;
}

// Formats a stored registration again from the current person and employer data and writes it; the
// register is only read. A record that refers to an earlier one needs that one as well, because
// its data go onto the form.
fs::path bejelento_export(shell::EmployerContext& ctx, int sorszam, const Date& ma) {
    const store::DbfTable* reg = ctx.data->table_if_exists(kBejelentoFajl);
    const auto r = reg ? bejelentes(*reg, sorszam) : std::nullopt;
    if (!r) throw Refusal("Nincs " + std::to_string(sorszam) + ". sorszámú bejelentés a nyilvántartásban.");
    std::optional<BejelentoRekord> korabbi;
    if (r->e_sorszam > 0) {
        korabbi = bejelentes(*reg, r->e_sorszam);
        if (!korabbi)
            throw Refusal("A(z) " + std::to_string(sorszam) + ". sorszámú bejelentés a(z) " +
                          std::to_string(r->e_sorszam) + ". sorszámúra hivatkozik, de az nincs a nyilvántartásban.");
    } else if (r->allapot != "U") {
        // Only a new registration may stand without a reference.
        throw Refusal("A(z) " + std::to_string(sorszam) + ". sorszámú bejelentés nem hivatkozik korábbi "
                      "bejelentésre, ezért a korábbi adatai nem írhatók a nyomtatványra.");
    }
    const ExportDirectory exp = ExportDirectory::open(ctx.nav_export_konyvtar);
    const BejFajl f = bej_fajl(ctx, *r, korabbi, ma);
    return exp.write(f.nev, f.bajtok);
}

// The first file of a day carries no counter, the following ones get _2, _3 and so on until a free
// name is found. A name that differs only in case counts as taken.
std::string csoport_fajlnev(const fs::path& konyvtar, const Date& ma) {
    const std::string alap = "T1041_csoport_" + ma.yyyymmdd();
    std::string nev = alap + ".imp";
    for (int n = 2; store::find_case_insensitive(konyvtar, nev); ++n)
        nev = alap + "_" + std::to_string(n) + ".imp";
    return nev;
}

// Puts the selected payments into one T1041 file. A number that does not exist refuses the whole
// call, while a payment that cannot be registered is left out with a warning.
CsoportEredmeny csoport_t1041(shell::EmployerContext& ctx, const std::vector<int>& eseti_sorszamok, const Date& ma,
                              Messenger& msg) {
    if (eseti_sorszamok.empty())
        throw Refusal("Jelölje ki a kifizetéseket, amelyek kedvezményezettjeit be kívánja jelenteni.");
    const ExportDirectory exp = ExportDirectory::open(ctx.nav_export_konyvtar);
    const store::DbfTable* eseti = ctx.data->table_if_exists(occasional::eseti_fajl(ctx));
    const store::DbfTable* sz = ctx.data->table_if_exists(employees::kSzemelyFile);
    std::vector<CsoportTag> tagok;
    for (const int n : eseti_sorszamok) {
        const auto rec = eseti ? occasional::rekord_keres(*eseti, n) : std::nullopt;
        if (!rec) throw Refusal("Nincs " + std::to_string(n) + ". sorszámú eseti kifizetés.");
        const auto k = occasional::EsetiRekord::olvas(*eseti, *rec);
        const std::string ki = trim(k.nev) + " (" + std::to_string(n) + ". kifizetés)";
        if (k.torolt()) {
            msg.warning(ki + ": a kifizetés törölve van, kimarad a bejelentőből.");
            continue;
        }
        // Tested before the person is looked up, so a malformed tax id gets its own warning
        // instead of being reported as a missing person.
        if (!tiz_jegyu_adojel(k.adojel)) {
            msg.warning(ki + ": az adóazonosító jel („" + trim(k.adojel) +
                        "”) nem tíz számjegyből áll, kimarad a bejelentőből.");
            continue;
        }
        const auto szr = bej_szemely(sz, k.adojel);
        if (!szr) {
            msg.warning(ki + ": nincs a dolgozók között (hiányoznak a személyi adatai), kimarad a bejelentőből.");
            continue;
        }
        // Each accepted payment adds its own entry, so a person with two selected payments appears
        // twice, once with each period.
        tagok.push_back({bejelento_szemely(*sz, *szr), k.kezd, k.veg});
    }
    if (tagok.empty())
        throw Refusal("A kijelölt kifizetések egyikének kedvezményezettje sem jelenthető be (nincsenek meg a "
                      "személyi adatai), ezért a T1041 bejelentő nem készült el.");
    // The whole content is formatted before the write, so a refusal while formatting leaves no new
    // file.
    const std::string bajtok = imp_bytes(t1041_csoport_imp(bejelento_ceg(ctx), tagok, ma));
    // The count covers the entries written, not the payments selected: five selected with two left
    // out give 3.
    return {exp.write(csoport_fajlnev(exp.path(), ma), bajtok), static_cast<int>(tagok.size())};
}

}  // namespace ber::declarations
