#include "ui/payroll_screen.hpp"

namespace ber::ui {

PayrollScreen::PayrollScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void PayrollScreen::megnyit() {}

}  // namespace ber::ui
