#pragma once
// The screen "Általános adatok": the employer's general rates and amounts.
#include <map>
#include <string>

#include "ui/screen.hpp"

class QLineEdit;

namespace ber::ui {

class GeneralDataScreen : public Screen {
    Q_OBJECT
public:
    explicit GeneralDataScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Általános adatok"; }

    // The box of a general record ("mini_ber", "adó 1.sáv", ...).
    QLineEdit* mezo(const std::string& megnevezes) const { return mezok_.at(megnevezes); }

    bool modositott() const override;
    bool mentes() override;

private:
    std::map<std::string, QLineEdit*> mezok_;
    std::map<std::string, QString> betoltve_;  // as shown at opening
};

}  // namespace ber::ui
