// Taxes, contributions and allowances: the bases summed from the priced
// lines, the part-time floor, cost and flat-rate deductions, the minimum
// bases, the allowances, the contribution lines of the employment type, the
// social contribution tax allowance, KIVA and the SZÉP card tax lines.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "payroll/szamitas.hpp"
#include "reference/general_data.hpp"

namespace ber::payroll {

namespace c = contract;

namespace {

using Sor = HaviLap::Sor;

Sor uj_sor(const std::string& szoveg) {
    Sor s{};
    s[cella::Szoveg] = szoveg;
    return s;
}

Sor info_sor(const std::string& szoveg, double osszeg) {
    Sor s = uj_sor(szoveg);
    s[cella::Orak] = "0";
    s[cella::Napok] = "0";
    s[cella::Osszeg] = szam(osszeg);
    return s;
}

bool nyug_3_7_8(int n) { return n == 3 || n == 7 || n == 8; }

struct Alapok {
    double B = 0, B0 = 0, S = 0, N = 0, TB = 0, E14 = 0, ST = 0, CF = 0, MOD = 0, FA = 0, UD = 0;
};

// The social contribution tax allowance: cap and rate by type; nullopt for
// a type without a rule.
struct KedvSzabaly {
    double C = 0;
    double r = 0;
};

std::optional<KedvSzabaly> kedv_szabaly(const SzamitasBemenet& be, double s) {
    const double M = be.alt.mini_ber;
    const auto& d = be.d;
    switch (d.kedv_tipus()) {
        case 9: return KedvSzabaly{d.munkaido < 40 ? Rnd(100000.0 / 40 * d.munkaido + 0.001) : 100000.0, 19.5};
        case 17: return KedvSzabaly{4 * M, s};
        case 18: case 19: return KedvSzabaly{M, s / 2};
        case 20: case 21: {
            // Periods counted from the month after the date the allowance runs from.
            const int honapok = (be.ev - d.kedv_erv->year) * 12 + (be.honap - d.kedv_erv->month);
            const bool uj = d.kedv_erv->year == 2025 || d.kedv_erv->year == 2026;
            int fel = 0, nulla = 0;  // years
            if (d.kedv_tipus() == 20) {
                fel = uj ? 1 : 2;
                nulla = uj ? 0 : 3;
            } else {
                fel = 3;
                nulla = 4;
            }
            double r = s;
            const int nulla_honap = (d.kedv_tipus() == 20 && uj) ? 18 : nulla * 12;
            if (honapok > nulla_honap) r = 0;
            else if (honapok > fel * 12) r = s / 2;
            return KedvSzabaly{M, r};
        }
        case 22: return KedvSzabaly{2 * M, s};
        case 23: {
            const bool vezeto = trim(d.munkakor) == "munkavezető";
            double C = d.berminimum ? (vezeto ? 233090 : 211900) : (vezeto ? 190762 : 173420);
            return KedvSzabaly{C, s / 2};
        }
        case 24: return KedvSzabaly{500000, s};
        case 25: return KedvSzabaly{200000, s / 2};
        default: return std::nullopt;
    }
}

}  // namespace

void ado_szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg) {
    const auto& d = be.d;
    const double M = be.alt.mini_ber;
    const double MB = d.berminimum ? be.alt.ber_minimum : M;
    const double W = lap.W();
    const int kod = d.alkalmaz;
    const int nyug = d.nyug();
    const Date elso_nap{be.ev, be.honap, 1};
    const int honap_napjai = days_in_month(be.ev, be.honap);
    const Date utolso_nap{be.ev, be.honap, honap_napjai};
    auto ado = [&](double alap) { return static_cast<double>(reference::adoszamitas(be.alt.ado_kulcs, std::llround(alap))); };

    // 1. The bases.
    Alapok a;
    std::string csaladi_szoveg;
    for (int r = sor::Idober; r <= lap.sorok(); ++r) {
        std::string tipus = lap.cell(r, cella::Tipus);
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        if (szoveg == c::kLakhatasi) {
            const auto v = parse_number(lap.cell(r, cella::Osszeg));
            if (v.value_or(c::kLakhatasiNemSzam) >= c::kLakhatasiMax + 1) {
                msg.warning("A lakhatási támogatás maximum 150000 Ft.");
                lap.set(r, cella::Osszeg, c::kLakhatasiMax);
            }
            if (!kedv_35_ervenyes(d, elso_nap)) {
                msg.warning("A lakhatási támogatás csak 35 éves korig adható");
                lap.set(r, cella::Osszeg, "0");
            }
        }
        const double x = lap.num(r, cella::Osszeg);
        using namespace c::flag;
        if (c::flag_at(tipus, Szocho)) a.S += x;
        if (c::flag_at(tipus, Nyugdij)) a.N += x;
        if (c::flag_at(tipus, StatBer) && !c::flag_at(tipus, Cafeteria)) a.ST += x;
        if (c::flag_at(tipus, Cafeteria)) a.CF += x;
        if (c::flag_at(tipus, TbAlap)) a.TB += x;
        if (c::flag_at(tipus, SzjaAlap)) a.B += x;
        if (c::flag_at(tipus, SzjaAlap) && !c::flag_at(tipus, Csaladi)) a.B0 += x;
        if (c::flag_at(tipus, SzjaModosito)) a.MOD += x;
        if (c::flag_at(tipus, Eu14)) a.E14 += x;
        if (c::flag_at(tipus, Csaladi)) {
            a.FA += x;
            csaladi_szoveg = szoveg;
            lap.set(r, cella::Szoveg, c::kCsaladiMax);
            lap.set(r, cella::Tipus, c::kTipusInfo22);
            const double ax = std::fabs(x);
            if (ax == 66670 || ax == 133330 || ax == 220000 || ax == 100000 || ax == 200000 || ax == 330000)
                msg.warning("kérem ellenörizze a családi kedvezmény összeget");
        }
        const auto& period = lap.cell(r, cella::Idoszak);
        if (r >= sor::ElsoTetel && !period.empty() && lap.num(r, cella::Minimum) == 0 &&
            number_or_zero(HaviLap::idoszak(period).kod) > 0)
            a.UD += lap.num(r, cella::Napok);
    }
    MunkanapDolgozo md{d.belepes, d.kilepes, d.munkaido, d.alkalmaz, d.kepzesi};
    a.UD += munkanapok_jogviszonyon_kivul(md, be.naptar);
    const double S1 = a.S;

    // 2. Part-time floor of the social contribution tax base.
    double P30 = Rnd(M / 100 * 30);
    const std::string bt = d.bertipus + "000";
    if (bt.size() >= 4 && bt[3] == '2') P30 = 0;
    else P30 = W == 0 ? Rnd(P30 - P30 * a.UD) : Rnd(P30 - P30 / W * a.UD);
    if (!c::reszmunka_mentes_kod(kod) && nyug != 8) a.S = std::max(a.S, P30);

    // 3. Cost ratio.
    if (kod == c::kKodKoltseghanyad && d.koltseg >= 1) {
        Sor s = info_sor(c::kFigyelembeVettKoltseg + szam(d.koltseg) + " %", Rnd(d.koltseg * a.B / 100));
        s[cella::Szazalek] = szam(d.koltseg);
        s[cella::Alap] = szam(a.B);
        lap.hozzaad(s);
        for (double* v : {&a.ST, &a.B, &a.S, &a.N, &a.E14, &a.TB}) *v -= Rnd(d.koltseg * *v / 100);
    }

    // 4. Flat rate.
    const bool atalanyos = d.atalany > 0;
    if (atalanyos) {
        const double A = Rnd(a.B / 100 * d.atalany);
        Sor s = uj_sor(c::kFigyelembeVettAtalany + szam(d.atalany) + " %");
        s[cella::Osszeg] = szam(A);
        s[cella::Szazalek] = szam(d.atalany);
        s[cella::Alap] = szam(a.B);
        lap.hozzaad(s);
        for (double* v : {&a.ST, &a.B, &a.N, &a.E14}) *v -= A;
        a.TB = a.S = a.B;
        const double alap = a.B;
        const double T = Rnd(M * 0.5 * 12);
        const double I = be.nyito.atalany;
        if (I + a.B < T) a.B = 0;
        else if (I < T && T <= I + a.B) a.B = I + a.B - T;
        Sor t = info_sor(c::kAtalanySzjaAlap, alap - a.B);
        t[cella::Alap] = szam(alap);
        t[cella::Tipus] = c::kTipusInfo22;
        lap.hozzaad(t);
    }

    // 5. Minimum base of the month. X is the guaranteed minimum for the
    // employed calendar days; only codes 21 and 30 are raised to it here,
    // the flat-rate history of code 26 compares against it too.
    const double TB_elotte = a.TB, S_elotte = a.S;
    double X = MB;
    {
        int napok = honap_napjai;
        if (d.belepes && *d.belepes > elso_nap && *d.belepes <= utolso_nap) napok -= d.belepes->day - 1;
        if (d.kilepes && *d.kilepes >= elso_nap && *d.kilepes < utolso_nap) napok -= honap_napjai - d.kilepes->day;
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
            const auto& period = lap.cell(r, cella::Idoszak);
            if (period.empty() || lap.num(r, cella::Osszeg) != 0) continue;
            const auto i = HaviLap::idoszak(period);
            if (i.tol > 0 && i.ig >= i.tol) napok -= i.ig - i.tol + 1;
        }
        if (napok != honap_napjai) X = Rnd(MB / 30 * napok + 0.001);
    }
    if (c::minimum_alap_kod(kod) && !atalanyos) {
        a.TB = std::max(a.TB, X);
        a.S = std::max(a.S, X);
    }

    // 6. Training contract and code 91.
    if (kod == c::kKodTanulo) {
        a.S = std::max(0.0, a.S - c::kTanuloAlapCsokkentes);
        a.B = std::max(0.0, a.B - c::kTanuloAlapCsokkentes);
    }
    if (kod == c::kKodNyugdijas91) a.S = a.TB = a.N = M;

    // 7. Flat-rate history of the year.
    if (atalanyos) {
        const auto& h = be.atalany_elozmeny;
        if (kod != 26) {
            a.S = a.TB = a.B;
        } else {
            const int E0 = (d.belepes && d.belepes->year == be.ev) ? d.belepes->month - 1 : 0;
            const double minimum = (be.honap - E0) * X;
            a.TB = a.TB + h.AB < minimum ? X : a.TB + h.AB - h.TBA;
            a.S = a.S + h.AB < minimum ? X : a.S + h.AB - h.SZA;
        }
        lap.hozzaad(info_sor(c::kInfoBevetel, h.REV));
        lap.hozzaad(info_sor(c::kInfoSzjaAlap, h.AB));
        lap.hozzaad(info_sor(c::kInfoLevontSzja, h.SZP));
        lap.hozzaad(info_sor(c::kInfoLevontTb, h.TBP));
        lap.hozzaad(info_sor(c::kInfoTbAlap, h.TBA));
        lap.hozzaad(info_sor(c::kInfoSzocAlap, h.SZA));
        lap.hozzaad(info_sor(c::kInfoSzocAdo, h.SZO));
    }

    // 8. Small-taxpayer employer.
    if (be.beall.kisadozo) a.S = 0;

    // 9. Statistical wage.
    {
        Sor s = uj_sor(c::kStatisztikaiBer);
        s[cella::Osszeg] = szam(a.ST);
        s[cella::SzazKod] = "7";
        s[cella::Szazalek] = "100.00";
        s[cella::Alap] = szam(a.ST);
        s[cella::Szamitott] = szam(a.ST);
        lap.hozzaad(s);
    }

    // 10. EKHO.
    if (d.ekho >= 1 && a.ST > M) {
        const bool kedv = nyug_3_7_8(nyug);
        Sor s = uj_sor(c::kEkho);
        s[cella::Osszeg] = szam(Rnd((a.ST - M) / 100 * (kedv ? 9.5 : 15)));
        s[cella::Szazalek] = kedv ? "9.50" : "15.00";
        s[cella::Tipus] = c::kTipusLevonas;
        s[cella::Alap] = szam(a.ST - M);
        s[cella::Szamitott] = szam(a.ST - M);
        s[cella::Bank] = c::kSzamlaEkho;
        lap.hozzaad(s);
        a.B = std::min(a.B, M);
        a.S = std::min(a.S, M);
        a.TB = std::min(a.TB, M);
    }

    // 11. Allowances chosen for the employee, and the sick-leave pay.
    double SL = 0;
    const bool no = d.no();
    const int gy = d.eltartott;
    const bool alatt25 = kedv_25_ervenyes(d, elso_nap);
    const bool alatt30 = kedv_30_ervenyes(d, elso_nap);
    const bool alatt40 = kedv_40_ervenyes(d, elso_nap);
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        auto anya = [&](bool jogosult, const char* uzenet) {
            lap.set(r, cella::Tipus, c::kTipusSzjaAlap);
            if (jogosult) {
                lap.set(r, cella::Osszeg, a.B);
                a.B = 0;
            } else {
                lap.set(r, cella::Osszeg, "0");
                msg.warning(uzenet);
            }
        };
        if (szoveg == c::kAnya4) anya(no && gy >= 4, "4 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAnya3) anya(no && gy == 3, "3 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAnya2) anya(no && gy == 2 && alatt40, "2 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAlatt30) anya(no && alatt30 && gy >= 1, "30 év alatti SZJA kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAlatt25) {
            lap.set(r, cella::Tipus, c::kTipusSzjaAlap);
            if (alatt25) {
                const double x = std::max(lap.num(r, cella::Osszeg), -a.B);
                lap.set(r, cella::Osszeg, x);
                a.B += x;
            } else {
                lap.set(r, cella::Osszeg, "0");
                msg.warning("25 év alatti kedvemény nem vehető igénybe");
            }
        } else if (starts_with(szoveg, c::kBetegszabadsag)) {
            SL += lap.num(r, cella::Osszeg);
        }
    }
    const std::string& sm = d.szjament;
    if (no && gy >= 4 && sm != "1") msg.info("4 gyermekes anya kedvemény igénybe vehető");
    else if (alatt25 && sm != "2") msg.info("25 év alatti kedvemény igénybe vehető");
    else if (no && alatt30 && gy >= 1 && sm != "3") msg.info("30 év alatti SZJA kedvemény igénybe vehető");
    else if (no && gy == 3 && sm != "4") msg.info("3 gyermekes anya kedvemény igénybe vehető");
    else if (no && alatt40 && gy == 2 && sm != "5") msg.info("2 gyermekes anya kedvemény igénybe vehető");

    // 12. Contributions of the employment type.
    double s_kulcs = 0;
    bool szocho_kotelezett = false;
    if (!be.jarulekok) {
        msg.warning("Az alkalmazás típushoz nincsenek a járulékok meghatározva");
    } else {
        const auto& j = *be.jarulekok;
        const double p = j.nyugdij, t = j.tb;
        const double s = j.szocho;
        s_kulcs = s;
        if (j.szja_levonas) {
            if (a.FA < 0 && a.B >= 1) {
                Sor r = uj_sor(csaladi_szoveg + c::kSzjaResze);
                r[cella::Tipus] = c::kTipusSzjaResze;
                if (a.B < -a.FA) {
                    r[cella::Osszeg] = szam(a.B);
                    a.FA += a.B;
                    a.B = 0;
                } else {
                    r[cella::Osszeg] = szam(-a.FA);
                    a.B += a.FA;
                    a.FA = 0;
                }
                lap.hozzaad(r);
            }
            Sor alap = uj_sor(c::kSzjaSzamitasiAlap);
            alap[cella::Osszeg] = szam(std::max(0.0, a.B));
            alap[cella::SzazKod] = "9";
            alap[cella::Szazalek] = "100.00";
            alap[cella::Alap] = szam(a.B);
            alap[cella::Szamitott] = szam(a.B0);
            lap.hozzaad(alap);
            const double szamitott = std::max(0.0, ado(a.B));
            Sor sz = uj_sor(c::kSzamitottSzja);
            sz[cella::Osszeg] = szam(szamitott);
            sz[cella::Tipus] = c::kTipusSzjaModosito;
            lap.hozzaad(sz);
            a.MOD = std::max(a.MOD, -szamitott);
            Sor lev = uj_sor(c::kSzjaLevonas);
            lev[cella::Osszeg] = szam(std::max(0.0, ado(a.B) + a.MOD));
            lev[cella::Tipus] = c::kTipusLevonas;
            lev[cella::Bank] = c::szja_vallalkozoi_kod(kod) ? c::kSzamlaSzjaVallalkozoi : c::kSzamlaSzja;
            lap.hozzaad(lev);
        }
        auto szocho_sor = [&]() {
            Sor r = uj_sor(c::kSzocHozAdo);
            const double x = Rnd(a.S / 100 * s + 0.0001);
            r[cella::Osszeg] = szam(x);
            r[cella::SzazKod] = "7";
            r[cella::Szazalek] = szam(s);
            r[cella::Alap] = szam(a.S);
            r[cella::Szamitott] = szam(x);
            r[cella::Bank] = c::kSzamlaSzocho;
            lap.hozzaad(r);
        };
        szocho_kotelezett = !nyug_3_7_8(nyug) || kod == 53;
        double NYJ = 0;
        if (szocho_kotelezett && s > 0) {
            Sor r = info_sor(c::kSzocAdoAlap, a.S);
            r[cella::Orak] = "";
            r[cella::Napok] = "";
            r[cella::Tipus] = c::kTipusInfo11;
            r[cella::Alap2] = szam(S_elotte);
            lap.hozzaad(r);
            const bool mentes = kod == 26 || kod == 35 || kod == 37 || kod == 38 || kod == 39 || kod == 46 ||
                                kod == 91 || kod == 92 || kod == 94;
            if (c::minimum_alap_kod(kod) && X > a.TB && !atalanyos && t > 0 && !mentes && nyug != 8 && nyug != 7) {
                Sor v = uj_sor(c::kVallTbJarulek);
                const double x = Rnd(t * (X - a.TB) / 100 + 0.0001);
                v[cella::Osszeg] = szam(x);
                v[cella::Szazalek] = szam(t);
                v[cella::Alap] = szam(X - a.TB);
                v[cella::Szamitott] = szam(x);
                v[cella::Bank] = c::kSzamlaVallTb;
                lap.hozzaad(v);
            }
            if (kod == c::kKodNyugdijas91) {
                Sor n = uj_sor(c::kNyugdijJarulek);
                NYJ = Rnd(p * a.N / 100 + 0.0001);
                n[cella::Osszeg] = szam(NYJ);
                n[cella::SzazKod] = "3";
                n[cella::Szazalek] = szam(p);
                n[cella::Tipus] = c::kTipusLevonas;
                n[cella::Alap] = szam(a.N);
                n[cella::Szamitott] = szam(NYJ);
                n[cella::Bank] = c::kSzamlaNyugdij;
                lap.hozzaad(n);
                szocho_sor();
            }
        }
        double TBJ = 0;
        if (t > 0 && kod != c::kKodNyugdijas91 && nyug != 7 && nyug != 8) {
            Sor r = uj_sor(c::kTbJarulek);
            TBJ = Rnd(t * a.TB / 100 + 0.0001);
            r[cella::Osszeg] = szam(TBJ);
            r[cella::Szazalek] = szam(t);
            r[cella::Tipus] = c::kTipusLevonas;
            r[cella::Alap] = szam(a.TB);
            r[cella::Alap2] = szam(TB_elotte);
            r[cella::Szamitott] = szam(TBJ);
            r[cella::Bank] = (kod == 21 || !be.beall.ostermelo_adojel.empty()) ? c::kSzamlaTbOstermelo : c::kSzamlaTb;
            lap.hozzaad(r);
            if (szocho_kotelezett && s > 0) szocho_sor();
            if (a.E14 >= 1) {
                Sor e = uj_sor(c::kEu14);
                e[cella::Osszeg] = szam(Rnd(a.E14 / 100 * 14 + 0.00001));
                e[cella::Szazalek] = "14";
                e[cella::Alap] = szam(a.E14);
                e[cella::Bank] = c::kSzamlaEu;
                lap.hozzaad(e);
            }
        }
        if (a.CF >= 1) {
            Sor r = uj_sor(c::kCafeteriaSzja);
            r[cella::Osszeg] = szam(Rnd(a.CF * 1.18 / 100 * 15 + 0.00001));
            r[cella::Szazalek] = "15";
            r[cella::Alap] = szam(a.CF);
            lap.hozzaad(r);
        }
        if (j.eu_szolgaltatasi) {
            Sor r = uj_sor(c::kEuSzolg);
            r[cella::Osszeg] = szam(be.alt.eu_szolg_jar);
            r[cella::Alap] = szam(be.alt.eu_szolg_jar);
            r[cella::Bank] = c::kSzamlaEu;
            lap.hozzaad(r);
        }
        if (a.FA < 0 && t > 0 && nyug != 7 && nyug != 8) {
            Sor r = uj_sor(c::kTbJarulekKedv);
            double x = ado(a.FA);
            double alap = a.FA;
            if (TBJ < -x) {
                x = -TBJ;
                alap = Rnd(TBJ / 15 * 100 * -1);
                a.FA -= alap;
            } else {
                a.FA = 0;
            }
            r[cella::Osszeg] = szam(x);
            r[cella::SzazKod] = "2";
            r[cella::Szazalek] = szam(t);
            r[cella::Tipus] = c::kTipusLevonas;
            r[cella::Alap] = szam(alap);
            r[cella::Bank] = (kod == 21 || !be.beall.ostermelo_adojel.empty()) ? c::kSzamlaTbOstermelo : c::kSzamlaTb;
            lap.hozzaad(r);
        }
        if (kod == c::kKodNyugdijas91 && a.FA < 0) {
            // What is left of the family allowance goes against the pension
            // contribution, at most that contribution.
            Sor r = uj_sor(c::kNyugdijJarulekKedv);
            const double x = std::max(ado(a.FA), -NYJ);
            r[cella::Osszeg] = szam(x);
            r[cella::SzazKod] = "3";
            r[cella::Szazalek] = szam(p);
            r[cella::Tipus] = c::kTipusLevonas;
            r[cella::Alap] = szam(a.FA);
            r[cella::Bank] = c::kSzamlaNyugdij;
            lap.hozzaad(r);
        }
    }

    // 13. Social contribution tax allowance.
    if (d.kedv_erv && *d.kedv_erv <= utolso_nap && d.kedv_tipus() >= 1 && s_kulcs > 0 && szocho_kotelezett) {
        if (const auto k = kedv_szabaly(be, s_kulcs)) {
            const double sl = d.kedv_tipus() == 22 ? 0.0 : SL;
            const double C = std::max(0.0, k->C - (lap.F() >= 2 ? be.korabbi_kedv_alap : 0.0));
            const double alap = std::max(0.0, std::min(C, a.S - sl));
            Sor r = uj_sor(c::kSzocHozAdoKedv);
            r[cella::Osszeg] = szam(Rnd(k->r * alap / 100 + 0.0001));
            r[cella::Szazalek] = szam(k->r);
            r[cella::Tipus] = c::kTipusInfo11;
            r[cella::Alap] = szam(alap);
            r[cella::KedvTipus] = d.kedv_tip;
            r[cella::Bank] = c::kSzamlaSzocho;
            lap.hozzaad(r);
        }
    }

    // 14. Only the pay cell of the employee's wage kind stays.
    if (d.orabers()) lap.set(sor::Adojel, 4, "");
    else lap.set(sor::Telephely, 4, "");

    // 15. KIVA employers pay the small business tax instead.
    if (be.beall.kiva) {
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
            const std::string szoveg = lap.cell(r, cella::Szoveg);
            if (szoveg == c::kSzocAdoAlap) {
                lap.set(r, cella::Szoveg, c::kKivaAlap);
                lap.set(r, cella::Osszeg, S1);
            } else if (szoveg == c::kSzocHozAdo) {
                lap.set(r, cella::Szoveg, c::kFizetendoKiva);
                lap.set(r, cella::Osszeg, Rnd(10 * S1 / 100 + 0.00001));
                lap.set(r, cella::Szazalek, "10");
                lap.set(r, cella::Bank, "");
            } else if (szoveg == c::kSzocHozAdoKedv) {
                lap.set(r, cella::Szoveg, c::kKivaKedv);
                lap.set(r, cella::Osszeg, Rnd(10 * lap.num(r, cella::Alap) / 100 + 0.00001));
                lap.set(r, cella::Szazalek, "10");
            }
        }
    }

    // 16. SZÉP card: the part above the yearly limit is taxed on 1.18 times
    // its value, the part within it on its own value.
    double szep_eddig = be.nyito.szep;
    const int utolso = lap.sorok();
    for (int r = sor::ElsoTetel; r <= utolso; ++r) {
        if (!szep_sor(lap.cell(r, cella::Szoveg), lap.cell(r, cella::Tipus))) continue;
        const double V = lap.num(r, cella::Osszeg);
        const double belul = std::clamp(c::kSzepLimit - szep_eddig, 0.0, std::max(V, 0.0));
        const double felett = V - belul;
        szep_eddig += V;
        const double adoalap = belul + felett * 1.18;
        for (const auto& [szoveg, kulcs, szamla] : {std::tuple{c::kSzepSzocho, 0.13, c::kSzamlaSzocho},
                                                    std::tuple{c::kSzepSzja, 0.15, c::kSzamlaSzepSzja}}) {
            Sor h = uj_sor(szoveg);
            h[cella::Osszeg] = szam(Rnd(adoalap * kulcs));
            h[cella::Tipus] = c::kTipusInfo22;
            h[cella::Alap] = szam(V);
            h[cella::Bank] = szamla;
            lap.hozzaad(h);
        }
    }
}

}  // namespace ber::payroll
