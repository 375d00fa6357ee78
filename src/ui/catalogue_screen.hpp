#pragma once
// The screen "Bérmódosítók".
#include "ui/screen.hpp"

namespace ber::ui {

class CatalogueScreen : public Screen {
    Q_OBJECT
public:
    explicit CatalogueScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Bérmódosítók"; }
};

}  // namespace ber::ui
