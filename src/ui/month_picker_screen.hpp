#pragma once
// The month list "Bérjegyzék nyomtatása": the months with a stored payroll;
// clicking one lists its payslips (one per employee and period); "Start"
// prints the selected ones on the printer when "Nyomtatás" is ticked, each
// as its own print job, or shows each as a PDF.
#include <vector>

#include "reports/payslips.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace ber::ui {

class MonthPickerScreen : public Screen {
    Q_OBJECT
public:
    explicit MonthPickerScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Bérjegyzék nyomtatása"; }

private:
    void honap_valasztva();
    void start();

    QListWidget* honapok_;
    QListWidget* dolgozok_;
    QCheckBox* nyomtatas_;
    QPushButton* start_;
    std::vector<int> honap_szamok_;                  // month of each entry of the month list
    std::vector<reports::Kijeloles> berjegyzekek_;  // payslip of each entry of the employee list
};

}  // namespace ber::ui
