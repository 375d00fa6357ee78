#pragma once
// What the payroll reads of an employee record (szemely.dbf), taken once
// when the month is opened, and the age tests of the young people's and
// mothers' allowances.
#include <optional>
#include <string>

#include "common/dates.hpp"
#include "store/dbf_table.hpp"

namespace ber::payroll {

struct BerDolgozo {
    std::size_t rec = 0;  // record of szemely.dbf
    std::string adojel;
    int sorsz = 1;
    std::string nev;        // the name compound as stored
    std::string jonev;      // the name as shown
    std::string anyja;      // mother's name compound as stored
    std::string telephely, munkakor;
    std::optional<Date> szul_datum, belepes, kilepes, kedv_erv;
    std::string neme;       // "N" for a woman
    std::string bankszamla, szep_bank;
    int alkalmaz = 0;
    double alapber = 0;
    std::string bertipus;   // four characters as stored
    bool berminimum = false;
    double munkaido = 0;
    std::string midokeret;  // "gg-yyyy.mm"
    double kepzesi = 0;
    std::string kepzesi_sz;
    std::string nyug_tip, kedv_tip;
    int eltartott = 0;
    std::string szjament;
    double koltseg = 0;
    double atalany = 0;
    int ekho = 0;
    double szabi = 0, r_szabi = 0;

    static BerDolgozo load(const store::DbfTable& sz, std::size_t rec);

    bool havibe() const { return !bertipus.empty() && bertipus[0] == '1'; }  // monthly wage
    bool orabers() const { return !havibe() && bertipus.size() > 1 && bertipus[1] == '1'; }  // hourly wage
    int nyug() const;      // nyug_tip as a number
    int kedv_tipus() const;
    bool no() const { return neme == "N"; }
};

// Under `years` on `nap` (the first day of the payroll month).
bool fiatalabb(const BerDolgozo& d, int years, const Date& nap);
inline bool kedv_25_ervenyes(const BerDolgozo& d, const Date& nap) { return fiatalabb(d, 25, nap); }
inline bool kedv_30_ervenyes(const BerDolgozo& d, const Date& nap) { return fiatalabb(d, 30, nap); }
inline bool kedv_35_ervenyes(const BerDolgozo& d, const Date& nap) { return fiatalabb(d, 35, nap); }
inline bool kedv_40_ervenyes(const BerDolgozo& d, const Date& nap) { return fiatalabb(d, 40, nap); }

}  // namespace ber::payroll
