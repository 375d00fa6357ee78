#pragma once
// A tab of the screen "Személyi adatok": the boxes of its own fields of the
// employee record. A tab shows its fields of a record (mutat), puts what is
// typed into a record (gyujt) and names the boxes a save checks first; the
// screen (PersonScreen) holds the record and stores it.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "employees/employee_record.hpp"
#include "ui/fields.hpp"

namespace ber::ui {

struct AppState;
class QtMessenger;

class SzemelyFul : public QWidget {
    Q_OBJECT
public:
    explicit SzemelyFul(AppState& app, QWidget* parent = nullptr);

    // Shows this tab's fields of the record.
    virtual void mutat(const employees::DolgozoAdatok& d) = 0;
    // Puts this tab's fields, as typed, into the record.
    virtual void gyujt(employees::DolgozoAdatok& d) const = 0;
    // The checked boxes of the record on this tab, in tab order.
    virtual std::vector<EllenorzottMezo*> ellenorzott() const = 0;
    // The box of a stored field ("alapber", "nev", "cime", ...) when it is
    // on this tab; nullptr otherwise.
    QWidget* mezo(const std::string& kulcs) const;

signals:
    // The tab's "Rögzít/módosít" (or "Módosítók rögzítése") was pressed.
    void mentes_kert();
    // An operation of the tab (a dependent, a standing modifier) wrote the
    // employer's data or tried to: `esemeny` says what was done, empty when
    // it was refused or answered No.
    void irt(const QString& esemeny);

protected:
    QtMessenger& msg();
    // Runs an engine operation that writes; a refusal or an error is shown
    // (after irt() with no event: the screen lets go of the tables a refused
    // write may have read again), and false returned. After a success the
    // caller emits irt() with what was done (nothing: it was answered No).
    bool futtat(const std::function<void()>& f);

    AppState& app_;
};

}  // namespace ber::ui
