#pragma once
// Dependents of a person (gyerekek.dbf, linked by sz_adojel) and the way the
// person claims the family allowance (csaladi, cs_ossz, tars_nev, tars_ado of
// the employee record). The k-th dependent is the k-th record of the person
// in table order; the count `eltartott` of the employee record is kept by
// these operations.
#include <optional>
#include <string>
#include <vector>

#include "common/compounds.hpp"
#include "common/dates.hpp"
#include "store/data_dir.hpp"

namespace ber::employees {

inline constexpr const char* kGyerekekFile = "gyerekek.dbf";

// Code lists; the stored value is the first character.
const std::vector<std::string>& minoseg_lista();    // quality; "9" when none
const std::vector<std::string>& jogosult_lista();   // title; " " when none
const std::vector<std::string>& kedvezmeny_lista(); // kind of allowance; "0" when none
const std::vector<std::string>& kedv30_lista();     // under-30 title; "9" when none

struct EltartottAdatok {
    std::string adojel, nev, szul_hely, anyja_neve;
    std::optional<Date> szul_datum, valtozas;
    AddressParts cime;
    std::string minoseg;     // "0"-"5", empty: none
    std::string jogosult;    // "a"-"d", empty: none
    std::string kedvezmeny;  // "0"-"5", empty: none
    std::string kedv_30;     // "0"-"3", empty: none
};

struct CsaladiIgenyles {
    std::string csaladi = "N";  // "T" alone, "R" jointly, "N" neither
    std::string cs_ossz, tars_nev, tars_ado;
};

// The person's dependents, in table order (record numbers).
std::vector<std::size_t> eltartottak(const store::DbfTable& gy, const std::string& adojel);
EltartottAdatok load_dependent(const store::DbfTable& gy, std::size_t rec);

// "Új": eltartott + 1 on the employee record, and a new dependent with the
// chosen kind of allowance ("0" when none). Returns the new position (1-based).
int dependent_add(store::DataDir& dir, std::size_t employee_rec, const std::string& kedvezmeny);

// "Módosítás": the claim goes to the employee record; the dependent at
// `position` (1-based, this person's only) gets the boxes. Refuses the title
// "b" (expecting) unless the quality is "1".
void dependent_save(store::DataDir& dir, std::size_t employee_rec, int position, const EltartottAdatok& d,
                    const CsaladiIgenyles& claim);

// "Törlés": deletes the dependent at `position` and decreases the count;
// with no dependent record left the count becomes 0.
void dependent_delete(store::DataDir& dir, std::size_t employee_rec, int position);

}  // namespace ber::employees
