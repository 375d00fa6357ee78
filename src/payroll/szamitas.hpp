#pragma once
// The monthly computation of one employee and period over the month sheet:
// gross pay (absences, sick leave and sick pay, modifiers, commissions),
// taxes, contributions and allowances, and the net pay with the payment
// lines. Everything it needs from the stored tables is gathered by the
// caller into SzamitasBemenet, so the computation itself reads no file.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "payroll/ber_dolgozo.hpp"
#include "payroll/havi_lap.hpp"
#include "payroll/working_days.hpp"
#include "reference/commissions.hpp"
#include "reference/employment_types.hpp"
#include "store/dbf_table.hpp"

namespace ber::payroll {

// The general rates of the employer with their defaults.
struct AltalanosErtekek {
    double mini_ber = 322800;
    double ber_minimum = 373200;
    double szaz_beteg = 70;
    double szaz_szabad = 100;
    double szaz_unnep = 100;
    double tappenz_nap = 15;
    double potlekalap = 20000;
    double eu_szolg_jar = 12300;
    double brutto_a_ber = 693700;
    double ado_kulcs = 15;  // "adó 1.sáv"

    static AltalanosErtekek load(const store::DbfTable* alt);
};

// The settings of ber1.ini the computation reads.
struct Beallitasok {
    bool fiz_unnep = false;      // [BEALLITASOK] fiz.ünnep other than "N"/empty
    bool kjt = false;            // [BEALLITASOK] KJT szerinti számítás = "I"
    bool kiva = false;           // [CEG ADATOK] KIVA "I", "i" or empty
    bool kisadozo = false;       // [CEG ADATOK] Kisadózó = "I"
    std::string ostermelo_adojel;  // [OSTERMELO] adójel
};

// Opening balances of the period (running totals of the year so far).
struct Egyenlegek {
    double szabi = 0;       // 1 holiday days taken
    double beteg = 0;       // 2 sick-leave days used
    double midokeret = 0;   // 3 working-time frame balance, hours
    double stat_ber = 0;    // 4 statistical wage
    double atalany = 0;     // 5 flat-rate income
    double szja_alap = 0;   // 6 income tax base
    double szocalap = 0;    // 7 social contribution tax base
    double szep = 0;        // 8 SZÉP card amount
};

// Sums over the flat-rate employee's stored months of the year.
struct AtalanyElozmeny {
    double AB = 0;    // "Átalány SZJA alap..." alap
    double TBP = 0;   // "TB járulék" osszeg
    double TBA = 0;   // "TB járulék" alap
    double SZP = 0;   // "SZJA levonás..." osszeg
    double SZO = 0;   // "Szociális hoz. adó..." osszeg
    double SZA = 0;   // "Szociális hoz. adó..." alap
    double REV = 0;   // "Bevétel..." osszeg
};

struct SzamitasBemenet {
    BerDolgozo d;
    int ev = 2026;
    int honap = 1;
    MunkanapNaptar naptar;
    AltalanosErtekek alt;
    Beallitasok beall;
    std::optional<reference::Jarulekok> jarulekok;
    Egyenlegek nyito;
    bool athuzodo_tappenz = false;  // the previous month ended in sick pay from day 1
    std::map<int, std::vector<reference::JutalekSav>> jutalekok;  // scale -> bands
    AtalanyElozmeny atalany_elozmeny;
    double korabbi_kedv_alap = 0;   // allowance base used by an earlier period of the month
    double atlagber = 0;            // average daily pay of the last six months (base code 30)
};

struct SzamitasEredmeny {
    double netto = 0;
    double szabadsag_napok = 0;  // holiday days of this run (codes -3, -5, -6)
};

// The whole computation on `lap`, in place.
SzamitasEredmeny szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg);

// The stages, for tests.
void brutto_szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg, SzamitasEredmeny& er);
void ado_szamitas(HaviLap& lap, const SzamitasBemenet& be, Messenger& msg);
void netto_szamitas(HaviLap& lap, const SzamitasBemenet& be, SzamitasEredmeny& er);

// Month sheet pay cells refreshed from `alapber`: row 2 cell 4 (monthly
// wage) and row 3 cell 4 (hourly rate), with H from row 1.
void ber_cellak(HaviLap& lap, const BerDolgozo& d);
// Row 6 cell 4: monthly-paid Rnd(monthly wage / W x E), hourly-paid the
// employed hours x the hourly rate.
void idober_osszeg(HaviLap& lap, const BerDolgozo& d);

// The period's sick-leave quota: `tappenz_nap`, prorated for an entry in
// the tax year.
int betegszabadsag_keret(double tappenz_nap, const std::optional<Date>& belepes, int ev);

// Lines of the SZÉP card: text beginning "SZÉP kártya", flags 1-20 all "0",
// other than the two tax lines computed from them.
bool szep_sor(const std::string& szoveg, const std::string& tipus);

}  // namespace ber::payroll
