/*
 * Copies one employee's record out of the table into a BerDolgozo, so that later payroll steps
 * work on plain members. load() fills the members in one pass, and the small accessors turn two
 * type codes kept as text into numbers when asked. fiatalabb() passes the stored birth date to the
 * common age test.
 */
#include "payroll/ber_dolgozo.hpp"

#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"

namespace ber::payroll {

BerDolgozo BerDolgozo::load(const store::DbfTable& sz, std::size_t r) {
    BerDolgozo d;
    d.rec = r;
    d.adojel = sz.text(r, "adojel");
    // A blank, zero or negative number becomes 1, and jonev() below is given the corrected value,
    // so this line must come first.
    d.sorsz = std::max(1, int_or_zero(sz.number(r, "sorsz")));
    d.nev = sz.raw_text(r, "nev");
    d.jonev = ber::jonev(d.nev, d.sorsz);
    d.anyja = sz.raw_text(r, "anyja");
    d.telephely = sz.text(r, "telephely");
    d.munkakor = sz.text(r, "munkakor");
    d.szul_datum = employees::stored_date(sz, r, "szul_datum");
    d.belepes = employees::stored_date(sz, r, "belepes");
    d.kilepes = employees::stored_date(sz, r, "kilepes");
    d.kedv_erv = employees::stored_date(sz, r, "kedv_erv");
    d.neme = sz.text(r, "neme");
    d.bankszamla = trim(sz.text(r, "bankszamla"));
    d.szep_bank = trim(sz.text(r, "szep_bank"));
    d.alkalmaz = int_or_zero(sz.number(r, "alkalmaz"));
    d.alapber = sz.number(r, "alapber");
    // Kept as stored, because havibe() and orabers() test the characters at positions 0 and 1.
    d.bertipus = sz.raw_text(r, "bertipus");
    d.berminimum = sz.text(r, "berminimum") == "I";
    d.munkaido = sz.number(r, "munkaido");
    d.midokeret = sz.raw_text(r, "midokeret");
    d.kepzesi = sz.number(r, "kepzesi");
    d.kepzesi_sz = sz.text(r, "kepzesi_sz");
    d.nyug_tip = trim(sz.text(r, "nyug_tip"));
    d.kedv_tip = trim(sz.text(r, "kedv_tip"));
    d.eltartott = int_or_zero(sz.number(r, "eltartott"));
    d.szjament = trim(sz.text(r, "szjament"));
    d.koltseg = sz.number(r, "koltseg");
    d.atalany = sz.number(r, "atalany");
    d.ekho = int_or_zero(number_or_zero(sz.text(r, "ekho")));
    d.szabi = sz.number(r, "szabi");
    d.r_szabi = sz.number(r, "r_szabi");
    return d;
}

// Blank or non-numeric text gives 0.
int BerDolgozo::nyug() const { return int_or_zero(number_or_zero(nyug_tip)); }
int BerDolgozo::kedv_tipus() const { return int_or_zero(number_or_zero(kedv_tip)); }

bool fiatalabb(const BerDolgozo& d, int years, const Date& nap) { return ber::fiatalabb(d.szul_datum, years, nap); }

}  // namespace ber::payroll
