#pragma once
// The screen "Általános adatok".
#include "ui/screen.hpp"

namespace ber::ui {

class GeneralDataScreen : public Screen {
    Q_OBJECT
public:
    explicit GeneralDataScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Általános adatok"; }
};

}  // namespace ber::ui
