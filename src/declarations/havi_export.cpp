/*
 * Turns the gathered sheets of a month into XML documents and files, and supplies the months and
 * names to choose from. An export passes through havi_bevallas, the document builders and
 * xml_bytes, and only then reaches the directory.
 */
#include "declarations/havi_export.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "declarations/export_directory.hpp"
#include "declarations/forms.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt.hpp"

namespace ber::declarations {

Nyomtatvany nyomtatvany_lapbol(const Lap& lap) {
    Nyomtatvany ny;
    auto& i = ny.informacio;
    i.nyomtatvanyazonosito = lap.info.nyomtatvanyazonosito;
    i.nyomtatvanyverzio = lap.info.nyomtatvanyverzio;
    i.adozo = lap.info.adozo;
    i.munkavallalo = lap.info.munkavallalo;
    i.tol = lap.info.tol.yyyymmdd();
    i.ig = lap.info.ig.yyyymmdd();
    i.megjegyzes = lap.info.megjegyzes;
    ny.mezok = lap.mezok;
    return ny;
}

XmlImport nav08_dokumentum(const HaviBevallas& b) {
    XmlImport doc;
    doc.abev = abev_fejlec(kUrlap08Fo);
    doc.nyomtatvanyok.reserve(1 + b.munkavallaloi_lapok.size());
    doc.nyomtatvanyok.push_back(nyomtatvany_lapbol(b.fo_lap));
    for (const auto& lap : b.munkavallaloi_lapok) doc.nyomtatvanyok.push_back(nyomtatvany_lapbol(lap));
    return doc;
}

XmlImport nav58_dokumentum(const Lap& lap) {
    XmlImport doc;
    doc.abev = abev_fejlec(kUrlap58);
    doc.nyomtatvanyok.push_back(nyomtatvany_lapbol(lap));
    return doc;
}

std::vector<int> adatos_honapok(shell::EmployerContext& ctx) {
    const int ev = ctx.ev();
    // Thirteen places let the month number serve as the index; place 0 stays unused.
    std::vector<bool> van(13, false);
    for (int m : payroll::tarolt_honapok(ctx.adat_konyvtar, ev)) van[static_cast<std::size_t>(m)] = true;
    occasional::EsetiSzuro szuro;
    szuro.toroltek = false;
    // A payment counts for the month it ends in and the month it is paid in, so one ending in
    // January and paid in February of the year marks both. Dates that are missing or fall in
    // another year mark nothing.
    for (const auto& e : occasional::eseti_rekordok(ctx, szuro))
        for (const auto& d : {e.veg, e.kifizetes})
            if (d && d->year == ev) van[static_cast<std::size_t>(d->month)] = true;
    std::vector<int> out;
    for (int m = 1; m <= 12; ++m)
        if (van[static_cast<std::size_t>(m)]) out.push_back(m);
    return out;
}

std::vector<int> export_honapok(shell::EmployerContext& ctx) {
    auto out = adatos_honapok(ctx);
    // December is added behind one to ten months that do not already end with it: 1, 2, 3 becomes
    // 1, 2, 3, 12, while a full January to November is left as it is. The list stays ascending.
    if (!out.empty() && out.size() <= 10 && out.back() != 12) out.push_back(12);
    return out;
}

std::vector<std::string> honap_dolgozoi(shell::EmployerContext& ctx, int honap) {
    std::vector<std::string> out;
    payroll::TaroltHonapok tarolt(*ctx.data);
    const auto* blokkok = tarolt.blokkjai(ctx.ev(), honap);
    if (!blokkok) return out;
    const store::DbfTable& t = ctx.data->table(payroll::honap_fajl(ctx.ev(), honap));
    // The name comes from the first record of each block, so a person with two blocks in the month
    // appears twice.
    for (const auto& b : *blokkok) out.push_back(Magyarkod(trim(t.text(b.rekordok.front(), "megnevezes"))));
    return out;
}

std::vector<std::filesystem::path> HaviExport::fajlok() const {
    std::vector<std::filesystem::path> out;
    for (const auto& f : bevallas58) out.push_back(f.fajl);
    out.push_back(nav08);
    return out;
}

HaviExport havi_export(shell::EmployerContext& ctx, int honap, Messenger& msg) {
    if (honap < 1 || honap > 12) throw Refusal("Válassszon hónapot");
    // Opened first, so that a bad directory setting is refused before the gathering starts.
    const ExportDirectory dir = ExportDirectory::open(ctx.nav_export_konyvtar);

    // Everything gathered and turned into bytes before the directory is
    // touched.
    const HaviBevallas b = havi_bevallas(ctx, honap, msg);
    const std::string nav08 = xml_bytes(nav08_dokumentum(b));
    struct Fajl58 {
        // Points into `b`, which therefore has to outlive this list and stay unchanged.
        const Bevallas58* bev;
        std::string nev, bajtok;
    };
    std::vector<Fajl58> f58;
    for (const auto& bev : b.bevallas58) {
        if (!bev.lap) continue;  // nothing due this month
        f58.push_back({&bev, nav58_fajlnev(ctx.ev_rovid, bev.sorszam), xml_bytes(nav58_dokumentum(*bev.lap))});
    }

    HaviExport out;
    out.munkavallaloi_lapok = static_cast<int>(b.munkavallaloi_lapok.size());
    out.feldolgozott = b.feldolgozott;
    // Clearing has to come after the bytes are ready, so that a refusal while gathering leaves the
    // previous results in place, and before the writing, because the new files bear names that it
    // deletes.
    dir.clean_before_monthly_export(ctx.ev_rovid, msg);
    for (const auto& f : f58)
        out.bevallas58.push_back({f.bev->szemely.nev, f.bev->sorszam, dir.write(f.nev, f.bajtok)});
    out.nav08 = dir.write(nav08_fajlnev(ctx.ev_rovid), nav08);
    return out;
}

}  // namespace ber::declarations
