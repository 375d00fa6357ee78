// The printouts of a payroll month from the "Összesítők" menu: the month
// list, the editable transfer grid with its group totals, and the annual
// summary.
#include <QCheckBox>
#include <QFileDialog>
#include <QRadioButton>
#include <QTableView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

#include "payroll/szamfejtes.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"
#include "ui/employee_grid.hpp"
#include "ui/payout/berkarton_screen.hpp"
#include "ui/payout/havi_nyomtatvany_screen.hpp"
#include "ui/payout/ido_lista_screen.hpp"
#include "ui/payout/utalasok_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

using test::elem;

void felvesz(store::DataDir& dir, const std::string& csaladi, const std::string& adojel, const std::string& szamla) {
    auto d = test::havi_beres(csaladi, "Teszt", adojel);
    d.bankszamla = szamla;
    test::felvesz(dir, d);
}

// Two employees paid into one account (a family's), January stored.
struct Kornyezet {
    test::Munkakonyvtar m;
    std::unique_ptr<ui::MainWindow> w;
    Kornyezet() {
        {
            store::DataDir dir(m.ceg);
            felvesz(dir, "Zala", "8000000008", "11737007-20345671-00000000");
            felvesz(dir, "Aba", "8000000016", "11737007-20345671-00000000");
            dir.commit();
        }
        w = test::ablak(m.work.path());
        w->app().pdf_olvaso = "true";
        RecordingMessenger msg(true);
        payroll::havi_futas(*w->app().ctx, msg, 1);
        test::dobozok().clear();
    }
    template <class S>
    S* nyit(const char* parancs) {
        w->parancs(parancs)->trigger();
        auto* s = qobject_cast<S*>(w->aktualis());
        if (!s) qFatal("the screen did not open: %s", parancs);
        return s;
    }
    int pdfek() const { return test::elonezetek(); }
};

// Chooses `fajl` in the next file dialog.
void fajl_valasztas(const fs::path& fajl, int probak = 400) {
    QTimer::singleShot(10, [fajl, probak] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            d->selectFile(QString::fromStdString(fajl.string()));
            static_cast<QDialog*>(d)->accept();  // the file dialog's own accept, checks included
        } else if (probak > 0) {
            fajl_valasztas(fajl, probak - 1);
        }
    });
}

QStringList oszlop(QTableWidget* t, int c) {
    QStringList l;
    for (int r = 0; r < t->rowCount(); ++r) l << t->item(r, c)->text();
    return l;
}

}  // namespace

class PayoutScreensTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::dobozok().clear(); }

    // The month first ("Válassszon hónapot" without one); then the grid:
    // the two net pays to one account as members with their total, marked
    // and coloured; a member's amount typed in updates the total.
    void transferGridWithGroupTotals() {
        Kornyezet k;
        auto* h = k.nyit<ui::HaviNyomtatvanyScreen>("Összesítők/Utalások");
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(h, "start"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Válassszon hónapot"});
        QVERIFY(!elem<QCheckBox>(h, "nyomtatas")->isVisible());
        elem<QListWidget>(h, "honapok")->setCurrentRow(0);
        QTest::mouseClick(elem<QPushButton>(h, "start"), Qt::LeftButton);
        auto* u = qobject_cast<ui::UtalasokScreen*>(k.w->aktualis());
        QVERIFY(u);
        auto* t = elem<QTableWidget>(u, "utalasok");
        const int ossz = static_cast<int>(oszlop(t, 1).indexOf("Összesen "));
        QVERIFY(ossz >= 2);
        QCOMPARE(t->item(ossz, 0)->text(), QString("Ö"));
        QCOMPARE(t->item(ossz, 2)->text(), QString("11737007-20345671-00000000"));
        QCOMPARE(t->item(ossz, 1)->background().color(), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(t->item(ossz - 1, 0)->text(), QString());
        const qlonglong a = t->item(ossz - 2, 3)->text().toLongLong(), b = t->item(ossz - 1, 3)->text().toLongLong();
        QCOMPARE(t->item(ossz, 3)->text().toLongLong(), a + b);
        QVERIFY(!(t->item(ossz - 1, 1)->flags() & Qt::ItemIsEditable));

        t->item(ossz - 1, 3)->setText("1000");
        QCOMPARE(t->item(ossz, 3)->text().toLongLong(), a + 1000);
        QCOMPARE(u->sorok()[static_cast<std::size_t>(ossz)].osszeg, a + 1000);

        const int elotte = k.pdfek();
        QTest::mouseClick(elem<QPushButton>(u, "kepernyore"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), elotte + 1);
        QVERIFY(test::dobozok().size() == 1);
        QTest::mouseClick(elem<QPushButton>(u, "kilepes"), Qt::LeftButton);
        QVERIFY(k.w->aktualis() != u);
    }

    // "Bankfájl…": a Saturday as the execution day is asked about, naming
    // it; No writes nothing. Yes with "Ékezetek nélkül" writes the file
    // without accents.
    void bankFileAsksAboutTheDayAndWritesWithoutAccents() {
        Kornyezet k;
        k.w->app().ctx->ini().ini_beszur(shell::cfg::kCegAdatok, "bankszámla=", "11773016-11111018-00000000");
        auto* h = k.nyit<ui::HaviNyomtatvanyScreen>("Összesítők/Utalások");
        elem<QListWidget>(h, "honapok")->setCurrentRow(0);
        QTest::mouseClick(elem<QPushButton>(h, "start"), Qt::LeftButton);
        auto* u = qobject_cast<ui::UtalasokScreen*>(k.w->aktualis());
        QVERIFY(u);
        Date szombat = store::today().add_days(1);
        while (szombat.weekday() != 6) szombat = szombat.add_days(1);
        const QString nap = QString::fromStdString(szombat.display());
        // The name the file dialog proposes: a dialog accepted before it takes
        // the chosen name saves under this one, so the test does not hang on
        // that race.
        const fs::path fajl = k.m.work.path() / "utalas_2026_01.xml";

        test::dialogus(nap);
        fajl_valasztas(fajl);
        test::valasz(QMessageBox::No);
        QTest::mouseClick(elem<QPushButton>(u, "bankfajl"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok()[0].startsWith("Az átutalás teljesítési napja, " + nap + ", szombat, nem munkanap."),
                 qPrintable(test::dobozok()[0]));
        QVERIFY(!fs::exists(fajl));

        test::dobozok().clear();
        elem<QCheckBox>(u, "latin")->setChecked(true);
        test::dialogus(nap);
        fajl_valasztas(fajl);
        test::valaszok({QMessageBox::Yes, QMessageBox::Ok});
        QTest::mouseClick(elem<QPushButton>(u, "bankfajl"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 2);
        QVERIFY(test::dobozok()[1].startsWith("Bankfájl elkészült"));
        QVERIFY2(fs::exists(fajl), qPrintable(test::dobozok()[1]));
        const std::string x = store::read_file(fajl);
        QVERIFY(x.find("<Ustrd>Munkaber 2026. januar</Ustrd>") != std::string::npos);
        QVERIFY(x.find("<Nm>Proba Kft.</Nm>") != std::string::npos);
        QVERIFY(x.find("<ReqdExctnDt>" + szombat.iso() + "</ReqdExctnDt>") != std::string::npos);
    }

    // A month not stored: the pay sheet says so; a stored one is shown and
    // listed as done. The annual summary from the menu.
    void paySheetAndAnnualSummary() {
        Kornyezet k;
        auto* h = k.nyit<ui::HaviNyomtatvanyScreen>("Összesítők/Fizetési jegyzék");
        elem<QListWidget>(h, "honapok")->setCurrentRow(1);
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(h, "start"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Február hónapra még nincs bérszámfejtés"});
        const int elotte = k.pdfek();
        elem<QListWidget>(h, "honapok")->setCurrentRow(0);
        QTest::mouseClick(elem<QPushButton>(h, "start"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), elotte + 1);
        QCOMPARE(elem<QListWidget>(h, "elkeszult")->item(0)->text(), QString("Január"));

        k.w->parancs("Összesítők/Éves összesítő/Képernyőre")->trigger();
        QCOMPARE(k.pdfek(), elotte + 2);
    }

    // Wage cards: nobody selected is refused; the two selected in one PDF,
    // or one file each in the employer's "pdf" folder with the year in the
    // name.
    void wageCardsOfTheSelected() {
        Kornyezet k;
        auto* s = k.nyit<ui::BerkartonScreen>("Összesítők/Bérkarton");
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Válasszon dolgozót"});
        auto* t = elem<ui::EmployeeGrid>(s, "dolgozo_racs")->tabla();
        t->selectAll();
        QCOMPARE(s->kijelolt_adojelek(), (std::vector<std::string>{"8000000016", "8000000008"}));  // by name
        const int elotte = k.pdfek();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), elotte + 1);
        elem<QCheckBox>(s, "fajlba")->setChecked(true);
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QVERIFY(fs::exists(k.m.ceg / "pdf" / "8000000008_2026_karton.pdf"));
        QVERIFY(fs::exists(k.m.ceg / "pdf" / "8000000016_2026_karton.pdf"));
        QCOMPARE(test::dobozok().size(), 2);
        QVERIFY(test::dobozok()[1].startsWith("2 bérkarton mentve"));
    }

    // The time data: the grouping only with the detailed list; both lists
    // make a PDF. Lost days of everybody, or of the employee chosen.
    void timeDataAndLostDays() {
        Kornyezet k;
        auto* s = k.nyit<ui::IdoListaScreen>("Összesítők/Idő összesítő");
        QVERIFY(elem<QRadioButton>(s, "reszletes")->isChecked());
        elem<QRadioButton>(s, "eves")->setChecked(true);
        QVERIFY(!elem<QRadioButton>(s, "dolgozonkent")->isEnabled());
        int n = k.pdfek();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), ++n);
        elem<QRadioButton>(s, "reszletes")->setChecked(true);
        QVERIFY(elem<QRadioButton>(s, "dolgozonkent")->isEnabled());
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), ++n);

        auto* l = k.nyit<ui::IdoListaScreen>("Összesítők/Kieső napok");
        auto* racs = elem<ui::EmployeeGrid>(l, "dolgozo_racs");
        QVERIFY(elem<QCheckBox>(l, "minden_dolgozo")->isChecked());
        QVERIFY(!racs->isVisible());
        elem<QCheckBox>(l, "minden_dolgozo")->setChecked(false);
        QVERIFY(racs->isVisible());
        QTest::mouseClick(elem<QPushButton>(l, "start"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), ++n);
        QVERIFY(test::dobozok().isEmpty());
    }
};

QTEST_MAIN(PayoutScreensTest)
#include "payout_screens_test.moc"
