#pragma once
// The line import files (".imp") of the employment registrations, built from
// values only (no table is read here): form T1041 of one registration, form
// T1042E of one simplified employment, and one T1041 for a group of
// occasional payees.
//
//   BejelentoRekord       one record of the register bejelento.dbf
//   BejelentoCeg          the employer's data the files carry
//   BejelentoSzemely      the person's data of a person block
//   t1041_imp, t1042e_imp, t1041_csoport_imp   the documents
//
// Dates are written as yyyymmdd. An empty date takes part in comparisons as
// "18991230" (so an end date that stays empty does not count as changed),
// but a line whose value would be an empty date is never written: the
// authority's program would take "18991230" for a date.
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "declarations/imp_import.hpp"

namespace ber::store {
class DbfTable;
}
namespace ber::shell {
struct EmployerContext;
}

namespace ber::declarations {

// The two forms; the register keeps them apart by `tipus`.
enum class Urlap { T1041, T1042E };

inline constexpr const char* kTipusT1041 = "M";
inline constexpr const char* kTipusT1042E = "E";

// One record of bejelento.dbf: one registration act.
struct BejelentoRekord {
    int sorszam = 0;
    std::string nev;      // the person's name as the list showed it
    std::string adojel;
    std::string tipus;    // "M" T1041, "E" T1042E
    std::string allapot;  // "U" new, "V" change, "H" correction, "T" deletion
    int e_sorszam = 0;    // the registration a V, H or T refers to; 0 for U
    std::optional<Date> ervenyes, kezdete, vege, sz_kezdete, sz_vege;
    int feor = 0;
    std::string jogv_kod;  // the first four characters of the legal title (kind of work)
    int munkaido = 0;      // weekly hours (T1041) or working days (T1042E)

    Urlap urlap() const { return tipus == kTipusT1042E ? Urlap::T1042E : Urlap::T1041; }
    bool torles() const { return allapot == "T"; }

    static BejelentoRekord olvas(const store::DbfTable& t, std::size_t rec);
    // store::FieldValueError when a value does not fit its field.
    void ir(store::DbfTable& t, std::size_t rec) const;
    bool operator==(const BejelentoRekord&) const = default;
};

struct BejelentoCeg {
    std::string nev;                // ceg_nev (1904)
    std::string adoszam;            // ceg_adoszam, without hyphens (3066, 3497)
    std::string varos;              // [CEG ADATOK] város, trimmed (3068)
    std::string ev_adojel;          // [EGYENI VALL] ev_adójel (3495)
    std::string ugyintezo_nev;      // [UGYINTEZO] név (1913)
    std::string ugyintezo_telefon;  // [UGYINTEZO] telefon (3454)
};
BejelentoCeg bejelento_ceg(const shell::EmployerContext& ctx);

struct BejelentoSzemely {
    std::string adojel, tajszam;
    std::string nev, szul_nev, anyja;  // 3 x 20 characters each, as stored
    std::string szul_hely, allamp;
};
// The person-table record's data.
BejelentoSzemely bejelento_szemely(const store::DbfTable& szemely, std::size_t rekord);

// T1041 of a registration. `korabbi` is the registration a V, H or T refers
// to (its values are "the earlier values"); a change whose start date or
// legal code differs from the earlier one is written as a deletion of the
// earlier registration (block 1) and a new registration (block 2). `ma` is
// the date of the form (3069).
ImpFajl t1041_imp(const BejelentoCeg& ceg, const BejelentoSzemely& sz, const BejelentoRekord& uj,
                  const std::optional<BejelentoRekord>& korabbi, const Date& ma);

// T1042E of a simplified employment. A deletion carries the kind of work of
// the registration it deletes when it has none of its own (the register
// stores none for a deletion).
ImpFajl t1042e_imp(const BejelentoCeg& ceg, const BejelentoSzemely& sz, const BejelentoRekord& uj,
                   const std::optional<BejelentoRekord>& korabbi);

// One payee of the group registration: the person and the payment's period.
struct CsoportTag {
    BejelentoSzemely szemely;
    std::optional<Date> kezd, veg;
};
// One T1041 with a new-registration block per payee, numbered 1, 2, ...
// in the given order, under legal title 1202 (engagement contract).
ImpFajl t1041_csoport_imp(const BejelentoCeg& ceg, const std::vector<CsoportTag>& tagok, const Date& ma);

}  // namespace ber::declarations
