#pragma once
// The year's working-time lists: "Időadat lista" (every line with hours or
// days, grouped by month, kind or employee, or the year's hours as a card)
// and "Kiső napok listái" (the absences of everybody or of one employee,
// grouped the same ways). One class, one instance for each list.
#include "ui/screen.hpp"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ber::ui {

class EmployeeGrid;

class IdoListaScreen : public Screen {
    Q_OBJECT
public:
    IdoListaScreen(AppState& app, bool kieso, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return kieso_ ? "Kiső napok listái" : "Időadat lista"; }

private:
    void start();
    void tipus_valtozott();

    bool kieso_;
    QRadioButton* reszletes_ = nullptr;
    QRadioButton* eves_ = nullptr;
    QGroupBox* osszesites_;
    QRadioButton* datum_;
    QRadioButton* tipus_;
    QRadioButton* dolgozo_;
    QCheckBox* mindenki_ = nullptr;
    EmployeeGrid* racs_ = nullptr;
    QCheckBox* nyomtatas_;
    QPushButton* start_;
};

}  // namespace ber::ui
