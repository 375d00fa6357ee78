#pragma once
// "Bérkarton nyomtatása": the employees in payroll (several can be
// selected, Ctrl+A selects all); "Start" makes the wage card of each
// selected person: on the printer when "Nyomtatás" is ticked, each into its
// own PDF in the employer's "pdf" folder when "File-ba" is ticked, otherwise
// all of them in one PDF shown in the viewer.
#include "ui/screen.hpp"

class QCheckBox;
class QPushButton;

namespace ber::ui {

class EmployeeGrid;

class BerkartonScreen : public Screen {
    Q_OBJECT
public:
    explicit BerkartonScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "Bérkarton nyomtatása"; }

    // The tax ids of the selected rows, in the grid's order, each once.
    std::vector<std::string> kijelolt_adojelek() const;

private:
    void start();

    EmployeeGrid* racs_;
    QCheckBox* nyomtatas_;
    QCheckBox* fajlba_;
    QPushButton* start_;
};

}  // namespace ber::ui
