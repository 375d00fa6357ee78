#include "declarations/honap_szemelyek.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "employees/employee_record.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt_sor.hpp"

namespace ber::declarations {

bool nyomtatvany58_kod(const std::string& kod) {
    const std::string k = trim(kod);
    return k == "21" || k == "26" || k == "37";
}

std::string hibas_adojel_uzenet(const HonapSzemely& szemely) {
    return szemely.nev + ": az adóazonosító jel (" + szemely.adojel +
           ") nem tíz számjegyből áll, a személy bevallási lapja nem készül el";
}

std::optional<std::size_t> szemely_rekord(const store::DbfTable& szemely, const std::string& adojel) {
    for (const auto r : szemely.live())
        if (trim(szemely.text(r, "adojel")) == adojel) return r;
    return std::nullopt;
}

std::optional<SzemelyAdat> lap_szemelye(const shell::EmployerContext& ctx, const HonapSzemely& szemely,
                                        Messenger& msg) {
    const std::string adojel = trim(szemely.adojel);
    if (!ertek::adojel_ervenyes(adojel)) {
        msg.warning(hibas_adojel_uzenet(szemely));
        return std::nullopt;
    }
    const store::DbfTable* tabla = ctx.data->table_if_exists(employees::kSzemelyFile);
    const auto rec = tabla ? szemely_rekord(*tabla, adojel) : std::nullopt;
    if (!rec) {
        msg.warning(adojel + " adószámú személy nem szerepel a szeméyi adbázisban");
        return std::nullopt;
    }
    return szemely_adat(*tabla, *rec);
}

std::vector<HonapSzemely> honap_szemelyek(shell::EmployerContext& ctx, payroll::TaroltHonapok& tarolt, int honap,
                                          Messenger& msg) {
    std::vector<HonapSzemely> lista;
    auto listan = [&](const std::string& adojel) {
        return std::any_of(lista.begin(), lista.end(), [&](const HonapSzemely& s) { return s.adojel == adojel; });
    };
    const int ev = ctx.ev();

    // Every block of the month: its name row names the person, its tax-id
    // row holds the tax id and the employment type code.
    if (const auto* blokkok = tarolt.blokkjai(ev, honap)) {
        const store::DbfTable& t = ctx.data->table(payroll::honap_fajl(ev, honap));
        for (const auto& b : *blokkok) {
            if (b.rekordok.size() < 2 || listan(b.adojel)) continue;
            const int kod = int_or_zero(payroll::tarolt_szam(t, b.rekordok[1], "minimum"));
            lista.push_back({b.adojel, Magyarkod(trim(t.text(b.rekordok[0], "megnevezes"))), std::to_string(kod)});
        }
    }

    // The month's occasional payees (by payment date; deleted payments
    // left out) who have no block.
    const store::DbfTable* szemely = ctx.data->table_if_exists(employees::kSzemelyFile);
    occasional::EsetiSzuro szuro;
    szuro.tol = ertek::honap_elso(ev, honap);
    szuro.ig = ertek::honap_utolso(ev, honap);
    szuro.toroltek = false;
    for (const auto& e : occasional::eseti_rekordok(ctx, szuro)) {
        if (!szemely || !szemely_rekord(*szemely, e.adojel)) {
            msg.warning(Magyarkod(e.nev) + " személyi adatai hiányoznak");
            continue;
        }
        if (!listan(e.adojel)) lista.push_back({e.adojel, Magyarkod(e.nev), "0"});
    }
    return lista;
}

}  // namespace ber::declarations
