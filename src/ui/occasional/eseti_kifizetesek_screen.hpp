#pragma once
// The screen "ESETI KIFIZETÉSEK": the stored occasional payments of the year,
// ordered by name, sequence number, tax number or contract end, deleted ones
// in red; vouchers of the selected payments ("Másolat"), certificates of the
// selected persons ("Igazolás"), deletion ("Törlés") and the payment date of
// an unpaid payment ("Kifizetés"), one T1041 registration of the selected
// payments' payees ("Bejelentő (T1041)").
#include <optional>
#include <string>
#include <vector>

#include "ui/screen.hpp"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ber::store {
class DbfTable;
}

namespace ber::ui {

class DbfModel;
class DatumMezo;

class EsetiKifizetesekScreen : public Screen {
    Q_OBJECT
public:
    explicit EsetiKifizetesekScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "ESETI KIFIZETÉSEK"; }

    // The sort order: "nev", "sorszam", "adojel" or "veg".
    const std::string& rendezes() const { return rendezes_; }
    // Sequence numbers of the selected rows, in the order they were selected.
    std::vector<int> kijelolt_sorszamok() const;
    // Shows the payment with that sequence number as the current row alone.
    bool kivalaszt(int sorszam);

private:
    // The year's payment table; null without an open employer or payments.
    const store::DbfTable* eseti() const;
    void rendez(const std::string& mezo);
    void betolt();
    void keres(const QString& szoveg);
    void aktualis_valtozott();
    std::optional<int> aktualis_sorszam() const;
    void torles();
    void kifizetes();
    void masolat();
    void igazolas();
    void bejelento();

    QLineEdit* kereso_;
    QTableView* tabla_;
    DbfModel* modell_;
    QPushButton* masolat_;
    QPushButton* torles_;
    QPushButton* igazolas_;
    QCheckBox* nyomtatas_;
    QPushButton* bejelento_;
    QPushButton* kifizetes_;
    DatumMezo* kifizetes_datum_;
    QPushButton* kilepes_;
    std::string rendezes_ = "nev";
};

}  // namespace ber::ui
