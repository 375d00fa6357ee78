#pragma once
// The month list of the printouts of one payroll month: "Fizetési jegyzék",
// "Utalások", "Címletező" and "Havi összesítő" (one screen class, one
// instance per printout, each under its own menu item). The twelve months;
// "Start" prints the chosen month on the printer when "Nyomtatás" is
// ticked, or shows it as a PDF; the transfers open their editable grid
// first.
#include "ui/screen.hpp"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ber::ui {

class UtalasokScreen;

class HaviNyomtatvanyScreen : public Screen {
    Q_OBJECT
public:
    enum class Fajta { FizetesiJegyzek, Utalasok, Cimletezo, HaviOsszesito };

    HaviNyomtatvanyScreen(AppState& app, Fajta fajta, UtalasokScreen* utalasok = nullptr, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override;

signals:
    // The transfers of the chosen month are ready in their grid.
    void utalasok_kesz();

private:
    void start();

    Fajta fajta_;
    UtalasokScreen* utalasok_;
    QListWidget* honapok_;
    QListWidget* kesz_lista_;
    QCheckBox* nyomtatas_;
    QPushButton* start_;
};

}  // namespace ber::ui
