#pragma once
// The screen "ESETI KIFIZETÉS": a payment to a private person outside the
// monthly payroll. Every person of the employee table in the grid; the
// payment's boxes beside it. Each box typed goes into the engine's boxes
// (occasional::EsetiKifizetes) and runs its handler there; then every widget
// is shown again from the engine: the amounts computed, which panel and
// which boxes are shown, which may be typed, the allowance's caption.
// "Rögzítés" stores the payment and the screen stays, cleared, for the next
// one.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "occasional/eseti_tabla.hpp"
#include "ui/screen.hpp"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ber::ui {

class DatumMezo;
class EmployeeGrid;
class SzamMezo;

class EsetiKifizetesScreen : public Screen {
    Q_OBJECT
public:
    explicit EsetiKifizetesScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "ESETI KIFIZETÉS"; }

    // A payment typed and not stored: an amount other than 0.
    bool modositott() const override;
    // "Rögzítés"; false when refused or answered No.
    bool mentes() override;
    // The boxes cleared for a new payment; the person stays chosen.
    void elvetes() override;

    // The engine's state of the payment (none while the screen is closed).
    const occasional::EsetiKifizetes* kifizetes() const { return k_.get(); }
    EmployeeGrid* racs() const { return racs_; }
    // Makes a person of the employee table the payee; false when the grid
    // does not list the record.
    bool szemely_kivalasztasa(std::size_t rekord);

signals:
    // Insert in the search box: a new person is to be entered on the
    // employee screen, which comes back here once it is saved.
    void uj_szemely_kert();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The engine's boxes shown: values, visibility, read-only state and
    // captions. Widgets whose content already says the same are left
    // alone, so that the box being typed keeps its cursor.
    void frissites();
    // A typed box into the engine's boxes, then its handler and frissites.
    void bevitel(QLineEdit* doboz);
    void datum_valtozott(DatumMezo* doboz, bool kesz);
    void szemely_valtozott();
    void feor_elhagyva();
    // A new payment: the boxes as on opening, the chosen person applied.
    void alaphelyzet();
    // The engine's view of the tables, reread after a store (the store may
    // have created or reread them); the boxes stay as they are.
    void kornyezet_frissitese();
    void rogzites();
    bool rogzites_vegrehajtas();
    // The box of a stored field a refusal named.
    QWidget* mezo_doboza(const std::string& mezo) const;
    // The voucher of a stored payment, `peldany` copies, as ber1.ini asks.
    // Not wired yet: only tells so in the status line after `rogzitve`.
    void bizonylat_nyomtatas(const occasional::EsetiRekord& e, int peldany, const QString& rogzitve);

    // What the engine runs after a box is typed.
    enum class Kezelo { Semmi, Ado, Fizetendo, TbKulcs };
    // A text box and the engine's box it stands for.
    struct Kotes {
        QLineEdit* doboz;
        std::string occasional::EsetiDobozok::*tag;
        Kezelo kezelo;
    };
    void kot(QLineEdit* doboz, std::string occasional::EsetiDobozok::*tag, Kezelo kezelo);
    std::vector<Kotes> kotesek_;

    std::unique_ptr<occasional::EsetiKifizetes> k_;
    bool frissit_ = false;      // the screen itself is setting the widgets
    bool feor_jelez_ = false;   // the FEOR message is on its way

    EmployeeGrid* racs_;
    DatumMezo* kifizetes_;
    SzamMezo* brutto_;
    SzamMezo* adomentes_;
    SzamMezo* adokoteles_;
    QComboBox* mod_;
    QComboBox* koltseghely_;
    DatumMezo* kezd_;
    DatumMezo* veg_;
    QLabel* kedvezmeny_felirat_;
    SzamMezo* kedvezmeny_;
    QLineEdit* feor_;
    QLineEdit* egyeb_nev_;
    SzamMezo* egyeb_osszeg_;
    QLineEdit* megjegyzes_;
    // The two panels: the rates, or simplified employment.
    QStackedWidget* panelek_;
    QWidget* kulcsok_;
    QWidget* egyszerusitett_;
    std::vector<QWidget*> onallo_sor_;  // the caption and the box, shown together
    QLineEdit* onallo_;
    SzamMezo* szoc_ado_kulcs_;
    SzamMezo* nyugdij_kulcs_;
    SzamMezo* tb_kulcs_;
    SzamMezo* kiva_kulcs_;
    SzamMezo* szoc_hoz_kulcs_;
    std::vector<QWidget*> adoalap_sor_;
    SzamMezo* adoalap_szazalek_;
    std::vector<QWidget*> ado_sor_;
    SzamMezo* ado_szazalek_;
    QButtonGroup* jelleg_;
    SzamMezo* kozteher_;
    QCheckBox* kozepfoku_;
    // The result row.
    SzamMezo* szja_;
    SzamMezo* nyugdij_;
    SzamMezo* tb_jarulek_;
    SzamMezo* szoc_ho_;
    SzamMezo* fizetendo_;
    QCheckBox* utalas_;
    QPushButton* rogzit_;
};

}  // namespace ber::ui
