#pragma once
// The payroll register (bérjegyzék) of one employee and period: its rows
// gathered from a stored month block or from a computed month sheet, and the
// routine that draws it.
//
//   berjegyzek_sorok(table, block)  rows of a stored block ("ber<yy><mm>p.dbf")
//   berjegyzek_sorok(sheet)         rows of a computed sheet (the preview)
//   BerjegyzekKeret                 employer header, period, logo, output mode
//   berjegyzek(surface, rows, ...)  draws the statement (with continuation
//                                   pages and the tax data page)
#include <QImage>
#include <optional>
#include <string>

#include "payroll/havi_lap.hpp"
#include "payroll/tarolt.hpp"
#include "reports/page_engine.hpp"

namespace ber::reports {

// Titles and the job title of the printout.
inline constexpr const char* kBerjegyzekCim = "B É R J E G Y Z É K";
inline constexpr const char* kElonezetCim = "BÉRJEGYZÉK ELŐNÉZET";
inline constexpr const char* kBerjegyzekMunkaCim = "Bér-bérjegyzék";

// Cells of a row handed to the payslip (1-based, as stored).
namespace bj {
inline constexpr int Szoveg = 1, Orak = 2, Napok = 3, Osszeg = 4, Szazalek = 5, Tipus = 6, Szamitott = 7, Alap = 8,
                     Minimum = 9;
inline constexpr int Cellak = 16;  // cells 0..15
}  // namespace bj

// The rows of one stored block: header rows 1-5, payslip lines from row 6,
// an empty terminator row, and the scratch row 0. Hours, days, amounts and
// percents become whole-number text ("0" when not a number).
ListaTabla berjegyzek_sorok(const store::DbfTable& honap, const payroll::Blokk& blokk);
// The same rows from a computed sheet, as the store would write them.
ListaTabla berjegyzek_sorok(const payroll::HaviLap& lap);

// What the payslip draws around the rows.
struct BerjegyzekKeret {
    CegAdatok ceg;
    Kimenet kimenet = Kimenet::PdfMutat;
    // The logo of [LOGO] (already loaded), its place and width in per cent
    // of the page.
    std::optional<QImage> logo;
    double logo_x = 1, logo_y = 1, logo_meret = 100;
};

// Draws one statement starting on the surface's current page (the caller
// starts a new page between statements). The rows are used up: printed
// captions become "---".
void berjegyzek(Vaszon& v, ListaTabla sorok, const std::string& cim, const BerjegyzekKeret& k);

}  // namespace ber::reports
