#pragma once
// The screen "Személyi adatok": every employee in the shared employee grid
// with its search box, and the record of the chosen one on the tabs
// "Személyi adatok", "Munkaköri adatok", "Bérmódosítók" (with the
// relationship's standing modifiers), "Gyerekek" (dependents and the
// family-allowance claim) and "Dokumentumok". Each tab shows and gathers
// its own fields of the record; this class holds the record shown, stores it,
// deletes it and asks before typed changes are left.
#include <functional>
#include <optional>
#include <string>

#include "employees/employee_record.hpp"
#include "ui/screen.hpp"

class QTabWidget;
class QTableView;

namespace ber::ui {

class EmployeeGrid;
class GyerekFul;
class DokumentumFul;
class ModositoFul;
class MunkakoriFul;
class SzemelyFul;
class SzemelyiFul;

class PersonScreen : public Screen {
    Q_OBJECT
public:
    explicit PersonScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Személyi adatok"; }

    // The record on the tabs differs from the one shown (or a box holds
    // text that is no number or date).
    bool modositott() const override;
    // "Rögzít/módosít": the boxes checked, the record stored (a new one
    // made at its first save); false when refused or answered No.
    bool mentes() override;
    // The record shown again as stored (a new one: blank).
    void elvetes() override;
    void elenged() override;

    QTableView* dolgozok() const;
    QTabWidget* fulek() const { return fulek_; }
    // The record shown on the tabs (none when the table is empty or a new
    // record is being typed).
    std::optional<std::size_t> aktualis_rekord() const { return rekord_; }
    // Moves the grid to a record, which then is shown (typed changes asked
    // about first); false when it is not listed.
    bool kivalaszt(std::size_t rekord);
    // "Új": blank tabs for a new record (typed changes asked about first).
    void uj();

signals:
    // A record was stored by "Rögzít/módosít".
    void rogzitve(std::size_t rekord);

private:
    enum Ful { kSzemelyi, kMunkakori, kModositok, kGyerekek, kDokumentumok };

    // The grid moved: the record it shows, after the question about typed
    // changes (asked once the grid has finished with the click).
    void sor_valtozott();
    void sor_elhagyasa();
    // The grid reloaded (the tables may have been read again), the record
    // shown still chosen; no question asked.
    void frissites();
    // Runs an engine operation that writes, the grid reloaded after it
    // (before a refusal's message is shown); false when refused.
    bool iras(const std::function<void()>& f);
    void kijeloles_visszaallitasa();

    void betolt(bool elso_ful);
    employees::DolgozoAdatok gyujt() const;
    std::vector<SzemelyFul*> adat_fulek() const;
    void torol();
    void szamol();
    void irt(const QString& esemeny);
    void visszautasitas_helye(const std::string& mezo);
    // The name of a stored record as the grid shows it.
    QString nev(std::size_t rekord) const;
    const store::DbfTable* szemely() const;

    std::optional<std::size_t> rekord_;
    // The record as shown, read back from the boxes: what modositott()
    // compares with.
    employees::DolgozoAdatok mutatott_;
    bool tiltva_ = false;      // the grid is being moved by the screen itself
    bool kerdes_var_ = false;  // the question about typed changes is due

    EmployeeGrid* racs_;
    QTabWidget* fulek_;
    SzemelyiFul* szemelyi_;
    MunkakoriFul* munkakori_;
    ModositoFul* modositok_;
    GyerekFul* gyerekek_;
    DokumentumFul* dokumentumok_;
};

}  // namespace ber::ui
