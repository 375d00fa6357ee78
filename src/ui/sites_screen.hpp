#pragma once
// The screen "Telephely/költséghely".
#include "ui/screen.hpp"

namespace ber::ui {

class SitesScreen : public Screen {
    Q_OBJECT
public:
    explicit SitesScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Telephely/költséghely"; }
};

}  // namespace ber::ui
