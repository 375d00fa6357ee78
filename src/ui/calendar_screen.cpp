#include "ui/calendar_screen.hpp"

namespace ber::ui {

CalendarScreen::CalendarScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void CalendarScreen::megnyit() {}

}  // namespace ber::ui
