#pragma once
// The screen "Munkanap módosítások".
#include "ui/screen.hpp"

namespace ber::ui {

class CalendarScreen : public Screen {
    Q_OBJECT
public:
    explicit CalendarScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Munkanap módosítások"; }
};

}  // namespace ber::ui
