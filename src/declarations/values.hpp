#pragma once
// How values are written into the declaration files, the same for every
// form: thousands, dates, the date of birth, names. Whole forint amounts are
// written by forint_szoveg (common/numbers.hpp): decimal, no grouping, a
// minus sign when negative.
#include <string>
#include <string_view>

#include "common/numbers.hpp"

namespace ber::declarations {

// Thousands of forints, as the 08 main sheet asks for them: the forint
// amount divided by 1000, rounded to the nearest whole number, an exact half
// to the even one (1 500 -> 2, 2 500 -> 2, 2 501 -> 3, -1 500 -> -2).
// Computed in whole numbers, so no binary fraction can tip a half.
Forint ezer_forint(Forint forint);

// One step of a total gathered from stored payroll rows: the sum stays whole
// forints, each addition rounded back (Rnd: halves to even).
Forint forint_gyujtes(Forint osszeg, double tetel);

// The first and the last day of a month as eight digits yyyymmdd
// ("20260201", "20260228").
std::string honap_elso_napja(int ev, int honap);
std::string honap_utolso_napja(int ev, int honap);

// The date of birth a tax identification number carries (digits 2 to 6 as
// days after 1867.01.01), as yyyymmdd; empty when the number has no such
// digits.
std::string szuletesi_datum(std::string_view adojel);

// A stored name (three 20-character parts: family name, first and second
// given name). The whole name: the parts trimmed and joined by single blanks
// (an empty part leaves no double blank). The family name: the first part,
// trimmed. The given names: the second and third parts trimmed and joined by
// a blank.
std::string teljes_nev(std::string_view nev_compound);
std::string csaladi_nev(std::string_view nev_compound);
std::string utonevek(std::string_view nev_compound);

}  // namespace ber::declarations
