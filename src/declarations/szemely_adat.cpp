/*
 * Copies one person-table record into a plain struct: the employee loader fills the main part,
 * then the remaining fields are read from the same record beside it. The numeric accessors parse
 * the loaded text at each call, so a blank field yields 0.
 */
#include "declarations/szemely_adat.hpp"

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::declarations {

int SzemelyAdat::nyug_tip() const { return int_or_zero(number_or_zero(trim(d.nyug_tip))); }
double SzemelyAdat::munkaido() const { return number_or_zero(trim(d.munkaido)); }
double SzemelyAdat::koltseg() const { return number_or_zero(trim(d.koltseg)); }

SzemelyAdat szemely_adat(const store::DbfTable& sz, std::size_t r) {
    SzemelyAdat s;
    s.rekord = r;
    s.d = employees::load_employee(sz, r);
    s.szul_nev = sz.raw_text(r, "szul_nev");
    s.anyja = sz.raw_text(r, "anyja");
    s.ekho = trim(sz.text(r, "ekho"));
    s.szjament = trim(sz.text(r, "szjament"));
    s.berminimum = trim(sz.text(r, "berminimum"));
    s.eltartott = int_or_zero(sz.number(r, "eltartott"));
    return s;
}

}  // namespace ber::declarations
