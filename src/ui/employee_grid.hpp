#pragma once
// The employee grid: "Név", "Adójel", "Cím" over the employees in payroll
// (alkalmaz other than 0; the payroll screens) or over every employee (the
// person screen), ordered by name; a click on a column title orders by it,
// the search box "Keresés :" moves to the first employee whose key in the
// current order begins with the text. Employees with both an entry and an
// exit date are painted light orange (a screen may set modell()->hatter to
// its own rule).
#include <QWidget>
#include <optional>

#include "ui/dbf_model.hpp"

class QLineEdit;
class QTableView;

namespace ber::store {
class DataDir;
}

namespace ber::ui {

// The columns "Név", "Adójel", "Cím" of the employee grids.
std::vector<DbfModel::Oszlop> dolgozo_oszlopok();

class EmployeeGrid : public QWidget {
    Q_OBJECT
public:
    // Who is listed.
    enum class Kor { Alkalmazottak, Mindenki };
    explicit EmployeeGrid(QWidget* parent = nullptr, Kor kor = Kor::Alkalmazottak);
    // Reloads from the employer's szemely.dbf (nothing when it is missing),
    // keeping the order and the chosen employee (else the first).
    void betolt(store::DataDir* dir);
    // Forgets the table (the employer is about to close): an empty grid.
    void elenged();
    // No employee chosen (a new one is being typed).
    void kijeloles_nelkul();
    std::optional<std::uint32_t> aktualis() const;
    bool kivalaszt(std::uint32_t rekord);
    QLineEdit* kereso() const { return kereso_; }
    QTableView* tabla() const { return tabla_; }
    DbfModel* modell() const { return modell_; }
    const std::string& rendezes() const { return rendezes_; }
    void rendez(const std::string& mezo);  // "nev", "adojel" or "cime"

signals:
    // Double click or Enter on an employee.
    void megnyitva(std::uint32_t rekord);
    void aktualis_valtozott();

private:
    void keres(const QString& text);

    Kor kor_;
    store::DataDir* dir_ = nullptr;
    QLineEdit* kereso_;
    QTableView* tabla_;
    DbfModel* modell_;
    std::string rendezes_ = "nev";
};

}  // namespace ber::ui
