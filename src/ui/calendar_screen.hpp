/*
 * Declares a screen whose widgets are made once in the constructor, reset by megnyit and read by
 * the saving slots.
 */
#pragma once
// The screen "Munkanap módosítások": working-day changes and training days.
#include "ui/screen.hpp"

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;

namespace ber::ui {

class SzamMezo;

class CalendarScreen : public Screen {
    Q_OBJECT
public:
    explicit CalendarScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "Munkanap módosítások"; }

private slots:
    void munkanap_rogzites();
    void honap_valasztas(int index);
    void kepzesi_nap_rogzites();

private:
    void lista_betoltes();

    // Set in the constructor and owned by the Qt parent tree, so nothing here deletes them.
    QListWidget* lista_;
    QDateEdit* datum_;
    QComboBox* fajta_;
    QComboBox* honap_;
    QLabel* honap_cimke_;
    SzamMezo* kepzesi_napok_;
};

}  // namespace ber::ui
