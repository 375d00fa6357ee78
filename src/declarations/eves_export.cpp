/*
 * Builds the yearly data sheet and the annual certificate as line import files and lists the
 * persons who can be chosen for each. A run indexes the year's stored blocks and occasional
 * payments once, then takes the chosen tax ids one by one: it reads the person's data, sums the
 * year, builds the document in memory and writes its bytes. Both builders draw on the same totals
 * and helper functions but number their fields differently. A Refusal raised while a document is
 * being built costs only that person's file, while an error in writing leaves the loop and ends
 * the run.
 */
#include "declarations/eves_export.hpp"

#include <algorithm>
#include <set>
#include <span>

#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "declarations/export_directory.hpp"
#include "declarations/forms.hpp"
#include "declarations/values.hpp"
#include "employees/employee_record.hpp"
#include "shell/config_keys.hpp"

namespace ber::declarations {

namespace {

namespace cfg = shell::cfg;
using ertek::ft;

// A cell of a yearly table that has a field: its field number and total.
struct EvesMezo {
    // Kept as text because it is written as it stands and eves_sorok compares it with "23707". One
    // total may stand under several numbers: the data sheet writes onallo_brutto as both 2187 and
    // 27508.
    const char* kod;
    Forint EvesOsszesites::*osszeg;  // nullptr: always 0
};

// The data sheet's yearly table, in row order and within a row by column
// (the row and column of each cell in the comment).
constexpr EvesMezo kAdatlapEves[] = {
    {"1794", &EvesOsszesites::statisztikai_ber},       // 1 D
    {"1799", &EvesOsszesites::egyeb_jovedelem},        // 5 D
    {"2185", &EvesOsszesites::nem_onallo_brutto},      // 6 B
    {"2171", &EvesOsszesites::nem_onallo_koltseg},     // 6 C
    {"2187", &EvesOsszesites::onallo_brutto},          // 7 B
    {"2173", &EvesOsszesites::onallo_koltseg},         // 7 C
    {"27508", &EvesOsszesites::onallo_brutto},         // 12 B
    {"27509", &EvesOsszesites::onallo_koltseg},        // 12 C
    {"27487", &EvesOsszesites::szja_levonas},          // 19 D
    {"2693", &EvesOsszesites::osztalek_brutto},        // 21 A
    {"19256", &EvesOsszesites::osztalek_alap},         // 21 B
    {"19242", &EvesOsszesites::osztalek_szja},         // 21 C
    {"2676", &EvesOsszesites::osztalek_szja},          // 21 D
    {"27565", &EvesOsszesites::kedv30},                // 26 D
    {"27581", &EvesOsszesites::anya3_negyedev},        // 28 D
    {"27511", &EvesOsszesites::anya4_szja_alap},       // 29 D
    {"27529", &EvesOsszesites::kedv25},                // 34 D
    {"23727", &EvesOsszesites::fogyatekos},            // 35 D
    {"224", &EvesOsszesites::elso_hazas},              // 36 D
    {"23707", &EvesOsszesites::csaladi},               // 37 D, followed by 23725
    {"27734", &EvesOsszesites::szocho_alap_negyedev},  // 41 C
    {"27735", &EvesOsszesites::szocho_negyedev},       // 41 D
};

// The certificate's yearly table.
constexpr EvesMezo kM30Eves[] = {
    {"1794", &EvesOsszesites::statisztikai_ber},       // 1 D
    {"1799", &EvesOsszesites::egyeb_jovedelem},        // 5 D
    {"2185", &EvesOsszesites::nem_onallo_brutto},      // 6 B
    {"2171", &EvesOsszesites::nem_onallo_koltseg},     // 6 C
    {"1800", nullptr},                                 // 6 D
    {"2187", &EvesOsszesites::onallo_brutto},          // 7 B
    {"2173", &EvesOsszesites::onallo_koltseg},         // 7 C
    {"1803", nullptr},                                 // 7 D
    {"30403", &EvesOsszesites::szja_levonas},          // 19 D
    {"2693", &EvesOsszesites::osztalek_brutto},        // 21 A
    {"30372", &EvesOsszesites::osztalek_alap},         // 21 B
    {"19242", &EvesOsszesites::osztalek_szja},         // 21 C
    {"2676", &EvesOsszesites::osztalek_szja},          // 21 D
    {"27570", &EvesOsszesites::anya3_negyedev},        // 26 D
    {"27511", &EvesOsszesites::anya4_szja_alap},       // 27 D
    {"30457", &EvesOsszesites::kedv25},                // 32 D
    {"30613", &EvesOsszesites::kedv30},                // 33 D
    {"30456", &EvesOsszesites::fogyatekos},            // 34 D
    {"30374", &EvesOsszesites::elso_hazas},            // 35 D
    {"30365", &EvesOsszesites::csaladi},               // 36 D
    {"30692", &EvesOsszesites::szocho_alap_negyedev},  // 40 D
    {"30690", &EvesOsszesites::szocho_alap_negyedev},  // 42 C
    {"30691", &EvesOsszesites::szocho_negyedev},       // 42 D
};

// For field numbers computed from the month; the yearly tables hold theirs as text.
std::string mezo(int kod) { return std::to_string(kod); }

// The employer's postcode and address line from [CEG ADATOK].
struct CegCim {
    // `cim` already begins with the town; `varos` is kept apart because both forms also write it
    // in a line of its own near the date.
    std::string irsz, cim, varos;
};

// Parts missing from the settings leave no gap, since osszefuz trims each one and drops the empty
// ones: "Pécs", "Fő", "", "5" gives "Pécs Fő 5".
CegCim ceg_cim(const shell::IniKep& ini) {
    CegCim c;
    c.irsz = trim(ini.ini_beolvas(cfg::kCegAdatok, cfg::kIrSzam));
    c.varos = trim(ini.ini_beolvas(cfg::kCegAdatok, cfg::kVaros));
    c.cim = ertek::osszefuz({c.varos, ini.ini_beolvas(cfg::kCegAdatok, cfg::kKozterNev),
                             ini.ini_beolvas(cfg::kCegAdatok, cfg::kKozterJelleg),
                             ini.ini_beolvas(cfg::kCegAdatok, cfg::kHazszam)});
    return c;
}

// The person's address after the postcode: town, street, kind, house
// number, floor and door, single blanks.
std::string lakcim(const AddressParts& c) {
    // A person without floor or door simply gets a shorter line, with no trailing blanks.
    return ertek::osszefuz({c.varos, c.kozter_nev, c.kozter_jelleg, c.hazszam, c.emelet, c.ajto});
}

// Takes the raw text because m30_fajl cuts the name by column position, and removing leading
// blanks would shift the parts.
std::string stored(const BevallasFutas& f, const SzemelyAdat& sz, const char* mezo) {
    return f.szemely_tabla->raw_text(sz.rekord, mezo);
}

// Writes a line for each row of the table, zero totals included. `sz` is given only for the form
// that has field 23725; with nullptr that line is left out. Any stored value other than "T", a
// blank one too, is written as the person's own claim (2).
void eves_sorok(ImpFajl& doc, const EvesOsszesites& o, std::span<const EvesMezo> tabla, const SzemelyAdat* sz) {
    for (const auto& m : tabla) {
        doc.sor(m.kod, ft(m.osszeg ? o.*(m.osszeg) : 0));
        // The family allowance's claim: shared (1) or the person's own (2).
        if (sz && std::string_view(m.kod) == "23707") doc.sor("23725", trim(sz->d.csaladi) == "T" ? "1" : "2");
    }
}

// The monthly contribution table: per month the TB base, the TB, the
// allowance (as a positive amount) at `elso` + 3 x (m - 1) and the two after
// it, and the TB net of the allowance at `netto` + (m - 1).
void tb_sorok(ImpFajl& doc, const EvesOsszesites& o, int elso, int netto) {
    // With `elso` 23616 and `netto` 23708, February (k = 3) fills 23619, 23620 and 23621, and its
    // net amount goes to 23709. December ends the two runs at 23651 and 23719.
    for (int m = 1; m <= 12; ++m) {
        const auto& h = o.honapok[static_cast<std::size_t>(m - 1)];
        const int k = 3 * (m - 1);
        doc.sor(mezo(elso + k), ft(h.tb_alap));
        doc.sor(mezo(elso + 1 + k), ft(h.tb));
        // tb_kedv is stored negative, so it is negated for its own line but added for the net: tb
        // 1850 and tb_kedv -500 are written as 1850, 500 and 1350.
        doc.sor(mezo(elso + 2 + k), ft(-h.tb_kedv));
        doc.sor(mezo(netto + m - 1), ft(h.tb + h.tb_kedv));
    }
}

std::string teljes(const SzemelyAdat& sz) { return ertek::teljes_nev(sz.d.nev); }

}  // namespace

// `o` must hold the totals of the same person as `sz`. An empty year is not noticed here and would
// give a form full of zeros; eves_export tests van_adat() first.
ImpFajl adatlap_fajl(const BevallasFutas& f, const SzemelyAdat& sz, const EvesOsszesites& o, const Date& ma) {
    const auto& d = sz.d;
    const CegCim ceg = ceg_cim(f.ini);
    ImpFajl doc;
    doc.ny_azon = std::string(kNyAzonAdatlap);
    // Only the family name and the first given name go here, two blanks apart; the second given
    // name appears in field 1941.
    doc.info = {trim(d.nev.csaladi) + "  " + trim(d.nev.utonev1), ""};
    // The employer's name as it is: a line import file carries text
    // without character references.
    doc.sor("1937", f.ctx.ceg_nev);
    doc.sor("1940", f.ctx.ceg_adoszam);
    doc.sor("1938", ceg.irsz);
    doc.sor("1939", ceg.cim);
    // The outer trim removes the blanks that a missing title or second given name leaves at the
    // ends: no title, "Kiss", "Anna" and no second name give "Kiss  Anna".
    doc.sor("1941", trim(trim(d.titulus) + " " + trim(d.nev.csaladi) + "  " + trim(d.nev.utonev1) + "  " +
                         trim(d.nev.utonev2)));
    doc.sor("1944", trim(d.adojel));
    // The date of birth is worked out from the tax id, not read from the person's record.
    doc.sor("1945", szuletesi_datum(trim(d.adojel)));
    doc.sor("1946", trim(d.szul_hely));
    doc.sor("1947", trim(d.cime.irsz));
    doc.sor("1948", lakcim(d.cime));
    // Without a leaving date the line is left out altogether, so no empty date gets into the file.
    if (d.kilepes) doc.sor("2087", d.kilepes->yyyymmdd());
    doc.sor("1953", "N");

    eves_sorok(doc, o, kAdatlapEves, &sz);
    for (int m = 1; m <= 12; ++m) {
        const auto& h = o.honapok[static_cast<std::size_t>(m - 1)];
        // Three consecutive numbers per month, then three separate runs with one number per month.
        // March (k = 6) fills 27649 to 27651, and 27681, 27697 and 27710.
        const int k = 3 * (m - 1);
        doc.sor(mezo(27643 + k), ft(h.szja_alap));
        // The bases of all five allowances in one amount, added with the same rounding step as the
        // totals themselves.
        Forint alap = 0;
        for (Forint a : {h.alap25, h.alap30, h.alap_anya2, h.alap_anya3, h.alap_anya4})
            alap = forint_gyujtes(alap, static_cast<double>(a));
        doc.sor(mezo(27644 + k), ft(alap));
        // Monthly allowance amounts keep the sign they are stored with, whereas the yearly kedv30
        // adds up absolute values and also takes in the occasional payments. The months therefore
        // need not add up to the yearly line.
        doc.sor(mezo(27645 + k), ft(h.osszeg30));
        doc.sor(mezo(27679 + m - 1), ft(h.anya2));
        doc.sor(mezo(27695 + m - 1), ft(h.anya3));
        doc.sor(mezo(27708 + m - 1), ft(h.anya4));
    }
    tb_sorok(doc, o, 23616, 23708);
    if (!ceg.varos.empty()) doc.sor("27584", ceg.varos);
    doc.sor("27585", ma.yyyymmdd());
    return doc;
}

// Has the same preconditions as adatlap_fajl, but writes the person's own name and birth name in
// separate fields cut from the stored 20-character columns.
ImpFajl m30_fajl(const BevallasFutas& f, const SzemelyAdat& sz, const EvesOsszesites& o, const Date& ma) {
    const auto& d = sz.d;
    const CegCim ceg = ceg_cim(f.ini);
    const std::string nev = stored(f, sz, "nev");
    ImpFajl doc;
    doc.ny_azon = std::string(kNyAzonM30);
    doc.info = {teljes(sz)};
    doc.sor("1778", f.ctx.ceg_nev);
    doc.sor("1781", f.ctx.ceg_adoszam);
    doc.sor("1779", ceg.irsz);
    doc.sor("1780", ceg.cim);
    doc.sor("1785", trim(d.adojel));
    doc.sor("23601", trim(d.titulus));
    // The family name and the given names as the name fields store them.
    doc.sor("1782", columns(nev, 1, 20));
    doc.sor("23603", columns(nev, 21, 40) + " " + columns(nev, 41, 60));
    doc.sor("1783", columns(sz.szul_nev, 1, 20));
    doc.sor("19271", columns(sz.szul_nev, 21, 40) + " " + columns(sz.szul_nev, 41, 60));
    doc.sor("1786", szuletesi_datum(trim(d.adojel)));
    doc.sor("1787", trim(d.szul_hely));
    // The mother's name has a single field, so its three stored parts are joined with single
    // blanks.
    doc.sor("1784", ertek::teljes_nev(split_name(sz.anyja)));
    doc.sor("1788", trim(d.cime.irsz));
    doc.sor("1789", lakcim(d.cime));
    doc.sor("1933", "N");

    eves_sorok(doc, o, kM30Eves, nullptr);
    for (int m = 1; m <= 12; ++m) {
        const auto& h = o.honapok[static_cast<std::size_t>(m - 1)];
        // 23616 and 23708 start the contribution table on the data sheet, but here they start the
        // monthly tax bases and the anya4 amounts. A field number is therefore meaningful only
        // together with its form, and this form's contribution table starts at 30632.
        const int k = 3 * (m - 1);
        doc.sor(mezo(23616 + k), ft(h.szja_alap));
        // Four bases on this form: alap_anya2 is not among them, and no line here carries anya2.
        Forint alap = 0;
        for (Forint a : {h.alap25, h.alap30, h.alap_anya3, h.alap_anya4})
            alap = forint_gyujtes(alap, static_cast<double>(a));
        doc.sor(mezo(23617 + k), ft(alap));
        // Field 23618 + k is written for the last quarter only, the same months that
        // anya3_negyedev sums: 23645, 23648 and 23651.
        if (m >= 10) doc.sor(mezo(23618 + k), ft(h.anya3));
        doc.sor(mezo(23708 + m - 1), ft(h.anya4));
        doc.sor(mezo(30694 + m - 1), ft(h.osszeg25));
        doc.sor(mezo(30707 + m - 1), ft(h.osszeg30));
    }
    tb_sorok(doc, o, 30632, 30668);
    if (!ceg.varos.empty()) doc.sor("30687", ceg.varos);
    doc.sor("30686", ma.yyyymmdd());
    return doc;
}

namespace {

// Shared by the certificate's choices and the run, so both start from the same payments.
std::vector<occasional::EsetiRekord> ev_kifizetesei(shell::EmployerContext& ctx) {
    occasional::EsetiSzuro szuro;
    szuro.toroltek = false;
    return occasional::eseti_rekordok(ctx, szuro);
}

// The person table's records in table order as choices, each tax id once,
// those `valaszthato` accepts.
template <class Pred>
std::vector<EvesJelolt> jeloltek(shell::EmployerContext& ctx, Pred valaszthato) {
    // A missing person table gives an empty list, not an error.
    std::vector<EvesJelolt> out;
    const store::DbfTable* sz = ctx.data->table_if_exists(employees::kSzemelyFile);
    if (!sz) return out;
    std::set<std::string> volt;
    for (const auto r : sz->live()) {
        const std::string adojel = trim(sz->text(r, "adojel"));
        if (adojel.empty() || volt.count(adojel)) continue;
        // A rejected record is not entered in `volt`, so a later record of the same tax id can
        // still qualify. If the first has type 0 and the second type 21, the data sheet's list
        // shows the person with the second record's name.
        if (!valaszthato(adojel, int_or_zero(sz->number(r, "alkalmaz")))) continue;
        volt.insert(adojel);
        out.push_back({adojel, ertek::teljes_nev(split_name(sz->raw_text(r, "nev")))});
    }
    return out;
}

}  // namespace

std::vector<EvesJelolt> adatlap_jeloltek(shell::EmployerContext& ctx) {
    return jeloltek(ctx, [](const std::string&, int alkalmaz) { return alkalmaz > 0; });
}

std::vector<EvesJelolt> m30_jeloltek(shell::EmployerContext& ctx) {
    // Payments are not put through igazolasba_szamit here, so a person whose payments are all of
    // type "06" may be offered; the run then reports that there is nothing to write.
    std::set<std::string> fizetettek;
    for (const auto& e : ev_kifizetesei(ctx)) fizetettek.insert(trim(e.adojel));
    // Any type other than 0 is enough here, even a negative one, while the data sheet asks for one
    // above 0.
    return jeloltek(ctx, [&](const std::string& adojel, int alkalmaz) {
        return alkalmaz != 0 || fizetettek.count(adojel) > 0;
    });
}

std::vector<std::filesystem::path> EvesExport::importalando() const {
    if (lista) return {*lista};
    return fajlok;
}

EvesExport eves_export(shell::EmployerContext& ctx, EvesNyomtatvany ny, const std::vector<std::string>& adojelek,
                       Messenger& msg, const Date& ma) {
    const ExportDirectory dir = ExportDirectory::open(ctx.nav_export_konyvtar);
    const bool adatlap = ny == EvesNyomtatvany::Adatlap;
    const char* nyomtatvany = adatlap ? "az adatlap" : "az M30-as igazolás";

    // Trimmed before comparing, so " A", "B", "A" becomes "A", "B". The size of this list later
    // decides whether a list file is written.
    std::vector<std::string> valasztott;
    for (const auto& a : adojelek) {
        const std::string t = trim(a);
        if (std::find(valasztott.begin(), valasztott.end(), t) == valasztott.end()) valasztott.push_back(t);
    }

    // `f` has to outlive `forras`, which keeps pointers to its stored blocks and tables; declaring
    // it first ensures that.
    BevallasFutas f(ctx);
    const EvesForras forras(f, ev_kifizetesei(ctx));
    EvesExport out;
    for (const auto& adojel : valasztott) {
        const auto rec = f.szemely(adojel);
        if (!rec) {
            msg.warning("A(z) " + adojel + " adóazonosító jelű személy nincs a dolgozók között, " + nyomtatvany +
                        " nem készült.");
            continue;
        }
        const SzemelyAdat sz = szemely_adat(*f.szemely_tabla, *rec);
        const std::string nev = teljes(sz);
        std::string fajlnev, bajtok;
        // File name, totals and bytes are all made inside the try, before anything is written, so
        // a refused person leaves no partial file behind.
        try {
            fajlnev = adatlap ? adatlap_fajlnev(adojel, nev) : m30_fajlnev(adojel, nev);
            const EvesOsszesites o = forras.osszesites(adojel);
            // Tests the number of blocks and payments, not the amounts: a year whose totals come
            // to zero still gets its file.
            if (!o.van_adat()) {
                msg.warning(nev + ": " + std::to_string(ctx.ev()) +
                            ". évben nincs tárolt bérszámfejtése és eseti kifizetése, " + nyomtatvany + " nem készült.");
                continue;
            }
            bajtok = imp_bytes(adatlap ? adatlap_fajl(f, sz, o, ma) : m30_fajl(f, sz, o, ma));
        } catch (const Refusal& e) {
            msg.warning(nev + ": " + e.what() + " (" + nyomtatvany + " nem készült)");
            continue;
        }
        // Outside the try on purpose of scope: an error in writing is not turned into a warning
        // for one person. The two lists grow together, so equal positions belong to the same
        // person.
        out.fajlok.push_back(dir.write(fajlnev, bajtok));
        out.feldolgozott.push_back(nev);
    }
    // The certificates of several persons go to the import as one list.
    if (!adatlap && valasztott.size() >= 2 && !out.fajlok.empty()) {
        // The test counts the persons chosen, not the files written: with two chosen and one
        // skipped, the list is still made and holds one path. Each path ends with CR LF, the last
        // one too.
        std::string lista;
        for (const auto& p : out.fajlok) lista += p.string() + "\r\n";
        out.lista = dir.write(kListaFajlnev, lista);
    }
    return out;
}

}  // namespace ber::declarations
