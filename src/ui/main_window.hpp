#pragma once
// The main window "Bér": the whole main menu, one screen visible at a time
// (the home screen while an employer is open and no other is chosen), the
// employer choice, the status line, the abnormal-exit marker and the
// orderly exit.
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
class HomeScreen;
class KarbantartasParancsok;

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
    // Leaves the shown screen for the home screen (the empty window when
    // no employer is open); false when the user stays to keep typed changes.
    bool kezdolap();
    // Opens a screen from the menu (after asking about typed changes on
    // the one shown).
    void mutat(Screen* s);
    // Opens an employer's data (as a double click in the list does).
    bool ceg_megnyitas(const std::filesystem::path& dir);

    AppState& app() { return app_; }
    // The menu command of a path like "Karbantartás/Cégváltás".
    QAction* parancs(const QString& path) const { return parancsok_.value(path); }
    Screen* kepernyo(const QString& cim) const;
    QWidget* aktualis() const;
    EmployerListScreen* ceglista() const { return ceglista_; }
    HomeScreen* kezdo() const { return kezdo_; }
    // The status line: the employer, the payroll month, the last action.
    QString allapotsor() const;
    QLabel* irasvedett_jelzes() const { return csak_olvas_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void menu_epites();
    // The payment screen's new person is entered on the employee screen,
    // which returns to the payment after the save.
    void eseti_uj_szemely();
    void dolgozo_lista(bool nyomtatora);
    void eves_osszesito(bool nyomtatora);
    void cegvaltas();
    void visszatoltes();
    void program_info();
    QAction* menupont(QMenu* m, const QString& path, const QString& text, Screen* s = nullptr);
    // The screen shown, when it is one of the menu's (or the home screen).
    Screen* aktualis_kepernyo() const;
    // Menu items that need an open employer follow whether one is open.
    void menuk_frissitese();
    void allapot_frissites();
    void utolso_muvelet(const QString& szoveg);

    AppState app_;
    QtMessenger messenger_;
    QStackedWidget* stack_;
    QWidget* ures_;
    QLabel* cim_;
    QLabel* csak_olvas_;
    QLabel* allapot_ceg_;
    QLabel* allapot_honap_;
    QLabel* allapot_muvelet_;
    EmployerListScreen* ceglista_;
    HomeScreen* kezdo_;
    std::vector<QAction*> cegfuggo_;  // enabled only while an employer is open
    std::vector<Screen*> kepernyok_;
    QMap<QString, QAction*> parancsok_;
    bool kilepes_kesz_ = false;
    std::unique_ptr<shell::FutasJelzo> jelzo_;  // the abnormal-exit marker, held while running
    KarbantartasParancsok* karbantartas_ = nullptr;  // the "Egyéb" menu's maintenance commands
};

}  // namespace ber::ui
