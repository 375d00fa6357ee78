#pragma once
// Reading the stored payroll the way the printouts, certificates and
// declarations read it: a record of a month file as a typed line, its label
// matched exactly or by its beginning (the stored label is blank-padded to
// the field), and its numbers as numbers whatever their stored form
// ("18.500" is 18.5, a code kept as text "09" is 9).
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers.hpp"
#include "payroll/tarolt.hpp"
#include "store/dbf_table.hpp"

namespace ber::payroll {

// The stored label is `cimke` (trailing blanks of the field ignored).
bool cimke_egyezik(std::string_view tarolt, std::string_view cimke);
// The stored label begins with `eleje`.
bool cimke_kezdetu(std::string_view tarolt, std::string_view eleje);

// A numeric or text field as a number; blank or not a number reads 0.
double tarolt_szam(const store::DbfTable& t, std::size_t rec, std::string_view mezo);

// One record of a month file's block.
class TaroltSor {
public:
    TaroltSor(const store::DbfTable& t, std::uint32_t rec) : t_(&t), rec_(rec) {}
    std::uint32_t rekord() const { return rec_; }

    std::string megnevezes() const;  // trailing blanks cut
    bool cimke(std::string_view c) const;
    bool cimke_kezdete(std::string_view eleje) const;
    Forint osszeg() const { return rnd_forint(szam("osszeg")); }
    double orak() const { return szam("orak"); }
    double napok() const { return szam("napok"); }
    double alap() const { return szam("alap"); }
    double alap1() const { return szam("alap1"); }
    double szazalek() const { return szam("szazalek"); }
    double szamitott() const { return szam("szamitott"); }
    int kod() const { return int_or_zero(szam("kod")); }
    int adokod() const { return int_or_zero(szam("adokod")); }
    std::string tipus() const;
    bool jelzo(int pos) const;  // position `pos` (1-based) of the flag string is "1"
    std::string tbkod() const;
    // The period code read by its columns (from-day, to-day, code), as the
    // month sheet reads it; an empty code when the line has none.
    HaviLap::Idoszak idoszak() const;
    std::string bank() const;

private:
    double szam(std::string_view mezo) const { return tarolt_szam(*t_, rec_, mezo); }
    const store::DbfTable* t_;
    std::uint32_t rec_;
};

// The lines of a block in table order.
std::vector<TaroltSor> blokk_sorai(const store::DbfTable& t, const Blokk& b);

}  // namespace ber::payroll
