#include "ui/person_screen.hpp"

namespace ber::ui {

PersonScreen::PersonScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void PersonScreen::megnyit() {}

}  // namespace ber::ui
