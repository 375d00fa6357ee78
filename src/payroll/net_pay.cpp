// Net pay: the paid-out lines less the deductions, the percentage-of-net
// lines (attachments), payment by transfer or in cash rounded to 5 forints,
// and the holiday summary line.
#include <algorithm>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "payroll/szamitas.hpp"

namespace ber::payroll {

namespace c = contract;

// Adds the sheet up, takes the percentage-of-net lines from the result, then appends the payment
// lines and the holiday line, so the tax lines must be there already.
void netto_szamitas(HaviLap& lap, const SzamitasBemenet& be, SzamitasEredmeny& er) {
    using namespace c::flag;
    double netto = 0;
    for (int r = sor::Idober; r <= lap.sorok(); ++r) {
        const std::string& t = lap.cell(r, cella::Tipus);
        const double x = static_cast<double>(lap.osszeg(r));
        // Deductions are tested first, so a line that also counts as paid out is still subtracted.
        if (c::flag_at(t, Levonas)) netto -= x;
        else if (c::kifizetett(t)) netto += x;
    }
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        if (int_or_zero(lap.num(r, cella::SzazKod)) != c::kAlapNetto) continue;
        // Each line works on what the ones above it left: two lines of 33 % on 200000 take 66000
        // and then 44220.
        double x = Rnd(lap.num(r, cella::Szazalek) * netto / 100 + 0.001);
        const double mn = lap.num(r, cella::Minimum), mx = lap.num(r, cella::Maximum);
        if (mn != 0 && x < mn) x = mn;
        if (mx != 0 && x > mx) x = mx;
        lap.set_osszeg(r, rnd_forint(x));
        netto -= x;
    }

    HaviLap::Sor fizetendo{};
    fizetendo[cella::Szoveg] = c::kFizetendo;
    HaviLap::set_osszeg(fizetendo, 0);
    // With a flat rate set the payable line stays 0, while er.netto still reports the computed
    // net.
    if (be.d.atalany > 0) {
        lap.hozzaad(fizetendo);
    } else if (!be.d.bankszamla.empty()) {
        HaviLap::Sor u{};
        u[cella::Szoveg] = c::kUtalas + be.d.bankszamla;
        HaviLap::set_osszeg(u, rnd_forint(netto));
        u[cella::Tipus] = c::kTipusUtalas;
        u[cella::Bank] = be.d.bankszamla;
        lap.hozzaad(u);
        lap.hozzaad(fizetendo);
    } else {
        // 200003 rounds to 200005, so the rounding line carries -2, and subtracting it brings the
        // net to 200005. Transfers skip this step.
        const double maradek = netto - Rnd(netto / 5) * 5;
        if (maradek != 0) {
            HaviLap::Sor k{};
            k[cella::Szoveg] = c::kKerekites;
            HaviLap::set_osszeg(k, rnd_forint(maradek));
            k[cella::Tipus] = c::kTipusKerekites;
            lap.hozzaad(k);
            netto -= maradek;
        }
        HaviLap::set_osszeg(fizetendo, rnd_forint(netto));
        lap.hozzaad(fizetendo);
    }
    er.netto = netto;

    HaviLap::Sor sz{};
    // Entitlement, the second figure in brackets, then the days taken including this month, such
    // as "25(3)/7".
    sz[cella::Szoveg] = std::string(c::kEviSzabadsag) + szam(be.d.szabi) + "(" + szam(be.d.r_szabi) + ")" + "/" +
                        szam(be.nyito.szabi + er.szabadsag_napok);
    lap.hozzaad(sz);
}

}  // namespace ber::payroll
