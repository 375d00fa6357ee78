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
    HaviLap::set_osszeg(s, rnd_forint(osszeg));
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

// What the steps of the computation share: the employee and the rates, the
// bases as they are built up and cut, and what an earlier step found for a
// later one.
struct Adozas {
    HaviLap& lap;
    const SzamitasBemenet& be;
    Messenger& msg;
    const BerDolgozo& d;
    double M, MB, W;
    int kod, nyug;
    Date elso_nap, utolso_nap;
    int honap_napjai;
    bool atalanyos;

    Alapok a;
    std::string csaladi_szoveg;  // the text of the last family-allowance line
    double S1 = 0;               // the social contribution tax base as summed (the KIVA base)
    double TB_elotte = 0, S_elotte = 0;  // before the minimum base of the month
    double X = 0;                // the minimum base of the month
    double SL = 0;               // sick-leave pay
    double s_kulcs = 0;          // social contribution tax rate of the employment type
    bool szocho_kotelezett = false;
    double NYJ = 0, TBJ = 0;     // pension and TB contribution withheld

    Adozas(HaviLap& l, const SzamitasBemenet& b, Messenger& m)
        : lap(l), be(b), msg(m), d(b.d), M(b.alt.mini_ber), MB(b.d.berminimum ? b.alt.ber_minimum : M), W(l.W()),
          kod(b.d.alkalmaz), nyug(b.d.nyug()), elso_nap{b.ev, b.honap, 1}, utolso_nap{b.ev, b.honap, days_in_month(b.ev, b.honap)},
          honap_napjai(days_in_month(b.ev, b.honap)), atalanyos(b.d.atalany > 0) {}

    // Income tax of a base by the general rate.
    double ado(double alap) const {
        return static_cast<double>(reference::adoszamitas(be.alt.ado_kulcs, rnd_forint(alap)));
    }
    // TB contribution account: the primary producers' one for code 21 or an
    // employer registered as a primary producer.
    const char* tb_szamla() const {
        return (kod == 21 || !be.beall.ostermelo_adojel.empty()) ? c::kSzamlaTbOstermelo : c::kSzamlaTb;
    }
};

// 1. The bases summed by the lines' flags; the family-allowance lines become
// information, the housing support is held to its limits, and the unpaid
// days are counted for the part-time floor.
void alapok_osszegzese(Adozas& x) {
    HaviLap& lap = x.lap;
    Alapok& a = x.a;
    for (int r = sor::Idober; r <= lap.sorok(); ++r) {
        const std::string tipus = lap.cell(r, cella::Tipus);
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        if (szoveg == c::kLakhatasi) {
            const auto v = parse_number(lap.cell(r, cella::Osszeg));
            if (v.value_or(c::kLakhatasiNemSzam) >= c::kLakhatasiMax + 1) {
                x.msg.warning("A lakhatási támogatás maximum 150000 Ft.");
                lap.set_osszeg(r, rnd_forint(c::kLakhatasiMax));
            }
            if (!kedv_35_ervenyes(x.d, x.elso_nap)) {
                x.msg.warning("A lakhatási támogatás csak 35 éves korig adható");
                lap.set_osszeg(r, 0);
            }
        }
        const double v = static_cast<double>(lap.osszeg(r));
        using namespace c::flag;
        if (c::flag_at(tipus, Szocho)) a.S += v;
        if (c::flag_at(tipus, Nyugdij)) a.N += v;
        if (c::flag_at(tipus, StatBer) && !c::flag_at(tipus, Cafeteria)) a.ST += v;
        if (c::flag_at(tipus, Cafeteria)) a.CF += v;
        if (c::flag_at(tipus, TbAlap)) a.TB += v;
        if (c::flag_at(tipus, SzjaAlap)) a.B += v;
        if (c::flag_at(tipus, SzjaAlap) && !c::flag_at(tipus, Csaladi)) a.B0 += v;
        if (c::flag_at(tipus, SzjaModosito)) a.MOD += v;
        if (c::flag_at(tipus, Eu14)) a.E14 += v;
        if (c::flag_at(tipus, Csaladi)) {
            a.FA += v;
            x.csaladi_szoveg = szoveg;
            lap.set(r, cella::Szoveg, c::kCsaladiMax);
            lap.set(r, cella::Tipus, c::kTipusInfo22);
            const double av = std::fabs(v);
            if (av == 66670 || av == 133330 || av == 220000 || av == 100000 || av == 200000 || av == 330000)
                x.msg.warning("kérem ellenörizze a családi kedvezmény összeget");
        }
        const auto& period = lap.cell(r, cella::Idoszak);
        if (r >= sor::ElsoTetel && !period.empty() && lap.num(r, cella::Minimum) == 0 &&
            number_or_zero(HaviLap::idoszak(period).kod) > 0)
            a.UD += lap.num(r, cella::Napok);
    }
    const MunkanapDolgozo md{x.d.belepes, x.d.kilepes, x.d.munkaido, x.d.alkalmaz, x.d.kepzesi};
    a.UD += munkanapok_jogviszonyon_kivul(md, x.be.naptar);
    x.S1 = a.S;
}

// 2. Part-time floor of the social contribution tax base: 30 % of the
// minimum wage, less the unpaid days.
void reszmunkaidos_minimum(Adozas& x) {
    double P30 = Rnd(x.M / 100 * 30);
    const std::string bt = x.d.bertipus + "000";
    if (bt.size() >= 4 && bt[3] == '2') P30 = 0;
    else P30 = x.W == 0 ? Rnd(P30 - P30 * x.a.UD) : Rnd(P30 - P30 / x.W * x.a.UD);
    if (!c::reszmunka_mentes_kod(x.kod) && x.nyug != 8) x.a.S = std::max(x.a.S, P30);
}

// 3. Cost ratio (code 41): every base less the cost percentage.
void koltseghanyad(Adozas& x) {
    const auto& d = x.d;
    if (x.kod != c::kKodKoltseghanyad || d.koltseg < 1) return;
    Alapok& a = x.a;
    Sor s = info_sor(c::kFigyelembeVettKoltseg + szam(d.koltseg) + " %", Rnd(d.koltseg * a.B / 100));
    s[cella::Szazalek] = szam(d.koltseg);
    s[cella::Alap] = szam(a.B);
    x.lap.hozzaad(s);
    for (double* v : {&a.ST, &a.B, &a.S, &a.N, &a.E14, &a.TB}) *v -= Rnd(d.koltseg * *v / 100);
}

// 4. Flat-rate income: the cost percentage off, and the yearly tax-free part.
void atalany(Adozas& x) {
    if (!x.atalanyos) return;
    const auto& d = x.d;
    Alapok& a = x.a;
    const double A = Rnd(a.B / 100 * d.atalany);
    Sor s = uj_sor(c::kFigyelembeVettAtalany + szam(d.atalany) + " %");
    HaviLap::set_osszeg(s, rnd_forint(A));
    s[cella::Szazalek] = szam(d.atalany);
    s[cella::Alap] = szam(a.B);
    x.lap.hozzaad(s);
    for (double* v : {&a.ST, &a.B, &a.N, &a.E14}) *v -= A;
    a.TB = a.S = a.B;
    const double alap = a.B;
    const double T = Rnd(x.M * 0.5 * 12);
    const double I = x.be.nyito.atalany;
    if (I + a.B < T) a.B = 0;
    else if (I < T && T <= I + a.B) a.B = I + a.B - T;
    Sor t = info_sor(c::kAtalanySzjaAlap, alap - a.B);
    t[cella::Alap] = szam(alap);
    t[cella::Tipus] = c::kTipusInfo22;
    x.lap.hozzaad(t);
}

// 5. Minimum base of the month. X is the guaranteed minimum for the
// employed calendar days; only codes 21 and 30 are raised to it here, the
// flat-rate history of code 26 compares against it too.
void havi_minimum_alap(Adozas& x) {
    const auto& d = x.d;
    x.TB_elotte = x.a.TB;
    x.S_elotte = x.a.S;
    x.X = x.MB;
    int napok = x.honap_napjai;
    if (d.belepes && *d.belepes > x.elso_nap && *d.belepes <= x.utolso_nap) napok -= d.belepes->day - 1;
    if (d.kilepes && *d.kilepes >= x.elso_nap && *d.kilepes < x.utolso_nap) napok -= x.honap_napjai - d.kilepes->day;
    for (int r = sor::ElsoTetel; r <= x.lap.sorok(); ++r) {
        const auto& period = x.lap.cell(r, cella::Idoszak);
        if (period.empty() || x.lap.osszeg(r) != 0) continue;
        const auto i = HaviLap::idoszak(period);
        if (i.tol > 0 && i.ig >= i.tol) napok -= i.ig - i.tol + 1;
    }
    if (napok != x.honap_napjai) x.X = Rnd(x.MB / 30 * napok + 0.001);
    if (c::minimum_alap_kod(x.kod) && !x.atalanyos) {
        x.a.TB = std::max(x.a.TB, x.X);
        x.a.S = std::max(x.a.S, x.X);
    }
}

// 6. Training contract: a fixed part of the bases is free; code 91: the
// contributions are on the minimum wage.
void tanulo_es_91(Adozas& x) {
    Alapok& a = x.a;
    if (x.kod == c::kKodTanulo) {
        a.S = std::max(0.0, a.S - c::kTanuloAlapCsokkentes);
        a.B = std::max(0.0, a.B - c::kTanuloAlapCsokkentes);
    }
    if (x.kod == c::kKodNyugdijas91) a.S = a.TB = a.N = x.M;
}

// 7. Flat-rate history of the year: the bases of code 26 against the
// minimum of the months so far, and the year-so-far information lines.
void atalany_elozmeny(Adozas& x) {
    if (!x.atalanyos) return;
    Alapok& a = x.a;
    const auto& h = x.be.atalany_elozmeny;
    if (x.kod != 26) {
        a.S = a.TB = a.B;
    } else {
        const auto& d = x.d;
        const int E0 = (d.belepes && d.belepes->year == x.be.ev) ? d.belepes->month - 1 : 0;
        const double minimum = (x.be.honap - E0) * x.X;
        a.TB = a.TB + h.AB < minimum ? x.X : a.TB + h.AB - h.TBA;
        a.S = a.S + h.AB < minimum ? x.X : a.S + h.AB - h.SZA;
    }
    for (const auto& [szoveg, osszeg] :
         {std::pair{c::kInfoBevetel, h.REV}, std::pair{c::kInfoSzjaAlap, h.AB}, std::pair{c::kInfoLevontSzja, h.SZP},
          std::pair{c::kInfoLevontTb, h.TBP}, std::pair{c::kInfoTbAlap, h.TBA}, std::pair{c::kInfoSzocAlap, h.SZA},
          std::pair{c::kInfoSzocAdo, h.SZO}})
        x.lap.hozzaad(info_sor(szoveg, osszeg));
}

// 8. A small-taxpayer employer pays no social contribution tax.
void kisadozo(Adozas& x) {
    if (x.be.beall.kisadozo) x.a.S = 0;
}

// 9. The statistical wage line.
void statisztikai_ber(Adozas& x) {
    Sor s = uj_sor(c::kStatisztikaiBer);
    HaviLap::set_osszeg(s, rnd_forint(x.a.ST));
    s[cella::SzazKod] = "7";
    s[cella::Szazalek] = "100.00";
    s[cella::Alap] = szam(x.a.ST);
    s[cella::Szamitott] = szam(x.a.ST);
    x.lap.hozzaad(s);
}

// 10. EKHO on the statistical wage above the minimum wage; the other bases
// are then held to the minimum wage.
void ekho(Adozas& x) {
    Alapok& a = x.a;
    if (x.d.ekho < 1 || a.ST <= x.M) return;
    const bool kedv = nyug_3_7_8(x.nyug);
    Sor s = uj_sor(c::kEkho);
    HaviLap::set_osszeg(s, rnd_forint((a.ST - x.M) / 100 * (kedv ? 9.5 : 15)));
    s[cella::Szazalek] = kedv ? "9.50" : "15.00";
    s[cella::Tipus] = c::kTipusLevonas;
    s[cella::Alap] = szam(a.ST - x.M);
    s[cella::Szamitott] = szam(a.ST - x.M);
    s[cella::Bank] = c::kSzamlaEkho;
    x.lap.hozzaad(s);
    a.B = std::min(a.B, x.M);
    a.S = std::min(a.S, x.M);
    a.TB = std::min(a.TB, x.M);
}

// 11. The allowances chosen for the employee (mothers', under 25, under
// 30), the sick-leave pay, and a hint at an allowance not yet chosen.
void valasztott_kedvezmenyek(Adozas& x) {
    HaviLap& lap = x.lap;
    const auto& d = x.d;
    const bool no = d.no();
    const int gy = d.eltartott;
    const bool alatt25 = kedv_25_ervenyes(d, x.elso_nap);
    const bool alatt30 = kedv_30_ervenyes(d, x.elso_nap);
    const bool alatt40 = kedv_40_ervenyes(d, x.elso_nap);
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        auto anya = [&](bool jogosult, const char* uzenet) {
            lap.set(r, cella::Tipus, c::kTipusSzjaAlap);
            if (jogosult) {
                lap.set_osszeg(r, rnd_forint(x.a.B));
                x.a.B = 0;
            } else {
                lap.set_osszeg(r, 0);
                x.msg.warning(uzenet);
            }
        };
        if (szoveg == c::kAnya4) anya(no && gy >= 4, "4 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAnya3) anya(no && gy == 3, "3 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAnya2) anya(no && gy == 2 && alatt40, "2 gyermekes anya kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAlatt30) anya(no && alatt30 && gy >= 1, "30 év alatti SZJA kedvezmény nem vehető igénybe");
        else if (szoveg == c::kAlatt25) {
            lap.set(r, cella::Tipus, c::kTipusSzjaAlap);
            if (alatt25) {
                const double v = std::max(static_cast<double>(lap.osszeg(r)), -x.a.B);
                lap.set_osszeg(r, rnd_forint(v));
                x.a.B += v;
            } else {
                lap.set_osszeg(r, 0);
                x.msg.warning("25 év alatti kedvemény nem vehető igénybe");
            }
        } else if (starts_with(szoveg, c::kBetegszabadsag)) {
            x.SL += static_cast<double>(lap.osszeg(r));
        }
    }
    const std::string& sm = d.szjament;
    if (no && gy >= 4 && sm != "1") x.msg.info("4 gyermekes anya kedvemény igénybe vehető");
    else if (alatt25 && sm != "2") x.msg.info("25 év alatti kedvemény igénybe vehető");
    else if (no && alatt30 && gy >= 1 && sm != "3") x.msg.info("30 év alatti SZJA kedvemény igénybe vehető");
    else if (no && gy == 3 && sm != "4") x.msg.info("3 gyermekes anya kedvemény igénybe vehető");
    else if (no && alatt40 && gy == 2 && sm != "5") x.msg.info("2 gyermekes anya kedvemény igénybe vehető");
}

// 12a. Income tax: the family allowance against the base, the base, the
// computed tax and the tax withheld after the tax credits.
void szja_sorok(Adozas& x, const reference::Jarulekok& j) {
    if (!j.szja_levonas) return;
    Alapok& a = x.a;
    if (a.FA < 0 && a.B >= 1) {
        Sor r = uj_sor(x.csaladi_szoveg + c::kSzjaResze);
        r[cella::Tipus] = c::kTipusSzjaResze;
        if (a.B < -a.FA) {
            HaviLap::set_osszeg(r, rnd_forint(a.B));
            a.FA += a.B;
            a.B = 0;
        } else {
            HaviLap::set_osszeg(r, rnd_forint(-a.FA));
            a.B += a.FA;
            a.FA = 0;
        }
        x.lap.hozzaad(r);
    }
    Sor alap = uj_sor(c::kSzjaSzamitasiAlap);
    HaviLap::set_osszeg(alap, rnd_forint(std::max(0.0, a.B)));
    alap[cella::SzazKod] = "9";
    alap[cella::Szazalek] = "100.00";
    alap[cella::Alap] = szam(a.B);
    alap[cella::Szamitott] = szam(a.B0);
    x.lap.hozzaad(alap);
    const double szamitott = std::max(0.0, x.ado(a.B));
    Sor sz = uj_sor(c::kSzamitottSzja);
    HaviLap::set_osszeg(sz, rnd_forint(szamitott));
    sz[cella::Tipus] = c::kTipusSzjaModosito;
    x.lap.hozzaad(sz);
    a.MOD = std::max(a.MOD, -szamitott);
    Sor lev = uj_sor(c::kSzjaLevonas);
    HaviLap::set_osszeg(lev, rnd_forint(std::max(0.0, x.ado(a.B) + a.MOD)));
    lev[cella::Tipus] = c::kTipusLevonas;
    lev[cella::Bank] = c::szja_vallalkozoi_kod(x.kod) ? c::kSzamlaSzjaVallalkozoi : c::kSzamlaSzja;
    x.lap.hozzaad(lev);
}

// The social contribution tax line at the rate of the employment type.
void szocho_sor(Adozas& x) {
    Sor r = uj_sor(c::kSzocHozAdo);
    const double v = Rnd(x.a.S / 100 * x.s_kulcs + 0.0001);
    HaviLap::set_osszeg(r, rnd_forint(v));
    r[cella::SzazKod] = "7";
    r[cella::Szazalek] = szam(x.s_kulcs);
    r[cella::Alap] = szam(x.a.S);
    r[cella::Szamitott] = szam(v);
    r[cella::Bank] = c::kSzamlaSzocho;
    x.lap.hozzaad(r);
}

// 12b. The social contribution tax base; the employer's TB contribution up
// to the minimum base (codes 21, 30); for code 91 the pension contribution
// and the social contribution tax.
void szocho_alap_sorok(Adozas& x, const reference::Jarulekok& j) {
    if (!x.szocho_kotelezett || x.s_kulcs <= 0) return;
    Alapok& a = x.a;
    Sor r = info_sor(c::kSzocAdoAlap, a.S);
    r[cella::Orak] = "";
    r[cella::Napok] = "";
    r[cella::Tipus] = c::kTipusInfo11;
    r[cella::Alap2] = szam(x.S_elotte);
    x.lap.hozzaad(r);
    const int kod = x.kod;
    const bool mentes = kod == 26 || kod == 35 || kod == 37 || kod == 38 || kod == 39 || kod == 46 || kod == 91 ||
                        kod == 92 || kod == 94;
    const double t = j.tb;
    if (c::minimum_alap_kod(kod) && x.X > a.TB && !x.atalanyos && t > 0 && !mentes && x.nyug != 8 && x.nyug != 7) {
        Sor v = uj_sor(c::kVallTbJarulek);
        const double o = Rnd(t * (x.X - a.TB) / 100 + 0.0001);
        HaviLap::set_osszeg(v, rnd_forint(o));
        v[cella::Szazalek] = szam(t);
        v[cella::Alap] = szam(x.X - a.TB);
        v[cella::Szamitott] = szam(o);
        v[cella::Bank] = c::kSzamlaVallTb;
        x.lap.hozzaad(v);
    }
    if (kod == c::kKodNyugdijas91) {
        Sor n = uj_sor(c::kNyugdijJarulek);
        x.NYJ = Rnd(j.nyugdij * a.N / 100 + 0.0001);
        HaviLap::set_osszeg(n, rnd_forint(x.NYJ));
        n[cella::SzazKod] = "3";
        n[cella::Szazalek] = szam(j.nyugdij);
        n[cella::Tipus] = c::kTipusLevonas;
        n[cella::Alap] = szam(a.N);
        n[cella::Szamitott] = szam(x.NYJ);
        n[cella::Bank] = c::kSzamlaNyugdij;
        x.lap.hozzaad(n);
        szocho_sor(x);
    }
}

// 12c. The TB contribution, with the social contribution tax and the 14 %
// health contribution after it.
void tb_jarulek(Adozas& x, const reference::Jarulekok& j) {
    const double t = j.tb;
    if (t <= 0 || x.kod == c::kKodNyugdijas91 || x.nyug == 7 || x.nyug == 8) return;
    Alapok& a = x.a;
    Sor r = uj_sor(c::kTbJarulek);
    x.TBJ = Rnd(t * a.TB / 100 + 0.0001);
    HaviLap::set_osszeg(r, rnd_forint(x.TBJ));
    r[cella::Szazalek] = szam(t);
    r[cella::Tipus] = c::kTipusLevonas;
    r[cella::Alap] = szam(a.TB);
    r[cella::Alap2] = szam(x.TB_elotte);
    r[cella::Szamitott] = szam(x.TBJ);
    r[cella::Bank] = x.tb_szamla();
    x.lap.hozzaad(r);
    if (x.szocho_kotelezett && x.s_kulcs > 0) szocho_sor(x);
    if (a.E14 >= 1) {
        Sor e = uj_sor(c::kEu14);
        HaviLap::set_osszeg(e, rnd_forint(a.E14 / 100 * 14 + 0.00001));
        e[cella::Szazalek] = "14";
        e[cella::Alap] = szam(a.E14);
        e[cella::Bank] = c::kSzamlaEu;
        x.lap.hozzaad(e);
    }
}

// 12d. Cafeteria taxed at 1.18 x 15 %, and the flat health service
// contribution.
void cafeteria_es_eu_szolgaltatas(Adozas& x, const reference::Jarulekok& j) {
    if (x.a.CF >= 1) {
        Sor r = uj_sor(c::kCafeteriaSzja);
        HaviLap::set_osszeg(r, rnd_forint(x.a.CF * 1.18 / 100 * 15 + 0.00001));
        r[cella::Szazalek] = "15";
        r[cella::Alap] = szam(x.a.CF);
        x.lap.hozzaad(r);
    }
    if (j.eu_szolgaltatasi) {
        Sor r = uj_sor(c::kEuSzolg);
        HaviLap::set_osszeg(r, rnd_forint(x.be.alt.eu_szolg_jar));
        r[cella::Alap] = szam(x.be.alt.eu_szolg_jar);
        r[cella::Bank] = c::kSzamlaEu;
        x.lap.hozzaad(r);
    }
}

// 12e. What the income tax base could not take of the family allowance
// goes against the TB contribution (at most all of it), for code 91
// against the pension contribution.
void csaladi_jarulekkedvezmeny(Adozas& x, const reference::Jarulekok& j) {
    Alapok& a = x.a;
    const double t = j.tb;
    if (a.FA < 0 && t > 0 && x.nyug != 7 && x.nyug != 8) {
        Sor r = uj_sor(c::kTbJarulekKedv);
        double v = x.ado(a.FA);
        double alap = a.FA;
        if (x.TBJ < -v) {
            v = -x.TBJ;
            alap = Rnd(x.TBJ / 15 * 100 * -1);
            a.FA -= alap;
        } else {
            a.FA = 0;
        }
        HaviLap::set_osszeg(r, rnd_forint(v));
        r[cella::SzazKod] = "2";
        r[cella::Szazalek] = szam(t);
        r[cella::Tipus] = c::kTipusLevonas;
        r[cella::Alap] = szam(alap);
        r[cella::Bank] = x.tb_szamla();
        x.lap.hozzaad(r);
    }
    if (x.kod == c::kKodNyugdijas91 && a.FA < 0) {
        // What is left of the family allowance goes against the pension
        // contribution, at most that contribution.
        Sor r = uj_sor(c::kNyugdijJarulekKedv);
        const double v = std::max(x.ado(a.FA), -x.NYJ);
        HaviLap::set_osszeg(r, rnd_forint(v));
        r[cella::SzazKod] = "3";
        r[cella::Szazalek] = szam(j.nyugdij);
        r[cella::Tipus] = c::kTipusLevonas;
        r[cella::Alap] = szam(a.FA);
        r[cella::Bank] = c::kSzamlaNyugdij;
        x.lap.hozzaad(r);
    }
}

// 12. The contribution lines of the employee's employment type.
void jarulekok(Adozas& x) {
    if (!x.be.jarulekok) {
        x.msg.warning("Az alkalmazás típushoz nincsenek a járulékok meghatározva");
        return;
    }
    const auto& j = *x.be.jarulekok;
    x.s_kulcs = j.szocho;
    x.szocho_kotelezett = !nyug_3_7_8(x.nyug) || x.kod == 53;
    szja_sorok(x, j);
    szocho_alap_sorok(x, j);
    tb_jarulek(x, j);
    cafeteria_es_eu_szolgaltatas(x, j);
    csaladi_jarulekkedvezmeny(x, j);
}

// 13. The social contribution tax allowance of the employee's type, on the
// base less the sick-leave pay, up to the type's cap (less what an earlier
// period of the month used).
void szocho_kedvezmeny(Adozas& x) {
    const auto& d = x.d;
    if (!d.kedv_erv || *d.kedv_erv > x.utolso_nap || d.kedv_tipus() < 1 || x.s_kulcs <= 0 || !x.szocho_kotelezett)
        return;
    const auto k = kedv_szabaly(x.be, x.s_kulcs);
    if (!k) return;
    const double sl = d.kedv_tipus() == 22 ? 0.0 : x.SL;
    const double C = std::max(0.0, k->C - (x.lap.F() >= 2 ? x.be.korabbi_kedv_alap : 0.0));
    const double alap = std::max(0.0, std::min(C, x.a.S - sl));
    Sor r = uj_sor(c::kSzocHozAdoKedv);
    HaviLap::set_osszeg(r, rnd_forint(k->r * alap / 100 + 0.0001));
    r[cella::Szazalek] = szam(k->r);
    r[cella::Tipus] = c::kTipusInfo11;
    r[cella::Alap] = szam(alap);
    r[cella::KedvTipus] = d.kedv_tip;
    r[cella::Bank] = c::kSzamlaSzocho;
    x.lap.hozzaad(r);
}

// 14. Only the pay cell of the employee's wage kind stays.
void ber_cella_rendezes(Adozas& x) {
    if (x.d.orabers()) x.lap.set(sor::Adojel, 4, "");
    else x.lap.set(sor::Telephely, 4, "");
}

// 15. A KIVA employer pays the small business tax on the summed base
// instead of the social contribution tax.
void kiva(Adozas& x) {
    if (!x.be.beall.kiva) return;
    HaviLap& lap = x.lap;
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        const std::string szoveg = lap.cell(r, cella::Szoveg);
        if (szoveg == c::kSzocAdoAlap) {
            lap.set(r, cella::Szoveg, c::kKivaAlap);
            lap.set_osszeg(r, rnd_forint(x.S1));
        } else if (szoveg == c::kSzocHozAdo) {
            lap.set(r, cella::Szoveg, c::kFizetendoKiva);
            lap.set_osszeg(r, rnd_forint(10 * x.S1 / 100 + 0.00001));
            lap.set(r, cella::Szazalek, "10");
            lap.set(r, cella::Bank, "");
        } else if (szoveg == c::kSzocHozAdoKedv) {
            lap.set(r, cella::Szoveg, c::kKivaKedv);
            lap.set_osszeg(r, rnd_forint(10 * lap.num(r, cella::Alap) / 100 + 0.00001));
            lap.set(r, cella::Szazalek, "10");
        }
    }
}

// 16. SZÉP card: the part above the yearly limit is taxed on 1.18 times
// its value, the part within it on its own value.
void szep_kartya_adok(Adozas& x) {
    HaviLap& lap = x.lap;
    double szep_eddig = x.be.nyito.szep;
    const int utolso = lap.sorok();
    for (int r = sor::ElsoTetel; r <= utolso; ++r) {
        if (!szep_sor(lap.cell(r, cella::Szoveg), lap.cell(r, cella::Tipus))) continue;
        const double V = static_cast<double>(lap.osszeg(r));
        const double belul = std::clamp(c::kSzepLimit - szep_eddig, 0.0, std::max(V, 0.0));
        const double felett = V - belul;
        szep_eddig += V;
        const double adoalap = belul + felett * 1.18;
        for (const auto& [szoveg, kulcs, szamla] : {std::tuple{c::kSzepSzocho, 0.13, c::kSzamlaSzocho},
                                                    std::tuple{c::kSzepSzja, 0.15, c::kSzamlaSzepSzja}}) {
            Sor h = uj_sor(szoveg);
            HaviLap::set_osszeg(h, rnd_forint(adoalap * kulcs));
            h[cella::Tipus] = c::kTipusInfo22;
            h[cella::Alap] = szam(V);
            h[cella::Bank] = szamla;
            lap.hozzaad(h);
        }
    }
}

}  // namespace

void ado_szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg) {
    Adozas x(lap, be, msg);
    alapok_osszegzese(x);
    reszmunkaidos_minimum(x);
    koltseghanyad(x);
    atalany(x);
    havi_minimum_alap(x);
    tanulo_es_91(x);
    atalany_elozmeny(x);
    kisadozo(x);
    statisztikai_ber(x);
    ekho(x);
    valasztott_kedvezmenyek(x);
    jarulekok(x);
    szocho_kedvezmeny(x);
    ber_cella_rendezes(x);
    kiva(x);
    szep_kartya_adok(x);
}

}  // namespace ber::payroll
