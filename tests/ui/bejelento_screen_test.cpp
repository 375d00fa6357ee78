// "Bejelentő": a new T1041 recorded for a person of the list (the file in
// the export directory, the register row, the status line), a change whose
// boxes come from the registration chosen, T1042E's boxes, and a refused
// input that leaves the register as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <filesystem>

#include "declarations/bejelento.hpp"
#include "store/dbf_table.hpp"
#include "ui/declarations/bejelento_screen.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

using test::elem;

// The expected file names in both tests spell this number out, so a change here must be made there
// too.
constexpr const char* kAnna = "8123451237";

// Members are destroyed in reverse order, so the window goes before the two directory objects it
// works in.
struct Kornyezet {
    test::Munkakonyvtar m;
    test::TempDir nav;
    std::unique_ptr<ui::MainWindow> w;
    ui::BejelentoScreen* s = nullptr;
    Kornyezet() {
        {
            // The inner block ends this object's life after the commit, before the window opens
            // the same data directory.
            store::DataDir dir(m.ceg);
            test::felvesz(dir, test::havi_beres("Zala", "Zoltán", "8000000008"));
            test::felvesz(dir, test::havi_beres("Kovács", "Anna", kAnna));
            dir.commit();
        }
        w = test::ablak(m.work.path());
        // Set before the screen is opened, so the export files land in a directory of the test's
        // own, where they can be checked.
        w->app().ctx->nav_export_konyvtar = nav.path().string();
        w->parancs("Igazolások/Bejelentő (T1041/T1042E)")->trigger();
        s = qobject_cast<ui::BejelentoScreen*>(w->aktualis());
        if (!s) qFatal("the registration screen did not open");
    }
    // The table may not exist until something is recorded; that counts as zero, which the refusal
    // test relies on.
    std::size_t bejelentesek() const {
        const auto* t = w->app().ctx->data->table_if_exists(declarations::kBejelentoFajl);
        return t ? t->size() : 0;
    }
    // Matches the displayed text of column 0 exactly, so the name is given family name first. A
    // missing person aborts the whole run instead of failing one check.
    void szemely(const QString& nev) {
        auto* racs = elem<ui::EmployeeGrid>(s, "szemelyek");
        for (int i = 0; i < racs->modell()->rowCount(); ++i)
            if (racs->modell()->index(i, 0).data().toString() == nev) {
                racs->tabla()->selectRow(i);
                return;
            }
        qFatal("no such person in the list");
    }
    void valaszt(const char* lista, const QString& szoveg) {
        auto* c = elem<QComboBox>(s, lista);
        const int i = c->findText(szoveg);
        if (i < 0) qFatal("no such item");
        c->setCurrentIndex(i);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand for the screen to react as to a real pick.
        emit c->activated(i);
    }
    void rogzites() { QTest::mouseClick(elem<QPushButton>(s, "rogzites"), Qt::LeftButton); }
};

}  // namespace

// Qt Test runs each test slot separately. Each builds its own Kornyezet, so only the list of
// message boxes is shared between them.
class BejelentoScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Without this, boxes left by an earlier test would break the checks for an empty or exact
    // list.
    void init() { test::dobozok().clear(); }

    void newT1041ThenChangeFromTheChosenRegistration() {
        Kornyezet k;
        QCOMPARE(k.s->cim(), QString("Bejelentő"));
        auto* t1041 = elem<QCheckBox>(k.s, "t1041");
        QCOMPARE(t1041->text(), QString("08E (T1041)"));
        QVERIFY(t1041->isChecked() && !elem<QCheckBox>(k.s, "t1042e")->isChecked());
        QCOMPARE(elem<QComboBox>(k.s, "jelleg")->currentText(), QString("U-Új"));
        QCOMPARE(elem<QComboBox>(k.s, "jogcim")->count(), 33);
        // Export is off while a new registration is being entered; it comes on below, once
        // "V-Változás" is chosen.
        QVERIFY(!elem<QPushButton>(k.s, "export")->isEnabled());
        QVERIFY(elem<ui::EmployeeGrid>(k.s, "szemelyek")->isVisible());

        k.szemely("Kovács Anna");
        k.valaszt("jogcim", "1101 - Munkaviszony");
        elem<QLineEdit>(k.s, "feor")->setText("4112");
        elem<QLineEdit>(k.s, "munkaido")->setText("40");
        elem<ui::DatumMezo>(k.s, "kezdete")->beallit(Date{2026, 5, 4});
        QVERIFY(k.s->modositott());
        k.rogzites();
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join("; ")));
        const fs::path fajl = k.nav.path() / "T1041_8123451237.imp";
        QVERIFY(fs::exists(fajl));
        QCOMPARE(k.bejelentesek(), std::size_t{1});
        // The pointer is used again after the second recording, so the test counts on the table
        // object staying where it is.
        const auto* t = k.w->app().ctx->data->table_if_exists(declarations::kBejelentoFajl);
        const auto r = declarations::BejelentoRekord::olvas(*t, 0);
        QCOMPARE(QString::fromStdString(r.nev), QString("Kovács Anna"));
        // One comparison covers three fields joined: "U" from "U-Új", then "M", then "1101", the
        // code that starts the chosen item.
        QCOMPARE(QString::fromStdString(r.allapot + r.tipus + r.jogv_kod), QString("UM1101"));
        QVERIFY(!k.s->modositott());
        QVERIFY(k.w->allapotsor().contains("rögzítve"));
        QVERIFY(k.w->allapotsor().contains(QString::fromStdString(fajl.string())));
        QVERIFY(elem<QLabel>(k.s, "utolso_fajl")->text().contains(QString::fromStdString(fajl.string())));

        // A change: the register list, the boxes filled from the registration.
        k.valaszt("jelleg", "V-Változás");
        QVERIFY(elem<QTableView>(k.s, "bejelentesek")->isVisible());
        QVERIFY(elem<QPushButton>(k.s, "export")->isEnabled());
        // No row is picked in the register list: the registration just recorded is already the
        // chosen one and fills the boxes.
        QCOMPARE(elem<QComboBox>(k.s, "jogcim")->currentText(), QString("1101 - Munkaviszony"));
        QCOMPARE(elem<QLineEdit>(k.s, "feor")->text(), QString("4112"));
        QCOMPARE(elem<QLineEdit>(k.s, "munkaido")->text(), QString("40"));
        QCOMPARE(elem<ui::DatumMezo>(k.s, "kezdete")->datum(), std::optional<Date>(Date{2026, 5, 4}));
        // Boxes filled by the program must not count as the user's changes.
        QVERIFY(!k.s->modositott());
        elem<QLineEdit>(k.s, "munkaido")->setText("30");
        k.rogzites();
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join("; ")));
        QCOMPARE(k.bejelentesek(), std::size_t{2});
        const auto v = declarations::BejelentoRekord::olvas(*t, 1);
        QCOMPARE(v.allapot, std::string("V"));
        // References count from 1 while olvas takes an index from 0: record 0 is number 1, and the
        // change stored as record 1 is number 2.
        QCOMPARE(v.e_sorszam, 1);
        QCOMPARE(v.munkaido, 30);
        // The new registration is the one chosen now: a further change refers to it.
        QCOMPARE(k.s->dobozok().hivatkozas, 2);
    }

    void t1042eBoxesAndARefusedInputChangesNothing() {
        Kornyezet k;
        QTest::mouseClick(elem<QCheckBox>(k.s, "t1042e"), Qt::LeftButton);
        QVERIFY(!elem<QCheckBox>(k.s, "t1041")->isChecked());
        // T1042E has no use for these boxes; the end date is worked out when recording, as the
        // last check shows.
        QVERIFY(!elem<QLineEdit>(k.s, "feor")->isEnabled());
        QVERIFY(!elem<ui::DatumMezo>(k.s, "vege")->isEnabled());
        QVERIFY(!elem<ui::DatumMezo>(k.s, "ervenyes")->isEnabled());
        auto* jelleg = elem<QComboBox>(k.s, "jelleg");
        QCOMPARE(jelleg->count(), 2);
        QCOMPARE(elem<QComboBox>(k.s, "jogcim")->count(), 4);
        QCOMPARE(elem<QComboBox>(k.s, "jogcim")->currentText(), QString("03-Mezőgazdasági idénymunka"));
        bool felirat = false;
        // The caption is looked up by its text among all labels of the screen, since only the
        // wording matters here.
        for (auto* l : k.s->findChildren<QLabel*>()) felirat = felirat || l->text() == "Munkanapok száma";
        QVERIFY(felirat);

        k.szemely("Kovács Anna");
        // The answer is prepared before the click, because the click returns only after the
        // message box has been dealt with.
        test::valasz();
        k.rogzites();  // no days typed
        QCOMPARE(test::dobozok(), QStringList{"Adja meg munkanapok számát"});
        QCOMPARE(k.bejelentesek(), std::size_t{0});
        QVERIFY(fs::is_empty(k.nav.path()));
        // Asks the window for its focus widget, which does not depend on the window being active
        // on the desktop.
        QCOMPARE(k.w->focusWidget(), static_cast<QWidget*>(elem<QLineEdit>(k.s, "munkaido")));

        // With T1042E the "munkaido" box takes the number of working days, not weekly hours.
        elem<QLineEdit>(k.s, "munkaido")->setText("2");
        elem<ui::DatumMezo>(k.s, "kezdete")->beallit(Date{2026, 5, 4});
        k.rogzites();
        // A count of one also shows that the refused attempt left no row behind.
        QCOMPARE(k.bejelentesek(), std::size_t{1});
        QVERIFY(fs::exists(k.nav.path() / "T1042E_8123451237.imp"));
        const auto* t = k.w->app().ctx->data->table_if_exists(declarations::kBejelentoFajl);
        // The end date was never typed: 4 May plus the 2 days entered gives 6 May.
        QCOMPARE(declarations::BejelentoRekord::olvas(*t, 0).vege, std::optional<Date>(Date{2026, 5, 6}));
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(BejelentoScreenTest)
#include "bejelento_screen_test.moc"
