/*
 * Collects time rows from the year's stored payroll lines, sorts them and draws them as a list
 * with a subtotal after each group. The rows and the yearly card are both read through
 * ev_berjegyzek_sorai, which calls back month by month; ido_rendezes then puts equal group keys
 * next to each other and IdoLista draws. The drawing closes a group whenever the key changes, so
 * sorting and drawing must get the same Csoportositas and the same kieso flag. The output
 * functions at the end gather and sort first, then hand a drawing callback to the PDF or print
 * job.
 */
#include "reports/ido_listak.hpp"

#include <QPageLayout>
#include <algorithm>
#include <cmath>

#include "common/contracts.hpp"
#include "common/text.hpp"
#include "payroll/szamfejtes.hpp"
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"
#include "reports/print_jobs.hpp"

namespace ber::reports {

namespace {

// The period between the two "/" of a caption ("Táppénz /1-5/" -> "1-5").
std::string perjelek_kozott(const std::string& cimke) {
    // Without a "/" the result is empty; with a single one it is the rest of the caption, so an
    // unclosed "/1-5" still gives "1-5".
    const auto a = cimke.find('/');
    if (a == std::string::npos) return {};
    const auto b = cimke.find('/', a + 1);
    return trim(cimke.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
}

std::string ido_szam_szoveg(double v) {
    // Whole values print without decimals, others with two: 8 gives "8", 7.5 gives "7.50".
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

std::string idoszak_nelkul(const std::string& cimke) {
    std::string t = trim(cimke);
    // A period is "/<from>-<to>/" at the end.
    if (!t.empty() && t.back() == '/') {
        // The search starts one character before the closing "/", otherwise rfind would return
        // that one. In "Szabadság /23-27/" it finds the opening sign, and the part before it is
        // kept, trimmed.
        const auto a = t.rfind('/', t.size() - 2);
        if (a != std::string::npos) t = trim(t.substr(0, a));
    }
    // Tested after the cut, so that the caption is recognised with a period behind it too.
    if (t == "Szabadság (APA)") t = "Szabadság";
    return t;
}

std::vector<IdoSor> ido_adatok(shell::EmployerContext& ctx) {
    std::vector<IdoSor> out;
    ev_berjegyzek_sorai(ctx, [&](int m, const payroll::Blokk&, const std::string& nev, const payroll::TaroltSor& s) {
        // Only a line with both figures zero is dropped; a correction of -8 hours stays and lowers
        // its subtotal.
        if (s.orak() == 0 && s.napok() == 0) return;
        out.push_back({m, {}, Magyarkod(idoszak_nelkul(s.megnevezes())), s.napok(), s.orak(), nev});
    });
    return out;
}

Karton ido_eves(shell::EmployerContext& ctx) {
    Karton k;
    ev_berjegyzek_sorai(ctx, [&](int m, const payroll::Blokk&, const std::string&, const payroll::TaroltSor& s) {
        // One positive figure is enough. A line with days but no hours therefore still opens a row
        // on the card, with 0 added, since only the hours are summed.
        if (s.orak() <= 0 && s.napok() <= 0) return;
        // Months run from 1 and card columns from 0, hence m - 1.
        k.hozzaad(Magyarkod(idoszak_nelkul(s.megnevezes())), m - 1, s.orak(), s.tipus());
    });
    return k;
}

std::vector<IdoSor> kieso_napok(shell::EmployerContext& ctx, const std::optional<std::string>& adojel) {
    std::vector<IdoSor> out;
    const auto& fajtak = payroll::kieso_idok();
    ev_berjegyzek_sorai(ctx, [&](int m, const payroll::Blokk& b, const std::string& nev, const payroll::TaroltSor& s) {
        // Blocks are matched by tax-id alone, so all relationships of the person are included.
        if (adojel && b.adojel != trim(*adojel)) return;
        const std::string cimke = Magyarkod(s.megnevezes());
        const std::string tbkod = s.tbkod();
        const bool tappenz = starts_with(cimke, contract::kTappenz);
        const bool beteg = starts_with(cimke, contract::kBetegszabadsag);
        // Sick pay and sick leave are recognised by the caption and pass even with a blank code;
        // any other line needs one.
        if (trim(tbkod).empty() && !tappenz && !beteg) return;
        // The hours stay 0 in these rows; the lost days layout prints days only.
        IdoSor r;
        r.honap = m;
        r.napok = s.napok();
        r.nev = nev;
        // The source of the period depends on the kind: for sick lines it is cut from the caption,
        // for the rest it is built from the first and last day of idoszak(), as 23 and 27 give
        // "23-27".
        if (tappenz || beteg) {
            r.tipus = tappenz ? contract::kTappenz : contract::kBetegszabadsag;
            r.idoszak = perjelek_kozott(cimke);
        } else {
            const auto sz = s.idoszak();
            r.idoszak = std::to_string(sz.tol) + "-" + std::to_string(sz.ig);
            // The kind as the payroll screen lists it: the entry of the same
            // code whose name begins as the caption.
            for (const auto& f : fajtak) {
                // An entry reads "<code> - <name>", so the name begins three characters after the
                // position found. One without the separator is passed over.
                const auto sep = f.find(" - ");
                if (sep == std::string::npos || trim(f.substr(0, sep)) != sz.kod) continue;
                const std::string nev_resz = f.substr(sep + 3);
                // Only five characters are compared, because the caption carries its period and
                // may differ from the entry further on; the first match wins.
                if (char_left(nev_resz, 5) == char_left(cimke, 5)) {
                    r.tipus = nev_resz;
                    break;
                }
            }
            if (r.tipus.empty()) r.tipus = idoszak_nelkul(cimke);
            // A name taken from the list has not been through idoszak_nelkul, so the merge is
            // repeated here; without it the two names would form separate groups.
            if (r.tipus == "Szabadság (APA)") r.tipus = "Szabadság";
        }
        out.push_back(std::move(r));
    });
    return out;
}

// All branches are stable sorts, so rows with equal keys keep the order in which the months were
// read.
void ido_rendezes(std::vector<IdoSor>& sorok, Csoportositas cs, bool kieso) {
    // Takes the number before "-", so that "9-12" comes before "10-11", which a text comparison
    // would reverse. A period without "-" is taken whole.
    auto elso_nap = [](const IdoSor& s) { return int_or_zero(number_or_zero(s.idoszak.substr(0, s.idoszak.find('-')))); };
    switch (cs) {
        case Csoportositas::Dolgozo:
            std::stable_sort(sorok.begin(), sorok.end(), [](const IdoSor& a, const IdoSor& b) { return a.nev < b.nev; });
            break;
        case Csoportositas::Tipus:
            std::stable_sort(sorok.begin(), sorok.end(),
                             [](const IdoSor& a, const IdoSor& b) { return a.tipus < b.tipus; });
            break;
        case Csoportositas::Datum:
            std::stable_sort(sorok.begin(), sorok.end(), [&](const IdoSor& a, const IdoSor& b) {
                if (a.honap != b.honap) return a.honap < b.honap;
                return kieso ? elso_nap(a) < elso_nap(b) : a.orak < b.orak;
            });
            break;
    }
}

// ---- Drawing ------------------------------------------------------------------------

namespace {

// Draws one list on v_, moving down by b_ per line and breaking pages itself. It keeps references
// to the rows and the company data, so both must outlive the call of rajzol.
class IdoListaRajz {
public:
    IdoListaRajz(Vaszon& v, const std::vector<IdoSor>& sorok, Csoportositas cs, bool kieso, const CegAdatok& ceg)
        : v_(v), sorok_(sorok), cs_(cs), kieso_(kieso), ceg_(ceg), W_(v.W()), H_(v.H()) {
        b_ = Vaszon::kerekit(H_ * 0.018);
    }

    void rajzol() {
        int y = fejlec(false);
        // The first row's key starts the running group, so no subtotal comes before the first row.
        // An empty list still gets the heading and one subtotal of zeros.
        std::string csoport = sorok_.empty() ? std::string() : csoportja(sorok_.front());
        double napok = 0, orak = 0;
        for (const auto& s : sorok_) {
            // Tested before a possible subtotal: the four line heights leave room for the
            // subtotal's two and the row after it. With H_ = 1000 and b_ = 18, rows start at 246
            // and the limit is 928, so 38 plain rows fit a page.
            if (y > Vaszon::kerekit(H_ - 4 * b_)) y = fejlec(true);
            if (csoportja(s) != csoport) {
                y = reszosszeg(y, csoport, napok, orak);
                napok = orak = 0;
                csoport = csoportja(s);
            }
            v_.betu(kArial, 10, false);
            v_.szoveg(x(0.03), y, kieso_ ? Honapnev(s.honap) + " " + s.idoszak : Honapnev(s.honap));
            // size() counts bytes, not letters. The type size is set back to 10 before the
            // figures.
            if (s.tipus.size() > 20) v_.meret(9);
            // The width leaves space for the days, which are right-aligned and grow to the left.
            v_.szoveg(kieso_ ? x(0.3) : x(0.24), y, v_.elfer(s.tipus, x(0.5) - x(0.3) - v_.szelesseg("000 nap")));
            v_.meret(10);
            v_.szoveg(kieso_ ? x(0.6) : x(0.5), y, ido_szam_szoveg(s.napok) + (kieso_ ? " nap" : ""), Igazitas::Jobb);
            if (!kieso_) v_.szoveg(x(0.6), y, ido_szam_szoveg(s.orak), Igazitas::Jobb);
            v_.szoveg(x(0.65), y, v_.elfer(s.nev, x(0.97) - x(0.65)));
            napok += s.napok;
            orak += s.orak;
            y += b_;
        }
        // The last group has no following row to close it, so its subtotal is drawn here.
        reszosszeg(y + b_, csoport, napok, orak);
    }

private:
    int x(double f) const { return Vaszon::kerekit(W_ * f); }
    void vonal(int y) { v_.vonal(x(0.03), y, x(0.97), y); }

    // The key must be the field that ido_rendezes sorted by, otherwise one group would break into
    // several subtotals. Datum leaves the switch and takes the month's name.
    std::string csoportja(const IdoSor& s) const {
        switch (cs_) {
            case Csoportositas::Dolgozo: return s.nev;
            case Csoportositas::Tipus: return s.tipus;
            case Csoportositas::Datum: break;
        }
        return Honapnev(s.honap);
    }

    // Switches bold off again and returns the y two lines lower, below the rule, for the next
    // group's first row.
    int reszosszeg(int y, const std::string& csoport, double napok, double orak) {
        v_.betu(kArial, 10, true);
        v_.szoveg(x(0.03), y, trim(csoport) + " összesen :");
        v_.szoveg(kieso_ ? x(0.6) : x(0.5), y, ido_szam_szoveg(napok) + (kieso_ ? " nap" : ""), Igazitas::Jobb);
        if (!kieso_) v_.szoveg(x(0.6), y, ido_szam_szoveg(orak), Igazitas::Jobb);
        vonal(y + b_);
        v_.felkover(false);
        return y + 2 * b_;
    }

    // Returns the y of the first row. Only later pages ask for a new page; the first heading goes
    // on the page the canvas already has.
    int fejlec(bool uj_oldal) {
        if (uj_oldal) v_.uj_oldal();
        v_.betu(kArial, 10, false);
        Cegnev(v_, Vaszon::kerekit(H_ * 0.03), x(0.05), ceg_);
        v_.betu(kArial, 14, true);
        int y = Vaszon::kerekit(H_ * 0.12);
        v_.szoveg(x(0.5), y, kieso_ ? "Kieső napok listája" : "Idő adatok listája", Igazitas::Kozep);
        v_.szoveg(x(0.5), y + b_ + b_ / 2, ceg_.lista_idoszak, Igazitas::Kozep);
        v_.betu(kArial, 10, true);
        y += 4 * b_;
        vonal(y + b_ / 2);
        y += b_;
        v_.szoveg(x(0.04), y, "Dátum");
        if (kieso_) {
            v_.szoveg(x(0.3), y, "Távollét oka");
            v_.szoveg(x(0.52), y, "napok");
        } else {
            v_.szoveg(x(0.3), y, "Tipus");
            v_.szoveg(x(0.45), y, "napok");
            v_.szoveg(x(0.55), y, "órák");
        }
        v_.szoveg(x(0.7), y, "Név");
        y += b_;
        vonal(y + b_ / 2);
        v_.felkover(false);
        return y + b_;
    }

    Vaszon& v_;
    const std::vector<IdoSor>& sorok_;
    Csoportositas cs_;
    bool kieso_;
    const CegAdatok& ceg_;
    double W_, H_;
    int b_ = 0;
};

}  // namespace

void IdoLista(Vaszon& v, const std::vector<IdoSor>& sorok, Csoportositas cs, bool kieso, const CegAdatok& ceg) {
    IdoListaRajz(v, sorok, cs, kieso, ceg).rajzol();
}

bool ido_adatok_pdf(shell::EmployerContext& ctx, bool eves, Csoportositas cs, const std::filesystem::path& fajl,
                    Messenger& msg) {
    const auto ceg = ceg_adatok(ctx);
    if (eves) {
        // The card ignores cs: its rows are captions and its columns months.
        const auto k = ido_eves(ctx);
        return pdf_irasa(fajl, kBerkartonMunkaCim, true, msg, [&](Vaszon& v) {
            Berkarton(v, k, KartonFajta::IdoAdatok, nullptr, ceg, Kimenet::PdfMutat);
        });
    }
    auto sorok = ido_adatok(ctx);
    ido_rendezes(sorok, cs, false);
    return pdf_irasa(fajl, kIdoAdatokMunkaCim, false, msg, [&](Vaszon& v) { IdoLista(v, sorok, cs, false, ceg); });
}

bool ido_adatok_nyomtatas(shell::EmployerContext& ctx, bool eves, Csoportositas cs, const NyomtatoGyar& nyomtato,
                          const std::string& nyomtato_nev, Messenger& msg) {
    const auto ceg = ceg_adatok(ctx);
    bool ok = false;
    if (eves) {
        const auto k = ido_eves(ctx);
        ok = nyomtatasi_munka(nyomtato, QPageLayout::Landscape, [&](Vaszon& v) {
            Berkarton(v, k, KartonFajta::IdoAdatok, nullptr, ceg, Kimenet::Nyomtato);
        });
    } else {
        auto sorok = ido_adatok(ctx);
        ido_rendezes(sorok, cs, false);
        ok = nyomtatasi_munka(nyomtato, QPageLayout::Portrait, [&](Vaszon& v) { IdoLista(v, sorok, cs, false, ceg); });
    }
    // One warning serves both forms, the card and the list.
    if (!ok) msg.warning(nyomtato_hiba(nyomtato_nev, "Az idő adatok listája"));
    return ok;
}

bool kieso_napok_nyomtatas(shell::EmployerContext& ctx, const std::optional<std::string>& adojel, Csoportositas cs,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    const auto ceg = ceg_adatok(ctx);
    auto sorok = kieso_napok(ctx, adojel);
    // The true here and the one given to IdoLista belong together: rows ordered by the first day
    // of the period are drawn with the period shown.
    ido_rendezes(sorok, cs, true);
    if (nyomtatasi_munka(nyomtato, QPageLayout::Portrait, [&](Vaszon& v) { IdoLista(v, sorok, cs, true, ceg); }))
        return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, "A kieső napok listája"));
    return false;
}

bool kieso_napok_pdf(shell::EmployerContext& ctx, const std::optional<std::string>& adojel, Csoportositas cs,
                     const std::filesystem::path& fajl, Messenger& msg) {
    const auto ceg = ceg_adatok(ctx);
    auto sorok = kieso_napok(ctx, adojel);
    ido_rendezes(sorok, cs, true);
    return pdf_irasa(fajl, kKiesoNapokMunkaCim, false, msg, [&](Vaszon& v) { IdoLista(v, sorok, cs, true, ceg); });
}

}  // namespace ber::reports
