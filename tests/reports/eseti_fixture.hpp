#pragma once
// Occasional payments for printout tests: records written straight into the
// year's eseti<yy>.dbf of a test employer, with only the fields a case sets.
#include <optional>
#include <string>

#include "payroll/payroll_fixture.hpp"
#include "store/catalogue.hpp"

namespace ber::test {

// A tax id of nine digits and its check digit (the weighted sum of the
// nine, modulo 11, must stay below 10).
inline std::string adojel(const std::string& kilenc) {
    int sum = 0;
    for (int i = 1; i <= 9; ++i) sum += i * (kilenc[static_cast<std::size_t>(i - 1)] - '0');
    if (sum % 11 == 10) throw std::invalid_argument("no check digit for " + kilenc);
    return kilenc + std::to_string(sum % 11);
}

struct Kifizetes {
    int sorszam = 0;
    std::string adojel{}, nev{};
    std::optional<Date> kifizetes{}, kezd{}, veg{};
    std::string tipus{}, onallo{}, koltsegh{}, feor = "5", megjegyzes{}, adotipus{}, osszevon{}, lev_megnev{};
    double brutto = 0, netto = 0, adoalap = 0, tbalap = 0, szja = 0, nyugdij = 0, tbjar = 0, eu_jar = 0,
           szoc_hoz = 0, kiva = 0, kozteher = 0, kedv_25 = 0, kedv_30 = 0, a_koltseg = 0, am_koltseg = 0,
           levonas = 0;
};

struct EsetiCeg : Ceg {
    using Ceg::Ceg;

    std::string eseti() const { return store::table_file(store::TableId::Eseti, ctx.ev_rovid); }

    void kifizetes(const Kifizetes& k) {
        store::DbfTable& t = dir().table(eseti());
        const auto r = t.append();
        t.set_number(r, "sorszam", k.sorszam);
        for (const auto& [mezo, ertek] :
             {std::pair{"adojel", k.adojel}, {"nev", k.nev}, {"tipus", k.tipus}, {"onallo", k.onallo},
              {"koltsegh", k.koltsegh}, {"feor", k.feor}, {"megjegyzes", k.megjegyzes},
              {"adotipus", k.adotipus}, {"osszevon", k.osszevon}, {"lev_megnev", k.lev_megnev}})
            t.set_text(r, mezo, ertek);
        for (const auto& [mezo, ertek] :
             {std::pair{"kifizetes", k.kifizetes}, {"kezd", k.kezd}, {"veg", k.veg}})
            t.set_date(r, mezo, ertek);
        for (const auto& [mezo, ertek] :
             {std::pair{"brutto", k.brutto}, {"netto", k.netto}, {"adoalap", k.adoalap}, {"tbalap", k.tbalap},
              {"szja", k.szja}, {"nyugdij", k.nyugdij}, {"tbjar", k.tbjar}, {"eu_jar", k.eu_jar},
              {"szoc_hoz", k.szoc_hoz}, {"kiva", k.kiva}, {"kozteher", k.kozteher}, {"kedv_25", k.kedv_25},
              {"kedv_30", k.kedv_30}, {"a_koltseg", k.a_koltseg}, {"am_koltseg", k.am_koltseg},
              {"levonas", k.levonas}})
            t.set_number(r, mezo, ertek);
        dir().commit();
    }

    // A payee in the employee table, with the data the header prints.
    void szemely(const std::string& adojel, NameParts nev, int alkalmaz = 20) {
        auto d = havi(adojel, 300000);
        d.nev = std::move(nev);
        d.szul_nev = {"Lány", "Ilona", ""};
        d.anyja = {"Anya", "Mária", ""};
        d.szul_hely = "Pécs";
        d.cime = {"7621", "Pécs", "Király", "utca", "12.", "2.", "5."};
        d.alkalmaz = alkalmaz;
        dolgozo(d);
    }
};

}  // namespace ber::test
