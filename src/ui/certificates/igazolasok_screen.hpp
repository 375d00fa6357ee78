#pragma once
// "Igazolások": the leaving certificates of one person. The grid lists the
// employees in payroll (leavers light orange); the tick boxes choose the
// certificates and show their tabs; "Számítás" fills the computed boxes of
// the tabs from the stored months; every box stays editable and is checked
// like any other date or number box; "Nyomtatás" prints the ticked
// certificates from the boxes as they stand, on the printer, or into one PDF
// shown in the viewer when "Képernyőre" is ticked. Nothing is stored.
#include <map>
#include <optional>
#include <string>

#include "certificates/igazolas.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ber::ui {

class EmployeeGrid;
class EllenorzottMezo;

class IgazolasokScreen : public Screen {
    Q_OBJECT
public:
    explicit IgazolasokScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "Igazolások"; }

    // The boxes as they stand (a bad box is reported and focused: nullopt).
    std::optional<certificates::Igazolas> adatok();
    // Shows the values of `a` in the boxes.
    void mutat(const certificates::Igazolas& a);
    // The tick box of a certificate (tests, screenshots).
    QCheckBox* jelolo(certificates::IgazolasFajta f) const { return jelolok_.at(f); }

    void szamitas();
    void nyomtatas();

private:
    QWidget* ful_lap(certificates::Ful f);
    void fulek_frissitese();
    // The person highlighted: tax id and relationship.
    std::optional<std::pair<std::string, int>> szemely() const;
    void szemely_valtozott();
    bool van_beirt_adat() const;

    EmployeeGrid* racs_;
    QLabel* fejlec_;
    std::map<certificates::IgazolasFajta, QCheckBox*> jelolok_;
    QCheckBox* kepernyore_;
    QPushButton* szamitas_gomb_;
    QPushButton* nyomtatas_gomb_;
    QTabWidget* fulek_;
    std::map<certificates::Ful, QWidget*> lapok_;
    std::map<std::string, QWidget*> mezok_;  // box key -> its input
    QCheckBox* hatarozatlan_ = nullptr;
    // Whom the boxes were computed for.
    std::optional<std::pair<std::string, int>> szamolt_;
    QString szamolt_nev_;  // "Lakatos Róbert (8443395389)"
};

}  // namespace ber::ui
