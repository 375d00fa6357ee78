#pragma once
// The employee master record (szemely.dbf, one record per employment
// relationship): loading a record into the screen's fields, a new blank
// record, saving with the checks and the relationship-number rules,
// deletion, annual leave, the tax identification and TAJ number checks,
// search in the current order and the former-employee marking.
#include <optional>
#include <string>
#include <vector>

#include "common/compounds.hpp"
#include "common/dates.hpp"
#include "common/messages.hpp"
#include "store/data_dir.hpp"

namespace ber::employees {

inline constexpr const char* kSzemelyFile = "szemely.dbf";

// Every field of the three tabs as the screen holds it.
struct DolgozoAdatok {
    // "Személyi adatok"
    std::string titulus;
    NameParts nev, szul_nev, anyja;
    std::optional<Date> szul_datum;
    std::string szul_hely, adojel, adoszam, tajszam, bankszamla, szep_bank, allamp;
    std::string neme = "F";  // "F" Férfi, "N" Nő
    AddressParts cime;
    std::string e_mail, telefon;
    // "Munkaköri adatok"
    std::string telephely;        // empty: no site chosen
    int alkalmaz = 0;             // legal-relationship code, 0 none
    std::string alapber;          // the box; empty leaves the stored value
    std::string bertipus;         // "Havibér", "Órabér" or "" (none chosen)
    bool minimal_tb_ki = false;   // "Minimál TB kikapcsolás"
    bool berminimum = false;      // "Garantált bérminimum"
    std::string feor, munkakor;
    std::optional<Date> belepes, folyamatos, kilepes;
    std::string ki_mod;
    std::string szabi, r_szabi;   // empty leaves the stored value
    std::string munkaido;
    std::string koltseg;
    std::string midokeret_honap;  // month count of the working-time frame
    std::optional<Date> midokeret_kezdet;
    std::string kepzesi, kepzesi_sz;
    // "Bérmódosítók"
    std::string nyug_tip = "00", kedv_tip = "00";
    std::optional<Date> kedv_erv;
    bool elso_hazas = false;
    std::string gy_osszeg;
    int atalany = 0;   // 0, 45, 80 or 90
    int ekho = 0;      // index of the EKHO list
    int szjament = 0;  // index of the income tax exemption list
    // The person's family-allowance claim (tab "Gyerekek")
    std::string csaladi = "N", cs_ossz, tars_nev, tars_ado;

    bool operator==(const DolgozoAdatok&) const = default;
};

// A date field of a record; empty for a blank date and for the zero date
// 1899.12.30 that older programs store for "no date".
std::optional<Date> stored_date(const store::DbfTable& sz, std::size_t r, const char* field);

// Dates of records must fall within 1900-2100; a refusal names the field.
void check_date_range(const std::optional<Date>& d, const char* field);

// Names and addresses hold printable characters only: a line break, a
// tabulator, a NUL or the byte code page 1250 leaves undefined would break
// every list, printout and declaration file they go into. A refusal names
// the field (the screen's caption) and its part.
void check_printable(const NameParts& p, const char* field);
void check_printable(const AddressParts& a, const char* field);

// Figures a person cannot have: a negative amount, percentage, number of
// days or hours where the number boxes take none (the carried-over leave
// days may be negative), and a leaving date before the entry date. The
// refusal names the field by its caption and carries its stored name.
void check_figures(const DolgozoAdatok& d);

// A private person's tax id carries the birth date (digits 2-6: days after
// 1867.01.01), and the declarations take it from there. When it and the
// stored birth date disagree, the warning naming both ("éééé.hh.nn.");
// empty when they agree, when either is missing, or when the number is not
// ten digits beginning with 8.
std::string szuletesi_datum_elteres(const std::string& adojel, const std::optional<Date>& szul_datum);

// Loads a record into the fields (compounds split, dates, wage kind, frame).
DolgozoAdatok load_employee(const store::DbfTable& sz, std::size_t rec);

// "Új": a blank record (adoszam one blank, sorsz 0); returns its number.
std::size_t employee_new(store::DataDir& dir);

// "Rögzít/módosít" on record `rec`: the checks in order (a tax id of
// anything but ten digits is refused), the relationship
// number (asking "A dolgozó már rögzítve van\r\nRögzít többes jogviszonyt?"
// when the person exists), every field written, as one change. Returns the
// relationship number written. A value that does not fit its field is
// refused with a message naming the field; nothing is written then.
// Every refusal about one field carries that field's stored name
// (Refusal::field(): "adojel", "alapber", "kedv_erv", "bertipus", ...).
int employee_save(store::DataDir& dir, std::size_t rec, const DolgozoAdatok& d, Messenger& msg);

// "Új" and "Rögzít/módosít" as one change (imports, ber-cli): nothing stays
// behind when the save is refused or answered No. Returns the record and
// the relationship number (0 when answered No).
std::pair<std::size_t, int> employee_add(store::DataDir& dir, const DolgozoAdatok& d, Messenger& msg);

// The record of a relationship; nullopt when there is none.
std::optional<std::size_t> find_employee(const store::DbfTable& sz, const std::string& adojel, int sorsz);

// "Törlés": asks, refuses a person with stored payroll or occasional
// payments, and deletes the record with its standing modifiers (and the
// person's dependents with their last relationship). Returns whether it
// deleted.
bool employee_delete(store::DataDir& dir, std::size_t rec, Messenger& msg, const std::string& ev_rovid);

// "Számol": annual leave days by age, prorated for an entry in the tax year
// over the days employed in that year (both ends counted).
int szabadsag_napok(const std::optional<Date>& szul_datum, const std::optional<Date>& belepes, int ev);

// Checks of the two numbers; the warning text, or empty when valid.
std::string adojel_hiba(const std::string& adojel);
std::string taj_hiba(const std::string& taj);

// Search in the order "nev", "adojel" or "cime": the first record whose
// field begins with the text (case-insensitive).
std::optional<std::size_t> employee_search(const store::DbfTable& sz, const std::string& order, const std::string& text);

// Employment ended: a start date and an end date before `today`.
bool former_employee(const store::DbfTable& sz, std::size_t rec, const Date& today);

}  // namespace ber::employees
