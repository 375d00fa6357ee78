#pragma once
// The main sheet of the monthly 08 declaration ("2608A"): the employer's
// identity and address, the contact person, the period, and the month's
// totals of the SZÉP card and housing-support income tax, the training
// contracts' norm and the SZÉP card social contribution tax, gathered from
// the stored month.
#include "common/numbers.hpp"
#include "declarations/lap.hpp"
#include "shell/employer_context.hpp"
#include "shell/ini_file.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

// Totals of one stored month, in whole forints.
struct FoLapOsszegek {
    Forint P = 0;  // SZÉP card income tax ("SZÉP kártya SZJA")
    Forint A = 0;  // its active-leisure part: 15 % of "SZÉP kártya/aktív m."
    Forint L = 0;  // housing support income tax: 15 % of "Lakhatási támogatás"
    int N = 0;     // blocks with a training norm ("---Alapnorma"), each once
    Forint R = 0;  // the training norms
    Forint Z = 0;  // SZÉP card social contribution tax ("SZÉP kártya Szoc.")
};
FoLapOsszegek fo_lap_osszegek(const store::DbfTable& honap);

// The taxpayer of every 08 sheet: the employer's name and tax number, and
// the personal tax ids of a sole proprietor ([EGYENI VALL] ev_adójel) and of
// a primary producer ([OSTERMELO] adójel) where set.
LapAdozo adozo_08(const shell::EmployerContext& ctx, const shell::IniKep& ini);

// The main sheet of month `honap` of the context's year, as nav08export
// writes it. A month without a stored payroll has no amount fields.
Lap nav08export_lap(shell::EmployerContext& ctx, int honap);

}  // namespace ber::declarations
