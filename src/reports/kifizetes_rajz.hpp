#pragma once
// The printouts of paying out a month: the pay sheet, the transfer list and
// the cash denominations, drawn from the figures of kifizetes.hpp, into a
// PDF file or as one print job.
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "reports/kifizetes.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"

namespace ber::reports {

inline constexpr const char* kFizetesiJegyzekMunkaCim = "Bér-fiz.jegyzék";
inline constexpr const char* kUtalasokMunkaCim = "Bér-utalások";
inline constexpr const char* kCimletezoMunkaCim = "cimletező";

// One page per site: name, gross, deductions, other pay, transfer, cash and
// a line to sign for the cash; the site's totals on a shaded band.
void FizetesiJegyzek(Vaszon& v, const std::vector<FizetesiJegyzekSor>& sorok, const CegAdatok& ceg,
                     Kimenet kimenet);
// The grid's rows with an amount, a blank line between account families
// (the first eight characters of the account), totals in bold.
void UtalasokRajz(Vaszon& v, const std::vector<UtalasSor>& sorok, const CegAdatok& ceg);
// The pieces of each note and coin per person, the totals per site and in
// all.
void Cimletezo(Vaszon& v, const std::vector<CimletSor>& sorok, const CegAdatok& ceg, Kimenet kimenet);

// Into a PDF file (false when not written, reported) or as one print job
// (false when the printer could not, reported). A month without a stored
// payroll is a Refusal for the pay sheet (month name + " hónapra még nincs
// bérszámfejtés"); the transfers and the cash denominations then list only
// what there is (the month's occasional payments, or nothing).
bool fizetesi_jegyzek_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg);
bool fizetesi_jegyzek_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                                const std::string& nyomtato_nev, Messenger& msg);
// The transfers as given (the screen's edited grid) or as gathered.
bool utalasok_pdf(shell::EmployerContext& ctx, int honap, const std::vector<UtalasSor>& sorok,
                  const std::filesystem::path& fajl, Messenger& msg);
bool utalasok_nyomtatas(shell::EmployerContext& ctx, int honap, const std::vector<UtalasSor>& sorok,
                        const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);
bool cimletezo_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg);
bool cimletezo_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                         const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
