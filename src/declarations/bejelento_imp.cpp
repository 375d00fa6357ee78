/*
 * Builds the registration documents as ImpFajl objects: each sor call adds a line identifier, in
 * most cases a block number, and a text. The inputs are first gathered into plain structs, the
 * employer's from the context and its ini, the person's and the registration's from table rows.
 * The T1041 and T1042E builders then work on these structs alone, so they change neither table nor
 * settings. A T1041 is put together from shared helpers for the header, employer, person and
 * earlier values, and the kind of registration decides which of them run and for which block.
 */
#include "declarations/bejelento_imp.hpp"

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "declarations/forms.hpp"
#include "declarations/values.hpp"
#include "employees/employee_record.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

namespace {

// An empty date as the comparisons of the registration forms see it.
constexpr const char* kBejUresDatum = "18991230";

// Gives comparisons a text for a missing date as well: two empty dates count as equal, while an
// empty and a filled one differ. The substitute is for comparing only; bej_datum_sor leaves an
// empty date out of the document.
std::string bej_datum(const std::optional<Date>& d) { return d ? d->yyyymmdd() : kBejUresDatum; }

// Part k (1..3) of a stored 3 x 20 character name, blanks kept.
std::string bej_nev_resz(const std::string& compound, int k) {
    // Columns count from 1: with 20-character parts, k = 2 gives tol = 21 and the cut runs from 21
    // to 40. A k of 0 would wrap around, since the arithmetic is unsigned.
    const std::size_t tol = static_cast<std::size_t>(k - 1) * kNameSegment + 1;
    return pad_right(columns(compound, tol, tol + kNameSegment - 1), kNameSegment);
}

// The legal code as a whole number ("1101" -> 1101); the text itself when
// it is none (a code typed into an older register by hand).
std::string bej_kod_szam(const std::string& jogv_kod) {
    // Codes that differ only in blanks or leading zeros come out equal, so they do not count as a
    // change of legal title. A code such as "03-M" is not a number and stays as it is.
    const std::string t = trim(jogv_kod);
    if (is_integer_text(t)) return std::to_string(std::stoll(t));
    return t;
}

void bej_fejlec(ImpFajl& doc, std::string_view ny_azon, const std::string& info) {
    doc.ny_azon = std::string(ny_azon);
    doc.info.push_back(info);
}

// These lines belong to the whole document and so carry no block number. The group document uses
// them too, which keeps both T1041 variants alike at the top.
void bej_ceg_sorok(ImpFajl& doc, const BejelentoCeg& ceg, const Date& ma) {
    doc.sor("1904", ceg.nev);
    doc.sor("3066", ceg.adoszam);
    doc.sor("3068", trim(ceg.varos));
    doc.sor("3069", ma.yyyymmdd());
}

// The person block n. The first block of a registration names the country
// of birth and the citizenship in 3158 and 3172; a second block (the new
// registration of a change written as deletion and new registration) and
// the group's blocks carry the marker 3434=1 and the citizenship in 3271.
enum class BejSzemelyBlokk { Elso, Masodik, Csoport };

// Tax id, insurance number, the three names in three parts each and the birth place go into every
// block, whatever its kind. In this function only Masodik writes 3434, and Csoport writes neither
// 3158 nor 3434.
void bej_szemely_sorok(ImpFajl& doc, const BejelentoSzemely& sz, int n, BejSzemelyBlokk fajta) {
    doc.sor("3155", n, trim(sz.adojel));
    doc.sor("3257", n, sz.tajszam);
    doc.sor("3170", n, bej_nev_resz(sz.nev, 1));
    doc.sor("3258", n, bej_nev_resz(sz.nev, 2));
    doc.sor("3261", n, bej_nev_resz(sz.nev, 3));
    doc.sor("3262", n, bej_nev_resz(sz.szul_nev, 1));
    doc.sor("3263", n, bej_nev_resz(sz.szul_nev, 2));
    doc.sor("3264", n, bej_nev_resz(sz.szul_nev, 3));
    doc.sor("3268", n, bej_nev_resz(sz.anyja, 1));
    doc.sor("3269", n, bej_nev_resz(sz.anyja, 2));
    doc.sor("3270", n, bej_nev_resz(sz.anyja, 3));
    doc.sor("3171", n, sz.szul_hely);
    if (fajta == BejSzemelyBlokk::Elso) doc.sor("3158", n, "Magyarország");
    if (fajta == BejSzemelyBlokk::Masodik) doc.sor("3434", n, "1");
    // The birth date is worked out from the tax id and not read from the person's record, so a
    // wrong tax id also gives a wrong date here.
    doc.sor("3157", n, szuletesi_datum(trim(sz.adojel)));
    doc.sor(fajta == BejSzemelyBlokk::Elso ? "3172" : "3271", n, sz.allamp);
}

// A date line, left out for an empty date.
void bej_datum_sor(ImpFajl& doc, const char* azon, int n, const std::optional<Date>& d) {
    if (d) doc.sor(azon, n, d->yyyymmdd());
}

// The earlier registration's values (deletion, change, correction).
void bej_korabbi_sorok(ImpFajl& doc, const BejelentoRekord& k, bool ervenyes_is) {
    bej_datum_sor(doc, "3291", 1, k.kezdete);
    bej_datum_sor(doc, "3295", 1, k.vege);
    // The earlier code goes out as stored, whereas the new one in 3298 passes through
    // bej_kod_szam.
    doc.sor("3297", 1, k.jogv_kod);
    doc.sor("3438", 1, std::to_string(k.feor));
    doc.sor("3301", 1, std::to_string(k.munkaido));
    bej_datum_sor(doc, "3307", 1, k.sz_kezdete);
    bej_datum_sor(doc, "3309", 1, k.sz_vege);
    if (ervenyes_is) bej_datum_sor(doc, "3311", 1, k.ervenyes);
}

// The lines of a change or a correction whose new value differs from the
// earlier one: hours and the suspension.
void bej_eltero_sorok(ImpFajl& doc, const BejelentoRekord& uj, const BejelentoRekord& k) {
    if (uj.munkaido != k.munkaido) doc.sor("3302", 1, std::to_string(uj.munkaido));
    if (bej_datum(uj.sz_kezdete) != bej_datum(k.sz_kezdete)) bej_datum_sor(doc, "3308", 1, uj.sz_kezdete);
    if (bej_datum(uj.sz_vege) != bej_datum(k.sz_vege)) bej_datum_sor(doc, "3310", 1, uj.sz_vege);
    // The effective date is not compared with the earlier one; it is written whenever it is filled
    // in.
    bej_datum_sor(doc, "3312", 1, uj.ervenyes);
}

}  // namespace

// Texts are trimmed and numbers without a value become 0, so the rest of the code tests for 0 or
// an empty string and not for a blank field.
BejelentoRekord BejelentoRekord::olvas(const store::DbfTable& t, std::size_t rec) {
    BejelentoRekord r;
    r.sorszam = int_or_zero(t.number(rec, "sorszam"));
    r.nev = trim(t.text(rec, "nev"));
    r.adojel = trim(t.text(rec, "adojel"));
    r.tipus = trim(t.text(rec, "tipus"));
    r.allapot = trim(t.text(rec, "allapot"));
    r.e_sorszam = int_or_zero(t.number(rec, "e_sorszam"));
    r.ervenyes = employees::stored_date(t, rec, "ervenyes");
    r.kezdete = employees::stored_date(t, rec, "kezdete");
    r.vege = employees::stored_date(t, rec, "vege");
    r.sz_kezdete = employees::stored_date(t, rec, "sz_kezdete");
    r.sz_vege = employees::stored_date(t, rec, "sz_vege");
    r.feor = int_or_zero(t.number(rec, "feor"));
    r.jogv_kod = trim(t.text(rec, "jogv_kod"));
    r.munkaido = int_or_zero(t.number(rec, "munkaido"));
    return r;
}

void BejelentoRekord::ir(store::DbfTable& t, std::size_t rec) const {
    t.set_number(rec, "sorszam", sorszam);
    // The name is cut to the width of the table's own field, so a longer one is shortened before
    // it is stored.
    t.set_text(rec, "nev", char_left(nev, t.field("nev").length));
    t.set_text(rec, "adojel", adojel);
    t.set_text(rec, "tipus", tipus);
    t.set_text(rec, "allapot", allapot);
    t.set_number(rec, "e_sorszam", e_sorszam);
    t.set_date(rec, "ervenyes", ervenyes);
    t.set_date(rec, "kezdete", kezdete);
    t.set_date(rec, "vege", vege);
    t.set_date(rec, "sz_kezdete", sz_kezdete);
    t.set_date(rec, "sz_vege", sz_vege);
    // Values a deletion does not carry stay blank, not 0.
    if (feor) t.set_number(rec, "feor", feor); else t.set_blank(rec, "feor");
    t.set_text(rec, "jogv_kod", jogv_kod);
    if (munkaido) t.set_number(rec, "munkaido", munkaido); else t.set_blank(rec, "munkaido");
}

BejelentoCeg bejelento_ceg(const shell::EmployerContext& ctx) {
    namespace cfg = shell::cfg;
    const shell::IniKep ini(ctx.ini());
    BejelentoCeg c;
    c.nev = ctx.ceg_nev;
    c.adoszam = ctx.ceg_adoszam;
    c.varos = trim(ini.ini_beolvas(cfg::kCegAdatok, cfg::kVaros));
    c.ev_adojel = ini.ini_beolvas(cfg::kEgyeniVall, "ev_adójel");
    c.ugyintezo_nev = ini.ini_beolvas(cfg::kUgyintezo, "név");
    c.ugyintezo_telefon = ini.ini_beolvas(cfg::kUgyintezo, "telefon");
    return c;
}

// The three names are taken raw because bej_nev_resz cuts them by column. If the first part were
// blank, trimming would move the second part from column 21 to column 1 and into the wrong line.
BejelentoSzemely bejelento_szemely(const store::DbfTable& sz, std::size_t r) {
    BejelentoSzemely s;
    s.adojel = trim(sz.text(r, "adojel"));
    s.tajszam = trim(sz.text(r, "tajszam"));
    s.nev = sz.raw_text(r, "nev");
    s.szul_nev = sz.raw_text(r, "szul_nev");
    s.anyja = sz.raw_text(r, "anyja");
    s.szul_hely = trim(sz.text(r, "szul_hely"));
    s.allamp = trim(sz.text(r, "allamp"));
    return s;
}

ImpFajl t1041_imp(const BejelentoCeg& ceg, const BejelentoSzemely& sz, const BejelentoRekord& uj,
                  const std::optional<BejelentoRekord>& korabbi, const Date& ma) {
    ImpFajl doc;
    bej_fejlec(doc, kNyAzonT1041, uj.nev);
    bej_ceg_sorok(doc, ceg, ma);
    bej_szemely_sorok(doc, sz, 1, BejSzemelyBlokk::Elso);

    // A registration refers to nothing: its earlier values are its own.
    const BejelentoRekord& k = korabbi ? *korabbi : uj;
    // A local copy, because the kind may be switched below while the record keeps its own. "K"
    // exists only inside this function: 3202 receives T, U, V or H. Without an earlier
    // registration k is uj itself, so a "V" finds no difference and stays a "V".
    std::string jelleg = uj.allapot;
    // A change of the start date or of the legal title cannot be reported
    // as a change: the earlier registration is deleted and a new one made.
    if (jelleg == "V" &&
        (bej_datum(k.kezdete) != bej_datum(uj.kezdete) || bej_kod_szam(k.jogv_kod) != bej_kod_szam(uj.jogv_kod)))
        jelleg = "K";

    // Number of the block that receives the new registration. Example: a "V" moving the start from
    // 20240101 to 20240201 writes T with the earlier values in block 1, then repeats the person
    // and writes U with the new values in block 2.
    int n = 1;
    if (jelleg == "T" || jelleg == "K") {
        doc.sor("3202", 1, "T");
        bej_korabbi_sorok(doc, k, false);
        if (jelleg == "K") {
            n = 2;
            bej_szemely_sorok(doc, sz, 2, BejSzemelyBlokk::Masodik);
            jelleg = "U";
        }
    }
    // Must stay a separate if and not an else of the branch above: a "K" has just become "U" and
    // has to come through here with n = 2. A plain "T" matches none of these branches and ends
    // with its earlier values.
    if (jelleg == "U") {
        doc.sor("3202", n, "U");
        bej_datum_sor(doc, "3292", n, uj.kezdete);
        bej_datum_sor(doc, "3296", n, uj.vege);
        doc.sor("3298", n, bej_kod_szam(uj.jogv_kod));
        doc.sor("3300", n, std::to_string(uj.feor));
        doc.sor("3302", n, std::to_string(uj.munkaido));
        doc.sor("4000", n, "1");
    } else if (jelleg == "V") {
        doc.sor("3202", 1, "V");
        bej_korabbi_sorok(doc, k, true);
        // A changed end is reported here, but start and legal title need no lines: had either
        // differed, the "V" would have become a "K".
        if (bej_datum(uj.vege) != bej_datum(k.vege)) bej_datum_sor(doc, "3296", 1, uj.vege);
        doc.sor("3300", 1, std::to_string(uj.feor));
        bej_eltero_sorok(doc, uj, k);
    } else if (jelleg == "H") {
        // A correction restates the new start, end, legal title and FEOR whether or not they
        // differ; only hours and suspension dates are compared with the earlier ones.
        doc.sor("3202", 1, "H");
        bej_korabbi_sorok(doc, k, true);
        bej_datum_sor(doc, "3292", 1, uj.kezdete);
        bej_datum_sor(doc, "3296", 1, uj.vege);
        doc.sor("3298", 1, bej_kod_szam(uj.jogv_kod));
        doc.sor("3300", 1, std::to_string(uj.feor));
        doc.sor("4000", 1, "1");
        bej_eltero_sorok(doc, uj, k);
    }
    return doc;
}

ImpFajl t1042e_imp(const BejelentoCeg& ceg, const BejelentoSzemely& sz, const BejelentoRekord& uj,
                   const std::optional<BejelentoRekord>& korabbi) {
    ImpFajl doc;
    bej_fejlec(doc, kNyAzonT1042E, uj.nev);
    doc.sor("3497", ceg.adoszam);
    doc.sor("3495", ceg.ev_adojel);
    doc.sor("1913", ceg.ugyintezo_nev);
    doc.sor("3454", ceg.ugyintezo_telefon);
    doc.sor("3650", 1, trim(sz.adojel));
    doc.sor("3257", 1, sz.tajszam);
    doc.sor("3155", 1, teljes_nev(sz.nev));
    doc.sor("3202", 1, uj.allapot);
    std::string munka = uj.jogv_kod;
    // A record without its own kind of work, as a deletion may be, takes it from the registration
    // it refers to. Only the first two characters go out, "03-M" becoming "03".
    if (munka.empty() && korabbi) munka = korabbi->jogv_kod;
    doc.sor("3646", 1, char_left(munka, 2));
    bej_datum_sor(doc, "3647", 1, uj.kezdete);
    doc.sor("3648", 1, std::to_string(uj.munkaido));
    return doc;
}

ImpFajl t1041_csoport_imp(const BejelentoCeg& ceg, const std::vector<CsoportTag>& tagok, const Date& ma) {
    ImpFajl doc;
    bej_fejlec(doc, kNyAzonT1041, "");
    bej_ceg_sorok(doc, ceg, ma);
    int n = 0;
    for (const auto& t : tagok) {
        // Blocks are numbered from 1 without gaps, in the order of tagok. An empty list gives a
        // document with only the header and the employer's lines, so the caller has to rule that
        // out.
        ++n;
        bej_szemely_sorok(doc, t.szemely, n, BejSzemelyBlokk::Csoport);
        doc.sor("3202", n, "U");
        bej_datum_sor(doc, "3292", n, t.kezd);
        bej_datum_sor(doc, "3296", n, t.veg);
        doc.sor("3298", n, "1202");
        doc.sor("4000", n, "1");
    }
    return doc;
}

}  // namespace ber::declarations
