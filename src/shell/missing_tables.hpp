#pragma once
// The files an employer's payroll reads that have gone missing from a
// directory which already holds employees or stored months. The payroll
// would take each of them as empty (no standing deductions, no dependants,
// no catalogue, default rates and calendar, no year so far) and pay
// differently without a word, so opening names them and the payroll waits
// for the user to accept them as empty.
#include <string>
#include <vector>

#include "shell/employer_context.hpp"

namespace ber::shell {

// The missing files, in a fixed order; empty for a directory without
// employees and stored months (a new employer) or with every file present.
std::vector<std::string> hianyzo_tablak(const EmployerContext& ctx);

// The warning opening shows, naming the files.
std::string hianyzo_tablak_uzenet(const std::vector<std::string>& fajlok);

// Refuses a payroll run while files are missing and the user has not
// accepted them as empty.
void hianyzo_tablak_ellenorzes(const EmployerContext& ctx);

}  // namespace ber::shell
