/*
 * Draws six kinds of Hungarian employment certificates, either into one PDF or as separate printer
 * jobs. nyomtatas_adatai runs first and gathers the employee's record, the employer's data and the
 * boxes of the screen into one IgazolasNyomtatas, which the drawing code then only reads. The PDF
 * and printer entry points put the chosen kinds into a fixed order and pass each one to
 * igazolas_rajza, which wraps the surface in an NyvLap and calls the drawing function of that
 * kind. Each drawing function sets the columns x1 and x2 before its first text and derives its
 * line steps from fractions of the page size, so a layout keeps its proportions on devices of
 * different resolution.
 */
#include "certificates/nyomtatvanyok.hpp"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <algorithm>
#include <array>

#include "certificates/szamkiiras.hpp"
#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "shell/config_keys.hpp"

namespace ber::certificates {

namespace fs = std::filesystem;
using reports::Igazitas;
using reports::Kimenet;
using reports::Vaszon;

// ---- The person and the employer ------------------------------------------------

IgazolasNyomtatas nyomtatas_adatai(const shell::EmployerContext& ctx, const std::string& adojel, int sorsz,
                                   const Igazolas& adatok) {
    const std::string a = trim(adojel);
    // With no data open or no employee table the pointer stays null, the search is skipped, and
    // the case ends in the same refusal as an unknown employee.
    const store::DbfTable* sz = ctx.data ? ctx.data->table_if_exists(employees::kSzemelyFile) : nullptr;
    const auto r = sz ? employees::find_employee(*sz, a, sorsz) : std::nullopt;
    // The relationship number is named only from the second on: for tax id X the message ends in
    // "X" when sorsz is 1 and in "X/2" when it is 2.
    if (!r) throw Refusal("Nincs ilyen dolgozó: " + (sorsz > 1 ? a + "/" + std::to_string(sorsz) : a));

    // From here sz and r are both valid: a null table has left r empty and thrown above. The
    // loaded record gives the typed fields, while the names and the base wage are read straight
    // from the row.
    const auto d = employees::load_employee(*sz, *r);
    IgazolasNyomtatas n;
    SzemelyFej& f = n.fej;
    // A second relationship shows its number after the name, as on the
    // other printouts of one relationship.
    f.nev = Magyarkod(jonev(sz->raw_text(*r, "nev"), sorsz));
    // The birth name and the mother's name go through jonev without the relationship number, which
    // belongs to the employee's printed name alone.
    f.szul_nev = Magyarkod(jonev(sz->raw_text(*r, "szul_nev")));
    f.anyja = Magyarkod(jonev(sz->raw_text(*r, "anyja")));
    f.szul_datum = d.szul_datum ? d.szul_datum->display() : std::string();
    f.szul_hely = Magyarkod(trim(d.szul_hely));
    // The address in two lines: postcode and town, then the street with
    // house number, floor and door.
    const auto cim = cim_ket_sorban(d.cime);
    f.cim1 = Magyarkod(cim[0]);
    f.cim2 = Magyarkod(cim[1]);
    f.adojel = trim(d.adojel);
    f.tajszam = trim(d.tajszam);
    // The entry and exit are kept both as dates and as text. The forms print the text, and the
    // employment certificate also needs the entry as a date to compare it with the first day of
    // the tax year.
    f.belepes_datum = d.belepes;
    f.kilepes_datum = d.kilepes;
    f.belepes = d.belepes ? d.belepes->display() : std::string();
    f.kilepes = d.kilepes ? d.kilepes->display() : std::string();
    f.munkakor = Magyarkod(trim(d.munkakor));
    f.feor = trim(d.feor);
    f.ki_mod = Magyarkod(trim(d.ki_mod));
    // A blank wage is taken as 0 before the number is read. The text holds the bare rounded
    // amount, and the forms add " Ft." themselves.
    f.alapber = std::to_string(rnd_forint(sz->is_blank(*r, "alapber") ? 0.0 : sz->number(*r, "alapber")));

    n.ceg = reports::ceg_adatok(ctx);
    const auto ini = ctx.ini();
    n.teaor = trim(ini.ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kTeaor));
    n.tb_torzsszam = trim(ini.ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kTbTorzsszam));
    // The tax year comes from the open employer context, not from today's date; the start of the
    // insurance time on the employment certificate depends on it.
    n.ev = ctx.ev();
    n.adatok = adatok;
    return n;
}

namespace {

// ---- What the boxes give the forms ----------------------------------------------

std::string nyv_datum(const std::optional<Date>& d) { return d ? d->display() : std::string(); }

// Trimming makes a box holding only spaces equal to an empty one, and the tests for a missing
// title or decision number rely on that.
std::string nyv_box(const Igazolas& a, const char* k) { return trim(a.szoveg(k)); }

// One debt deducted from wages as the certificate lists it.
struct NyvTartozas {
    // The order of the members matters: nyv_tartozasok fills them by position in an aggregate
    // initializer, so a new or moved member must be followed there.
    std::string hatarozat, jogcim, hatralek, reszlet, jogosult;
};

// The debts with a title, packed from the first block on in the order of
// the screen's columns: debt 1 and debt 3 (upper left, right) before debt 2
// (lower left). A debt without its own decision number is deducted under
// debt 1's decision.
std::array<NyvTartozas, 3> nyv_tartozasok(const Igazolas& a) {
    // Places without a debt keep empty strings, so the caller can print all three without asking
    // how many are filled.
    std::array<NyvTartozas, 3> out{};
    // Read before the loop, because debt 1's decision number serves the others even when debt 1
    // has no title and is itself left out.
    const std::string elso_hatarozat = nyv_box(a, tartozas_kulcs(1, kulcs::TartozasHatarozat).c_str());
    std::size_t i = 0;
    for (int t : {1, 3, 2}) {
        auto box = [&](const char* vege) { return nyv_box(a, tartozas_kulcs(t, vege).c_str()); };
        NyvTartozas d{box(kulcs::TartozasHatarozat), box(kulcs::TartozasJogcim), box(kulcs::TartozasHatralek),
                      box(kulcs::TartozasReszlet), box(kulcs::TartozasJogosult)};
        // The title decides whether a debt exists; amounts entered without one are not printed. If
        // debts 3 and 2 have titles and debt 1 has none, debt 3 lands in out[0], debt 2 in out[1],
        // and out[2] stays empty.
        if (d.jogcim.empty()) continue;
        if (d.hatarozat.empty()) d.hatarozat = elso_hatarozat;
        // The index moves only for a debt that is kept. The loop makes three rounds, so it cannot
        // pass the end of the array.
        out[i++] = d;
    }
    return out;
}

// The ten boxes of a maintenance obligation in the order of the data sheet's
// lines, the decision number first.
std::array<std::string, 10> nyv_tartas(const Igazolas& a, int n) {
    std::array<std::string, 10> out{};
    std::size_t i = 0;
    // The order must match the labels of kSorok in nyv_tartasi, which pairs label and value by
    // index, and the decision number must stay at index 0, where that function counts the
    // obligations. The list must also not outgrow the ten places of the array.
    for (const char* vege : {kulcs::TartasHatarozatszam, kulcs::TartasMegitelt, kulcs::TartasHaviMinimum,
                             kulcs::TartasSzazalek, kulcs::TartasHatralek, kulcs::TartasKedvNev, kulcs::TartasKedvCim,
                             kulcs::TartasBankszamla, kulcs::TartasSzamlavezetoNev, kulcs::TartasSzamlavezetoCim})
        out[i++] = nyv_box(a, tartas_kulcs(n, vege).c_str());
    return out;
}

// An unpaid leave of the job seeker's certificate: "kezdete :2025.02.01. -
// vége :2025.04.30. -", with blanks for a start not given.
std::string nyv_fnsz_sor(const Igazolas& a, const char* kezdete, const char* vege) {
    // The two dates are looked up apart, so a leave still running prints its start followed by a
    // bare " vége:". With neither date the line still shows both words, leaving room to write the
    // dates in.
    const auto k = a.datum(kezdete), v = a.datum(vege);
    std::string s = k ? "kezdete :" + k->display() + " -" : "kezdete :             -";
    s += v ? " vége :" + v->display() + " -" : " vége:";
    return s;
}

// An unpaid leave of the employment certificate's declaration.
std::string nyv_fnsz_nyilatkozat(const Igazolas& a, const char* betu, const char* kezdete, const char* vege) {
    const auto k = a.datum(kezdete);
    // Without a start the line is a blank to fill in, and an end date given alone is not printed.
    // With a start but no end, the text after the hyphen stays empty.
    if (!k) return std::string("   ") + betu + "               - ";
    return std::string("   ") + betu + "  " + k->display() + "  - " + nyv_datum(a.datum(vege));
}

// ---- Drawing ----------------------------------------------------------------------

// The surface of one certificate with its label and value columns. Every
// text is shortened to what fits between its position and the page's right
// margin, so a long name or address never runs off the page.
class NyvLap {
public:
    // The page size is read once here, so an NyvLap suits a surface whose size stays the same
    // while the certificate is drawn. The basic margin is a fortieth of the width, for example 50
    // on a page 2000 wide.
    NyvLap(Vaszon& v, const IgazolasNyomtatas& n, bool kiemelt_ertek)
        : v(v), n(n), W(v.W()), H(v.H()), margo_(Vaszon::kerekit(v.W() / 40.0)), kiemelt_(kiemelt_ertek) {}

    // Both are references: the surface and the data belong to the caller and must outlive this
    // object.
    Vaszon& v;
    const IgazolasNyomtatas& n;
    const double W, H;
    // The label column and the value column. They start at 0, and a drawing function must set them
    // before its first text, because margo() also depends on x1 and so do the widths the texts are
    // cut to.
    int x1 = 0, x2 = 0;

    static int k(double x) { return Vaszon::kerekit(x); }

    // Sets all three properties each time. An argument left out switches its property off, so
    // stilus(false) means plain text whatever was drawn before.
    void stilus(bool felkover, bool dolt = false, bool alahuzott = false) {
        v.felkover(felkover);
        v.dolt(dolt);
        v.alahuzott(alahuzott);
    }
    // The right margin mirrors the label column; centred texts keep the
    // same margin on both sides.
    int margo() const { return std::max(margo_, x1); }
    // The room runs from x to the right margin. On a page 2000 wide with x1 at 180, a value at 985
    // gets 2000 - 180 - 985 = 835 units. An empty text is skipped, so callers may pass missing
    // data freely.
    void ir(int x, int y, const std::string& t) {
        if (!t.empty()) v.szoveg(x, y, v.elfer(t, k(W) - margo() - x));
    }
    void kozepre(int x, int y, const std::string& t) {
        // The distance from the centre to the nearer margin; twice that is the widest text that
        // stays inside on both sides. With a width of 2000 and a margin of 180, a text centred at
        // 1000 gets 2 * 820 = 1640. One centred at 1333 gets 2 * (667 - 180) = 974, since the
        // right edge is nearer.
        const int fel = std::min(x, k(W) - x) - margo();
        if (!t.empty()) v.szoveg(x, y, v.elfer(t, 2 * fel), Igazitas::Kozep);
    }
    // A label at x1 in normal style.
    void cimke(int y, const std::string& t) {
        stilus(false);
        ir(x1, y, t);
    }
    // A heading at x1 in bold.
    void fejezet(int y, const std::string& t) {
        stilus(true);
        ir(x1, y, t);
        stilus(false);
    }
    // A value at x (x2 unless given), bold italic on the forms that set
    // their values off.
    void ertek(int y, const std::string& t, int x = -1) {
        // The style goes on before the text and back to plain after it, so a highlighted value
        // does not leak into the next label. When kiemelt_ is false the value looks like a label.
        stilus(kiemelt_, kiemelt_);
        ir(x < 0 ? x2 : x, y, t);
        stilus(false);
    }
    // Label and value share one line, but the label is cut at the right margin and not at x2, so
    // it has to be short enough for its column. Longer labels go through the tetel helpers, which
    // put the value on a line of its own.
    void sor(int y, const std::string& c, const std::string& e) {
        cimke(y, c);
        ertek(y, e);
    }
    // The employer's name at x2: two points smaller when it is longer than
    // 25 characters.
    void cegnev(int y, double s) {
        // Exactly 25 characters still print in full size; 26 switch to the smaller one. The caller
        // must pass the size in use as s, because that is what is restored for the lines that
        // follow.
        const bool hosszu = char_count(n.ceg.ceg_nev) > 25;
        if (hosszu) v.meret(s - 2);
        ertek(y, n.ceg.ceg_nev);
        if (hosszu) v.meret(s);
    }
    void alairas(int y) {
        stilus(false);
        reports::Alairas(v, y, {"Dolgozó aláírás", "(Cégszerű) aláírás"}, n.ceg);
    }

private:
    int margo_;
    bool kiemelt_;
};

// ---- The data sheet of maintenance obligations ---------------------------------

void nyv_tartasi(NyvLap& p, Kimenet kimenet) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& c = p.n.ceg;
    // The printer gets 12 point letters and the PDF 10, while the positions below depend on the
    // page size alone.
    const double s = kimenet == Kimenet::Nyomtato ? 12 : 10;
    // Two line steps: d for the heading and the numbered items, and the tighter t for the three
    // blocks of obligations. On a page 3508 high they are 62 and 46.
    const int d = NyvLap::k(p.H / 56.78), t = NyvLap::k(p.H / 75.71);
    p.x1 = NyvLap::k(p.W / 11.13);
    p.x2 = NyvLap::k(p.W / 2.03);
    int b = NyvLap::k(p.H * 0.02);

    v.betu(reports::kCourierNew, s, true);
    p.stilus(true);
    p.kozepre(NyvLap::k(p.W / 2), b, "ADATLAP");
    p.kozepre(NyvLap::k(p.W / 2), b + 2 * d, "A BÍRÓSÁGI VÉGZÉSSEL MEGHATÁROZOTT TARTÁSI KÖTELEZETTSÉGEKRŐL");

    p.fejezet(b + 5 * d, "Munkáltató adatai");
    p.cimke(b + 6 * d, "  1. Neve:");
    p.cegnev(b + 6 * d, s);
    p.sor(b + 7 * d, "  2. Címe:", c.ceg_cim1);
    p.ertek(b + 8 * d, c.ceg_cim2);
    // The base moves down past the employer's address, so the line numbers start again from 0
    // here. The employee's heading at b + 3 * d is therefore twelve steps below the title.
    b += 9 * d;
    p.sor(b, "  3. Adószáma:", c.ceg_adoszam);
    p.sor(b + d, "  4. TEÁOR-szám:", p.n.teaor);

    p.fejezet(b + 3 * d, "Munkavállaló adatai");
    p.sor(b + 4 * d, "  5. Neve:", f.nev);
    p.sor(b + 5 * d, "  6. Születési neve:", f.szul_nev);
    p.sor(b + 6 * d, "  7. Anyja neve:", f.anyja);
    p.sor(b + 7 * d, "  8. Születési hely, idő:", f.szul_hely + "," + f.szul_datum);
    p.sor(b + 8 * d, "  9. TAJ-száma:", f.tajszam);
    p.sor(b + 9 * d, " 10. Lakóhelye:", f.cim1);
    p.ertek(b + 10 * d, f.cim2);
    p.cimke(b + 11 * d, " 11. Tartózkodási helye:");

    // Three blocks of ten lines: the two obligations of the screen and an
    // empty one for the hand.
    v.meret(s - 1);
    // These labels pair by index with the values of nyv_tartas; a change of order in one needs the
    // same change in the other.
    static constexpr const char* kSorok[10] = {
        "Határozatszám",        "Megitélt összeg",      "Havi minimum",
        "százalékérték",        "Fizetési hátralék összege", "Kedvezményezett neve",
        "Kedvezményezett címe", "Utalási számla száma", "Számlavezető int. neve",
        "Számlavezető int. címe"};
    // The third block is an array of empty strings: its labels are printed and its values are
    // skipped.
    const std::array<std::array<std::string, 10>, 3> blokkok = {nyv_tartas(p.n.adatok, 1),
                                                                 nyv_tartas(p.n.adatok, 2), {}};
    const int a = b + 13 * d + t;
    for (std::size_t bl = 0; bl < 3; ++bl) {
        // A block takes eleven steps, ten lines and one empty. The blocks begin at a, a + 11 * t
        // and a + 22 * t, so the last line stands at a + 31 * t, from which the total and the
        // signatures below are measured.
        const int y0 = a + static_cast<int>(bl) * 11 * t;
        for (std::size_t i = 0; i < 10; ++i) {
            const int y = y0 + static_cast<int>(i) * t;
            // The decision number opens each block as its heading, with label and value both bold,
            // italic and underlined; the other nine lines are plain.
            const bool fej = i == 0;
            p.stilus(fej, fej, fej);
            p.ir(p.x1, y, kSorok[i]);
            p.ir(p.x2, y, blokkok[bl][i]);
        }
    }
    int db = 0;
    // An obligation counts when it has a decision number. Other boxes filled in without one are
    // still printed above but do not raise the total, and the empty third block adds nothing, so
    // the result is 0, 1 or 2.
    for (const auto& bl : blokkok)
        if (!bl[0].empty()) ++db;
    p.stilus(true, true, true);
    p.ir(p.x1, a + 31 * t + 2 * d, "Összes tartási kötelezettség :" + std::to_string(db) + " darab");
    p.alairas(a + 31 * t + 5 * d);
}

// ---- The employer's certificate of debts --------------------------------------

void nyv_tartozasok(NyvLap& p, Kimenet kimenet) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& cg = p.n.ceg;
    const double s = kimenet == Kimenet::Nyomtato ? 12 : 10;
    const int e = NyvLap::k(p.H / 56.78);
    int c = NyvLap::k(p.H / 11.95);
    p.x1 = NyvLap::k(p.W / 11.13);
    p.x2 = NyvLap::k(p.W / 2.03);

    // The two title lines are two points larger than the rest. The size must go back to s before
    // cegnev is called, because cegnev restores s after a long name.
    v.betu(reports::kCourierNew, s + 2, true);
    p.stilus(true);
    p.kozepre(NyvLap::k(p.W / 2), c, "Munkáltatói igazolás");
    p.kozepre(NyvLap::k(p.W / 2), c + e, "a munkaviszony megszűnésekor");

    v.meret(s);
    p.fejezet(c + 3 * e, "Munkáltató adatai");
    p.cimke(c + 4 * e, " 1. Neve:");
    p.cegnev(c + 4 * e, s);
    p.sor(c + 5 * e, " 2. Címe:", cg.ceg_cim1);
    p.ertek(c + 6 * e, cg.ceg_cim2);
    c += 7 * e;
    p.sor(c, " 3. Adószáma:", cg.ceg_adoszam);
    p.sor(c + e, " 4. TB törzsszám:", p.n.tb_torzsszam);

    p.fejezet(c + 3 * e, "Munkavállaló adatai");
    p.sor(c + 4 * e, " 5. Neve:", f.nev);
    p.sor(c + 5 * e, " 6. Anyja neve:", f.anyja);
    p.sor(c + 6 * e, " 7. Születési idő:", f.szul_datum);
    p.sor(c + 7 * e, " 8. Születési hely:", f.szul_hely);
    p.sor(c + 8 * e, " 9. TAJ-száma:", f.tajszam);
    p.sor(c + 9 * e, "10. Adószáma:", f.adojel);
    p.sor(c + 10 * e, "11. Lakcíme:", f.cim1);
    p.ertek(c + 11 * e, f.cim2);

    p.fejezet(c + 13 * e, "Utolsó munkaviszonyra vonatkozó adatok");
    p.sor(c + 14 * e, " 12. FEOR kód/ Munkakör", f.feor + "/" + f.munkakor);
    p.sor(c + 15 * e, " 13. Munkaviszony kezdete", f.belepes);
    p.sor(c + 16 * e, " 14. Munkaviszony vége", f.kilepes);
    p.cimke(c + 17 * e, " 15. Munkaviszony megszünésének");
    p.sor(c + 18 * e, "     módja", f.ki_mod);
    p.cimke(c + 19 * e, " 16. Magánnyudíj pénztár");
    p.sor(c + 20 * e, " 17. Igénybevett betegszab. ", nyv_box(p.n.adatok, kulcs::Betegszabadsag));

    // This heading is bold italic, unlike those drawn by fejezet, so the style is set by hand. The
    // debts start on the very next line, since the base then moves 23 steps.
    p.stilus(true, true);
    p.ir(p.x1, c + 22 * e, "A munkavállaló munkabérét terhelő tartozások");
    c += 23 * e;
    v.meret(s - 1);
    static constexpr const char* kCimkek[3][5] = {
        {"Határozat száma", "Tartozás jogcíme", "Hátralék összege", "Részlet Ft. vagy %",
         "Jogosult néve vagy bankszámlaszám"},
        {"Határozat száma", "Tartozás jogcíme", "Hátralék összege", "Részlet Ft. vagy %",
         "Jogosult neve vagy bankszámlaszám"},
        {"Határozat száma", "Tartozás jogcíme", "Hátralék összege", "Részlet Ft. vagy %",
         "Jogosult neve vagy bankszámlaszám"}};
    // The debts arrive packed to the front. A place without one still prints its five labels, with
    // nothing beside them.
    const auto tartozasok = nyv_tartozasok(p.n.adatok);
    for (std::size_t t = 0; t < 3; ++t) {
        const auto& d = tartozasok[t];
        // Pointers to the five members in the order of the label table, so one loop can print
        // label and value together. They point into tartozasok, which lives until the function
        // ends.
        const std::string* ertekek[5] = {&d.hatarozat, &d.jogcim, &d.hatralek, &d.reszlet, &d.jogosult};
        for (std::size_t i = 0; i < 5; ++i) {
            const int y = c + static_cast<int>(t * 5 + i) * e;
            // The bold decision number marks where each debt begins, as no empty line separates
            // them.
            p.stilus(i == 0);
            p.ir(p.x1, y, kCimkek[t][i]);
            p.ir(p.x2, y, *ertekek[i]);
        }
    }
    p.alairas(c + 17 * e);
}

// ---- The job seeker's certificate -----------------------------------------------

void nyv_munkanelkuli(NyvLap& p) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& cg = p.n.ceg;
    const auto& a = p.n.adatok;
    const int l = NyvLap::k(p.H / 50), fy = NyvLap::k(p.H / 7);
    p.x1 = NyvLap::k(p.W / 11.13);
    p.x2 = NyvLap::k(p.W / 2.03);
    // An item: its label lines from line `tol` after g, its value on the
    // line after the last.
    auto tetel = [&](int g, int tol, std::initializer_list<const char*> cimkek, const std::string& e) {
        int y = g + tol * l;
        for (const char* c : cimkek) {
            p.cimke(y, c);
            y += l;
        }
        p.ertek(y, e);
    };

    v.betu(reports::kArial, 10, true);
    p.stilus(true);
    p.kozepre(NyvLap::k(p.W / 2), NyvLap::k(p.H / 16),
              "Igazolólap az álláskeresési járadék és az álláskeresési segély megállapításához");

    p.fejezet(fy, "Munkáltató adatai");
    p.sor(fy + l, "  1. Neve:", cg.ceg_nev);
    p.sor(fy + 2 * l, "  2. Címe:", cg.ceg_cim1);
    p.ertek(fy + 3 * l, cg.ceg_cim2);
    p.sor(fy + 4 * l, "  3. Adószáma:", cg.ceg_adoszam);
    p.sor(fy + 5 * l, "  4. TEÁOR-szám:", p.n.teaor);

    p.fejezet(fy + 7 * l, "Munkavállaló adatai");
    p.sor(fy + 8 * l, "  5. Neve:", f.nev);
    p.sor(fy + 9 * l, "  6. Születési neve:", f.szul_nev);
    p.sor(fy + 10 * l, "  7. Anyja neve:", f.anyja);
    p.sor(fy + 11 * l, "  8. Születési hely, idő:", f.szul_hely + "," + f.szul_datum);
    p.sor(fy + 12 * l, "  9. TAJ-száma:", f.tajszam);
    // Both parts of the address share one line on this form, so a long one is shortened at the
    // right margin instead of continuing below.
    p.sor(fy + 13 * l, " 10. Lakóhelye:", f.cim1 + " " + f.cim2);
    p.cimke(fy + 14 * l, " 11. Tartózkodási helye:");

    p.fejezet(fy + 16 * l, "A munkaviszonyra, a megbízási jogviszonyra vonatkozó adatok");
    int g = fy + 17 * l;
    tetel(g, 0, {" 12. Munkaköre (FEOR szerinti besorolásban):"}, f.feor + " / " + f.munkakor);
    tetel(g, 2, {" 13. Munkaviszony, megbízási jogviszony kezdete:"}, f.belepes);
    tetel(g, 4, {" 14. Munkaviszony, megbízási jogviszony vége:"}, f.kilepes);
    tetel(g, 7,
          {" 15. A munkaviszony, a megbízási jogviszony  megszünésének időpontját megelőző négy",
           "      naptári negyedév kezdő napja (az időszak kezdete):"},
          nyv_datum(a.datum(kulcs::NegyedevKezdete)));
    // The amount is taken once as a number and printed both in digits and in words, so the two
    // cannot disagree.
    const std::int64_t alap = a.egesz(kulcs::NegyedevJarulekalap);
    tetel(g, 10,
          {" 16. A munkaviszony, a megbízási jogviszony megszűnésének, a mezőgazdasági",
           "    igazolvánnyal folytatott tevékenység megszűnésének, illetve az igazolvány",
           "    visszavonásának időpontját megelőző négy naptári negyedév kezdő napjától számított",
           "    négy naptári negyedévben elért társadalombiztosítási járulékalap összege, illetve a",
           "    2020.06.30-ig elért jövedelmek tekintetében a munkaerő-piaci járulékalap összage (Ft)."},
          std::to_string(alap) + " Ft.");
    p.stilus(true, true);
    p.kozepre(p.x2, g + 16 * l, "azaz " + szamkiiras(alap));
    p.stilus(false);

    v.uj_oldal();
    // Positions start again near the top of the second page, and the item offsets below count from
    // this new base.
    g = 2 * l;
    tetel(g, 0,
          {" 17. A munkaviszony, a negbízási jogviszony, a mezőgazdasági őstermelői igazolvánnyal",
           "     folytatott tevékenység megszűnésének, illetve igazolvány visszavonásának",
           "     időpontját megelőző négy naptári negyedév kezdő napjától számított négy teljes",
           "     naptári negyedévben azon hónapok száma, amelyekben volt járulékalap (az",
           "     érintett hónapok száma)"},
          nyv_box(a, kulcs::NegyedevHonapok));
    tetel(g, 6,
          {" 18. A munkaviszony fennállása alatt az utolsó, legalább hat hónapig betöltött:",
           "     munkakör (FEOR szerinti besorolásban):"},
          nyv_box(a, kulcs::UtolsoMunkakor));
    tetel(g, 9,
          {" 19. A munkaviszony időtartama alatt igénybe vett 30 napot meghaladó mértékű fizetés ",
           "      nélküli szabadság időtartama",
           "      a, fizetés nélküli szabadság kezdő napja -fizetés nélküli szabadság utolsó napja:"},
          nyv_fnsz_sor(a, kulcs::Fnsz1Kezdete, kulcs::Fnsz1Vege));
    tetel(g, 13, {"      b, fizetés nélküli szabadság kezdő napja -fizetés nélküli szabadság utolsó napja:"},
          nyv_fnsz_sor(a, kulcs::Fnsz2Kezdete, kulcs::Fnsz2Vege));
    // Only the label is drawn: two leaves are read from the boxes, and the third is left empty on
    // the paper.
    p.cimke(g + 15 * l, "      c, fizetés nélküli szabadság kezdő napja -fizetés nélküli szabadság utolsó napja:");
    tetel(g, 17, {" 20. A munkaviszony megszüntetésének/megszűnésének módja:"}, f.ki_mod);
    // Counted on by the loop because it is needed afterwards: after five labels y stands at g + 25
    // * l, the line that takes the words for gross and net and the amount.
    int y = g + 20 * l;
    for (const char* c : {" 21. Jelen Igazolólapon munkaviszonyként felsorolt jogviszonyokra megbízási jogviszony",
                          "      megszűnésekor (megszüntetésekor), valamint mezőgazgasági őstermelői",
                          "      igazolvánnyal folytatott tevékenység, vagy egyéni vállalkozói tevékenység esetén az",
                          "      igazolvány visszavonásakor irányadó, szerződésben megállapított",
                          "      alapbér/illetmény/megbízási díj/bevétel/díjazás összege (Ft.)"}) {
        p.cimke(y, c);
        y += l;
    }
    // "bruttó" (underlined: the amount is the gross one) and "/nettó"
    // between the label and the value column, at fractions of the page
    // width so that they stand in the same place on any device.
    p.cimke(y, "      Az összeg");
    p.stilus(true, false, true);
    p.ir(p.x1 + NyvLap::k(p.W * 0.14), y, "bruttó");
    p.stilus(false);
    p.ir(p.x1 + NyvLap::k(p.W * 0.21), y, "/nettó");
    p.ertek(y, f.alapber + " Ft.");
    p.alairas(g + 28 * l);
}

// ---- The certificate of contributions ------------------------------------------

struct NyvSor {
    // One line of a form. Its place is given as a count of line steps from the caller's base, so a
    // number left out of a list gives an empty line. The label is a bare pointer, here to string
    // literals, and the declaration's loop also uses null for a line without a label.
    int k;
    const char* cimke;
    std::string ertek;
    bool fejezet = false;
};

// Each line is placed by its own number, not by its position in the list, so other calls can fill
// the gaps. The label must not be null, because it is turned into a std::string. The value of a
// heading is ignored.
void nyv_sorok(NyvLap& p, int y0, int lepes, const std::vector<NyvSor>& sorok) {
    for (const auto& s : sorok) {
        const int y = y0 + s.k * lepes;
        if (s.fejezet) p.fejezet(y, s.cimke);
        else p.sor(y, s.cimke, s.ertek);
    }
}

void nyv_jarulekok(NyvLap& p) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& cg = p.n.ceg;
    const auto& a = p.n.adatok;
    const int h = NyvLap::k(p.H / 56.78), e = NyvLap::k(p.H / 6.8);
    // The label column starts further left and the value column further right than on the forms
    // above, which gives the long labels more room on one line.
    p.x1 = NyvLap::k(p.W / 21.13);
    p.x2 = NyvLap::k(p.W / 1.8);

    v.betu(reports::kCourierNew, 16, true);
    p.stilus(true);
    p.kozepre(NyvLap::k(p.W / 2), NyvLap::k(p.H / 15), "JÁRULÉKOK IGAZOLÁSA " + cg.lista_idoszak + ". évről");

    v.meret(11);
    // The unit is added to whatever the box holds, so an empty box prints the bare unit with room
    // to write the number in.
    auto ft = [&](const char* k) { return nyv_box(a, k) + " Ft."; };
    auto nap = [&](const char* k) { return nyv_box(a, k) + " nap"; };
    // The skipped numbers 6, 16, 23, 29 and 32 are the empty lines before the headings. The way
    // the employment ended takes two lines, 21 for the first half of the label and 22 for the rest
    // with the value.
    nyv_sorok(p, e, h,
              {
                  {0, "Munkáltató adatai", "", true},
                  {1, "  1. Neve:", cg.ceg_nev},
                  {2, "  2. Címe:", cg.ceg_cim1},
                  {3, "", cg.ceg_cim2},
                  {4, "  3. Adószáma:", cg.ceg_adoszam},
                  {5, "  4. TEÁOR-szám:", p.n.teaor},
                  {7, "Munkavállaló adatai", "", true},
                  {8, "  5. Neve:", f.nev},
                  {9, "  6. Születési neve:", f.szul_nev},
                  {10, "  7. Anyja neve:", f.anyja},
                  {11, "  8. Születési hely,idő:", f.szul_hely + " " + f.szul_datum},
                  {12, "  9. TAJ-száma:", f.tajszam},
                  {13, " 10. Lakóhelye:", f.cim1},
                  {14, "", f.cim2},
                  {15, " 11. Tartózkodási helye:", ""},
                  {17, "Utolsó munkaviszonyra vonatkozó adatok", "", true},
                  {18, " 12. FEOR kód/ Munkakör", f.feor + "/" + f.munkakor},
                  {19, " 13. Munkaviszony kezdete", f.belepes},
                  {20, " 14. Munkaviszony vége", f.kilepes},
                  {21, " 15. Munkaviszony megszünésének", ""},
                  {22, "     módja", f.ki_mod},
                  {24, "A járulékfizetés időtartama és értéke", "", true},
                  {25, " 16. Járulékfizetés kezdete", nyv_datum(a.datum(kulcs::JarulekKezdete))},
                  {26, " 17. Járulékfizetés vége", nyv_datum(a.datum(kulcs::JarulekVege))},
                  {27, " 18. Biztosítási járulék alap", ft(kulcs::BiztositasiAlap)},
                  {28, " 19. TB járulék", ft(kulcs::LevontTb)},
                  {30, "Munkáltató által fizetett járulékok", "", true},
                  {31, " 20. Szoc. hozzájárulási adó", ft(kulcs::Szocho)},
                  {33, "Egyéb adatok", "", true},
                  {34, " 21. Bizt. és Eü. ellátás könyv", nyv_box(a, kulcs::EllatasKonyv) + " Db."},
                  {35, " 22. Igénybe vett betegszabadság", nap(kulcs::Betegszabadsag)},
                  {36, " 23. Családi szabadság", nap(kulcs::CsaladiSzabadsag)},
                  {37, " 24. Apasági szabadság", nap(kulcs::ApasagiSzabadsag)},
              });
    v.meret(10);
    p.alairas(e + 40 * h);
}

// ---- The employer's certificate of the end of employment -----------------------

void nyv_munkaltatoi(NyvLap& p) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& cg = p.n.ceg;
    const auto& a = p.n.adatok;
    const int l = NyvLap::k(p.H / 50), b = NyvLap::k(p.H / 16);
    p.x1 = NyvLap::k(p.W / 12.13);
    // The labels of the person's data are short here, so the values start at a third of the page
    // width.
    p.x2 = NyvLap::k(p.W / 3.03);
    // The centre of the two signature places, two thirds across the page. kozepre limits the texts
    // there by the nearer right margin.
    const int x3 = NyvLap::k(p.W / 1.5), kozep = NyvLap::k(p.W / 2);

    v.betu(reports::kArial, 12, false);
    p.stilus(false);
    // The tax number with its hyphens: 12345678-1-12.
    const std::string& asz = cg.ceg_adoszam;
    p.cimke(b, "Munkáltató neve : " + cg.ceg_nev);
    p.cimke(b + l, "Székhely : " + cg.ceg_cim1 + ", " + cg.ceg_cim2);
    // The number is cut by position, so it has to be stored without hyphens: 12345678112 gives
    // 12345678, 1 and 12.
    p.cimke(b + 2 * l, "Adószám : " + char_substr(asz, 0, 8) + "-" + char_substr(asz, 8, 1) + "-" +
                           char_substr(asz, 9, 2));

    v.meret(13);
    p.stilus(true);
    p.kozepre(kozep, b + 5 * l, "MUNKÁLTATÓI IGAZOLÁS A MUNKAVISZONY MEGSZŰNÉSÉRŐL");

    v.meret(12);
    const std::pair<const char*, std::string> sorok[] = {
        {"Név:", f.nev},           {"Születési neve:", f.szul_nev},
        {"Születési hely:", f.szul_hely}, {"Születési idő:", f.szul_datum},
        {"Anyja neve:", f.anyja},  {"Állandó lakcím:", f.cim1 + " " + f.cim2},
        {"TAJ:", f.tajszam},       {"Adóazonosító jel:", f.adojel}};
    int y = b + 9 * l;
    // The pairs stand two to a row in the source but print one to a line. The eight lines run from
    // b + 9 * l to b + 16 * l, clear of the sentence that begins at b + 19 * l.
    for (const auto& [c, e] : sorok) {
        p.sor(y, c, e);
        y += l;
    }

    v.meret(10);
    // Unlike nyv_datum, a missing date gives dots with spaces between them, so the sentence still
    // reads well and the date can be written in.
    auto datum = [&](const char* k) {
        const auto d = a.datum(k);
        return d ? d->display() : std::string("    .  .  .");
    };
    p.cimke(b + 19 * l, "Igazoljuk, hogy fent nevezett munkavállaló a ");
    p.kozepre(kozep, b + 20 * l, cg.ceg_nev + "-nél");
    // These two dates come from the certificate's own boxes, not from the entry and exit in the
    // employee's record that the other forms print.
    p.cimke(b + 21 * l, datum(kulcs::MunkaviszonyKezdete) + "-től " + datum(kulcs::MunkaviszonyVege) +
                            "-ig állt munkaviszonyban.");

    v.meret(8);
    // The line of that sentence becomes the base for the rest of the page; the statements, the
    // date and the signatures are all counted from it.
    const int bv = b + 21 * l;
    // The tick box chooses between two full sentences, so an unticked box is a positive statement
    // that there is no debt. The severance pay below works in the same way.
    p.cimke(bv + 2 * l, a.jelolt(kulcs::LevonandoTartozas)
                            ? "A munkavállaló munkabéréből jogerős határozat vagy jogszabály alapján levonandó "
                              "tartozás áll fenn."
                            : "A munkavállaló munkabéréből jogerős határozat vagy jogszabály alapján levonandó "
                              "tartozás nem áll fenn.");
    p.cimke(bv + 4 * l, a.jelolt(kulcs::EmeltVegkielegites) ? "Emelt összegű végkielégítésben részesült."
                                                              : "Emelt összegű végkielégítésben nem részesült.");
    p.cimke(bv + 6 * l,
            "Az adó adatlap, a nyugdíjjárulék igazolás, az igazolólap álláskeresési járadék megállapításához");
    p.cimke(bv + 7 * l, "(kivéve nyugdíjas) és a TB. igazolvány kiadva.");
    p.cimke(bv + 9 * l, "A fenti igazolást a Munka Törvénykönyvének vonatkozó rendelkezése alapján állítottuk ki.");
    p.cimke(bv + 11 * l, "Az abban foglalt tények és kijelentések a valóságnak megfelelnek.");

    v.meret(12);
    // The round brackets matter: they ask for 29 dots, while braces would make a string of two
    // characters.
    const std::string pontok(29, '.');
    p.cimke(bv + 13 * l, "Kelt: " + cg.datum.display());
    p.kozepre(x3, bv + 15 * l, pontok);
    // This form has its own two signature places, one above the other with the receipt between
    // them, so it does not use the shared alairas.
    p.kozepre(x3, bv + 16 * l, "Munkáltató");
    p.cimke(bv + 18 * l, "A munkaviszony igazolás 1 példányát átvettem:");
    p.kozepre(x3, bv + 19 * l, pontok);
    p.kozepre(x3, bv + 20 * l, "Munkavállaló");
    p.cimke(bv + 22 * l, "Készült: 2 példányban");
}

// ---- The employment certificate ---------------------------------------------------

void nyv_foglalkoztatoi(NyvLap& p, Kimenet kimenet) {
    Vaszon& v = p.v;
    const auto& f = p.n.fej;
    const auto& cg = p.n.ceg;
    const auto& a = p.n.adatok;
    const double vs = kimenet == Kimenet::Nyomtato ? 11 : 10;
    const int al = NyvLap::k(p.H / 56.78), m = NyvLap::k(p.H / 6.8);
    p.x1 = NyvLap::k(p.W / 21.13);
    p.x2 = NyvLap::k(p.W / 1.8);
    const int kozep = NyvLap::k(p.W / 2), cim_y = NyvLap::k(p.H / 15);

    // Sets the title's font and leaves the size at 8, so each caller must set its own text size
    // straight after it.
    auto fejlec = [&](const char* oldal) {
        v.betu(reports::kCourierNew, 16, true);
        p.stilus(true);
        p.kozepre(kozep, cim_y, "Foglalkoztatói igazolás");
        v.meret(8);
        p.stilus(false);
        p.kozepre(kozep, cim_y + 2 * al, "(" + f.nev + " " + oldal + ")");
    };
    // Items whose value stands on the line after their label lines.
    auto tetel = [&](int y0, int k, std::initializer_list<const char*> cimkek, const std::string& e) {
        int y = y0 + k * al;
        for (const char* c : cimkek) {
            p.cimke(y, c);
            y += al;
        }
        p.ertek(y, e);
    };

    fejlec("1.old.");
    v.meret(vs);
    nyv_sorok(p, m, al,
              {
                  {0, "Munkaadó adatai", "", true},
                  {1, "  1. Neve:", cg.ceg_nev},
                  {2, "  2. Székhelye:", cg.ceg_cim1},
                  {3, "", cg.ceg_cim2},
                  {4, "  3. Adószáma:", cg.ceg_adoszam},
                  {5, "  4. TEÁOR-szám:", p.n.teaor},
                  {7, "Jogállás váltás esetén a jogelőd munkáltatói adatai", "", true},
                  {8, "  5.1. Neve:", ""},
                  {9, "  5.2. Székhelye:", ""},
                  {11, "  5.3. Adószáma:", ""},
                  {14, "  5.5. A munkavállalófoglalkoztatási jogviszonyának megjelőlése", ""},
                  {16, "Munkavállaló adatai", "", true},
                  {17, "  6. Neve:", f.nev},
                  {18, "  7. Születési neve:", f.szul_nev},
                  {19, "  8. Anyja neve:", f.anyja},
                  {20, "  9. Születési hely,idő:", f.szul_hely + " " + f.szul_datum},
                  {21, " 10. TAJ-száma:", f.tajszam},
                  {22, " 11. Adóazonosító jele::", f.adojel},
                  {24, "Munkaviszonyra vonatkozó adatok", "", true},
                  {27, " 13. FEOR kód/ Munkakör", f.feor + "/" + f.munkakor},
                  {28, " 14. Munkaviszony kezdete", f.belepes},
                  {29, " 15. Munkaviszony vége", f.kilepes},
                  {30, " 16. A munkaadónál munkaviszonyban töltött időtartam:", ""},
              });
    // The value is a pattern of year, month and day words with gaps to write the numbers in.
    tetel(m, 12, {"  5.4. A munkavállaló által munkaviszonyban töltött időtartama:"}, "év   hónap   nap");
    tetel(m, 25, {" 12. A munkavállaló munkaviszonyának típusa:"},
          a.jelolt(kulcs::Hatarozott) ? "Határozott" : "Határozatlan");
    tetel(m, 31,
          {"    a,) A munkaviszony megszűnésének időpontját megelőző négy naptári",
           "        negyedév kezdő napja, az időszak kezdete:"},
          nyv_datum(a.datum(kulcs::NegyedevKezdete)));
    tetel(m, 34,
          {"    b,) A munkaviszony megszűnésének időpontját megelőző négy naptári",
           "        negyedév kezdő napjától számított négy naptári negyedévben",
           "        elért társadalombiztosítási járulékalap összege forintban", "         meghatározva:"},
          nyv_box(a, kulcs::NegyedevJarulekalap) + " Ft.");
    tetel(m, 39,
          {" 17. Azon hónapok száma, amelyekben a munkavállalónak volt",
           "     járulékalapja(érintett  hónapok száma);"},
          nyv_box(a, kulcs::NegyedevHonapok));
    tetel(m, 42,
          {" 18. A munkavállalónak a munkaviszony megszűnésekor,", "      megszüntetésekor irányadó munkabére (Ft):"},
          f.alapber + " Ft.");

    v.uj_oldal();
    fejlec("2.old.");
    // The second page is one point smaller than the first, and the items reuse the same base m,
    // counting from 0 again.
    v.meret(vs - 1);
    // The start of the insurance time in the tax year: the entry, or the
    // year's first day for a person who entered in an earlier year.
    std::string biztositas_kezdete;
    // With the year 2025, an entry in 2019 gives "2025.01.01", while an entry in March 2025 gives
    // its own date. Without an entry date the text stays empty and the value is not drawn.
    if (f.belepes_datum)
        biztositas_kezdete = *f.belepes_datum >= Date{p.n.ev, 1, 1} ? f.belepes_datum->display()
                                                                     : std::to_string(p.n.ev) + ".01.01";
    // Items 20 and 21 have room for a single debt, so they take debt 1 straight from its boxes,
    // without the packing done by nyv_tartozasok.
    const auto t1 = [&](const char* vege) { return nyv_box(a, tartozas_kulcs(1, vege).c_str()); };
    tetel(m, 0,
          {" 19. Egyéb járandóságai, távolléti díja, a munkavállalót megillető",
           "     végkielégítés összege, ha arra jogosult volt (Ft):"},
          nyv_box(a, kulcs::TavolletiDij) + " Ft.");
    tetel(m, 3, {" 20. A munkabérből határozat vagy jogszabály alapján", "     levonandó tartozása:"},
          t1(kulcs::TartozasHatralek));
    tetel(m, 6, {" 21. Tartozás esetén annak jogosultsága:"}, t1(kulcs::TartozasJogcim));
    tetel(m, 8, {" 22. A munkaviszony megszüntetésének vagy megszünésének jogcíme:"}, f.ki_mod);
    tetel(m, 10,
          {" 23. A munkaadó által a munkavállaló részére kiadott apasági szabadság",
           "    vagy szülői szabadság tartama, feltüntetve a korábbi munkaadó által",
           "    kiadott apasági szabadság tartamát is:"},
          nyv_box(a, kulcs::CsaladiSzabadsag) + " nap");
    tetel(m, 14, {" 24. A tárgyévben fennállt biztosítási idő kezdete időpontja (év,hó,nap)"}, biztositas_kezdete);
    tetel(m, 16, {" 25. A tárgyévben fennállt biztosítási idő végének időpontja:"}, f.kilepes);
    tetel(m, 18, {" 26. A tárgyévre, illetve a tárgyévtől eltérő időre levont", "    járulékok összege (Ft):"},
          nyv_box(a, kulcs::LevontTb) + " Ft.");
    tetel(m, 21, {" 27. Az egyes járulékokból érvényesített családi", "    járulékkedvezmény összege (Ft):"},
          nyv_box(a, kulcs::CsaladiJarulekKedv));
    tetel(m, 24, {" 28. A munkaadó által az adóévben kifizetett jövedelem (Ft) összesen:"},
          nyv_box(a, kulcs::Jovedelem) + " Ft.");
    tetel(m, 26, {" 29. levont adóelőlegek (ft) összesen:"}, nyv_box(a, kulcs::LevontSzja) + " Ft.");
    // Five label lines, 28 to 32, with no value; the free lines before the signatures at 35 leave
    // room for writing.
    int y = m + 28 * al;
    for (const char* c : {" 30. A társadalombiztosítási kifizetőhellyel rendelkező munkaadó esetén",
                          "     a biztosítási jogviszony megszüntetésekor a biztosítási jogviszony,",
                          "     megszünését közvetlenül megelőző két éven belülfolyósított táppénz,",
                          "     csecsemőgondozási díj, örökbefogadói díj és gyermekgondozási díj", "     időtartama: "}) {
        p.cimke(y, c);
        y += al;
    }
    p.alairas(m + 35 * al);

    // The declaration of unpaid leaves over 30 days.
    v.uj_oldal();
    // The declaration has its own title, so it sets the font itself instead of calling fejlec,
    // then goes down to 10 for the subtitle and to vs for the text.
    v.betu(reports::kCourierNew, 14, true);
    p.stilus(true);
    p.kozepre(kozep, cim_y, "Nyilatkozat");
    v.meret(10);
    p.stilus(false);
    p.kozepre(kozep, cim_y + 2 * al, "a 30 napot meghaladó mértékű fizetés nélküli szabadságokról");
    v.meret(vs);
    // The list is walked here rather than in nyv_sorok because some of its labels are null. The
    // headings are not marked as such, so they print in plain style. The unnamed vector lives
    // until the loop ends.
    for (const auto& s : std::vector<NyvSor>{
             {2, "Munkaadó adatai", ""},
             {3, "  1. Neve:", cg.ceg_nev},
             {4, "  2. Székhelye:", cg.ceg_cim1},
             {5, "", cg.ceg_cim2},
             {6, "  3. Adószáma:", cg.ceg_adoszam},
             {8, "Munkavállaló adatai", ""},
             {9, "  6. Neve:", f.nev},
             {10, "  7. Születési neve:", f.szul_nev},
             {11, "  8. Anyja neve:", f.anyja},
             {12, "  9. Születési hely,idő:", f.szul_hely + " " + f.szul_datum},
             {13, " 10. TAJ-száma:", f.tajszam},
             {15, "A munkaviszony időtartama alatt igénybe vett 30 napot meghaladó", ""},
             {16, "mértékű fizetés nélküli szabadság időtartama", ""},
             {18, nullptr, nyv_fnsz_nyilatkozat(a, "a)", kulcs::Fnsz1Kezdete, kulcs::Fnsz1Vege)},
             {19, nullptr, nyv_fnsz_nyilatkozat(a, "b)", kulcs::Fnsz2Kezdete, kulcs::Fnsz2Vege)},
             {20, nullptr, "   c)               - "},
         }) {
        const int yy = m + s.k * al;
        if (s.cimke) p.sor(yy, s.cimke, s.ertek);
        else p.cimke(yy, s.ertek);  // a line of its own from the label column
    }
    p.alairas(m + 24 * al);
}

}  // namespace

// Draws from the current page on and does not open one first, so a caller putting several
// certificates on one surface must start the new page itself.
void igazolas_rajza(Vaszon& v, IgazolasFajta f, const IgazolasNyomtatas& n, Kimenet kimenet) {
    // Values stand out in bold italic on the job seeker's certificate and on
    // the certificate of the end of employment.
    const bool kiemelt = f == IgazolasFajta::Munkanelkuli || f == IgazolasFajta::Munkaltatoi;
    NyvLap p(v, n, kiemelt);
    // There is no default branch: a kind added to IgazolasFajta needs its own case here, or
    // nothing is drawn for it. The output is passed on to the three forms that choose their letter
    // size by it; the others use fixed sizes.
    switch (f) {
        case IgazolasFajta::Tartasi: nyv_tartasi(p, kimenet); break;
        case IgazolasFajta::Tartozasok: nyv_tartozasok(p, kimenet); break;
        case IgazolasFajta::Munkanelkuli: nyv_munkanelkuli(p); break;
        case IgazolasFajta::Jarulekok: nyv_jarulekok(p); break;
        case IgazolasFajta::Munkaltatoi: nyv_munkaltatoi(p); break;
        case IgazolasFajta::Foglalkoztatoi: nyv_foglalkoztatoi(p, kimenet); break;
    }
    // Leaves the surface in plain style, because in a PDF the next certificate is drawn on the
    // same one.
    p.stilus(false);
}

namespace {

// The certificates asked for, each once, in the order they are printed.
std::vector<IgazolasFajta> nyv_sorrend(const std::vector<IgazolasFajta>& fajtak) {
    std::vector<IgazolasFajta> out;
    // The list is walked in its own order and the request is merely searched, so the order and the
    // repeats of the request have no effect. The namespace has to be written out because the
    // parameter hides the function of the same name.
    for (const auto& l : certificates::fajtak())
        if (std::find(fajtak.begin(), fajtak.end(), l.fajta) != fajtak.end()) out.push_back(l.fajta);
    return out;
}

}  // namespace

bool igazolasok_pdf(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak, const fs::path& fajl,
                    Messenger& msg) {
    const auto sorrend = nyv_sorrend(fajtak);
    // Checked before the writing starts, so an empty selection gives a warning and false and
    // pdf_irasa is not called.
    if (sorrend.empty()) {
        msg.warning("Nincs kiválasztott igazolás.");
        return false;
    }
    // A single certificate gives the document its own title, several share a common one.
    const std::string cim = sorrend.size() == 1 ? leiras(sorrend.front()).munka_cim : "Kilépési igazolások";
    return reports::pdf_irasa(fajl, cim, false, msg, [&](Vaszon& v) {
        for (std::size_t i = 0; i < sorrend.size(); ++i) {
            // The page break comes before each certificate but the first; placed after each one,
            // it would leave an empty page at the end.
            if (i) v.uj_oldal();
            // Drawn as PDF output, so the forms that look at it use their smaller letters.
            igazolas_rajza(v, sorrend[i], n, Kimenet::PdfMutat);
        }
    });
}

int igazolasok_nyomtatas(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak,
                         const CimesNyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    // Counts the certificates printed and is the result. An empty selection returns 0 without a
    // warning, unlike the PDF version.
    int db = 0;
    for (const auto f : nyv_sorrend(fajtak)) {
        const FajtaLeiras& l = leiras(f);
        // Each certificate is a print job of its own under its own title, so the device is made
        // anew for each. An empty factory gives a null device.
        const reports::NyomtatoGyar munka = [&]() { return nyomtato ? nyomtato(l.munka_cim) : nullptr; };
        // Every certificate is a portrait form, whatever the printer was
        // last set to.
        if (!reports::nyomtatasi_munka(munka, QPageLayout::Portrait,
                                       [&](Vaszon& v) { igazolas_rajza(v, f, n, Kimenet::Nyomtato); })) {
            msg.warning(reports::nyomtato_hiba(nyomtato_nev, std::string("A(z) „") + l.jelolo + "” igazolás"));
            // The first failure ends the run, and the certificates after it are not tried. If the
            // second of three fails, one warning is shown and 1 is returned; the first is already
            // printed.
            break;
        }
        ++db;
    }
    return db;
}

int igazolasok_nyomtatas(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak,
                         const reports::NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    // Adapts a factory that takes no title to the one above by dropping the title. The declared
    // type makes the last call choose the other overload rather than this one again.
    const CimesNyomtatoGyar cimes = [&](const std::string&) {
        // An empty factory is answered with a null device here, because calling an empty
        // std::function would throw.
        return nyomtato ? nyomtato() : std::unique_ptr<QPagedPaintDevice>();
    };
    return igazolasok_nyomtatas(n, fajtak, cimes, nyomtato_nev, msg);
}

}  // namespace ber::certificates
