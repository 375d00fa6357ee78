#pragma once
// A person-table record as the person sheets of the declarations read it:
// the record as the screens load it, plus the few fields the sheets take as
// stored (the name compounds, the codes kept as text, the dependant count).
#include <cstddef>
#include <string>

#include "employees/employee_record.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

struct SzemelyAdat {
    std::size_t rekord = 0;
    employees::DolgozoAdatok d;
    std::string szul_nev, anyja;           // 3 x 20 characters, as stored
    std::string ekho, szjament, berminimum;  // the codes as stored, trimmed
    int eltartott = 0;

    // The pensioner type and employment type as integers (0 when not a number).
    int nyug_tip() const;
    int alkalmaz() const { return d.alkalmaz; }
    double munkaido() const;
    double koltseg() const;
};

SzemelyAdat szemely_adat(const store::DbfTable& szemely, std::size_t rekord);

}  // namespace ber::declarations
