#pragma once
// The menu commands of the data check and of the backups: "Adatok
// ellenőrzése", "Adatok mentése", "Adatok visszatöltése" and the automatic
// backup at exit. They call the maintenance engine and show its results.
#include <filesystem>
#include <optional>

#include "ui/app_state.hpp"

class QWidget;

namespace ber::ui {

// "Adatok ellenőrzése": the error list as a PDF shown in the viewer.
void adatok_ellenorzese(AppState& app);

// "Adatok mentése": the archive (and its second copy); the message names
// its place once it has been checked, or says what failed.
void adatok_mentese(AppState& app);

// At exit: the backup when the last one is 30 days old or older. Runs once,
// before the employer is closed; a failure is shown, a success is not (the
// window is closing and the archive's name follows the date).
void kilepeskori_mentes(AppState& app);

// "Adatok visszatöltése", first half: the archive the user picks in the
// list of backups (or in a file dialog); nullopt when cancelled.
std::optional<std::filesystem::path> visszatoltendo_mentes(AppState& app, QWidget* parent);
// Second half: checks, asks and restores. True when the data were replaced:
// the employer's tables are closed then and must be opened again.
bool adatok_visszatoltese(AppState& app, const std::filesystem::path& archiv);

}  // namespace ber::ui
