#pragma once
// The data check ("Adatok ellenőrzése"): the inconsistencies of the family
// tax allowance data that the payroll would otherwise compute wrongly, and a
// birth date that the tax id contradicts, per employee, as the error list
// "H I B A L I S T A" prints them.
//
//   HibasDolgozo     one employee with the messages found
//   ellenorzes       the nine checks and the birth date over the employer's tables (pure)
//   adatok_ellenorzese  the same over the opened employer
#include <string>
#include <vector>

#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::maintenance {

struct HibasDolgozo {
    std::string adojel;
    int sorsz = 1;
    std::string nev;                    // the display name (jonev)
    std::vector<std::string> uzenetek;  // the system's texts, in the order of the checks
};

// Every record of the employee table in table order (deleted records
// skipped), checked against its dependents (gyerekek.dbf) and its standing
// modifiers (levonaso.dbf); a missing table counts as empty. The birth
// date check comes after the nine family-allowance checks. Only employees
// with at least one message are returned.
std::vector<HibasDolgozo> ellenorzes(const store::DbfTable& szemely, const store::DbfTable* gyerekek,
                                     const store::DbfTable* levonaso);

// The checks over the opened employer's tables.
std::vector<HibasDolgozo> adatok_ellenorzese(const shell::EmployerContext& ctx);

}  // namespace ber::maintenance
