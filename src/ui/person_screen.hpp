#pragma once
// The screen "Személyi adatok": the employees in a grid with a search box,
// and the record of the chosen one on the tabs "Személyi adatok",
// "Munkaköri adatok", "Bérmódosítók" (with the relationship's standing
// modifiers), "Gyerekek" (dependents and the family-allowance claim) and
// "Dokumentumok".
#include <optional>
#include <string>

#include "employees/employee_record.hpp"
#include "ui/screen.hpp"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableView;

namespace ber::ui {

class DbfModel;

namespace szemely {
class DatumMezo;
}

class PersonScreen : public Screen {
    Q_OBJECT
public:
    explicit PersonScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Személyi adatok"; }

    QTableView* dolgozok() const { return dolgozok_; }
    QTabWidget* fulek() const { return fulek_; }
    // The record shown on the tabs (none when the table is empty).
    std::optional<std::size_t> aktualis_rekord() const { return rekord_; }
    // Moves the grid to a record and shows it; false when it is not listed.
    bool kivalaszt(std::size_t rekord);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum Ful { kSzemelyi, kMunkakori, kModositok, kGyerekek, kDokumentumok };

    QWidget* szemelyi_ful();
    QWidget* munkakori_ful();
    QWidget* modosito_ful();
    QWidget* gyerek_ful();

    // The grid.
    void lista_frissites(std::optional<std::size_t> kijelol);
    void rendez(int oszlop);
    void keres(const QString& text);
    void sor_valtozott();

    // The employee record.
    void betolt(bool elso_ful);
    void mutat(const employees::DolgozoAdatok& d);
    std::optional<employees::DolgozoAdatok> gyujt();
    void uj();
    void rogzit();
    void torol();
    void szamol();
    void adojel_ellenorzes();
    void taj_ellenorzes();
    void koltseg_valtozott();
    void keret_valtozott();
    void jogviszony_valtozott();
    void visszautasitas_helye(const std::string& uzenet);

    // Standing modifiers of the relationship.
    void modositok_betoltese(std::optional<int> kijelol = std::nullopt);
    void modosito_hozzaadasa();
    void modosito_megnyitasa();
    void modosito_rogzitese();
    void modosito_torlese();
    void szerkeszto_elrejtese();

    // Dependents.
    void gyerekek_betoltese(int pozicio);
    void gyerek_mutatasa();
    void gyerek_uritese();
    void gyerek_uj();
    void gyerek_modositas();
    void gyerek_torles();

    // The stored key of the record shown.
    std::string rekord_adojel() const;
    int rekord_sorsz() const;
    const store::DbfTable* szemely() const;

    std::optional<std::size_t> rekord_;
    std::string rendezes_ = "nev";
    bool betoltes_tiltva_ = false;
    int szerkesztett_modosito_ = 0;  // 1-based position open in the editor

    QLineEdit* kereso_;
    QTableView* dolgozok_;
    DbfModel* modell_;
    QTabWidget* fulek_;

    // "Személyi adatok"
    QLineEdit *titulus_, *nev_[3], *szul_nev_[3], *anyja_[3];
    szemely::DatumMezo* szul_datum_;
    QLineEdit *szul_hely_, *adojel_, *adoszam_, *tajszam_, *bankszamla_, *szep_bank_, *allamp_;
    QRadioButton *ferfi_, *no_;
    QLineEdit* cim_[7];
    QLineEdit *e_mail_, *telefon_;

    // "Munkaköri adatok"
    QFormLayout* munka_form_;
    QComboBox *telephely_, *alkalmaz_, *bertipus_;
    QLineEdit* alapber_;
    QCheckBox *minimal_tb_ki_, *berminimum_;
    QLineEdit *feor_, *munkakor_;
    szemely::DatumMezo *belepes_, *folyamatos_, *kilepes_;
    QLineEdit *ki_mod_, *szabi_, *r_szabi_, *munkaido_, *koltseg_, *midokeret_honap_;
    szemely::DatumMezo* midokeret_kezdet_;
    QLineEdit *kepzesi_, *kepzesi_sz_;

    // "Bérmódosítók"
    QComboBox *nyug_tip_, *kedv_tip_, *ekho_, *szjament_;
    szemely::DatumMezo* kedv_erv_;
    QCheckBox* elso_hazas_;
    QLineEdit* gy_osszeg_;
    QCheckBox* atalany_[3];
    QPushButton* modositok_rogzitese_;
    QListWidget* modosito_lista_;
    QComboBox* egyeb_modosito_;
    QGroupBox* szerkeszto_;
    QFormLayout* szerkeszto_form_;
    QLineEdit *m_megnevezes_, *m_mertek_, *m_minimum_, *m_maximum_, *m_bankszamla_;
    szemely::DatumMezo* m_hatarido_;

    // "Gyerekek"
    QLineEdit* eltartottak_szama_;
    QScrollBar* lapozo_;
    QLabel* pozicio_;
    QLineEdit *gy_adojel_, *gy_nev_, *gy_szul_hely_, *gy_anyja_neve_;
    szemely::DatumMezo *gy_szul_datum_, *gy_valtozas_;
    QLineEdit* gy_cim_[7];
    QComboBox *gy_minoseg_, *gy_jogosult_, *gy_kedvezmeny_, *gy_kedv_30_;
    QCheckBox *egyedul_, *kozosen_;
    QLineEdit *tars_nev_, *tars_ado_, *cs_ossz_;
};

}  // namespace ber::ui
