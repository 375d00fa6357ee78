/*
 * Builds the payroll program's main window and steers what is shown in it: a stack of screens, the
 * menu that opens them, the status line and the one employer that is open. app_ is the shared
 * state: the screens are made with it, and app_.ctx holds the open employer or nothing. A menu
 * command reaches mutat, which asks the shown screen whether it can be left, blanks the window
 * through panelki and then opens the new screen. ceg_megnyitas swaps the employer, and the screens
 * must let go of their data before the old context is destroyed. indulas starts the session after
 * construction, closeEvent ends it.
 */
#include "ui/main_window.hpp"

#include <QAbstractItemView>
#include <QPushButton>
#include <QToolButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/rendszerhiba.hpp"
#include "reports/dolgozo_lista.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/employer_list.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/calendar_screen.hpp"
#include "ui/catalogue_screen.hpp"
#include "ui/commissions_screen.hpp"
#include "ui/employer_list_screen.hpp"
#include "ui/employment_types_screen.hpp"
#include "ui/formatting.hpp"
#include "ui/general_data_screen.hpp"
#include "ui/home_screen.hpp"
#include "ui/ini_editor_screen.hpp"
#include "ui/adatmentes_parancsok.hpp"
#include "ui/karbantartas_parancsok.hpp"
#include "ui/month_picker_screen.hpp"
#include "ui/new_employer_dialog.hpp"
#include "reports/karton.hpp"
#include "ui/declarations/bejelento_screen.hpp"
#include "ui/declarations/nav_export_screen.hpp"
#include "ui/certificates/igazolasok_screen.hpp"
#include "ui/payout/berkarton_screen.hpp"
#include "ui/payout/havi_nyomtatvany_screen.hpp"
#include "ui/payout/ido_lista_screen.hpp"
#include "ui/payout/utalasok_screen.hpp"
#include "ui/occasional/eseti_kifizetes_screen.hpp"
#include "ui/occasional/eseti_kifizetesek_screen.hpp"
#include "ui/occasional/eseti_listak_screen.hpp"
#include "ui/password_dialog.hpp"
#include "ui/payroll_delete_screen.hpp"
#include "ui/payroll_screen.hpp"
#include "ui/person_screen.hpp"
#include "ui/printing.hpp"
#include "ui/sites_screen.hpp"

namespace ber::ui {

namespace fs = std::filesystem;


// The order here matters: app_ is filled before the screens are made with it, the screens are in
// kepernyok_ before anything looks them up by title, and the menu exists before its items are
// first enabled or disabled.
MainWindow::MainWindow(fs::path workdir, QWidget* parent) : QMainWindow(parent), messenger_(this) {
    app_.workdir = std::move(workdir);
    app_.msg = &messenger_;
    setObjectName("fo_ablak");
    setWindowTitle("Bér");
    auto* kozep = new QWidget;
    auto* lay = new QVBoxLayout(kozep);
    csak_olvas_ = new QLabel("A cég adatai csak olvasásra vannak megnyitva: itt semmi sem módosítható és "
                             "menthető (a cég adatait egy másik program vagy gép használja, vagy a könyvtár "
                             "nem írható).");
    csak_olvas_->setObjectName("csak_olvasasra");
    csak_olvas_->setWordWrap(true);
    csak_olvas_->setStyleSheet("QLabel { background: #fff3b0; color: #5a4500; border: 1px solid #d9b800; "
                               "padding: 6px; font-weight: bold; }");
    // Hidden until ceg_megnyitas finds out whether the employer was opened read-only; it sits
    // above the stack, so it stays in view whichever screen is shown.
    csak_olvas_->hide();
    lay->addWidget(csak_olvas_);
    cim_ = new QLabel;
    cim_->setObjectName("kepernyo_cim");
    QFont f = cim_->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    cim_->setFont(f);
    lay->addWidget(cim_);
    stack_ = new QStackedWidget;
    lay->addWidget(stack_, 1);
    setCentralWidget(kozep);

    // A plain widget and not a Screen, so aktualis_kepernyo gives null while it is shown and
    // nobody is asked about typed changes. panelki falls back to it.
    ures_ = new QWidget;
    stack_->addWidget(ures_);
    ceglista_ = new EmployerListScreen;
    stack_->addWidget(ceglista_);
    connect(ceglista_, &EmployerListScreen::valasztva, this, [this](const fs::path& d) { ceg_megnyitas(d); });

    kepernyok_ = {new PayrollScreen(app_),        new PersonScreen(app_),        new CatalogueScreen(app_),
                  new GeneralDataScreen(app_),    new CalendarScreen(app_),      new EmploymentTypesScreen(app_),
                  new SitesScreen(app_),          new CommissionsScreen(app_),   new IniEditorScreen(app_),
                  new PayrollDeleteScreen(app_), new MonthPickerScreen(app_), new EsetiKifizetesScreen(app_),
                  new EsetiKifizetesekScreen(app_), new EsetiListakScreen(app_), new NavExportScreen(app_),
                  new IgazolasokScreen(app_),      new BejelentoScreen(app_)};
    {
        // The printouts of a payroll month; the transfers through their grid.
        using F = HaviNyomtatvanyScreen::Fajta;
        // Kept in a variable because it is used twice: the month choice for the transfers gets it
        // in its constructor, and utalasok_kesz then brings it to the front. It also goes into
        // kepernyok_ like the others, so it is released on a change of employer.
        auto* utalasok = new UtalasokScreen(app_);
        auto* utalas_honap = new HaviNyomtatvanyScreen(app_, F::Utalasok, utalasok);
        connect(utalas_honap, &HaviNyomtatvanyScreen::utalasok_kesz, this, [this, utalasok] { mutat(utalasok); });
        kepernyok_.insert(kepernyok_.end(), {new HaviNyomtatvanyScreen(app_, F::FizetesiJegyzek), utalas_honap,
                                             utalasok, new HaviNyomtatvanyScreen(app_, F::Cimletezo),
                                             new HaviNyomtatvanyScreen(app_, F::HaviOsszesito),
                                             new BerkartonScreen(app_), new IdoListaScreen(app_, false),
                                             new IdoListaScreen(app_, true)});
    }
    kezdo_ = new HomeScreen(app_);
    // The path is looked up when the signal arrives, not now, so this can be connected before
    // menu_epites has filled parancsok_. A disabled command does nothing from the home screen
    // either.
    connect(kezdo_, &HomeScreen::parancs, this, [this](const QString& ut) {
        if (QAction* a = parancs(ut); a && a->isEnabled()) a->trigger();
    });
    stack_->addWidget(kezdo_);
    // Being in kepernyok_ is what gives a screen its place in the stack, its way back to the home
    // screen and its line in the status bar; one left out of the list would have none of these.
    for (auto* s : kepernyok_) {
        stack_->addWidget(s);
        connect(s, &Screen::bezar, this, &MainWindow::kezdolap);
        connect(s, &Screen::allapot, this, &MainWindow::utolso_muvelet);
    }

    // The status line keeps its three parts when a menu shows its tips.
    allapot_ceg_ = new QLabel;
    allapot_ceg_->setObjectName("allapot_ceg");
    allapot_honap_ = new QLabel;
    allapot_honap_->setObjectName("allapot_honap");
    allapot_muvelet_ = new QLabel;
    allapot_muvelet_->setObjectName("allapot_muvelet");
    statusBar()->addPermanentWidget(allapot_ceg_);
    statusBar()->addPermanentWidget(allapot_honap_);
    statusBar()->addPermanentWidget(allapot_muvelet_, 1);

    // Both this and menu_epites find screens by title through kepernyo, so they have to come after
    // kepernyok_ is complete.
    eseti_uj_szemely();
    menu_epites();
    // No employer is open yet, so this turns off the commands that need one.
    menuk_frissitese();
    // Installed on the application, so eventFilter sees the events of dialogs and other windows
    // too and has to sort out its own.
    qApp->installEventFilter(this);
    setMinimumSize(1024, 700);
    resize(1180, 800);
}

// Taken off before the members and child widgets are destroyed, so that no event runs through
// eventFilter while the window is half gone.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

// Goes through the list and returns the first screen whose title is exactly the same, letter case
// included; null when none matches. menupont turns a null into a disabled item, so a changed title
// shows up as a greyed menu entry and not as an error.
Screen* MainWindow::kepernyo(const QString& cim) const {
    for (auto* s : kepernyok_)
        if (s->cim() == cim) return s;
    return nullptr;
}

QWidget* MainWindow::aktualis() const { return stack_->currentWidget(); }

Screen* MainWindow::aktualis_kepernyo() const { return qobject_cast<Screen*>(stack_->currentWidget()); }

// Adds one item and files it under its path, by which parancs finds it later; a path used twice
// would keep only the later item. With a screen the item opens it through mutat and joins
// cegfuggo_. Without one it starts disabled and stays out of cegfuggo_, so opening an employer
// doesn't enable it through that list.
QAction* MainWindow::menupont(QMenu* m, const QString& path, const QString& text, Screen* s) {
    QAction* a = m->addAction(text);
    parancsok_[path] = a;
    if (s) {
        connect(a, &QAction::triggered, this, [this, s] { mutat(s); });
        cegfuggo_.push_back(a);
    } else {
        a->setEnabled(false);  // its screen comes later
        a->setToolTip("Ez a funkció még nem érhető el.");
    }
    return a;
}

// Has to run after each change of app_.ctx, since the items don't follow it by themselves.
// karbantartas_ is null until menu_epites has made it.
void MainWindow::menuk_frissitese() {
    for (QAction* a : cegfuggo_) a->setEnabled(app_.open());
    if (karbantartas_) karbantartas_->menuk_frissitese();
}

void MainWindow::menu_epites() {
    auto* mb = menuBar();
    // The text given here is the screen's own title, which may differ from the menu path beside
    // it: "Összesítők/Utalások" opens "Utalások hónapja", where the month is chosen before the
    // transfers are shown.
    auto kep = [this](const char* cim) { return kepernyo(cim); };

    QMenu* kif = mb->addMenu("&Kifizetések");
    menupont(kif, "Kifizetések/Bérszámfejtés", "&Bérszámfejtés", kep("Bérszámfejtés"))
        ->setShortcut(QKeySequence("Ctrl+B"));
    menupont(kif, "Kifizetések/Eseti kifizetés", "&Eseti kifizetés", kep("ESETI KIFIZETÉS"));

    QMenu* ig = mb->addMenu("&Igazolások");
    menupont(ig, "Igazolások/Bérjegyzék", "Bérjegyzék", kep("Bérjegyzék nyomtatása"));
    menupont(ig, "Igazolások/Eseti kifizetések", "Eseti kifizetések", kep("ESETI KIFIZETÉSEK"));
    menupont(ig, "Igazolások/Kilépési igazolások", "Kilépési igazolások", kep("Igazolások"));
    menupont(ig, "Igazolások/NAV jelentés", "NAV jelentés", kep("NAV jelentések"));
    menupont(ig, "Igazolások/Bejelentő (T1041/T1042E)", "Bejelentő (T1041/T1042E)", kep("Bejelentő"));

    QMenu* ossz = mb->addMenu("Ö&sszesítők");
    menupont(ossz, "Összesítők/Havi összesítő", "Havi összesítő", kep("Havi összesítő"));
    QMenu* eves = ossz->addMenu("Éves összesítő");
    // Two items from one loop, false for the viewer and true for the printer. The lambda must take
    // the flag by value, because the loop variable is gone by the time the item is clicked.
    for (const bool nyomtatora : {false, true}) {
        QAction* a = eves->addAction(nyomtatora ? "Nyomtatóra" : "Képernyőre");
        parancsok_[QString("Összesítők/Éves összesítő/") + (nyomtatora ? "Nyomtatóra" : "Képernyőre")] = a;
        connect(a, &QAction::triggered, this, [this, nyomtatora] { eves_osszesito(nyomtatora); });
        cegfuggo_.push_back(a);
    }
    menupont(ossz, "Összesítők/Kieső napok", "Kieső napok", kep("Kiső napok listái"));
    menupont(ossz, "Összesítők/Eseti listák", "Eseti listák", kep("ESETI LISTÁK"));
    menupont(ossz, "Összesítők/Bérkarton", "Bérkarton", kep("Bérkarton nyomtatása"));
    menupont(ossz, "Összesítők/Fizetési jegyzék", "Fizetési jegyzék", kep("Fizetési jegyzék"));
    menupont(ossz, "Összesítők/Utalások", "Utalások", kep("Utalások hónapja"));
    menupont(ossz, "Összesítők/Címletező", "Címletező", kep("Címletező"));
    menupont(ossz, "Összesítők/Idő összesítő", "Idő összesítő", kep("Időadat lista"));

    QMenu* adat = mb->addMenu("&Adatok");
    menupont(adat, "Adatok/Személyi adatok", "&Személyi adatok", kep("Személyi adatok"))
        ->setShortcut(QKeySequence("Ctrl+D"));
    QMenu* lista = adat->addMenu("Dolgozok listája");
    for (const bool nyomtatora : {false, true}) {
        QAction* a = lista->addAction(nyomtatora ? "Nyomtatóra" : "Képernyőre");
        parancsok_[QString("Adatok/Dolgozok listája/") + (nyomtatora ? "Nyomtatóra" : "Képernyőre")] = a;
        connect(a, &QAction::triggered, this, [this, nyomtatora] { dolgozo_lista(nyomtatora); });
        cegfuggo_.push_back(a);
    }
    menupont(adat, "Adatok/Bérmódosítók", "&Bérmódosítók", kep("Bérmódosítók"));
    menupont(adat, "Adatok/Általános adatok", "Általános &adatok", kep("Általános adatok"));
    menupont(adat, "Adatok/Munkanap módosítások", "&Munkanap módosítások", kep("Munkanap módosítások"));
    menupont(adat, "Adatok/Járulékok módosítása", "&Járulékok módosítása", kep("JÁRULÉKOK"));
    menupont(adat, "Adatok/Telephely/költséghely", "&Telephely/költséghely", kep("Telephely/költséghely"));
    menupont(adat, "Adatok/Jutalékok", "J&utalékok", kep("Jutalékok"));

    QMenu* karb = mb->addMenu("Ka&rbantartás");
    menupont(karb, "Karbantartás/INI szerkesztés", "&INI szerkesztés", kep("INI állomány szerkesztése"));
    menupont(karb, "Karbantartás/Bérszámfejtés törlése", "Bérszámfejtés &törlése", kep("Bérszámfejtés törlése"));
    QAction* ment = karb->addAction("Adatok &mentése");
    parancsok_["Karbantartás/Adatok mentése"] = ment;
    cegfuggo_.push_back(ment);
    connect(ment, &QAction::triggered, this, [this] {
        // kezdolap comes first so that typed changes on the shown screen are settled before the
        // backup; if the user stays on that screen, nothing is saved. The other maintenance
        // commands below use the same guard.
        if (kezdolap()) adatok_mentese(app_);
    });
    QAction* vissza = karb->addAction("Adatok &visszatöltése");
    parancsok_["Karbantartás/Adatok visszatöltése"] = vissza;
    cegfuggo_.push_back(vissza);
    connect(vissza, &QAction::triggered, this, &MainWindow::visszatoltes);
    QAction* ny = karb->addAction("&Nyomtatók");
    parancsok_["Karbantartás/Nyomtatók"] = ny;
    // Not in cegfuggo_, so the printer can be chosen with no employer open; kezdolap returns true
    // in that case as well.
    connect(ny, &QAction::triggered, this, [this] {
        if (kezdolap()) nyomtato_valasztas(app_, this);
    });
    QAction* cv = karb->addAction("&Cégváltás");
    parancsok_["Karbantartás/Cégváltás"] = cv;
    connect(cv, &QAction::triggered, this, &MainWindow::cegvaltas);
    QAction* jv = karb->addAction("&Jelszóváltoztatás");
    parancsok_["Karbantartás/Jelszóváltoztatás"] = jv;
    connect(jv, &QAction::triggered, this, [this] {
        if (kezdolap()) jelszovaltoztatas(this, app_.workdir, messenger_);
    });

    QMenu* egyeb = mb->addMenu("&Egyéb");
    QAction* info = egyeb->addAction("Program infó.");
    parancsok_["Egyéb/Program infó."] = info;
    connect(info, &QAction::triggered, this, &MainWindow::program_info);
    for (const char* p : {"Leírás", "Program frissítés", "2027 évnyitás"}) menupont(egyeb, QString("Egyéb/") + p, p);
    QAction* ell = egyeb->addAction("Adatok ellenőrzése");
    parancsok_["Egyéb/Adatok ellenőrzése"] = ell;
    cegfuggo_.push_back(ell);
    connect(ell, &QAction::triggered, this, [this] {
        if (kezdolap()) adatok_ellenorzese(app_);
    });
    menupont(egyeb, "Egyéb/Távsegítség", "Távsegítség");
    // The callback opens the INI editor by triggering its menu item, so it passes through the same
    // question and the same enabled state as a click in the menu.
    karbantartas_ = new KarbantartasParancsok(app_, this, [this] {
        if (QAction* ini = parancs("Karbantartás/INI szerkesztés"); ini && ini->isEnabled()) ini->trigger();
    });
    // Runs after the items above have been filed in parancsok_, so that their paths can be found
    // from inside the call.
    karbantartas_->bekotes([this](const QString& ut) { return parancs(ut); });

    QAction* ki = mb->addAction("Ki&lépés");
    ki->setShortcut(QKeySequence("Ctrl+Q"));
    parancsok_["Kilépés"] = ki;
    // Goes through close, so leaving by the menu takes the same path through closeEvent as closing
    // the window.
    connect(ki, &QAction::triggered, this, &QWidget::close);
}

// "Éves összesítő": everybody's year by line and month, as a PDF shown in
// the viewer or on the printer.
void MainWindow::eves_osszesito(bool nyomtatora) {
    // The menu item is disabled without an employer, but *app_.ctx is used below and must not be
    // reached when it is empty.
    if (!app_.open()) return;
    try {
        if (nyomtatora) {
            // The status line is changed only when the report returns true; otherwise the previous
            // action stays there.
            if (reports::eves_osszesito_nyomtatas(*app_.ctx, nyomtato_gyar(app_, reports::kBerkartonMunkaCim),
                                                  nyomtato_neve(app_), *app_.msg))
                utolso_muvelet("Éves összesítő nyomtatva");
            return;
        }
        const auto pdf = reports::elonezet_fajl();
        if (reports::eves_osszesito_pdf(*app_.ctx, pdf, *app_.msg)) {
            pdf_mutatasa(app_, pdf);
            utolso_muvelet("Éves összesítő megnyitva");
        }
    } catch (const std::exception& e) {
        // Caught here because this runs as a slot, and Qt doesn't support exceptions leaving a
        // slot into its event loop.
        app_.msg->warning(hiba_szoveg(e));
    }
}

// "Dolgozók listája": the employees' data sheets, three a page, as a PDF
// shown in the viewer or on the printer.
void MainWindow::dolgozo_lista(bool nyomtatora) {
    // Works the same way as eves_osszesito: one branch for the printer, one for a PDF in the
    // viewer, and the status line is set only on success.
    if (!app_.open()) return;
    try {
        if (nyomtatora) {
            if (reports::dolgozo_lista_nyomtatas(*app_.ctx, nyomtato_gyar(app_, reports::kDolgozoListaMunkaCim),
                                                 nyomtato_neve(app_), *app_.msg))
                utolso_muvelet("Dolgozók listája nyomtatva");
            return;
        }
        const auto pdf = reports::elonezet_fajl();
        if (reports::dolgozo_lista_pdf(*app_.ctx, pdf, *app_.msg)) {
            pdf_mutatasa(app_, pdf);
            utolso_muvelet("Dolgozók listája megnyitva");
        }
    } catch (const std::exception& e) {
        app_.msg->warning(hiba_szoveg(e));
    }
}

void MainWindow::eseti_uj_szemely() {
    auto* eseti = qobject_cast<EsetiKifizetesScreen*>(kepernyo("ESETI KIFIZETÉS"));
    auto* szemelyi = qobject_cast<PersonScreen*>(kepernyo("Személyi adatok"));
    // Insert in the payment screen's search box: a new person on the
    // employee screen, in the "eseti" mode.
    connect(eseti, &EsetiKifizetesScreen::uj_szemely_kert, this, [this, szemelyi] {
        mutat(szemelyi);
        // mutat returns nothing, so whether it worked is read from the screen shown. It may have
        // stayed on the payment because of typed changes, or ended on the home screen after an
        // error.
        if (aktualis() != szemelyi) return;
        // Must follow mutat, whose call of panelki clears the mode; set earlier, it would be lost
        // and the save would not lead back to the payment.
        app_.ctx->kepernyo_mod = "eseti";
        szemelyi->uj();
    });
    // Saved in that mode: back to the payment, the person chosen. Queued, so
    // that the employee screen has finished its save first; a save on the
    // way to another screen has left the mode behind.
    connect(
        szemelyi, &PersonScreen::rogzitve, this,
        [this, eseti, szemelyi](std::size_t rekord) {
            // By the time the queued call runs, the employer may be closed or another screen
            // shown, so each condition is checked again. The mode test lets ordinary saves on the
            // employee screen pass without a jump to the payment.
            if (!app_.open() || app_.ctx->kepernyo_mod != "eseti" || aktualis() != szemelyi) return;
            // This clears the "eseti" mode through panelki, so the next save on the employee
            // screen is an ordinary one again. The person is chosen only if the payment screen
            // really came up.
            mutat(eseti);
            if (aktualis() == eseti) eseti->szemely_kivalasztasa(rekord);
        },
        Qt::QueuedConnection);
}

// Asks nothing about typed changes, so a caller that may be leaving an edited screen has to check
// elhagyhato first, as mutat, kezdolap and closeEvent do. It also ends the current mode, so a mode
// has to be set after this call.
void MainWindow::panelki() {
    stack_->setCurrentWidget(ures_);
    cim_->clear();
    if (app_.ctx) app_.ctx->kepernyo_mod.clear();
    allapot_frissites();
}

bool MainWindow::kezdolap() {
    // The home screen has nothing typed to lose and is not asked. On a refusal the window is left
    // exactly as it was.
    if (auto* s = aktualis_kepernyo(); s && s != kezdo_ && !s->elhagyhato()) return false;
    panelki();
    if (!app_.open()) return true;
    try {
        kezdo_->megnyit();
        // The home screen gets a way to ask which commands are enabled, read from the menu items
        // themselves. The menu therefore has to be refreshed before this runs.
        kezdo_->elerheto([this](const QString& ut) {
            const QAction* a = parancs(ut);
            return a && a->isEnabled();
        });
    } catch (const std::exception& e) {
        messenger_.error(hiba_szoveg(e));
        // True means that the previous screen was left, not that the home screen is shown: after
        // an error the window stays empty, yet the caller may go on.
        return true;
    }
    stack_->setCurrentWidget(kezdo_);
    cim_->setText(kezdo_->cim());
    return true;
}

void MainWindow::mutat(Screen* s) {
    if (auto* most = aktualis_kepernyo(); most && most != s && !most->elhagyhato()) return;
    panelki();
    if (!app_.open()) {
        messenger_.warning("Nincs megnyitott cég.");
        return;
    }
    try {
        // Called on both sides of megnyit, so that the write protection also applies to the state
        // in which megnyit leaves the screen.
        s->irasvedelem();
        s->megnyit();
        s->irasvedelem();
    } catch (const Refusal& e) {
        // A Refusal is shown as a warning with its own text, other exceptions as errors worded by
        // hiba_szoveg. In both cases kezdolap follows, which clears any mode that megnyit had set;
        // the empty widget is current then, so it asks nothing.
        messenger_.warning(e.what());
        kezdolap();
        return;
    } catch (const std::exception& e) {
        messenger_.error(hiba_szoveg(e));
        kezdolap();
        return;
    }
    // The screen comes to the front only after megnyit has succeeded; until then the empty widget
    // is shown, so a half-filled screen is not seen.
    stack_->setCurrentWidget(s);
    cim_->setText(s->cim());
    allapot_frissites();
}

void MainWindow::utolso_muvelet(const QString& szoveg) {
    allapot_muvelet_->setText(szoveg);
    allapot_frissites();
}

void MainWindow::allapot_frissites() {
    // The last action is left alone here, so its text remains readable after the employer is
    // closed.
    if (!app_.open()) {
        allapot_ceg_->setText("Nincs megnyitott cég");
        allapot_honap_->clear();
        return;
    }
    const auto& c = *app_.ctx;
    // An employer without a name is shown by the last part of its data directory.
    allapot_ceg_->setText(qs(c.ceg_nev.empty() ? c.adat_konyvtar.filename().string() : c.ceg_nev) +
                          (c.data->read_only() ? " (csak olvasásra)" : ""));
    // The month is kept as text. "03" gives 3 and the label is shown; an empty text gives 0 and
    // "13" gives 13, both outside 1 to 12, so the label is emptied.
    const int h = c.aktualis_honap.empty() ? 0 : std::atoi(c.aktualis_honap.c_str());
    allapot_honap_->setText(h >= 1 && h <= 12 ? "Bérhónap: " + honap_szoveg(c.ev(), h) : QString());
}

QString MainWindow::allapotsor() const {
    QStringList r;
    // Empty parts are skipped with their separator: an employer "X" with no month and the action
    // "Megnyitva" gives "X | Megnyitva".
    for (auto* l : {allapot_ceg_, allapot_honap_, allapot_muvelet_})
        if (!l->text().isEmpty()) r << l->text();
    return r.join(" | ");
}

void MainWindow::program_info() { messenger_.info(ss(karbantartas_->program_info())); }

// Prepares a new context on the side and puts it into app_ only when the files are open. The
// previous employer is closed before that, so after a failure, reported by false, no employer is
// open at all.
bool MainWindow::ceg_megnyitas(const fs::path& dir) {
    auto ctx = std::make_unique<shell::EmployerContext>();
    ctx->munka_konyvtar = app_.workdir;
    ctx->adat_konyvtar = dir;
    ctx->ev_rovid = "26";
    // Read before panelki clears the mode and before the old context is destroyed. Carried over,
    // it is there while file_nyitasok runs, and the closing kezdolap clears it.
    const bool cegvaltaskor = app_.ctx && app_.ctx->kepernyo_mod == "cegvaltas";
    if (cegvaltaskor) ctx->kepernyo_mod = "cegvaltas";
    // Nothing may show the previous employer's tables once they are closed.
    panelki();
    for (auto* s : kepernyok_) s->elenged();
    kezdo_->elenged();
    app_.ctx.reset();  // the previous employer's lock goes first
    // app_.ctx is empty from here until the new one is in place, so the commands that need an
    // employer are off, and stay off if the opening fails.
    menuk_frissitese();
    try {
        try {
            // Tried for writing first. A lock or a file error leads to one more try, read-only,
            // with the same context.
            shell::file_nyitasok(*ctx, messenger_);
        } catch (const store::LockedError& e) {
            messenger_.warning(std::string(e.what()) + "\r\nA cég adatait csak olvasásra nyitom meg.");
            // An exception from this second try is not caught by the handler beside it but by the
            // outer one, which reports it and gives up.
            shell::file_nyitasok(*ctx, messenger_, {.read_only = true});
        } catch (const store::IoError& e) {
            messenger_.warning(std::string(e.what()) +
                               "\r\nA cég könyvtára nem írható; az adatokat csak olvasásra nyitom meg.");
            shell::file_nyitasok(*ctx, messenger_, {.read_only = true});
        }
    } catch (const std::exception& e) {
        messenger_.error(hiba_szoveg(e));
        allapot_frissites();
        return false;
    }
    // Kept in a variable because ctx is moved away below and can't be asked afterwards.
    const bool ro = ctx->data && ctx->data->read_only();
    // The question is put only when files are missing and the data can be written; read-only, the
    // answer is not asked for and the field keeps its initial value.
    if (!ro && !ctx->hianyzo_tablak.empty())
        ctx->hianyzo_tablak_elfogadva = messenger_.ask(
            "Figyelmeztetés", "Jóváhagyja, hogy a program a hiányzó fájlokat üresnek vegye? „Nem” esetén "
                              "bérszámfejtés nem készíthető, amíg a fájlokat vissza nem állítja.");
    setWindowTitle(QString::fromStdString(ctx->ablak_cim) + (ro ? " – csak olvasásra" : ""));
    app_.ctx = std::move(ctx);
    csak_olvas_->setVisible(ro);
    // Before kezdolap, because the home screen takes its available commands from the state of the
    // menu items.
    menuk_frissitese();
    allapot_muvelet_->setText(ro ? "Megnyitva csak olvasásra" : "Megnyitva");
    kezdolap();
    return true;
}

// "Adatok visszatöltése": nothing may show the tables while their files
// are replaced; the employer is opened again afterwards.
void MainWindow::visszatoltes() {
    if (!kezdolap() || !app_.open()) return;
    // The archive is chosen while the employer is still fully open, so a cancelled choice leaves
    // the home screen untouched.
    const auto archiv = visszatoltendo_mentes(app_, this);
    if (!archiv) return;
    panelki();
    for (auto* s : kepernyok_) s->elenged();
    kezdo_->elenged();
    // A copy, because ceg_megnyitas takes the path by reference and destroys the context in which
    // it is stored.
    const fs::path dir = app_.ctx->adat_konyvtar;
    // When nothing was restored, the home screen that was just released has to be opened again.
    if (adatok_visszatoltese(app_, *archiv)) ceg_megnyitas(dir);
    else kezdolap();
}

void MainWindow::cegvaltas() {
    if (!kezdolap()) return;
    panelki();
    // Set after panelki, which would clear it; ceg_megnyitas reads it when an employer is picked.
    // The present employer stays open until then.
    if (app_.ctx) app_.ctx->kepernyo_mod = "cegvaltas";
    stack_->setCurrentWidget(ceglista_);
    cim_->setText("Cégváltás");
}

void MainWindow::indulas() {
    // A marker left behind means an abnormal end; one held by a copy of
    // the program still running means nothing of the kind.
    jelzo_ = std::make_unique<shell::FutasJelzo>(app_.workdir);
    // Only HibasKilepes brings the warning; the other results of the marker start without a
    // message.
    if (jelzo_->indulas() == shell::FutasJelzo::Indulas::HibasKilepes)
        messenger_.warning("Hibás utolsó kilépés. Lehetséges adatsérülés");
    karbantartas_->bezaras_figyelese(jelzo_->indulas());
    // Leftovers of earlier printouts: in the working directory, where they
    // were once written, and the preview folders of runs that died.
    reports::deletetmp(app_.workdir, false);
    reports::elonezet_mappa().regiek_torlese();
    nyomtato_betoltes(app_);
    panelki();
    auto lista = shell::cegbeolvas(app_.workdir);
    QAction* cv = parancs("Karbantartás/Cégváltás");
    // Three ways to start: no employer, one, or several. Switching is enabled only with several,
    // as otherwise there is nothing to choose from.
    if (lista.empty()) {
        // The first start: a new employer, or the working directory itself.
        cv->setEnabled(false);
        NewEmployerDialog d(app_.workdir, messenger_, this);
        if (d.exec() == QDialog::Accepted && d.letrehozott()) {
            ceg_megnyitas(*d.letrehozott());
            // Read again from the disk, because the list taken above was empty and doesn't know
            // the new employer.
            ceglista_->betolt(shell::cegbeolvas(app_.workdir));
        } else {
            ceg_megnyitas(app_.workdir);
        }
    } else if (lista.size() == 1) {
        ceglista_->betolt(lista);
        cv->setEnabled(false);
        ceg_megnyitas(lista.front().directory);
    } else {
        ceglista_->betolt(lista);
        cv->setEnabled(true);
        // Nothing is opened yet; the choice arrives later through valasztva and goes to
        // ceg_megnyitas.
        stack_->setCurrentWidget(ceglista_);
        cim_->setText("Cégválasztás");
    }
    karbantartas_->indulaskori_ellenorzes();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The only point where closing can be refused: past it, the window closes.
    if (auto* s = aktualis_kepernyo(); s && !s->elhagyhato()) {
        e->ignore();
        return;
    }
    // A window closed without being visible skips the backup and the orderly end of the marker,
    // and the flag keeps a second close from repeating them.
    if (isVisible() && !kilepes_kesz_) {
        kilepes_kesz_ = true;
        kilepeskori_mentes(app_);  // once, before the employer's tables are closed
        if (jelzo_) jelzo_->rendes_kilepes();
    }
    panelki();
    // The screens let go first, since what they hold may belong to the context destroyed in the
    // next step.
    for (auto* s : kepernyok_) s->elenged();
    app_.ctx.reset();
    e->accept();
}

bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    // Enter moves to the next field (radio buttons and check boxes too),
    // so that a form is filled from the numeric keypad without reaching for
    // Tab; the INI editor takes it as a new line, a push button is pressed
    // by it and a list or grid opens its item with it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(o);
        // A focused push button of this window is clicked by a plain Enter. True ends the event
        // here, so the button doesn't handle the same key again.
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->window() == this && b->hasFocus() &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            b->click();
            return true;
        }
        // The window test leaves dialogs to their own handling of Enter. The focus test is needed
        // because Qt passes an unhandled key on to the parent widgets, each time through this
        // filter, and only the focused one should react. A widget that wants Enter for itself sets
        // the property "enter_sajat" to true; where it is not set, toBool gives false.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier && w &&
            w->window() == this && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w) &&
            !qobject_cast<QPushButton*>(w) && !qobject_cast<QToolButton*>(w) &&
            !qobject_cast<QAbstractItemView*>(w) && w->focusPolicy() != Qt::NoFocus && w->hasFocus() &&
            !w->property("enter_sajat").toBool()) {
            focusNextChild();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

}  // namespace ber::ui
