#pragma once
// The tab "Munkaköri adatok": site, legal relationship, base wage, job,
// the dates of the employment, annual leave, working time and the
// training fee.
#include "ui/person_tab.hpp"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace ber::ui {

class MunkakoriFul : public SzemelyFul {
    Q_OBJECT
public:
    explicit MunkakoriFul(AppState& app, QWidget* parent = nullptr);

    void mutat(const employees::DolgozoAdatok& d) override;
    void gyujt(employees::DolgozoAdatok& d) const override;
    std::vector<EllenorzottMezo*> ellenorzott() const override;

    // The employer's sites, the entries of "Telephely" (other screens may
    // have changed them).
    void telephelyek(const std::vector<std::string>& nevek);
    DatumMezo* belepes() const { return belepes_; }
    // "Számol" puts the leave days here.
    void szabadsag(int napok);

signals:
    void szamolas_kert();

private:
    void koltseg_valtozott();
    void keret_valtozott();
    void jogviszony_valtozott();

    QFormLayout* munka_form_;
    QComboBox *telephely_, *bertipus_;
    KodLista* alkalmaz_;
    SzamMezo* alapber_;
    QCheckBox *minimal_tb_ki_, *berminimum_;
    QLineEdit *feor_, *munkakor_, *ki_mod_;
    DatumMezo *belepes_, *folyamatos_, *kilepes_, *midokeret_kezdet_;
    SzamMezo *szabi_, *r_szabi_, *munkaido_, *koltseg_, *midokeret_honap_, *kepzesi_, *kepzesi_sz_;
};

}  // namespace ber::ui
