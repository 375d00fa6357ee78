#pragma once
// The tab "Bérmódosítók": pension status, allowances, flat-rate cost ratio,
// EKHO and income tax exemption of the record ("Módosítók rögzítése"
// stores them with the record), and the relationship's standing modifiers:
// added from the catalogue, changed in the editor below the list, deleted.
#include "ui/person_tab.hpp"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

class ModositoFul : public SzemelyFul {
    Q_OBJECT
public:
    explicit ModositoFul(AppState& app, QWidget* parent = nullptr);

    void mutat(const employees::DolgozoAdatok& d) override;
    void gyujt(employees::DolgozoAdatok& d) const override;
    std::vector<EllenorzottMezo*> ellenorzott() const override { return {kedv_erv_, gy_osszeg_}; }

    // The catalogue's modifiers, the entries of "Egyéb módosító".
    void katalogus();
    // The relationship whose standing modifiers are listed (a blank tax
    // identification number: none, the record is not stored yet).
    void kapcsolat(const std::string& adojel, int sorsz);
    // Lists them again (and closes the editor); `kijelol` is the 1-based
    // position to choose.
    void modositok_betoltese(std::optional<int> kijelol = std::nullopt);

    DatumMezo* kedv_erv() const { return kedv_erv_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void modosito_hozzaadasa();
    void modosito_megnyitasa();
    void modosito_rogzitese();
    void modosito_torlese();
    void szerkeszto_elrejtese();

    std::string adojel_;
    int sorsz_ = 0;
    int szerkesztett_modosito_ = 0;  // 1-based position open in the editor

    KodLista *nyug_tip_, *kedv_tip_, *ekho_, *szjament_;
    DatumMezo* kedv_erv_;
    QCheckBox* elso_hazas_;
    SzamMezo* gy_osszeg_;
    QCheckBox* atalany_[3];
    QPushButton* modositok_rogzitese_;
    QListWidget* modosito_lista_;
    KodLista* egyeb_modosito_;
    QGroupBox* szerkeszto_;
    QFormLayout* szerkeszto_form_;
    QLineEdit *m_megnevezes_, *m_bankszamla_;
    SzamMezo *m_mertek_, *m_minimum_, *m_maximum_;
    DatumMezo* m_hatarido_;
};

}  // namespace ber::ui
