#pragma once
// A small employer for the declaration tests: months stored through the real
// payroll (the payroll fixture), occasional payments written as stored
// records, and the sheets gathered as the export run gathers them.
#include <optional>
#include <string>
#include <vector>

#include "declarations/fo_lap.hpp"
#include "declarations/honap_szemelyek.hpp"
#include "declarations/munkavallaloi_lap.hpp"
#include "declarations/nyomtatvany58.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/payroll_fixture.hpp"
#include "store/catalogue.hpp"

namespace ber::test {

inline payroll::KiesoBevitel kieso(const std::string& fajta, int tol, int ig) {
    return payroll::KiesoBevitel{fajta, tol, ig, {}, {}};
}

struct BevallasCeg : Ceg {
    using Ceg::Ceg;

    // A catalogue entry of the seed list by name.
    int modosito_kod(const std::string& nev) const {
        for (const auto& t : ctx.bermodosito_lista)
            if (t.megnevezes == nev) return t.kod;
        throw std::runtime_error("nincs ilyen bérmódosító: " + nev);
    }
    static Muveletek modosito(int kod, double osszeg) {
        return [kod, osszeg](payroll::Szamfejtes& s) {
            payroll::ModositoBevitel m;
            m.kod = kod;
            m.osszeg = osszeg;
            s.modosito(m);
        };
    }

    // Appends an occasional payment as the entry screen stores it.
    void eseti(const occasional::EsetiRekord& e) {
        dir().update([&] {
            const std::string fajl = occasional::eseti_fajl(ctx);
            store::DbfTable* t = dir().table_if_exists(fajl);
            if (!t) t = &dir().create_table(fajl, store::template_image(store::TableId::Eseti));
            e.ir(*t, t->append());
        });
    }

    std::vector<declarations::HonapSzemely> szemelyek(int honap) {
        declarations::BevallasFutas f(ctx);
        return declarations::honap_szemelyek(f, honap, msg);
    }
    declarations::Lap fo_lap(int honap) { return declarations::nav08export_lap(ctx, honap); }
    std::optional<declarations::Lap> munkavallaloi(int honap, const std::string& adojel,
                                                   const std::string& nev = "Teszt") {
        declarations::BevallasFutas f(ctx);
        return declarations::nav08m2_lap(f, honap, {adojel, nev, "20"}, msg);
    }
    std::optional<declarations::Lap> n58(int honap, const std::string& adojel, const std::string& nev = "Teszt") {
        declarations::BevallasFutas f(ctx);
        return declarations::nav58m_export_lap(f, honap, {adojel, nev, "21"}, msg);
    }
};

using Mezok = std::vector<declarations::LapMezo>;

// The fields of a sheet whose identifiers begin with `elotag`, in order.
inline Mezok mezok(const declarations::Lap& lap, const std::string& elotag) {
    Mezok out;
    for (const auto& m : lap.mezok)
        if (m.eazon.starts_with(elotag)) out.push_back(m);
    return out;
}

}  // namespace ber::test

namespace ber::declarations {
// Readable failures: a field as identifier=value.
inline void PrintTo(const LapMezo& m, std::ostream* os) { *os << m.eazon << "=" << m.ertek.text; }
}  // namespace ber::declarations
