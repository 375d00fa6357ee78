#pragma once
// "Bejelentő": the employment registrations. For a new registration ("U-Új")
// the list shows the persons (leavers light orange); for a change,
// correction or deletion the register of the chosen form, and choosing a
// registration there fills the boxes from it, so that only what changes is
// typed (registrations a later one refers to are greyed: only the last of a
// chain may be referred to). "08E (T1041)" or "T1042E" chooses the form (the
// authority shows T1041 as "08E" on its form image; the files keep "T1041");
// "Rögzítés" records the registration in bejelento.dbf together with its
// ".imp" file, "Export" writes the chosen registration's file again. A T1041
// is handed to the authority's import at once; a T1042E only when "ANYK
// indítás" is ticked.
#include <optional>
#include <string>

#include "declarations/bejelento.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace ber::ui {

class DatumMezo;
class DbfModel;
class EmployeeGrid;

class BejelentoScreen : public Screen {
    Q_OBJECT
public:
    explicit BejelentoScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "Bejelentő"; }

    bool modositott() const override { return modositott_; }
    bool mentes() override { return rogzites(); }
    void elvetes() override { modositott_ = false; }

    declarations::Urlap urlap() const;
    // The first letter of the kind chosen; empty when none.
    std::string jelleg() const;
    // The boxes as "Rögzítés" hands them to the engine.
    declarations::Bejelentes dobozok() const;

    // "Rögzítés"; false when refused.
    bool rogzites();
    void exportalas();
    // The registration list's rows: the registration of a sequence number
    // made current (tests).
    bool bejelentes_valasztas(int sorszam);

private:
    void urlap_valtas(declarations::Urlap u);
    void jelleg_valtas();
    void bejelentesek_betoltese();
    void bejelentes_rendezes(const std::string& mezo);
    void bejelentes_kereses(const QString& szoveg);
    // For V, H and T: the boxes from the registration chosen.
    void elotoltes();
    std::optional<declarations::BejelentoRekord> aktualis_bejelentes() const;
    void mezo_fokusz(const std::string& mezo);
    const store::DbfTable* nyilvantartas() const;

    QStackedWidget* listak_;
    EmployeeGrid* szemelyek_;
    QWidget* bejelentes_lap_;
    QLineEdit* kereso_;
    QTableView* bejelentes_tabla_;
    DbfModel* bejelentes_modell_;
    std::string rendezes_ = "nev";

    QCheckBox* t1041_;
    QCheckBox* t1042e_;
    QCheckBox* anyk_;
    QComboBox* jellegek_;
    QComboBox* jogcimek_;
    QLineEdit* feor_;
    QLabel* munkaido_felirat_;
    QLineEdit* munkaido_;
    DatumMezo* kezdete_;
    DatumMezo* vege_;
    DatumMezo* sz_kezdete_;
    DatumMezo* sz_vege_;
    DatumMezo* ervenyes_;
    QPushButton* rogzites_gomb_;
    QPushButton* export_gomb_;
    QLabel* utolso_fajl_;
    bool modositott_ = false;
    bool toltes_ = false;  // the screen fills the boxes itself
};

}  // namespace ber::ui
