#include "ui/general_data_screen.hpp"

namespace ber::ui {

GeneralDataScreen::GeneralDataScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void GeneralDataScreen::megnyit() {}

}  // namespace ber::ui
