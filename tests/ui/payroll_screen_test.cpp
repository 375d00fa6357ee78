// The payroll screens: the month and the employee open the month sheet,
// absences and modifiers are added with their refusals, the preview leaves
// the sheet, the store empties it; the deletion screen takes back the last
// stored month.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <functional>

#include "employees/standing_modifiers.hpp"
#include "payroll/payroll_fixture.hpp"
#include "payroll/szamfejtes.hpp"
#include "payroll/tarolt.hpp"
#include "reference/modifier_catalogue.hpp"
#include "reports/privat_mappa.hpp"
#include "shell/config_keys.hpp"
#include "ui/formatting.hpp"
#include "ui/month_picker_screen.hpp"
#include "ui/payroll_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

// Looks a widget up by its object name anywhere below `s`, dialogs owned by the screen included. A
// widget of that name but of another type counts as missing too, because findChild filters by T.
// qFatal ends the whole run, so the tests use the returned pointer without a null check.
template <class T>
T* elem(QWidget* s, const char* nev) {
    auto* w = s->findChild<T*>(nev);
    if (!w) qFatal("missing widget %s", nev);
    return w;
}

// Row texts from top to bottom, so comparing the result with a list checks the number of entries
// and their order along with the wording.
QStringList sorok(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Works on the view's own row numbers, which follow the order shown, not the order in which
// employees were added. The events go to the viewport because visualRect gives viewport
// coordinates and item views take their mouse input there; before the layout has run the rectangle
// may be empty, and the click would miss the row.
void dupla_katt(QTableView* t, int row) {
    QCoreApplication::processEvents();  // the grid laid out
    const QRect r = t->visualRect(t->model()->index(row, 0));
    // The double-click event alone: the view wants the press before it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// Insists on exactly one match, so a renamed or doubled entry stops the run here, not later with a
// confusing comparison. Making the item current sends the list's change signals, which is how the
// screen's input boxes follow the choice.
void valaszt(QListWidget* l, const QString& szoveg) {
    const auto talalat = l->findItems(szoveg, Qt::MatchExactly);
    if (talalat.size() != 1) qFatal("no single list entry %s", qPrintable(szoveg));
    l->setCurrentItem(talalat.front());
}

// Picks a day by the number stored as the entry's data, not by its position in the list. A day
// that is not offered gives -1 from findData, which leaves the box with nothing chosen.
void nap(QComboBox* c, int d) { c->setCurrentIndex(c->findData(d)); }

// Pixels darker than light grey: text and lines on a white page.
int sotet_keppontok(const QImage& kep) {
    int n = 0;
    // The comparison counts as 0 or 1, so each pixel with a grey value from 0 to 159 adds one; the
    // pale shades that edge smoothing leaves around letters fall out above that limit.
    for (int y = 0; y < kep.height(); ++y)
        for (int x = 0; x < kep.width(); ++x) n += qGray(kep.pixel(x, y)) < 160;
    return n;
}

// The text of a PDF as poppler's pdftotext reads it, the layout kept.
QString pdf_szoveg(const QString& pdf) {
    QString out;
    // The path is quoted for the shell, "-" sends the text to standard output, and error messages
    // are dropped. When pdftotext cannot run, the shell still starts and the text comes back
    // empty, so the caller's check on the contents fails and the run goes on.
    FILE* f = popen(("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").c_str(), "r");
    if (!f) return out;
    QByteArray b;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, static_cast<qsizetype>(n));
    pclose(f);
    // Decoded only after all the blocks are joined: an accented letter takes several bytes in
    // UTF-8 and may be cut in two at the end of a 4096-byte block.
    return QString::fromUtf8(b);
}

// A working directory, the main window and one monthly-paid employee in
// payroll since 2026.01.01. (400 000 Ft, 40 hours a week).
struct Kornyezet {
    // Has to stay before `w`: members are built in the order declared, and the window is opened on
    // this directory. They are destroyed in reverse, so the window is gone before the directory
    // object is.
    test::Munkakonyvtar m;
    std::unique_ptr<ui::MainWindow> w = test::ablak(m.work.path());
    std::size_t rec = 0;

    // Runs in the body because dir() reaches the data through the window, which must exist by
    // then. The record number is kept in `rec` for the tests that open this employee without the
    // screen.
    Kornyezet() { rec = dolgozo("8000000008", "Teszt", "Elek", 400000); }
    // A monthly-paid employee, 40 hours a week, since 2026.01.01.; `igazit`
    // changes the record before it is added.
    std::size_t dolgozo(const std::string& adojel, const std::string& csaladi, const std::string& uto,
                        double alapber, const std::function<void(employees::DolgozoAdatok&)>& igazit = {}) {
        // The defaults and the name are set first and `igazit` runs last, so it may override any
        // of them. The result is the new employee's record number, the one Szamfejtes::megnyitas
        // takes.
        auto d = test::Ceg::havi(adojel, alapber);
        d.nev = {csaladi, uto, ""};
        if (igazit) igazit(d);
        RecordingMessenger igen(true);
        return employees::employee_add(dir(), d, igen).first;
    }
    store::DataDir& dir() { return *w->app().ctx->data; }
    shell::EmployerContext& ctx() { return *w->app().ctx; }
    ui::Screen* kepernyo(const char* menu) {
        // The menu command has to put its screen in place before trigger() returns, since the
        // current widget is read straight after it. The cast gives null if that widget is not a
        // Screen.
        w->parancs(menu)->trigger();
        return qobject_cast<ui::Screen*>(w->aktualis());
    }
    int katalogus(const std::string& nev, const std::string& tipus, const std::string& osszeg,
                  const std::string& szazalek = "", std::optional<int> szaz_kod = std::nullopt) {
        return test::katalogus_bejegyzes(dir(), nev, tipus, osszeg, szazalek, szaz_kod);
    }
    // The employee's months in tb26.dbf.
    QStringList tarolt_honapok() {
        QStringList out;
        // The yearly table need not exist before the first store; a null here gives an empty list,
        // which the tests read as "nothing stored". The query is fixed to tax id 8000000008 and
        // employment 1, so months stored for a second employee do not show up.
        const store::DbfTable* tb = dir().table_if_exists(payroll::eves_fajl(2026));
        if (tb)
            for (const auto r : payroll::eves_rekordok(*tb, "8000000008", 1)) out << qs(tb->text(r, "honap"));
        return out;
    }
    static QString qs(const std::string& s) { return QString::fromStdString(s); }
};

// A PDF viewer that notes the files it is asked to show.
struct Olvaso {
    // Stands in for the viewer program: a small shell script that appends its first argument to a
    // log, one line per call. The number of lines is therefore the number of times a PDF was
    // opened. It must be created before the click that opens the PDF, as the constructor is what
    // puts it into the application's settings.
    std::filesystem::path naplo;
    explicit Olvaso(Kornyezet& k) : naplo(k.m.work.path() / "olvaso.log") {
        const auto program = k.m.work.path() / "olvaso.sh";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and handed over.
        std::ofstream(program) << "#!/bin/sh\necho \"$1\" >> '" << naplo.string() << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        k.w->app().pdf_olvaso = program.string();
    }
    QStringList megnyitott() const {
        QStringList out;
        // Before the first call there is no log; the stream then fails to open and the list stays
        // empty, which lets the tests poll this method until the viewer has run.
        std::ifstream in(naplo);
        for (std::string l; std::getline(in, l);) out << QString::fromStdString(l);
        return out;
    }
};

// A printer that writes each print job into its own PDF.
struct Nyomtato {
    // Replaces the application's printer factory. Each request for a device adds one title to
    // `munkak` and one path to `fajlok`, so the same index in both belongs to the same print job.
    std::filesystem::path konyvtar;
    QStringList munkak;  // job titles
    std::vector<std::filesystem::path> fajlok;
    explicit Nyomtato(Kornyezet& k) : konyvtar(k.m.work.path() / "nyomtato") {
        std::filesystem::create_directories(konyvtar);
        // The function keeps a pointer to this object, so the object must not be copied away or
        // destroyed while the window may still print. The tests declare it after the Kornyezet and
        // keep it to their end.
        k.w->app().nyomtato_keszites = [this](const std::string& cim) -> std::unique_ptr<QPagedPaintDevice> {
            munkak << QString::fromStdString(cim);
            // The number is worked out before the path is added: with an empty list the first job
            // becomes munka1.pdf, the next munka2.pdf, so no job overwrites another.
            fajlok.push_back(konyvtar / ("munka" + std::to_string(fajlok.size() + 1) + ".pdf"));
            auto d = std::make_unique<QPdfWriter>(QString::fromStdString(fajlok.back().string()));
            d->setResolution(300);
            return d;
        };
    }
};

}  // namespace

// Each test builds its own Kornyezet, so stored months and settings do not carry over; the
// recorded message boxes are the state they share. The answer to a box is set up before the click
// that raises it. The tests press the real widgets, then compare labels and lists with the sheet
// behind the screen and with the stored tables.
class PayrollScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function. The list of message boxes outlives a test,
    // and many checks compare its exact size, so leftovers would upset the next one.
    void init() { test::dobozok().clear(); }

    void monthAndEmployeeOpenTheSheetAndAbsencesAreChecked() {
        Kornyezet k;
        const int tagdij = k.katalogus("Tagdíj", "00000001", "2500");
        // Attached to the employee's employment 1 before the screen opens, so that the item turns
        // up on the month sheet by itself, without being recorded there.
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
        // The press before the double-click also makes the row current, so the employee stays
        // chosen after the refusal and the month alone can open the sheet below. Comparing the
        // whole list shows that press and double-click together raise one box, not two.
        dupla_katt(tabla, 0);
        QCOMPARE(test::dobozok(), QStringList{"Először válasszon hónapot"});
        QCOMPARE(tetelek->count(), 0);

        honap->setCurrentIndex(2);  // March: the chosen employee's month opens
        QCOMPARE(elem<QLabel>(s, "dolgozo_neve")->text(),
                 QString("Teszt Elek — 1. jogviszony (8000000008), 2026. március"));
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
        // Read after the standing item is on the sheet and before the absence is recorded, so the
        // difference measured below comes from the absence alone.
        const double idober_napok = s->szamfejtes()->lap().idober_napok();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        // Still just the refusal from before the month was chosen: recording the absence raised no
        // box.
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(tetelek->count(), 2);
        QCOMPARE(tetelek->item(1)->text(), QString("Szabadság /9-13/"));
        QCOMPARE(s->szamfejtes()->lap().idober_napok(), idober_napok - 5);
        QCOMPARE(tol->currentIndex(), -1);
        QCOMPARE(napok->text(), QString("0"));
        // After the reset an entry may remain current without being selected, so either state is
        // accepted as "no kind chosen".
        QVERIFY(!kieso->currentItem() || !kieso->currentItem()->isSelected());

        // An overlapping absence is refused; the sheet and the inputs stay.
        const auto elotte = s->szamfejtes()->lap().sorok();
        valaszt(kieso, "11 - Táppénz");
        // 12 to 16 March shares the 12th and 13th with the leave of 9 to 13 already on the sheet;
        // two common days are enough for a refusal.
        nap(tol, 12);
        nap(ig, 16);
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString(" A kieső idők közt nem lehet átfedés"));
        QCOMPARE(s->szamfejtes()->lap().sorok(), elotte);
        QCOMPARE(tetelek->count(), 2);
        // A refusal keeps the inputs for correction, unlike a successful recording, which empties
        // them. The day comes from the entry's data, so 12 is the day itself and not a list
        // position.
        QCOMPARE(tol->currentData().toInt(), 12);

        // No kind chosen.
        kieso->clearSelection();
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Válassza ki a kieső idő tipusát"));
        QCOMPARE(s->szamfejtes()->lap().sorok(), elotte);
    }

    // The absence boxes keep what is typed; "Rögzít" refuses what is no
    // number, or a negative, with a message naming the box, and the sheet
    // and the inputs stay. A decimal comma is a number.
    void absenceBoxesRefuseWhatIsNoNumber() {
        Kornyezet k;
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        elem<QComboBox>(s, "honap")->setCurrentIndex(2);  // March
        auto* tol = elem<QComboBox>(s, "kieso_tol");
        auto* napok = elem<QLineEdit>(s, "kieso_napok");
        auto* orak = elem<QLineEdit>(s, "kieso_orak");
        valaszt(elem<QListWidget>(s, "kieso_lista"), "-3 - Szabadság");
        nap(tol, 9);
        nap(elem<QComboBox>(s, "kieso_ig"), 13);
        const int sorok_elotte = s->szamfejtes()->lap().sorok();
        const double napok_elotte = s->szamfejtes()->lap().idober_napok();

        // One row per refusal: the box, the text typed, the label the message must name and the
        // wording it must contain. "6o ooo" has the letter o where zeros belong, "abc-12.5,3"
        // hides digits in other text, and "4.5.1" has two points; none may be cut down to the
        // number it partly holds.
        const struct {
            const char* mezo;
            const char* gepelt;
            const char* felirat;
            const char* hiba;
        } esetek[] = {
            {"kieso_napok", "6o ooo", "Napok", "nem szám"},
            {"kieso_napok", "abc-12.5,3", "Napok", "nem szám"},
            {"kieso_napok", "-2", "Napok", "nem lehet negatív"},
            {"kieso_orak", "-16", "Órák", "nem lehet negatív"},
            {"kieso_orak", "4.5.1", "Órák", "nem szám"},
        };
        for (const auto& e : esetek) {
            // Brings both boxes to good values, as the hours are worked out from the days. It has
            // to come before the bad text is typed: setting the days afterwards would overwrite a
            // bad entry in the hours box. So each round has one faulty box.
            napok->setText("5");
            auto* m = elem<QLineEdit>(s, e.mezo);
            m->setText(QString::fromUtf8(e.gepelt));
            test::dobozok().clear();
            test::valasz();
            QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
            QCOMPARE(test::dobozok().size(), 1);
            const QString u = test::dobozok()[0];
            QVERIFY2(u.contains("„" + QString::fromUtf8(e.felirat) + "”") && u.contains(QString::fromUtf8(e.hiba)),
                     qPrintable(u));
            QCOMPARE(s->szamfejtes()->lap().sorok(), sorok_elotte);
            QCOMPARE(m->text(), QString::fromUtf8(e.gepelt));
            QCOMPARE(tol->currentData().toInt(), 9);
        }

        // 4.5 days of 8 hours give 36. The totals checked below are measured from before the loop,
        // so one new row and 4.5 fewer days also show that the five refused attempts left nothing
        // behind.
        napok->setText("4,5");
        QCOMPARE(orak->text(), QString("36"));
        test::dobozok().clear();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
        QCOMPARE(s->szamfejtes()->lap().sorok(), sorok_elotte + 1);
        QCOMPARE(s->szamfejtes()->lap().idober_napok(), napok_elotte - 4.5);
    }

    // The working-time frame's monthly balance is negative for a month
    // worked under the norm: its hours box takes a minus sign; as any other
    // kind the same hours are refused.
    void workingTimeFrameBalanceTakesNegativeHours() {
        Kornyezet k;
        // Only this employee gets a working-time frame: 3 months, counted from 1 January 2026. The
        // name sorts before Teszt Elek, so choosing the month opens this person's sheet.
        k.dolgozo("8000000016", "Abai", "Anna", 300000, [](employees::DolgozoAdatok& d) {
            d.midokeret_honap = "3";
            d.midokeret_kezdet = Date{2026, 1, 1};
        });
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        elem<QComboBox>(s, "honap")->setCurrentIndex(1);  // February; Abai Anna is first by name
        QVERIFY2(elem<QLabel>(s, "dolgozo_neve")->text().startsWith("Abai Anna"),
                 qPrintable(elem<QLabel>(s, "dolgozo_neve")->text()));
        auto* kieso = elem<QListWidget>(s, "kieso_lista");
        auto* orak = elem<QLineEdit>(s, "kieso_orak");
        auto* tetelek = elem<QListWidget>(s, "tetelek");
        const int elotte = tetelek->count();

        valaszt(kieso, "72 - Igazolt távollét");
        // The hours are typed alone, with no days chosen, so the refusal must come from the minus
        // sign in this box.
        orak->setText("-6");
        test::dobozok().clear();
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok()[0].contains("„Órák”") && test::dobozok()[0].contains("nem lehet negatív"),
                 qPrintable(test::dobozok()[0]));
        QCOMPARE(tetelek->count(), elotte);

        // The -6 is not typed again: the refusal kept it and changing the kind leaves it in the
        // box. The same figure is thus judged twice, with the kind as the only difference.
        valaszt(kieso, "-2 - Munkaidőkeret havi egyenleg");
        test::dobozok().clear();
        QTest::mouseClick(elem<QPushButton>(s, "kieso_rogzit"), Qt::LeftButton);
        QVERIFY2(test::dobozok().isEmpty(), qPrintable(test::dobozok().join('|')));
        QCOMPARE(tetelek->count(), elotte + 1);
        QVERIFY2(sorok(tetelek).last().endsWith(" -6 óra"), qPrintable(sorok(tetelek).join('|')));
    }

    void modifiersPreviewAndStore() {
        Kornyezet k;
        // The number returned is the one shown in front of the name in the screen's list. The two
        // entries added next get the following numbers, which is why they are looked up as premium
        // + 1 and premium + 2.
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
        QCOMPARE(osszeg->text(), ui::forint(30000));
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "modosito_rogzit"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"először válassszon hónapot"});

        elem<QComboBox>(s, "honap")->setCurrentIndex(0);  // January
        QCOMPARE(tetelek->count(), 0);
        // Replaces the 30000 offered from the catalogue, so the item below shows that the typed
        // amount is the one recorded. It is typed without grouping, while the list shows it
        // formatted.
        osszeg->setText("25000");
        QTest::mouseClick(elem<QPushButton>(s, "modosito_rogzit"), Qt::LeftButton);
        QCOMPARE(sorok(tetelek), QStringList{"Prémium " + ui::forint(25000) + " Ft."});
        const int sorok_elotte = s->szamfejtes()->lap().sorok();

        // "Mutat": the payslip's pages as they will be printed; the sheet
        // stays as it was.
        QTest::mouseClick(elem<QPushButton>(s, "mutat"), Qt::LeftButton);
        // The click has already returned while the preview is open, so the dialog can be looked up
        // as a child of the screen and worked with from here.
        auto* elonezet = elem<QDialog>(s, "berjegyzek_elonezet");
        QVERIFY(elonezet->isVisible());
        QCOMPARE(elonezet->windowTitle(), QString("BÉRJEGYZÉK ELŐNÉZET"));
        const auto oldalak = elonezet->findChildren<QLabel*>("elonezet_oldal");
        QCOMPARE(oldalak.size(), 1);
        const QImage kep = oldalak[0]->pixmap().toImage();
        // Only the ratio is checked, 842 / 595 or about 1.415, since the size in pixels depends on
        // how the preview is scaled; the tolerance takes up the rounding to whole pixels.
        QVERIFY(qAbs(double(kep.height()) / kep.width() - 842.0 / 595) < 0.01);  // A4 portrait
        QVERIFY2(sotet_keppontok(kep) > 2000, "the page has text on it");
        // The same pages as a PDF in the viewer.
        Olvaso olvaso(k);
        QTest::mouseClick(elem<QPushButton>(elonezet, "elonezet_pdf"), Qt::LeftButton);
        // The viewer is a separate process that writes its log in its own time, so the check is
        // repeated until the line appears or the wait runs out.
        QTRY_COMPARE(olvaso.megnyitott().size(), 1);
        const QString pdf = olvaso.megnyitott()[0];
        QCOMPARE(QFileInfo(pdf).absolutePath(), QString::fromStdString(reports::elonezet_mappa().mappa().string()));
        const QString szoveg = pdf_szoveg(pdf);
        QVERIFY2(szoveg.contains("BÉRJEGYZÉK ELŐNÉZET"), qPrintable(szoveg));
        // The layout option of pdftotext fills the gap between columns with spaces, so any number
        // of them is accepted between the name and the amount.
        QVERIFY(szoveg.contains(QRegularExpression("Prémium +25 000 Ft\\.")));
        QVERIFY(szoveg.contains(QRegularExpression("Idöbér +.*400 000 Ft\\.")));
        elem<QPushButton>(elonezet, "elonezet_bezar")->click();
        QVERIFY(!elonezet->isVisible());
        QCOMPARE(s->szamfejtes()->lap().sorok(), sorok_elotte);
        QCOMPARE(tetelek->count(), 1);
        QVERIFY(k.tarolt_honapok().isEmpty());

        // The store writes tb26.dbf and empties the sheet.
        QTest::mouseClick(elem<QPushButton>(s, "rogzites"), Qt::LeftButton);
        // The one box is the refusal from before the month was chosen: neither the preview nor the
        // store asked anything.
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(k.tarolt_honapok(), QStringList{"01"});
        QCOMPARE(tetelek->count(), 0);
        QCOMPARE(elem<QLabel>(s, "dolgozo_neve")->text(), QString("Teszt Elek — 2026. január rögzítve"));
        QVERIFY2(k.w->allapotsor().contains("Teszt Elek — 2026. január rögzítve"), qPrintable(k.w->allapotsor()));
        QVERIFY(k.w->allapotsor().contains("Próba Kft."));
        QVERIFY(s->szamfejtes()->lap().empty());

        // Without a sheet the buttons refuse.
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "mutat"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Először válassza ki a dolgozót"));
    }

    void theStoreFilesAndPrintsTheCopiesTheSettingsAskFor() {
        Kornyezet k;
        Nyomtato nyomtato(k);
        // These settings ask for a filed PDF and two printed copies at each store, so one click on
        // "Rögzít" has to lead to both kinds of output.
        auto ini = k.ctx().ini();
        ini.ini_beszur(shell::cfg::kBeallitasok, "pdf tárolás=", "i");
        ini.ini_beszur(shell::cfg::kBeallitasok, "bér nyomtatás=", "2");
        // A "doku" that is a file: the PDF copy cannot be filed.
        const auto doku = k.ctx().adat_konyvtar / "doku";
        std::ofstream(doku) << "not a folder";
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        elem<QComboBox>(s, "honap")->setCurrentIndex(0);
        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QVERIFY(!s->szamfejtes()->lap().empty());
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "rogzites"), Qt::LeftButton);
        // Repeated until the box shows up, so the test does not depend on the filing error being
        // reported before the click returns.
        QTRY_COMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok()[0].contains("„doku” mappa nem hozható létre"), qPrintable(test::dobozok()[0]));
        // The payroll is stored all the same, and the printed copies made.
        QCOMPARE(k.tarolt_honapok(), QStringList{"01"});
        QCOMPARE(nyomtato.munkak, (QStringList{"Bér-bérjegyzék", "Bér-bérjegyzék"}));
        for (const auto& f : nyomtato.fajlok)
            QVERIFY(pdf_szoveg(QString::fromStdString(f.string())).contains(QRegularExpression("Teszt Elek")));

        // With the folder writable: filed under the tax id and the month.
        std::filesystem::remove(doku);
        // Changed while the screen is open, and the next store already goes by it: the job count
        // below stays at 2. The setting is therefore read at the time of storing, not when the
        // screen opens.
        ini.ini_beszur(shell::cfg::kBeallitasok, "bér nyomtatás=", "0");
        elem<QComboBox>(s, "honap")->setCurrentIndex(1);
        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QTest::mouseClick(elem<QPushButton>(s, "rogzites"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(k.tarolt_honapok(), (QStringList{"01", "02"}));
        QCOMPARE(nyomtato.munkak.size(), 2);
        // The month in the file name has no leading zero, unlike the "02" kept in the yearly
        // table.
        const QString filed = pdf_szoveg(QString::fromStdString((doku / "8000000008_2.pdf").string()));
        QVERIFY2(filed.contains("B É R J E G Y Z É K") && filed.contains("2026 Február"), qPrintable(filed));
    }

    void theMonthListPrintsOrShowsTheChosenPayslips() {
        Kornyezet k;
        const auto masik = k.dolgozo("8000000016", "Második", "Ödön", 300000);
        {
            RecordingMessenger csendes(true);
            // January is stored for both employees and February for Teszt Elek alone, so the two
            // months give lists of different length. The first employee's January comes before the
            // same person's February.
            for (auto [rec, h] : {std::pair{k.rec, 1}, {masik, 1}, {k.rec, 2}}) {
                // A new calculation for each stored month, always in the order month, employee,
                // store: opening the employee builds the sheet for the month already set.
                payroll::Szamfejtes sz(k.ctx(), csendes);
                sz.honap(h);
                sz.megnyitas(rec);
                sz.rogzites();
            }
        }
        Nyomtato nyomtato(k);
        Olvaso olvaso(k);
        ui::Screen* s = k.kepernyo("Igazolások/Bérjegyzék");
        QVERIFY(qobject_cast<ui::MonthPickerScreen*>(s));
        QCOMPARE(s->cim(), QString("Bérjegyzék nyomtatása"));
        // The screen class is shared, and this mode on the employer's context records which
        // printout the menu asked for.
        QCOMPARE(k.ctx().kepernyo_mod, std::string("berjegyzek"));
        auto* honapok = elem<QListWidget>(s, "honapok");
        auto* dolgozok = elem<QListWidget>(s, "dolgozok");
        auto* start = elem<QPushButton>(s, "start");
        QCOMPARE(sorok(honapok), (QStringList{"Január", "Február"}));

        test::valasz();
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Válassszon hónapot"});

        honapok->setCurrentRow(0);
        // Not in order of name: Teszt Elek comes first, as the one added and stored first. The
        // print jobs below are expected in this same order.
        QCOMPARE(sorok(dolgozok), (QStringList{"Teszt Elek", "Második Ödön"}));
        test::valasz();
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Válasszon dolgozót"));

        // On the printer: one print job each.
        dolgozok->selectAll();
        elem<QCheckBox>(s, "nyomtatas")->setChecked(true);
        QTest::mouseClick(start, Qt::LeftButton);
        // The two boxes are the refusals for the missing month and the missing employee; printing
        // itself raised none.
        QCOMPARE(test::dobozok().size(), 2);
        QCOMPARE(nyomtato.munkak, (QStringList{"Bér-bérjegyzék", "Bér-bérjegyzék"}));
        const QString elso = pdf_szoveg(QString::fromStdString(nyomtato.fajlok[0].string()));
        const QString masodik = pdf_szoveg(QString::fromStdString(nyomtato.fajlok[1].string()));
        QVERIFY(elso.contains("Teszt Elek") && !elso.contains("Második Ödön"));
        QVERIFY(masodik.contains("Második Ödön") && masodik.contains("2026 Január"));

        // On the screen: the one chosen, as a PDF in the viewer.
        elem<QCheckBox>(s, "nyomtatas")->setChecked(false);
        honapok->setCurrentRow(1);
        QCOMPARE(sorok(dolgozok), QStringList{"Teszt Elek"});
        // Changing the month refilled the list, so the earlier selection is gone and the employee
        // has to be selected again.
        dolgozok->item(0)->setSelected(true);
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_COMPARE(olvaso.megnyitott().size(), 1);
        const QString pdf = olvaso.megnyitott()[0];
        QVERIFY(QFileInfo(pdf).fileName().startsWith('_'));
        // Personal data: in the run's own folder, for the user alone.
        QCOMPARE(QFileInfo(pdf).absolutePath(),
                 QString::fromStdString(reports::elonezet_mappa().mappa().string()));
        QVERIFY(!QFileInfo(pdf).absolutePath().startsWith(QString::fromStdString(k.m.work.path().string())));
        // Qt reports the owner's rights and the current user's rights as separate flags. For a
        // file the user owns both sets appear, so this list means read and write for the owner and
        // nothing for group or others.
        QCOMPARE(QFile::permissions(pdf), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QString szoveg = pdf_szoveg(pdf);
        QVERIFY(szoveg.contains("Teszt Elek") && szoveg.contains("2026 Február"));
        QCOMPARE(nyomtato.munkak.size(), 2);

        // Several chosen: one PDF in the viewer with a payslip each.
        honapok->setCurrentRow(0);
        dolgozok->selectAll();
        QTest::mouseClick(start, Qt::LeftButton);
        // Two in all, counting the February payslip opened before: two selected employees add one
        // opened file, and the count of headings below shows both payslips are in it.
        QTRY_COMPARE(olvaso.megnyitott().size(), 2);
        const QString mind = pdf_szoveg(olvaso.megnyitott()[1]);
        QVERIFY(mind.contains("Teszt Elek") && mind.contains("Második Ödön"));
        QCOMPARE(mind.count("B É R J E G Y Z É K"), 2);
    }

    // The highlighted row and the sheet are always the same person: moving
    // in the grid opens the next one, and lines added and not stored are
    // not lost without asking.
    void highlightAndSheetAreTheSamePerson() {
        Kornyezet k;
        k.dolgozo("8000000016", "Abai", "Anna", 300000);  // first by name
        const int premium = k.katalogus("Prémium", "0110001010100000000001", "30000");
        auto* s = qobject_cast<ui::PayrollScreen*>(k.kepernyo("Kifizetések/Bérszámfejtés"));
        auto* tabla = elem<QTableView>(s, "dolgozok");
        auto* nev = elem<QLabel>(s, "dolgozo_neve");
        elem<QComboBox>(s, "honap")->setCurrentIndex(0);
        QVERIFY2(nev->text().startsWith("Abai Anna — 1. jogviszony"), qPrintable(nev->text()));

        // A single click (or an arrow key) on another row opens that one.
        tabla->setCurrentIndex(tabla->model()->index(1, 0));
        QVERIFY2(nev->text().startsWith("Teszt Elek"), qPrintable(nev->text()));
        QCOMPARE(s->szamfejtes()->rekord(), std::optional<std::size_t>(k.rec));

        // An added line, then another row: "Mégse" keeps both the sheet and
        // the highlight on the person being paid.
        valaszt(elem<QListWidget>(s, "modosito_lista"), QString("%1 - Prémium").arg(premium, 2, 10, QChar('0')));
        QTest::mouseClick(elem<QPushButton>(s, "modosito_rogzit"), Qt::LeftButton);
        QVERIFY(s->modositott());
        // By the time the question appears the grid has already moved to row 0, so "Mégse" has to
        // set the highlight back to row 1, not merely leave the sheet alone.
        test::valasz(QMessageBox::Cancel);
        tabla->setCurrentIndex(tabla->model()->index(0, 0));
        QCOMPARE(test::dobozok().last(), QString("Menti a módosításokat?"));
        QCOMPARE(tabla->currentIndex().row(), 1);
        QVERIFY(nev->text().startsWith("Teszt Elek"));
        QVERIFY(s->modositott());
        // "Nem": the other person opens, the line is forgotten.
        test::valasz(QMessageBox::No);
        // The same move works a second time only because the highlight went back to row 1; setting
        // the row that is already current would signal no change and ask nothing.
        tabla->setCurrentIndex(tabla->model()->index(0, 0));
        QVERIFY(nev->text().startsWith("Abai Anna"));
        QVERIFY(!s->modositott());
        QVERIFY(k.tarolt_honapok().isEmpty());
    }

    void deletionTakesBackTheLastMonth() {
        Kornyezet k;
        {
            RecordingMessenger csendes(true);
            // January first, then February, so the deletion has two stored months to choose from
            // and must offer the later one.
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

        // Choosing the employee fills in the month on offer, here with its days: 28, as 2026 is
        // not a leap year. Until then the label ends at the colon and the button refuses.
        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QCOMPARE(honap->text(), QString("Törölhető hónap : Február 1-28"));
        QCOMPARE(nev->text(), QString("Dolgozó neve    : Teszt Elek"));

        test::valasz(QMessageBox::No);
        QTest::mouseClick(torles, Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Törölhetem ?"));
        // The answer "No" leaves both months stored, and the employee stays chosen, so the next
        // click can ask again without another double-click.
        QCOMPARE(k.tarolt_honapok(), (QStringList{"01", "02"}));

        test::valasz(QMessageBox::Yes);
        QTest::mouseClick(torles, Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Törölhetem ?"));
        QCOMPARE(k.tarolt_honapok(), QStringList{"01"});
        QVERIFY2(k.w->allapotsor().contains("Teszt Elek — 2026. február bérszámfejtése törölve"),
                 qPrintable(k.w->allapotsor()));
        // The deletion also drops the choice of employee, so a second press cannot run on into
        // January; the person has to be chosen again first.
        QCOMPARE(honap->text(), QString("Törölhető hónap :"));
        // Checks the monthly files beside the yearly table: February's has no block left, while
        // January's still holds its single one, so only the last month was taken back.
        QVERIFY(payroll::blokkok(k.dir().table(payroll::honap_fajl(2026, 2))).empty());
        QCOMPARE(payroll::blokkok(k.dir().table(payroll::honap_fajl(2026, 1))).size(), std::size_t(1));

        // With February gone, January has become the last stored month and is offered in turn:
        // months come off one at a time, from the end.
        dupla_katt(elem<QTableView>(s, "dolgozok"), 0);
        QCOMPARE(honap->text(), QString("Törölhető hónap : Január 1-31"));
    }
};

// Supplies main(), which creates the application the widgets need and runs the private slots in
// order of declaration. The .moc file has to be included after it because the Q_OBJECT class is
// defined in a source file, not in a header.
QTEST_MAIN(PayrollScreenTest)
#include "payroll_screen_test.moc"
