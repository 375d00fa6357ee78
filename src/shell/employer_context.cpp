/*
 * Opens the employer's ber1.ini and interprets or stores single settings in it. ini() builds a new
 * IniFile from adat_konyvtar on each call, so it follows the context's current directory.
 */
#include "shell/employer_context.hpp"

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

IniFile EmployerContext::ini() const {
    return IniFile(store::resolve_case_insensitive(adat_konyvtar, cfg::kIniFileName));
}

namespace {
bool kiva_ertek(const std::string& ertek) {
    const std::string k = trim(ertek);
    return k.empty() || k == "I" || k == "i";
}
}  // namespace

bool kiva_ceg(const IniFile& ini) { return kiva_ertek(ini.ini_beolvas(cfg::kCegAdatok, cfg::kKiva)); }
bool kiva_ceg(const IniKep& ini) { return kiva_ertek(ini.ini_beolvas(cfg::kCegAdatok, cfg::kKiva)); }

void nav_export_beallitas(EmployerContext& ctx, const std::string& konyvtar) {
    const std::string t = trim(konyvtar);
    // The file is written first: if ini_beszur throws, the context keeps its former directory.
    ctx.ini().ini_beszur(cfg::kBeallitasok, std::string(cfg::kNavExport) + "=", t);
    ctx.nav_export_konyvtar = t;
}

}  // namespace ber::shell
