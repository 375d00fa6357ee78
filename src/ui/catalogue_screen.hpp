#pragma once
// The screen "Bérmódosítók": the wage modifier catalogue.
#include <array>
#include <optional>
#include <vector>

#include "reference/modifier_catalogue.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

class CatalogueScreen : public Screen {
    Q_OBJECT
public:
    explicit CatalogueScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Bérmódosítók"; }

private slots:
    void kivalasztas(int sor);
    void uj_modosito();
    void rogzites();
    void torles();

private:
    // Reads the catalogue again, refreshes the program's modifier list and
    // selects the entry `kod` when given.
    void lista_betoltes(std::optional<int> kod = std::nullopt);
    void jelolo_valtozott(int pozicio);
    std::string tipus() const;
    void tipus_mutatas(const std::string& tipus);
    // The selected line's entry code; nullopt for "Új módosító" or no line.
    std::optional<int> kivalasztott_kod() const;

    std::vector<shell::BermodositoTetel> tetelek_;
    QListWidget* lista_;
    QLineEdit* nev_;
    QLineEdit* osszeg_;
    QLineEdit* szazalek_;
    QComboBox* alap_;
    QLineEdit* minimum_;
    QLineEdit* maximum_;
    std::array<QCheckBox*, reference::kFlagCount> jelolok_{};
    QPushButton* torol_;
};

}  // namespace ber::ui
