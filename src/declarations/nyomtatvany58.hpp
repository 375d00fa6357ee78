#pragma once
// Declaration 58 ("2658") of a sole proprietor paid through the payroll
// (employment types 21, 26, 37): the person's identity and address, then
// either the month's contributions, taxes, allowances and absences, or, for
// a flat-rate taxpayer in the last month of a quarter, the quarter's three
// months and its flat-rate totals.
#include <optional>

#include "common/messages.hpp"
#include "declarations/honap_szemelyek.hpp"
#include "declarations/lap.hpp"
#include "payroll/tarolt.hpp"
#include "shell/employer_context.hpp"

namespace ber::declarations {

// The declaration of `szemely` for month `honap` of the context's year, as
// nav58m_export writes it. nullopt when no file is due: a pensioner of type
// 3, 7 or 8 in the month's block, or a flat-rate taxpayer outside March,
// June, September and December (both silently); a tax id that is not ten
// digits, or a person missing from the person table (each with a message).
std::optional<Lap> nav58m_export_lap(BevallasFutas& f, int honap, const HonapSzemely& szemely, Messenger& msg);

}  // namespace ber::declarations
