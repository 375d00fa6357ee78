#include "reports/payslip_printout.hpp"

#include <string_view>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::reports {

namespace c = ber::contract;
using payroll::HaviLap;

namespace {

// Whole-number text of a stored or computed figure; anything that is not a
// number is "0".
std::string egesz_szoveg(double v) { return forint_szoveg(rnd_forint(v)); }

Forint egesz(const std::string& s) { return rnd_forint(number_or_zero(trim(s))); }

ListaTabla ures_tabla() {
    ListaTabla t(1, std::vector<std::string>(bj::Cellak));  // row 0: scratch
    return t;
}

}  // namespace

// ---- Data gathering ---------------------------------------------------------

ListaTabla berjegyzek_sorok(const store::DbfTable& t, const payroll::Blokk& b) {
    ListaTabla out = ures_tabla();
    out.reserve(b.rekordok.size() + 2);
    // A numeric field as the table gives it: empty when blank.
    auto ahogy_olvasva = [&](std::uint32_t r, const char* mezo) -> std::string {
        if (!t.has_field(mezo) || t.is_blank(r, mezo)) return {};
        return payroll::szam(t.number(r, mezo));
    };
    auto egeszkent = [&](std::uint32_t r, const char* mezo) -> std::string {
        return t.has_field(mezo) ? egesz_szoveg(t.number(r, mezo)) : "0";
    };
    for (const auto r : b.rekordok) {
        std::vector<std::string> sor(bj::Cellak);
        sor[bj::Szoveg] = t.text(r, "megnevezes");
        sor[bj::Orak] = egeszkent(r, "orak");
        sor[bj::Napok] = egeszkent(r, "napok");
        sor[bj::Osszeg] = egeszkent(r, "osszeg");
        sor[bj::Szazalek] = egeszkent(r, "szazalek");
        sor[bj::Tipus] = t.text(r, "tipus");
        sor[bj::Szamitott] = ahogy_olvasva(r, "szamitott");
        sor[bj::Alap] = ahogy_olvasva(r, "alap");
        sor[bj::Minimum] = ahogy_olvasva(r, "minimum");
        out.push_back(std::move(sor));
    }
    out.emplace_back(bj::Cellak);  // terminator
    return out;
}

ListaTabla berjegyzek_sorok(const HaviLap& lap) {
    namespace hc = payroll::cella;
    ListaTabla out = ures_tabla();
    out.reserve(static_cast<std::size_t>(lap.sorok()) + 2);
    for (int r = 1; r <= lap.sorok(); ++r) {
        std::vector<std::string> sor(bj::Cellak);
        sor[bj::Szoveg] = trim_right(lap.cell(r, hc::Szoveg));
        sor[bj::Orak] = egesz_szoveg(lap.num(r, hc::Orak));
        sor[bj::Napok] = egesz_szoveg(lap.num(r, hc::Napok));
        sor[bj::Osszeg] = egesz_szoveg(lap.num(r, hc::Osszeg));
        sor[bj::Szazalek] = egesz_szoveg(lap.num(r, hc::Szazalek));
        sor[bj::Tipus] = lap.cell(r, hc::Tipus);
        // The store writes the computed value only when above 0, the base as 0
        // below 1, and the minimum as 0 when empty.
        const double sz = lap.num(r, hc::Szamitott), alap = lap.num(r, hc::Alap);
        sor[bj::Szamitott] = sz > 0 ? payroll::szam(sz) : "";
        sor[bj::Alap] = payroll::szam(alap < 1 ? 0.0 : alap);
        sor[bj::Minimum] = payroll::szam(lap.num(r, hc::Minimum));
        out.push_back(std::move(sor));
    }
    out.emplace_back(bj::Cellak);
    return out;
}

// ---- Drawing ----------------------------------------------------------------

namespace {

constexpr const char* kFolytatas = "Folytatás a következő oldalon";
// The band behind the amount paid out. Its colour is the three-dimensional
// highlight colour of the desktop; a light grey keeps it visible on paper.
const QColor kSavSzin(0xE6, 0xE6, 0xE6);

class Rajz {
public:
    Rajz(Vaszon& v, ListaTabla& t, const std::string& cim, const BerjegyzekKeret& k)
        : v_(v), t_(t), cim_(cim), k_(k), W_(v.W()), H_(v.H()) {
        for (auto& s : t_) s.resize(std::max<std::size_t>(s.size(), bj::Cellak));
        K_ = k.kimenet == Kimenet::Nyomtato ? 12 : 10;
        M_ = Vaszon::kerekit(H_ * 0.018);
        A_ = Vaszon::kerekit(W_ * 0.02);
        D_ = Vaszon::kerekit(W_ * 0.6);
        E_ = Vaszon::kerekit(W_ * 0.75);
        F_ = Vaszon::kerekit(W_ * 0.92);
        // Payslip lines: row 6 to the last before the terminator.
        utolso_ = static_cast<int>(t_.size()) - 2;
    }

    void rajzol();

private:
    // The figures of the tax data page of a flat-rate taxed person.
    struct AdoAdatok {
        Forint bevetel = 0, szja_alap = 0, szja = 0, tb_alap = 0, tb = 0, szocho = 0, szocho_alap = 0,
                  koltseghanyad = 0;
    };

    const std::string& cel(int r, int c) const { return t_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
    std::string& cel(int r, int c) { return t_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
    std::string fej(int r, int c) const { return r < static_cast<int>(t_.size()) ? cel(r, c) : std::string(); }
    bool kesz(int r) const { return starts_with(cel(r, bj::Szoveg), "---"); }
    bool kezdet(int r, std::string_view minta) const { return starts_with(cel(r, bj::Szoveg), minta); }
    bool jelzo(int r, int pos) const { return c::flag_at(cel(r, bj::Tipus), pos); }
    void nyomtatva(int r) { cel(r, bj::Szoveg) = "---"; }
    // An amount as printed: thousands grouped, "Ft." after it.
    static std::string penz(Forint v) { return forint_tagolt(v) + " Ft."; }
    std::string ft(int r) const { return penz(egesz(cel(r, bj::Osszeg))); }
    std::string ft_neg(int r) const { return penz(-egesz(cel(r, bj::Osszeg))); }

    int fejlec(bool folytatas);
    void logo();
    void oldal_ellenorzes();
    void sor_vege() {
        y_ += M_;
        oldal_ellenorzes();
    }
    void reszletek(int r, bool mindig);
    void vizszintes() { v_.vonal(A_, y_ + M_ / 2, F_, y_ + M_ / 2); }
    // A rule across the statement between two sections.
    void elvalaszto() {
        vizszintes();
        sor_vege();
    }
    void felirat_es_osszeg(std::string_view minta);

    template <class Fn>
    void minden_sor(Fn fn) {
        for (int r = 6; r <= utolso_; ++r)
            if (!kesz(r)) fn(r);
    }

    // The sections of the statement, in the order rajzol() calls them.
    AdoAdatok ado_adatok_osszesitese() const;
    void idober_sorok();
    void napokkal_aranyos_sorok();
    void statisztikai_ber();
    void szja_alap_sorok();
    void szja_modositok();
    void levont_szja();
    void munkaltatoi_ado();
    void levonasok();
    void levonasok_osszesen();
    void egyeb_sorok();
    void fizetendo_sav();
    void lakhatasi_tamogatas();
    void alairasok();
    void ado_adatok_lapja();

    Vaszon& v_;
    ListaTabla& t_;
    const std::string& cim_;
    const BerjegyzekKeret& k_;
    double W_, H_;
    int K_, M_, A_, D_, E_, F_;
    int utolso_;
    int y_ = 0;
    // Handed from one section to a later one: the deductions so far (the
    // income tax withheld and the other deductions), the housing support
    // printed under the amount paid out, the figures of the tax data page.
    Forint levonasok_ = 0;
    std::string lakhatasi_ = "0";
    AdoAdatok ado_adatok_;
};

void Rajz::logo() {
    if (!k_.logo || k_.logo->isNull() || k_.logo->width() <= 0 || k_.logo->height() <= 0) return;
    const QImage& img = *k_.logo;
    double s = (W_ / 100 * k_.logo_meret) / img.width();
    const double hely = H_ / 100 * (100 - k_.logo_y);
    if (hely < img.height() * s) s = hely / img.height();
    const int w = Vaszon::kerekit(img.width() * s), h = Vaszon::kerekit(img.height() * s);
    if (w <= 0 || h <= 0) return;
    v_.kep(img, Vaszon::kerekit(W_ / 100 * k_.logo_x), Vaszon::kerekit(H_ / 100 * k_.logo_y), w, h);
}

// The page header of the first and of every continuation page; returns the
// y of the wage line.
int Rajz::fejlec(bool folytatas) {
    if (folytatas) v_.uj_oldal();
    logo();
    v_.betu(kArial, 10, false);
    Cegnev(v_, Vaszon::kerekit(H_ * 0.03), Vaszon::kerekit(W_ * 0.05), k_.ceg);

    const int T = Vaszon::kerekit(H_ * 0.13);
    const int kozep = Vaszon::kerekit(W_ / 2);
    v_.betu(kCourierNew, K_ + 8, true);
    v_.szoveg(kozep, T, cim_, Igazitas::Kozep);
    v_.meret(K_);
    v_.szoveg(kozep, T + 2 * M_, k_.ceg.lista_idoszak, Igazitas::Kozep);

    const int cimke = Vaszon::kerekit(W_ / 11.13), ertek = Vaszon::kerekit(W_ * 0.45);
    v_.felkover(true);
    int y = T + 6 * M_;
    auto sor = [&](const char* felirat, const std::string& s) {
        v_.szoveg(cimke, y, felirat);
        v_.szoveg(ertek, y, s);
        y += M_;
    };
    const std::string anyja = fej(5, bj::Szoveg);
    sor("Dolgozó neve", fej(1, bj::Szoveg));
    sor("Dolgozó adóazonosító jele", fej(2, bj::Szoveg));
    sor("Anyja neve", trim(columns(anyja, 1, 20)) + " " + trim(columns(anyja, 21, 40)));
    sor("Dolgozó beosztása", fej(4, bj::Szoveg));
    sor("Dolgozó munkahelye", fej(3, bj::Szoveg));
    // The wage line: whichever wages are set, on the same line.
    const int ber_sor = y;
    auto ber = [&](int r, const char* felirat) {
        const Forint v = egesz(fej(r, bj::Osszeg));
        if (v > 0) {
            v_.szoveg(cimke, ber_sor, felirat);
            v_.szoveg(ertek, ber_sor, penz(v));
        }
    };
    ber(2, "Havibére");
    ber(3, "Órabére");
    ber(5, "Napibére");
    if (starts_with(fej(4, bj::Szamitott), "1"))
        v_.szoveg(Vaszon::kerekit(W_ * 0.58), ber_sor, "(Veszélyeztetett ágazat)");
    return ber_sor;
}

void Rajz::oldal_ellenorzes() {
    if (y_ <= H_ * 0.85) return;
    v_.szoveg(A_, y_ + M_, kFolytatas);
    const QFont f = v_.font();
    y_ = fejlec(true) + 2 * M_;
    v_.font(f);  // the section goes on in its own style
}

void Rajz::reszletek(int r, bool mindig) {
    if (mindig || trim(cel(r, bj::Napok)) != "0")
        v_.szoveg(D_, y_, trim(cel(r, bj::Napok)) + " nap", Igazitas::Jobb);
    if (mindig || trim(cel(r, bj::Orak)) != "0")
        v_.szoveg(E_, y_, trim(cel(r, bj::Orak)) + " óra", Igazitas::Jobb);
    if (jelzo(r, c::flag::Naponta)) v_.szoveg(D_, y_, trim(cel(r, bj::Szamitott)) + " nap", Igazitas::Jobb);
}

// The lines whose caption starts with `minta`, caption and amount, the amount
// in the middle column.
void Rajz::felirat_es_osszeg(std::string_view minta) {
    minden_sor([&](int r) {
        if (!kezdet(r, minta)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
}

// The statement: the header, the sections from the wages down to the
// signatures, then for a flat-rate taxed person the tax data page.
void Rajz::rajzol() {
    y_ = fejlec(false) + 2 * M_;
    // Printing a line blanks its caption, so the tax data page's figures are
    // added up while every line still stands.
    ado_adatok_ = ado_adatok_osszesitese();

    idober_sorok();
    napokkal_aranyos_sorok();
    statisztikai_ber();
    elvalaszto();
    szja_alap_sorok();
    felirat_es_osszeg(c::kSzjaSzamitasiAlap);
    felirat_es_osszeg(c::kSzamitottSzja);
    szja_modositok();
    levont_szja();
    munkaltatoi_ado();
    elvalaszto();
    levonasok();
    levonasok_osszesen();
    egyeb_sorok();
    fizetendo_sav();
    lakhatasi_tamogatas();
    alairasok();

    if (ado_adatok_.koltseghanyad != 0) ado_adatok_lapja();
}

// Income, income tax base, tax and contributions withheld and their bases,
// and the flat-rate cost percentage, added up over all lines.
Rajz::AdoAdatok Rajz::ado_adatok_osszesitese() const {
    AdoAdatok a;
    for (int r = 6; r <= utolso_; ++r) {
        const Forint o = egesz(cel(r, bj::Osszeg));
        if (kezdet(r, c::kInfoBevetel) || kezdet(r, c::kBevetel)) a.bevetel += o;
        if (kezdet(r, c::kInfoSzjaAlap) || kezdet(r, c::kAtalanySzjaAlapPrefix) || kezdet(r, c::kSzjaSzamitasiAlap))
            a.szja_alap += o;
        if (kezdet(r, c::kInfoLevontSzja) || kezdet(r, c::kSzjaLevonas)) a.szja += o;
        if (kezdet(r, c::kTbJarulek)) {
            a.tb_alap += egesz(cel(r, bj::Alap));
            a.tb += o;
        }
        if (kezdet(r, c::kInfoTbAlap)) a.tb_alap += o;
        if (kezdet(r, c::kInfoLevontTb)) a.tb += o;
        if (kezdet(r, c::kInfoSzocAdo)) a.szocho += o;
        if (kezdet(r, c::kSzocHozAdo)) {
            a.szocho += o;
            a.szocho_alap += egesz(cel(r, bj::Alap));
        }
        if (kezdet(r, c::kInfoSzocAlap)) a.szocho_alap += o;
        if (kezdet(r, "Figyelembe vett átalány")) a.koltseghanyad += egesz(cel(r, bj::Szazalek));
    }
    return a;
}

// The time wage and the lines that count into the statistical wage, in the
// header's bold: days and hours, the amount in the right-hand column. For a
// trainee the time wage is the training wage.
void Rajz::idober_sorok() {
    const bool kepzesi = trim(fej(2, bj::Minimum)) == std::to_string(c::kKodTanulo);
    minden_sor([&](int r) {
        if (!jelzo(r, c::flag::StatBer)) return;
        const bool idober = trim(cel(r, bj::Szoveg)) == c::kIdober;
        v_.szoveg(A_, y_, idober && kepzesi ? std::string("Képzési bér") : cel(r, bj::Szoveg));
        reszletek(r, r == 6);
        v_.szoveg(F_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
}

// Pay in proportion to the days worked, amounts in the middle column. The
// housing support is picked up on the way for the foot of the statement.
void Rajz::napokkal_aranyos_sorok() {
    v_.felkover(false);
    minden_sor([&](int r) {
        if (trim(cel(r, bj::Szoveg)) == c::kLakhatasi) lakhatasi_ = trim(cel(r, bj::Osszeg));
        if (!jelzo(r, c::flag::NapokAranyaban)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
}

// The statistical wage, after an empty line.
void Rajz::statisztikai_ber() {
    sor_vege();
    felirat_es_osszeg(c::kStatisztikaiBer);
}

// The lines that make up the income tax base: days, hours and amount in the
// middle column.
void Rajz::szja_alap_sorok() {
    minden_sor([&](int r) {
        if (!jelzo(r, c::flag::SzjaAlap)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        if (trim(cel(r, bj::Napok)) != "0")
            v_.szoveg(D_, y_, trim(cel(r, bj::Napok)) + " nap       ", Igazitas::Jobb);
        if (trim(cel(r, bj::Orak)) != "0") v_.szoveg(E_, y_, trim(cel(r, bj::Orak)) + " óra", Igazitas::Jobb);
        v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
}

// The lines that change the computed income tax, with days and hours, the
// amount in the right-hand column.
void Rajz::szja_modositok() {
    minden_sor([&](int r) {
        if (!jelzo(r, c::flag::SzjaModosito)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        reszletek(r, false);
        v_.szoveg(F_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
}

// The income tax withheld, bold, as the first deduction; then a rule, and the
// plain font again.
void Rajz::levont_szja() {
    v_.felkover(true);
    minden_sor([&](int r) {
        if (!kezdet(r, c::kSzjaLevonas)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        v_.szoveg(F_, y_, ft_neg(r), Igazitas::Jobb);
        levonasok_ += egesz(cel(r, bj::Osszeg));
        nyomtatva(r);
        sor_vege();
    });
    vizszintes();
    v_.felkover(false);
    sor_vege();
}

// The employer's tax on the wages: its base, the tax, its allowance and what
// is left to pay. That is the social contribution tax, or for a KIVA employer
// the small business tax that stands in its place (the computation renames
// the lines).
void Rajz::munkaltatoi_ado() {
    bool kiva = false;
    for (int r = 6; r <= utolso_ && !kiva; ++r) kiva = kezdet(r, c::kKivaAlap);
    struct MunkaltatoiAdo {
        const char *alap, *ado, *kedv, *fizetendo;
    };
    const MunkaltatoiAdo m = kiva ? MunkaltatoiAdo{c::kKivaAlap, c::kFizetendoKiva, c::kKivaKedv, "Fizetendő KIVA"}
                                  : MunkaltatoiAdo{c::kSzocAdoAlap, c::kSzocHozAdo, c::kSzocHozAdoKedv,
                                                   "Fizetendő szociális hoz. adó"};
    felirat_es_osszeg(m.alap);
    std::string& munka = t_[0][1];
    munka = "0";
    minden_sor([&](int r) {
        if (!kezdet(r, m.ado)) return;
        munka = trim(cel(r, bj::Osszeg));
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        sor_vege();
    });
    minden_sor([&](int r) {
        if (!kezdet(r, m.kedv)) return;
        const Forint o = egesz(cel(r, bj::Osszeg));
        if (o == 0) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        if (o < 1) {
            v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
            munka = forint_szoveg(egesz(munka) + o);
        } else {
            v_.szoveg(E_, y_, penz(-o), Igazitas::Jobb);
            munka = forint_szoveg(egesz(munka) - o);
        }
        nyomtatva(r);
        sor_vege();
    });
    if (!munka.empty()) {
        if (egesz(munka) < 0) munka = "0";
        v_.szoveg(A_, y_, m.fizetendo);
        v_.szoveg(E_, y_, penz(egesz(munka)), Igazitas::Jobb);
        sor_vege();
    }
}

// The deductions (contributions withheld, garnishments, dues, the rounding),
// bold, negated in the right-hand column, each added to the deductions total.
void Rajz::levonasok() {
    v_.felkover(true);
    minden_sor([&](int r) {
        if (!jelzo(r, c::flag::Levonas)) return;
        v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        reszletek(r, false);
        v_.szoveg(F_, y_, ft_neg(r), Igazitas::Jobb);
        levonasok_ += egesz(cel(r, bj::Osszeg));
        nyomtatva(r);
        sor_vege();
    });
}

// The total of the income tax withheld and the deductions, and a rule.
void Rajz::levonasok_osszesen() {
    v_.felkover(false);
    v_.szoveg(A_, y_, "Levonások összesen");
    v_.szoveg(E_, y_, penz(-levonasok_), Igazitas::Jobb);
    y_ += M_;
    elvalaszto();
}

// Every line not printed yet but the amount paid out: the cost taken into
// account with its percentage, supplements bold in the right-hand column,
// the rest in the middle one; a line with nothing in it by its caption only.
void Rajz::egyeb_sorok() {
    minden_sor([&](int r) {
        if (char_left(cel(r, bj::Szoveg), 9) == c::kFizetendo) return;
        if (kezdet(r, "Figyelembe vett költség")) {
            v_.szoveg(A_, y_, cel(r, bj::Szoveg) + "(" + trim(cel(r, bj::Szazalek)) + " %)");
            v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
        } else {
            v_.szoveg(A_, y_, cel(r, bj::Szoveg));
        }
        const bool semmi =
            trim(cel(r, bj::Orak)) == "0" && trim(cel(r, bj::Napok)) == "0" && trim(cel(r, bj::Osszeg)) == "0";
        if (!semmi) {
            reszletek(r, false);
            if (jelzo(r, c::flag::Potlek)) {
                v_.felkover(true);
                v_.szoveg(F_, y_, ft(r), Igazitas::Jobb);
                v_.felkover(false);
            } else {
                v_.szoveg(E_, y_, ft(r), Igazitas::Jobb);
            }
        }
        nyomtatva(r);
        sor_vege();
    });
}

// The amount paid out, bold on a shaded band; the page is not broken here.
void Rajz::fizetendo_sav() {
    v_.felkover(true);
    v_.kitolt(A_, y_, F_, y_ + M_, kSavSzin);
    minden_sor([&](int r) {
        const std::string eleje = char_left(cel(r, bj::Szoveg), 9);
        if (eleje != c::kFizetendo && eleje != "Fizetendő") return;
        v_.szoveg(A_, y_, "Fizetendő");
        v_.szoveg(F_, y_, ft(r), Igazitas::Jobb);
        nyomtatva(r);
        y_ += M_;
    });
}

// The housing support, when there is any, under the amount paid out (still
// bold).
void Rajz::lakhatasi_tamogatas() {
    if (lakhatasi_ == "0") return;
    v_.szoveg(A_, y_, c::kLakhatasi);
    v_.szoveg(F_, y_, penz(egesz(lakhatasi_)), Igazitas::Jobb);
    y_ += M_;
}

// The signature lines of the payer, the countersigner and the employee, the
// employee's receipt of the amount, and the place and date.
void Rajz::alairasok() {
    v_.felkover(false);
    Alairas(v_, y_ + 3 * M_, {"Kifizető", "Ellenjegyző", "Dolgozó", "Az összeget átvettem :"}, k_.ceg);
}

// Flat-rate taxed persons: the figures their tax and contributions were
// computed from, on a page of its own after the employer's name, the title,
// the period and the employee's details.
void Rajz::ado_adatok_lapja() {
    const AdoAdatok& a = ado_adatok_;
    v_.uj_oldal();
    v_.betu(kArial, 10, false);
    Cegnev(v_, Vaszon::kerekit(H_ / 28.57), Vaszon::kerekit(W_ / 11.13), k_.ceg);
    const int kozep = Vaszon::kerekit(W_ / 2);
    int y = Vaszon::kerekit(H_ / 8.52);
    v_.betu(kArial, K_ + 4, true);
    v_.szoveg(kozep, y, "Adó és járulékszámításnál figyelembe vett adatok", Igazitas::Kozep);
    y += 3 * M_;
    v_.szoveg(kozep, y, k_.ceg.lista_idoszak, Igazitas::Kozep);
    y += 3 * M_;
    v_.meret(K_);
    const int cimke = Vaszon::kerekit(W_ / 11.13), ertek = Vaszon::kerekit(W_ * 0.45);
    const std::string anyja = fej(5, bj::Szoveg);
    const std::pair<const char*, std::string> fejsorok[] = {
        {"Dolgozó neve", fej(1, bj::Szoveg)},
        {"Dolgozó adóazonosító jele", fej(2, bj::Szoveg)},
        {"Anyja neve", trim(columns(anyja, 1, 20)) + " " + trim(columns(anyja, 21, 40))},
        {"Dolgozó beosztása", fej(4, bj::Szoveg)},
        {"Dolgozó munkahelye", fej(3, bj::Szoveg)}};
    for (std::size_t i = 0; i < std::size(fejsorok); ++i) {
        if (i) y += M_;
        v_.szoveg(cimke, y, fejsorok[i].first);
        v_.szoveg(ertek, y, fejsorok[i].second);
    }
    v_.felkover(false);
    y += 3 * M_;
    const int bal = Vaszon::kerekit(W_ / 7), jobb = Vaszon::kerekit(W_ * 0.75);
    const Forint kedv_alap = a.szja_alap < 1392001 ? 0 : a.szja_alap - 1392000;
    const std::pair<const char*, std::string> sorok[] = {
        {"Bevétel", penz(a.bevetel)},
        {"Költséghányad", std::to_string(a.koltseghanyad) + "  %."},
        {"SZJA alap", penz(a.szja_alap)},
        {"SZJA alap kedvezmény levonásával", penz(kedv_alap)},
        {"Levont SZJA", penz(a.szja)},
        {"TB járulék alap", penz(a.tb_alap)},
        {"Levont TB járulék", penz(a.tb)},
        {"Szoc. adó alap", penz(a.szocho_alap)},
        {"Levont szoc.ho.", penz(a.szocho)}};
    for (const auto& [felirat, ertek_szoveg] : sorok) {
        v_.szoveg(bal, y, felirat);
        v_.szoveg(jobb, y, ertek_szoveg, Igazitas::Jobb);
        y += 2 * M_;
    }
}

}  // namespace

void berjegyzek(Vaszon& v, ListaTabla sorok, const std::string& cim, const BerjegyzekKeret& k) {
    if (sorok.empty()) sorok = ures_tabla();
    // Rows 1-5 are read even from a short block; pad so every read is in range.
    while (sorok.size() < 7) sorok.emplace_back(bj::Cellak);
    Rajz(v, sorok, cim, k).rajzol();
}

}  // namespace ber::reports
