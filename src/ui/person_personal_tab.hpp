#pragma once
// The tab "Személyi adatok": names, birth, identification numbers,
// address and contacts, with the record's buttons "Új", "Törlés" and
// "Rögzít/módosít".
#include "ui/person_tab.hpp"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ber::ui {

class SzemelyiFul : public SzemelyFul {
    Q_OBJECT
public:
    explicit SzemelyiFul(AppState& app, QWidget* parent = nullptr);

    void mutat(const employees::DolgozoAdatok& d) override;
    void gyujt(employees::DolgozoAdatok& d) const override;
    std::vector<EllenorzottMezo*> ellenorzott() const override { return {szul_datum_}; }

    DatumMezo* szul_datum() const { return szul_datum_; }
    QLineEdit* elso_mezo() const { return nev_[0]; }

signals:
    void uj_kert();
    void torles_kert();

private:
    // The two number checks warn when the user leaves a box he has changed.
    void adojel_ellenorzes();
    void taj_ellenorzes();

    QLineEdit *titulus_, *nev_[3], *szul_nev_[3], *anyja_[3];
    DatumMezo* szul_datum_;
    QLineEdit *szul_hely_, *adojel_, *adoszam_, *tajszam_, *bankszamla_, *szep_bank_, *allamp_;
    QRadioButton *ferfi_, *no_;
    QLineEdit* cim_[7];
    QLineEdit *e_mail_, *telefon_;
};

}  // namespace ber::ui
