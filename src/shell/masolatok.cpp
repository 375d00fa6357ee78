/*
 * Turns two settings from one reading of the ini into the copies wanted after storing.
 */
#include "shell/masolatok.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"

namespace ber::shell {

RogzitesUtaniMasolatok rogzites_utani_masolatok(const EmployerContext& ctx) {
    const auto ini = ctx.ini().lines();
    RogzitesUtaniMasolatok m;
    const std::string pdf = ini_read_lines(ini, cfg::kBeallitasok, "pdf tárolás");
    m.archiv = !pdf.empty() && ascii_upper(pdf) == "I";
    const std::string n = trim(ini_read_lines(ini, cfg::kBeallitasok, "bér nyomtatás"));
    // The length test keeps std::stoi from overflowing: "999" passes, "1000" gives 0, and "-5" is
    // raised to 0.
    m.nyomtatott = is_integer_text(n) && n.size() < 4 ? std::max(0, std::stoi(n)) : 0;
    return m;
}

}  // namespace ber::shell
