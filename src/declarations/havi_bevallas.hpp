#pragma once
// The figures of a whole monthly export run: the 08 main sheet, an employee
// sheet for every person of the month's list except the sole proprietors,
// and a declaration 58 for each of those. A person whose sheet is refused
// is reported and left out; the run goes on.
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "declarations/honap_szemelyek.hpp"
#include "declarations/lap.hpp"
#include "shell/employer_context.hpp"

namespace ber::declarations {

struct Bevallas58 {
    HonapSzemely szemely;
    int sorszam = 0;          // the person's position in the month's list (1, 2, ...): names the file
    std::optional<Lap> lap;   // none when no declaration is due
};

struct HaviBevallas {
    Lap fo_lap;                           // "2608A"
    std::vector<Lap> munkavallaloi_lapok;  // "2508M", in list order
    std::vector<Bevallas58> bevallas58;    // "2658", in list order
    // The display names in the order processed (employee sheets first, then
    // the sole proprietors), as the export screen lists them.
    std::vector<std::string> feldolgozott;
};

HaviBevallas havi_bevallas(shell::EmployerContext& ctx, int honap, Messenger& msg);

}  // namespace ber::declarations
