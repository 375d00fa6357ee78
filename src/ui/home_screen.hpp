#pragma once
// The home screen of an open employer: its name and tax number, the months
// of the year with a stored payroll (head count, gross, net to pay) and
// buttons for the everyday jobs. Shown after the start, after choosing an
// employer and whenever a screen is left.
#include <QMap>
#include <functional>

#include "ui/screen.hpp"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ber::ui {

class HomeScreen : public Screen {
    Q_OBJECT
public:
    explicit HomeScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Kezdőlap"; }
    QTableWidget* honapok() const { return honapok_; }
    // The job buttons follow whether their menu command is available.
    void elerheto(const std::function<bool(const QString&)>& engedelyezett);

signals:
    // A button of an everyday job: the menu command's path
    // ("Kifizetések/Bérszámfejtés").
    void parancs(const QString& utvonal);

private:
    QLabel* ceg_;
    QLabel* adatok_;
    QTableWidget* honapok_;
    QMap<QString, QPushButton*> gombok_;  // by menu path
};

}  // namespace ber::ui
