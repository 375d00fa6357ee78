#pragma once
// The screen "Jutalékok": commission scales 80-89 and their bands.
#include <array>

#include "reference/commissions.hpp"
#include "ui/screen.hpp"

class QComboBox;
class QLineEdit;

namespace ber::ui {

class CommissionsScreen : public Screen {
    Q_OBJECT
public:
    explicit CommissionsScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Jutalékok"; }

private slots:
    void skala_valasztas(int index);
    void tarolas();

private:
    struct Sor {
        QLineEdit* also;
        QLineEdit* felso;
        QLineEdit* szazalek;
    };
    // Leaving an upper-bound or rate box: checks the band and opens the
    // next row, or closes the rows after an emptied one.
    void sor_elhagyva(std::size_t i);
    void sorok_uritese();
    void sor_nyitas(std::size_t i, bool nyitva);
    reference::JutalekSav sav(std::size_t i) const;

    QComboBox* skala_;
    QLineEdit* nev_;
    std::array<Sor, reference::kMaxSav> sorok_{};
    bool ellenoriz_ = false;  // a refusal box is open
};

}  // namespace ber::ui
