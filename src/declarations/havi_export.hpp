#pragma once
// The monthly export run: the 08 declaration of a stored month with its
// declaration-58 files, written into the export directory for the tax
// authority's form-filling program to import.
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "declarations/havi_bevallas.hpp"
#include "declarations/lap.hpp"
#include "declarations/xml_import.hpp"
#include "shell/employer_context.hpp"

namespace ber::declarations {

// A sheet as the import file carries it (its period as yyyymmdd).
Nyomtatvany nyomtatvany_lapbol(const Lap& lap);
// The 08 file: the main sheet's header, the main sheet, then the employee
// sheets in list order.
XmlImport nav08_dokumentum(const HaviBevallas& b);
// A declaration-58 file: its own header and its one sheet.
XmlImport nav58_dokumentum(const Lap& lap);

// The months of the context's year with something to declare, in order:
// those with a stored payroll, and those in which an occasional payment (not
// deleted) ends its period or is paid out.
std::vector<int> adatos_honapok(shell::EmployerContext& ctx);
// The months the export screen offers: those, then December at the end when
// one to ten months are listed and December is not among them, so that the
// year's last declaration can be made before its payroll is stored.
std::vector<int> export_honapok(shell::EmployerContext& ctx);

// The names of the month's stored payroll blocks in table order (the people
// paid that month, one per employment period); empty when the month is not
// stored.
std::vector<std::string> honap_dolgozoi(shell::EmployerContext& ctx, int honap);

struct Irt58 {
    std::string nev;            // display name
    int sorszam = 0;            // position in the month's list, in the file name
    std::filesystem::path fajl;
};

struct HaviExport {
    std::filesystem::path nav08;           // "NAV" + yy + "08.xml"
    int munkavallaloi_lapok = 0;           // employee sheets in it
    std::vector<Irt58> bevallas58;         // the declaration-58 files written
    std::vector<std::string> feldolgozott; // display names in the order processed
    // Every file written, in the order they go to the authority's program:
    // the declarations 58 as written, then the 08 file.
    std::vector<std::filesystem::path> fajlok() const;
};

// The export of month `honap` (1-12) of the context's year into
// nav_export_konyvtar. The export directory is checked first (a missing one
// refused with " A megadott NAV könyvtár nem létezik"); then every figure is
// gathered, and only then are the earlier export's files deleted and the new
// ones written, each under a temporary name renamed into place: a month
// that cannot be read, or a text that cannot go into the file, leaves the
// directory as it was. A person who gets no sheet (not in the person table,
// a tax id that is not ten digits) is reported through `msg` and the run
// goes on. Starting the authority's import is the caller's choice.
HaviExport havi_export(shell::EmployerContext& ctx, int honap, Messenger& msg);

}  // namespace ber::declarations
