/*
 * Builds the month's list of people to declare and decides who can get a sheet. honap_szemelyek
 * takes the payroll blocks first and the occasional payees second, so a person with both keeps the
 * block's name and employment code. lap_szemelye turns one list entry into a person record; a
 * failure there becomes a warning and nullopt.
 */
#include "declarations/honap_szemelyek.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "declarations/export_directory.hpp"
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

std::optional<SzemelyAdat> lap_szemelye(const BevallasFutas& f, const HonapSzemely& szemely, Messenger& msg) {
    const std::string adojel = trim(szemely.adojel);
    if (!tiz_jegyu_adojel(adojel)) {
        msg.warning(hibas_adojel_uzenet(szemely));
        return std::nullopt;
    }
    const auto rec = f.szemely(adojel);
    if (!rec) {
        msg.warning(adojel + " adószámú személy nem szerepel a szeméyi adbázisban");
        return std::nullopt;
    }
    return szemely_adat(*f.szemely_tabla, *rec);
}

std::vector<HonapSzemely> honap_szemelyek(BevallasFutas& f, int honap, Messenger& msg) {
    std::vector<HonapSzemely> lista;
    auto listan = [&](const std::string& adojel) {
        return std::any_of(lista.begin(), lista.end(), [&](const HonapSzemely& s) { return s.adojel == adojel; });
    };
    const int ev = f.ctx.ev();

    // Every block of the month: its name row names the person, its tax-id
    // row holds the tax id and the employment type code.
    if (const auto* blokkok = f.tarolt.blokkjai(ev, honap)) {
        const store::DbfTable& t = f.ctx.data->table(payroll::honap_fajl(ev, honap));
        for (const auto& b : *blokkok) {
            // Rows 0 and 1 are read below, so a shorter block is skipped. A tax id already listed
            // is skipped too: its first block in table order decides the code.
            if (b.rekordok.size() < 2 || listan(b.adojel)) continue;
            const int kod = int_or_zero(payroll::tarolt_szam(t, b.rekordok[1], "minimum"));
            lista.push_back({b.adojel, Magyarkod(trim(t.text(b.rekordok[0], "megnevezes"))), std::to_string(kod)});
        }
    }

    // The month's occasional payees (by payment date; deleted payments
    // left out) who have no block.
    for (const auto& e : f.eseti(ertek::honap_elso(ev, honap), ertek::honap_utolso(ev, honap))) {
        // Tested before the list is searched, so a payee missing from the person table is warned
        // about once per payment, even when a block already lists them.
        if (!f.szemely(e.adojel)) {
            msg.warning(Magyarkod(e.nev) + " személyi adatai hiányoznak");
            continue;
        }
        if (!listan(e.adojel)) lista.push_back({e.adojel, Magyarkod(e.nev), "0"});
    }
    return lista;
}

}  // namespace ber::declarations
