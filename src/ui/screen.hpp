#pragma once
// A screen of the main window. The menu shows one screen at a time; showing
// it calls megnyit(), which reloads everything from the engine and resets
// the inputs, as opening the screen from the menu does.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(AppState& app, QWidget* parent = nullptr);
    virtual void megnyit() = 0;
    // The title shown above the screen.
    virtual QString cim() const = 0;

    // Typed changes not stored yet.
    virtual bool modositott() const { return false; }
    // Stores them as the screen's save button does; false when refused.
    virtual bool mentes() { return true; }
    // Forgets the typed changes (the stored data are shown again).
    virtual void elvetes() {}
    // Before the screen, or the record on it, is left: with typed changes
    // asks "Menti a módosításokat?" — "Igen" stores them (a refusal keeps
    // the user here), "Nem" forgets them, "Mégse" stays. True when it may
    // be left.
    bool elhagyhato();

    // The employer's tables are about to be closed: drop every model and
    // pointer that shows them.
    virtual void elenged() {}

    // Read-only employer: the registered controls that change data are
    // disabled (text boxes only made read-only, so they can still be read
    // and copied); otherwise what it disabled is enabled again. Called
    // before and after megnyit().
    void irasvedelem();

signals:
    // The last action and its result, for the status line.
    void allapot(const QString& szoveg);
    // The screen closes itself (its "Kilépés").
    void bezar();

protected:
    shell::EmployerContext& ctx() { return *app_.ctx; }
    store::DataDir& dir() { return *app_.ctx->data; }
    QtMessenger& msg() { return *app_.msg; }
    // Runs an engine operation; a refusal or any other error shows its
    // message in a box and returns false (the screen's data stay as they were).
    bool futtat(const std::function<void()>& f);

    bool csak_olvasas() const;
    // Controls that change data: a container registers every input and
    // button inside it. The search box and the grids stay outside them.
    void irasi(std::initializer_list<QWidget*> w);
    // For a control a screen enables by its own state: the state, and never
    // in read-only mode.
    bool irhato(bool allapot = true) const { return allapot && !csak_olvasas(); }

    AppState& app_;

private:
    std::vector<QPointer<QWidget>> irasi_;
};

}  // namespace ber::ui
