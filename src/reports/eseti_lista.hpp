#pragma once
// The list of occasional payments over a date range ("Eseti kifizetések
// listája"): by the contract's end date or by the payment date, optionally
// of one cost centre and of one person, with column totals; landscape.
//
//   EsetiListaSzuro        what is listed
//   eseti_lista_gyujtes    the rows and totals (pure, over eseti<yy>.dbf)
//   Esetilista             draws them
//   eseti_lista_pdf / eseti_lista_nyomtatas
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::reports {

inline constexpr const char* kEsetiListaMunkaCim = "Bér-eseti lista";

struct EsetiListaSzuro {
    Date tol, ig;                    // both included
    bool kifizetes_szerint = false;  // by payment date; otherwise by the contract's end date
    std::optional<int> koltseghely;  // one cost centre, by its number
    std::string koltseghely_nev;     // printed under the title
    std::optional<std::string> adojel;  // one person ("Egy dolgozó")
    std::string szemely_nev;            // printed under the title
};

// The amount columns, in their order on the list.
inline constexpr int kEsetiListaOszlopok = 11;
inline constexpr std::array<const char*, kEsetiListaOszlopok> kEsetiListaMezok = {
    "brutto", "adoalap", "szja", "nyugdij", "eu_jar", "netto", "tbalap", "szoc_hoz", "kozteher", "m_piaci", "tbjar"};

struct EsetiListaSor {
    std::string sorszam;
    std::string datum;  // "mm.dd-mm.dd" (contract) or "yy.mm.dd" (payment)
    std::string nev;
    std::array<Forint, kEsetiListaOszlopok> osszeg{};
};
struct EsetiListaAdatok {
    std::vector<EsetiListaSor> sorok;
    std::array<Forint, kEsetiListaOszlopok> osszesen{};
};

// The payments not marked deleted whose date (the contract's end, or the
// payment date) lies in the range and that match the cost centre and person
// filters, in the table's physical order. A payment without that date is
// not listed.
EsetiListaAdatok eseti_lista_gyujtes(const store::DbfTable& eseti, const EsetiListaSzuro& szuro);

// Draws the list from the surface's current page on, a new page with the
// header whenever the rows fill one.
void Esetilista(Vaszon& v, const EsetiListaAdatok& lista, const EsetiListaSzuro& szuro, const CegAdatok& ceg,
                 Kimenet kimenet);

// The cost centre's name (empty when the employer has none of that number)
// and a person's display name (from the employee table, else from the
// person's payments; empty when neither knows the tax id).
std::string koltseghely_neve(const shell::EmployerContext& ctx, int szam);
std::string szemely_neve(const shell::EmployerContext& ctx, const std::string& adojel);

// The list into a PDF file; false when it could not be written (reported).
// A year without an occasional payment table lists nothing.
bool eseti_lista_pdf(const shell::EmployerContext& ctx, const EsetiListaSzuro& szuro,
                     const std::filesystem::path& fajl, Messenger& msg);
// The list as one print job; false (reported) when the printer could not.
bool eseti_lista_nyomtatas(const shell::EmployerContext& ctx, const EsetiListaSzuro& szuro,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
