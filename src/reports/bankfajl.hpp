#pragma once
// The month's net pay transfers as a bank file: an ISO 20022 customer credit
// transfer initiation (pain.001.001.03) in forints, which Hungarian banks
// take for batch transfers. Every account is checked (the two check digits
// of a Hungarian account number) and written as an IBAN.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "shell/employer_context.hpp"

namespace ber::reports {

// A Hungarian account number (16 or 24 digits, blanks and hyphens between
// them allowed) whose check digits are right: each of its blocks weighted
// 9, 7, 3, 1 over and over adds up to a multiple of ten (the bank and branch
// block of 8 digits, then the account of 8 or 16).
bool giro_ervenyes(std::string_view szamla);
// The account as an IBAN ("HU" + two check digits + 24 digits; a 16-digit
// account gets eight zeros), or the IBAN given, checked; nullopt when the
// number is not a valid Hungarian account or IBAN.
std::optional<std::string> magyar_iban(std::string_view szamla);

struct BankiUtalas {
    std::string nev;
    std::string szamla;  // as stored
    Forint osszeg = 0;
    std::string kozlemeny;
};

// The month's transfers to people: the net pay of every stored block paid
// by transfer ("Utalás ..."), then the occasional payments paid out in the
// month to a bank account, in that order.
std::vector<BankiUtalas> banki_utalasok(shell::EmployerContext& ctx, int honap);

struct BankFajl {
    std::string kezdemenyezo;        // the employer's name
    std::string terhelt_szamla;      // the employer's account ([CEG ADATOK] "bankszámla")
    Date teljesites;                 // requested execution date
    std::string uzenet_azonosito;    // MsgId, unique per file
    std::string letrehozas;          // CreDtTm, "2026-04-05T10:11:12"
    std::vector<BankiUtalas> utalasok;
};

// The file's bytes (UTF-8). Refusal naming the person whose account is not a
// valid Hungarian account (or the employer's, or an amount not above 0):
// nothing is produced then.
std::string pain001(const BankFajl& f);

// Writes the month's bank file to `fajl` (under a temporary name, renamed
// into place: never a partial file). The employer's account comes from
// [CEG ADATOK] "bankszámla"; without it, or without any transfer, a
// Refusal. Returns the number of transfers and their sum.
struct BankFajlEredmeny {
    int darab = 0;
    Forint osszeg = 0;
};
BankFajlEredmeny bankfajl_irasa(shell::EmployerContext& ctx, int honap, const Date& teljesites,
                               const std::filesystem::path& fajl);

}  // namespace ber::reports
