#pragma once
// The screen "Bérszámfejtés".
#include "ui/screen.hpp"

namespace ber::ui {

class PayrollScreen : public Screen {
    Q_OBJECT
public:
    explicit PayrollScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Bérszámfejtés"; }
};

}  // namespace ber::ui
