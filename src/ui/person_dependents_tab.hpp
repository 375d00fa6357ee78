#pragma once
// The tab "Gyerekek": the person's dependents one at a time (the scroll bar
// pages through them; "Új", "Törlés" and "Módosítás" act on the one shown)
// and the person's family-allowance claim, which "Módosítás" stores with
// the dependent and "Rögzít/módosít" with the record.
#include "ui/person_tab.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace ber::ui {

class GyerekFul : public SzemelyFul {
    Q_OBJECT
public:
    explicit GyerekFul(AppState& app, QWidget* parent = nullptr);

    // The claim of the record.
    void mutat(const employees::DolgozoAdatok& d) override;
    void gyujt(employees::DolgozoAdatok& d) const override;
    std::vector<EllenorzottMezo*> ellenorzott() const override { return {cs_ossz_}; }

    // The employee whose dependents are shown (none: a record not stored).
    void dolgozo(std::optional<std::size_t> rekord);
    // Shows the dependent at `pozicio` (0-based) again from the table.
    void gyerekek_betoltese(int pozicio);
    int pozicio() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    const store::DbfTable* szemely() const;
    int eltartottak() const;
    std::string adojel() const;
    void gyerek_mutatasa();
    void gyerek_uritese();
    void gyerek_uj();
    void gyerek_modositas();
    void gyerek_torles();

    std::optional<std::size_t> rekord_;

    QLineEdit* eltartottak_szama_;
    QScrollBar* lapozo_;
    QLabel* pozicio_;
    QLineEdit *gy_adojel_, *gy_nev_, *gy_szul_hely_, *gy_anyja_neve_;
    DatumMezo *gy_szul_datum_, *gy_valtozas_;
    QLineEdit* gy_cim_[7];
    KodLista *gy_minoseg_, *gy_jogosult_, *gy_kedvezmeny_, *gy_kedv_30_;
    QCheckBox *egyedul_, *kozosen_;
    QLineEdit *tars_nev_, *tars_ado_;
    SzamMezo* cs_ossz_;
};

}  // namespace ber::ui
