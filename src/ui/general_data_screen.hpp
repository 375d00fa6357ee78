#pragma once
// The screen "Általános adatok": the employer's general rates and amounts.
#include <map>
#include <string>
#include <vector>

#include "ui/screen.hpp"

namespace ber::ui {

class EllenorzottMezo;
class SzamMezo;

class GeneralDataScreen : public Screen {
    Q_OBJECT
public:
    explicit GeneralDataScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Általános adatok"; }

    // The box of a general record ("mini_ber", "adó 1.sáv", ...).
    SzamMezo* mezo(const std::string& megnevezes) const { return mezok_.at(megnevezes); }

    bool modositott() const override;
    bool mentes() override;

private:
    std::map<std::string, SzamMezo*> mezok_;
    std::vector<EllenorzottMezo*> sorban_;         // the boxes top to bottom
    std::map<std::string, std::string> betoltve_;  // the values at opening
};

}  // namespace ber::ui
