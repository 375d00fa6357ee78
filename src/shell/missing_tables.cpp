/*
 * Detects files that should exist once an employer has employees or stored months, words the
 * warning about them and blocks the payroll until they are accepted. The search looks through the
 * open data directory; its result reaches the later check through the context, which also carries
 * the user's acceptance, so the check does not search again.
 */
#include "shell/missing_tables.hpp"

#include "common/messages.hpp"
#include "shell/config_keys.hpp"
#include "store/catalogue.hpp"

namespace ber::shell {

namespace {

std::string felsorolas(const std::vector<std::string>& fajlok) {
    std::string out;
    for (const auto& f : fajlok) out += (out.empty() ? "" : ", ") + f;
    return out;
}

bool van_elo_rekord(const store::DbfTable& t) {
    for (std::size_t r = 0; r < t.size(); ++r)
        if (!t.is_deleted(r)) return true;
    return false;
}

}  // namespace

std::vector<std::string> hianyzo_tablak(const EmployerContext& ctx) {
    if (!ctx.data) return {};
    store::DataDir& dir = *ctx.data;
    using store::TableId;
    const std::string yy = ctx.ev_rovid;
    bool honapok = false;
    for (int m = 1; m <= 12 && !honapok; ++m) honapok = dir.exists(store::table_file(TableId::BerHonap, yy, m));
    const std::string tb = store::table_file(TableId::Tb, yy);
    // Without month files, a live record in the yearly table still proves stored months; a table
    // holding just deleted records does not.
    if (!honapok && dir.exists(tb)) honapok = van_elo_rekord(dir.table(tb));
    bool dolgozok = false;
    if (auto* sz = dir.table_if_exists(store::table_file(TableId::Szemely, yy))) dolgozok = van_elo_rekord(*sz);
    // A missing employee table leaves dolgozok false, yet stored months still get past this line,
    // and the table is then listed.
    if (!honapok && !dolgozok) return {};

    std::vector<std::string> hianyzik;
    for (TableId id : {TableId::Szemely, TableId::Gyerekek, TableId::Levonaso, TableId::Csoporto, TableId::AltAdat}) {
        const auto n = store::table_file(id, yy);
        if (!dir.exists(n)) hianyzik.push_back(n);
    }
    // The yearly table is demanded only with stored months: employees alone do not make its
    // absence a loss.
    if (honapok && !dir.exists(tb)) hianyzik.push_back(tb);
    if (!dir.exists(cfg::kIniFileName)) hianyzik.push_back(cfg::kIniFileName);
    return hianyzik;
}

std::string hianyzo_tablak_uzenet(const std::vector<std::string>& fajlok) {
    return "Figyelem! A cég könyvtárából hiányzik: " + felsorolas(fajlok) +
           ". A cégnek már vannak dolgozói vagy tárolt hónapjai, ezért ez adatvesztésre utalhat: a bérszámfejtés "
           "ezeket üresnek venné (letiltások, eltartottak, bérmódosítók, beállítások és az év eddigi adatai nélkül "
           "számolna). Állítsa vissza a fájlokat a mentésből, vagy hagyja jóvá, hogy üresen induljanak.";
}

void hianyzo_tablak_ellenorzes(const EmployerContext& ctx) {
    if (ctx.hianyzo_tablak.empty() || ctx.hianyzo_tablak_elfogadva) return;
    throw Refusal("A cég könyvtárából hiányzik: " + felsorolas(ctx.hianyzo_tablak) +
                  ". Bérszámfejtés csak a hiányzó fájlok jóváhagyása után készíthető.");
}

}  // namespace ber::shell
