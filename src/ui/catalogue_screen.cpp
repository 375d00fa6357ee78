#include "ui/catalogue_screen.hpp"

namespace ber::ui {

CatalogueScreen::CatalogueScreen(AppState& app, QWidget* parent) : Screen(app, parent) {}

void CatalogueScreen::megnyit() {}

}  // namespace ber::ui
