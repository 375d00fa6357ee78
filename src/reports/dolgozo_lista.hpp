#pragma once
// The employee list ("Dolgozók listája"): the personal and employment data
// of everybody in payroll, three employees a page, the pages numbered.
//
//   Dolgozok               the employees' data (pure, over szemely.dbf)
//   Dolgozolista           draws them
//   dolgozo_lista_pdf / dolgozo_lista_nyomtatas
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::reports {

inline constexpr const char* kDolgozoListaMunkaCim = "Bér-dolg.lista";
inline constexpr int kDolgozoOldalankent = 3;

// One employee as the list prints them; dates "yyyy.mm.dd.", empty when
// not given.
struct DolgozoListaAdat {
    std::string nev, szul_nev, anyja, szul_datum, szul_hely, cim;
    std::string adojel, tajszam, bankszamla, feor, munkakor;
    std::string belepes, kilepes;
    std::string alapber;    // "400 000 Ft."
    std::string szabadsag;  // annual leave, "+ additional" in parentheses when there is any
};

// Every relationship in payroll (alkalmaz not 0), in table order.
std::vector<DolgozoListaAdat> Dolgozok(const store::DbfTable& szemely);

// Draws the list from the surface's current page on. `kimenet` chooses the
// base font size (larger on the printer).
void Dolgozolista(Vaszon& v, const std::vector<DolgozoListaAdat>& dolgozok, const CegAdatok& ceg, Kimenet kimenet);

// The employer's list into a PDF file; false when it could not be written
// (reported). An employer without employees gets one page with its footer.
bool dolgozo_lista_pdf(const shell::EmployerContext& ctx, const std::filesystem::path& fajl, Messenger& msg);
// The list as one print job, portrait; false (reported) when the printer could not.
bool dolgozo_lista_nyomtatas(const shell::EmployerContext& ctx, const NyomtatoGyar& nyomtato,
                             const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
