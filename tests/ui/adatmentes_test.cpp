// The maintenance menu items: the data check's error list, the backup (its
// message comes only once the archive exists), the restore (asks, replaces
// the data, opens the employer again) and the automatic backup at exit.
#include <QTableWidget>
#include <QtTest>

#include "maintenance/mentes.hpp"
#include "maintenance/zip_archivum.hpp"
#include "store/data_dir.hpp"
#include "ui/visszatoltes_dialog.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

// The name depends on the date alone, so both exits in the last test look at the same file.
fs::path mai_archiv(const test::Munkakonyvtar& m) {
    return m.ceg / fs::u8path("mentés") / maintenance::archiv_nev(store::today());
}

// Answers the next message box with OK, noting whether `fajl` existed when
// the box was shown.
void valasz_es_megnez(const fs::path& fajl, bool& latta, int probak = 200) {
    // To be called before the action is triggered: a modal box blocks the caller, and this timer
    // fires inside the box's own event loop. `latta` is held by reference and must outlive the
    // timer. 200 tries at 10 ms wait about two seconds, then it gives up silently and the caller's
    // count of boxes fails.
    QTimer::singleShot(10, [fajl, &latta, probak] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            test::dobozok() << box->text();
            // Looked up before the click, because closing the box lets the program go on and the
            // answer would no longer prove the order.
            latta = fs::exists(fajl);
            box->button(QMessageBox::Ok)->click();
        } else if (probak > 0) {
            valasz_es_megnez(fajl, latta, probak - 1);
        }
    });
}

// Picks row `sor` in the restore dialog and presses "Visszatöltés".
void visszatoltes_valasztas(int sor, int probak = 200) {
    // Works like the helper above and must likewise be started before the menu item; the click on
    // the button is what lets the blocked trigger() continue.
    QTimer::singleShot(10, [sor, probak] {
        if (auto* d = qobject_cast<ui::VisszatoltesDialog*>(QApplication::activeModalWidget())) {
            d->lista()->selectRow(sor);
            // BER_KEPEK=DIR: a picture of the dialog for the documentation.
            if (const char* dir = std::getenv("BER_KEPEK")) d->grab().save(QString(dir) + "/adatok_visszatoltese.png");
            test::elem<QPushButton>(d, "visszatoltes_gomb")->click();
        } else if (probak > 0) {
            visszatoltes_valasztas(sor, probak - 1);
        }
    });
}

}  // namespace

class AdatmentesTest : public QObject {
    Q_OBJECT
private slots:
    // The list of box texts is shared by all tests, and each counts from zero.
    void init() { test::dobozok().clear(); }

    void backupMessageComesAfterTheArchiveExists() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        QAction* a = w->parancs("Karbantartás/Adatok mentése");
        QVERIFY(a->isEnabled());
        bool latta = false;
        valasz_es_megnez(mai_archiv(m), latta);
        a->trigger();
        QTRY_COMPARE(test::dobozok().size(), 1);
        QVERIFY2(latta, "the archive existed when the message named it");
        QVERIFY(test::dobozok()[0].startsWith("A mentést a "));
        QVERIFY(test::dobozok()[0].contains("könyvtárban találja"));
        w->close();
    }

    void restoreAsksReplacesAndOpensTheEmployerAgain() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        // One employee is entered before the backup and another after it, so the number of live
        // records, 2 or 1, shows which state the data is in.
        test::felvesz(*w->app().ctx->data, test::havi_beres("Kovács", "Éva", "8000000008"));
        test::valasz();
        w->parancs("Karbantartás/Adatok mentése")->trigger();
        QTRY_COMPARE(test::dobozok().size(), 1);
        test::felvesz(*w->app().ctx->data, test::havi_beres("Később", "Jött", "8111111118"));
        QCOMPARE(w->app().ctx->data->table("szemely.dbf").live().size(), 2u);

        // First "Nem": nothing changes.
        visszatoltes_valasztas(0);
        // Queued in the order of appearance: the dialog's row first, then the answer to the
        // question it leads to.
        test::valasz(QMessageBox::No);
        w->parancs("Karbantartás/Adatok visszatöltése")->trigger();
        QTRY_COMPARE(test::dobozok().size(), 2);
        QVERIFY(test::dobozok()[1].contains("Folytatja?"));
        QCOMPARE(w->app().ctx->data->table("szemely.dbf").live().size(), 2u);

        visszatoltes_valasztas(0);
        test::valaszok({QMessageBox::Yes, QMessageBox::Ok});
        w->parancs("Karbantartás/Adatok visszatöltése")->trigger();
        // Two boxes came before, the backup message and the refused question; this run adds the
        // question again and the closing report, which is therefore entry 3.
        QTRY_COMPARE(test::dobozok().size(), 4);
        QVERIFY(test::dobozok()[3].startsWith("Az adatok visszatöltve"));
        QVERIFY(w->app().open());
        QVERIFY(!w->app().ctx->data->read_only());
        // The table is fetched through the context again, not kept from before, since the restore
        // opens the data anew. The employee added after the backup must be gone.
        QCOMPARE(w->app().ctx->data->table("szemely.dbf").live().size(), 1u);
        w->close();
    }

    void restoreQuestionListsTheFilesItWouldRemove() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        // A backup of the employee table and the configuration only.
        const fs::path zip = m.ceg / fs::u8path("mentés") / "ment260101.zip";
        // No backup has run in this test, so the folder may not exist yet.
        fs::create_directories(zip.parent_path());
        maintenance::zip_iras(zip, {{"szemely.dbf", m.ceg / "szemely.dbf", std::nullopt},
                                    {"ber1.ini", m.ceg / "ber1.ini", std::nullopt}});
        visszatoltes_valasztas(0);
        test::valasz(QMessageBox::No);
        w->parancs("Karbantartás/Adatok visszatöltése")->trigger();
        QTRY_COMPARE(test::dobozok().size(), 1);
        // The archive lacks gyerekek.dbf and tb26.dbf, which the employer's folder has, so the
        // question must name them as files to be deleted. The answer is no, and they must stay.
        const QString kerdes = test::dobozok()[0];
        QVERIFY2(kerdes.contains("törlődő fájlok") && kerdes.contains("gyerekek.dbf") && kerdes.contains("tb26.dbf"),
                 qPrintable(kerdes));
        QVERIFY(fs::exists(m.ceg / "gyerekek.dbf"));
        QVERIFY(w->app().open());
        w->close();
    }

    void dataCheckShowsTheErrorList() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        w->app().pdf_olvaso = "true";  // a viewer that shows nothing and ends
        // The counter is compared with its earlier value, as init() does not reset it.
        const int elotte = test::elonezetek();
        w->parancs("Egyéb/Adatok ellenőrzése")->trigger();
        QCOMPARE(test::elonezetek(), elotte + 1);
        QVERIFY(test::dobozok().isEmpty());
        w->close();
    }

    void exitMakesTheBackupOnceWhenNoneIsRecent() {
        test::Munkakonyvtar m;
        {
            auto w = test::ablak(m.work.path());
            w->close();
            QVERIFY(fs::exists(mai_archiv(m)));
        }
        // A recent archive: the next exit leaves it alone.
        const auto ido = fs::last_write_time(mai_archiv(m));
        // Set back an hour, the archive is still recent, but a rewritten one would carry the
        // present time and be noticed.
        fs::last_write_time(mai_archiv(m), ido - std::chrono::hours(1));
        // Read back from the disk instead of computed, since a file system may store times more
        // coarsely.
        const auto regi = fs::last_write_time(mai_archiv(m));
        auto w = test::ablak(m.work.path());
        w->close();
        QCOMPARE(fs::last_write_time(mai_archiv(m)), regi);
        QVERIFY(test::dobozok().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included
// below.
QTEST_MAIN(AdatmentesTest)
#include "adatmentes_test.moc"
