#pragma once
// "Utalások": the month's transfers grouped by account, editable before
// printing. Rows marked "Ö" (a group's total, or a transfer alone in its
// account) have an aqua background; only the account and the amount can be
// typed in, and a member's new amount updates its group's total at once.
// "Képernyőre" shows the list as a PDF, "Nyomtatás" prints it, "Bankfájl…"
// writes the net pay transfers as a bank file ("Ékezetek nélkül": its names
// and texts in the basic Latin set), "Kilépés" closes.
#include <vector>

#include "reports/kifizetes.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace ber::ui {

class UtalasokScreen : public Screen {
    Q_OBJECT
public:
    explicit UtalasokScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override {}
    QString cim() const override { return "Utalások"; }

    // Fills the grid with the month's transfers.
    void betolt(int honap);
    const std::vector<reports::UtalasSor>& sorok() const { return sorok_; }

private:
    void tabla_feltoltes();
    void szerkesztve(int sor, int oszlop);
    void kepernyore();
    void nyomtatas();
    void bankfajl();

    int honap_ = 0;
    std::vector<reports::UtalasSor> sorok_;
    QTableWidget* tabla_;
    QCheckBox* latin_;
    bool toltes_ = false;
};

}  // namespace ber::ui
