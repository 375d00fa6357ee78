#pragma once
// The screen "Bérszámfejtés törlése".
#include "ui/screen.hpp"

namespace ber::ui {

class PayrollDeleteScreen : public Screen {
    Q_OBJECT
public:
    explicit PayrollDeleteScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Bérszámfejtés törlése"; }
};

}  // namespace ber::ui
