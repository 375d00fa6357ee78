#include "ui/employment_types_screen.hpp"

namespace ber::ui {

EmploymentTypesScreen::EmploymentTypesScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void EmploymentTypesScreen::megnyit() {}

}  // namespace ber::ui
