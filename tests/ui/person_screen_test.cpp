// The screen "Személyi adatok": a new employee saved and a second
// relationship of the same person, a refused save and where it leads,
// deletion, the grid's search, order and colouring, a dependent, a
// standing modifier, the question about typed changes, the read-only
// employer, the number, date and code boxes, and the tab order.
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "common/compounds.hpp"
#include "employees/dependents.hpp"
#include "employees/standing_modifiers.hpp"
#include "ui/dbf_model.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/person_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

// The employer's tables as they are on disk.
struct Lemez {
    // Each Lemez opens the files anew and read-only, so a check reads what was really written and
    // not what the screen still holds in memory. The tests build it after the save they examine
    // and mostly keep it in a short block.
    store::DataDir dir;
    explicit Lemez(const std::filesystem::path& ceg) : dir(ceg, store::DataDir::Mode::ReadOnly) {}
    // The table comes from dir by reference, so the Lemez has to live as long as the table is in
    // use.
    store::DbfTable& t(const char* nev) { return dir.table(nev); }
};

// Adds an employee before the program starts.
void felvesz(const std::filesystem::path& ceg, const std::string& csaladi, const std::string& utonev,
             const std::string& adojel, std::optional<Date> kilepes = std::nullopt) {
    // This is the same kind of open as masik_ below, which makes the main window read-only while
    // it lasts. Being local, it ends with this function, before nyit() opens the window.
    store::DataDir dir(ceg);
    employees::DolgozoAdatok d;
    d.nev = {csaladi, utonev, ""};
    d.adojel = adojel;
    d.alkalmaz = 20;
    // Several tests lean on these values: a wage above 0 brings about the flat-rate refusal, code
    // 20 is what the code list must show first, and the entry of 2020.01.01. is the limit for a
    // leaving date.
    d.alapber = "300000";
    d.bertipus = "Havibér";
    d.cime = {"9021", "Győr", "Fő", "utca", "1", "", ""};
    d.belepes = Date{2020, 1, 1};
    // Without a value the employee is a present one, and the stored field is blank.
    d.kilepes = kilepes;
    RecordingMessenger m(true);
    employees::employee_add(dir, d, m);
}

using test::elem;

// Types into a box as the user does (the box's validator and change
// signals included; QTest cannot type accented letters).
void ir(QWidget* s, const char* nev, const QString& szoveg) {
    // selectAll makes insert replace the old text instead of adding to it, so an empty szoveg
    // clears the box. The focus does not move here; tests about leaving a box use setFocus and
    // keyClicks instead.
    auto* e = elem<QLineEdit>(s, nev);
    e->selectAll();
    e->insert(szoveg);
}

// click() runs the button's slots without giving it the focus, and does nothing on a disabled
// button.
void kattint(QWidget* s, const char* nev) { elem<QPushButton>(s, nev)->click(); }

// Picks the first entry that begins with kezdet. Spaces belong to the key: the one after the digit
// in "1 " keeps a longer code such as 11 from matching, and two-digit codes in the alkalmaz list
// start with a space, as in " 20 ".
void valaszt(QWidget* s, const char* nev, const QString& kezdet) {
    auto* c = elem<QComboBox>(s, nev);
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(kezdet)) {
            c->setCurrentIndex(i);
            return;
        }
    // Ends the whole test program, because a plain return would let the test go on with the old
    // choice.
    qFatal("no entry %s", qPrintable(kezdet));
}

// The names in column 0 in the order the grid shows them, so comparing the list checks content and
// order together.
QStringList nevek(ui::PersonScreen* s) {
    QStringList l;
    auto* m = s->dolgozok()->model();
    for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, 0).data().toString();
    return l;
}

// Gives -1 when the name is not shown. Rows are looked up by name because ordering by another
// column moves them: Molnár Kata is row 1 by name and row 2 after a click on column 1.
int sor_szerint(ui::PersonScreen* s, const QString& nev) { return nevek(s).indexOf(nev); }

// The live records of szemely.dbf on disk.
std::size_t rekordszam(const std::filesystem::path& ceg) {
    Lemez l(ceg);
    return l.t("szemely.dbf").live().size();
}

// The stored text of one field in the person's first relationship, at full width with its padding:
// a blank date comes back as eight spaces. The text "(nincs)" tells a missing record from a blank
// field.
std::string tarolt(const std::filesystem::path& ceg, const std::string& adojel, const char* mezo) {
    Lemez l(ceg);
    auto& sz = l.t("szemely.dbf");
    const auto r = employees::find_employee(sz, adojel, 1);
    return r ? sz.raw_text(*r, mezo) : std::string("(nincs)");
}

}  // namespace

// Each test makes its own working directory, adds employees with felvesz before the window opens,
// drives the screen by object names, and then compares three things: what the screen shows, which
// message boxes came up, and what Lemez finds on disk. An answer for a box is set up before the
// step that opens it.
class PersonScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ui::MainWindow> w_;
    // Points into the window that w_ owns, so it is valid from nyit() until cleanup() destroys the
    // window.
    ui::PersonScreen* s_ = nullptr;

    // Opens the screen through its menu action, as the user would. The cast gives null if some
    // other screen came up.
    void nyit(const std::filesystem::path& work) {
        w_ = test::ablak(work);
        w_->parancs("Adatok/Személyi adatok")->trigger();
        s_ = qobject_cast<ui::PersonScreen*>(w_->aktualis());
        QVERIFY(s_);
        aktival();
        // Comes last, so that boxes shown while opening, such as the read-only notice, are not
        // counted among those of the test.
        test::dobozok().clear();
    }

    // Focus events reach the boxes only in an active window, and the checks made on leaving a box
    // depend on them. A message box takes the activation away, so a test may have to call this
    // again.
    void aktival() {
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }

    // Asks the window for its own focus widget, which it remembers even while it is not active.
    // That is why this still works just after a message box, where hasFocus() could be false.
    QString fokusz() const { return w_->focusWidget() ? w_->focusWidget()->objectName() : QString(); }

    // Another program holds the employer: the main window opens it
    // read-only and says so.
    std::unique_ptr<store::DataDir> masik_;
    void nyit_csak_olvasasra(const test::Munkakonyvtar& m) {
        // Must exist before nyit() opens the window, and is a member so that the employer stays
        // held until cleanup().
        masik_ = std::make_unique<store::DataDir>(m.ceg);
        // Answers the notice that comes up during nyit(), which then clears its text from the
        // list.
        test::valasz();
        nyit(m.work.path());
        // Makes sure the mode is really in force; otherwise the checks that follow would be
        // testing an ordinary window.
        QVERIFY(w_->app().ctx->data->read_only());
    }

private slots:
    // Qt Test runs this after each test function, also after a failed one. The window goes first,
    // then the hold on the employer, and s_ must not keep pointing at the destroyed screen.
    void cleanup() {
        w_.reset();
        masik_.reset();
        s_ = nullptr;
    }

    // Goes through the whole life of a new record: a warning on leaving a box, the computed leave,
    // the save with a warning, then the same tax id entered again and answered first with No and
    // then with Yes.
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
        // The first nine digits weighted 1 to 9 add up to 8 × 1 = 8, and 8 modulo 11 is 8. The
        // last digit therefore has to be 8, and 9 is the mistyped one.
        QTest::keyClicks(adojel, "8000000009");
        test::valasz();
        elem<QLineEdit>(s_, "tajszam")->setFocus();
        // Polls, so the box may also come up a little after the focus change has returned.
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
        // The expected value comes from the same function, so this checks that the button hands
        // over the typed birth date, entry date and year, not the leave rule itself.
        QCOMPARE(szabi, QString::number(employees::szabadsag_napok(Date{1990, 4, 12}, Date{2026, 7, 1}, 2026)));
        // The warning about the mistyped tax id is still in the list and would spoil the next
        // comparison.
        test::dobozok().clear();
        test::valasz();
        kattint(s_, "rogzit_munkakori");
        // Digits two to six of a tax id count days from 1867.01.01.; here they are 00000, hence
        // that date in the message. It is a warning only: the record is found on disk below.
        QCOMPARE(test::dobozok(),
                 QStringList{"A születési dátum (1990.04.12.) eltér az adójelben szereplőtől (1867.01.01.)."});
        QCOMPARE(s_->fulek()->currentIndex(), 1);
        // The wage was typed as plain digits; after the save the box shows it in the grouped form.
        QCOMPARE(alapber->text(), ui::forint(250000));

        {
            Lemez l(m.ceg);
            auto& sz = l.t("szemely.dbf");
            const auto r = employees::find_employee(sz, "8000000008", 1);
            QVERIFY(r);
            // join_name builds the stored form of a name, so the raw field can be compared without
            // knowing its layout.
            QCOMPARE(sz.raw_text(*r, "nev"), join_name({"Kiss", "Anna", ""}));
            QCOMPARE(sz.number(*r, "alapber"), 250000.0);
            QCOMPARE(sz.number(*r, "alkalmaz"), 20.0);
            // The wage type was chosen by its wording but is stored with its code in front. Only
            // the code is compared.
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
        // No must write nothing yet leave the typed record in the form, because the second click
        // below saves it without typing it again.
        test::valasz(QMessageBox::No);
        kattint(s_, "rogzit");
        QCOMPARE(test::dobozok(), QStringList{"A dolgozó már rögzítve van\nRögzít többes jogviszonyt?"});
        {
            Lemez l(m.ceg);
            // The last argument is the number of the relationship: 1 is the record saved above, 2
            // would be the new one.
            QVERIFY(!employees::find_employee(l.t("szemely.dbf"), "8000000008", 2));
        }
        test::valasz(QMessageBox::Yes);
        kattint(s_, "rogzit");
        {
            Lemez l(m.ceg);
            QVERIFY(employees::find_employee(l.t("szemely.dbf"), "8000000008", 2));
        }
        // The further relationship is told apart in the grid by its number, while the first keeps
        // the bare name.
        QVERIFY(nevek(s_).contains("Kiss Anna (2)"));
        QVERIFY(nevek(s_).contains("Kiss Anna"));
    }

    // The save is started on one tab and refused because of a box on another, so the screen has to
    // change tabs as well as give the message.
    void refusedSaveShowsItsMessageAndLeavesTheRecord() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        QCOMPARE(nevek(s_), QStringList{"Nagy Béla"});
        // A valid change made beside the faulty one: the name found unchanged on disk shows that a
        // refused save writes no part of the form.
        ir(s_, "nev_utonev1", "Bálint");
        s_->fulek()->setCurrentIndex(2);
        elem<QCheckBox>(s_, "atalany80")->setChecked(true);
        // Checking the second ratio has to clear the first. It stays checked itself, which with
        // the wage of 300000 from felvesz leads to the refusal below.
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
        // isHidden() tells whether the box itself was hidden. isVisible() would also be false
        // merely because its tab is not in front.
        QVERIFY(koltseg->isHidden());
        valaszt(s_, "alkalmaz", " 41 ");
        QVERIFY(!koltseg->isHidden());
        test::dobozok().clear();
        test::valasz();
        // The message comes during the typing itself, without leaving the box, and the value is
        // then cut from 60 to 50.
        ir(s_, "koltseg", "60");
        QCOMPARE(test::dobozok(), QStringList{"A költség max. 50 % lehet"});
        QCOMPARE(koltseg->text(), QString("50"));
    }

    // A leaving date before the entry is refused where it is typed; a birth
    // date the tax id contradicts is stored with a warning naming both.
    void leavingBeforeEntryIsRefusedAndABirthDateTheTaxIdContradictsIsWarnedAbout() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");  // entered 2020.01.01.
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(1);
        // One day before the entry of 2020.01.01., so the latest date that must be refused.
        ir(s_, "kilepes", "2019.12.31.");
        test::valasz();
        kattint(s_, "rogzit_munkakori");
        QCOMPARE(test::dobozok(),
                 QStringList{"A kilépés dátuma (2019.12.31.) korábbi, mint a belépésé (2020.01.01.)."});
        QCOMPARE(w_->focusWidget(), elem<QLineEdit>(s_, "kilepes"));
        // A blank date field is eight spaces, the width of yyyymmdd. The refused date has not
        // reached the disk.
        QCOMPARE(tarolt(m.ceg, "8000000008", "kilepes"), std::string(8, ' '));

        // Typed on the second tab but saved below with the button of the first: either button
        // stores the boxes of both tabs.
        ir(s_, "kilepes", "2026.03.31.");
        s_->fulek()->setCurrentIndex(0);
        ir(s_, "szul_datum", "1990.04.12.");  // 8000000008 carries 1867.01.01.
        test::dobozok().clear();
        test::valasz();
        kattint(s_, "rogzit");
        QCOMPARE(test::dobozok(),
                 QStringList{"A születési dátum (1990.04.12.) eltér az adójelben szereplőtől (1867.01.01.)."});
        QCOMPARE(tarolt(m.ceg, "8000000008", "szul_datum"), std::string("19900412"));
        QCOMPARE(tarolt(m.ceg, "8000000008", "kilepes"), std::string("20260331"));
        // Said when the date or the tax id is typed, not at every later save.
        test::dobozok().clear();
        ir(s_, "nev_utonev1", "Bálint");
        kattint(s_, "rogzit");
        // No answer was set up, since no box is expected, although the birth date still
        // contradicts the tax id.
        QVERIFY(test::dobozok().isEmpty());
    }

    void deleteAsksAndGridSearchesOrdersAndMarksFormerEmployees() {
        test::Munkakonyvtar m;
        // Added out of alphabetical order, so the order seen in the grid must come from the screen
        // and not from the file.
        felvesz(m.ceg, "Zöld", "Ágota", "8000000008");
        felvesz(m.ceg, "Antal", "Péter", "8000000019", Date{2021, 3, 31});
        felvesz(m.ceg, "Molnár", "Kata", "8000000020");
        nyit(m.work.path());
        QCOMPARE(nevek(s_), (QStringList{"Antal Péter", "Molnár Kata", "Zöld Ágota"}));
        auto* model = s_->dolgozok()->model();
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), ui::kKilepettSzin());
        // An invalid value means that no background is given at all: only the employee who has
        // left is coloured.
        QVERIFY(!model->index(1, 0).data(Qt::BackgroundRole).isValid());

        auto* kereso = elem<QLineEdit>(s_, "kereses");
        // Lower case finds "Zöld Ágota", and the form follows the row found, as the tax id shows.
        kereso->insert("zö");
        QCOMPARE(s_->dolgozok()->currentIndex().row(), 2);
        QCOMPARE(elem<QLineEdit>(s_, "adojel")->text(), QString("8000000008"));
        // Emitted directly in place of a mouse click on the header. Column 1 orders by tax id: the
        // endings 08, 19 and 20 give Zöld, Antal, Molnár.
        emit s_->dolgozok()->horizontalHeader()->sectionClicked(1);
        // A new order also empties the search box.
        QVERIFY(kereso->text().isEmpty());
        QCOMPARE(nevek(s_), (QStringList{"Zöld Ágota", "Antal Péter", "Molnár Kata"}));
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), ui::kRendezettSzin());

        s_->dolgozok()->selectRow(sor_szerint(s_, "Molnár Kata"));
        QCOMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Molnár"));
        test::valasz(QMessageBox::No);
        kattint(s_, "torles");
        // Nothing since nyit() has raised a box, so this question stands alone in the list.
        QCOMPARE(test::dobozok(), QStringList{"Törölhetem Molnár Kata adatait?"});
        QCOMPARE(nevek(s_).size(), 3);
        test::valasz(QMessageBox::Yes);
        kattint(s_, "torles");
        QCOMPARE(nevek(s_), (QStringList{"Zöld Ágota", "Antal Péter"}));
        Lemez l(m.ceg);
        QVERIFY(!employees::find_employee(l.t("szemely.dbf"), "8000000020", 1));
        // The neighbouring record must survive, so the deletion took only the chosen one.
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
        // The label reads position/count, so "0/0" turns into "1/1" as soon as the button is
        // pressed.
        QCOMPARE(pozicio->text(), QString("1/1"));
        QCOMPARE(elem<QLineEdit>(s_, "eltartottak_szama")->text(), QString("1"));
        ir(s_, "gy_nev", "Szabó Lili");
        ir(s_, "gy_szul_datum", "2014.05.03.");
        // The pair "2=" and "b=" contradict each other by the rule in the message below, so the
        // first save is refused.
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
            // After the refusal the new dependent is on disk as one record without a name: unlike
            // a new employee, it has a record before its first successful save.
            QVERIFY(l.t("gyerekek.dbf").text(gy[0], "nev").empty());
        }
        // Only the wrong choice is changed. The other values saved below are those typed before
        // the refusal, so the form has kept them.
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
        // Saving a dependent also brings the employee's own record up to date, here with a count
        // of one.
        QCOMPARE(sz.text(*r, "csaladi"), std::string("T"));
        QCOMPARE(sz.number(*r, "eltartott"), 1.0);
        QVERIFY(elem<QComboBox>(s_, "gy_minoseg")->currentText().startsWith("1="));
        QCOMPARE(elem<QLineEdit>(s_, "gy_nev")->text(), QString("Szabó Lili"));
    }

    // Adds a modifier, gives it amounts, then sets it to zero, following both the list on the
    // screen and the records in levonaso.dbf.
    void standingModifierIsAddedFromTheCatalogueAndGoesAtZero() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Tóth", "Péter", "8000000008");
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(2);
        auto* lista = elem<QListWidget>(s_, "rogzitett_modositok");
        QCOMPARE(lista->count(), 0);
        valaszt(s_, "egyeb_modosito", "01 - ");
        // Drops the five characters of "01 - ", because the list shows the name without its code.
        const QString nev = elem<QComboBox>(s_, "egyeb_modosito")->currentText().mid(5);
        kattint(s_, "modosito_hozzaadasa");
        QCOMPARE(lista->count(), 1);
        QCOMPARE(lista->item(0)->text(), nev);
        QCOMPARE(lista->currentRow(), 0);

        auto* szerkeszto = elem<QWidget>(s_, "modosito_szerkeszto");
        QVERIFY(szerkeszto->isHidden());
        kattint(s_, "modosito_valtoztatas");
        QVERIFY(!szerkeszto->isHidden());
        // While the editor is open, the save button of the tab is out of the way and the editor's
        // own button does the saving.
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
        // An amount of zero removes the modifier: its line leaves the list and its record is no
        // longer found. The maximum of 20000 still in the form does not keep it.
        ir(s_, "modosito_mertek", "0");
        kattint(s_, "modosito_rogzites");
        QCOMPARE(lista->count(), 0);
        Lemez l(m.ceg);
        QVERIFY(employees::relationship_modifiers(l.t("levonaso.dbf"), "8000000008", 1).empty());
    }

    void readOnlyEmployerShowsEveryoneButNothingCanBeChanged() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Antal", "Péter", "8000000019");
        felvesz(m.ceg, "Bodnár", "Anna", "8000000008");
        nyit_csak_olvasasra(m);
        // The grid is ordered by name, so row 1 is Bodnár. Her fields must be filled in although
        // they cannot be changed.
        s_->dolgozok()->selectRow(1);
        QCOMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Bodnár"));
        // Each tab is brought to the front first, so a box made editable by a change of tab would
        // be caught below.
        for (int ful = 0; ful < 4; ++ful) s_->fulek()->setCurrentIndex(ful);

        for (const char* nev : {"nev_csaladi", "adojel", "szul_datum", "alapber", "belepes", "kedv_erv", "gy_nev",
                                "cs_ossz", "modosito_mertek"})
            QVERIFY2(elem<QLineEdit>(s_, nev)->isReadOnly(), nev);
        for (const char* nev : {"uj", "torles", "rogzit", "rogzit_munkakori", "szabi_szamol", "modositok_rogzitese",
                                "modosito_hozzaadasa", "modosito_valtoztatas", "modosito_torlese", "modosito_rogzites",
                                "gy_uj", "gy_torles", "gy_modositas"})
            QVERIFY2(!elem<QPushButton>(s_, nev)->isEnabled(), nev);
        for (const char* nev : {"alkalmaz", "bertipus", "kedv_tip", "gy_minoseg"})
            QVERIFY2(!elem<QComboBox>(s_, nev)->isEnabled(), nev);
        // Looked up by the common base class, so one loop serves various kinds of button.
        for (const char* nev : {"ferfi", "atalany45", "egyedul"})
            QVERIFY2(!elem<QAbstractButton>(s_, nev)->isEnabled(), nev);
        // Choosing stays possible.
        QVERIFY(!elem<QLineEdit>(s_, "kereses")->isReadOnly());
        QVERIFY(s_->dolgozok()->isEnabled());

        auto* nev = elem<QLineEdit>(s_, "nev_csaladi");
        nev->setFocus();
        QTest::keyClicks(nev, "x");
        QCOMPARE(nev->text(), QString("Bodnár"));
        // The calendar of a read-only date box does not open to change it.
        s_->fulek()->setCurrentIndex(1);
        // The action is triggered directly, as its button would do it; the check below is that no
        // calendar widget has been made.
        s_->findChild<QAction*>("belepes_naptar")->trigger();
        QVERIFY(!s_->findChild<QWidget*>("naptar"));
        QVERIFY(!s_->modositott());
        // A save called straight from code, past the disabled buttons, must also report that
        // nothing was saved.
        QVERIFY(!s_->mentes());
        s_->dolgozok()->selectRow(0);
        QCOMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Antal"));
        // Neither the attempts to change something nor the move to another employee may raise a
        // box. The notice at opening was cleared by nyit().
        QVERIFY(test::dobozok().isEmpty());
    }

    // Goes through the three answers to the question and then a Yes whose save fails. Each time
    // the row in the grid and the employee in the form must end up as the same person.
    void typedChangesAreAskedAboutWhenAnotherEmployeeIsChosen() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Antal", "Péter", "8000000019");
        felvesz(m.ceg, "Bodnár", "Anna", "8000000008");
        nyit(m.work.path());
        auto* utonev = elem<QLineEdit>(s_, "nev_utonev1");
        auto* racs = s_->dolgozok();
        // Kept to show later that the screen still holds the same record, not only that the grid
        // shows the same row.
        const auto antal = s_->aktualis_rekord();
        QCOMPARE(utonev->text(), QString("Péter"));
        QVERIFY(!s_->modositott());
        ir(s_, "nev_utonev1", "Pál");
        QVERIFY(s_->modositott());

        // "Mégse": the edited employee stays chosen, with the edits.
        test::valasz(QMessageBox::Cancel);
        racs->selectRow(1);
        QTRY_COMPARE(test::dobozok(), QStringList{"Menti a módosításokat?"});
        // The grid has already moved to row 1 when the question comes, so its current row has to
        // be put back. That is waited for.
        QTRY_COMPARE(racs->currentIndex().row(), 0);
        QCOMPARE(s_->aktualis_rekord(), antal);
        QCOMPARE(utonev->text(), QString("Pál"));

        // "Nem": the other employee is shown, the edits are forgotten.
        test::dobozok().clear();
        test::valasz(QMessageBox::No);
        racs->selectRow(1);
        QTRY_COMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Bodnár"));
        QCOMPARE(test::dobozok(), QStringList{"Menti a módosításokat?"});
        // Brings no second question, because the edits were dropped, and the form shows the stored
        // first name again.
        racs->selectRow(0);
        QCOMPARE(utonev->text(), QString("Péter"));
        QCOMPARE(tarolt(m.ceg, "8000000019", "nev"), join_name({"Antal", "Péter", ""}));

        // "Igen": stored, then the other employee is shown.
        QSignalSpy allapot(s_, &ui::Screen::allapot);
        ir(s_, "nev_utonev1", "Pál");
        test::dobozok().clear();
        test::valasz(QMessageBox::Yes);
        racs->selectRow(1);
        QTRY_COMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Bodnár"));
        QCOMPARE(racs->currentIndex().row(), 1);
        QCOMPARE(tarolt(m.ceg, "8000000019", "nev"), join_name({"Antal", "Pál", ""}));
        // The spy was made just before this save, so exactly one status message belongs to it.
        QCOMPARE(allapot.size(), 1);
        QCOMPARE(allapot[0][0].toString(), QString("Antal Pál — személyi adatok rögzítve"));

        // "Igen" with a save that is refused: the employee stays, edits and all.
        s_->fulek()->setCurrentIndex(1);
        // Letters o in place of zeros. The box takes them, and it is the save that refuses them.
        ir(s_, "alapber", "6o ooo");
        test::dobozok().clear();
        // Two boxes come one after the other, so two answers are needed in that order: Yes to the
        // question, Ok to the refusal.
        test::valaszok({QMessageBox::Yes, QMessageBox::Ok});
        racs->selectRow(0);
        QTRY_COMPARE(test::dobozok().size(), 2);
        QCOMPARE(test::dobozok()[1], QString("A(z) „Alapbér Ft.” mező értéke nem szám: „6o ooo”."));
        QTRY_COMPARE(racs->currentIndex().row(), 1);
        QCOMPARE(elem<QLineEdit>(s_, "alapber")->text(), QString("6o ooo"));
        // Searched for within the field because the raw text carries padding.
        QCOMPARE(tarolt(m.ceg, "8000000008", "alapber").find("300000") != std::string::npos, true);
    }

    void newWritesNothingUntilTheFirstSave() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Antal", "Péter", "8000000019");
        nyit(m.work.path());
        QSignalSpy allapot(s_, &ui::Screen::allapot);
        kattint(s_, "uj");
        // The second press finds an empty form with nothing typed, so it asks nothing and adds
        // nothing.
        kattint(s_, "uj");
        QVERIFY(test::dobozok().isEmpty());
        QCOMPARE(rekordszam(m.ceg), std::size_t{1});
        QVERIFY(!s_->aktualis_rekord());
        // No row may stay chosen, or the grid would point to Antal while the form holds a new
        // person.
        QVERIFY(!s_->dolgozok()->currentIndex().isValid());
        QVERIFY(elem<QLineEdit>(s_, "nev_csaladi")->text().isEmpty());

        // "Új" over typed changes asks first.
        ir(s_, "nev_csaladi", "Kőműves");
        test::valasz(QMessageBox::Cancel);
        kattint(s_, "uj");
        QCOMPARE(test::dobozok(), QStringList{"Menti a módosításokat?"});
        QCOMPARE(elem<QLineEdit>(s_, "nev_csaladi")->text(), QString("Kőműves"));
        test::valasz(QMessageBox::No);
        kattint(s_, "uj");
        QVERIFY(elem<QLineEdit>(s_, "nev_csaladi")->text().isEmpty());
        // Neither Cancel nor No has written a record.
        QCOMPARE(rekordszam(m.ceg), std::size_t{1});

        ir(s_, "nev_csaladi", "Kőműves");
        ir(s_, "nev_utonev1", "Ildikó");
        ir(s_, "adojel", "8000000020");
        kattint(s_, "rogzit");
        QCOMPARE(rekordszam(m.ceg), std::size_t{2});
        QVERIFY(s_->aktualis_rekord());
        QCOMPARE(nevek(s_), (QStringList{"Antal Péter", "Kőműves Ildikó"}));
        // The new person comes after Antal in the order of names, and the screen moves the choice
        // to that row.
        QCOMPARE(s_->dolgozok()->currentIndex().row(), 1);
        // Pressing the button for a new record and dropping the edits gave no status message; only
        // the save did.
        QCOMPARE(allapot.size(), 1);
        QCOMPARE(allapot[0][0].toString(), QString("Kőműves Ildikó — személyi adatok rögzítve"));
        QVERIFY(!s_->modositott());
    }

    // Each case makes one change that the save must refuse, and names the tab and the box where
    // the screen has to end up.
    void refusalLeadsToTheBoxOfItsField() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        const struct {
            std::function<void(ui::PersonScreen*)> valtozas;
            int ful;
            const char* doboz;
        } esetek[] = {
            {[](ui::PersonScreen* s) { ir(s, "adojel", ""); }, 0, "adojel"},
            {[](ui::PersonScreen* s) { elem<QComboBox>(s, "bertipus")->setCurrentIndex(-1); }, 1, "bertipus"},
            {[](ui::PersonScreen* s) { ir(s, "belepes", "1850.01.01."); }, 1, "belepes"},
            {[](ui::PersonScreen* s) { ir(s, "munkakor", QString::fromUtf8("Ω")); }, 1, "munkakor"},
            {[](ui::PersonScreen* s) { valaszt(s, "kedv_tip", "09 "); }, 2, "kedv_erv"},
        };
        for (const auto& e : esetek) {
            // Drops the change of the case before, so that each save has just one reason to be
            // refused.
            s_->elvetes();
            // Starting from the first tab, the cases with 1 or 2 can pass only if the refusal
            // itself changes the tab.
            s_->fulek()->setCurrentIndex(0);
            e.valtozas(s_);
            test::dobozok().clear();
            test::valasz();
            kattint(s_, "rogzit");
            // One box only: the change is reported once, and the save gives no second message.
            QCOMPARE(test::dobozok().size(), 1);
            QCOMPARE(s_->fulek()->currentIndex(), e.ful);
            QCOMPARE(fokusz(), QString(e.doboz));
        }
        // The allowance's start is offered as the first day of the year.
        QCOMPARE(elem<QLineEdit>(s_, "kedv_erv")->text(), QString("2026.01.01."));
        // The refused choice "09" was not stored. The last case is not dropped after the loop, so
        // the start date checked above is still in its box.
        QCOMPARE(tarolt(m.ceg, "8000000008", "kedv_tip"), std::string("00"));
    }

    void numberAndDateBoxesRefuseWhatIsNoNumberOrDate() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(1);
        // Only a place to move the focus to. It is on the same tab and is none of the boxes under
        // test.
        auto* kilep = elem<QLineEdit>(s_, "feor");
        // Thousands are shown with a no-break space, while an ordinary space is accepted in
        // typing: "480 000" and "480000" end up the same.
        const QString nbsp(QChar(0x00A0));
        const struct {
            const char* doboz;
            QString gepelt;
            QString uzenet;  // empty: accepted
            QString lathato;  // the box afterwards (accepted)
        } esetek[] = {
            {"alapber", "6o ooo", "A(z) „Alapbér Ft.” mező értéke nem szám: „6o ooo”.", {}},
            {"kepzesi_sz", "abc-12.5,3", "A(z) „Képzési szorzó” mező értéke nem szám: „abc-12.5,3”.", {}},
            {"alapber", "-5", "A(z) „Alapbér Ft.” mező értéke nem lehet negatív: „-5”.", {}},
            {"szabi", "2.5", "A(z) „Szabadság” mezőbe egész számot kell írni: „2.5”.", {}},
            {"munkaido", "4O", "A(z) „Munkaidő óra/hét” mező értéke nem szám: „4O”.", {}},
            {"belepes", "2026.13.01.", "Hibás dátum: Belépés – „2026.13.01.” (éééé.HH.nn.)", {}},
            {"alapber", "480 000", {}, "480" + nbsp + "000"},
            {"alapber", "480000", {}, "480" + nbsp + "000"},
            {"kepzesi_sz", "1,5", {}, "1,5"},
            {"r_szabi", "-2", {}, "-2"},
            {"belepes", "2026.02.01.", {}, "2026.02.01."},
        };
        for (const auto& e : esetek) {
            aktival();  // a message box has taken the focus away
            auto* doboz = elem<QLineEdit>(s_, e.doboz);
            doboz->clear();
            doboz->setFocus();
            QVERIFY(doboz->hasFocus());
            QTest::keyClicks(doboz, e.gepelt);
            QCOMPARE(doboz->text(), e.gepelt);  // nothing typed is dropped
            test::dobozok().clear();
            // An answer is set up only where a box is expected; for accepted values the list must
            // stay empty.
            if (!e.uzenet.isEmpty()) test::valasz();
            // Leaving the box is what starts the check and, for a good value, the formatting.
            kilep->setFocus();
            if (e.uzenet.isEmpty()) {
                QVERIFY2(test::dobozok().isEmpty(), e.doboz);
                QCOMPARE(doboz->text(), e.lathato);
            } else {
                QCOMPARE(test::dobozok(), QStringList{e.uzenet});
            }
            // Leaves no bad text behind for the next case, whose own message must be the only one.
            doboz->clear();
        }
        auto* alapber = elem<ui::SzamMezo>(s_, "alapber");
        ir(s_, "alapber", "480 000");
        // szoveg() gives the number without its grouping, so "480 000" becomes "480000".
        QCOMPARE(alapber->szoveg(), std::string("480000"));
        // The loop left this box empty, and an empty box gives an empty text, not a zero.
        QCOMPARE(elem<ui::SzamMezo>(s_, "kepzesi_sz")->szoveg(), std::string());

        // A save with a bad number is refused at that box, and writes nothing.
        s_->elvetes();
        // A good change beside the bad number: the old name on disk shows that the save was
        // refused as a whole.
        ir(s_, "nev_utonev1", "Bálint");
        ir(s_, "alapber", "6o ooo");
        s_->fulek()->setCurrentIndex(0);
        test::dobozok().clear();
        test::valasz();
        kattint(s_, "rogzit");
        QCOMPARE(test::dobozok(), QStringList{"A(z) „Alapbér Ft.” mező értéke nem szám: „6o ooo”."});
        QCOMPARE(s_->fulek()->currentIndex(), 1);
        QCOMPARE(fokusz(), QString("alapber"));
        QCOMPARE(tarolt(m.ceg, "8000000008", "nev"), join_name({"Nagy", "Béla", ""}));
    }

    void codeListsAreOrderedAndSearchedByCode() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        s_->fulek()->setCurrentIndex(1);
        auto* alkalmaz = elem<ui::KodLista>(s_, "alkalmaz");
        QCOMPARE(alkalmaz->kod(), std::string("20"));
        // Below any code, so the first entry passes. Equal neighbours are allowed, only a step
        // back is not.
        long long elozo = -1;
        for (int i = 0; i < alkalmaz->count(); ++i) {
            const long long kod = std::stoll(ui::KodLista::kod_resze(alkalmaz->itemText(i)));
            QVERIFY2(kod >= elozo, qPrintable(alkalmaz->itemText(i)));
            elozo = kod;
        }
        // Keys typed within the keyboard input interval count as one search. Waiting 50 ms longer
        // makes the next key begin a new one, so "20" after "41" is not taken as "4120".
        const auto szunet = [] { QTest::qWait(QApplication::keyboardInputInterval() + 50); };
        alkalmaz->setFocus();
        const struct {
            const char* gepelt;
            // Part of a code goes to the first one that begins with it: "1" finds 11 and "7" finds
            // 70, while a second digit narrows the search, as "19" does.
            const char* kod;
        } esetek[] = {{"41", "41"}, {"20", "20"}, {"1", "11"}, {"19", "19"}, {"100", "100"}, {"7", "70"}};
        for (const auto& e : esetek) {
            szunet();
            QTest::keyClicks(alkalmaz, e.gepelt);
            QCOMPARE(alkalmaz->kod(), std::string(e.kod));
        }
        szunet();
        QTest::keyClicks(alkalmaz, "20");
        // The entry starts with a space, yet typing "20" finds it, so the search goes by the code
        // and not by the text as shown.
        QVERIFY(alkalmaz->currentText().startsWith(" 20 - "));
        // Letter codes too.
        s_->fulek()->setCurrentIndex(3);
        auto* jogosult = elem<ui::KodLista>(s_, "gy_jogosult");
        jogosult->setFocus();
        QTest::keyClicks(jogosult, "b");
        QVERIFY(jogosult->currentText().startsWith("b="));
    }

    // Walks the focus chain of each tab from its first box and checks three things: that no box is
    // missed, that the save button comes before the buttons for a new record, and that the order
    // runs downwards.
    void tabOrderFollowsTheFormAndReachesTheSaveButtonBeforeUj() {
        test::Munkakonyvtar m;
        felvesz(m.ceg, "Nagy", "Béla", "8000000008");
        nyit(m.work.path());
        const struct {
            int ful;
            const char* elso;
            const char* mentes;
        } fulek[] = {{0, "titulus", "rogzit"},
                     {1, "telephely", "rogzit_munkakori"},
                     {2, "nyug_tip", "modositok_rogzitese"},
                     {3, "gy_adojel", "gy_modositas"}};
        // TabFocus is one bit of the focus policy. StrongFocus contains it, ClickFocus and NoFocus
        // do not, so the mask leaves the boxes that Tab can reach.
        const auto fokuszalhato = [](QWidget* w) {
            return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        };
        for (const auto& f : fulek) {
            // Has to come first, since the widgets of a tab that is not in front are not visible
            // and would all be left out.
            s_->fulek()->setCurrentIndex(f.ful);
            QWidget* lap = s_->fulek()->widget(f.ful);
            QList<QWidget*> vart;
            for (auto* w : lap->findChildren<QWidget*>())
                if (fokuszalhato(w)) vart << w;
            // Tab from the first box: every box of the tab once, then out.
            QList<QWidget*> lanc;
            QWidget* w = elem<QWidget>(lap, f.elso);
            // The focus chain is a ring through the whole window. The walk ends when it returns to
            // a widget already seen or leaves the tab; the limit of 500 stops it if neither
            // happens.
            for (int n = 0; n < 500 && !lanc.contains(w); ++n, w = w->nextInFocusChain()) {
                if (!fokuszalhato(w)) continue;
                if (!lap->isAncestorOf(w)) break;
                lanc << w;
            }
            // With equal counts and every expected box found in the chain, the two lists hold the
            // same widgets.
            QCOMPARE(lanc.size(), vart.size());
            for (auto* v : vart) QVERIFY2(lanc.contains(v), qPrintable(v->objectName()));
            // Enter walks the boxes to the save button; "Új" only after it.
            qsizetype mentes = -1;
            for (qsizetype i = 0; i < lanc.size(); ++i)
                if (lanc[i]->objectName() == f.mentes) mentes = i;
            QVERIFY2(mentes >= 0, f.mentes);
            // The ending "uj" covers both the button for a new employee and gy_uj for a new
            // dependent.
            for (qsizetype i = 0; i < mentes; ++i)
                QVERIFY2(!lanc[i]->objectName().endsWith("uj"), qPrintable(lanc[i]->objectName()));
            // After the save button only push buttons may follow, so Enter has passed every input
            // box by then.
            for (qsizetype i = mentes + 1; i < lanc.size(); ++i)
                QVERIFY2(qobject_cast<QPushButton*>(lanc[i]), qPrintable(lanc[i]->objectName()));
            // Down a column, never back up it.
            for (int i = 1; i < lanc.size(); ++i) {
                // Positions are taken relative to the tab, because boxes in different containers
                // have different origins.
                const QRect a(lanc[i - 1]->mapTo(lap, QPoint()), lanc[i - 1]->size());
                const QRect b(lanc[i]->mapTo(lap, QPoint()), lanc[i]->size());
                // The next box counts as the same column if its centre lies within the width of
                // the one before. It may then start at most 2 pixels higher: below a box with top
                // 40, a top of 38 passes and 37 fails. A box in the next column has its centre
                // outside and may be higher.
                if (b.center().x() >= a.left() && b.center().x() <= a.right())
                    QVERIFY2(b.top() >= a.top() - 2, qPrintable(lanc[i - 1]->objectName() + " -> " +
                                                                 lanc[i]->objectName()));
            }
        }
    }
};

// Makes main() with a QApplication and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PersonScreenTest)
#include "person_screen_test.moc"
