// The main window: start-up with one, several and no employers, the
// employer switch, the abnormal-exit marker, the menu and the Enter key.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>
#include <fstream>
#include <functional>

#include "employees/employee_record.hpp"
#include "payroll/payroll_fixture.hpp"
#include "payroll/szamfejtes.hpp"
#include "shell/open_employer.hpp"
#include "shell/password.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/employer_list_screen.hpp"
#include "ui/formatting.hpp"
#include "ui/home_screen.hpp"
#include "ui/password_dialog.hpp"
#include "ui/ini_editor_screen.hpp"
#include "ui/new_employer_dialog.hpp"
#include "ui/nyelv.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

// Works on the employer as the program would, before the window opens.
void cegen(const test::Munkakonyvtar& m, const std::function<void(shell::EmployerContext&, Messenger&)>& munka) {
    // Both paths have to be set before file_nyitasok opens the employer from them. ctx lives only
    // as long as this call, so whatever munka stored is finished and released before the caller
    // builds its window; an employer still held elsewhere would open read-only.
    shell::EmployerContext ctx;
    ctx.munka_konyvtar = m.work.path();
    ctx.adat_konyvtar = m.ceg;
    RecordingMessenger msg(true);
    shell::file_nyitasok(ctx, msg);
    munka(ctx, msg);
}

}  // namespace

// Each slot builds its own temporary directory, so none relies on files of another. The list
// test::dobozok() outlives a slot, which is why a slot that checks it clears it first. Message
// boxes and dialogs are modal and block the call that shows them, so the answer (valasz, valaszok,
// dialogus) is arranged before the action that brings them up, or from a timer that fires inside
// the dialog's own event loop.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The default fixture holds a single employer, so start-up skips the list and there is nothing
    // to switch to.
    void oneEmployerOpensAtOnceAndSwitchingIsDisabled() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        QVERIFY(w->app().open());
        QCOMPARE(w->windowTitle(), QString("bér26 (Próba Kft.)"));
        QVERIFY(!w->parancs("Karbantartás/Cégváltás")->isEnabled());
        // The marker exists for as long as the window runs. Found at the next start, it means that
        // the last run did not end in order; leftoverMarkerWarnsAndTemporaryFilesGo checks that
        // side.
        QVERIFY(std::filesystem::exists(m.work / "befejezes.txt"));
        // Screens of later work are shown but disabled; this work's are enabled.
        QVERIFY(w->parancs("Karbantartás/Adatok mentése")->isEnabled());
        QVERIFY(w->parancs("Igazolások/Kilépési igazolások")->isEnabled());
        QVERIFY(w->parancs("Igazolások/Eseti kifizetések")->isEnabled());
        QVERIFY(w->parancs("Igazolások/Bérjegyzék")->isEnabled());
        QVERIFY(w->parancs("Kifizetések/Bérszámfejtés")->isEnabled());
        // The window object is still alive when the marker is looked for, so it is the closing
        // that has to remove it, not the destructor.
        w->close();
        QVERIFY2(!std::filesystem::exists(m.work / "befejezes.txt"), "an orderly exit removes the marker");
    }

    void severalEmployersShowTheListAndSwitch() {
        test::Munkakonyvtar m("elso", "Első Kft.");
        m.uj_ceg("masodik", "Második Bt.");
        auto w = test::ablak(m.work.path());
        // With two employers start-up opens neither and waits on the list for a choice.
        QVERIFY(!w->app().open());
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(w->ceglista()));
        QListWidget* l = w->ceglista()->lista();
        QCOMPARE(l->count(), 2);
        l->setCurrentRow(1);
        // The signal is emitted by hand in place of a double click or Enter. The current row is
        // set to the same item first, so the choice is unambiguous whichever of the two the
        // receiver reads.
        emit l->itemActivated(l->item(1));
        QVERIFY(w->app().open());
        QCOMPARE(w->windowTitle(), QString("bér26 (Második Bt.)"));
        QVERIFY(w->parancs("Karbantartás/Cégváltás")->isEnabled());
        // Switching leads back to the same list widget, so l stays usable for the second choice
        // below.
        w->parancs("Karbantartás/Cégváltás")->trigger();
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(w->ceglista()));
        l->setCurrentRow(0);
        emit l->itemActivated(l->item(0));
        QCOMPARE(w->windowTitle(), QString("bér26 (Első Kft.)"));
    }

    void leftoverMarkerWarnsAndTemporaryFilesGo() {
        test::Munkakonyvtar m;
        // The marker and the leftovers are laid out before the window is built, since start-up is
        // what looks at them. "x.tmp" and "_123.pdf" have to go, while "marad.pdf", a PDF without
        // the leading underscore, has to stay.
        std::ofstream(m.work / "befejezes.txt") << "start";
        std::ofstream(m.work / "x.tmp") << "1";
        std::ofstream(m.work / "_123.pdf") << "1";
        std::ofstream(m.work / "marad.pdf") << "1";
        test::dobozok().clear();
        // The warning comes up while the window is being built, so its answer is arranged before
        // test::ablak.
        test::valasz();
        auto w = test::ablak(m.work.path());
        QCOMPARE(test::dobozok(), QStringList{"Hibás utolsó kilépés. Lehetséges adatsérülés"});
        QVERIFY(!std::filesystem::exists(m.work / "x.tmp"));
        QVERIFY(!std::filesystem::exists(m.work / "_123.pdf"));
        QVERIFY(std::filesystem::exists(m.work / "marad.pdf"));
    }

    void firstStartOffersANewEmployer() {
        // A bare working directory without any employer; this is what makes start-up offer the
        // dialog for a new one.
        test::TempDir work;
        shell::prepare_workdir(work.path());
        // The dialog runs inside test::ablak below, which does not return until it is closed. The
        // timer is therefore set beforehand and fires in the dialog's own event loop, where the
        // dialog is the active modal widget.
        QTimer::singleShot(50, [] {
            auto* d = qobject_cast<ui::NewEmployerDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->nev->setText("Új Cég Kft.");
            // setText does not emit textEdited, only typing does, so the signal is sent by hand.
            // It makes the dialog propose a directory name: "Új Cég Kft." becomes "uj_ceg_kft", in
            // lower case, without accents or the full stop, blanks turned into underscores.
            emit d->nev->textEdited(d->nev->text());
            QCOMPARE(d->konyvtar->text(), QString("uj_ceg_kft"));
            // The weights 9, 7, 3, 1, 9, 7, 3 on 1234567 give 9+14+9+4+45+42+21 = 144, so the
            // eighth digit has to be 6. Here it is 8; the second attempt below has the 6.
            d->adoszam->setText("12345678-1-12");  // wrong check digit
            test::valasz();
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // The refusal leaves the dialog open with what was typed, so the second attempt
            // corrects the same d instead of looking for a new dialog.
            QTimer::singleShot(400, [d] {
                d->adoszam->setText("12345676-2-41");
                d->varos->setText("Pécs");
                d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
        });
        // No event loop has run since the timer was set, so the list is still cleared before the
        // dialog appears.
        test::dobozok().clear();
        auto w = test::ablak(work.path());
        // Exactly one message: the first attempt was refused and the second went through without
        // another.
        QCOMPARE(test::dobozok(), QStringList{"Hibás cégadószámot adott meg"});
        QVERIFY(w->app().open());
        QCOMPARE(w->app().ctx->adat_konyvtar, work.path() / "uj_ceg_kft");
        QCOMPARE(w->windowTitle(), QString("bér26 (Új Cég Kft.)"));
    }

    // A wrong company tax number only warns: the message appears, yet the text is saved and the
    // editor closes. The entrepreneur's number is treated more strictly, see
    // iniEditorKeepsAnInvalidEntrepreneurTaxNumberOpenAndUnsaved.
    void iniEditorSavesAndWarnsAboutTheTaxNumber() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        auto* ini = qobject_cast<ui::IniEditorScreen*>(w->aktualis());
        QVERIFY(ini);
        QVERIFY(ini->szoveg()->toPlainText().contains("név1=Próba Kft."));
        QString t = ini->szoveg()->toPlainText();
        t.replace("adószám=12345676-2-41", "adószám=12345678-1-12");
        // A second, harmless setting travels with the wrong number; reading it back afterwards
        // proves that the text was saved in spite of the warning.
        ini->szoveg()->setPlainText(t + "\n[BEALLITASOK]\nfiz.ünnep=I");
        test::dobozok().clear();
        test::valasz();
        ini->findChild<QPushButton*>("mentes")->click();
        QCOMPARE(test::dobozok(), QStringList{"Hibás cégadószámot adott meg"});
        QCOMPARE(w->app().ctx->ini().ini_beolvas("[BEALLITASOK]", "fiz.ünnep"), std::string("I"));
        QVERIFY2(w->aktualis() != ini, "without an entrepreneur tax number the editor closes");
    }

    void iniEditorKeepsAValueLongerThanASettingHoldsOpenAndUnsaved() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        auto* ini = qobject_cast<ui::IniEditorScreen*>(w->aktualis());
        QVERIFY(ini);
        // Kept to compare with after the refused save; the stored name must be the same before and
        // after.
        const std::string before = w->app().ctx->ini().ini_beolvas("[CEG ADATOK]", "név1");
        QString t = ini->szoveg()->toPlainText();
        // 81 characters is the shortest value that is too long, one above the limit of 80. The
        // message has to name the setting and both numbers.
        t.replace("név1=Próba Kft.", "név1=" + QString(81, 'N'));
        ini->szoveg()->setPlainText(t);
        test::dobozok().clear();
        test::valasz();
        ini->findChild<QPushButton*>("mentes")->click();
        // The editor stays on the screen, so the text can be shortened instead of typed again.
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(ini));
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok().front().contains("„név1” értéke 81 karakter, de legfeljebb 80"),
                 qPrintable(test::dobozok().front()));
        QCOMPARE(w->app().ctx->ini().ini_beolvas("[CEG ADATOK]", "név1"), before);
    }

    void iniEditorKeepsAnInvalidEntrepreneurTaxNumberOpenAndUnsaved() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        // stays tells that the save is refused: one message, the editor still open, nothing
        // stored. The other cases save without a message. An empty number counts as none given and
        // is accepted.
        const struct {
            const char* ev_adoszam;
            bool stays;
        } cases[] = {
            {"12345678-1-12", true},    // wrong check digit
            {"AAAAAAA0-x-yz", true},    // not digits
            {"12345676-1-12", false},  // valid: saved, editor closed
            {"", false},               // none given: saved, editor closed
        };
        // All cases run in the same window, one after the other, so a round has to replace what an
        // earlier one left in the text.
        for (const auto& c : cases) {
            w->parancs("Karbantartás/INI szerkesztés")->trigger();
            auto* ini = qobject_cast<ui::IniEditorScreen*>(w->aktualis());
            QVERIFY(ini);
            const QString text = ini->szoveg()->toPlainText();
            QString edited = text;
            // Removes the section with the newline before its heading, up to the next "[" or the
            // end of the text. Without this an earlier round's section would stay beside the new
            // one and the value read back could come from either.
            edited.remove(QRegularExpression("\\n\\[EGYENI VALL\\][^\\[]*"));
            // The number is written into "név" as well. That setting has no check digit to
            // satisfy, so reading it back shows whether this round's text reached the file: after
            // the third round it holds "12345676-1-12".
            edited += QString("\n[EGYENI VALL]\nev_adószám=") + c.ev_adoszam + "\nnév=" + c.ev_adoszam;
            ini->szoveg()->setPlainText(edited);
            test::dobozok().clear();
            // An answer is arranged only where a message is expected; the valid cases must show
            // none, which the empty list below checks.
            if (c.stays) test::valasz();
            ini->findChild<QPushButton*>("mentes")->click();
            const std::string stored = w->app().ctx->ini().ini_beolvas("[EGYENI VALL]", "név");
            if (c.stays) {
                QCOMPARE(w->aktualis(), static_cast<QWidget*>(ini));
                QCOMPARE(test::dobozok().size(), 1);
                QVERIFY2(test::dobozok().front().contains("ev_adószám"), qPrintable(test::dobozok().front()));
                QVERIFY2(stored != c.ev_adoszam, "an invalid entrepreneur tax number is not saved");
            } else {
                QVERIFY2(w->aktualis() != ini, c.ev_adoszam);
                QCOMPARE(test::dobozok(), QStringList{});
                QCOMPARE(stored, std::string(c.ev_adoszam));
            }
        }
    }

    // The name of a missing printer is dropped at start-up, and cancelling the choice clears the
    // stored name too, so it cannot come back at the next start.
    void printerChoiceIsStoredAndAPrinterNoLongerInstalledIsNotUsed() {
        test::Munkakonyvtar m;
        // A printer stored earlier that this machine does not have.
        std::ofstream(m.work / "ber1.ini", std::ios::app) << "\r\nnyomtat\xF3=R\xE9gi_nyomtat\xF3\r\n";
        // The setting was appended before this line because the printer is looked up at start-up.
        // The file holds ó as the single byte F3, while the settings are asked for by the ordinary
        // name "nyomtató".
        auto w = test::ablak(m.work.path());
        QCOMPARE(w->app().nyomtato, std::string());
        // "Nyomtatók", cancelled: an empty name is stored (the system default
        // printer at the next start), in both files.
        test::dialogus("", false);
        w->parancs("Karbantartás/Nyomtatók")->trigger();
        // Opened in binary, so that the bytes compared, line ends and the F3 included, are the
        // ones on the disk.
        std::ifstream in(m.work / "ber1.ini", std::ios::binary);
        const std::string ini((std::istreambuf_iterator<char>(in)), {});
        QVERIFY(ini.find("R\xE9gi") == std::string::npos);
        // The key itself has to remain, with nothing between "=" and the line end; a removed line
        // would not do.
        QVERIFY(ini.find("nyomtat\xF3=\r\n") != std::string::npos);
        // The other of the two files is checked through the open employer's settings.
        QCOMPARE(w->app().ctx->ini().ini_beolvas("[BEALLITASOK]", "nyomtató"), std::string());
    }

    void enterMovesToTheNextFieldExceptInTheIniEditor() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        auto* ini = qobject_cast<ui::IniEditorScreen*>(w->aktualis());
        // Keyboard focus exists only in an active window; without the wait the focus checks below
        // could fail on a slow display.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        ini->szoveg()->setFocus();
        ini->szoveg()->setPlainText("a");
        // setPlainText leaves the cursor at the start, where Return would give "\na" instead of
        // "a\n".
        ini->szoveg()->moveCursor(QTextCursor::End);
        QTest::keyClick(ini->szoveg(), Qt::Key_Return);
        QCOMPARE(ini->szoveg()->toPlainText(), QString("a\n"));
        // Return has put a new line into the text and the focus has not moved, unlike in the
        // forms.
        QVERIFY(ini->szoveg()->hasFocus());
    }

    // Enter walks a form to its save button and presses it there; a check
    // box only passes it on.
    void enterWalksTheFormToTheSaveButtonAndPressesIt() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->parancs("Adatok/Általános adatok")->trigger();
        QWidget* s = w->aktualis();
        auto* rogzit = s->findChild<QPushButton*>("rogzit");
        auto* elso = s->findChild<QLineEdit*>("mini_ber");
        elso->setFocus();
        elso->setText("322800");
        // The limit of 100 steps ends the walk if the focus runs in a circle and never reaches the
        // button; the check after the loop then fails instead of the test hanging.
        int lepes = 0;
        while (!rogzit->hasFocus() && lepes++ < 100) {
            QWidget* f = QApplication::focusWidget();
            // Every stop on the way has to be an input box; anything else fails here with its
            // object name.
            QVERIFY2(qobject_cast<QLineEdit*>(f), qPrintable(f->objectName()));
            QTest::keyClick(f, Qt::Key_Return);
        }
        QVERIFY(rogzit->hasFocus());
        // On the button Return no longer moves on but presses it: the data is saved, the status
        // line says so and the home screen comes back.
        QTest::keyClick(rogzit, Qt::Key_Return);
        QVERIFY2(w->allapotsor().contains("Általános adatok rögzítve"), qPrintable(w->allapotsor()));
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(w->kezdo()));

        w->parancs("Igazolások/Bérjegyzék")->trigger();
        auto* nyomtatas = w->aktualis()->findChild<QCheckBox*>();
        QVERIFY(nyomtatas);
        nyomtatas->setFocus();
        // The state is noted first, because Return has to pass the focus on without ticking or
        // clearing the box.
        const bool volt = nyomtatas->isChecked();
        QTest::keyClick(nyomtatas, Qt::Key_Return);
        QVERIFY(!nyomtatas->hasFocus());
        QCOMPARE(nyomtatas->isChecked(), volt);
    }

    void lockedEmployerOpensReadOnlyWithAMessage() {
        test::Munkakonyvtar m;
        // Held until the end of the slot and taken before the window exists, so the window finds
        // the employer locked.
        store::DataDir other(m.ceg);  // another program holds the employer
        test::dobozok().clear();
        // With a single employer the opening, and so the message, happens inside test::ablak; the
        // answer has to be ready by then.
        test::valasz();
        auto w = test::ablak(m.work.path());
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok()[0].contains("csak olvasásra"));
        QVERIFY(w->app().open());
        QVERIFY(w->app().ctx->data->read_only());
        QVERIFY(w->windowTitle().endsWith("csak olvasásra"));
        // A banner and the status line say so; what would change data is
        // disabled or read-only on every screen, and can be read still.
        QVERIFY(w->irasvedett_jelzes()->isVisible());
        QVERIFY(w->irasvedett_jelzes()->text().contains("csak olvasásra"));
        QVERIFY(w->allapotsor().contains("csak olvasásra"));
        w->parancs("Adatok/Általános adatok")->trigger();
        QVERIFY(!w->aktualis()->findChild<QPushButton*>("rogzit")->isEnabled());
        auto* mini = w->aktualis()->findChild<QLineEdit*>("mini_ber");
        // Read-only but not disabled: the value can still be selected and copied.
        QVERIFY(mini->isReadOnly() && mini->isEnabled());
        w->parancs("Kifizetések/Bérszámfejtés")->trigger();
        QVERIFY(!w->aktualis()->findChild<QPushButton*>("rogzites")->isEnabled());
        QVERIFY2(w->aktualis()->findChild<QPushButton*>("mutat")->isEnabled(), "a preview changes nothing");
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        QVERIFY(qobject_cast<ui::IniEditorScreen*>(w->aktualis())->szoveg()->isReadOnly());
    }

    void writableEmployerAfterAReadOnlyOneIsEditableAgain() {
        test::Munkakonyvtar m("elso", "Első Kft.");
        m.uj_ceg("masodik", "Második Bt.");
        // Only the first employer is held. The second stays free, so one window meets both states
        // in turn.
        auto masik = std::make_unique<store::DataDir>(m.work / "elso");  // held by another program
        auto w = test::ablak(m.work.path());
        QListWidget* l = w->ceglista()->lista();
        // Start-up shows just the list here, so the read-only message comes only when the employer
        // is activated, and its answer is arranged after the window is built.
        test::valasz();
        l->setCurrentRow(0);
        emit l->itemActivated(l->item(0));
        QVERIFY(w->app().ctx->data->read_only());
        w->parancs("Adatok/Általános adatok")->trigger();
        QVERIFY(!w->aktualis()->findChild<QPushButton*>("rogzit")->isEnabled());
        // The form was shown read-only for the first employer. After the switch the banner, the
        // save button and the input box must all follow the new one; a state left over from the
        // first would block editing.
        w->parancs("Karbantartás/Cégváltás")->trigger();
        l->setCurrentRow(1);
        emit l->itemActivated(l->item(1));
        QVERIFY(!w->app().ctx->data->read_only());
        QVERIFY(!w->irasvedett_jelzes()->isVisible());
        w->parancs("Adatok/Általános adatok")->trigger();
        QVERIFY(w->aktualis()->findChild<QPushButton*>("rogzit")->isEnabled());
        QVERIFY(!w->aktualis()->findChild<QLineEdit*>("mini_ber")->isReadOnly());
    }

    void homeScreenShowsTheStoredMonthsAndOpensTheEverydayJobs() {
        test::Munkakonyvtar m;
        // The month is stored before the window is built, so the home screen finds it at start-up.
        // The record number returned by employee_add picks the employee whose January is
        // calculated and stored.
        cegen(m, [](shell::EmployerContext& ctx, Messenger& msg) {
            const auto rec = employees::employee_add(*ctx.data, test::Ceg::havi("8000000008", 400000), msg).first;
            payroll::Szamfejtes sz(ctx, msg);
            sz.honap(1);
            sz.megnyitas(rec);
            sz.rogzites();
        });
        auto w = test::ablak(m.work.path());
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(w->kezdo()));
        auto* t = w->kezdo()->honapok();
        // One row for each stored month, and only January was stored.
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(t->item(0, 0)->text(), QString("2026. január"));
        QCOMPARE(t->item(0, 1)->text(), QString("1 fő"));
        QCOMPARE(t->item(0, 2)->text(), ui::forint(400000));
        // The last column is 134000 below the 400000 pay, which is 33.5 % of it: 400000 - 134000 =
        // 266000.
        QCOMPARE(t->item(0, 3)->text(), ui::forint(266000));
        w->kezdo()->findChild<QPushButton*>("kezdo_szemelyi")->click();
        QCOMPARE(qobject_cast<ui::Screen*>(w->aktualis())->cim(), QString("Személyi adatok"));
        // Leaving a screen comes back home.
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        w->aktualis()->findChild<QPushButton*>("kilepes")->click();
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(w->kezdo()));
    }

    void withoutAnEmployerItsMenuItemsAreDisabledAndProgramInfoTells() {
        test::Munkakonyvtar m("elso", "Első Kft.");
        m.uj_ceg("masodik", "Második Bt.");
        auto w = test::ablak(m.work.path());
        // Two employers and none chosen yet: these items work on an employer's data, so they stay
        // disabled until one is open. Program info needs none and stays available.
        for (const char* p : {"Kifizetések/Bérszámfejtés", "Adatok/Személyi adatok", "Adatok/Általános adatok",
                              "Karbantartás/INI szerkesztés", "Igazolások/Bérjegyzék"})
            QVERIFY2(!w->parancs(p)->isEnabled(), p);
        QVERIFY(w->parancs("Egyéb/Program infó.")->isEnabled());
        test::dobozok().clear();
        test::valasz();
        w->parancs("Egyéb/Program infó.")->trigger();
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok()[0].contains("Verzió: "));
        // With no employer open the box names the working directory; once one is open, the check
        // at the end expects the employer's directory.
        QVERIFY(test::dobozok()[0].contains(QString::fromStdString(m.work.path().string())));
        // Enter on the highlighted employer opens it.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QListWidget* l = w->ceglista()->lista();
        l->setFocus();
        l->setCurrentRow(1);
        // A real key press, not an emitted signal: on this list Return has to open the highlighted
        // employer rather than move on as it does in the forms.
        QTest::keyClick(l, Qt::Key_Return);
        QVERIFY(w->app().open());
        QCOMPARE(w->windowTitle(), QString("bér26 (Második Bt.)"));
        QVERIFY(w->parancs("Adatok/Személyi adatok")->isEnabled());
        test::valasz();
        w->parancs("Egyéb/Program infó.")->trigger();
        // The list was not cleared since the first box, so the newest text is the last one.
        QVERIFY(test::dobozok().last().contains(QString::fromStdString((m.work / "masodik").string())));
    }

    // The three ways of leaving a changed screen are tried in turn: its own exit button, another
    // menu item and closing the window. Each asks first, and Mégse leaves everything as it was.
    void typedChangesAreNotLostWithoutAsking() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        w->parancs("Karbantartás/INI szerkesztés")->trigger();
        auto* ini = qobject_cast<ui::IniEditorScreen*>(w->aktualis());
        ini->szoveg()->appendPlainText("[BEALLITASOK]\nfiz.ünnep=I");
        // "Kilépés": Mégse stays with the text; Nem leaves it unsaved.
        test::dobozok().clear();
        test::valasz(QMessageBox::Cancel);
        ini->findChild<QPushButton*>("kilepes")->click();
        QCOMPARE(test::dobozok(), QStringList{"Menti a módosításokat?"});
        QCOMPARE(w->aktualis(), static_cast<QWidget*>(ini));
        QVERIFY(ini->szoveg()->toPlainText().contains("fiz.ünnep=I"));
        // Another screen from the menu asks too; Igen saves first.
        test::valasz(QMessageBox::Yes);
        w->parancs("Adatok/Általános adatok")->trigger();
        // The list still holds the question from "Kilépés", so 2 means that the menu asked exactly
        // once.
        QCOMPARE(test::dobozok().size(), 2);
        QCOMPARE(w->app().ctx->ini().ini_beolvas("[BEALLITASOK]", "fiz.ünnep"), std::string("I"));
        QCOMPARE(qobject_cast<ui::Screen*>(w->aktualis())->cim(), QString("Általános adatok"));
        // The message about the saved file has to survive the change of screen, or the user would
        // not see that Igen saved it.
        QVERIFY2(w->allapotsor().contains("ber1.ini"), qPrintable(w->allapotsor()));
        // Closing the program with a changed box: Mégse keeps it open.
        auto* mini = w->aktualis()->findChild<QLineEdit*>("mini_ber");
        mini->setText("999999");
        test::valasz(QMessageBox::Cancel);
        // close() returns false when the window refuses to close, which is what Mégse must bring
        // about. With Nem it returns true and the typed value is dropped.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        test::valasz(QMessageBox::No);
        QVERIFY(w->close());
    }

    void qtsOwnTextsAreHungarian() {
        // The translation is set up before the box is created, since the buttons get their texts
        // at creation. The box is never shown; only the text of its button is read.
        QVERIFY2(ui::magyar_nyelv(), "Qt's Hungarian translations are installed");
        QMessageBox box(QMessageBox::Question, "Kérdés", "?", QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Mégse"));
        QCOMPARE(QLocale().language(), QLocale::Hungarian);
    }

    // The second window finds the marker of the first, which is still running. That must not count
    // as an abnormal exit, so the only message is the one about read-only opening.
    void aSecondCopyRunningIsNoAbnormalExit() {
        test::Munkakonyvtar m;
        const auto marker = m.work / "befejezes.txt";
        auto first = test::ablak(m.work.path());
        QVERIFY(std::filesystem::exists(marker));
        test::dobozok().clear();
        test::valasz();  // the second copy opens the employer read-only, and says so
        auto second = test::ablak(m.work.path());
        QTRY_COMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok()[0].contains("csak olvasásra"));
        // Closing order matters: the second goes first and must leave the marker, which belongs to
        // the first; only the first one's closing removes it.
        second->close();
        QVERIFY2(std::filesystem::exists(marker), "the running copy keeps its marker");
        first->close();
        QVERIFY(!std::filesystem::exists(marker));
    }

    void missingTableOfAnEmployerWithStaffIsNamedAndAccepted() {
        // Both answers run from scratch in a fresh directory. Either way the employer opens with
        // the table listed as missing; the answer decides only hianyzo_tablak_elfogadva.
        for (const bool igen : {false, true}) {
            test::Munkakonyvtar m;
            cegen(m, [](shell::EmployerContext& ctx, Messenger& msg) {
                employees::DolgozoAdatok d;
                d.adojel = "8000000008";
                d.nev = {"Kiss", "Anna", ""};
                d.alkalmaz = 20;
                d.alapber = "400000";
                d.bertipus = "Havibér";
                d.munkaido = "40";
                d.belepes = Date{2026, 1, 1};
                employees::employee_add(*ctx.data, d, msg);
            });
            // Removed after cegen has released the employer and before the window opens it, so
            // that the window is the one to find it missing, with an employee already stored.
            std::filesystem::remove(m.ceg / "levonaso.dbf");
            test::dobozok().clear();
            // Two boxes follow each other: a notice naming the file, closed with Ok, then the
            // question that the loop variable answers.
            test::valaszok({QMessageBox::Ok, igen ? QMessageBox::Yes : QMessageBox::No});
            auto w = test::ablak(m.work.path());
            QTRY_COMPARE(test::dobozok().size(), 2);
            QVERIFY(test::dobozok()[0].contains("levonaso.dbf"));
            QVERIFY(w->app().open());
            QCOMPARE(w->app().ctx->hianyzo_tablak, std::vector<std::string>{"levonaso.dbf"});
            QCOMPARE(w->app().ctx->hianyzo_tablak_elfogadva, igen);
        }
    }

    void loginThreeWrongEntriesEnd() {
        test::TempDir work;
        shell::jelszo_mentes(work.path(), "titok");
        ui::QtMessenger msg;
        // Wrong, cancelled (counts as wrong, with its message), wrong.
        test::dobozok().clear();
        test::dialogus("rossz");
        // Each entry is arranged from a timer that runs while the login waits for input, so the
        // three attempts follow one another inside the single bejelentkezes call below.
        QTimer::singleShot(300, [] {
            test::dialogus("", false);
            test::valasz();
            QTimer::singleShot(300, [] { test::dialogus("rossz2"); });
        });
        QVERIFY(!ui::bejelentkezes(nullptr, work.path(), msg));
        // Only the cancelled entry brings a message; the two wrong passwords add none to the list.
        QCOMPARE(test::dobozok(), QStringList{"Jelszó megadása kötelező"});
        // The right one at the third attempt, with blanks around it.
        test::dialogus("a");
        QTimer::singleShot(300, [] {
            test::dialogus("b");
            QTimer::singleShot(300, [] { test::dialogus("  titok "); });
        });
        // The three failures above do not carry over: a new call starts with its attempts afresh.
        // "  titok " matches "titok", so blanks around the entry are ignored.
        QVERIFY(ui::bejelentkezes(nullptr, work.path(), msg));
    }

    void loginAcceptsTheOlderScrambledFileOnceAndRewritesIt() {
        test::TempDir work;
        store::atomic_write_file(work / shell::kJelszoFajl,
                                 shell::Encryption("Regi", shell::regi_kulcs(work.path()), true));
        ui::QtMessenger msg;
        test::dialogus("Regi");
        // The file was written in the older form, with a key made from the working directory's
        // path, so the password has to be checked against that form first.
        QVERIFY(ui::bejelentkezes(nullptr, work.path(), msg));
        // rfind with position 0 finds the prefix only at the very start. The login has thus
        // replaced the older content with an Argon2id hash of the password.
        QVERIFY(store::read_file(work / shell::kJelszoFajl).rfind("$argon2id$", 0) == 0);
    }

    void damagedPasswordFileIsReportedAndTheProgramDoesNotStart() {
        test::TempDir work;
        // An Argon2id string cut off in its salt, with no hash after it. It still has the prefix
        // of the current form, yet no password could be checked against it.
        store::atomic_write_file(work / shell::kJelszoFajl, "$argon2id$v=19$m=65536,t=2,p=1$cs");
        ui::QtMessenger msg;
        test::dobozok().clear();
        // Only a message is answered and no password entry is arranged: the login has to stop at
        // the damaged file before it asks for anything.
        test::valasz();
        QVERIFY(!ui::bejelentkezes(nullptr, work.path(), msg));
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok().front().contains("kontrol_sum.bin"), qPrintable(test::dobozok().front()));
        // The password change reports it too, and leaves the file alone.
        test::valasz();
        ui::jelszovaltoztatas(nullptr, work.path(), msg);
        QCOMPARE(test::dobozok().size(), 2);
        // Byte for byte the same, so the attempted change has not overwritten the damaged file
        // with a new password.
        QCOMPARE(store::read_file(work / shell::kJelszoFajl), std::string("$argon2id$v=19$m=65536,t=2,p=1$cs"));
    }

    void passwordChange() {
        test::TempDir work;
        ui::QtMessenger msg;
        test::dobozok().clear();
        // No password yet: new, repeated differently.
        test::dialogus("egy");
        // The second dialog asks for the repetition, and the message about the difference follows
        // it, so both are arranged together.
        QTimer::singleShot(300, [] {
            test::dialogus("kettő");
            test::valasz();
        });
        ui::jelszovaltoztatas(nullptr, work.path(), msg);
        // After the mismatch there must be no password at all, not the first entry.
        QVERIFY(!shell::jelszo_van(work.path()));
        // Equal entries: set.
        test::dialogus("uj");
        QTimer::singleShot(300, [] {
            test::dialogus(" uj ");
            test::valasz();
        });
        ui::jelszovaltoztatas(nullptr, work.path(), msg);
        // One message for each of the two attempts, in order. " uj " counted as equal to "uj", so
        // blanks are cut here as they are at login.
        QCOMPARE(test::dobozok(), (QStringList{"Nem egyeznek a jelszavak", "Jelszó megváltoztatva"}));
        QVERIFY(shell::jelszo_ellenorzes(work.path(), "uj"));
        // A wrong old password ends the change silently.
        test::dialogus("nem ez");
        // Now that a password exists, the old one is asked for first. The wrong entry ends the
        // change there: no dialog for a new password, the count of messages stays at 2 and "uj"
        // remains valid.
        ui::jelszovaltoztatas(nullptr, work.path(), msg);
        QVERIFY(shell::jelszo_ellenorzes(work.path(), "uj"));
        QCOMPARE(test::dobozok().size(), 2);
    }
};

// Creates the QApplication and runs the slots in the order they are declared. The .moc file has to
// be included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
