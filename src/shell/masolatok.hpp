#pragma once
// What [BEALLITASOK] of the employer's ber1.ini asks for right after a
// payroll is stored: a filed PDF copy of the payslip ("pdf tárolás" = "I",
// any case) and how many printed copies ("bér nyomtatás"; missing or not a
// number: none). Read without the printing libraries, so that storing a
// payroll needs them only when a copy is asked for.
#include "shell/employer_context.hpp"

namespace ber::shell {

struct RogzitesUtaniMasolatok {
    bool archiv = false;
    int nyomtatott = 0;
};
RogzitesUtaniMasolatok rogzites_utani_masolatok(const EmployerContext& ctx);

}  // namespace ber::shell
