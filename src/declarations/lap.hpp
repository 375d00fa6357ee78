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
#include "declarations/forms.hpp"
#include "declarations/xml_import.hpp"

namespace ber::declarations {

// A field, the taxpayer and the employee are those of the import file
// (xml_import.hpp): the sheet carries the employer's name marked as such, so
// the writer gives it its character references.
using LapMezo = Mezo;
using LapAdozo = Adozo;
using LapMunkavallalo = Munkavallalo;

struct LapInfo {
    LapInfo() = default;
    explicit LapInfo(const XmlUrlap& urlap)
        : nyomtatvanyazonosito(urlap.nyomtatvanyazonosito), nyomtatvanyverzio(urlap.nyomtatvanyverzio) {}

    std::string nyomtatvanyazonosito;
    std::string nyomtatvanyverzio;
    LapAdozo adozo;
    std::optional<LapMunkavallalo> munkavallalo;  // employee sheets only
    Date tol, ig;                              // the declared period, both days included
    XmlText megjegyzes;                        // remark
};

struct Lap {
    LapInfo info;
    std::vector<LapMezo> mezok;  // in the order written; an identifier may occur twice

    void mezo(std::string eazon, XmlText ertek) { mezok.push_back({std::move(eazon), std::move(ertek)}); }

    // The value of the first field with this identifier; nullopt when none.
    std::optional<std::string> ertek(std::string_view eazon) const {
        for (const auto& m : mezok)
            if (m.eazon == eazon) return m.ertek.text;
        return std::nullopt;
    }
    // Every value written under this identifier, in order.
    std::vector<std::string> ertekek(std::string_view eazon) const {
        std::vector<std::string> out;
        for (const auto& m : mezok)
            if (m.eazon == eazon) out.push_back(m.ertek.text);
        return out;
    }
    bool van(std::string_view eazon) const { return ertek(eazon).has_value(); }
};

}  // namespace ber::declarations
