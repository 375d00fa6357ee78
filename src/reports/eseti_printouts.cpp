/*
 * Turns payment records into two paper documents, a voucher per payment and a yearly certificate
 * per person. Data flows one way: the wrappers at the end resolve sequence numbers or tax ids to
 * table records, the gathering functions copy the fields into plain structs, and the drawing code
 * works from those structs alone. The lookups, and the Refusals raised here, come before the PDF
 * or the first print job is started, so a bad choice leaves no half-finished output. Drawing
 * positions are fractions of the surface's width and height, with a running y carried from block
 * to block.
 */
#include "reports/eseti_printouts.hpp"

#include <QFont>
#include <QPageLayout>
#include <algorithm>
#include <cstdio>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "shell/config_keys.hpp"
#include "store/catalogue.hpp"

namespace ber::reports {

namespace fs = std::filesystem;
namespace cfg = shell::cfg;

namespace {

constexpr const char* kTeaor = "TEAOR";

// A field the table does not have counts as 0, so a table lacking one of the columns still prints.
// The callers therefore cannot tell a missing column from a stored zero.
Forint osszeg(const store::DbfTable& t, std::size_t r, const char* mezo) {
    return t.has_field(mezo) ? rnd_forint(t.number(r, mezo)) : 0;
}

// Trimming matters for the one-letter codes compared below ("T", "O", "M", "N"): padding around
// the stored letter would make the comparison fail. A missing field reads as empty and so matches
// none of them.
std::string szoveg(const store::DbfTable& t, std::size_t r, const char* mezo) {
    return t.has_field(mezo) ? trim(t.text(r, mezo)) : std::string();
}

// 5 March 2026 gives "2026.03.05", "26.03.05" or "03.05". The buffer outlives the snprintf only
// until the return, which copies it into a string.
std::string datum_szoveg(const Date& d, DatumForma forma) {
    char b[32];
    switch (forma) {
        case DatumForma::Teljes: std::snprintf(b, sizeof b, "%04d.%02d.%02d", d.year, d.month, d.day); break;
        case DatumForma::Rovid: std::snprintf(b, sizeof b, "%02d.%02d.%02d", d.year % 100, d.month, d.day); break;
        case DatumForma::HoNap: std::snprintf(b, sizeof b, "%02d.%02d", d.month, d.day); break;
    }
    return b;
}

// Without a "tipus" field no payment counts as deleted, since szoveg then gives an empty text.
bool torolt(const store::DbfTable& t, std::size_t r) { return szoveg(t, r, "tipus") == "T"; }

// Words joined by single blanks, the empty ones left out.
std::string osszefuz(std::initializer_list<std::string> reszek) {
    std::string out;
    for (const auto& s : reszek) {
        const std::string t = trim(s);
        if (t.empty()) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

// An amount as printed: thousands grouped.
std::string szam(Forint v) { return forint_tagolt(v); }
std::string ft(Forint v) { return forint_tagolt(v) + " Ft."; }
// What the payee pays shows with a minus sign once it is at least 1 forint.
std::string levont(Forint v) { return v >= 1 ? ft(-v) : ft(v); }

// Changes the slant on a copy of the current font and sets that back, so the face, size and weight
// chosen by the last betu call stay in force.
void dolt(Vaszon& v, bool on) {
    QFont f = v.font();
    f.setItalic(on);
    v.font(f);
}

void alahuzott(Vaszon& v, bool on) {
    QFont f = v.font();
    f.setUnderline(on);
    v.font(f);
}

// Must run before anything else that uses ctx.data: it is the one place here that turns a missing
// employer or table into a Refusal. The reference points to the table held by the employer's data
// and is not a copy.
const store::DbfTable& eseti_tabla(const shell::EmployerContext& ctx) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    const std::string nev = eseti_fajl(ctx);
    const store::DbfTable* t = ctx.data->table_if_exists(nev);
    if (!t) throw Refusal("Nincs eseti kifizetés: a(z) " + nev + " tábla nem található.");
    return *t;
}

// Dereferences ctx.data without a test, so call eseti_tabla first, as both gatherers do. A null
// result is allowed and is passed on to karton_fej, which handles it.
const store::DbfTable* szemely_tabla(const shell::EmployerContext& ctx) {
    return ctx.data->table_if_exists(store::table_file(store::TableId::Szemely, ctx.ev_rovid));
}

// The payment records of the chosen sequence numbers, in the order chosen.
std::vector<std::size_t> kifizetesek(const store::DbfTable& eseti, const std::vector<int>& sorszamok) {
    // A number listed twice yields its record twice, and so two vouchers. The first unknown number
    // ends the whole request, even when the others exist.
    std::vector<std::size_t> out;
    for (int s : sorszamok) {
        const auto r = eseti.locate({{"sorszam", static_cast<double>(s)}});
        if (!r) throw Refusal("Nincs " + std::to_string(s) + " sorszámú eseti kifizetés.");
        out.push_back(*r);
    }
    return out;
}

// The accepted value is later handed to ordered() as the sort field, so the list has to be checked
// before that call. Comparing with a std::string compares the characters, not the pointers held in
// the array.
void rend_ellenorzes(const std::string& rend) {
    if (std::find(kIgazolasRendek.begin(), kIgazolasRendek.end(), rend) == kIgazolasRendek.end())
        throw Refusal("Ismeretlen sorrend: " + rend + " (nev, sorszam, veg vagy adojel lehet).");
}

}  // namespace

// ---- Gathering ------------------------------------------------------------------

std::string eseti_datum(const store::DbfTable& eseti, std::size_t rec, const char* mezo, DatumForma forma) {
    // A missing field and an empty date both come back as empty text, which the callers use as the
    // sign that there is no date.
    if (!eseti.has_field(mezo)) return {};
    const auto d = employees::stored_date(eseti, rec, mezo);
    return d ? datum_szoveg(*d, forma) : std::string();
}

// The payment's own data is filled in first and the employee's afterwards, so the early return
// below still leaves a usable header. The warning is issued on each call: three vouchers of one
// person who is not in the employee table give three warnings.
KartonFej karton_fej(const store::DbfTable& eseti, std::size_t rec, const store::DbfTable* szemely, bool igazolas,
                     Messenger& msg) {
    KartonFej f;
    // The name is stored already joined (the name parts trimmed, single
    // blanks between): it is printed as it is, never cut at a fixed column.
    f.nev = Magyarkod(szoveg(eseti, rec, "nev"));
    // Kept in its stored form beside the Magyarkod result, because both the date of birth and the
    // employee lookup work from the stored text.
    const std::string adojel = szoveg(eseti, rec, "adojel");
    f.adojel = Magyarkod(adojel);
    if (igazolas)
        if (const auto d = szuletesi_datum_adojelbol(adojel)) f.szul_ido = datum_szoveg(*d, DatumForma::Teljes);

    std::optional<std::size_t> sz;
    // A blank tax id is not looked up, as it could match an employee record whose tax id is blank
    // too and print a stranger's data.
    if (szemely && !adojel.empty()) sz = szemely->locate({{"adojel", adojel}});
    if (!sz) {
        msg.warning(kHianyzoSzemelyiAdatok);
        return f;
    }
    f.szul_nev = Magyarkod(jonev(szemely->raw_text(*sz, "szul_nev")));
    if (igazolas) f.anyja = Magyarkod(jonev(szemely->raw_text(*sz, "anyja")));
    f.szul_hely = Magyarkod(trim(szemely->text(*sz, "szul_hely")));
    const AddressParts c = split_address(szemely->raw_text(*sz, "cime"));
    f.cim1 = Magyarkod(osszefuz({c.irsz, c.varos}));
    // osszefuz drops the empty parts, so an address without floor and door ends after the house
    // number with no stray blanks.
    f.cim2 = Magyarkod(osszefuz({c.kozter_nev, c.kozter_jelleg, c.hazszam, c.emelet, c.ajto}));
    return f;
}

// Copies the amounts as stored; none of them is recalculated here. Only the texts that depend on
// several fields or on the cost centre list are worked out.
EsetiBizonylat eseti_bizonylat(const store::DbfTable& t, std::size_t r,
                               const std::vector<employees::HelyTetel>& koltseghelyek) {
    EsetiBizonylat b;
    b.sorszam = std::to_string(osszeg(t, r, "sorszam"));
    b.kifizetes = eseti_datum(t, r, "kifizetes", DatumForma::Teljes);
    const std::string kezd = eseti_datum(t, r, "kezd", DatumForma::Teljes),
                      veg = eseti_datum(t, r, "veg", DatumForma::Teljes);
    // With one date missing its side stays blank, as in " - 2026.03.31"; with both missing the
    // text is empty instead of a lone dash.
    if (!kezd.empty() || !veg.empty()) b.idotartam = kezd + " - " + veg;
    b.brutto = osszeg(t, r, "brutto");
    b.a_koltseg = osszeg(t, r, "a_koltseg");
    b.am_koltseg = osszeg(t, r, "am_koltseg");
    b.adoalap = osszeg(t, r, "adoalap");
    b.nyugdij = osszeg(t, r, "nyugdij");
    b.szoc_hoz = osszeg(t, r, "szoc_hoz");
    b.kiva = osszeg(t, r, "kiva");
    b.eu_jar = osszeg(t, r, "eu_jar");
    b.tbjar = osszeg(t, r, "tbjar");
    b.szja = osszeg(t, r, "szja");
    b.kozteher = osszeg(t, r, "kozteher");
    b.kedv_25 = osszeg(t, r, "kedv_25");
    b.kedv_30 = osszeg(t, r, "kedv_30");
    b.levonas = osszeg(t, r, "levonas");
    b.netto = osszeg(t, r, "netto");
    b.lev_megnev = Magyarkod(szoveg(t, r, "lev_megnev"));

    const std::string kh = szoveg(t, r, "koltsegh");
    // std::stoi throws on text that is not a number, hence the test before it. A payment without a
    // cost centre, or with a number not in the list, leaves the name empty.
    if (is_integer_text(kh)) {
        const int szam = std::stoi(kh);
        for (const auto& h : koltseghelyek)
            if (h.szam == szam) {
                b.koltseghely = Magyarkod(trim(h.megnevezes));
                break;
            }
    }
    const std::string adotipus = szoveg(t, r, "adotipus");
    // Takes the part before the first semicolon: "90;15" gives "90". Without a semicolon find
    // returns npos and substr keeps the whole text; an empty field gives an empty percentage,
    // which the voucher then leaves out.
    b.adoalap_szazalek = trim(adotipus.substr(0, adotipus.find(';')));
    // The order decides when several conditions hold: "O" in onallo wins over a public burden, and
    // osszevon is looked at only when neither applies. The test for "Ö" compares bytes, so it
    // relies on the table text having the same encoding as this literal.
    if (szoveg(t, r, "onallo") == "O") b.adozas_modja = "Különadózó osztalék";
    else if (b.kozteher > 0) b.adozas_modja = "Egyszerűsített foglalkoztatás";
    else if (szoveg(t, r, "osszevon") == "Ö") b.adozas_modja = "Összevonandó";
    else b.adozas_modja = "Különadózó";
    b.megjegyzes = Magyarkod(szoveg(t, r, "megjegyzes"));
    b.torolt = torolt(t, r);
    return b;
}

// Walks the whole table in the order of `rend` and keeps the matching rows, so the result needs no
// sorting. The tax id is trimmed on both sides of the comparison.
std::vector<IgazolasSor> igazolas_sorok(const store::DbfTable& t, const std::string& adojel, const std::string& rend) {
    rend_ellenorzes(rend);
    const std::string kit = trim(adojel);
    std::vector<IgazolasSor> out;
    for (const auto r : t.ordered(rend)) {
        if (szoveg(t, r, "adojel") != kit || torolt(t, r)) continue;
        IgazolasSor s;
        s.kifizetes = eseti_datum(t, r, "kifizetes", DatumForma::Rovid);
        s.brutto = osszeg(t, r, "brutto");
        s.adoalap = osszeg(t, r, "adoalap");
        // With a gross of 100000 and a tax base of 90000 this is 10000. It is also the figure the
        // totals add up as cost, see igazolas_osszesites.
        s.adomentes = s.brutto - s.adoalap;
        s.szja = osszeg(t, r, "szja");
        s.tbjar = osszeg(t, r, "tbjar");
        s.eu_jar = osszeg(t, r, "eu_jar");
        s.koltseg = osszeg(t, r, "a_koltseg") + osszeg(t, r, "am_koltseg");
        s.netto = osszeg(t, r, "netto");
        // Payment 12 running from 1 to 31 March gives "(12)03.01-03.31" with the remark joined on
        // directly. The dash is printed even when the dates are missing.
        s.megjegyzes = "(" + std::to_string(osszeg(t, r, "sorszam")) + ")" + eseti_datum(t, r, "kezd", DatumForma::HoNap) +
                       "-" + eseti_datum(t, r, "veg", DatumForma::HoNap) + Magyarkod(szoveg(t, r, "megjegyzes"));

        // The kind of income: "Más nem önálló" payments keep their kind even
        // with a public burden; simplified employment is recognised by its
        // public burden; a payment without contribution base and
        // contribution, or one recorded as non-independent, is
        // non-independent income; the rest is independent.
        const std::string onallo = szoveg(t, r, "onallo");
        // Examples with a blank onallo and no public burden: tbalap 0 and tbjar 0 give NemOnallo,
        // tbalap 90000 gives Onallo. With onallo "N" the same 90000 gives NemOnallo, while any
        // public burden above 0 would have been caught one branch earlier.
        if (onallo == "M") s.csoport = JovedelemCsoport::MasNemOnallo;
        else if (osszeg(t, r, "kozteher") > 0) s.csoport = JovedelemCsoport::Egyszerusitett;
        else if ((osszeg(t, r, "tbalap") == 0 && s.tbjar == 0) || onallo == "N")
            s.csoport = JovedelemCsoport::NemOnallo;
        else s.csoport = JovedelemCsoport::Onallo;

        const auto kezd = employees::stored_date(t, r, "kezd"), veg = employees::stored_date(t, r, "veg");
        // Both end days count: from the 1st to the 5th the serials differ by 4, and the added 1
        // makes 5 days. When either date is missing napok keeps its 0 and adds nothing to the
        // totals.
        if (kezd && veg) s.napok = static_cast<int>(veg->serial() - kezd->serial() + 1);
        // The whole trimmed value has to be "9"; a longer code starting with 9 does not match. The
        // flag is read only for rows of simplified employment.
        s.szakkepzettseg_nelkul = szoveg(t, r, "feor") == "9";
        out.push_back(std::move(s));
    }
    return out;
}

// Plain accumulation in one pass; an empty list gives all zeros. Days are added per payment, so
// two payments covering the same days count them twice.
IgazolasOsszesites igazolas_osszesites(const std::vector<IgazolasSor>& sorok) {
    IgazolasOsszesites o;
    for (const auto& s : sorok) {
        // The enumerator's value is the array index. A new kind of income therefore needs
        // kJovedelemCsoportok raised and a label entry in kCsoportFeliratok at the same position.
        auto& cs = o.csoport[static_cast<std::size_t>(s.csoport)];
        cs.brutto += s.brutto;
        // The group's cost is gross minus tax base, not the row's koltseg column. That keeps the
        // three printed totals consistent: gross 100000, cost 10000, tax base 90000.
        cs.koltseg += s.adomentes;
        cs.adoalap += s.adoalap;
        cs.szja += s.szja;
        // The conditional picks which of the two counters is increased, so each row of simplified
        // employment adds its days to exactly one of them.
        if (s.csoport == JovedelemCsoport::Egyszerusitett)
            (s.szakkepzettseg_nelkul ? o.napok_szakkepzetlen : o.napok_szakkepzett) += s.napok;
        // Summed over every row whatever its group, so the tax line at the bottom also covers
        // groups whose own block is not printed.
        o.szja += s.szja;
    }
    return o;
}

// Built once per request and shared by all its documents. The voucher reads only the employer
// part; the activity code and the output kind affect the certificate.
EsetiKeret eseti_keret(const shell::EmployerContext& ctx, Kimenet kimenet) {
    EsetiKeret k;
    k.kimenet = kimenet;
    k.ceg = ceg_adatok(ctx);
    k.lista_alcim = trim(ctx.ini().ini_beolvas(cfg::kCegAdatok, kTeaor));
    return k;
}

// ---- Drawing: the voucher -------------------------------------------------------

void Esetikifizetes(Vaszon& v, const KartonFej& fej, const EsetiBizonylat& b, const EsetiKeret& k) {
    // Sizes are taken from the surface, so the same code fits any resolution. `m` is the line step
    // and `fel` half of it: a height of 1000 gives 18 and 9. `c` is the base line of the current
    // block, and rows are placed at multiples of `m` below it.
    const double W = v.W(), H = v.H();
    const double d = H * 0.018;
    const int m = Vaszon::kerekit(d), fel = Vaszon::kerekit(m / 2.0);
    const int x1 = Vaszon::kerekit(W * 0.085), x3 = Vaszon::kerekit(W * 0.8), vege = Vaszon::kerekit(W * 0.91);
    // Not constant on purpose: it is the value column of the payee block first and is moved to 0.6
    // for the payment block. The lambda `bal` captures it by reference, so rows drawn with `bal`
    // must come before that change.
    int x2 = Vaszon::kerekit(W * 0.47);
    auto vonal = [&](int y) { v.vonal(x1, y, vege, y); };

    v.betu(kArial, 10, false);
    Cegnev(v, Vaszon::kerekit(H * 0.03), Vaszon::kerekit(W * 0.05), k.ceg);

    int c = Vaszon::kerekit(H * 0.13);
    v.betu(kArial, 14, true);
    v.szoveg(Vaszon::kerekit(W / 2), c, "E S E T I  K I F I Z E T É S", Igazitas::Kozep);
    if (b.torolt) {
        // Moves the base line itself, so everything below shifts down by one step and the extra
        // title line overlaps nothing.
        c += Vaszon::kerekit(d);
        v.szoveg(Vaszon::kerekit(W / 2), c, "/ TÖRÖLT KIFIZETÉS /", Igazitas::Kozep);
    }

    // The payee, values left-aligned.
    v.betu(kArial, 10, false);
    auto bal = [&](int y, const char* cimke, const std::string& ertek) {
        v.szoveg(x1, y, cimke);
        v.szoveg(x2, y, ertek);
    };
    bal(c + 4 * m, " Sorszám:", b.sorszam);
    bal(c + 5 * m, " Név:", fej.nev);
    bal(c + 6 * m, " Születési név:", fej.szul_nev);
    bal(c + 7 * m, " Születési hely:", fej.szul_hely);
    bal(c + 8 * m, " Adóazonosító jel:", fej.adojel);
    bal(c + 9 * m, " Állandó lakhely:", fej.cim1);
    v.szoveg(x2, c + 10 * m, "     " + fej.cim2);
    vonal(c + 11 * m + fel);

    // The payment, values right-aligned: dates and totals in the middle
    // column, their parts in the right-hand one.
    x2 = Vaszon::kerekit(W * 0.6);
    auto jobb = [&](int y, const std::string& cimke, int x, const std::string& ertek) {
        v.szoveg(x1, y, cimke);
        v.szoveg(x, y, ertek, Igazitas::Jobb);
    };
    jobb(c + 12 * m, " Szerződés időtartama:", x2, b.idotartam);
    jobb(c + 13 * m, " Kifizetés dátuma:", x2, b.kifizetes);
    jobb(c + 14 * m, " Kifizetés összege:", x3, ft(b.brutto));
    jobb(c + 15 * m, " Adóköteles költségtérítés:", x3, ft(b.a_koltseg));
    // A subtotal of the two lines above: 100000 plus 20000 of taxable expenses prints 120000. The
    // tax-free expenses follow on their own and are not part of it.
    jobb(c + 16 * m, " Bruttó kifizetés:", x2, ft(b.brutto + b.a_koltseg));
    jobb(c + 17 * m, " Nem adóköteles költség", x3, ft(b.am_koltseg));
    c += 18 * m;
    vonal(c + fel);

    jobb(c + m, " Adóalap:", x2, ft(b.adoalap));
    c += 2 * m;
    // The two allowance rows appear only when they have an amount. Each printed one moves `c` by a
    // step, so the rows after them close up without a gap.
    if (b.kedv_25 != 0) {
        jobb(c, " 25 év alatti SZJA alap kedv.:", x2, "-" + ft(b.kedv_25));
        c += m;
    }
    if (b.kedv_30 != 0) {
        jobb(c, " 30 év alatti anyák SZJA alap kedv.:", x2, "-" + ft(b.kedv_30));
        c += m;
    }

    // What the payee pays (deductions, right) and what the employer pays
    // (charges, middle).
    jobb(c, " Nyugdíjjárulék:", x3, levont(b.nyugdij));
    jobb(c + m, " Közteherjegy:", x2, ft(b.kozteher));
    // Social contribution tax and KIVA share one row: below 1 forint of KIVA the former is shown,
    // otherwise KIVA replaces it and szoc_hoz is not printed.
    if (b.kiva < 1) jobb(c + 2 * m, " Szociális hoz. adó:", x2, ft(b.szoc_hoz));
    else jobb(c + 2 * m, " KIVA:", x2, ft(b.kiva));
    jobb(c + 3 * m, " Egyéni szoc. adó", x3, levont(b.eu_jar));
    jobb(c + 4 * m, " TB járulék:", x3, levont(b.tbjar));
    jobb(c + 5 * m, " SZJA:", x3, levont(b.szja));
    vonal(c + 6 * m + fel);

    // `y` is the row of the net amount. A named deduction takes that row and pushes the net amount
    // one step down, from 7 to 8 steps below `c`. The name decides, not the amount, and all that
    // follows is placed relative to `y`.
    int y = c + 7 * m;
    if (!b.lev_megnev.empty()) {
        jobb(y, " " + b.lev_megnev, x2, ft(b.levonas));
        y = c + 8 * m;
    }
    jobb(y, " Nettó fizetendő:", x3, ft(b.netto));
    vonal(y + m + fel);

    // Italic for the closing block only; it is switched off again before the signatures, which are
    // drawn on the same surface.
    dolt(v, true);
    const int x4 = Vaszon::kerekit(W * 0.37);
    v.szoveg(x1, y + 2 * m, " Költséghely");
    v.szoveg(x4, y + 2 * m, b.koltseghely);
    v.szoveg(x1, y + 3 * m, " Adószámítás:");
    v.szoveg(x4, y + 3 * m,
             (b.adoalap_szazalek.empty() ? std::string() : b.adoalap_szazalek + "% adóalap, ") + b.adozas_modja);
    v.szoveg(x1, y + 4 * m, " Megjegyzés:");
    // The remark gets the width from its own column to the right end of the rules.
    v.szoveg(x4, y + 4 * m, v.elfer(b.megjegyzes, vege - x4));
    dolt(v, false);

    Alairas(v, y + 8 * m, {"Ellenjegyző", "Utalványozó", "Átvevő"}, k.ceg);
}

// ---- Drawing: the certificate ---------------------------------------------------

namespace {

// The title and three total labels of one kind of income. Blanks at the start of a label fill the
// place where others carry a code such as "7B".
struct CsoportFelirat {
    const char *cim, *brutto, *koltseg, *adoalap;
};
// By JovedelemCsoport.
constexpr CsoportFelirat kCsoportFeliratok[kJovedelemCsoportok] = {
    {"Önálló tevékenységből származó jövedelem", "7B  Bruttó összesen :", "7C  Összes költség :",
     "    Adóalap összesen :"},
    {"Más nem önálló tevékenységből származó jövedelem", "    Bruttó összesen :", "    Összes költség :",
     "5D  Adóalap összesen :"},
    {"Nem önálló tevékenységből származó jövedelem", "6B  Bruttó összesen :", "6C  Összes költség :",
     "    Adóalap összesen :"},
    {"Egyszerüsített szerződésekből származó jövedelem", "    Bruttó összesen :", "    Összes költség :",
     "    Adóalap összesen :"},
};

// Draws one certificate over as many pages as it needs. Each drawing step takes the y to start at,
// and those that move down the page return where they ended, so the layout depends on passing y on
// correctly. The object holds references to the surface, the figures and the frame, so it must not
// outlive them; Esetiigazolas uses it as a temporary.
class IgazolasRajz {
public:
    IgazolasRajz(Vaszon& v, const IgazolasAdatok& ig, const EsetiKeret& k)
        : v_(v), ig_(ig), k_(k), W_(v.W()), H_(v.H()) {
        // The two limits depend on the line step, so it is set first. For a height of 1000 the
        // step is 20 on the printer and 22 in a PDF, and new rows stop at 760 or 736. The totals
        // may reach down to 970.
        e_ = Vaszon::kerekit(H_ * (k.kimenet == Kimenet::Nyomtato ? 0.02 : 0.022));
        sor_hatar_ = Vaszon::kerekit(H_ - 12 * e_);
        lap_alja_ = Vaszon::kerekit(H_ * 0.97);
    }

    void rajzol() {
        int y = tablazat_fejlec(false);
        for (const auto& s : ig_.sorok) {
            // Tested before a row is drawn, not after, so a table that ends exactly at the limit
            // does not start a page with headings and no rows.
            if (y >= sor_hatar_) y = tablazat_fejlec(true);
            sor(y, s);
            y += e_;
        }
        v_.vonal(x(0.03), y, x(0.97), y);
        // The totals and the signatures stay together: when they would run
        // off the page, they go on a new one under the page header and the
        // person's name.
        if (osszesites(y, false) > lap_alja_) {
            // The continuation page carries only the name and the tax id, without column headings,
            // as no table rows follow. `y` is then set anew, and the drawing pass below starts
            // from there.
            v_.uj_oldal();
            y = lap_fejlec() + 3 * e_;
            v_.betu(kArial, 10, false);
            v_.szoveg(x(0.048), y, " Dolgozó Neve:");
            v_.szoveg(x(0.29), y, ig_.fej.nev);
            y += e_;
            v_.szoveg(x(0.048), y, " Adóazonosító jele");
            v_.szoveg(x(0.29), y, ig_.fej.adojel);
            y += 2 * e_;
            v_.vonal(x(0.03), y, x(0.97), y);
        }
        // The same method that measured now draws, from the y that was settled above. Keeping both
        // in one method means a line added to the totals is also counted in the page-break test.
        osszesites(y, true);
    }

private:
    int x(double f) const { return Vaszon::kerekit(W_ * f); }

    // The employer, the title and the activity code; returns the title's y.
    int lap_fejlec() {
        v_.betu(kArial, 10, false);
        Cegnev(v_, Vaszon::kerekit(H_ * 0.03), x(0.05), k_.ceg);
        const int y = Vaszon::kerekit(H_ * 0.1);
        v_.betu(kArial, 12, true);
        v_.szoveg(x(0.5), y, "KIFIZETÉSEK IGAZOLÁSA " + k_.ceg.lista_idoszak + ". ÉVRE", Igazitas::Kozep);
        v_.szoveg(x(0.5), y + e_, k_.lista_alcim, Igazitas::Kozep);
        return y;
    }

    // A page of the table: the page header, the person, the column
    // headings. Returns the y of the first row.
    int tablazat_fejlec(bool uj_oldal) {
        // The first page is already open when drawing starts, opened by the surface or by the
        // wrapper between documents. Starting another here would leave a blank page.
        if (uj_oldal) v_.uj_oldal();
        int y = lap_fejlec() + 3 * e_;
        v_.betu(kArial, 10, false);
        const KartonFej& f = ig_.fej;
        const std::pair<const char*, std::string> sorok[] = {
            {" Dolgozó Neve:", f.nev},          {" Születési név:", f.szul_nev},
            {" Anyja neve:", f.anyja},          {" Születési idő:", f.szul_ido},
            {" Születési hely:", f.szul_hely},  {" Adóazonosító jele", f.adojel},
            {" Állandó lakhelye:", osszefuz({f.cim1, f.cim2})}};
        // The step comes before each line except the first, so `y` ends on the last of the seven
        // lines, six steps down, and not below it.
        for (std::size_t i = 0; i < std::size(sorok); ++i) {
            if (i) y += e_;
            v_.szoveg(x(0.048), y, sorok[i].first);
            v_.szoveg(x(0.29), y, sorok[i].second);
        }

        v_.betu(kArial, 8, true);
        y += 2 * e_;
        v_.vonal(x(0.03), y, x(0.97), y);
        y += Vaszon::kerekit(e_ / 2.0);
        // The headings alternate between two rows because they are wider than their columns:
        // reading left to right, one is in the upper row and the next in the lower. They are
        // left-aligned while the amounts in sor are right-aligned, so moving a column means
        // adjusting both methods.
        for (const auto& [f_, t] : {std::pair{0.04, "Kifizetés"}, {0.18, "Adómentes"}, {0.35, "SZJA"},
                                    {0.52, "Eü.járulék"}, {0.65, "Kifizetve"}})
            v_.szoveg(x(f_), y, t);
        y += e_;
        for (const auto& [f_, t] : {std::pair{0.13, "Bruttó"}, {0.28, "Adóalap"}, {0.42, "TB járulék"},
                                    {0.59, "Költség"}, {0.75, "Megjegyzés"}})
            v_.szoveg(x(f_), y, t);
        v_.vonal(x(0.03), y + e_, x(0.97), y + e_);
        v_.felkover(false);
        return y + e_ + Vaszon::kerekit(e_ / 2.0);
    }

    void sor(int y, const IgazolasSor& s) {
        // Set again for every row, because the remark at the end of the previous one left the size
        // at 6.
        v_.betu(kArial, 8, false);
        v_.szoveg(x(0.04), y, s.kifizetes);
        // The order has to follow the headings from left to right. Only the first pair is spelled
        // out: it fixes the element type for the braced ones after it.
        for (const auto& [f, ertek] : {std::pair{0.17, s.brutto}, {0.24, s.adomentes}, {0.31, s.adoalap},
                                       {0.38, s.szja}, {0.45, s.tbjar}, {0.55, s.eu_jar}, {0.62, s.koltseg},
                                       {0.69, s.netto}})
            v_.szoveg(x(f), y, szam(ertek), Igazitas::Jobb);
        v_.meret(6);
        v_.szoveg(x(0.71), y, v_.elfer(s.megjegyzes, x(0.97) - x(0.71)));
    }

    // The totals by kind of income, the income tax withheld and the
    // signatures below `y`; returns the bottom of what is (or would be)
    // drawn.
    int osszesites(int y, bool rajzol) {
        const IgazolasOsszesites& o = ig_.osszesen;
        // Text goes through this helper so that the measuring pass puts nothing on the page. The
        // font settings and the steps of `y` run in both passes, which makes them arrive at the
        // same positions.
        auto irj = [&](int xx, int yy, const std::string& s, Igazitas ig = Igazitas::Bal) {
            if (rajzol) v_.szoveg(xx, yy, s, ig);
        };
        for (int i = 0; i < kJovedelemCsoportok; ++i) {
            const CsoportOsszeg& cs = o.csoport[static_cast<std::size_t>(i)];
            // A kind without gross income takes no space at all. Its tax, if any, is still in the
            // total printed at the end.
            if (cs.brutto <= 0) continue;
            const CsoportFelirat& f = kCsoportFeliratok[i];
            v_.betu(kArial, 11, true);
            alahuzott(v_, true);
            irj(x(0.03), y + 2 * e_, f.cim);
            alahuzott(v_, false);
            // The title stands two steps below the previous block and the first figure one step
            // lower. `y` stays on the last line drawn, so a group takes 5 steps with its three
            // totals and up to 7 with both lines of days.
            y += 3 * e_;
            std::vector<std::pair<std::string, std::string>> sorok = {
                {f.brutto, ft(cs.brutto)}, {f.koltseg, ft(cs.koltseg)}, {f.adoalap, ft(cs.adoalap)}};
            if (i == static_cast<int>(JovedelemCsoport::Egyszerusitett)) {
                // Lines of days are added only for the counts above 0, so simplified employment
                // may show none, one or both.
                if (o.napok_szakkepzett > 0)
                    sorok.emplace_back("    Szakképzettséget igénylő :",
                                       std::to_string(o.napok_szakkepzett) + " nap.");
                if (o.napok_szakkepzetlen > 0)
                    sorok.emplace_back("    Szakképzettséget nem igénylő :",
                                       std::to_string(o.napok_szakkepzetlen) + " nap.");
            }
            for (std::size_t s = 0; s < sorok.size(); ++s) {
                if (s) y += e_;
                irj(x(0.06), y, sorok[s].first);
                irj(x(0.57), y, sorok[s].second, Igazitas::Jobb);
            }
        }
        v_.betu(kArial, 11, true);
        irj(x(0.03), y + 2 * e_, "65D Összesen levont adóelőleg :");
        irj(x(0.57), y + 2 * e_, ft(o.szja), Igazitas::Jobb);
        v_.betu(kArial, 10, false);
        // Leaves five steps between the tax line and the signature block. The position is worked
        // out in both passes, since the returned bottom is derived from it.
        const int alairas = y + 7 * e_;
        if (rajzol) Alairas(v_, alairas, {"Aláírás", "Átvevő"}, k_.ceg);
        // The place-and-date line is the lowest: three signature steps down.
        return alairas + 3 * Vaszon::kerekit(H_ / 58) + v_.sormagassag();
    }

    Vaszon& v_;
    const IgazolasAdatok& ig_;
    const EsetiKeret& k_;
    double W_, H_;
    // The line step, the y from which a table row goes to a new page, and the lowest y the totals
    // and signatures may reach.
    int e_ = 0, sor_hatar_ = 0, lap_alja_ = 0;
};

}  // namespace

void Esetiigazolas(Vaszon& v, const IgazolasAdatok& ig, const EsetiKeret& k) { IgazolasRajz(v, ig, k).rajzol(); }

// ---- The chosen payments and persons ------------------------------------------

namespace {

// All that one voucher needs, copied out of the tables, so that drawing does not go back to them.
struct Bizonylat {
    KartonFej fej;
    EsetiBizonylat b;
};

// eseti_tabla comes first because it refuses a missing employer before ctx.data is dereferenced.
// All sequence numbers are resolved before the first voucher is built, so a Refusal for an unknown
// one comes ahead of any warning about personal data. The cost centres and the employee table are
// fetched once for all vouchers.
std::vector<Bizonylat> bizonylatok(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok,
                                   Messenger& msg) {
    const store::DbfTable& eseti = eseti_tabla(ctx);
    const auto recs = kifizetesek(eseti, sorszamok);
    const auto kh = employees::hely_lista(*ctx.data, employees::HelyFajta::Koltseghely);
    const store::DbfTable* sz = szemely_tabla(ctx);
    std::vector<Bizonylat> out;
    for (const auto r : recs) out.push_back({karton_fej(eseti, r, sz, false, msg), eseti_bizonylat(eseti, r, kh)});
    return out;
}

std::vector<IgazolasAdatok> igazolasok(const shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                                      const std::string& rend, Messenger& msg) {
    // igazolas_sorok checks this too, but `rend` is already used as a sort field in the loop
    // below, and a wrong one should be refused before the tables are opened.
    rend_ellenorzes(rend);
    const store::DbfTable& eseti = eseti_tabla(ctx);
    // Trimmed before comparing, so the same tax id given with and without blanks yields one
    // certificate. The order of first appearance is kept.
    std::vector<std::string> kik;
    for (const auto& a : adojelek)
        if (std::find(kik.begin(), kik.end(), trim(a)) == kik.end()) kik.push_back(trim(a));
    // Every person is checked before anything is drawn.
    std::vector<std::size_t> elso;
    // Finds each person's first valid payment in the chosen order. It proves there is at least one
    // row to print and supplies the name in the header, so `rend` also decides which payment's
    // stored name is shown when they differ.
    for (const auto& a : kik) {
        const auto& rend_szerint = eseti.ordered(rend);
        const auto it = std::find_if(rend_szerint.begin(), rend_szerint.end(), [&](std::uint32_t r) {
            return szoveg(eseti, r, "adojel") == a && !torolt(eseti, r);
        });
        if (it == rend_szerint.end())
            throw Refusal("A(z) " + a + " adóazonosító jelű személynek nincs érvényes eseti kifizetése.");
        elso.push_back(*it);
    }
    const store::DbfTable* sz = szemely_tabla(ctx);
    std::vector<IgazolasAdatok> out;
    for (std::size_t i = 0; i < kik.size(); ++i) {
        IgazolasAdatok ig;
        // elso and kik run in parallel, one entry per person. Here the header is asked for with
        // the mother's name and date of birth, which the voucher goes without.
        ig.fej = karton_fej(eseti, elso[i], sz, true, msg);
        ig.sorok = igazolas_sorok(eseti, kik[i], rend);
        ig.osszesen = igazolas_osszesites(ig.sorok);
        out.push_back(std::move(ig));
    }
    return out;
}

}  // namespace

int eseti_kifizetesek_pdf(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok, const fs::path& fajl,
                          Messenger& msg) {
    // An empty choice returns before any table is opened, so it gives 0 and no Refusal even when
    // the employer has no payment table.
    if (sorszamok.empty()) return 0;
    const auto bl = bizonylatok(ctx, sorszamok, msg);
    const auto k = eseti_keret(ctx, Kimenet::PdfMutat);
    const bool ok = pdf_irasa(fajl, kEsetiKifizetesMunkaCim, false, msg, [&](Vaszon& v) {
        for (std::size_t i = 0; i < bl.size(); ++i) {
            // Only between vouchers: the first one goes on the page the surface already has.
            if (i) v.uj_oldal();
            Esetikifizetes(v, bl[i].fej, bl[i].b, k);
        }
    });
    // All or nothing: either every voucher is counted or, when writing failed, none.
    return ok ? static_cast<int>(bl.size()) : 0;
}

int eseti_kifizetesek_nyomtatas(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok,
                                const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    if (sorszamok.empty()) return 0;
    const auto bl = bizonylatok(ctx, sorszamok, msg);
    const auto k = eseti_keret(ctx, Kimenet::Nyomtato);
    // Counts finished jobs, so unlike the PDF version the result may lie between 0 and the number
    // chosen.
    int n = 0;
    for (const auto& b : bl) {
        // A voucher is a portrait page whatever the previous print job was.
        if (!nyomtatasi_munka(nyomtato, QPageLayout::Portrait, [&](Vaszon& v) { Esetikifizetes(v, b.fej, b.b, k); })) {
            // The first failure ends the loop, which gives one warning instead of one per
            // remaining voucher. Those printed before it stay counted.
            msg.warning(nyomtato_hiba(nyomtato_nev, "Az eseti kifizetés bizonylata"));
            break;
        }
        ++n;
    }
    return n;
}

// Deleted payments are not filtered out here, so a person may be listed because of one. The
// certificate functions that take this list refuse those who have no valid payment at all.
std::vector<std::string> igazolas_szemelyei(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok) {
    const store::DbfTable& eseti = eseti_tabla(ctx);
    std::vector<std::string> out;
    for (const auto r : kifizetesek(eseti, sorszamok)) {
        const std::string a = szoveg(eseti, r, "adojel");
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    }
    return out;
}

int eseti_igazolasok_pdf(const shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                         const std::string& rend, const fs::path& fajl, Messenger& msg) {
    if (adojelek.empty()) return 0;
    const auto igs = igazolasok(ctx, adojelek, rend, msg);
    const auto k = eseti_keret(ctx, Kimenet::PdfMutat);
    const bool ok = pdf_irasa(fajl, kEsetiIgazolasMunkaCim, true, msg, [&](Vaszon& v) {
        for (std::size_t i = 0; i < igs.size(); ++i) {
            // A certificate may start further pages by itself, so the page number says nothing
            // about the index here. The returned count is of certificates, not pages.
            if (i) v.uj_oldal();
            Esetiigazolas(v, igs[i], k);
        }
    });
    return ok ? static_cast<int>(igs.size()) : 0;
}

int eseti_igazolasok_nyomtatas(const shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                               const std::string& rend, const NyomtatoGyar& nyomtato,
                               const std::string& nyomtato_nev, Messenger& msg) {
    if (adojelek.empty()) return 0;
    const auto igs = igazolasok(ctx, adojelek, rend, msg);
    const auto k = eseti_keret(ctx, Kimenet::Nyomtato);
    int n = 0;
    for (const auto& ig : igs) {
        // Each certificate is a separate landscape job, so the orientation does not depend on what
        // was printed before. As with the vouchers, a job that fails stops the rest and the count
        // covers those already done.
        if (!nyomtatasi_munka(nyomtato, QPageLayout::Landscape, [&](Vaszon& v) { Esetiigazolas(v, ig, k); })) {
            msg.warning(nyomtato_hiba(nyomtato_nev, "Az eseti kifizetések igazolása"));
            break;
        }
        ++n;
    }
    return n;
}

}  // namespace ber::reports
