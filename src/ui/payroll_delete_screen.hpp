#pragma once
// The screen "Bérszámfejtés törlése": a double click on an employee shows
// the last stored period of the year, "Törlés" deletes it after a question.
#include <optional>

#include "ui/screen.hpp"

class QLabel;
class QPushButton;

namespace ber::ui {

class EmployeeGrid;

class PayrollDeleteScreen : public Screen {
    Q_OBJECT
public:
    explicit PayrollDeleteScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "Bérszámfejtés törlése"; }

private:
    void dolgozo_valasztas(std::uint32_t rekord);
    void torles();
    void feliratok_alaphelyzet();

    EmployeeGrid* racs_;
    QLabel* honap_;
    QLabel* nev_;
    QPushButton* torles_;
    std::optional<std::uint32_t> valasztott_;  // the employee double-clicked
};

}  // namespace ber::ui
