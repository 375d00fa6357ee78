#pragma once
// Paying out a stored month: the pay sheet ("Fizetési jegyzék", one page
// per site with a column to sign for cash), the transfers ("Utalások",
// every bank transfer of the month with the tax and contribution payments to
// the authority's accounts and the occasional payments, grouped by account)
// and the cash denominations ("Címletező", the notes and coins each net
// amount paid in cash needs).
//
// The figures are gathered here as plain data (the tests check them); the
// drawing routines only lay them out.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.hpp"
#include "shell/employer_context.hpp"

namespace ber::reports {

// ---- Pay sheet ----------------------------------------------------------------

struct FizetesiJegyzekSor {
    std::string telephely;  // the site (third line of the block)
    std::string nev;        // the block's name line
    Forint brutto = 0;      // deductions + other pay + transfer + cash
    Forint levonasok = 0;   // lines flagged as deductions (8), the transfer line aside
    Forint egyeb = 0;       // other pay: no line fills it
    Forint utalas = 0;      // the net pay transferred ("Utalás ...")
    Forint fizetendo = 0;   // the net pay in cash ("Fizetendö")
};

// Every block of the month, ordered by site (stable: the month file's order
// within a site). nullopt when the month has no stored payroll.
std::optional<std::vector<FizetesiJegyzekSor>> fizetesi_jegyzek(shell::EmployerContext& ctx, int honap);

// ---- Cash denominations -------------------------------------------------------

// Notes and coins, largest first.
inline constexpr std::array<int, 12> kCimletek = {20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5};
using Darabok = std::array<int, kCimletek.size()>;

// How many of each the amount takes, largest first; what no coin covers
// (1 to 4 forints) is left over.
Darabok cimletezes(Forint osszeg);

struct CimletSor {
    std::string telephely, nev;
    Forint osszeg = 0;  // the net paid in cash
    Darabok darab{};
};
// The blocks with a positive cash net ("Fizetendö"), ordered by site
// (stable). Empty when the month has no stored payroll.
std::vector<CimletSor> cimletezo(shell::EmployerContext& ctx, int honap);

// ---- Transfers ------------------------------------------------------------------

struct Utalas {
    std::string megnevezes;
    std::string szamla;  // the account as stored
    Forint osszeg = 0;
    bool operator==(const Utalas&) const = default;
};

// The tax authority's accounts the transfer list adds lines for.
inline constexpr const char* kSzamlaKivaNegyedev = "10032000-01076356-";
inline constexpr const char* kSzamlaSzjaNegyedev = "10032000-06056353-";
inline constexpr const char* kSzamlaTbNegyedev = "10032000-06055802-";
inline constexpr const char* kSzamlaSzochoNegyedev = "10032000-06055912-";
inline constexpr const char* kSzamlaTbEseti = "10032000-06055819";
inline constexpr const char* kSzamlaSzochoEseti = "10032000-06055912";
inline constexpr const char* kSzamlaKozteher = "10032000-06057763";
inline constexpr const char* kSzamlaSzjaEseti = "10032000-06055950";
inline constexpr const char* kSzamlaKivaEseti = "10032000-01076356";

// The month's transfers: every stored line with a target account (the net
// pay by transfer under the employee's name, " (Vállalkozói)" added for the
// sole proprietors' and the like employment types), lines of the same
// caption and account added up (an allowance of the social contribution tax
// subtracted); in the last month of a quarter the quarter's KIVA of a KIVA
// employer and the flat-rate taxpayers' quarterly income tax, TB and social
// contribution tax (months of the quarter not stored are left out); the
// month's occasional payments (each one paid by transfer, and their taxes
// and contributions). Ordered by account (stable). A month not stored has
// only its occasional payments.
std::vector<Utalas> utalasok(shell::EmployerContext& ctx, int honap);

// The transfers as the "Utalások" grid shows and prints them: transfers to
// one account are member rows followed by their total ("Összesen ", marked
// "Ö"); a transfer alone in its account is marked "Ö" itself.
struct UtalasSor {
    bool osszesen = false;  // marked "Ö": a total, or a transfer alone in its account
    std::string megnevezes, szamla;
    Forint osszeg = 0;
    bool operator==(const UtalasSor&) const = default;
};
std::vector<UtalasSor> utalas_csoportok(const std::vector<Utalas>& utalasok);
// After a member row's amount is edited: the total row of its group again
// (the sum of the members from the row after the previous total down to the
// group's total row). Rows marked "Ö" and rows alone are left as they are.
void csoport_ujraszamolas(std::vector<UtalasSor>& sorok, std::size_t szerkesztett);

}  // namespace ber::reports
