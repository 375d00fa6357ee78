// The screen "ESETI KIFIZETÉS": the live computation while typing, the two
// panels and the rates of each tax mode, the KIVA employer's rates, the
// young persons' allowance caption, the keys each box takes, the person
// grid's colouring, the store with its refusals and its question, and a new
// person entered from here on the employee screen.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "occasional/eseti_tabla.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_context.hpp"
#include "store/data_dir.hpp"
#include "ui/dbf_model.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/occasional/eseti_kifizetes_screen.hpp"
#include "ui/person_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

using test::elem;

// Types into a box as the user does: the box's key filter and its change
// signals included (QTest cannot type accented letters).
void ir(QWidget* s, const char* nev, const QString& szoveg) {
    auto* e = elem<QLineEdit>(s, nev);
    e->selectAll();
    e->insert(szoveg);
}

QString szoveg(QWidget* s, const char* nev) { return elem<QLineEdit>(s, nev)->text(); }
bool irhato(QWidget* s, const char* nev) { return !elem<QLineEdit>(s, nev)->isReadOnly(); }
bool lathato(QWidget* s, const char* nev) { return elem<QWidget>(s, nev)->isVisible(); }

// A person of the employee table, added before the program starts.
std::size_t felvesz(store::DataDir& dir, const std::string& csaladi, const std::string& uto, const std::string& adojel,
                    Date szul, const std::function<void(employees::DolgozoAdatok&)>& igazit = {}) {
    employees::DolgozoAdatok d;
    d.nev = {csaladi, uto, ""};
    d.adojel = adojel;
    d.szul_datum = szul;
    d.feor = "2511";
    d.cime = {"9021", "Győr", "Fő", "utca", "1", "", ""};
    if (igazit) igazit(d);
    RecordingMessenger igen(true);
    return employees::employee_add(dir, d, igen).first;
}

// An employer with four persons, the main window on the payment screen.
struct Kornyezet {
    test::Munkakonyvtar m;
    std::size_t idos = 0, fiatal = 0, kozep = 0, kilepett = 0;
    std::unique_ptr<ui::MainWindow> w;
    ui::EsetiKifizetesScreen* s = nullptr;

    explicit Kornyezet(bool kiva = false) {
        if (kiva) shell::IniFile(m.ceg / "ber1.ini").ini_beszur(shell::cfg::kCegAdatok, "KIVA=", "I");
        {
            store::DataDir dir(m.ceg);
            idos = felvesz(dir, "Idős", "Ödön", "8000000008", {1980, 5, 5},
                           [](employees::DolgozoAdatok& d) { d.bankszamla = "11773016-11111018"; });
            fiatal = felvesz(dir, "Fiatal", "Anna", "8000000016", {2004, 1, 1});
            kozep = felvesz(dir, "Közép", "Béla", "8000000024", {1999, 1, 1});
            kilepett = felvesz(dir, "Kilépett", "Kata", "8000000032", {1970, 1, 1}, [](employees::DolgozoAdatok& d) {
                d.belepes = Date{2020, 1, 1};
                d.kilepes = store::today().add_days(-10);
            });
        }
        w = test::ablak(m.work.path());
        w->parancs("Kifizetések/Eseti kifizetés")->trigger();
        s = qobject_cast<ui::EsetiKifizetesScreen*>(w->aktualis());
        if (!s) qFatal("the payment screen did not open");
        test::dobozok().clear();
    }

    void aktival() {
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QString fokusz() const { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); }

    // The payee chosen in the grid, as a click does.
    void valaszt(std::size_t rec) { QVERIFY(s->racs()->kivalaszt(static_cast<std::uint32_t>(rec))); }
    // A one-day contract paid on 10 March.
    void napok(const QString& kezd = "2026.03.10.", const QString& veg = "2026.03.10.") {
        ir(s, "kifizetes", "2026.03.10.");
        ir(s, "jogviszony_kezdete", kezd);
        ir(s, "jogviszony_vege", veg);
    }
    void mod(int i) { elem<QComboBox>(s, "adozas_modja")->setCurrentIndex(i); }

    // The stored payments, read as another program would.
    std::vector<occasional::EsetiRekord> taroltak() {
        std::vector<occasional::EsetiRekord> out;
        store::DataDir l(m.ceg, store::DataDir::Mode::ReadOnly);
        if (const auto* t = l.table_if_exists("eseti26.dbf"))
            for (const auto r : t->live()) out.push_back(occasional::EsetiRekord::olvas(*t, r));
        return out;
    }
};

}  // namespace

class EsetiKifizetesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::dobozok().clear(); }

    // Mode 1 (the default): 90 % of the gross is the base, 15 % tax; the
    // social security contribution is 18.5 % of the base above the daily
    // threshold.
    void typingRecomputesTaxAndNetLive() {
        Kornyezet k;
        k.valaszt(k.idos);
        k.napok();
        QCOMPARE(elem<QComboBox>(k.s, "adozas_modja")->currentText(), QString("adóalap  90%, adó 15%"));
        ir(k.s, "brutto", "100000");
        QCOMPARE(szoveg(k.s, "szja"), ui::forint(13500));
        QCOMPARE(szoveg(k.s, "tb_jarulek"), ui::forint(16650));
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(69850));
        QCOMPARE(szoveg(k.s, "brutto"), QString("100000"));  // the box being typed is left as typed
        // A taxable expense joins the base: 110,000 - 15,000 - 18,500.
        ir(k.s, "adokoteles_koltseg", "10000");
        QCOMPARE(szoveg(k.s, "szja"), ui::forint(15000));
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(76500));
        // A deduction only lowers the net.
        ir(k.s, "egyeb_osszeg", "-1500");
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(75000));
        // The individual social contribution and the TB rate typed.
        ir(k.s, "tb_kulcs", "10");
        QCOMPARE(szoveg(k.s, "tb_jarulek"), ui::forint(10000));
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(83500));
        for (const char* eredmeny : {"szja", "nyugdij", "tb_jarulek", "szoc_ho", "fizetendo"})
            QVERIFY2(!irhato(k.s, eredmeny), eredmeny);
        // The person has a bank account: payment by transfer is offered.
        QVERIFY(elem<QCheckBox>(k.s, "utalas")->isVisible());
        k.valaszt(k.kozep);
        QVERIFY(!elem<QCheckBox>(k.s, "utalas")->isVisible());
        QCOMPARE(szoveg(k.s, "brutto"), QString("0"));  // another person: a new payment
    }

    void modeSwitchesPanelsAndRates() {
        Kornyezet k;
        k.valaszt(k.idos);
        k.napok("2026.03.03.", "2026.03.05.");
        QVERIFY(lathato(k.s, "kulcsok") && !lathato(k.s, "egyszerusitett"));
        QVERIFY(!lathato(k.s, "adoalap_szazalek") && !lathato(k.s, "ado_szazalek"));
        QCOMPARE(szoveg(k.s, "szoc_hoz_kulcs"), QString("13.0"));

        // Simplified employment: the public burden instead of the rates,
        // "SZJA" typed by the user.
        k.mod(5);
        QVERIFY(!lathato(k.s, "kulcsok") && lathato(k.s, "egyszerusitett"));
        QVERIFY(irhato(k.s, "szja"));
        ir(k.s, "brutto", "30000");
        elem<QRadioButton>(k.s, "jelleg_alkalmi")->click();
        QCOMPARE(szoveg(k.s, "kozteher"), ui::forint(14400));  // 3 days of casual work
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(30000));
        ir(k.s, "szja", "1000");
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(29000));

        // Both percentages typed: the boxes shown, the tax rate at 15.
        k.mod(3);
        QVERIFY(lathato(k.s, "kulcsok") && lathato(k.s, "onallo"));
        QVERIFY(lathato(k.s, "adoalap_szazalek") && lathato(k.s, "ado_szazalek"));
        QCOMPARE(szoveg(k.s, "ado_szazalek"), QString("15"));
        QCOMPARE(szoveg(k.s, "tb_kulcs"), QString("18.5"));
        QVERIFY(!irhato(k.s, "szja"));
        ir(k.s, "adoalap_szazalek", "50");
        ir(k.s, "ado_szazalek", "10");
        QCOMPARE(szoveg(k.s, "szja"), ui::forint(1500));  // 10 % of half of 30,000

        // A dividend: not independent work, no social security contribution.
        k.mod(7);
        QVERIFY(!lathato(k.s, "onallo"));
        QCOMPARE(szoveg(k.s, "tb_kulcs"), QString("0"));
        QVERIFY(!lathato(k.s, "adoalap_szazalek"));
        QCOMPARE(szoveg(k.s, "szja"), ui::forint(4500));
    }

    // A KIVA employer types the KIVA rate and not the social contribution
    // tax rate; any other employer the reverse.
    void kivaEmployerLayout() {
        for (const bool kiva : {false, true}) {
            Kornyezet k(kiva);
            k.valaszt(k.idos);
            QCOMPARE(irhato(k.s, "kiva_kulcs"), kiva);
            QCOMPARE(irhato(k.s, "szoc_hoz_kulcs"), !kiva);
            QCOMPARE(szoveg(k.s, "kiva_kulcs"), QString(kiva ? "10.0" : "0.0"));
            QCOMPARE(szoveg(k.s, "szoc_hoz_kulcs"), QString(kiva ? "0.0" : "13.0"));
            // Another mode keeps the employer's layout.
            k.mod(0);
            QCOMPARE(irhato(k.s, "kiva_kulcs"), kiva);
            QCOMPARE(szoveg(k.s, "kiva_kulcs"), QString(kiva ? "10.0" : "0.0"));
        }
    }

    // On 10 March 2026: born 2004 is under 25, born 1999 under 30, born
    // 1980 neither.
    void allowanceCaptionFollowsThePersonsAge() {
        Kornyezet k;
        k.napok();
        const struct {
            std::size_t Kornyezet::*rec;
            const char* felirat;
            bool irhato;
        } esetek[] = {
            {&Kornyezet::fiatal, "25 év alatti kedv. ", true},
            {&Kornyezet::kozep, "30 év alatti kedv. ", true},
            {&Kornyezet::idos, nullptr, false},
            {&Kornyezet::fiatal, "25 év alatti kedv. ", true},
        };
        for (const auto& e : esetek) {
            k.valaszt(k.*e.rec);
            if (e.felirat) QCOMPARE(elem<QLabel>(k.s, "kedvezmeny_felirat")->text(), QString(e.felirat));
            QCOMPARE(irhato(k.s, "kedvezmeny"), e.irhato);
            QCOMPARE(szoveg(k.s, "kedvezmeny"), QString("0"));
        }
        // The allowance typed lowers the tax base; the under-30 one is
        // stored in its own field.
        k.valaszt(k.kozep);
        ir(k.s, "brutto", "100000");
        ir(k.s, "kedvezmeny", "40000");
        QCOMPARE(szoveg(k.s, "szja"), ui::forint(7500));  // (90,000 - 40,000) x 15 %
        const auto r = occasional::rekord(*k.s->kifizetes(), 1, Date{2026, 3, 10});
        QCOMPARE(r.kedv_30, Forint{40000});
        QCOMPARE(r.kedv_25, Forint{0});
    }

    void keyFiltersSwallowWhatABoxDoesNotTake() {
        Kornyezet k;
        k.valaszt(k.idos);
        k.mod(3);  // the percentage boxes shown
        const struct {
            const char* doboz;
            const char* gepelt;
            const char* marad;
        } esetek[] = {
            {"brutto", "12a-34", "1234"},
            {"egyeb_osszeg", "-5x0,0", "-500"},  // a deduction keeps its minus
            {"tb_kulcs", "12,5", "125"},         // rates take a point, not a comma
            {"tb_kulcs", "17.5", "17.5"},
            {"nyugdij_kulcs", "9.5", "95"},      // a whole percentage
            {"adoalap_szazalek", "-9.5", "95"},
            {"onallo", "xi", "I"},               // capitals
            {"feor", "25a11", "2511"},
        };
        for (const auto& e : esetek) {
            auto* d = elem<QLineEdit>(k.s, e.doboz);
            d->clear();
            QTest::keyClicks(d, e.gepelt);
            QCOMPARE(d->text(), QString(e.marad));
        }
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
    }

    // Leaving the occupation code with fewer than four characters: the
    // message, and the cursor stays in the box.
    void shortFeorKeepsTheFocus() {
        Kornyezet k;
        k.valaszt(k.idos);
        k.aktival();
        auto* feor = elem<QLineEdit>(k.s, "feor");
        ir(k.s, "feor", "251");
        feor->setFocus();
        test::valasz();
        QTest::keyClick(feor, Qt::Key_Tab);
        QTRY_COMPARE(test::dobozok(), QStringList{" A FEOR kódnak minimum 4 hosszúnak kell lenni"});
        k.aktival();
        QTRY_COMPARE(k.fokusz(), QString("feor"));
        // Four characters may be left.
        ir(k.s, "feor", "2511");
        QTest::keyClick(feor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(k.fokusz(), QString("egyeb_nev"));
        QCOMPARE(test::dobozok().size(), 1);
    }

    void personGridPaintsThoseWhoHaveLeft() {
        Kornyezet k;
        auto* modell = k.s->racs()->modell();
        QCOMPARE(modell->rowCount(), 4);
        for (int i = 0; i < modell->rowCount(); ++i) {
            const QVariant hatter = modell->index(i, 0).data(Qt::BackgroundRole);
            const bool kilepett = modell->rekord(i) == k.kilepett;
            QCOMPARE(hatter.isValid() && hatter.value<QColor>() == ui::kKilepettSzin(), kilepett);
        }
    }

    // Each refusal names its box and puts the cursor there; nothing is
    // stored.
    void refusedStoreFocusesTheBoxAndStoresNothing() {
        Kornyezet k;
        k.valaszt(k.idos);
        const struct {
            std::function<void()> hiba;
            const char* uzenet;
            const char* doboz;
        } esetek[] = {
            {[&] {}, "Jelölje hogy önálló tevékenység vagy nem (I/N)", "onallo"},
            {[&] { ir(k.s, "jogviszony_vege", ""); }, "A jogviszony kezdetét és végét meg kell adni", "jogviszony_vege"},
            {[&] { ir(k.s, "tb_kulcs", "150"); }, "A(z) „TB járulék” kulcsa 0 és 100 közötti szám lehet", "tb_kulcs"},
            {[&] { ir(k.s, "egyeb_osszeg", "1-2"); }, "A(z) „Egyéb módosító” mező értéke nem szám: „1-2”.",
             "egyeb_osszeg"},
            {[&] { k.mod(5); }, "A jogviszony jelleg megadása kötelező", "jelleg_mezogazdasagi"},
            {[&] { ir(k.s, "feor", ""); }, "FEOR szám megadása kötelező", "feor"},
        };
        bool elso = true;
        for (const auto& e : esetek) {
            k.mod(1);
            k.napok();
            ir(k.s, "brutto", "50000");
            ir(k.s, "egyeb_osszeg", "");
            ir(k.s, "feor", "2511");
            ir(k.s, "tb_kulcs", "18.5");
            if (!elso) ir(k.s, "onallo", "N");
            elso = false;
            e.hiba();
            k.aktival();
            elem<QLineEdit>(k.s, "megjegyzes")->setFocus();
            test::dobozok().clear();
            test::valasz();
            elem<QPushButton>(k.s, "rogzites")->click();
            QCOMPARE(test::dobozok(), QStringList{QString(e.uzenet)});
            k.aktival();
            QCOMPARE(k.fokusz(), QString(e.doboz));
            QVERIFY(k.taroltak().empty());
        }
        QVERIFY2(k.w->allapotsor().contains("rögzítés elutasítva"), qPrintable(k.w->allapotsor()));
    }

    void storeAsksThenAppendsOneRecordAndClearsForTheNext() {
        Kornyezet k;
        k.valaszt(k.idos);
        k.napok();
        ir(k.s, "onallo", "i");
        ir(k.s, "brutto", "100000");
        ir(k.s, "megjegyzes", "Előadás");

        // "Nem": nothing stored, the payment stays on the screen.
        test::valasz(QMessageBox::No);
        elem<QPushButton>(k.s, "rogzites")->click();
        QCOMPARE(test::dobozok(), QStringList{"Rögzíthetem ?"});
        QVERIFY(k.taroltak().empty());
        QCOMPARE(szoveg(k.s, "brutto"), QString("100000"));
        QCOMPARE(szoveg(k.s, "fizetendo"), ui::forint(69850));
        QVERIFY(k.s->modositott());

        test::valasz(QMessageBox::Yes);
        elem<QPushButton>(k.s, "rogzites")->click();
        const auto t = k.taroltak();
        QCOMPARE(t.size(), std::size_t{1});
        QCOMPARE(t[0].adojel, std::string("8000000008"));
        QCOMPARE(t[0].nev, std::string("Idős Ödön"));
        QCOMPARE(t[0].onallo, std::string("I"));
        QCOMPARE(t[0].brutto, Forint{100000});
        QCOMPARE(t[0].szja, Forint{13500});
        QCOMPARE(t[0].netto, Forint{69850});
        QCOMPARE(t[0].kifizetes, std::optional<Date>(Date{2026, 3, 10}));
        QCOMPARE(t[0].megjegyzes, std::string("Előadás"));
        QCOMPARE(t[0].efeor, std::string("2511"));
        QVERIFY2(k.w->allapotsor().contains("Idős Ödön — eseti kifizetés rögzítve"), qPrintable(k.w->allapotsor()));
        // Ready for the next payment of the same person.
        QCOMPARE(k.w->aktualis(), static_cast<QWidget*>(k.s));
        QCOMPARE(szoveg(k.s, "brutto"), QString("0"));
        QCOMPARE(szoveg(k.s, "megjegyzes"), QString());
        QCOMPARE(k.s->kifizetes()->szemely()->adojel, std::string("8000000008"));
        QVERIFY(!k.s->modositott());
    }

    // Insert in the search box: a new person on the employee screen; saved,
    // back here with that person chosen.
    void insertEntersANewPersonAndComesBack() {
        Kornyezet k;
        QTest::keyClick(k.s->racs()->kereso(), Qt::Key_Insert);
        auto* p = qobject_cast<ui::PersonScreen*>(k.w->aktualis());
        QVERIFY(p);
        QCOMPARE(k.w->app().ctx->kepernyo_mod, std::string("eseti"));
        QVERIFY(!p->aktualis_rekord());
        ir(p, "nev_csaladi", "Új");
        ir(p, "nev_utonev1", "Ugor");
        ir(p, "adojel", "8000000040");
        elem<QPushButton>(p, "rogzit")->click();
        QTRY_COMPARE(k.w->aktualis(), static_cast<QWidget*>(k.s));
        QVERIFY(k.w->app().ctx->kepernyo_mod.empty());
        QCOMPARE(k.s->kifizetes()->szemely()->adojel, std::string("8000000040"));
        QCOMPARE(k.s->racs()->modell()->rowCount(), 5);
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
    }
};

QTEST_MAIN(EsetiKifizetesScreenTest)
#include "eseti_kifizetes_screen_test.moc"
