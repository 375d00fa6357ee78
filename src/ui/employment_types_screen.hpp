#pragma once
// The screen "JÁRULÉKOK": employment types and their contribution rates.
#include <optional>

#include "reference/employment_types.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

class SzamMezo;

class EmploymentTypesScreen : public Screen {
    Q_OBJECT
public:
    explicit EmploymentTypesScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "JÁRULÉKOK"; }

private slots:
    void kivalasztas(int sor);
    void uj();
    void torles();
    void rogzites();

private:
    // Reads the file in effect and selects line `sor` (or the last one).
    void betoltes(int sor);
    void lista_feltoltes();
    // Selects line `sor` (-1: none) and fills the boxes from it.
    void valaszt(int sor);
    // A box changed by the user goes into the selected entry (a number box
    // only while it holds a number).
    void valtozas(void (reference::AlkalmazasTipusok::*setter)(std::size_t, const std::string&), QLineEdit* e);

    std::optional<reference::AlkalmazasTipusok> tipusok_;
    QListWidget* lista_;
    QLineEdit* nev_;
    SzamMezo* kod_;
    SzamMezo* nyugdij_;
    SzamMezo* szocho_;
    SzamMezo* tb_;
    QCheckBox* eu_;
    QCheckBox* szja_;
    QLabel* fajl_;
};

}  // namespace ber::ui
