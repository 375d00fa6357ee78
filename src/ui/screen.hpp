#pragma once
// A screen of the main window. The menu shows one screen at a time; showing
// it calls megnyit(), which reloads everything from the engine and resets
// the inputs, as opening the screen from the menu does.
#include <QWidget>
#include <functional>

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

protected:
    shell::EmployerContext& ctx() { return *app_.ctx; }
    store::DataDir& dir() { return *app_.ctx->data; }
    QtMessenger& msg() { return *app_.msg; }
    // Runs an engine operation; a refusal or any other error shows its
    // message in a box and returns false (the screen's data stay as they were).
    bool futtat(const std::function<void()>& f);

    AppState& app_;
};

}  // namespace ber::ui
