#pragma once
// Where a finished printout goes: a PDF file written whole or not at all,
// or one print job on a printer device made for it.
//
//   ceg_adatok        the employer's header and the signature block's town and date
//   NyomtatoGyar      makes the device of one print job
//   pdf_irasa         draws a document into a PDF file
//   nyomtatasi_munka  draws a document as one print job
#include <QPageLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/messages.hpp"
#include "reports/page_engine.hpp"
#include "shell/employer_context.hpp"

class QPagedPaintDevice;

namespace ber::reports {

// The opened employer's name, address and tax number, the year "20yy" as
// the period, the town of [CEG ADATOK] and today's date.
CegAdatok ceg_adatok(const shell::EmployerContext& ctx);
// The period of a month's printouts under their titles: "2026 Március".
std::string honap_idoszak(const shell::EmployerContext& ctx, int honap);

// The printer of one print job: a new device for every job (the screens
// hand in a QPrinter on the chosen printer, its document name set to the
// printout's job title).
using NyomtatoGyar = std::function<std::unique_ptr<QPagedPaintDevice>()>;

// Draws a document into `cel`, A4 portrait or landscape (`fekvo`), titled
// `cim`. The file is written through a temporary file that QSaveFile creates
// exclusively beside it (a new, unpredictable name, so no link planted in
// the folder can redirect the write) and renamed over it once complete: a
// failed write leaves an earlier copy of the same name as it was. A file
// that cannot be written is reported; returns whether it was written.
bool pdf_irasa(const std::filesystem::path& cel, const std::string& cim, bool fekvo, Messenger& msg,
               const std::function<void(Vaszon&)>& rajz);

// Draws a document as one print job on a new device of `nyomtato`, in the
// given orientation. False when there is no device or it cannot start or
// finish the job (the caller reports it: it knows what was not printed).
bool nyomtatasi_munka(const NyomtatoGyar& nyomtato, QPageLayout::Orientation irany,
                      const std::function<void(Vaszon&)>& rajz);

// The message of a printer that could not print: "A nyomtató nem érhető el:
// <name>. <mi> nem lett kinyomtatva."
std::string nyomtato_hiba(const std::string& nyomtato_nev, const std::string& mi);

}  // namespace ber::reports
