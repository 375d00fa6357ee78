#include "ui/payroll_delete_screen.hpp"

namespace ber::ui {

PayrollDeleteScreen::PayrollDeleteScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void PayrollDeleteScreen::megnyit() {}

}  // namespace ber::ui
