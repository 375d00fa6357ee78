#include "ui/sites_screen.hpp"

namespace ber::ui {

SitesScreen::SitesScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void SitesScreen::megnyit() {}

}  // namespace ber::ui
