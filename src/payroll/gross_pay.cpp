// Gross pay: absences with their pay percentage, the sick-leave quota and its
// split into employer-paid sick leave and sick pay, the holiday limit, and
// the pricing of every modifier line.
#include <algorithm>
#include <cmath>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "payroll/szamitas.hpp"
#include "reference/general_data.hpp"

namespace ber::payroll {

namespace c = contract;

AltalanosErtekek AltalanosErtekek::load(const store::DbfTable* alt) {
    AltalanosErtekek a;
    a.mini_ber = reference::alt_adat_ertek(alt, "mini_ber");
    a.ber_minimum = reference::alt_adat_ertek(alt, "ber_minimum");
    a.szaz_beteg = reference::alt_adat_ertek(alt, "szaz_beteg");
    a.szaz_szabad = reference::alt_adat_ertek(alt, "szaz_szabad");
    a.szaz_unnep = reference::alt_adat_ertek(alt, "szaz_unnep");
    a.tappenz_nap = reference::alt_adat_ertek(alt, "tappenz_nap");
    a.potlekalap = reference::alt_adat_ertek(alt, "potlekalap");
    a.eu_szolg_jar = reference::alt_adat_ertek(alt, "eu_szolg_jar");
    a.brutto_a_ber = reference::brutto_atlagber(alt);
    a.ado_kulcs = reference::alt_adat_ertek(alt, "adó 1.sáv");
    return a;
}

// The text must start with the card prefix, none of the type flags 1 to 20 may be set, and the two
// excluded texts are never card lines even though the prefix test alone could admit them.
bool szep_sor(const std::string& szoveg, const std::string& tipus) {
    return starts_with(szoveg, c::kSzepKartya) && c::flags_1_20_clear(tipus) && szoveg != c::kSzepSzocho &&
           szoveg != c::kSzepSzja;
}

// Fills the monthly wage and hourly rate cells that havi_ber() and oraber() read back, so it has
// to run before any pricing. An hourly wage is multiplied up by H; any other wage is divided by it
// to four decimals: 400000 with H = 174 gives 2298.8506. With H at 0.1 or less the rate is "0",
// which avoids a division by zero.
void ber_cellak(HaviLap& lap, const BerDolgozo& d) {
    const double H = lap.H();
    if (d.orabers()) {
        lap.set(sor::Adojel, 4, d.alapber * H);
        lap.set(sor::Telephely, 4, d.alapber);
    } else {
        lap.set(sor::Adojel, 4, d.alapber);
        lap.set(sor::Telephely, 4, (d.alapber == 0 || H <= 0.1) ? std::string("0") : format_fixed(d.alapber / H, 4));
    }
}

// Relies on the cells written by ber_cellak. Hourly pay is hours times rate; other pay is the
// monthly wage shared over W days: 440000 with W = 22 and 20 days worked gives 400000. W = 0 gives
// 0.
void idober_osszeg(HaviLap& lap, const BerDolgozo& d) {
    const double W = lap.W();
    if (d.orabers())
        lap.set_osszeg(sor::Idober, rnd_forint(lap.idober_orak() * lap.oraber()));
    else
        lap.set_osszeg(sor::Idober, W == 0 ? 0 : rnd_forint(lap.havi_ber() / W * lap.idober_napok()));
}

// The full quota applies unless employment began in year `ev`. Then it is shared by the days left
// after the entry date, plus 1, cut to a whole number: a quota of 15 and entry on 1 July of a
// 365-day year leave 183 days, 15 / 365 * 183 + 1 = 8.52, so 8. Entry on 31 December still gives
// 1.
int betegszabadsag_keret(double tappenz_nap, const std::optional<Date>& belepes, int ev) {
    if (!belepes || belepes->year != ev) return int_or_zero(tappenz_nap);
    const double napok = static_cast<double>(Date{ev, 12, 31}.serial() - belepes->serial());
    return int_or_zero(std::trunc(tappenz_nap / days_in_year(ev) * napok + 1));
}

namespace {

using Sor = HaviLap::Sor;

// Period codes for which tavollet_sorok writes amount 0 and percentage 0, so that modosito_sorok
// finds no percentage to price.
bool fizetetlen(int kod) {
    switch (kod) {
        case 22: case 23: case 46: case 69: case 71: case 73: case 84: case 12: case 21: return true;
        default: return false;
    }
}

std::string tartomany(int tol, int ig) { return " /" + std::to_string(tol) + "-" + std::to_string(ig) + "/"; }

// A sick-pay line takes over the paid holidays that fall in its range.
void unnepek_elnyelese(HaviLap& lap, int r, int tol, int ig) {
    for (int u = sor::ElsoTetel; u <= lap.sorok(); ++u) {
        if (u == r) continue;
        const auto& kod = lap.cell(u, cella::Idoszak);
        if (kod.empty()) continue;
        const auto i = HaviLap::idoszak(kod);
        // Only the first day of the holiday line is compared with the sick-pay range, both ends
        // included.
        if (i.kod != "-1" || i.tol < tol || i.tol > ig) continue;
        lap.set(r, cella::Orak, lap.num(r, cella::Orak) + lap.num(u, cella::Orak));
        lap.set(r, cella::Napok, lap.num(r, cella::Napok) + lap.num(u, cella::Napok));
        // The row is emptied and marked with "0" as text and hours instead of being erased,
        // because the callers are still holding row numbers. Its blank period makes the absence
        // loop pass over it, and tavollet_sorok erases the marked rows at its end, from the bottom
        // up.
        Sor ures{};
        ures[cella::Szoveg] = "0";
        ures[cella::Orak] = "0";
        lap.sor(u) = ures;
    }
}

// Walks the absence lines from top to bottom and gives each its percentage, which modosito_sorok
// and napok_aranyaban use later. U is the sick leave used so far, starting from the opening
// figure, and Q the yearly quota, so the order of the lines decides which of them become sick pay.
// Lines without a period or with 0 days are left alone.
void tavollet_sorok(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg, SzamitasEredmeny& er) {
    const int Q = betegszabadsag_keret(be.alt.tappenz_nap, be.d.belepes, be.ev);
    double U = be.nyito.beteg;
    bool athuzodo = be.athuzodo_tappenz;
    const double W = lap.W();
    int r = 5;
    while (++r <= lap.sorok()) {
        if (r < sor::ElsoTetel) continue;
        // Copied, not referenced: the split below removes and appends rows, which would leave a
        // reference into the sheet dangling.
        const std::string period = lap.cell(r, cella::Idoszak);
        if (period.empty() || lap.num(r, cella::Napok) == 0) continue;
        // The "-1" mark has to be read before the percentage cell is overwritten below.
        const bool athuzodo_sor = lap.cell(r, cella::Szazalek) == "-1";
        if (!athuzodo_sor) lap.set(r, cella::Szazalek, "100");
        const auto i = HaviLap::idoszak(period);
        const int kod = int_or_zero(number_or_zero(i.kod));
        const double D = lap.num(r, cella::Napok);
        if (fizetetlen(kod)) {
            lap.set_osszeg(r, 0);
            lap.set(r, cella::Szazalek, "0");
        } else if (kod == -3 || kod == -5 || kod == -6) {
            lap.set(r, cella::Szazalek, kod == -6 ? 10.0 : kod == -5 ? 40.0 : be.alt.szaz_szabad);
            if (kod == -3 && starts_with(lap.cell(r, cella::Szoveg), c::kKepzesiPrefix)) {
                const double T = be.naptar.kepzesi_napok;
                // The line's share of the amount in cell 11 of row 2: 2 of 5 training days with
                // 100000 there give a base of 40000. No training days give 0.
                lap.set(r, cella::Alap, T == 0 ? 0.0 : Rnd(D * lap.num(sor::Adojel, 11) / T));
                lap.set(r, cella::Tipus, c::kTipusKepzesiSzabadsag);
            }
            // Checked line by line: every holiday line that leaves the days
            // taken above the yearly entitlement says so (the line stays).
            er.szabadsag_napok += D;
            if (be.d.szabi < be.nyito.szabi + er.szabadsag_napok)
                msg.warning("A dolgozó túllépte a szabadság keretét");
        } else if (kod == -1) {
            lap.set(r, cella::Szazalek, be.alt.szaz_unnep);
        } else if (kod == 11 || kod == 19) {
            lap.set(r, cella::Szazalek, be.alt.szaz_beteg);
            // Sick pay carried over: a line entered as such, code 19, or a
            // line from day 1 after a month that ended in sick pay.
            bool carry = athuzodo_sor || kod == 19 || (athuzodo && i.tol == 1);
            // Cleared only after `carry` is set. Once a sick line starts later than day 1, no line
            // after it can inherit the previous month's sick pay.
            if (i.tol != 1) athuzodo = false;
            // Turns a row into sick pay with amount, percentage and base all 0, so the gross pay
            // steps do not price it by percentage.
            auto tappenz = [&](int row, int tol, int ig) {
                lap.set(row, cella::Szoveg, std::string(c::kTappenz) + tartomany(tol, ig));
                unnepek_elnyelese(lap, row, tol, ig);
                // For this employment code the days are calendar days, 3 to 10 giving 8. It must
                // follow the holiday takeover, whose added days it replaces.
                if (be.d.alkalmaz == 21) lap.set(row, cella::Napok, static_cast<double>(ig - tol + 1));
                lap.set_osszeg(row, 0);
                lap.set(row, cella::Szazalek, "0");
                lap.set(row, cella::Alap, "0");
            };
            // With Q = 15 and U = 12, a line of 3 days still fits and is sick leave throughout; a
            // line of 5 days is split below.
            if (!carry && U + D <= Q) {
                lap.set(r, cella::Szoveg, std::string(c::kBetegszabadsag) + tartomany(i.tol, i.ig));
                U += D;
            } else if (U >= Q || carry) {
                tappenz(r, i.tol, i.ig);
                // Carried-over sick pay does not use up the quota.
                if (!carry) U += D;
            } else {
                // The quota runs out inside the line: sick leave up to the day
                // that exhausts it, sick pay from the next day.
                const auto egynapos = lap.egynapos_napok();
                int d = i.ig;
                NapSzam elso{};
                // Counts working days from the start of the line, one calendar day further each
                // time, until they fill the rest of the quota. With Q = 15 and U = 12 it stops at
                // the third working day; `d` is that day and `elso` holds the days and hours up to
                // it.
                for (int nap = i.tol; nap <= i.ig; ++nap) {
                    const auto n = munkanap_szamlalo(be.naptar, i.tol, nap, be.d.munkaido, egynapos);
                    if (n.napok + U == Q) {
                        d = nap;
                        elso = n;
                        break;
                    }
                    elso = n;
                }
                const double orak = lap.num(r, cella::Orak);
                lap.set(r, cella::Szoveg, std::string(c::kBetegszabadsag) + tartomany(i.tol, d));
                lap.set(r, cella::Orak, elso.orak);
                lap.set(r, cella::Napok, static_cast<double>(elso.napok));
                // The base is worked out again for the shortened line: 440000 / 22 * 3 = 60000.
                lap.set(r, cella::Alap, W == 0 ? 0.0 : Rnd(lap.havi_ber() / W * elso.napok));
                lap.set(r, cella::Idoszak, idoszak_kod(i.tol, d, "11"));
                if (d < i.ig) {
                    // The sick-pay part goes right after its sick-leave part
                    // (not to the end of the sheet), so that the two halves of
                    // one illness stay together on the payslip and in the
                    // stored block.
                    Sor uj{};
                    // The second half gets what the first half left of the hours and days, never
                    // below 0.
                    uj[cella::Orak] = szam(std::max(0.0, orak - elso.orak));
                    uj[cella::Napok] = szam(std::max(0.0, D - elso.napok));
                    uj[cella::Tipus] = lap.cell(r, cella::Tipus);
                    uj[cella::Idoszak] = idoszak_kod(d + 1, i.ig, "11");
                    std::vector<Sor> rest;
                    // The sheet can only append, so the rows below are lifted off, the new line is
                    // added, and they are put back. Taking them from the bottom and inserting at
                    // the front keeps their order.
                    while (lap.sorok() > r) {
                        rest.insert(rest.begin(), lap.sor(lap.sorok()));
                        lap.torol(lap.sorok());
                    }
                    const int uj_sor = lap.hozzaad(uj);
                    for (auto& s : rest) lap.hozzaad(std::move(s));
                    // Must wait until the lifted rows are back, since it searches the whole sheet
                    // for holidays to take over.
                    tappenz(uj_sor, d + 1, i.ig);
                    ++r;  // the new line is done
                }
                // Adds the whole line, which takes U past Q, so any later sick line becomes sick
                // pay.
                U += D;
            }
        } else {
            // Other paid absences are priced at 100 % of their wage share.
        }
    }
    // Paid holidays taken over by sick pay are removed.
    for (int u = lap.sorok(); u >= sor::ElsoTetel; --u)
        if (lap.cell(u, cella::Szoveg) == "0" && lap.cell(u, cella::Orak) == "0") lap.torol(u);
}

// The base of a percentage line by the catalogue's base code: the base
// wage, the average daily pay, the gross pay, or the sum of the lines that
// carry the flag of the same number (0 when negative).
double szazalek_alapja(const HaviLap& lap, const SzamitasBemenet& be, int k) {
    // The base wage and the average pay do not depend on the sheet, so they are answered before
    // any line is summed.
    switch (k) {
        case c::kAlapAlapber:
        case c::kAlapAlapber2: return be.d.alapber;
        case c::kAlapAtlagber: return be.atlagber;
        default: break;
    }
    double alap = 0;
    // Starts at the time wage row. Amounts are taken as they stand at this moment, so a line
    // further down counts with the amount it has before modosito_sorok reaches it.
    for (int s = sor::Idober; s <= lap.sorok(); ++s) {
        const std::string& tipus = lap.cell(s, cella::Tipus);
        bool benne = false;
        if (k == c::kAlapMunkaadoi) benne = c::flag_at(tipus, c::flag::Szocho);
        else if (k == c::kAlapBrutto) benne = c::kifizetett(tipus);
        else benne = c::flag_at(tipus, k);
        if (benne) alap += static_cast<double>(lap.osszeg(s));
    }
    return std::max(0.0, alap);
}

// Prices the lines from top to bottom, the time wage row included. `midokeret` is the caller's
// running balance of hours. The percentages of the absences must already be set.
void modosito_sorok(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg, double& midokeret) {
    const double M = be.alt.mini_ber;
    const double H = lap.H();
    for (int r = sor::Idober; r <= lap.sorok(); ++r) {
        const std::string tipus = lap.cell(r, cella::Tipus);
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        if (c::flag_at(tipus, c::flag::SulyosFogyatekos)) {
            // A third of the minimum wage rounded to hundreds, as a negative amount: 200000 gives
            // -66700. A different amount only brings a warning; the line is not changed.
            const double elvart = -Rnd(M / 3 / 100) * 100;
            if (static_cast<double>(lap.osszeg(r)) != elvart)
                msg.warning("Súlyosan fogyatékosok kedvezménye a minimálbér 1/3-a (" + szam(elvart) + ")");
        }
        // Balance lines add their hours, and a settlement line takes all gathered above it and
        // restarts from 0: an opening 10 and a balance line of 6 settle 16 hours. This comes
        // before the pricing, which reads the hours cell.
        if (szoveg == c::kMidokeretEgyenleg) {
            midokeret += lap.num(r, cella::Orak);
        } else if (szoveg == c::kMidokeretElszamolas) {
            lap.set(r, cella::Orak, midokeret);
            midokeret = 0;
        }
        const double szazalek = lap.num(r, cella::Szazalek);
        const int k = int_or_zero(lap.num(r, cella::SzazKod));
        if (c::flag_at(tipus, c::flag::Tulora) || c::flag_at(tipus, c::flag::EgyebOradij)) {
            double alap = lap.oraber();
            std::string alap_text = szam(alap);
            // Without an hourly rate the monthly wage is divided by H. The four-decimal text is
            // read back as the base, so the amount agrees with the base shown on the line.
            if (alap == 0) {
                alap = H < 1 ? 0.0 : lap.havi_ber() / H;
                alap_text = H < 1 ? std::string("0") : format_fixed(alap, 4);
                alap = number_or_zero(alap_text);
            }
            lap.set(r, cella::Alap, alap_text);
            // 10 hours at a rate of 2000 and 150 % give 30000. The small addend keeps a half that
            // floating point left slightly low from being rounded down.
            lap.set_osszeg(r, rnd_forint(lap.orak(r) * (alap / 100 * szazalek) + 0.0001));
        } else if (szazalek != 0 && k != c::kAlapNetto && !(k >= 80 && k <= 89)) {
            // A percentage of the net pay (base 32) is priced with the net
            // pay, after every other line; pricing it here as well would
            // take its minimum once unseen before the real figure.
            if (k != 0 && k != c::kAlapPotlekalap) {
                const double alap = szazalek_alapja(lap, be, k);
                lap.set(r, cella::Alap, alap);
                double osszeg = Rnd(szazalek * alap / 100 + 0.0001);
                // A limit of 0 means there is none. 10 % of 300000 is 30000, and a maximum of
                // 25000 cuts it to 25000. The maximum is applied last, so it wins over a larger
                // minimum.
                const double mn = lap.num(r, cella::Minimum), mx = lap.num(r, cella::Maximum);
                if (mn != 0 && osszeg < mn) osszeg = mn;
                if (mx != 0 && osszeg > mx) osszeg = mx;
                lap.set_osszeg(r, rnd_forint(osszeg));
            } else {
                // Without a base code, an hourly employee's base is hours times rate: 8 hours at
                // 2000 and 70 % give 11200. For others the base already on the line is used.
                if (k == c::kAlapPotlekalap)
                    lap.set(r, cella::Alap, be.alt.potlekalap);
                else if (be.d.orabers())
                    lap.set(r, cella::Alap, lap.num(r, cella::Orak) * lap.oraber());
                lap.set_osszeg(r, rnd_forint(lap.alap(r) / 100 * szazalek + 0.01));
            }
        }
        // With no hours entered, the line's amount is a daily figure and is replaced by its
        // product with the days worked: 500 for 20 days gives 10000. Otherwise the hours cell
        // holds the count that multiplies the base; it moves to the computed cell and the hours
        // are blanked.
        if (c::flag_at(tipus, c::flag::Naponta)) {
            const double orak = lap.num(r, cella::Orak);
            if (orak == 0) {
                lap.set(r, cella::Szamitott, lap.idober_napok());
                lap.set_osszeg(r, rnd_forint(lap.idober_napok() * static_cast<double>(lap.osszeg(r))));
            } else {
                lap.set(r, cella::Szamitott, orak);
                lap.set_osszeg(r, rnd_forint(lap.alap(r) * orak));
                lap.set(r, cella::Orak, "");
            }
        }
    }
}

// Scales the flagged lines by V / W. With the kjt setting, absences add their days weighted by
// percentage: 20 days worked and 2 days at 70 % make V = 21.4, so a base of 44000 with W = 22
// gives 42800.
void napok_aranyaban(HaviLap& lap, const SzamitasBemenet& be) {
    double V = lap.idober_napok();
    if (be.beall.kjt)
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r)
            if (!lap.cell(r, cella::Idoszak).empty())
                V += lap.num(r, cella::Napok) * lap.num(r, cella::Szazalek) / 100;
    const double W = lap.W();
    for (int r = sor::Idober; r <= lap.sorok(); ++r)
        if (c::flag_at(lap.cell(r, cella::Tipus), c::flag::NapokAranyaban))
            lap.set_osszeg(r, W < 1 ? 0 : rnd_forint(lap.alap(r) / W * V + 0.001));
}

// Progressive commission: from the top band down, each band pays its rate on
// the part of the amount above its lower bound. Every band is used at most
// once and each step must lower the amount, so any band data ends.
double jutalek(double S, const std::vector<reference::JutalekSav>& savok) {
    // With bands 0-100000 at 5 % and 100000-200000 at 10 %, an amount of 150000 earns 5000 on its
    // top 50000 and 5000 on the rest, 10000 together.
    if (savok.empty()) return 0;
    double felso = 0;
    for (const auto& s : savok) felso = std::max(felso, s.felso);
    // Anything above the highest upper bound earns nothing.
    S = std::min(S, felso);
    double osszeg = 0;
    std::vector<bool> hasznalt(savok.size(), false);
    while (S > 0) {
        std::optional<std::size_t> talalt;
        for (std::size_t i = 0; i < savok.size(); ++i)
            if (!hasznalt[i] && savok[i].also <= S && S <= savok[i].felso && savok[i].also < S) {
                talalt = i;
                break;
            }
        // A gap between the bands ends the count; what lies below it earns nothing.
        if (!talalt) break;
        hasznalt[*talalt] = true;
        const auto& s = savok[*talalt];
        osszeg += Rnd((S - s.also) / 100 * number_or_zero(s.szazalek) + 0.0001);
        S = s.also;
    }
    return osszeg;
}

// Codes 80 to 89 pick the band table, and the amount it is applied to is the line's base. A code
// without a table gives 0.
void jutalek_sorok(HaviLap& lap, const SzamitasBemenet& be) {
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        const int k = int_or_zero(lap.num(r, cella::SzazKod));
        if (k < 80 || k > 89) continue;
        const auto it = be.jutalekok.find(k);
        const double S = lap.num(r, cella::Alap);
        lap.set_osszeg(r, it == be.jutalekok.end() ? 0 : rnd_forint(jutalek(S, it->second)));
    }
}

void szep_kartya(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg) {
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        if (!szep_sor(lap.cell(r, cella::Szoveg), lap.cell(r, cella::Tipus))) continue;
        // Written even when the account is empty; the line then stays on the sheet and each such
        // line brings its own warning.
        lap.set(r, cella::Bank, be.d.szep_bank);
        if (be.d.szep_bank.empty()) msg.warning("SZÉP kártya bankszámlaszáma nincs megadva");
    }
}

}  // namespace

// The order matters: the wage cells feed the rates, and the absence percentages feed both the
// modifiers and the day-proportional lines.
void brutto_szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg, SzamitasEredmeny& er) {
    ber_cellak(lap, be.d);
    tavollet_sorok(lap, be, msg, er);
    double midokeret = be.nyito.midokeret;
    modosito_sorok(lap, be, msg, midokeret);
    napok_aranyaban(lap, be);
    jutalek_sorok(lap, be);
    szep_kartya(lap, be, msg);
}

// The net step comes last because it sums the lines the earlier steps left on the sheet, and it
// needs the holiday days that the gross step counted into `er`.
SzamitasEredmeny szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg) {
    SzamitasEredmeny er;
    brutto_szamitas(lap, be, msg, er);
    ado_szamitas(lap, be, msg);
    netto_szamitas(lap, be, er);
    return er;
}

}  // namespace ber::payroll
