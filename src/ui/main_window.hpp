#pragma once
// The main window "Bér": the whole main menu, one screen visible at a time,
// the employer choice, the abnormal-exit marker and the orderly exit.
#include <QMainWindow>
#include <QMap>
#include <filesystem>
#include <memory>

#include "shell/run_marker.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"

class QStackedWidget;
class QLabel;

namespace ber::ui {

class Screen;
class EmployerListScreen;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::filesystem::path workdir, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start after the login: the marker "befejezes.txt", the clean-up
    // of leftover temporary files, the employers (none: offer to create
    // one; one: open it; several: the list).
    void indulas();

    // Hides every screen (panelki).
    void panelki();
    // Opens a screen from the menu.
    void mutat(Screen* s);
    // Opens an employer's data (as a double click in the list does).
    bool ceg_megnyitas(const std::filesystem::path& dir);

    AppState& app() { return app_; }
    // The menu command of a path like "Karbantartás/Cégváltás".
    QAction* parancs(const QString& path) const { return parancsok_.value(path); }
    Screen* kepernyo(const QString& cim) const;
    QWidget* aktualis() const;
    EmployerListScreen* ceglista() const { return ceglista_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void menu_epites();
    void cegvaltas();
    QAction* menupont(QMenu* m, const QString& path, const QString& text, Screen* s = nullptr);

    AppState app_;
    QtMessenger messenger_;
    QStackedWidget* stack_;
    QWidget* ures_;
    QLabel* cim_;
    EmployerListScreen* ceglista_;
    std::vector<Screen*> kepernyok_;
    QMap<QString, QAction*> parancsok_;
    bool kilepes_kesz_ = false;
    std::unique_ptr<shell::FutasJelzo> jelzo_;  // the abnormal-exit marker, held while running
};

}  // namespace ber::ui
