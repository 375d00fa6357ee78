#pragma once
// The screen "ESETI LISTÁK": the list of occasional payments over a date
// range, by contract end or by payment date, optionally of one cost centre
// and one person, into a PDF shown in the viewer or on the printer.
#include "reports/eseti_lista.hpp"
#include "ui/screen.hpp"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ber::ui {

class DatumMezo;
class EmployeeGrid;

class EsetiListakScreen : public Screen {
    Q_OBJECT
public:
    explicit EsetiListakScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    void elenged() override;
    QString cim() const override { return "ESETI LISTÁK"; }

    // What "Lista készítése" lists with the boxes as they are; nullopt (the
    // box to fix focused) when a date is missing or wrong.
    std::optional<reports::EsetiListaSzuro> szuro();

private:
    void lista();

    DatumMezo* kezdo_;
    DatumMezo* veg_;
    QCheckBox* szerzodes_szerint_;
    QCheckBox* kifizetes_szerint_;
    EmployeeGrid* racs_;
    QComboBox* koltseghely_;
    QCheckBox* egy_dolgozo_;
    QCheckBox* nyomtatas_;
    QPushButton* keszites_;
    QPushButton* kilepes_;
};

}  // namespace ber::ui
