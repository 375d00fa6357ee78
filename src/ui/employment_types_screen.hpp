#pragma once
// The screen "JÁRULÉKOK".
#include "ui/screen.hpp"

namespace ber::ui {

class EmploymentTypesScreen : public Screen {
    Q_OBJECT
public:
    explicit EmploymentTypesScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "JÁRULÉKOK"; }
};

}  // namespace ber::ui
