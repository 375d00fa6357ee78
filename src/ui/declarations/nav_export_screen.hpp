#pragma once
// The screen "NAV jelentések": the files for the tax authority's
// form-filling program. The export directory (stored as soon as the box is
// left), the job boxes, one at a time ("2608/2658": the monthly 08
// declaration with the declarations 58, on the left the months and on the
// right the people of the chosen month; "Adatlap" and "26M30": the data
// sheets and the annual certificates, on the left the people to choose,
// Ctrl+A choosing everyone), and after "Start" the people processed on the
// right. "Kész" appears when a run has finished and closes the screen.
#include <vector>

#include "ui/screen.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

class NavExportScreen : public Screen {
    Q_OBJECT
public:
    explicit NavExportScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "NAV jelentések"; }

private:
    void konyvtar_tarolasa();
    void tallozas();
    void feladat_valasztva(QCheckBox* doboz, bool be);
    void honap_valasztva();
    void start();
    void havi_start();
    void eves_start();
    void kesz_elrejtese();

    QLineEdit* konyvtar_;
    QPushButton* tallozas_;
    QCheckBox* havi_;
    QCheckBox* adatlap_;
    QCheckBox* m30_;
    QListWidget* honapok_;  // the months, or the people of a yearly export
    QLabel* bal_felirat_;
    int honap_szelesseg_ = 0;  // the list's width for months; people get the right list's
    QListWidget* eredmeny_;
    QLabel* eredmeny_felirat_;
    QLabel* fajlok_;
    QPushButton* start_;
    QPushButton* kesz_;
    std::vector<int> honap_szamok_;  // month of each entry of the month list
};

}  // namespace ber::ui
