// "Igazolások": the tick boxes and their tabs, "Számítás" for the person
// highlighted, printing only for the person the figures belong to, another
// person's typed data never printed for the next one, a bad box reported.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <filesystem>

#include "certificates/igazolas.hpp"
#include "payroll/szamfejtes.hpp"
#include "ui/certificates/igazolasok_screen.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;
namespace k = certificates::kulcs;
using certificates::IgazolasFajta;

namespace {

using test::elem;

void felvesz(store::DataDir& dir, const std::string& csaladi, const std::string& adojel) {
    auto d = test::havi_beres(csaladi, "Teszt", adojel);
    d.kilepes = Date{2026, 2, 28};
    test::felvesz(dir, d);
}

// Two leavers ("Aba" first by name), January and February stored. Their
// four quarters before leaving are 2025's, which is not in the directory:
// every "Számítás" says so in a message box.
struct Kornyezet {
    test::Munkakonyvtar m;
    std::unique_ptr<ui::MainWindow> w;
    ui::IgazolasokScreen* s = nullptr;
    Kornyezet() {
        {
            store::DataDir dir(m.ceg);
            felvesz(dir, "Zala", "8000000008");
            felvesz(dir, "Aba", "8000000016");
            dir.commit();
        }
        w = test::ablak(m.work.path());
        w->app().pdf_olvaso = "true";
        RecordingMessenger msg(true);
        payroll::havi_futas(*w->app().ctx, msg, 1);
        payroll::havi_futas(*w->app().ctx, msg, 2);
        test::dobozok().clear();
        w->parancs("Igazolások/Kilépési igazolások")->trigger();
        s = qobject_cast<ui::IgazolasokScreen*>(w->aktualis());
        if (!s) qFatal("the certificate screen did not open");
    }
    QTabWidget* fulek() const { return elem<QTabWidget>(s, "fulek"); }
    QStringList ful_feliratok() const {
        QStringList l;
        for (int i = 0; i < fulek()->count(); ++i) l << fulek()->tabText(i);
        return l;
    }
    void sor(int r) { s->findChild<ui::EmployeeGrid*>("dolgozo_racs")->tabla()->selectRow(r); }
    int pdfek() const { return test::elonezetek(); }
    // "Számítás", answering the boxes it shows with `gombok`.
    void szamitas(std::vector<QMessageBox::StandardButton> gombok = {QMessageBox::Ok}) {
        test::valaszok(std::move(gombok));
        QTest::mouseClick(elem<QPushButton>(s, "szamitas"), Qt::LeftButton);
    }
};

}  // namespace

class CertificatesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::dobozok().clear(); }

    // Each certificate's tick box shows its tab; the employment certificate
    // shows every tab.
    void tickBoxesShowTheirTabs() {
        Kornyezet k;
        QCOMPARE(k.fulek()->count(), 0);
        k.s->jelolo(IgazolasFajta::Munkanelkuli)->setChecked(true);
        k.s->jelolo(IgazolasFajta::Tartozasok)->setChecked(true);
        QCOMPARE(k.ful_feliratok(), (QStringList{"Munkanélküli ig.", "Tartozás igazolása"}));
        k.s->jelolo(IgazolasFajta::Foglalkoztatoi)->setChecked(true);
        QCOMPARE(k.fulek()->count(), 6);
        k.s->jelolo(IgazolasFajta::Foglalkoztatoi)->setChecked(false);
        QCOMPARE(k.ful_feliratok(), (QStringList{"Munkanélküli ig.", "Tartozás igazolása"}));
    }

    // "Számítás" fills the boxes of the person highlighted and shows
    // "Nyomtatás"; another person hides it until computed for them, and
    // the typed debt of the first goes only after asking.
    void computeForTheHighlightedPersonOnly() {
        Kornyezet k;
        auto* nyomtatas = elem<QPushButton>(k.s, "nyomtatas");
        QVERIFY(!nyomtatas->isVisible());
        k.sor(0);  // Aba
        k.szamitas();
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok().front().contains("2025"), qPrintable(test::dobozok().front()));
        QVERIFY(nyomtatas->isVisible());
        // Two months of 300 000.
        QCOMPARE(elem<ui::SzamMezo>(k.s, k::Jovedelem)->szoveg(), std::string("600000"));
        QCOMPARE(elem<QLineEdit>(k.s, k::JarulekVege)->text(), QString("2026.02.28."));

        elem<QLineEdit>(k.s, certificates::tartozas_kulcs(1, k::TartozasJogcim).c_str())->setText("Letiltás");
        k.sor(1);  // Zala
        QVERIFY(!nyomtatas->isVisible());
        test::dobozok().clear();
        k.szamitas({QMessageBox::No});
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok().front().contains("törlődnek"));
        QVERIFY(!nyomtatas->isVisible());
        QCOMPARE(elem<QLineEdit>(k.s, certificates::tartozas_kulcs(1, k::TartozasJogcim).c_str())->text(),
                 QString("Letiltás"));
        k.szamitas({QMessageBox::Yes, QMessageBox::Ok});
        QVERIFY(nyomtatas->isVisible());
        QCOMPARE(elem<QLineEdit>(k.s, certificates::tartozas_kulcs(1, k::TartozasJogcim).c_str())->text(),
                 QString());
    }

    // A bad box stops the printing with a message naming it; corrected, the
    // ticked certificates go into one PDF shown on screen.
    void badBoxStopsPrintingThenOnScreen() {
        Kornyezet k;
        k.sor(0);
        k.szamitas();
        test::dobozok().clear();
        k.s->jelolo(IgazolasFajta::Jarulekok)->setChecked(true);
        elem<QCheckBox>(k.s, "kepernyore")->setChecked(true);
        elem<QLineEdit>(k.s, k::LevontTb)->setText("sok");
        const int elotte = k.pdfek();
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(k.s, "nyomtatas"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok().front().contains("Levont TB járulék"), qPrintable(test::dobozok().front()));
        QCOMPARE(k.pdfek(), elotte);
        elem<QLineEdit>(k.s, k::LevontTb)->setText("111 000");
        QTest::mouseClick(elem<QPushButton>(k.s, "nyomtatas"), Qt::LeftButton);
        QCOMPARE(k.pdfek(), elotte + 1);
        auto a = k.s->adatok();
        QVERIFY(a);
        QCOMPARE(a->egesz(k::LevontTb), 111000);
    }
};

QTEST_MAIN(CertificatesScreenTest)
#include "certificates_screen_test.moc"
