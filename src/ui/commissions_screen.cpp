#include "ui/commissions_screen.hpp"

namespace ber::ui {

CommissionsScreen::CommissionsScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void CommissionsScreen::megnyit() {}

}  // namespace ber::ui
