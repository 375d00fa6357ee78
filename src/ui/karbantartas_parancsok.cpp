/*
 * Carries out the maintenance menu commands and runs the new-version check on a thread of its own.
 * bekotes ties the menu items to the methods here; the settings come from the working directory,
 * and warnings and questions go through app_.msg. The check started by indulaskori_ellenorzes
 * leaves its answer in a shared result, which a handler reads once the thread has finished; on a
 * yes it goes on to frissites_inditasa, as the menu item does. bezaras_figyelese links the
 * updater's close request to the window.
 */
#include "ui/karbantartas_parancsok.hpp"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include "maintenance/evnyitas.hpp"
#include "maintenance/karbantartas.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"
#include "ui/qt_messenger.hpp"
#include "updater/ellenorzes.hpp"
#include "updater/futo_program.hpp"

namespace ber::ui {

namespace fs = std::filesystem;

namespace {

fs::path program_konyvtar() { return fs::path(QCoreApplication::applicationDirPath().toStdString()); }

// The started program outlives this one, and true means only that it started, not that it
// succeeded. Arguments go as a list, so blanks in paths need no quoting.
bool inditas(const fs::path& program, const std::vector<std::string>& args, const fs::path& munka) {
    QStringList a;
    for (const auto& x : args) a << qs(x);
    return QProcess::startDetached(qs(program.string()), a, qs(munka.string()));
}

}  // namespace

// The window is the QObject parent, so it deletes this object when it is destroyed itself.
KarbantartasParancsok::KarbantartasParancsok(AppState& app, QWidget* ablak, std::function<void()> ini_szerkeszto)
    : QObject(ablak), app_(app), ablak_(ablak), ini_szerkeszto_(std::move(ini_szerkeszto)) {}

KarbantartasParancsok::~KarbantartasParancsok() {
    // The check ends within its timeouts; its answer is no longer asked.
    if (ellenorzes_) {
        // Disconnected first so that the finished handler cannot run on a half-destroyed object;
        // wait() must precede delete because destroying a running QThread aborts the program.
        ellenorzes_->disconnect(this);
        ellenorzes_->wait();
        delete ellenorzes_;
    }
}

void KarbantartasParancsok::bekotes(const std::function<QAction*(const QString&)>& parancs) {
    auto sajat = [&](const QString& ut, void (KarbantartasParancsok::*f)()) {
        QAction* a = parancs(ut);
        // A path with no menu item is skipped; the null also reaches tavsegites_, which
        // menuk_frissitese checks.
        if (!a) return a;
        a->setEnabled(true);
        a->setToolTip({});
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    sajat("Egyéb/Leírás", &KarbantartasParancsok::leiras);
    sajat("Egyéb/Program frissítés", &KarbantartasParancsok::frissites_inditasa);
    sajat("Egyéb/2027 évnyitás", &KarbantartasParancsok::evnyitas);
    tavsegites_ = sajat("Egyéb/Távsegítség", &KarbantartasParancsok::tavsegites);
    // Must come last: sajat enables each item it finds, and this disables remote help again if no
    // command is set.
    menuk_frissitese();
}

void KarbantartasParancsok::menuk_frissitese() {
    if (!tavsegites_) return;
    const bool van = maintenance::tavsegites_parancs(app_.workdir).has_value();
    tavsegites_->setEnabled(van);
    tavsegites_->setToolTip(van ? QString()
                                : "A távsegítség programja nincs beállítva (ber1.ini, [KARBANTARTAS] távsegítség=).");
}

std::string KarbantartasParancsok::adoszam() const {
    if (app_.ctx) return app_.ctx->ceg_adoszam;
    // No employer open: the working directory's own configuration.
    const shell::IniFile ini(store::resolve_case_insensitive(app_.workdir, shell::cfg::kIniFileName));
    std::string a = ini.ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kAdoszam);
    // 12345676-2-41 becomes 12345676241.
    std::erase(a, '-');
    return a;
}

void KarbantartasParancsok::leiras() {
    const auto k = maintenance::kezikonyv(program_konyvtar());
    if (!k) {
        app_.msg->warning("A kézikönyv (kezikonyv.html) nem található a program mellett: " +
                          store::display_path(program_konyvtar()));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(qs(k->string()))))
        app_.msg->warning("A kézikönyv nem nyitható meg: " + store::display_path(*k));
}

void KarbantartasParancsok::frissites_inditasa() {
    const std::string a = adoszam();
    if (!maintenance::frissites_adoszam_rendben(a)) {
        app_.msg->warning(maintenance::kAdoszamNelkulUzenet);
        if (ini_szerkeszto_) ini_szerkeszto_();
        return;
    }
    const auto b = updater::beallitasok_beolvasasa(app_.workdir);
    const fs::path velkor = program_konyvtar() / b.frissito_fajl;
    // The updater asks this window to close when it is ready to replace
    // the program; until then the user may go on.
    if (!inditas(velkor, maintenance::frissito_argumentumok(a, app_.workdir), app_.workdir))
        app_.msg->warning("A frissítő program nem indítható el: " + store::display_path(velkor));
}

void KarbantartasParancsok::evnyitas() {
    maintenance::Evnyitas e;
    e.beallitasok = updater::beallitasok_beolvasasa(app_.workdir);
    e.konyvtarak = {program_konyvtar(), app_.workdir};
    e.kulcs = updater::kiadoi_kulcs();
    e.adoszam = adoszam();
    // The callback holds its own copy of the working directory, so it needs nothing from this
    // object.
    e.inditas = [munka = app_.workdir](const fs::path& p, const std::vector<std::string>& args) {
        return inditas(p, args, munka);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however the method is left, an exception included; override cursors
    // stack, so each set needs one restore.
    struct Visszaallit {
        ~Visszaallit() { QApplication::restoreOverrideCursor(); }
    } visszaallit;
    maintenance::evnyitas(e, *app_.msg);
}

void KarbantartasParancsok::tavsegites() {
    const auto p = maintenance::tavsegites_parancs(app_.workdir);
    if (!p) {
        // The settings hold no command now, though the menu item may still be enabled, so its
        // state is brought up to date.
        menuk_frissitese();
        return;
    }
    if (!app_.msg->ask("Távsegítség", maintenance::tavsegites_kerdes(*p))) return;
    if (!inditas(p->program, p->argumentumok, app_.workdir))
        app_.msg->warning("A távsegítség programja nem indítható el: " + store::display_path(p->program));
}

QString KarbantartasParancsok::program_info() const {
    maintenance::ProgramInfo i;
    i.verzio = BER_VERSION;
    i.forditas = BER_FORDITAS;
    const updater::Konyvtarak k{program_konyvtar(), app_.workdir};
    if (fs::exists(k.program / updater::kVerzioFajl)) i.telepitett = updater::helyi_verzio(k);
    i.program = k.program;
    i.munka = app_.workdir;
    if (app_.open()) {
        i.adat = app_.ctx->adat_konyvtar;
        i.adat_csak_olvasasra = app_.ctx->data->read_only();
    }
    i.keszito = maintenance::keszito(app_.workdir);
    return qs(maintenance::program_info_szoveg(i));
}

bool KarbantartasParancsok::ellenorzes_fut() const { return ellenorzes_ && ellenorzes_->isRunning(); }

void KarbantartasParancsok::indulaskori_ellenorzes() {
    updater::Beallitasok b = updater::beallitasok_beolvasasa(app_.workdir);
    if (!b.indulaskor || b.szerver.empty() || ellenorzes_) return;
    // Short waits: a server that does not answer only delays the answer.
    b.kapcsolodasi_ido = 5;
    b.atviteli_ido = 60;
    const updater::Konyvtarak k{program_konyvtar(), app_.workdir};
    // Shared by worker and handler, so the result lives as long as either needs it. The worker
    // writes, and the handler reads only after finished, so no lock is needed.
    auto eredmeny = std::make_shared<updater::Ellenorzes>();
    ellenorzes_ = QThread::create([b, k, eredmeny] { *eredmeny = updater::ujverzioell(b, k, updater::kiadoi_kulcs()); });
    // With this as context the handler runs in this object's thread, where message boxes are
    // allowed.
    connect(ellenorzes_, &QThread::finished, this, [this, eredmeny] {
        ellenorzes_->deleteLater();
        // Cleared before the message boxes below, so that the destructor cannot meet a thread
        // already due for deletion and ellenorzes_fut turns false.
        ellenorzes_ = nullptr;
        if (eredmeny->frissito_hibas) app_.msg->warning(eredmeny->frissito);
        if (!eredmeny->uj_verzio()) return;  // no information is no question
        if (app_.msg->ask("Program frissítés", updater::frissites_kerdes_szovege(eredmeny->valtozasok)))
            frissites_inditasa();
    });
    ellenorzes_->start();
}

void KarbantartasParancsok::bezaras_figyelese(shell::FutasJelzo::Indulas indulas) {
    if (figyelo_ || indulas == shell::FutasJelzo::Indulas::MasikPeldanyFut) return;
    figyelo_ = new updater::BezarasFigyelo(app_.workdir, this);
    // Queued, so the window closes from the event loop, after the listener's signal has returned.
    connect(figyelo_, &updater::BezarasFigyelo::bezaras_kerve, ablak_, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace ber::ui
