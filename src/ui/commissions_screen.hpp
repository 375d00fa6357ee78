#pragma once
// The screen "Jutalékok": commission scales 80-89 and their bands.
#include <array>

#include "reference/commissions.hpp"
#include "ui/screen.hpp"

class QLineEdit;

namespace ber::ui {

class KodLista;
class SzamMezo;

class CommissionsScreen : public Screen {
    Q_OBJECT
public:
    explicit CommissionsScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Jutalékok"; }

private slots:
    void skala_valasztas();
    void tarolas();

private:
    struct Sor {
        QLineEdit* also;  // shown only: the previous band's upper bound
        SzamMezo* felso;
        SzamMezo* szazalek;
    };
    // Leaving an upper-bound or rate box: checks the band and opens the
    // next row, or closes the rows after an emptied one.
    void sor_elhagyva(std::size_t i);
    void sorok_uritese();
    void sor_nyitas(std::size_t i, bool nyitva);
    reference::JutalekSav sav(std::size_t i) const;

    // The chosen scale's number (80-89); 0 when none is chosen.
    int skala() const;

    KodLista* skala_;
    QLineEdit* nev_;
    std::array<Sor, reference::kMaxSav> sorok_{};
    bool ellenoriz_ = false;  // a refusal box is open
};

}  // namespace ber::ui
