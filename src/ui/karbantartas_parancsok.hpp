#pragma once
// The "Egyéb" menu's maintenance commands of the main window: the manual,
// the update launch, the year opening, remote help, the program
// information; the new-version check at start (beside the window, so that
// a dead server never holds it up); and the updater's request to close.
#include <QObject>
#include <QString>
#include <functional>

#include "shell/run_marker.hpp"
#include "ui/app_state.hpp"

class QAction;
class QThread;
class QWidget;

namespace ber::updater {
class BezarasFigyelo;
}

namespace ber::ui {

class KarbantartasParancsok : public QObject {
    Q_OBJECT
public:
    // `ini_szerkeszto` opens the INI editor (for a missing tax number).
    KarbantartasParancsok(AppState& app, QWidget* ablak, std::function<void()> ini_szerkeszto);
    ~KarbantartasParancsok() override;

    // Takes over the menu items "Egyéb/Leírás", "Egyéb/Program frissítés",
    // "Egyéb/2027 évnyitás" and "Egyéb/Távsegítség".
    void bekotes(const std::function<QAction*(const QString&)>& parancs);
    // "Távsegítség" is enabled while its command is set.
    void menuk_frissitese();

    void leiras();
    void frissites_inditasa();
    void evnyitas();
    void tavsegites();
    QString program_info() const;

    // The new-version check at start, unless switched off or no server is
    // set; the question comes when the answer is there.
    void indulaskori_ellenorzes();
    bool ellenorzes_fut() const;
    // Listens for the updater's request to close the window (not when
    // another copy runs on the working directory: that one listens).
    void bezaras_figyelese(shell::FutasJelzo::Indulas indulas);

private:
    std::string adoszam() const;
    AppState& app_;
    QWidget* ablak_;
    std::function<void()> ini_szerkeszto_;
    QAction* tavsegites_ = nullptr;
    QThread* ellenorzes_ = nullptr;
    updater::BezarasFigyelo* figyelo_ = nullptr;
};

}  // namespace ber::ui
