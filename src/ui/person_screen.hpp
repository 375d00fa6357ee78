#pragma once
// The screen "Személyi adatok".
#include "ui/screen.hpp"

namespace ber::ui {

class PersonScreen : public Screen {
    Q_OBJECT
public:
    explicit PersonScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Személyi adatok"; }
};

}  // namespace ber::ui
