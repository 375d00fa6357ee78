// The payroll screens: the month and the employee open the month sheet,
// absences and modifiers are added with their refusals, the preview leaves
// the sheet, the store empties it; the deletion screen takes back the last
// stored month.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "employees/standing_modifiers.hpp"
#include "payroll/szamfejtes.hpp"
#include "payroll/tarolt.hpp"
#include "reference/modifier_catalogue.hpp"
#include "ui/formatting.hpp"
#include "ui/payroll_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

template <class T>
T* elem(QWidget* s, const char* nev) {
    auto* w = s->findChild<T*>(nev);
    if (!w) qFatal("missing widget %s", nev);
    return w;
}

QStringList sorok(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

void dupla_katt(QTableView* t, int row) {
    QCoreApplication::processEvents();  // the grid laid out
    const QRect r = t->visualRect(t->model()->index(row, 0));
    // The double-click event alone: the view wants the press before it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

void valaszt(QListWidget* l, const QString& szoveg) {
    const auto talalat = l->findItems(szoveg, Qt::MatchExactly);
    if (talalat.size() != 1) qFatal("no single list entry %s", qPrintable(szoveg));
    l->setCurrentItem(talalat.front());
}

void nap(QComboBox* c, int d) { c->setCurrentIndex(c->findData(d)); }

// A working directory, the main window and one monthly-paid employee in
// payroll since 2026.01.01. (400 000 Ft, 40 hours a week).
struct Kornyezet {
    test::Munkakonyvtar m;
    std::unique_ptr<ui::MainWindow> w = test::ablak(m.work.path());
    std::size_t rec = 0;

    Kornyezet() {
        employees::DolgozoAdatok d;
        d.adojel = "8000000008";
        d.nev = {"Teszt", "Elek", ""};
        d.szul_datum = Date{1980, 5, 5};
        d.neme = "F";
        d.alkalmaz = 20;
        d.alapber = "400000";
        d.bertipus = "Havibér";
        d.munkaido = "40";
        d.belepes = Date{2026, 1, 1};
        d.szabi = "25";
        RecordingMessenger igen(true);
        rec = employees::employee_add(dir(), d, igen).first;
    }
    store::DataDir& dir() { return *w->app().ctx->data; }
    shell::EmployerContext& ctx() { return *w->app().ctx; }
    ui::Screen* kepernyo(const char* menu) {
        w->parancs(menu)->trigger();
        return qobject_cast<ui::Screen*>(w->aktualis());
    }
    int katalogus(const std::string& nev, const std::string& tipus, const std::string& osszeg,
                  const std::string& szazalek = "", std::optional<int> szaz_kod = std::nullopt) {
        reference::CatalogueInput in;
        in.kod = std::nullopt;
        in.megnevezes = nev;
        in.tipus = tipus;
        in.osszeg = osszeg;
        in.szazalek = szazalek;
        in.szaz_kod = szaz_kod;
        return reference::save_catalogue_entry(dir(), in);
    }
    // The employee's months in tb26.dbf.
    QStringList tarolt_honapok() {
        QStringList out;
        const store::DbfTable* tb = dir().table_if_exists(payroll::eves_fajl(2026));
        if (tb)
            for (const auto r : payroll::eves_rekordok(*tb, "8000000008", 1)) out << qs(tb->text(r, "honap"));
        return out;
    }
    static QString qs(const std::string& s) { return QString::fromStdString(s); }
};

}  // namespace

class PayrollScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::dobozok().clear(); }

    void monthAndEmployeeOpenTheSheetAndAbsencesAreChecked() {
        Kornyezet k;
        const int tagdij = k.katalogus("Tagdíj", "00000001", "2500");
        QVERIFY(employees::modifier_add(k.dir(), "8000000008", 1, tagdij));
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        QVERIFY(s);
        auto* honap = elem<QComboBox>(s, "honap");
        auto* tabla = elem<QTableView>(s, "dolgozok");
        auto* tetelek = elem<QListWidget>(s, "tetelek");
        QCOMPARE(honap->currentIndex(), -1);
        QCOMPARE(honap->placeholderText(), QString("Válasszon hónapot"));
        QCOMPARE(elem<QListWidget>(s, "kieso_lista")->item(0)->text(), QString("-3 - Szabadság"));

        // The employee before the month: refused, nothing opens.
        test::valasz();
        dupla_katt(tabla, 0);
        QCOMPARE(test::dobozok(), QStringList{"Először válasszon hónapot"});
        QCOMPARE(tetelek->count(), 0);

        honap->setCurrentIndex(2);  // March: the chosen employee's month opens
        QCOMPARE(elem<QLabel>(s, "dolgozo_neve")->text(), QString("Teszt Elek"));
        QCOMPARE(sorok(tetelek), QStringList{"Tagdíj " + ui::forint(2500) + " Ft."});
        // The absence days offered are the days of March.
        QCOMPARE(elem<QComboBox>(s, "kieso_tol")->count(), 31);

        // 9-13 March 2026 is Monday to Friday: 5 working days of 8 hours.
        auto* kieso = elem<QListWidget>(s, "kieso_lista");
        auto* tol = elem<QComboBox>(s, "kieso_tol");
        auto* ig = elem<QComboBox>(s, "kieso_ig");
        auto* napok = elem<QLineEdit>(s, "kieso_napok");
        auto* orak = elem<QLineEdit>(s, "kieso_orak");
        valaszt(kieso, "-3 - Szabadság");
        nap(tol, 9);
        nap(ig, 13);
        QCOMPARE(napok->text(), QString("5"));
        QCOMPARE(orak->text(), QString("40"));
        napok->setText("4");  // the user's own figure wins
        QCOMPARE(orak->text(), QString("32"));
        napok->setText("5");
        const double idober_napok = s->szamfejtes()->lap().idober_napok();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(tetelek->count(), 2);
        QCOMPARE(tetelek->item(1)->text(), QString("Szabadság /9-13/"));
        QCOMPARE(s->szamfejtes()->lap().idober_napok(), idober_napok - 5);
        QCOMPARE(tol->currentIndex(), -1);
        QCOMPARE(napok->text(), QString("0"));
        QVERIFY(!kieso->currentItem() || !kieso->currentItem()->isSelected());

        // An overlapping absence is refused; the sheet and the inputs stay.
        const auto elotte = s->szamfejtes()->lap().sorok();
        valaszt(kieso, "11 - Táppénz");
        nap(tol, 12);
        nap(ig, 16);
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString(" A kieső idők közt nem lehet átfedés"));
        QCOMPARE(s->szamfejtes()->lap().sorok(), elotte);
        QCOMPARE(tetelek->count(), 2);
        QCOMPARE(tol->currentData().toInt(), 12);

        // No kind chosen.
        kieso->clearSelection();
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Válassza ki a kieső idő tipusát"));
        QCOMPARE(s->szamfejtes()->lap().sorok(), elotte);
    }

    void modifiersPreviewAndStore() {
        Kornyezet k;
        const int premium = k.katalogus("Prémium", "0110001010100000000001", "30000");
        k.katalogus("Túlóra", "0110101010010000000001", "", "150", 31);
        k.katalogus("Napidíj", "0110001010000000001", "2000");
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        auto* lista = elem<QListWidget>(s, "modosito_lista");
        auto* osszeg = elem<QLineEdit>(s, "modosito_osszeg");
        auto* szazalek = elem<QLineEdit>(s, "modosito_szazalek");
        auto* mennyiseg = elem<QLineEdit>(s, "modosito_mennyiseg");
        auto* felirat = elem<QLabel>(s, "modosito_mennyiseg_felirat");
        auto* tetelek = elem<QListWidget>(s, "tetelek");

        // The boxes follow the chosen entry.
        valaszt(lista, QString("%1 - Túlóra").arg(premium + 1, 2, 10, QChar('0')));
        QVERIFY(!osszeg->isEnabled());
        QVERIFY(szazalek->isEnabled());
        QCOMPARE(szazalek->text(), QString("150"));
        QVERIFY(mennyiseg->isEnabled());
        QCOMPARE(felirat->text(), QString("óra :"));
        valaszt(lista, QString("%1 - Napidíj").arg(premium + 2, 2, 10, QChar('0')));
        QCOMPARE(felirat->text(), QString("nap"));
        QVERIFY(osszeg->isEnabled() && mennyiseg->isEnabled() && !szazalek->isEnabled());

        // Recording before the month is refused.
        valaszt(lista, QString("%1 - Prémium").arg(premium, 2, 10, QChar('0')));
        QCOMPARE(osszeg->text(), QString("30000"));
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "modosito_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"először válassszon hónapot"});

        elem<QComboBox>(s, "honap")->setCurrentIndex(0);  // January
        QCOMPARE(tetelek->count(), 0);
        osszeg->setText("25000");
        QTest::mouseClick(elem<QPushButton>(s, "modosito_rogzit"), Qt::LeftButton);
        QCOMPARE(sorok(tetelek), QStringList{"Prémium " + ui::forint(25000) + " Ft."});
        const int sorok_elotte = s->szamfejtes()->lap().sorok();

        // "Mutat": the computed lines in a table; the sheet stays as it was.
        QTest::mouseClick(elem<QPushButton>(s, "mutat"), Qt::LeftButton);
        auto* elonezet = elem<QDialog>(s, "berjegyzek_elonezet");
        QVERIFY(elonezet->isVisible());
        QCOMPARE(elonezet->windowTitle(), QString("BÉRJEGYZÉK ELŐNÉZET"));
        auto* t = elem<QTableWidget>(elonezet, "elonezet_tabla");
        QVERIFY(t->rowCount() > 3);
        auto osszeg_oszlop = [t](const QString& nev) {
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, 0)->text() == nev) return t->item(r, 3)->text();
            return QString("nincs");
        };
        QCOMPARE(osszeg_oszlop("Idöbér"), ui::forint(400000));
        QCOMPARE(osszeg_oszlop("Prémium"), ui::forint(25000));
        QVERIFY(osszeg_oszlop("Fizetendö") != "nincs");
        QVERIFY(t->item(0, 3)->textAlignment() & Qt::AlignRight);
        elem<QPushButton>(elonezet, "elonezet_bezar")->click();
        QVERIFY(!elonezet->isVisible());
        QCOMPARE(s->szamfejtes()->lap().sorok(), sorok_elotte);
        QCOMPARE(tetelek->count(), 1);
        QVERIFY(k.tarolt_honapok().isEmpty());

        // The store writes tb26.dbf and empties the sheet.
        QTest::mouseClick(elem<QPushButton>(s, "rogzites"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(k.tarolt_honapok(), QStringList{"01"});
        QCOMPARE(tetelek->count(), 0);
        QVERIFY(elem<QLabel>(s, "dolgozo_neve")->text().isEmpty());
        QVERIFY(s->szamfejtes()->lap().empty());

        // Without a sheet the buttons refuse.
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "mutat"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Először válassza ki a dolgozót"));
    }

    void deletionTakesBackTheLastMonth() {
        Kornyezet k;
        {
            RecordingMessenger csendes(true);
            for (int h : {1, 2}) {
                payroll::Szamfejtes sz(k.ctx(), csendes);
                sz.honap(h);
                sz.megnyitas(k.rec);
                sz.rogzites();
            }
        }
        QCOMPARE(k.tarolt_honapok(), (QStringList{"01", "02"}));
        ui::Screen* s = k.kepernyo("Karbantartás/Bérszámfejtés törlése");
        QCOMPARE(s->cim(), QString("Bérszámfejtés törlése"));
        auto* honap = elem<QLabel>(s, "torolheto_honap");
        auto* nev = elem<QLabel>(s, "dolgozo_neve");
        auto* torles = elem<QPushButton>(s, "torles");
        QCOMPARE(honap->text(), QString("Törölhető hónap :"));

        test::valasz();
        QTest::mouseClick(torles, Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Jelölje ki a dolgozót a törléshez"});

        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QCOMPARE(honap->text(), QString("Törölhető hónap : Február 1-28"));
        QCOMPARE(nev->text(), QString("Dolgozó neve    : Teszt Elek"));

        test::valasz(QMessageBox::No);
        QTest::mouseClick(torles, Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Törölhetem ?"));
        QCOMPARE(k.tarolt_honapok(), (QStringList{"01", "02"}));

        test::valasz(QMessageBox::Yes);
        QTest::mouseClick(torles, Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Törölhetem ?"));
        QCOMPARE(k.tarolt_honapok(), QStringList{"01"});
        QCOMPARE(honap->text(), QString("Törölhető hónap :"));
        QVERIFY(payroll::blokkok(k.dir().table(payroll::honap_fajl(2026, 2))).empty());
        QCOMPARE(payroll::blokkok(k.dir().table(payroll::honap_fajl(2026, 1))).size(), std::size_t(1));

        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QCOMPARE(honap->text(), QString("Törölhető hónap : Január 1-31"));
    }
};

QTEST_MAIN(PayrollScreenTest)
#include "payroll_screen_test.moc"
