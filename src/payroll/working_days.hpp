#pragma once
// Working days of a payroll month: the month frame of an employee (working
// days W, employed working days E, first and last employed day F and L,
// daily hours h, the paid public holidays), the working-day counter of a
// day range, and the working days outside the employment.
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "store/dbf_table.hpp"

namespace ber::payroll {

// What the frame needs of the employee record.
struct MunkanapDolgozo {
    std::optional<Date> belepes, kilepes;
    double munkaido = 0;  // weekly hours
    int alkalmaz = 0;     // employment-type code
    double kepzesi = 0;   // > 0: in training
};

// The calendar of one employer and month: the working-day changes and the
// training days recorded for it, and the [BEALLITASOK] "fiz.ünnep" setting.
struct MunkanapNaptar {
    int ev = 0;
    int honap = 0;
    std::vector<std::pair<int, int>> valtozasok;  // (day of the month, kind 1-8)
    int kepzesi_napok = 0;                        // T
    bool fizetett_unnep = false;                  // "fiz.ünnep" other than "N"/empty

    // Reads the changes and the training days of the month from alt_adat.dbf
    // (which may be missing).
    static MunkanapNaptar load(const store::DbfTable* alt, int ev, int honap, const std::string& fiz_unnep);
};

// A paid public holiday line of the month sheet.
struct FizetettUnnep {
    int nap = 0;
    std::string megnevezes;  // "Fiz. ünnep /5-5/"
    double orak = 0;         // h
    std::string tipus;       // "1100011010000000000001"
    std::string tbkod;       // period code " 5 5-1"
};

struct HonapKeret {
    double h = 0;   // daily hours
    int W = 0;      // working days of the month
    int E = 0;      // employed working days
    int F = 0, L = 0;  // first and last employed calendar day (0 when never)
    double H = 0;               // hours of the W days
    double employed_hours = 0;  // hours of the E days
    std::vector<FizetettUnnep> fizetett_unnepek;
};

// The one rule that turns working days into hours, for the month, the
// employed days and the absences alike: Rnd(days x weekly hours / 5); 0
// without weekly hours.
double orak_napokra(double napok, double munkaido);
// The hours of one day (a paid-holiday line): 36 hours a week -> 7.
double napi_orak(double munkaido);

HonapKeret honap_keret(const MunkanapDolgozo& d, const MunkanapNaptar& n);

// The period code of a month-sheet line: from-day and to-day right-aligned
// in two characters each, then the code (" 5 5-1").
std::string idoszak_kod(int tol, int ig, const std::string& kod);

struct NapSzam {
    int napok = 0;
    double orak = 0;
};

// The working days of days a..b of the month; `egynapos_tavollet` are the
// days of one-day absences already on the month sheet (not counted again).
NapSzam munkanap_szamlalo(const MunkanapNaptar& n, int a, int b, double munkaido,
                          const std::vector<int>& egynapos_tavollet = {});

// Working days before the entry and after the exit within the month.
int munkanapok_jogviszonyon_kivul(const MunkanapDolgozo& d, const MunkanapNaptar& n);

}  // namespace ber::payroll
