#pragma once
// The screen "Bérmódosítók": the wage modifier catalogue.
#include <array>
#include <optional>
#include <vector>

#include "reference/modifier_catalogue.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

class KodLista;
class SzamMezo;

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
    // Empties the boxes and the flags (no entry, or a new one).
    void mezok_uritese();
    // The selected line's entry code; nullopt for "Új módosító" or no line.
    std::optional<int> kivalasztott_kod() const;

    std::vector<shell::BermodositoTetel> tetelek_;
    QListWidget* lista_;
    QLineEdit* nev_;
    SzamMezo* osszeg_;
    SzamMezo* szazalek_;
    KodLista* alap_;
    SzamMezo* minimum_;
    SzamMezo* maximum_;
    std::array<QCheckBox*, reference::kFlagCount> jelolok_{};
    QPushButton* torol_;
};

}  // namespace ber::ui
