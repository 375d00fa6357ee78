/*
 * Small stateless conversions that turn amounts, months, tax numbers and stored names into the
 * form the declarations need. Each result depends on the arguments alone, so calls can come in any
 * order.
 */
#include "declarations/values.hpp"

#include "common/compounds.hpp"
#include "common/dates.hpp"

namespace ber::declarations {

// The rounding direction comes from the remainder, because the quotient can lose the sign: -700
// gives quotient 0 and remainder -700, which rounds away from zero to -1.
Forint ezer_forint(Forint forint) {
    Forint q = forint / 1000;  // toward zero
    const Forint r = forint % 1000;
    const Forint abs_r = r < 0 ? -r : r;
    const Forint away = r < 0 ? -1 : 1;
    if (abs_r > 500 || (abs_r == 500 && q % 2 != 0)) q += away;
    return q;
}

Forint forint_gyujtes(Forint osszeg, double tetel) { return rnd_forint(static_cast<double>(osszeg) + tetel); }

std::string honap_elso_napja(int ev, int honap) { return Date{ev, honap, 1}.yyyymmdd(); }

std::string honap_utolso_napja(int ev, int honap) { return Date{ev, honap, days_in_month(ev, honap)}.yyyymmdd(); }

std::string szuletesi_datum(std::string_view adojel) {
    const auto d = szuletesi_datum_adojelbol(adojel);
    return d ? d->yyyymmdd() : std::string();
}

std::string teljes_nev(std::string_view nev_compound) { return jonev(nev_compound); }

std::string csaladi_nev(std::string_view nev_compound) { return split_name(nev_compound).csaladi; }

std::string utonevek(std::string_view nev_compound) {
    const NameParts p = split_name(nev_compound);
    if (p.utonev1.empty()) return p.utonev2;
    if (p.utonev2.empty()) return p.utonev1;
    return p.utonev1 + " " + p.utonev2;
}

}  // namespace ber::declarations
