#pragma once
// The error list of the data check ("H I B A L I S T A"): the employees with
// their messages, drawn through the page engine.
//
//   Hibalista        draws the list
//   hibalista_pdf    the opened employer's list into a PDF file
#include <filesystem>
#include <vector>

#include "common/messages.hpp"
#include "maintenance/adat_ellenorzes.hpp"
#include "reports/page_engine.hpp"
#include "shell/employer_context.hpp"

namespace ber::maintenance {

inline constexpr const char* kHibalistaCim = "H I B A L I S T A";

// Each page: the employer block, the title, then per employee its name on a
// line of its own and one line per message. An employee never breaks across
// pages; an empty list is one page with the heading only.
void Hibalista(reports::Vaszon& v, const std::vector<HibasDolgozo>& hibak, const reports::CegAdatok& ceg);

// Checks the opened employer and writes the list into `fajl`; false when
// the file could not be written (reported).
bool hibalista_pdf(const shell::EmployerContext& ctx, const std::filesystem::path& fajl, Messenger& msg);

}  // namespace ber::maintenance
