#pragma once
// "Számítás" of the certificate screen: the figures of one person's leaving
// certificates from the stored months.
#include <string>

#include "certificates/igazolas.hpp"
#include "common/dates.hpp"
#include "common/messages.hpp"
#include "shell/employer_context.hpp"

namespace ber::certificates {

// Fills the computed boxes of `adatok` (the typed ones are left as they
// are) for relationship `sorsz` of the person `adojel`, on the day `ma`
// (the exit date when the record has none). Refusal when the person is not
// in the employee table; what is missing (a year whose month files are not
// in the data directory, no stored month of the person) is reported through
// `msg` and the figures are computed from what there is. Writes nothing.
void szamitas(const shell::EmployerContext& ctx, const std::string& adojel, int sorsz, const Date& ma,
              Igazolas& adatok, Messenger& msg);

}  // namespace ber::certificates
