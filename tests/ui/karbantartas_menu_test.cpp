// The "Egyéb" menu's maintenance items in the main window: the update
// launch without a tax number, remote help by argument vector, the program
// information, and the new-version question at start from a real server.
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>
#include <fstream>

#include "maintenance/karbantartas.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "ui/screen.hpp"
#include "ui_test_support.hpp"
#include "updater/frissito_szerver.hpp"
#include "updater/futo_program.hpp"

#include <future>

using namespace ber;
namespace fs = std::filesystem;

namespace {
// Settings of the working directory's ber1.ini (code page 1250).
void munka_ini(const fs::path& work, const char* szakasz, std::vector<std::pair<std::string, std::string>> ertekek) {
    // Callers give the keys without the "=", which is added here. They fill in the file before
    // opening the window, so that the settings are in place when it starts.
    shell::IniFile ini(work / "ber1.ini");
    for (const auto& [k, v] : ertekek) ini.ini_beszur(szakasz, k + "=", v);
}
}  // namespace

class KarbantartasMenuTest : public QObject {
    Q_OBJECT
private slots:
    void azEgyebMenuPontjai() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        QMenu* egyeb = nullptr;
        // The menu is looked up by its title, in which the "&" of the keyboard shortcut is part of
        // the text.
        for (QAction* a : w->menuBar()->actions())
            if (a->text() == "&Egyéb") egyeb = a->menu();
        QVERIFY(egyeb);
        QStringList pontok;
        // A disabled item gets a suffix, so comparing the texts checks the enabled state too.
        for (QAction* a : egyeb->actions()) pontok << a->text() + (a->isEnabled() ? "" : " (tiltott)");
        // Remote help is not set here; the data check belongs elsewhere.
        QCOMPARE(pontok.mid(0, 4), (QStringList{"Program infó.", "Leírás", "Program frissítés", "2027 évnyitás"}));
        QCOMPARE(pontok.last(), QString("Távsegítség (tiltott)"));
        // Optional screenshot: the variable names the image file, and without it the block is
        // skipped. The wait gives the popup time to be painted before it is grabbed. No check
        // depends on it.
        if (const QByteArray kep = qgetenv("BER_KEPERNYOKEP_MENU"); !kep.isEmpty()) {
            egyeb->popup(w->mapToGlobal(QPoint(300, 30)));
            QTest::qWait(300);
            egyeb->grab().save(QString(kep));
            egyeb->close();
        }
        w->close();
    }

    // The updater's request closes the window in order (the marker goes);
    // with typed changes kept the window stays and the updater gives up.
    void aFrissitoKereseraRendbenBezarul() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        const fs::path munka = m.work.path();
        // Sends the closing request from a second thread while this one keeps processing events.
        // The window lives in this thread, so if the thread simply waited for the result, the
        // window could not react to the request and it would run out of time. Capturing by
        // reference works because the result is collected before the lambda returns.
        auto keres = [&](std::chrono::milliseconds ido) {
            auto f = std::async(std::launch::async, [&] { return updater::program_bezarasa(munka, ido); });
            while (f.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            return f.get();
        };
        QVERIFY(updater::program_fut(munka));
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        auto* ini = w->aktualis()->findChild<QPlainTextEdit*>();
        QVERIFY(ini);
        // Gives the editor an unsaved change, which makes closing ask a question.
        ini->appendPlainText("[BEALLITASOK]");
        test::valasz(QMessageBox::Cancel);  // "Menti a módosításokat?": stays
        // With Cancel the window stays, so the request has to give up after its 1.5 seconds and
        // return false.
        QVERIFY(!keres(std::chrono::milliseconds(1500)));
        QVERIFY(w->isVisible());
        test::dobozok().clear();
        test::valasz(QMessageBox::No);  // discards the change and closes
        // The change is still unsaved after the Cancel, so the question comes again. Ten seconds
        // is an upper limit; the call can return as soon as the window has closed.
        QVERIFY(keres(std::chrono::seconds(10)));
        QVERIFY(!w->isVisible());
        QVERIFY(!fs::exists(munka / "befejezes.txt"));
        QCOMPARE(test::dobozok(), QStringList{"Menti a módosításokat?"});
    }

    void frissitesAdoszamNelkulAzIniSzerkesztotNyitjaMeg() {
        test::Munkakonyvtar m;
        // Goes to the ini file of the company folder, not to that of the working directory which
        // munka_ini writes. The value is not empty, so the test shows that a number this short
        // counts as missing too.
        shell::IniFile(m.ceg / "ber1.ini").ini_beszur(shell::cfg::kCegAdatok, "adószám=", "12345");
        auto w = test::ablak(m.work.path());
        test::dobozok().clear();
        test::valasz();
        w->parancs("Egyéb/Program frissítés")->trigger();
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok()[0].startsWith("Frissítés előtt kérjük írja be a vállalkozás adószámát és indítsa "
                                              "újra a programot"));
        QVERIFY(test::dobozok()[0].contains("(Karbantartás/INI szerkesztés)"));
        auto* s = qobject_cast<ui::Screen*>(w->aktualis());
        QVERIFY(s);
        QCOMPARE(s->cim(), QString("INI állomány szerkesztése"));
    }

    void tavsegitesArgumentumokkalIndulCsakBeallitva() {
        {
            // Has a folder and window of its own, both gone at the end of the block, to show the
            // item disabled while no command is set.
            test::Munkakonyvtar ures;
            auto w = test::ablak(ures.work.path());
            QVERIFY(!w->parancs("Egyéb/Távsegítség")->isEnabled());
        }
        test::Munkakonyvtar m;
        const fs::path szkript = m.work / "segito.sh";
        // The script writes each argument it receives, followed by "|", to the file "indult", so
        // both its start and its exact arguments can be checked. The temporary stream is closed at
        // the end of the statement, before the script is made executable and run.
        std::ofstream(szkript) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (m.work / "indult").string() << "\"\n";
        fs::permissions(szkript, fs::perms::owner_all);
        munka_ini(m.work.path(), "[KARBANTARTAS]", {{"távsegítség", szkript.string() + " -id \"két szó\" ;nem_parancs"}});
        auto w = test::ablak(m.work.path());
        QVERIFY(w->parancs("Egyéb/Távsegítség")->isEnabled());
        // Asked first, naming what runs; "No" starts nothing.
        test::dobozok().clear();
        test::valasz(QMessageBox::No);
        w->parancs("Egyéb/Távsegítség")->trigger();
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok()[0].contains(QString::fromStdString(szkript.string()) + " -id \"két szó\" ;nem_parancs"));
        QVERIFY(test::dobozok()[0].endsWith("Elindítja?"));
        // That nothing was started can be seen only after some time: a script launched in spite of
        // No would have left its file by then.
        QTest::qWait(300);
        QVERIFY(!fs::exists(m.work / "indult"));
        test::valasz(QMessageBox::Yes);
        w->parancs("Egyéb/Távsegítség")->trigger();
        // The log was not cleared after the first question, hence two.
        QCOMPARE(test::dobozok().size(), 2);
        // The script is a separate process, so its file is polled for. The shell creates the file
        // before printf fills it, which is why the content is polled for separately.
        QTRY_VERIFY(fs::exists(m.work / "indult"));
        // Each word one argument, the quoted words one, nothing for a shell.
        QTRY_COMPARE(QString::fromStdString(test::fajl_tartalma(m.work / "indult")), QString("-id|két szó|;nem_parancs|"));
    }

    void programInfoAKeszitoSoraival() {
        test::Munkakonyvtar m;
        munka_ini(m.work.path(), "[KESZITO]",
                  {{"név", "Minta Szoftver Bt."}, {"e-mail", "info@minta.example"}, {"telefon", "+36 1 234 5678"}});
        auto w = test::ablak(m.work.path());
        test::dobozok().clear();
        test::valasz();
        w->parancs("Egyéb/Program infó.")->trigger();
        QCOMPARE(test::dobozok().size(), 1);
        const QString s = test::dobozok()[0];
        // For the version and the build time just the labels are checked, since their values
        // change from build to build; the maker's lines must match the settings.
        for (const char* resz : {"Bérszámfejtő program", "Verzió: ", "Fordítva: ", "Készítő : Minta Szoftver Bt.",
                                 "E-mail : info@minta.example", "Telefon : +36 1 234 5678"})
            QVERIFY2(s.contains(QString::fromUtf8(resz)), resz);
        QVERIFY(s.contains(QString::fromStdString((m.work / "ceg").string())));
    }

    void indulaskorCsakUjabbVerzioratKerdez() {
        test::FrissitoSzerver szerver;
        // Chosen to be higher than the program's own version; the line end must not disturb the
        // comparison.
        szerver.fajl("kovra26.ver", "99.1\r\n");
        szerver.fajl("valtozas.txt", "Új bérjegyzék\r\n");
        const auto b = szerver.beallitasok();
        test::Munkakonyvtar m;
        // The updater counts as present: this test program stands in for it.
        munka_ini(m.work.path(), "[FRISSITES]",
                  {{"szerver", b.szerver},
                   {"felhasználó", b.felhasznalo},
                   {"jelszó", b.jelszo},
                   {"tanúsítvány", b.tanusitvany},
                   {"frissítő", QCoreApplication::applicationName().toStdString()}});
        test::dobozok().clear();
        // The check runs by itself at start, so the answer has to be ready before the window is
        // created.
        test::valasz(QMessageBox::No);
        auto w = test::ablak(m.work.path());
        // The version arrives from the server while events are processed, so the box is waited
        // for, up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(test::dobozok().size(), 1, 20000);
        QVERIFY(test::dobozok()[0].startsWith("A programhoz új frissítés található"));
        QVERIFY(test::dobozok()[0].contains("   Új bérjegyzék"));
        QVERIFY(test::dobozok()[0].endsWith("Frissíti most?"));

        w->close();  // in order: no abnormal-exit warning at the next start
        // The first window is destroyed before another one opens over the same folder.
        w.reset();
        // The same version, or a server that gives no version: no question.
        for (const char* ver : {"00.0", "<html>"}) {
            szerver.fajl("kovra26.ver", ver);
            test::dobozok().clear();
            auto w2 = test::ablak(m.work.path());
            // No answer is queued, as no box may appear. The wait gives the check time to finish,
            // since an empty log right after the start would prove nothing.
            QTest::qWait(1500);
            QVERIFY2(test::dobozok().isEmpty(), ver);
            w2->close();
        }
    }
};

QTEST_MAIN(KarbantartasMenuTest)
#include "karbantartas_menu_test.moc"
