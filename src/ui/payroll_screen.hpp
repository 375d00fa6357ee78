#pragma once
// The screen "Bérszámfejtés": the month and the employee open the month
// sheet; absences and one-off modifiers are added to it; "Mutat" previews
// the computed payslip as it will be printed, "Bérszámfejtés rögzítése"
// stores it and then files or prints the copies that ber1.ini asks for. One
// payroll session lives from opening the screen until it is left.
#include <memory>

#include "payroll/szamfejtes.hpp"
#include "ui/screen.hpp"

class QComboBox;
class QDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace ber::ui {

class EmployeeGrid;
class SzamMezo;

class PayrollScreen : public Screen {
    Q_OBJECT
public:
    explicit PayrollScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "Bérszámfejtés"; }

    // The session of this opening (none while the screen is not shown).
    payroll::Szamfejtes* szamfejtes() const { return szf_.get(); }
    EmployeeGrid* racs() const { return racs_; }

    // Lines added to the sheet and not stored.
    bool modositott() const override;
    bool mentes() override;
    void elvetes() override;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void honap_valtozott(int index);
    void valasztas_valtozott();
    void dolgozo_megnyitas(std::uint32_t rekord);
    // Moves the grid's highlight back to the employee whose sheet is open.
    void kijeloles_vissza();
    void napok_kitoltese();
    void orak_kitoltese();
    // The chosen absence kind decides whether its hours may be negative.
    void kieso_valasztva();
    void kieso_rogzites();
    void modosito_valasztva();
    void megvaltas_osszege();
    void modosito_rogzites();
    void elonezet();
    void tarolas();

    // Shows the session's month sheet: the name, the item lines, the days
    // of the absence combos.
    void lap_frissites();
    void kieso_alaphelyzet();
    void modosito_mezok_alaphelyzet();
    void elonezet_mutatasa(const payroll::HaviLap& lap);
    bool tarolas_vegrehajtas();

    std::unique_ptr<payroll::Szamfejtes> szf_;
    payroll::ModositoMezok mezok_;
    bool lap_modositva_ = false;  // lines added since the sheet was opened
    bool valtas_tiltva_ = false;  // the screen itself moves the highlight
    int honap_most_ = -1;         // the month combo's index of the open month

    QComboBox* honap_;
    EmployeeGrid* racs_;
    // "Kieső idők"
    QListWidget* kieso_lista_;
    QComboBox* tol_;
    QComboBox* ig_;
    SzamMezo* napok_;
    SzamMezo* orak_;
    QPushButton* kieso_rogzit_;
    // "bérmódosítók"
    QListWidget* modosito_lista_;
    SzamMezo* osszeg_;
    SzamMezo* szazalek_;
    SzamMezo* minimum_;
    SzamMezo* maximum_;
    QLabel* mennyiseg_felirat_;
    SzamMezo* mennyiseg_;
    QPushButton* modosito_rogzit_;
    // The month sheet
    QLabel* nev_;
    QListWidget* tetelek_;
    QPushButton* mutat_;
    QPushButton* rogzites_;
    // The preview: the payslip's pages as they will be printed.
    QDialog* elonezet_ = nullptr;
    QWidget* elonezet_oldalak_ = nullptr;
    payroll::HaviLap elonezet_lap_;
};

}  // namespace ber::ui
