/*
 * Gathers the month in two passes over one list, employees first and then the people on
 * declaration 58, with both passes sharing a single run object for their lookups.
 */
#include "declarations/havi_bevallas.hpp"

#include "declarations/fo_lap.hpp"
#include "declarations/munkavallaloi_lap.hpp"
#include "declarations/nyomtatvany58.hpp"
#include "payroll/tarolt.hpp"

namespace ber::declarations {

HaviBevallas havi_bevallas(shell::EmployerContext& ctx, int honap, Messenger& msg) {
    HaviBevallas b;
    b.fo_lap = nav08export_lap(ctx, honap);
    BevallasFutas f(ctx);  // what every person's sheet reads, read once for the run
    const auto lista = honap_szemelyek(f, honap, msg);
    for (const auto& sz : lista) {
        if (nyomtatvany58_kod(sz.kod)) continue;
        if (auto lap = nav08m2_lap(f, honap, sz, msg)) b.munkavallaloi_lapok.push_back(std::move(*lap));
        b.feldolgozott.push_back(sz.nev);
    }
    // The index runs over the whole list, skipped employees included: a sole proprietor standing
    // third gets number 3 even as the first declaration 58.
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const auto& sz = lista[i];
        if (!nyomtatvany58_kod(sz.kod)) continue;
        b.bevallas58.push_back({sz, static_cast<int>(i) + 1, nav58m_export_lap(f, honap, sz, msg)});
        b.feldolgozott.push_back(sz.nev);
    }
    return b;
}

}  // namespace ber::declarations
