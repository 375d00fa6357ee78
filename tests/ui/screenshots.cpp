// Takes a picture of every screen of the desktop program on an employer's
// working directory: ui_screenshots WORKDIR OUTDIR. Run it under a virtual
// display (scripts/screenshots.sh) to see the screens as a user does.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "employees/scanner.hpp"
#include "store/data_dir.hpp"
#include "ui/fields.hpp"
#include "ui/home_screen.hpp"
#include "ui/main_window.hpp"
#include "ui/nyelv.hpp"
#include "ui/screen.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ber::ui::magyar_nyelv();
    if (argc != 3) {
        std::cerr << "Használat: ui_screenshots MUNKAKÖNYVTÁR KIMENETI_KÖNYVTÁR\n";
        return 2;
    }
    const std::filesystem::path workdir = std::filesystem::absolute(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    ber::ui::MainWindow w(workdir);
    w.resize(1280, 860);
    w.show();
    w.indulas();
    const std::pair<const char*, const char*> kepek[] = {
        {"Kifizetések/Bérszámfejtés", "berszamfejtes"},
        {"Kifizetések/Eseti kifizetés", "eseti_kifizetes"},
        {"Igazolások/Eseti kifizetések", "eseti_kifizetesek"},
        {"Összesítők/Eseti listák", "eseti_listak"},
        {"Adatok/Személyi adatok", "szemelyi_adatok"},
        {"Adatok/Bérmódosítók", "bermodositok"},
        {"Adatok/Általános adatok", "altalanos_adatok"},
        {"Adatok/Munkanap módosítások", "munkanap_modositasok"},
        {"Adatok/Járulékok módosítása", "jarulekok"},
        {"Adatok/Telephely/költséghely", "telephely"},
        {"Adatok/Jutalékok", "jutalekok"},
        {"Karbantartás/INI szerkesztés", "ini_szerkesztes"},
        {"Karbantartás/Bérszámfejtés törlése", "berszamfejtes_torlese"},
        {"Igazolások/Bérjegyzék", "berjegyzek_nyomtatasa"},
        {"Igazolások/NAV jelentés", "nav_jelentes"},
        {"Igazolások/Kilépési igazolások", "kilepesi_igazolasok"},
        {"Igazolások/Bejelentő (T1041/T1042E)", "bejelento"},
        {"Összesítők/Utalások", "utalasok"},
        {"Karbantartás/Cégváltás", "cegvaltas"},
    };
    const auto kivar = [] {
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    };
    const auto ment = [&](QWidget* mit, const QString& nev) {
        const QString file = out + "/" + nev + ".png";
        if (!mit->grab().save(file)) {
            std::cerr << "nem menthető: " << file.toStdString() << "\n";
            return false;
        }
        std::cout << file.toStdString() << "\n";
        return true;
    };
    int hiba = 0;
    // Types into a box of the screen shown, as the user does.
    const auto gepel = [&](const char* doboz, const QString& szoveg) {
        if (auto* e = w.aktualis()->findChild<QLineEdit*>(doboz)) {
            e->selectAll();
            e->insert(szoveg);
        }
    };
    kivar();
    if (!ment(&w, "kezdolap")) ++hiba;
    // The dialogs of Qt itself and of the program, each grabbed as soon as
    // it shows and then closed.
    const auto parbeszed = [&](const QString& nev, const std::function<void()>& nyit) {
        QTimer::singleShot(400, [&, nev] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d) d = QApplication::activePopupWidget();
            if (!d || !ment(d, nev)) ++hiba;
            if (d) d->close();
        });
        nyit();
        kivar();
    };
    parbeszed("program_info", [&] { w.parancs("Egyéb/Program infó.")->trigger(); });
    parbeszed("nyomtato_valasztas", [&] { w.parancs("Karbantartás/Nyomtatók")->trigger(); });
    parbeszed("mentes_kerdes", [&] {
        ber::ui::QtMessenger m(&w);
        m.mentes_kerdes();
    });
    w.parancs("Adatok/Személyi adatok")->trigger();
    kivar();
    if (auto* nev = w.aktualis()->findChild<QLineEdit*>("nev_csaladi")) {
        QMenu* menu = nev->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(nev->mapToGlobal(QPoint(20, 10)));
        kivar();
        if (!ment(menu, "helyi_menu")) ++hiba;
        menu->close();
    }
    if (auto* szul = w.aktualis()->findChild<ber::ui::DatumMezo*>("szul_datum")) {
        szul->naptar();
        kivar();
        if (auto* naptar = szul->findChild<QWidget*>("naptar")) {
            if (!ment(naptar, "naptar")) ++hiba;
            naptar->close();
        }
    }
    // The first person's documents: a contract and a school certificate
    // stored as pictures, then the tab that lists them.
    if (auto* adojel = w.aktualis()->findChild<QLineEdit*>("adojel"); adojel && w.app().open()) {
        QImage lap(600, 800, QImage::Format_RGB888);
        lap.fill(Qt::white);
        const std::string png = ber::employees::dokumentum_bajtok(lap, ber::employees::DokuFormatum::Png, 75);
        for (const auto& [tipus, nev] : {std::pair{1, "Munkaszerződés"}, std::pair{0, "Érettségi bizonyítvány"},
                                         std::pair{2, "Üzemorvosi alkalmassági vélemény"}})
            ber::employees::dokumentum_tarolas(*w.app().ctx->data, adojel->text().toStdString(), tipus, nev,
                                               ber::employees::DokuFormatum::Png, png);
        if (auto* fulek = w.aktualis()->findChild<QTabWidget*>("fulek")) fulek->setCurrentIndex(4);
        kivar();
        if (!ment(&w, "dokumentumok")) ++hiba;
    }
    w.kezdolap();
    for (const auto& [path, nev] : kepek) {
        QAction* a = w.parancs(path);
        if (!a) {
            std::cerr << "nincs ilyen menüpont: " << path << "\n";
            ++hiba;
            continue;
        }
        a->trigger();
        kivar();
        if (std::string(nev) == "berjegyzek_nyomtatasa") {
            // The first stored month, its first two payslips chosen.
            if (auto* h = w.aktualis()->findChild<QListWidget*>("honapok")) h->setCurrentRow(0);
            if (auto* d = w.aktualis()->findChild<QListWidget*>("dolgozok"))
                for (int r = 0; r < std::min(2, d->count()); ++r) d->item(r)->setSelected(true);
            kivar();
        }
        if (std::string(nev) == "bejelento") {
            // A change: the register listed, the boxes filled from its row.
            if (auto* j = w.aktualis()->findChild<QComboBox*>("jelleg")) {
                j->setCurrentIndex(1);
                emit j->activated(1);
            }
            kivar();
        }
        if (std::string(nev) == "nav_jelentes") {
            // The export directory (in the working directory), the monthly
            // declaration ticked and March chosen.
            const std::filesystem::path nav = workdir / "nav";
            std::filesystem::create_directories(nav);
            if (auto* k = w.aktualis()->findChild<QLineEdit*>("nav_export_konyvtar")) {
                k->setText(QString::fromStdString(nav.string()));
                emit k->editingFinished();
            }
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("havi_bevallas")) b->setChecked(true);
            if (auto* h = w.aktualis()->findChild<QListWidget*>("honapok")) h->setCurrentRow(2);
            kivar();
        }
        if (std::string(nev) == "utalasok") {
            // March chosen: the editable grid of its transfers.
            if (auto* h = w.aktualis()->findChild<QListWidget*>("honapok")) h->setCurrentRow(2);
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("start")) b->click();
            kivar();
        }
        if (std::string(nev) == "kilepesi_igazolasok") {
            // The demo's leaver, the job seeker's and the contributions'
            // certificates ticked, computed (its message box answered).
            if (auto* t = w.aktualis()->findChild<QTableView*>()) {
                for (int r = 0; r < t->model()->rowCount(); ++r)
                    if (t->model()->index(r, 0).data().toString().startsWith("Lakatos")) t->selectRow(r);
            }
            for (const char* j : {"jelolo_job-seeker", "jelolo_contributions"})
                if (auto* b = w.aktualis()->findChild<QAbstractButton*>(j)) b->setChecked(true);
            QTimer dobozok;
            QObject::connect(&dobozok, &QTimer::timeout, [] {
                if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) b->accept();
            });
            dobozok.start(100);
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("szamitas")) b->click();
            kivar();
        }
        if (std::string(nev) == "eseti_kifizetes") {
            // A fee typed for the first person in the grid.
            gepel("onallo", "N");
            gepel("brutto", "150000");
            gepel("adomentes_koltseg", "12000");
            gepel("megjegyzes", "Előadói díj, márciusi rendezvény");
            kivar();
        }
        if (!ment(&w, nev)) ++hiba;
        if (std::string(nev) == "nav_jelentes") {
            // After "Start": who was processed, the files written, "Kész".
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("start")) b->click();
            kivar();
            if (!ment(&w, "nav_jelentes_kesz")) ++hiba;
            // The annual certificates of everyone (a message box about
            // whoever was paid nothing this year answered).
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("m30")) b->setChecked(true);
            if (auto* h = w.aktualis()->findChild<QListWidget*>("honapok")) h->selectAll();
            QTimer dobozok;
            QObject::connect(&dobozok, &QTimer::timeout, [] {
                if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) b->accept();
            });
            dobozok.start(100);
            if (auto* b = w.aktualis()->findChild<QAbstractButton*>("start")) b->click();
            kivar();
            if (!ment(&w, "nav_jelentes_m30")) ++hiba;
        }
        if (std::string(nev) == "eseti_kifizetes") {
            // The same as casual work under simplified employment.
            if (auto* m = w.aktualis()->findChild<QComboBox*>("adozas_modja")) m->setCurrentIndex(5);
            if (auto* r = w.aktualis()->findChild<QAbstractButton*>("jelleg_alkalmi")) r->click();
            gepel("brutto", "18000");
            kivar();
            if (!ment(&w, "eseti_kifizetes_egyszerusitett")) ++hiba;
            // Left unstored, as "Nem" to the question about typed changes.
            if (auto* s = qobject_cast<ber::ui::Screen*>(w.aktualis())) s->elvetes();
        }
        if (std::string(nev) == "berszamfejtes") {
            // The preview of the first employee's next month.
            auto* h = w.aktualis()->findChild<QComboBox*>("honap");
            auto* t = w.aktualis()->findChild<QTableView*>("dolgozok");
            auto* mutat = w.aktualis()->findChild<QAbstractButton*>("mutat");
            if (h && t && mutat && t->model()->rowCount() > 0) {
                // A message box on the way is answered and told.
                QTimer dobozok;
                QObject::connect(&dobozok, &QTimer::timeout, [] {
                    if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        std::cerr << b->text().toStdString() << "\n";
                        b->accept();
                    }
                });
                dobozok.start(100);
                h->setCurrentIndex(3);
                emit t->doubleClicked(t->model()->index(0, 0));
                mutat->click();
                kivar();
                if (auto* d = w.findChild<QDialog*>("berjegyzek_elonezet")) {
                    if (!ment(d, "berjegyzek_elonezet")) ++hiba;
                    d->close();
                }
            }
        }
    }
    w.close();

    // A second copy of the program while the employer is in use elsewhere:
    // read-only, with the banner.
    {
        std::filesystem::path ceg;
        for (const auto& e : std::filesystem::directory_iterator(workdir))
            if (e.is_directory() && std::filesystem::exists(e.path() / "szemely.dbf")) ceg = e.path();
        if (!ceg.empty()) {
            ber::store::DataDir masik(ceg);
            ber::ui::MainWindow ro(workdir);
            ro.resize(1280, 860);
            ro.show();
            QTimer dobozok;
            QObject::connect(&dobozok, &QTimer::timeout, [] {
                if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) b->accept();
            });
            dobozok.start(100);
            ro.indulas();
            ro.parancs("Adatok/Személyi adatok")->trigger();
            kivar();
            if (!ment(&ro, "csak_olvasasra")) ++hiba;
            ro.close();
        }
    }
    return hiba == 0 ? 0 : 1;
}
