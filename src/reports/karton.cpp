/*
 * Builds and draws the payroll cards: tables with a caption per row and up to twelve value
 * columns, which are months or, in the monthly summary, sites. Stored payslip lines come from
 * ev_berjegyzek_sorai or, for a single month, straight from its table; karton_kulcs turns a
 * caption into a row key and Karton::hozzaad adds the amount. KartonRajz then draws the rows
 * section by section, with computed totals between them. The output functions collect everything
 * first and pass a drawing callback to the PDF or print job, so the cards must live until that
 * call returns.
 */
#include "reports/karton.hpp"

#include <QPageLayout>
#include <cmath>
#include <set>

#include "common/compounds.hpp"
#include "common/contracts.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "payroll/tarolt.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace c = ber::contract;

namespace {

// A block's payslip lines: after its name, tax-id, site, job and mother's
// name lines.
constexpr std::size_t kFejlecSorok = 5;

}  // namespace

// Adds all twelve columns; in a monthly summary the places past the last site are 0 and do not
// change the sum.
double KartonSor::osszesen() const {
    double s = 0;
    for (double v : ertek) s += v;
    return s;
}

void Karton::hozzaad(const std::string& kulcs, int oszlop, double osszeg, const std::string& tipus) {
    // A key of exactly "---" is how karton_kulcs marks a line that is not wanted. Captions such as
    // "----Bevétel" do not match: they are collected and only skipped when drawing. A column
    // outside 0-11 is dropped silently.
    if (kulcs == "---" || oszlop < 0 || oszlop >= 12) return;
    auto it = std::find_if(sorok.begin(), sorok.end(), [&](const KartonSor& s) { return s.cimke == kulcs; });
    if (it == sorok.end()) {
        // A row keeps the flags of the line that opened it; later lines with the same key only add
        // their amount.
        sorok.push_back({kulcs, {}, tipus});
        // push_back may move the rows in memory, so the iterator is taken anew.
        it = sorok.end() - 1;
    }
    it->ertek[static_cast<std::size_t>(oszlop)] += osszeg;
}

// The pointer goes into sorok, so it holds only until hozzaad adds another row.
const KartonSor* Karton::sor(const std::string& cimke) const {
    for (const auto& s : sorok)
        if (s.cimke == cimke) return &s;
    return nullptr;
}

// Lines share a card row when this returns the same text for them.
std::string karton_kulcs(const payroll::TaroltSor& s) {
    const std::string cimke = Magyarkod(s.megnevezes());
    if (starts_with(cimke, c::kEviSzabadsag)) return "---";
    // Cut before the tests below, so captions that differ only after the 30th character fall into
    // one row.
    std::string kulcs = char_left(cimke, 30);
    // Transfers are joined into one row whatever follows the word.
    if (starts_with(kulcs, "Utalás")) return "Utalás";
    if (!trim(s.tbkod()).empty() || starts_with(kulcs, c::kTappenz) || starts_with(kulcs, c::kBetegszabadsag)) {
        // The absence period between two "/" signs is dropped.
        const auto per = kulcs.find('/');
        // With an absence code, "Szabadság /23-27/" gives the key "Szabadság", so absences on
        // different days add up in one row. Other captions keep their "/".
        if (per != std::string::npos) kulcs = trim(kulcs.substr(0, per));
    }
    return kulcs;
}

// Calls f for each payslip line of the year, in the order of tarolt_honapok and of the blocks in
// each table. The name and line references handed to f point to locals of these loops, so a
// callback must copy what it keeps.
void ev_berjegyzek_sorai(
    shell::EmployerContext& ctx,
    const std::function<void(int, const payroll::Blokk&, const std::string&, const payroll::TaroltSor&)>& f) {
    for (int m : payroll::tarolt_honapok(ctx.adat_konyvtar, ctx.ev())) {
        const store::DbfTable* t = ctx.data->table_if_exists(payroll::honap_fajl(ctx.ev(), m));
        // A listed month that has no table is passed over.
        if (!t) continue;
        for (const auto& b : payroll::blokkok(*t)) {
            const auto sorok = payroll::blokk_sorai(*t, b);
            const std::string nev = Magyarkod(trim(sorok.front().megnevezes()));
            // Starts after the heading lines; a block with nothing else leads to no call.
            for (std::size_t i = kFejlecSorok; i < sorok.size(); ++i) f(m, b, nev, sorok[i]);
        }
    }
}

// Splits "adójel/n". Without a "/" the whole text is the tax-id and sorsz stays empty, which
// stands for the whole person; text after the "/" that cannot be read as a number gives 0 instead.
Kijeloles karton_kijeloles(const std::string& kijeloles) {
    const std::string k = trim(kijeloles);
    const auto per = k.find('/');
    Kijeloles out;
    out.adojel = trim(k.substr(0, per));
    if (per != std::string::npos) out.sorsz = int_or_zero(parse_number(k.substr(per + 1)).value_or(0));
    return out;
}

std::map<std::string, Karton> berkartonok(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek) {
    std::map<std::string, Karton> out;
    // Each requested card is created before reading, so a person without lines gets an empty card
    // and the at() in karton_munkak finds its key.
    for (const auto& a : adojelek) out[trim(a)];
    ev_berjegyzek_sorai(ctx, [&](int m, const payroll::Blokk& b, const std::string&, const payroll::TaroltSor& s) {
        // The person's card takes every relationship; "adójel/n" only the n-th.
        for (const std::string& kulcs : {b.adojel, b.adojel + "/" + std::to_string(b.sorsz)}) {
            // Lines of people not asked for find no card. If both "X" and "X/2" were asked for, a
            // line of the second relationship is added to both. Keys are compared as text, so the
            // number has to be written without leading zeros.
            const auto it = out.find(kulcs);
            if (it != out.end())
                it->second.hozzaad(karton_kulcs(s), m - 1, static_cast<double>(s.osszeg()), s.tipus());
        }
    });
    return out;
}

// The blocks are not told apart, so the amounts of all employees add into the same rows.
Karton eves_osszesito(shell::EmployerContext& ctx) {
    Karton k;
    ev_berjegyzek_sorai(ctx, [&](int m, const payroll::Blokk&, const std::string&, const payroll::TaroltSor& s) {
        k.hozzaad(karton_kulcs(s), m - 1, static_cast<double>(s.osszeg()), s.tipus());
    });
    return k;
}

namespace {

// Missing dates become empty text, so their labels still print. sorsz only goes to jonev; the
// record r may belong to another relationship when the caller had to fall back.
BerkartonFej fej_rekordbol(const store::DbfTable& sz, std::size_t r, int sorsz) {
    const auto d = employees::load_employee(sz, r);
    BerkartonFej f;
    f.nev = Magyarkod(jonev(sz.raw_text(r, "nev"), sorsz));
    f.szul_nev = Magyarkod(jonev(sz.raw_text(r, "szul_nev")));
    f.anyja = Magyarkod(jonev(sz.raw_text(r, "anyja")));
    f.szul_datum = d.szul_datum ? d.szul_datum->display() : std::string();
    f.szul_hely = trim(d.szul_hely);
    const auto cim = cim_ket_sorban(d.cime);
    f.cim1 = Magyarkod(cim[0]);
    f.cim2 = Magyarkod(cim[1]);
    f.adojel = trim(d.adojel);
    f.tajszam = trim(d.tajszam);
    f.belepes = d.belepes ? d.belepes->display() : std::string();
    f.kilepes = d.kilepes ? d.kilepes->display() : std::string();
    f.feor_munkakor = trim(d.feor) + "/" + trim(d.munkakor);
    return f;
}

}  // namespace

std::optional<BerkartonFej> karton_fej(const shell::EmployerContext& ctx, const std::string& adojel, int sorsz) {
    const store::DbfTable* sz = ctx.data->table_if_exists(employees::kSzemelyFile);
    if (!sz) return std::nullopt;
    auto r = employees::find_employee(*sz, adojel, sorsz);
    // A relationship without a record of its own takes the details from the person's first one.
    if (!r && sorsz != 1) r = employees::find_employee(*sz, adojel, 1);
    if (!r) return std::nullopt;
    return fej_rekordbol(*sz, *r, sorsz);
}

// ---- The sums of the bands ------------------------------------------------------

namespace {

// A deduction of the card's deductions section: flagged 8, but not the net
// pay transferred (its line carries the flag too, yet it is what is left
// after the deductions).
bool levonas_sor(const KartonSor& s) {
    // Rows beginning "---" are not printed, and counting them would make the total differ from the
    // deductions shown.
    return c::flag_at(s.tipus, c::flag::Levonas) && !starts_with(s.cimke, "---") && s.cimke != "Utalás";
}

}  // namespace

// The sums may overlap: one row can count in levonasok, tb and jarulekok at once, so they are not
// to be added together.
KartonOsszegek karton_osszegek(const Karton& kt) {
    KartonOsszegek o;
    for (const auto& s : kt.sorok) {
        for (std::size_t m = 0; m < 12; ++m) {
            if (starts_with(s.cimke, c::kSzocHozAdo)) o.fizetendo_szocho[m] += s.ertek[m];
            // The sign under which an allowance was stored does not matter here: 300 and -300 both
            // take 300 off.
            if (starts_with(s.cimke, c::kSzocHozAdoKedv)) o.fizetendo_szocho[m] -= std::fabs(s.ertek[m]);
            if (levonas_sor(s)) {
                o.levonasok[m] += s.ertek[m];
                // Inside the deduction test, so a TB line without the deduction flag is not
                // counted.
                if (starts_with(s.cimke, c::kTbJarulek)) o.tb[m] += s.ertek[m];
            }
            // The contributions: every line named a contribution ("járulék"),
            // the employee's and the employer's.
            if (s.cimke.find("járulék") != std::string::npos) o.jarulekok[m] += s.ertek[m];
        }
    }
    return o;
}

// ---- Drawing ------------------------------------------------------------------------

namespace {

const QColor kKartonSav(0xE6, 0xE6, 0xE6);

// A decimal figure with `jegy` decimals and a decimal point ("0.7").
std::string tizedes_szoveg(double v, int jegy) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", jegy, v);
    return buf;
}

// Draws one card. kiirt_ remembers which rows are done, so that each section of rajzol takes only
// what earlier ones left, and y_ is the line position that sor moves on. An object is good for one
// drawing: a second rajzol would find the card's rows marked and print only the computed ones.
class KartonRajz {
public:
    KartonRajz(Vaszon& v, const Karton& kt, KartonFajta fajta, const BerkartonFej* fej, const CegAdatok& ceg,
               Kimenet kimenet, const std::vector<std::string>& telephelyek)
        : v_(v), k_(kt), fajta_(fajta), fej_(fej), ceg_(ceg), W_(v.W()), H_(v.H()),
          nyomtato_(kimenet == Kimenet::Nyomtato) {
        s_ = r(W_ * 0.0595);
        if (fajta_ == KartonFajta::HaviOsszesito) {
            // One column per site, then the total, spread over the page.
            oszlopok_ = telephelyek;
            // With three sites and W_ = 2000 a step is 1579.8 / 4, rounded to 395; a month's step
            // would be 119.
            lepes_ = r(W_ * 0.7899 / static_cast<double>(oszlopok_.size() + 1));
        } else {
            for (int m = 1; m <= 12; ++m) oszlopok_.push_back(Honapnev(m));
            lepes_ = s_;
        }
        // Printer output uses a tighter heading step and larger type than PDF output; sor makes
        // the same difference in type size.
        h_ = r(H_ * (nyomtato_ ? 0.0176 : 0.0196));
        b_ = nyomtato_ ? 8 : 7;
        p_ = r(H_ * 0.022);
        // A caption beginning "---" is the mark of a line not to print (the
        // payroll's own information lines, "----Bevétel", "---Alapnorma"),
        // as on the payslip.
        kiirt_.reserve(k_.sorok.size());
        for (const auto& s : k_.sorok) kiirt_.push_back(starts_with(s.cimke, "---"));
    }

    void rajzol() {
        // sor steps down by p_ before it draws, so the first row stands two steps below the
        // returned position. On a printer with H_ = 1000 that is L - 9 + 44 = L + 35, clear of the
        // heading's lower rule at L + 18.
        y_ = fejlec(false) + p_;
        using Sor = KartonSor;
        // Prints the rows that satisfy felt and are not printed yet, in card order. The first
        // matching section takes a row, so the order of the calls below decides where it lands.
        auto minden = [&](auto felt, bool sav) {
            for (std::size_t i = 0; i < k_.sorok.size(); ++i)
                if (!kiirt_[i] && felt(k_.sorok[i])) {
                    sor(k_.sorok[i], sav);
                    kiirt_[i] = true;
                }
        };
        auto kezdetu = [](const char* e) { return [e](const Sor& s) { return starts_with(s.cimke, e); }; };
        auto jelzos = [](int pos) { return [pos](const Sor& s) { return c::flag_at(s.tipus, pos); }; };

        minden(jelzos(c::flag::StatBer), false);
        // Cost reimbursements go into "Stat.bér+költségtérítés".
        KartonSor koltseg{"Stat.bér+költségtérítés", {}, ""};
        // The rows summed here are not marked as printed, so each still appears on its own where
        // its section comes.
        for (const auto& s : k_.sorok)
            if (starts_with(s.cimke, "Költségtérítés")) hozzaad(koltseg, s);
        // A loop of its own instead of minden, because the combined row has to follow directly
        // under the statistical wage.
        for (std::size_t i = 0; i < k_.sorok.size(); ++i) {
            if (kiirt_[i] || !starts_with(k_.sorok[i].cimke, c::kStatisztikaiBer)) continue;
            sor(k_.sorok[i], true);
            kiirt_[i] = true;
            // With 5000 of reimbursements and a wage of 300000 the second row shows 305000.
            // Without reimbursements it would only repeat the wage, so it is left out.
            if (koltseg.osszesen() != 0) {
                hozzaad(koltseg, k_.sorok[i]);
                sor(koltseg, true);
            }
        }
        minden(kezdetu(c::kSzjaSzamitasiAlap), false);
        minden(kezdetu("Adóalap kiegészítés alapja"), false);
        minden(jelzos(c::flag::SzjaModosito), false);
        minden(kezdetu(c::kSzjaLevonas), true);
        minden(kezdetu(c::kSzocAdoAlap), false);
        minden(kezdetu(c::kSzocHozAdo), false);
        // The allowances of the social contribution tax as reductions.
        for (std::size_t i = 0; i < k_.sorok.size(); ++i) {
            if (kiirt_[i] || !starts_with(k_.sorok[i].cimke, c::kSzocHozAdoKedv)) continue;
            // The sign is turned in a copy; k_ belongs to the caller and stays as stored.
            KartonSor negativ = k_.sorok[i];
            for (auto& e : negativ.ertek) e = -std::fabs(e);
            sor(negativ, false);
            kiirt_[i] = true;
        }
        // The hours of the time data summary have no tax and contribution
        // totals.
        const bool ido = fajta_ == KartonFajta::IdoAdatok;
        // Computed from the whole card and not from what has been printed, so the place of this
        // call does not affect the sums.
        const auto o = karton_osszegek(k_);
        if (!ido) sor({"Fizetendő szociális hoz. adó", o.fizetendo_szocho, ""}, true);
        minden(levonas_sor, false);
        if (!ido) {
            sor({"TB járulék összesen", o.tb, ""}, true);
            sor({"Levonások összesen", o.levonasok, ""}, true);
            sor({"Járulékok összesen", o.jarulekok, ""}, true);
        }
        // Takes what no section has claimed, so a caption unknown to this code is still printed.
        // The rows beginning "Fizetend" and "Rehab. stat. átlag" wait for their sections below;
        // those beginning with kEviSzabadsag have no later section.
        minden([](const Sor& s) {
            return !starts_with(s.cimke, "Fizetend") && !starts_with(s.cimke, "Rehab. stat. átlag") &&
                   !starts_with(s.cimke, c::kEviSzabadsag);
        },
               false);
        minden(kezdetu("Fizetend"), false);
        minden(kezdetu(c::kLakhatasi), false);
        minden(kezdetu("Rehab. stat. átlag"), false);

        // y_ may already be on a new page here, when the last row filled the old one; the date
        // then stands under the repeated heading.
        y_ += p_;
        v_.betu(kArial, b_, false);
        v_.szoveg(r(W_ * 0.0185), y_, ceg_.datum.display());
    }

private:
    static int r(double v) { return Vaszon::kerekit(v); }
    // Adds the values column by column; the caption and flags of cel stay as they are.
    static void hozzaad(KartonSor& cel, const KartonSor& s) {
        for (std::size_t m = 0; m < 12; ++m) cel.ertek[m] += s.ertek[m];
    }
    int n() const { return static_cast<int>(oszlopok_.size()); }
    // The right edge of value column k (k = n(): the row total).
    int ertek_x(int k) const { return r(W_ * 0.0185) + r(W_ * 0.2101) + k * lepes_; }
    // The right end of rules and bands, a little past the totals: with W_ = 2000 it is 351 + 13 *
    // 119 = 1898 on a yearly card, while the totals end at 1885.
    int jobb() const {
        return fajta_ == KartonFajta::HaviOsszesito ? ertek_x(n()) + r(W_ * 0.01) : r(W_ * 0.1754) + 13 * s_;
    }

    // One row at the next line (on a band when `sav`).
    void sor(const KartonSor& s, bool sav) {
        y_ += p_;
        if (sav) v_.kitolt(r(W_ * 0.01724), y_, jobb(), y_ + r(p_ / 1.4), kKartonSav);
        v_.betu(kArial, nyomtato_ ? 7 : 6, sav);
        const int x0 = r(W_ * 0.0185);
        // The caption may reach to one month column before the right edge of the first value,
        // which keeps the two apart.
        v_.szoveg(x0, y_, v_.elfer(s.cimke, r(W_ * 0.2101) - r(W_ * 0.0595) - 2));
        v_.meret(nyomtato_ ? 8 : 7);
        // Headcounts are fractions, and rounding them to whole forints would turn 0.7 into 1. Each
        // column shows one decimal, the total two.
        const bool tizedes = starts_with(s.cimke, kRehabAtlag);
        // ertek has twelve places, so there must not be more columns than that;
        // havi_osszesito_karton refuses a thirteenth site.
        for (int m = 0; m < n(); ++m)
            v_.szoveg(ertek_x(m), y_,
                      tizedes ? tizedes_szoveg(s.ertek[static_cast<std::size_t>(m)], 1)
                              : forint_tagolt(rnd_forint(s.ertek[static_cast<std::size_t>(m)])),
                      Igazitas::Jobb);
        v_.szoveg(ertek_x(n()), y_,
                  tizedes ? tizedes_szoveg(s.osszesen(), 2) : forint_tagolt(rnd_forint(s.osszesen())),
                  Igazitas::Jobb);
        // Checked after drawing, so it is the next row that starts on the new page, at the same
        // distance from the heading as at the start of rajzol.
        if (y_ > r(H_ * 0.9515)) y_ = fejlec(true) + r(H_ * 0.022);
    }

    // Draws the title, the person's details if there are any, the company name and the column
    // headings. Returns the y of the rule above the headings, from which the rows are measured.
    int fejlec(bool uj_oldal) {
        if (uj_oldal) v_.uj_oldal();
        const int t = r(H_ * 0.0646);
        v_.betu(kCourierNew, b_ + 7, true);
        const bool havi = fajta_ == KartonFajta::HaviOsszesito;
        const std::string cim = ceg_.lista_idoszak + (fajta_ == KartonFajta::Berkarton  ? ". ÉVI BÉRKARTON"
                                                      : havi                             ? ". HAVI BÉR ÖSSZESÍTŐ"
                                                      : fajta_ == KartonFajta::IdoAdatok ? ". ÉVI IDŐ ADATOK ÖSSZESÍTŐ"
                                                                                         : ". ÉVI BÉR ÖSSZESÍTŐ");
        // In the monthly summary the company name is drawn at the upper left, and the title stands
        // four lines lower.
        v_.szoveg(r(W_ * 0.5), havi ? t + 4 * h_ : t, cim, Igazitas::Kozep);
        // The labels of the person's details are padded with spaces, so their colons line up only
        // in a fixed-width font.
        v_.betu(kCourierNew, b_, false);
        int L = t + 5 * h_;
        if (fajta_ == KartonFajta::Berkarton && fej_) {
            const int x = r(W_ * 0.0214);
            int y = t + 5 * h_;
            for (const std::string& sor :
                 {"Név             :  " + fej_->nev, "Születési név   :  " + fej_->szul_nev,
                  "Anyja neve      :  " + fej_->anyja, "Születései hely :  " + fej_->szul_hely,
                  "Születései dátum:  " + fej_->szul_datum, "Adóazonosító jel:  " + fej_->adojel,
                  "Állandó lakhely :  " + fej_->cim1, std::string(24, ' ') + fej_->cim2,
                  "Belépés dátuma  :  " + fej_->belepes, "Kilépés dátuma  :  " + fej_->kilepes,
                  "TAJ szám        :  " + fej_->tajszam, "FEOR/Beosztás   :  " + fej_->feor_munkakor}) {
                v_.szoveg(x, y, sor);
                y += h_;
            }
            // The twelve detail lines start at t + 5 * h_, so the last one is at t + 16 * h_; the
            // headings follow four lines below it.
            L = t + 16 * h_;
        }
        v_.betu(kArial, 10, false);
        if (havi) Cegnev(v_, r(H_ * 0.035), r(W_ * 0.0838), ceg_);
        else Cegnev(v_, r(H_ * 0.0646), r(W_ * 0.7632), ceg_);
        v_.betu(kArial, havi ? b_ - 2 : b_, false);
        L += 4 * h_;
        const int x1 = r(W_ * 0.0161);
        v_.vonal(x1, L - r(h_ / 2.0), jobb(), L - r(h_ / 2.0));
        v_.szoveg(r(W_ * 0.0909), L, "Megnevezés", Igazitas::Kozep);
        // Each heading centred over its value column.
        const int kozep = ertek_x(0) - r(W_ * 0.2041);
        for (int m = 0; m < n(); ++m)
            v_.szoveg(ertek_x(m) - kozep, L, v_.elfer(oszlopok_[static_cast<std::size_t>(m)], lepes_ - 4),
                      Igazitas::Kozep);
        v_.szoveg(ertek_x(n()) - kozep, L, "Összesen", Igazitas::Kozep);
        v_.vonal(x1, L + h_, jobb(), L + h_);
        return L - r(h_ / 2.0);
    }

    Vaszon& v_;
    const Karton& k_;
    KartonFajta fajta_;
    const BerkartonFej* fej_;
    const CegAdatok& ceg_;
    double W_, H_;
    bool nyomtato_;
    // Measures set by the constructor, except y_: s_ is the width of a month column, lepes_ that
    // of the columns in use, h_ a line of the heading, p_ a row of the table and b_ the base type
    // size.
    int s_ = 0, h_ = 0, b_ = 7, p_ = 0, y_ = 0, lepes_ = 0;
    std::vector<std::string> oszlopok_;
    // Runs parallel to k_.sorok by index, so the card must not gain or lose rows while it is being
    // drawn.
    std::vector<bool> kiirt_;
};

}  // namespace

// fej counts only for KartonFajta::Berkarton, where null leaves out the personal details, and
// telephelyek only for the monthly summary.
void Berkarton(Vaszon& v, const Karton& kt, KartonFajta fajta, const BerkartonFej* fej, const CegAdatok& ceg,
               Kimenet kimenet, const std::vector<std::string>& telephelyek) {
    KartonRajz(v, kt, fajta, fej, ceg, kimenet, telephelyek).rajzol();
}

// ---- Monthly summary by site ------------------------------------------------------

std::optional<HaviOsszesitoKarton> havi_osszesito_karton(shell::EmployerContext& ctx, int honap) {
    // The columns are the sites, in the order in which the month's blocks first name them. A month
    // outside 1-12 or without a table gives nullopt, which the callers turn into a refusal.
    if (honap < 1 || honap > 12) return std::nullopt;
    const store::DbfTable* t = ctx.data->table_if_exists(payroll::honap_fajl(ctx.ev(), honap));
    if (!t) return std::nullopt;
    HaviOsszesitoKarton h;
    // A double, so that the divisions by it below keep their fractions.
    const double D = days_in_month(ctx.ev(), honap);
    std::array<double, 12> letszam{};
    for (const auto& b : payroll::blokkok(*t)) {
        const auto sorok = payroll::blokk_sorai(*t, b);
        // Without this, a block of heading lines only would open a column for its site, and
        // sorok[kFejlecSorok] below would read past the end.
        if (sorok.size() <= kFejlecSorok) continue;
        std::string telephely = Magyarkod(trim(sorok[2].megnevezes()));
        if (telephely.empty()) telephely = kNincsTelephely;
        auto it = std::find(h.telephelyek.begin(), h.telephelyek.end(), telephely);
        if (it == h.telephelyek.end()) {
            // A thirteenth column would be dropped by hozzaad without notice and would index
            // letszam past its end, so the whole summary is refused.
            if (h.telephelyek.size() == 12)
                throw Refusal("A havi összesítő legfeljebb 12 telephelyet tud oszloponként mutatni; a(z) " +
                              Honapnev(honap) + " hónapban több telephely van.");
            h.telephelyek.push_back(telephely);
            it = h.telephelyek.end() - 1;
        }
        const int c = static_cast<int>(it - h.telephelyek.begin());
        const auto oszlop = static_cast<std::size_t>(c);
        // The block's share of the headcount: its days of the month, when
        // its scheduled hours make it a real employment (60 hours or more).
        if (sorok[0].orak() >= 60) letszam[oszlop] += (b.L - b.F + 1) / D;
        // Uses the hours of the first line after the heading; the loop below takes the same line
        // again for its amount.
        h.karton.hozzaad("Ledolgozott óra", c, sorok[kFejlecSorok].orak(), sorok[kFejlecSorok].tipus());
        for (std::size_t i = kFejlecSorok; i < sorok.size(); ++i) {
            const auto& s = sorok[i];
            const auto sz = s.idoszak();
            // Days under these four codes are taken off the headcount, both ends included: in a
            // 30-day month, days 10 to 12 lower 0.5 to 0.4.
            if (sz.kod == "22" || sz.kod == "23" || sz.kod == "46" || sz.kod == "69")
                letszam[oszlop] -= (sz.ig - sz.tol + 1) / D;
            h.karton.hozzaad(karton_kulcs(s), c, static_cast<double>(s.osszeg()), s.tipus());
            // The int c above does not hide the namespace alias here, since a variable is ignored
            // when a name before "::" is looked up.
            if (trim(s.megnevezes()) == c::kAlapnorma) {
                h.karton.hozzaad("Képzési kedvezmény", c, s.szamitott(), "");
                // Adds 1 per line, so the row counts such lines and not different persons.
                h.karton.hozzaad("Képzési létszám", c, 1, "");
            }
        }
    }
    // Added after the loop, because the headcounts are final only when all blocks have been read.
    // It becomes the last row, which the back() below relies on.
    h.karton.sorok.push_back({kRehabAtlag, {}, std::string(22, ' ')});
    // Rounded to tenths, so 2.46 becomes 2.5. The row total later adds these rounded figures.
    for (std::size_t k = 0; k < 12; ++k) h.karton.sorok.back().ertek[k] = std::round(letszam[k] * 10) / 10;
    return h;
}

bool havi_osszesito_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg) {
    const auto h = havi_osszesito_karton(ctx, honap);
    if (!h) throw Refusal(Honapnev(honap) + " hónapra még nincs bérszámfejtés");
    CegAdatok ceg = ceg_adatok(ctx);
    // Replaced so that the title names this month: fejlec begins the title with lista_idoszak.
    ceg.lista_idoszak = honap_idoszak(ctx, honap);
    return pdf_irasa(fajl, kBerkartonMunkaCim, true, msg, [&](Vaszon& v) {
        Berkarton(v, h->karton, KartonFajta::HaviOsszesito, nullptr, ceg, Kimenet::PdfMutat, h->telephelyek);
    });
}

bool havi_osszesito_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                              const std::string& nyomtato_nev, Messenger& msg) {
    const auto h = havi_osszesito_karton(ctx, honap);
    // A month without payroll is refused before a print job is started; a printing failure further
    // down only gives a warning and false.
    if (!h) throw Refusal(Honapnev(honap) + " hónapra még nincs bérszámfejtés");
    CegAdatok ceg = ceg_adatok(ctx);
    ceg.lista_idoszak = honap_idoszak(ctx, honap);
    if (nyomtatasi_munka(nyomtato, QPageLayout::Landscape, [&](Vaszon& v) {
            Berkarton(v, h->karton, KartonFajta::HaviOsszesito, nullptr, ceg, Kimenet::Nyomtato, h->telephelyek);
        }))
        return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, "A havi összesítő"));
    return false;
}

// ---- Files and print jobs -----------------------------------------------------------

namespace {

// One card to draw. karton points into the map made by berkartonok, so that map must outlive the
// jobs. adojel is the trimmed text asked for, with its "/n" if it had one.
struct KartonMunka {
    std::string adojel;
    std::optional<BerkartonFej> fej;
    const Karton* karton;
};

std::vector<KartonMunka> karton_munkak(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                                       const std::map<std::string, Karton>& kartonok) {
    // The person block from the relationship asked for, else the person's
    // first one; the person table read once.
    std::map<std::pair<std::string, int>, std::size_t> rekord;
    const store::DbfTable* sz = ctx.data->table_if_exists(employees::kSzemelyFile);
    if (sz)
        for (const auto r : sz->live()) {
            const std::string a = trim(sz->text(r, "adojel"));
            const int n = int_or_zero(sz->number(r, "sorsz"));
            // emplace leaves an existing entry alone, so of records with the same tax-id and
            // number the first one counts.
            rekord.emplace(std::pair{a, n}, r);
            const auto it = rekord.find({a, 0});
            // The first record seen stands in until number 1 turns up: with number 2 in record 5
            // and number 1 in record 9, the entry goes from 5 to 9.
            if (it == rekord.end() || n == 1) rekord[{a, 0}] = r;
        }
    std::vector<KartonMunka> out;
    for (const auto& a : adojelek) {
        const auto k = karton_kijeloles(a);
        auto it = rekord.find({k.adojel, k.sorsz.value_or(0)});
        if (it == rekord.end()) it = rekord.find({k.adojel, 0});
        std::optional<BerkartonFej> fej;
        // An entry exists only if the person table was read, so sz is not null here. Without an
        // entry the card is drawn with no personal details.
        if (it != rekord.end()) fej = fej_rekordbol(*sz, it->second, k.sorsz.value_or(1));
        // at() relies on kartonok having been made from the same adojelek; a key missing there
        // would throw.
        out.push_back({trim(a), std::move(fej), &kartonok.at(trim(a))});
    }
    return out;
}

CegAdatok karton_ceg(const shell::EmployerContext& ctx) {
    CegAdatok c = ceg_adatok(ctx);
    // The short year is completed for the title: "24" becomes "2024", and fejlec goes on with ".
    // ÉVI BÉRKARTON".
    c.lista_idoszak = "20" + ctx.ev_rovid;
    return c;
}

void kartonok_rajza(Vaszon& v, const std::vector<KartonMunka>& munkak, const CegAdatok& ceg, Kimenet kimenet) {
    for (std::size_t i = 0; i < munkak.size(); ++i) {
        // The first card uses the page the canvas starts with; a break before it would leave an
        // empty page.
        if (i > 0) v.uj_oldal();
        Berkarton(v, *munkak[i].karton, KartonFajta::Berkarton, munkak[i].fej ? &*munkak[i].fej : nullptr, ceg,
                  kimenet);
    }
}

}  // namespace

bool berkartonok_pdf(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                     const std::filesystem::path& fajl, Messenger& msg) {
    if (adojelek.empty()) throw Refusal("Válasszon dolgozót");
    const auto kartonok = berkartonok(ctx, adojelek);
    const auto munkak = karton_munkak(ctx, adojelek, kartonok);
    const auto ceg = karton_ceg(ctx);
    return pdf_irasa(fajl, kBerkartonMunkaCim, true, msg,
                     [&](Vaszon& v) { kartonok_rajza(v, munkak, ceg, Kimenet::PdfMutat); });
}

std::vector<std::filesystem::path> berkartonok_fajlba(shell::EmployerContext& ctx,
                                                      const std::vector<std::string>& adojelek, Messenger& msg) {
    if (adojelek.empty()) throw Refusal("Válasszon dolgozót");
    const auto kartonok = berkartonok(ctx, adojelek);
    const auto munkak = karton_munkak(ctx, adojelek, kartonok);
    const auto ceg = karton_ceg(ctx);
    const std::filesystem::path mappa = ctx.adat_konyvtar / "pdf";
    try {
        // Without the folder no file can be written, so the export ends with a single warning
        // instead of one for each person.
        store::create_private_directories(mappa);
    } catch (const std::exception& e) {
        msg.warning("A(z) " + store::display_path(mappa) + " mappa nem hozható létre: " + e.what());
        return {};
    }
    std::vector<std::filesystem::path> out;
    for (const auto& m : munkak) {
        // Split again for the file name, because a "/" in it would act as a folder separator: in
        // 2024 "X/2" becomes "X_2_2024_karton.pdf".
        const auto k = karton_kijeloles(m.adojel);
        const std::string nev = k.adojel + (k.sorsz ? "_" + std::to_string(*k.sorsz) : std::string()) + "_" +
                                std::to_string(ctx.ev()) + "_karton.pdf";
        const auto fajl = store::inside_folder(mappa, nev, "bérkarton");
        // The one-element list gives each person a separate file. A file that fails is missing
        // from the result and the loop goes on. KartonRajz asks only whether the output is the
        // printer, so both PDF kinds are drawn alike.
        if (pdf_irasa(fajl, kBerkartonMunkaCim, true, msg,
                      [&](Vaszon& v) { kartonok_rajza(v, {m}, ceg, Kimenet::PdfArchiv); }))
            out.push_back(fajl);
    }
    return out;
}

bool berkartonok_nyomtatas(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    if (adojelek.empty()) throw Refusal("Válasszon dolgozót");
    const auto kartonok = berkartonok(ctx, adojelek);
    const auto munkak = karton_munkak(ctx, adojelek, kartonok);
    const auto ceg = karton_ceg(ctx);
    // One print job per person, as each card is a printout of its own.
    bool ok = true;
    // A failed job is reported and the remaining cards are still tried; the result is true only if
    // all jobs succeeded.
    for (const auto& m : munkak) {
        if (nyomtatasi_munka(nyomtato, QPageLayout::Landscape,
                             [&](Vaszon& v) { kartonok_rajza(v, {m}, ceg, Kimenet::Nyomtato); }))
            continue;
        msg.warning(nyomtato_hiba(nyomtato_nev, "A bérkarton (" + m.adojel + ")"));
        ok = false;
    }
    return ok;
}

bool eves_osszesito_pdf(shell::EmployerContext& ctx, const std::filesystem::path& fajl, Messenger& msg) {
    // The sums are complete before pdf_irasa is called, so an error while reading the months comes
    // before any output.
    const auto kt = eves_osszesito(ctx);
    const auto ceg = karton_ceg(ctx);
    return pdf_irasa(fajl, kBerkartonMunkaCim, true, msg, [&](Vaszon& v) {
        Berkarton(v, kt, KartonFajta::EvesOsszesito, nullptr, ceg, Kimenet::PdfMutat);
    });
}

bool eves_osszesito_nyomtatas(shell::EmployerContext& ctx, const NyomtatoGyar& nyomtato,
                              const std::string& nyomtato_nev, Messenger& msg) {
    const auto kt = eves_osszesito(ctx);
    const auto ceg = karton_ceg(ctx);
    // The card covers all employees, so it is drawn without a person's details, which is what the
    // nullptr says.
    if (nyomtatasi_munka(nyomtato, QPageLayout::Landscape, [&](Vaszon& v) {
            Berkarton(v, kt, KartonFajta::EvesOsszesito, nullptr, ceg, Kimenet::Nyomtato);
        }))
        return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, "Az éves összesítő"));
    return false;
}

}  // namespace ber::reports
