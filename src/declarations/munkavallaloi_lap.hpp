#pragma once
// The employee sheet of the monthly 08 declaration ("2508M"): the person's
// identity, one set of employment lines per stored payroll block of the
// month (with its absences, contributions, simplified contribution and
// social-tax allowance), one per occasional payment of the month, the
// public-burden payments, the month's income tax totals and the dependants.
#include <optional>

#include "common/messages.hpp"
#include "declarations/honap_szemelyek.hpp"
#include "declarations/lap.hpp"
#include "payroll/tarolt.hpp"
#include "shell/employer_context.hpp"

namespace ber::declarations {

// The sheet of `szemely` for month `honap` of the context's year, as nav08m2
// writes it. nullopt, with a message, when the person's tax id is not ten
// digits or the person is not in the person table (tax id + " adószámú
// személy nem szerepel a szeméyi adbázisban"); the caller goes on with the
// next person. `f` holds what the run reads once for all its persons.
std::optional<Lap> nav08m2_lap(BevallasFutas& f, int honap, const HonapSzemely& szemely, Messenger& msg);

}  // namespace ber::declarations
