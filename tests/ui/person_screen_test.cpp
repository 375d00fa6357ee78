// The screen "Személyi adatok": a new employee saved and a second
// relationship of the same person, a refused save, deletion, the grid's
// search, order and colouring, a dependent, and a standing modifier.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "common/compounds.hpp"
#include "employees/dependents.hpp"
#include "employees/standing_modifiers.hpp"
#include "ui/dbf_model.hpp"
#include "ui/formatting.hpp"
#include "ui/person_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

// The employer's tables as they are on disk.
struct Lemez {
    store::DataDir dir;
    explicit Lemez(const std::filesystem::path& ceg) : dir(ceg, store::DataDir::Mode::ReadOnly) {}
    store::DbfTable& t(const char* nev) { return dir.table(nev); }
};

// Adds an employee before the program starts.
void felvesz(const std::filesystem::path& ceg, const std::string& csaladi, const std::string& utonev,
             const std::string& adojel, std::optional<Date> kilepes = std::nullopt) {
    store::DataDir dir(ceg);
    employees::DolgozoAdatok d;
    d.nev = {csaladi, utonev, ""};
    d.adojel = adojel;
    d.alkalmaz = 20;
    d.alapber = "300000";
    d.bertipus = "Havibér";
    d.cime = {"9021", "Győr", "Fő", "utca", "1", "", ""};
    d.belepes = Date{2020, 1, 1};
    d.kilepes = kilepes;
    RecordingMessenger m(true);
    employees::employee_add(dir, d, m);
}

template <class W>
W* elem(QWidget* s, const char* nev) {
    auto* w = s->findChild<W*>(nev);
    if (!w) qFatal("no widget %s", nev);
    return w;
}

// Types into a box as the user does (the box's validator and change
// signals included; QTest cannot type accented letters).
void ir(QWidget* s, const char* nev, const QString& szoveg) {
    auto* e = elem<QLineEdit>(s, nev);
    e->selectAll();
    e->insert(szoveg);
}

void kattint(QWidget* s, const char* nev) { elem<QPushButton>(s, nev)->click(); }

void valaszt(QWidget* s, const char* nev, const QString& kezdet) {
    auto* c = elem<QComboBox>(s, nev);
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(kezdet)) {
            c->setCurrentIndex(i);
            return;
        }
    qFatal("no entry %s", qPrintable(kezdet));
}

QStringList nevek(ui::PersonScreen* s) {
    QStringList l;
    auto* m = s->dolgozok()->model();
    for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, 0).data().toString();
    return l;
}

int sor_szerint(ui::PersonScreen* s, const QString& nev) { return nevek(s).indexOf(nev); }

}  // namespace

class PersonScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ui::MainWindow> w_;
    ui::PersonScreen* s_ = nullptr;

    void nyit(const std::filesystem::path& work) {
        w_ = test::ablak(work);
        w_->parancs("Adatok/Személyi adatok")->trigger();
        s_ = qobject_cast<ui::PersonScreen*>(w_->aktualis());
        QVERIFY(s_);
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        test::dobozok().clear();
    }

private slots:
    void cleanup() {
        w_.reset();
        s_ = nullptr;
    }

    void newEmployeeIsSavedAndTheSamePersonAgainIsAskedAbout() {
        test::Munkakonyvtar m;
        nyit(m.work.path());
        QCOMPARE(s_->dolgozok()->model()->rowCount(), 0);

        kattint(s_, "uj");
        ir(s_, "nev_csaladi", "Kiss");
        ir(s_, "nev_utonev1", "Anna");
        ir(s_, "szul_datum", "1990.04.12.");
        // A mistyped tax identification number is only a warning when leaving the box.
        auto* adojel = elem<QLineEdit>(s_, "adojel");
        adojel->setFocus();
        QTest::keyClicks(adojel, "8000000009");
        test::valasz();
        elem<QLineEdit>(s_, "tajszam")->setFocus();
        QTRY_COMPARE(test::dobozok(), QStringList{"hibás adójel"});
        ir(s_, "adojel", "8000000008");
        s_->fulek()->setCurrentIndex(1);
        valaszt(s_, "alkalmaz", " 20 ");
        auto* alapber = elem<QLineEdit>(s_, "alapber");
        ir(s_, "alapber", "250000");
        valaszt(s_, "bertipus", "Havibér");
        ir(s_, "belepes", "2026.07.01.");
        kattint(s_, "szabi_szamol");
        const QString szabi = elem<QLineEdit>(s_, "szabi")->text();
        QCOMPARE(szabi, QString::number(employees::szabadsag_napok(Date{1990, 4, 12}, Date{2026, 7, 1}, 2026)));
        kattint(s_, "rogzit_munkakori");
        QCOMPARE(s_->fulek()->currentIndex(), 1);
        QCOMPARE(alapber->text(), ui::forint(250000));

        {
            Lemez l(m.ceg);
            auto& sz = l.t("szemely.dbf");
            const auto r = employees::find_employee(sz, "8000000008", 1);
            QVERIFY(r);
            QCOMPARE(sz.raw_text(*r, "nev"), join_name({"Kiss", "Anna", ""}));
            QCOMPARE(sz.number(*r, "alapber"), 250000.0);
            QCOMPARE(sz.number(*r, "alkalmaz"), 20.0);
            QCOMPARE(sz.raw_text(*r, "bertipus").substr(0, 2), std::string("1 "));
            QCOMPARE(sz.number(*r, "szabi"), szabi.toDouble());
            QCOMPARE(sz.date(*r, "belepes"), std::optional<Date>(Date{2026, 7, 1}));
        }
        QCOMPARE(nevek(s_), QStringList{"Kiss Anna"});

        // The same tax identification number on a new record asks first.
        s_->fulek()->setCurrentIndex(0);
        kattint(s_, "uj");
        ir(s_, "nev_csaladi", "Kiss");
        ir(s_, "nev_utonev1", "Anna");
        ir(s_, "adojel", "8000000008");
        test::dobozok().clear();
        test::valasz(QMessageBox::No);
        kattint(s_, "rogzit");
        QCOMPARE(test::dobozok(), QStringList{"A dolgozó már rögzítve van\nRögzít többes jogviszonyt?"});
        {
            Lemez l(m.ceg);
            QVERIFY(!employees::find_employee(l.t("szemely.dbf"), "8000000008", 2));
        }
        test::valasz(QMessageBox::Yes);
        kattint(s_, "rogzit");
        {
            Lemez l(m.ceg);
            QVERIFY(employees::find_employee(l.t("szemely.dbf"), "8000000008", 2));
        }
        QVERIFY(nevek(s_).contains("Kiss Anna(2)"));
        QVERIFY(nevek(s_).contains("Kiss Anna"));
    }

    void refusedSaveShowsItsMessageAndLeavesTheRecord() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        QCOMPARE(nevek(s_), QStringList{"Nagy Béla"});
        ir(s_, "nev_utonev1", "Bálint");
        s_->fulek()->setCurrentIndex(2);
        elem<QCheckBox>(s_, "atalany80")->setChecked(true);
        elem<QCheckBox>(s_, "atalany45")->setChecked(true);
        QVERIFY2(!elem<QCheckBox>(s_, "atalany80")->isChecked(), "the flat-rate ratios exclude each other");
        test::valasz();
        kattint(s_, "modositok_rogzitese");
        QCOMPARE(test::dobozok(), QStringList{"Átalány adózás esetén a alapbérnek 0-nak kell lenni"});
        QCOMPARE(s_->fulek()->currentIndex(), 1);
        QCOMPARE(w_->focusWidget(), elem<QLineEdit>(s_, "alapber"));
        {
            Lemez l(m.ceg);
            auto& sz = l.t("szemely.dbf");
            const auto r = employees::find_employee(sz, "8000000008", 1);
            QCOMPARE(sz.raw_text(*r, "nev"), join_name({"Nagy", "Béla", ""}));
            QCOMPARE(sz.number(*r, "atalany"), 0.0);
        }

        // The cost ratio belongs to code 41 only and is capped at 50.
        auto* koltseg = elem<QLineEdit>(s_, "koltseg");
        QVERIFY(koltseg->isHidden());
        valaszt(s_, "alkalmaz", " 41 ");
        QVERIFY(!koltseg->isHidden());
        test::dobozok().clear();
        test::valasz();
        ir(s_, "koltseg", "60");
        QCOMPARE(test::dobozok(), QStringList{"A költség max. 50 % lehet"});
        QCOMPARE(koltseg->text(), QString("50"));
    }

    void deleteAsksAndGridSearchesOrdersAndMarksFormerEmployees() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Zöld", "Ágota", "8000000008");
        felvesz(m.ceg, "Antal", "Péter", "8000000019", Date{2021, 3, 31});
        felvesz(m.ceg, "Molnár", "Kata", "8000000020");
        nyit(m.work.path());
        QCOMPARE(nevek(s_), (QStringList{"Antal Péter", "Molnár Kata", "Zöld Ágota"}));
        auto* model = s_->dolgozok()->model();
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), ui::kKilepettSzin());
        QVERIFY(!model->index(1, 0).data(Qt::BackgroundRole).isValid());

        auto* kereso = elem<QLineEdit>(s_, "kereses");
        kereso->insert("zö");
        QCOMPARE(s_->dolgozok()->currentIndex().row(), 2);
        QCOMPARE(elem<QLineEdit>(s_, "adojel")->text(), QString("8000000008"));
        emit s_->dolgozok()->horizontalHeader()->sectionClicked(1);
        QVERIFY(kereso->text().isEmpty());
        QCOMPARE(nevek(s_), (QStringList{"Zöld Ágota", "Antal Péter", "Molnár Kata"}));
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), ui::kRendezettSzin());

        s_->dolgozok()->selectRow(sor_szerint(s_, "Molnár Kata"));
        QCOMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Molnár"));
        test::valasz(QMessageBox::No);
        kattint(s_, "torles");
        QCOMPARE(test::dobozok(), QStringList{"Törölhetem Molnár Kata adatait?"});
        QCOMPARE(nevek(s_).size(), 3);
        test::valasz(QMessageBox::Yes);
        kattint(s_, "torles");
        QCOMPARE(nevek(s_), (QStringList{"Zöld Ágota", "Antal Péter"}));
        Lemez l(m.ceg);
        QVERIFY(!employees::find_employee(l.t("szemely.dbf"), "8000000020", 1));
        QVERIFY(employees::find_employee(l.t("szemely.dbf"), "8000000019", 1));
    }

    void dependentIsAddedAndSavedWithTheClaim() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Szabó", "Éva", "8000000008");
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(3);
        auto* pozicio = elem<QLabel>(s_, "eltartott_pozicio");
        QCOMPARE(pozicio->text(), QString("0/0"));
        kattint(s_, "gy_uj");
        QCOMPARE(pozicio->text(), QString("1/1"));
        QCOMPARE(elem<QLineEdit>(s_, "eltartottak_szama")->text(), QString("1"));
        ir(s_, "gy_nev", "Szabó Lili");
        ir(s_, "gy_szul_datum", "2014.05.03.");
        valaszt(s_, "gy_minoseg", "2=");
        valaszt(s_, "gy_jogosult", "b=");
        valaszt(s_, "gy_kedvezmeny", "1 ");
        elem<QCheckBox>(s_, "egyedul")->setChecked(true);
        test::valasz();
        kattint(s_, "gy_modositas");
        QCOMPARE(test::dobozok(),
                 QStringList{"Amennyiben a jogcím=várandós, a minosége kötelezően kedvezményezett eltartott."});
        {
            Lemez l(m.ceg);
            const auto gy = employees::eltartottak(l.t("gyerekek.dbf"), "8000000008");
            QCOMPARE(gy.size(), std::size_t{1});
            QVERIFY(l.t("gyerekek.dbf").text(gy[0], "nev").empty());
        }
        valaszt(s_, "gy_minoseg", "1=");
        kattint(s_, "gy_modositas");
        Lemez l(m.ceg);
        const auto gy = employees::eltartottak(l.t("gyerekek.dbf"), "8000000008");
        QCOMPARE(gy.size(), std::size_t{1});
        const auto d = employees::load_dependent(l.t("gyerekek.dbf"), gy[0]);
        QCOMPARE(d.nev, std::string("Szabó Lili"));
        QCOMPARE(d.szul_datum, std::optional<Date>(Date{2014, 5, 3}));
        QCOMPARE(d.minoseg, std::string("1"));
        QCOMPARE(d.jogosult, std::string("b"));
        QCOMPARE(d.kedvezmeny, std::string("1"));
        auto& sz = l.t("szemely.dbf");
        const auto r = employees::find_employee(sz, "8000000008", 1);
        QCOMPARE(sz.text(*r, "csaladi"), std::string("T"));
        QCOMPARE(sz.number(*r, "eltartott"), 1.0);
        QVERIFY(elem<QComboBox>(s_, "gy_minoseg")->currentText().startsWith("1="));
        QCOMPARE(elem<QLineEdit>(s_, "gy_nev")->text(), QString("Szabó Lili"));
    }

    void standingModifierIsAddedFromTheCatalogueAndGoesAtZero() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Tóth", "Péter", "8000000008");
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(2);
        auto* lista = elem<QListWidget>(s_, "rogzitett_modositok");
        QCOMPARE(lista->count(), 0);
        valaszt(s_, "egyeb_modosito", "01 - ");
        const QString nev = elem<QComboBox>(s_, "egyeb_modosito")->currentText().mid(5);
        kattint(s_, "modosito_hozzaadasa");
        QCOMPARE(lista->count(), 1);
        QCOMPARE(lista->item(0)->text(), nev);
        QCOMPARE(lista->currentRow(), 0);

        auto* szerkeszto = elem<QWidget>(s_, "modosito_szerkeszto");
        QVERIFY(szerkeszto->isHidden());
        kattint(s_, "modosito_valtoztatas");
        QVERIFY(!szerkeszto->isHidden());
        QVERIFY(elem<QPushButton>(s_, "modositok_rogzitese")->isHidden());
        ir(s_, "modosito_mertek", "12000");
        ir(s_, "modosito_maximum", "20000");
        kattint(s_, "modosito_rogzites");
        QVERIFY(szerkeszto->isHidden());
        {
            Lemez l(m.ceg);
            auto& lev = l.t("levonaso.dbf");
            const auto r = employees::relationship_modifiers(lev, "8000000008", 1);
            QCOMPARE(r.size(), std::size_t{1});
            QCOMPARE(lev.number(r[0], "fix_osszeg"), 12000.0);
            QCOMPARE(lev.number(r[0], "maximum"), 20000.0);
        }
        lista->setCurrentRow(0);
        kattint(s_, "modosito_valtoztatas");
        QCOMPARE(elem<QLineEdit>(s_, "modosito_mertek")->text(), ui::forint(12000));
        ir(s_, "modosito_mertek", "0");
        kattint(s_, "modosito_rogzites");
        QCOMPARE(lista->count(), 0);
        Lemez l(m.ceg);
        QVERIFY(employees::relationship_modifiers(l.t("levonaso.dbf"), "8000000008", 1).empty());
    }
};

QTEST_MAIN(PersonScreenTest)
#include "person_screen_test.moc"
