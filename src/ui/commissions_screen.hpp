#pragma once
// The screen "Jutalékok".
#include "ui/screen.hpp"

namespace ber::ui {

class CommissionsScreen : public Screen {
    Q_OBJECT
public:
    explicit CommissionsScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Jutalékok"; }
};

}  // namespace ber::ui
