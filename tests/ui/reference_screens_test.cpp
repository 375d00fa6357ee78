// The reference-data screens driven through their widgets: sites and cost
// centres, general data, employment types, the modifier catalogue, the
// working-day calendar and commission scales.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>

#include "common/text.hpp"
#include "employees/sites.hpp"
#include "reference/calendar.hpp"
#include "reference/commissions.hpp"
#include "reference/employment_types.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"
#include "ui/calendar_screen.hpp"
#include "ui/catalogue_screen.hpp"
#include "ui/commissions_screen.hpp"
#include "ui/employment_types_screen.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/general_data_screen.hpp"
#include "ui/sites_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

template <class S>
S* megnyit(ui::MainWindow& w, const QString& menu) {
    w.parancs(menu)->trigger();
    auto* s = qobject_cast<S*>(w.aktualis());
    if (!s) qFatal("the screen %s did not open", qPrintable(menu));
    return s;
}

using test::elem;

QPushButton* gomb(QWidget* s, const char* nev) { return elem<QPushButton>(s, nev); }
QLineEdit* mezo(QWidget* s, const char* nev) { return elem<QLineEdit>(s, nev); }

// Replaces the box's text as typing does (accented letters included).
void gepel(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(e, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Clicks `b` while the next message box is answered with `valasz`; returns its text.
QString dobozzal(QPushButton* b, QMessageBox::StandardButton valasz = QMessageBox::Ok) {
    test::dobozok().clear();
    test::valasz(valasz);
    b->click();
    return test::dobozok().value(0);
}

// A grouped amount's digits ("100 000" -> "100000").
QString szamjegyek(const QLineEdit* e) { return e->text().remove(QChar(0x00A0)).remove(' '); }

QStringList sorok(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// A bad box typed and the save pressed: what the message must say.
struct RosszBevitel {
    const char* mezo;     // the box's object name
    const char* gepelt;   // what is typed into it
    const char* felirat;  // the label the message names
    const char* hiba;     // what it says about the content
};

// Types `e.gepelt` into its box, presses `mentes` and checks the single
// message: it names the box and says what is wrong; the box keeps the text.
void rossz_bevitel(QWidget* s, QPushButton* mentes, const RosszBevitel& e) {
    auto* m = s->findChild<QLineEdit*>(e.mezo);
    QVERIFY2(m, e.mezo);
    gepel(m, QString::fromUtf8(e.gepelt));
    test::dobozok().clear();
    test::valasz();
    mentes->click();
    QCOMPARE(test::dobozok().size(), 1);
    const QString u = test::dobozok()[0];
    QVERIFY2(u.contains("„" + QString::fromUtf8(e.felirat) + "”") && u.contains(QString::fromUtf8(e.hiba)),
             qPrintable(u));
    QCOMPARE(m->text(), QString::fromUtf8(e.gepelt));
}

}  // namespace

class ReferenceScreensTest : public QObject {
    Q_OBJECT
private slots:
    void sitesAddRenameAndDelete() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::SitesScreen>(*w, "Adatok/Telephely/költséghely");
        store::DataDir& dir = *w->app().ctx->data;
        auto* lista = elem<QListWidget>(s, "helyek");
        auto* nev = mezo(s, "megnevezes");
        QVERIFY(elem<QRadioButton>(s, "telephely")->isChecked());
        QVERIFY(nev->isHidden());

        elem<QRadioButton>(s, "koltseghely")->click();
        gomb(s, "uj")->click();
        QVERIFY(nev->isVisible());
        QCOMPARE(gomb(s, "modositas")->text(), QString("Rögzítés"));
        gepel(nev, "Gyártás");
        gomb(s, "modositas")->click();
        QCOMPARE(sorok(lista), QStringList{"Gyártás"});
        QVERIFY2(w->allapotsor().contains("Gyártás rögzítve"), qPrintable(w->allapotsor()));
        QVERIFY(nev->isHidden());
        QCOMPARE(gomb(s, "modositas")->text(), QString("Módosítás"));
        auto kh = employees::hely_lista(dir, employees::HelyFajta::Koltseghely);
        QCOMPARE(kh.size(), std::size_t{1});
        QVERIFY(kh[0].szam.has_value());
        QCOMPARE(w->app().ctx->koltseghely_lista, std::vector<std::string>{employees::koltseghely_sor(kh[0])});
        QVERIFY2(employees::hely_lista(dir, employees::HelyFajta::Telephely).empty(), "stored as a cost centre");

        // Renaming keeps the number the payments point at.
        lista->setCurrentRow(0);
        gomb(s, "modositas")->click();
        QCOMPARE(nev->text(), QString("Gyártás"));
        gepel(nev, "Szerelés");
        gomb(s, "modositas")->click();
        QCOMPARE(sorok(lista), QStringList{"Szerelés"});
        const auto atnevezett = employees::hely_lista(dir, employees::HelyFajta::Koltseghely);
        QCOMPARE(atnevezett.size(), std::size_t{1});
        QCOMPARE(atnevezett[0].megnevezes, std::string("Szerelés"));
        QCOMPARE(atnevezett[0].szam, kh[0].szam);

        // The kinds are separate lists.
        elem<QRadioButton>(s, "telephely")->click();
        QCOMPARE(lista->count(), 0);
        elem<QRadioButton>(s, "koltseghely")->click();
        QCOMPARE(sorok(lista), QStringList{"Szerelés"});

        lista->setCurrentRow(0);
        QCOMPARE(dobozzal(gomb(s, "torles"), QMessageBox::No), QString("Törölhetem ?"));
        QCOMPARE(lista->count(), 1);
        QCOMPARE(dobozzal(gomb(s, "torles"), QMessageBox::Yes), QString("Törölhetem ?"));
        QCOMPARE(lista->count(), 0);
        QVERIFY(employees::hely_lista(dir, employees::HelyFajta::Koltseghely).empty());
        QVERIFY(w->app().ctx->koltseghely_lista.empty());
    }

    // A box that holds no number of its kind stops "Rögzít" with a message
    // naming it; nothing is stored and the screen stays. An amount may be
    // typed with its thousands grouped.
    void generalDataRefusesWhatIsNoNumberAndStoresNothing() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::GeneralDataScreen>(*w, "Adatok/Általános adatok");
        store::DataDir& dir = *w->app().ctx->data;
        const auto elotte = reference::load_general_data(dir);
        QCOMPARE(szamjegyek(s->mezo("mini_ber")), QString::fromStdString(elotte.at("mini_ber")));

        const RosszBevitel esetek[] = {
            {"mini_ber", "6o ooo", "Mimábér összege", "nem szám"},
            {"brutto_a_ber", "abc-12.5,3", "Bruttó átlagbér (2024 július)", "nem szám"},
            {"eu_szolg_jar", "-12300", "Eü. szolg. járulék", "nem lehet negatív"},
            {"adó 1.sáv", "15.5", "SZJA mértéke", "egész számot"},
            {"tappenz_nap", "1 5", "Munkáltató által fiz. betegnap", "nem szám"},
        };
        for (const auto& e : esetek) {
            const QString eredeti = s->mezo(e.mezo)->text();
            rossz_bevitel(s, gomb(s, "rogzit"), e);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(reference::load_general_data(dir), elotte);
            QCOMPARE(w->aktualis(), static_cast<QWidget*>(s));
            gepel(s->mezo(e.mezo), eredeti);
        }

        gepel(s->mezo("mini_ber"), "330000");
        gepel(s->mezo("brutto_a_ber"), "720 000");
        gepel(s->mezo("adó 1.sáv"), "16");
        test::dobozok().clear();
        gomb(s, "rogzit")->click();
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
        const auto utana = reference::load_general_data(dir);
        QCOMPARE(utana.at("mini_ber"), std::string("330000"));
        QCOMPARE(utana.at("brutto_a_ber"), std::string("720000"));
        QCOMPARE(reference::adoszamitas(dir.table_if_exists(reference::kAltAdatFile), 100), std::int64_t{16});
        QVERIFY2(w->aktualis() != s, "after saving the screen closes");

        s = megnyit<ui::GeneralDataScreen>(*w, "Adatok/Általános adatok");
        QCOMPARE(s->mezo("brutto_a_ber")->text(), ui::forint(720000));
        QVERIFY(!s->modositott());
    }

    void employmentTypesNewLineGoesToTheFile() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::EmploymentTypesScreen>(*w, "Adatok/Járulékok módosítása");
        const auto& ctx = *w->app().ctx;
        auto* lista = elem<QListWidget>(s, "tipusok");
        const int eredeti = lista->count();
        QVERIFY(!reference::jarulekok(
            reference::alkalm_lines_in_effect(ctx.munka_konyvtar, ctx.adat_konyvtar, ctx.ev_rovid), 98));

        gomb(s, "uj")->click();
        QCOMPARE(lista->count(), eredeti + 1);
        QCOMPARE(lista->currentRow(), eredeti);
        QVERIFY(mezo(s, "megnevezes")->text().isEmpty());
        gepel(mezo(s, "megnevezes"), "Próba jogviszony");
        QCOMPARE(lista->currentItem()->text(), QString("Próba jogviszony"));
        gepel(mezo(s, "nav_kod"), "98");
        gepel(mezo(s, "nyugdij"), "9.5");
        gepel(mezo(s, "tb"), "18.5");
        auto* eu = elem<QCheckBox>(s, "eu");
        auto* szja = elem<QCheckBox>(s, "szja");
        QVERIFY(!eu->isChecked());
        QVERIFY(szja->isChecked());
        eu->click();
        szja->click();
        // A second new line without a code is not written.
        gomb(s, "uj")->click();
        gepel(mezo(s, "megnevezes"), "Kód nélkül");
        gomb(s, "rogzites")->click();

        const auto lines = reference::alkalm_lines_in_effect(ctx.munka_konyvtar, ctx.adat_konyvtar, ctx.ev_rovid);
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("Próba jogviszony", 0) == 0; });
        QVERIFY(it != lines.end());
        QCOMPARE(columns(*it, 47, 49), std::string(" 98"));
        QCOMPARE(columns(*it, 52, 55), std::string(" 9.5"));
        QCOMPARE(columns(*it, 58, 61), std::string("0   "));
        QCOMPARE(columns(*it, 64, 67), std::string("18.5"));
        QCOMPARE(columns(*it, 76, 76), std::string("I"));
        QCOMPARE(columns(*it, 79, 79), std::string("N"));
        QVERIFY(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("Kód nélkül") != std::string::npos; }));
        QCOMPARE(lista->count(), eredeti + 1);  // the screen shows what the file holds

        // Deleting the line and saving removes it from the file.
        lista->setCurrentRow(eredeti);
        gomb(s, "torles")->click();
        QCOMPARE(lista->count(), eredeti);
        QCOMPARE(lista->currentRow(), eredeti - 1);
        gomb(s, "rogzites")->click();
        QVERIFY(!reference::jarulekok(
                     reference::alkalm_lines_in_effect(ctx.munka_konyvtar, ctx.adat_konyvtar, ctx.ev_rovid), 98));
    }

    void catalogueSavesChecksAndDeletes() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::CatalogueScreen>(*w, "Adatok/Bérmódosítók");
        store::DataDir& dir = *w->app().ctx->data;
        auto* lista = elem<QListWidget>(s, "modositok");
        const auto elotte = reference::bermodosito_lista(dir.table_if_exists(reference::kCsoportoFile));
        const int kod = reference::next_catalogue_code(dir.table(reference::kCsoportoFile));
        auto jelzo = [&](int poz) { return elem<QCheckBox>(s, qPrintable(QString("jelzo%1").arg(poz, 2, 10, QChar('0')))); };

        QCOMPARE(dobozzal(gomb(s, "rogzit")), QString("Válassza ki a módósítandó bérmódosítót"));

        gomb(s, "uj_modosito")->click();
        gomb(s, "uj_modosito")->click();
        QCOMPARE(lista->count(), static_cast<int>(elotte.size()) + 1);
        QCOMPARE(lista->currentItem()->text(), QString("Új módosító"));
        gepel(mezo(s, "megnevezes"), "Étkezési utalvány");
        jelzo(1)->click();
        jelzo(7)->click();
        jelzo(14)->click();  // cafeteria: never part of the base or statistical wage
        QVERIFY(!jelzo(1)->isChecked() && !jelzo(7)->isChecked() && jelzo(14)->isChecked());
        jelzo(9)->click();
        gepel(mezo(s, "szazalek"), "10");
        QCOMPARE(dobozzal(gomb(s, "rogzit")), QString("Százalék megadásánál a számítás alapját is kötelező megadni"));
        QCOMPARE(reference::bermodosito_lista(dir.table_if_exists(reference::kCsoportoFile)).size(), elotte.size());

        auto* alap = elem<QComboBox>(s, "szamitas_alapja");
        alap->setCurrentIndex(alap->findText("09-SZJA alap"));
        test::dobozok().clear();
        gomb(s, "rogzit")->click();
        QVERIFY(test::dobozok().isEmpty());
        const auto& uj = w->app().ctx->bermodosito_lista;
        QCOMPARE(uj.size(), elotte.size() + 1);
        QCOMPARE(uj.back().kod, kod);
        QCOMPARE(uj.back().megnevezes, std::string("Étkezési utalvány"));
        QCOMPARE(uj.back().szazalek, 10.0);
        QCOMPARE(uj.back().szaz_kod, 9);
        QCOMPARE(uj.back().tipus.substr(0, 14), std::string("00000000100001"));
        QVERIFY2(lista->currentItem()->text().contains("Étkezési utalvány"), "the saved entry stays selected");

        // Edited into a fixed amount: the percentage goes.
        gepel(mezo(s, "szazalek"), "");
        gepel(mezo(s, "osszeg"), "5000");
        gomb(s, "rogzit")->click();
        const auto& atirt = w->app().ctx->bermodosito_lista.back();
        QCOMPARE(atirt.kod, kod);
        QCOMPARE(atirt.osszeg, 5000.0);
        QCOMPARE(atirt.szaz_kod, 0);
        QCOMPARE(mezo(s, "osszeg")->text(), ui::forint(5000));
        QCOMPARE(alap->currentIndex(), -1);

        QCOMPARE(dobozzal(gomb(s, "torol"), QMessageBox::No), QString("Törölhetem ?"));
        QCOMPARE(w->app().ctx->bermodosito_lista.size(), elotte.size() + 1);
        lista->setCurrentRow(lista->count() - 1);
        QCOMPARE(dobozzal(gomb(s, "torol"), QMessageBox::Yes), QString("Törölhetem ?"));
        QCOMPARE(w->app().ctx->bermodosito_lista.size(), elotte.size());
        QCOMPARE(lista->count(), static_cast<int>(elotte.size()));
    }

    // The catalogue's number boxes: a bad one stops "Rögzít" naming it. The
    // amount alone may be negative (an allowance taken off); the
    // percentage and the bounds may not.
    void catalogueBoxesRefuseWhatIsNoNumber() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::CatalogueScreen>(*w, "Adatok/Bérmódosítók");
        const auto& lista = w->app().ctx->bermodosito_lista;
        const std::size_t elotte = lista.size();
        gomb(s, "uj_modosito")->click();
        gepel(mezo(s, "megnevezes"), "Levonás");

        const RosszBevitel esetek[] = {
            {"osszeg", "6o ooo", "Módosítás összege", "nem szám"},
            {"szazalek", "abc-12.5,3", "Százalék", "nem szám"},
            {"szazalek", "-5", "Százalék", "nem lehet negatív"},
            {"minimum", "-1 000", "Minimum", "nem lehet negatív"},
            {"maximum", "12.5", "Maximum", "egész számot"},
        };
        for (const auto& e : esetek) {
            rossz_bevitel(s, gomb(s, "rogzit"), e);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(reference::bermodosito_lista(w->app().ctx->data->table_if_exists(reference::kCsoportoFile)).size(),
                     elotte);
            gepel(mezo(s, e.mezo), "");
        }

        gepel(mezo(s, "osszeg"), "-12 500");
        test::dobozok().clear();
        gomb(s, "rogzit")->click();
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
        QCOMPARE(lista.size(), elotte + 1);
        QCOMPARE(lista.back().megnevezes, std::string("Levonás"));
        QCOMPARE(lista.back().osszeg, -12500.0);
        QCOMPARE(mezo(s, "osszeg")->text(), ui::forint(-12500));
    }

    // Tab (and Enter) from the list walks the boxes top to bottom and
    // reaches the save button before "Új" and the delete button.
    void tabChainReachesTheSaveButtonBeforeUj() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        const struct {
            const char* menu;
            const char* elso;
            const char* mentes;
            std::vector<const char*> utana;
        } kepernyok[] = {
            {"Adatok/Bérmódosítók", "modositok", "rogzit", {"uj_modosito", "torol"}},
            {"Adatok/Járulékok módosítása", "tipusok", "rogzites", {"uj", "torles"}},
            {"Adatok/Telephely/költséghely", "telephely", "modositas", {"uj", "torles"}},
        };
        const auto fokuszalhato = [](QWidget* x) {
            return x->isVisible() && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        };
        for (const auto& k : kepernyok) {
            w->parancs(k.menu)->trigger();
            QWidget* s = w->aktualis();
            QList<QWidget*> vart;
            for (auto* x : s->findChildren<QWidget*>())
                if (fokuszalhato(x)) vart << x;
            QList<QWidget*> lanc;
            QWidget* x = elem<QWidget>(s, k.elso);
            for (int n = 0; n < 500 && !lanc.contains(x); ++n, x = x->nextInFocusChain()) {
                if (!fokuszalhato(x)) continue;
                if (!s->isAncestorOf(x)) break;
                lanc << x;
            }
            QCOMPARE(lanc.size(), vart.size());
            QStringList nevek;
            for (auto* l : lanc) nevek << l->objectName();
            const auto mentes = nevek.indexOf(k.mentes);
            QVERIFY2(mentes >= 0, qPrintable(nevek.join(' ')));
            for (const char* u : k.utana)
                QVERIFY2(!nevek.contains(u) || nevek.indexOf(u) > mentes, qPrintable(nevek.join(' ')));
            for (qsizetype i = mentes + 1; i < lanc.size(); ++i)
                QVERIFY2(qobject_cast<QPushButton*>(lanc[i]), qPrintable(nevek.join(' ')));
            // Down a column, never back up it.
            for (qsizetype i = 1; i < lanc.size(); ++i) {
                const QRect a(lanc[i - 1]->mapTo(s, QPoint()), lanc[i - 1]->size());
                const QRect b(lanc[i]->mapTo(s, QPoint()), lanc[i]->size());
                if (b.center().x() >= a.left() && b.center().x() <= a.right())
                    QVERIFY2(b.top() >= a.top() - 2, qPrintable(nevek[i - 1] + " -> " + nevek[i]));
            }
        }
    }

    void calendarSaturdayBecomesAWorkingDayAndBack() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::CalendarScreen>(*w, "Adatok/Munkanap módosítások");
        store::DataDir& dir = *w->app().ctx->data;
        auto* lista = elem<QListWidget>(s, "modositott_napok");
        auto* fajta = elem<QComboBox>(s, "uj_ertek");
        const Date szombat{2026, 1, 10};
        QCOMPARE(elem<QDateEdit>(s, "modositando_nap")->date(), QDate::currentDate());
        elem<QDateEdit>(s, "modositando_nap")->setDate(QDate(2026, 1, 10));

        QCOMPARE(dobozzal(gomb(s, "munkanap_rogzites")), QString("Válassza ki a milyen napra kívánja módosítani"));
        QCOMPARE(lista->count(), 0);

        fajta->setCurrentIndex(fajta->findText("Hétfő"));
        gomb(s, "munkanap_rogzites")->click();
        QCOMPARE(reference::munkanap_modositas(dir.table_if_exists(reference::kAltAdatFile), szombat), 2);
        QCOMPARE(lista->count(), 1);
        QVERIFY(lista->item(0)->text().startsWith("2026.01.10."));

        fajta->setCurrentIndex(fajta->findText("Szombat"));
        gomb(s, "munkanap_rogzites")->click();
        QVERIFY(!reference::munkanap_modositas(dir.table_if_exists(reference::kAltAdatFile), szombat));
        QCOMPARE(lista->count(), 0);

        // Training days of a month: set, shown on choosing the month, removed by 0.
        auto* honap = elem<QComboBox>(s, "honap");
        auto* darab = mezo(s, "kepzesi_napok");
        honap->setCurrentIndex(2);
        QVERIFY(darab->text().isEmpty());
        gepel(darab, "5");
        gomb(s, "kepzesi_rogzites")->click();
        QCOMPARE(reference::kepzesi_napok(dir.table_if_exists(reference::kAltAdatFile), 3), 5);
        QCOMPARE(lista->count(), 1);
        honap->setCurrentIndex(0);
        QVERIFY(darab->text().isEmpty());
        honap->setCurrentIndex(2);
        QCOMPARE(darab->text(), QString("5"));
        gepel(darab, "0");
        gomb(s, "kepzesi_rogzites")->click();
        QCOMPARE(reference::kepzesi_napok(dir.table_if_exists(reference::kAltAdatFile), 3), 0);
        QCOMPARE(lista->count(), 0);
    }

    void commissionScaleStoredAndReopened() {
        test::Munkakonyvtar m;
        auto w = test::ablak(m.work.path());
        auto* s = megnyit<ui::CommissionsScreen>(*w, "Adatok/Jutalékok");
        auto* skala = elem<QComboBox>(s, "jutalek");
        QCOMPARE(skala->count(), 10);
        QCOMPARE(mezo(s, "also1")->text(), QString("0"));
        QVERIFY(!mezo(s, "felso1")->isReadOnly());
        QVERIFY(mezo(s, "felso2")->isReadOnly());

        skala->setCurrentIndex(3);  // scale 83
        gepel(mezo(s, "felso1"), "100000");
        gepel(mezo(s, "szazalek1"), "5");
        emit mezo(s, "szazalek1")->editingFinished();
        QCOMPARE(szamjegyek(mezo(s, "also2")), QString("100000"));
        QVERIFY(!mezo(s, "felso2")->isReadOnly());
        gepel(mezo(s, "felso2"), "90000");
        test::dobozok().clear();
        test::valasz();
        emit mezo(s, "felso2")->editingFinished();
        QCOMPARE(test::dobozok(), QStringList{"Hibás összeg"});
        gepel(mezo(s, "felso2"), "200000");
        gepel(mezo(s, "szazalek2"), "10");
        emit mezo(s, "szazalek2")->editingFinished();
        QVERIFY(!mezo(s, "felso3")->isReadOnly());

        QCOMPARE(dobozzal(gomb(s, "tarolas")), QString("A megnevezés megadása kötelező"));
        QVERIFY(reference::load_jutalek(*w->app().ctx->data, 83).savok.empty());
        gepel(mezo(s, "megnevezes"), "Értékesítés");
        gomb(s, "tarolas")->click();
        QVERIFY2(w->aktualis() != s, "after storing the screen closes");
        const auto& lista = w->app().ctx->bermodosito_lista;
        QVERIFY(std::any_of(lista.begin(), lista.end(), [](const auto& t) { return t.szaz_kod == 83; }));

        s = megnyit<ui::CommissionsScreen>(*w, "Adatok/Jutalékok");
        QVERIFY(mezo(s, "megnevezes")->text().isEmpty());
        skala->setCurrentIndex(3);
        QCOMPARE(skala->currentText(), QString("83 - Értékesítés"));
        QCOMPARE(mezo(s, "megnevezes")->text(), QString("Értékesítés"));
        QCOMPARE(mezo(s, "felso1")->text(), ui::forint(100000));
        QCOMPARE(mezo(s, "szazalek1")->text(), QString("5"));
        QCOMPARE(szamjegyek(mezo(s, "also2")), QString("100000"));
        QCOMPARE(mezo(s, "felso2")->text(), ui::forint(200000));
        QCOMPARE(mezo(s, "szazalek2")->text(), QString("10"));
        QVERIFY(mezo(s, "felso3")->text().isEmpty());

        // Emptying the first row closes the rest; storing then keeps the entry without bands.
        gepel(mezo(s, "felso1"), "");
        emit mezo(s, "felso1")->editingFinished();
        QVERIFY(mezo(s, "felso2")->text().isEmpty());
        QVERIFY(mezo(s, "felso2")->isReadOnly());
        gomb(s, "tarolas")->click();
        const auto j = reference::load_jutalek(*w->app().ctx->data, 83);
        QVERIFY(j.savok.empty());
        QCOMPARE(j.nev, std::string("Értékesítés"));
    }
};

QTEST_MAIN(ReferenceScreensTest)
#include "reference_screens_test.moc"
