#pragma once
// What one sheet of a declaration carries, as plain data: its information
// block (form, taxpayer, employee, period, remark) and its fields in the
// order the sheet writes them. The gathering functions fill these; the file
// writers only format them. Texts are held as stored (UTF-8, nothing
// escaped): escaping for the file is the writer's business.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"

namespace ber::declarations {

// Form identifiers and versions of the sheets gathered here.
inline constexpr const char* kFoLapAzonosito = "2608A";  // 08 main sheet
inline constexpr const char* kFoLapVerzio = "10.0";
inline constexpr const char* kMunkavallaloiLapAzonosito = "2508M";  // 08 employee sheet
inline constexpr const char* kMunkavallaloiLapVerzio = "10.0";
inline constexpr const char* kNyomtatvany58Azonosito = "2658";  // declaration 58
inline constexpr const char* kNyomtatvany58Verzio = "1.0";

// One field: the authority's identifier ("0A0001C002A") and the value text.
struct LapMezo {
    std::string eazon;
    std::string ertek;
    bool operator==(const LapMezo&) const = default;
};

// The declaring party: name, tax number (digits only) and, where a private
// person declares, the personal tax ids (the 08 main sheet may carry two:
// the sole proprietor's and the primary producer's).
struct LapAdozo {
    std::string nev;
    std::string adoszam;
    std::vector<std::string> adoazonosito;
    bool operator==(const LapAdozo&) const = default;
};

// The employee of an employee sheet.
struct LapMunkavallalo {
    std::string nev;
    std::string adoazonosito;
    bool operator==(const LapMunkavallalo&) const = default;
};

struct LapInfo {
    std::string nyomtatvanyazonosito;
    std::string nyomtatvanyverzio;
    LapAdozo adozo;
    std::optional<LapMunkavallalo> munkavallalo;  // employee sheets only
    Date tol, ig;                              // the declared period, both days included
    std::string megjegyzes;                    // remark
};

struct Lap {
    LapInfo info;
    std::vector<LapMezo> mezok;  // in the order written; an identifier may occur twice

    void mezo(std::string eazon, std::string ertek) { mezok.push_back({std::move(eazon), std::move(ertek)}); }

    // The value of the first field with this identifier; nullopt when none.
    std::optional<std::string> ertek(std::string_view eazon) const {
        for (const auto& m : mezok)
            if (m.eazon == eazon) return m.ertek;
        return std::nullopt;
    }
    // Every value written under this identifier, in order.
    std::vector<std::string> ertekek(std::string_view eazon) const {
        std::vector<std::string> out;
        for (const auto& m : mezok)
            if (m.eazon == eazon) out.push_back(m.ertek);
        return out;
    }
    bool van(std::string_view eazon) const { return ertek(eazon).has_value(); }
};

}  // namespace ber::declarations
