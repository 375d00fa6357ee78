#pragma once
// Where the screens' printouts go: the printer of a print job, the printer
// choice of "Nyomtatók" kept in ber1.ini, and showing a finished PDF.
#include <filesystem>
#include <string>

#include "reports/payslips.hpp"
#include "ui/app_state.hpp"

class QWidget;

namespace ber::ui {

// The devices of print jobs titled `munka_cim` on the current printer.
reports::NyomtatoGyar nyomtato_gyar(AppState& app, const std::string& munka_cim);
// The current printer's name for messages.
std::string nyomtato_neve(const AppState& app);

// At start: the printer stored in the working directory's ber1.ini, when it
// is installed (otherwise the system default stays).
void nyomtato_betoltes(AppState& app);
// "Nyomtatók": the printer dialog; the choice (empty when cancelled) is
// stored in ber1.ini and used from now on.
void nyomtato_valasztas(AppState& app, QWidget* parent);

// Shows a finished PDF in the viewer; a viewer that cannot be started is
// reported with the file's place.
void pdf_mutatasa(AppState& app, const std::filesystem::path& pdf);

}  // namespace ber::ui
