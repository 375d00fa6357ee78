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

// The texts of the file in the basic Latin set of ISO 20022 (a-z, A-Z,
// 0-9, blank and / - ? : ( ) . , ' +), for banks that take nothing else:
// accented letters lose their accents (á -> a, ő -> o, ű -> u, ß -> ss),
// "&" becomes "+", quotes an apostrophe, dashes "-", other brackets
// parentheses, ";" a comma; anything else that has no place there a ".".
std::string alap_latin(std::string_view szoveg);

struct BankFajl {
    std::string kezdemenyezo;        // the employer's name
    std::string terhelt_szamla;      // the employer's account ([CEG ADATOK] "bankszámla")
    Date teljesites;                 // requested execution date
    // MsgId, unique per file; the payment's id is it + "-1", the n-th
    // transfer's end-to-end id it + "-1-" + n.
    std::string uzenet_azonosito;
    std::string letrehozas;          // CreDtTm, "2026-04-05T10:11:12"
    bool latin = false;              // names and texts through alap_latin, else UTF-8 as they are
    std::vector<BankiUtalas> utalasok;
};

// The file's bytes (UTF-8). Refusal naming the person whose account is not a
// valid Hungarian account (or the employer's, or an amount not above 0):
// nothing is produced then.
std::string pain001(const BankFajl& f);

// The message id of the employer's n-th bank file made at `letrehozas`
// ("2026-04-05T10:11:12"): "BER20260405101112-" + n. The time keeps it
// unique even when the counter comes back with an older copy of the data.
std::string uzenet_azonosito(std::string_view letrehozas, long sorszam);

// What is wrong with an execution date, as the question to the user names it:
// a day before `ma` and a day that the employer's working-day calendar
// makes no working day (weekends are none unless the calendar makes them
// working days). nullopt for a working day from today on.
std::optional<std::string> teljesitesi_nap_gond(shell::EmployerContext& ctx, const Date& nap, const Date& ma);

struct BankFajlKeres {
    Date teljesites;
    bool latin = false;
    // When the file is made ("2026-04-05T10:11:12"); empty: now.
    std::string letrehozas;
};

// Writes the month's bank file to `fajl` (under a temporary name, renamed
// into place: never a partial file). An execution date in the past or on a
// day that is no working day is asked about first ("Figyelmeztetés"); No
// gives nullopt and nothing is written. The employer's account comes from
// [CEG ADATOK] "bankszámla"; without it, or without any transfer, a
// Refusal. The file's number, kept in the employer's general data, is
// committed before the file is written, so no two files of the employer
// ever carry the same message id (a number lost to a failed write is never
// used again). Returns the number of transfers and their sum.
struct BankFajlEredmeny {
    int darab = 0;
    Forint osszeg = 0;
    std::string uzenet_azonosito;
};
std::optional<BankFajlEredmeny> bankfajl_irasa(shell::EmployerContext& ctx, int honap, const BankFajlKeres& keres,
                                               const std::filesystem::path& fajl, const Date& ma, Messenger& msg);

}  // namespace ber::reports
