#pragma once
// The screen "Telephely/költséghely": the employer's sites and cost centres.
#include <optional>

#include "employees/sites.hpp"
#include "ui/screen.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ber::ui {

class SitesScreen : public Screen {
    Q_OBJECT
public:
    explicit SitesScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Telephely/költséghely"; }

private slots:
    void fajta_valtas();
    void uj();
    void modositas_vagy_rogzites();
    void torles();

private:
    employees::HelyFajta fajta() const;
    // Fills the list with the rows of the chosen kind; selects `rekord` when given.
    void lista_betoltes(std::optional<std::size_t> rekord = std::nullopt);
    void szerkeszto(bool lathato);
    // The pick lists of the other screens, from every row of both kinds.
    void valasztolistak_frissitese();

    QRadioButton* telephely_;
    QRadioButton* koltseghely_;
    QListWidget* lista_;
    QLabel* nev_cimke_;
    QLineEdit* nev_;
    QPushButton* uj_;
    QPushButton* torles_;
    QPushButton* modositas_;
};

}  // namespace ber::ui
