// The screens over the stored occasional payments: "ESETI KIFIZETÉSEK"
// (orders, search, deleted rows in red, the payment date, deletion, vouchers
// and certificates of the selected rows, their group T1041 registration),
// "ESETI LISTÁK" and the employee list of "Adatok".
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <set>

#include "declarations/imp_import.hpp"
#include "occasional/eseti_tabla.hpp"
#include "reports/pdf_tools.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/dbf_model.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/occasional/eseti_kifizetesek_screen.hpp"
#include "ui/occasional/eseti_listak_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;

namespace {

using test::elem;

// Adds one monthly-paid person to dir, starting from test::havi_beres and filling in the
// occupation code and the address on top of it. The three persons of Kornyezet differ in name and
// tax identifier alone, so a difference between them in a test comes from their payments.
std::size_t felvesz(store::DataDir& dir, const std::string& csaladi, const std::string& uto,
                    const std::string& adojel) {
    auto d = test::havi_beres(csaladi, uto, adojel);
    d.feor = "2511";
    d.cime = {"9021", "Győr", "Fő", "utca", "1", "", ""};
    return test::felvesz(dir, d);
}

// Builds one payment whose values follow from sorszam and brutto. The start is day sorszam of
// March and the end day 10 - sorszam, so payments 1 to 4 start on days 1 to 4 but end on days 9 to
// 6, and ordering by end date reverses ordering by number. sorszam has to stay within 1 to 9 for
// both days to exist. An empty kifizetve means unpaid, and tipus "T" marks a deleted payment.
occasional::EsetiRekord kifizetes(int sorszam, const std::string& adojel, const std::string& nev, Forint brutto,
                                  std::optional<Date> kifizetve, const std::string& tipus = "") {
    occasional::EsetiRekord e;
    e.sorszam = sorszam;
    e.adojel = adojel;
    e.nev = nev;
    e.datum = Date{2026, 3, 1};
    e.kifizetes = kifizetve;
    e.kezd = Date{2026, 3, sorszam};
    e.veg = Date{2026, 3, 10 - sorszam};
    e.tipus = tipus;
    e.onallo = "I";
    e.brutto = e.adoalap = e.tbalap = brutto;
    // Tax is 15 percent of the gross: 100,000 gives 15,000, which leaves a net of 85,000.
    e.szja = brutto * 15 / 100;
    e.netto = brutto - e.szja;
    e.adotipus = "100;15";
    return e;
}

// An employer with three persons and four payments: Zala's second one
// deleted, Aba's unpaid.
struct Kornyezet {
    // Declared before w, so it is destroyed after it: the window goes first, then the folder it
    // works in.
    test::Munkakonyvtar m;
    std::unique_ptr<ui::MainWindow> w;

    Kornyezet() {
        {
            // The inner block ends the life of this DataDir before the window opens over the same
            // folder.
            store::DataDir dir(m.ceg);
            felvesz(dir, "Zala", "Zoltán", "8000000008");
            felvesz(dir, "Aba", "Ágnes", "8000000016");
            felvesz(dir, "Kovács", "Kinga", "8000000024");
            // The payments table may not exist in the new folder, in which case it is created from
            // the template of its type.
            store::DbfTable* t = dir.table_if_exists("eseti26.dbf");
            if (!t) t = &dir.create_table("eseti26.dbf", store::template_image(store::TableId::Eseti));
            // Appended in number order, which is neither name order nor end-date order, so a list
            // that skipped its sorting would show up in the tests.
            for (const auto& e : {kifizetes(1, "8000000008", "Zala Zoltán", 100000, Date{2026, 3, 12}),
                                  kifizetes(2, "8000000016", "Aba Ágnes", 50000, std::nullopt),
                                  kifizetes(3, "8000000008", "Zala Zoltán", 70000, Date{2026, 3, 13}, "T"),
                                  kifizetes(4, "8000000008", "Zala Zoltán", 30000, Date{2026, 3, 14})})
                e.ir(*t, t->append());
            dir.commit();
        }
        w = test::ablak(m.work.path());
        w->app().pdf_olvaso = "true";  // a viewer that shows nothing and ends
        // Drops the boxes recorded while the window was starting, so that the tests count just
        // those they cause themselves.
        test::dobozok().clear();
        // The previews of this test program's earlier cases share the folder.
        for (const auto& e : std::filesystem::directory_iterator(reports::elonezet_mappa().mappa()))
            korabbiak.insert(e.path());
    }
    // Files already in the preview folder when the fixture was built. It is filled before a test
    // opens any screen, and pdfek() leaves these paths out. Although declared below the
    // constructor, it is initialised before the constructor body runs.
    std::set<std::filesystem::path> korabbiak;

    template <class S>
    S* nyit(const char* parancs) {
        // Triggers the menu command by its path, then takes the window's current screen. The cast
        // gives null if that screen is of another type. qFatal ends the whole program then,
        // because QVERIFY returns without a value and cannot be used in a function that returns a
        // pointer.
        w->parancs(parancs)->trigger();
        auto* s = qobject_cast<S*>(w->aktualis());
        if (!s) qFatal("the screen did not open: %s", parancs);
        return s;
    }

    // The temporary PDFs the screens showed, newest last.
    std::vector<std::filesystem::path> pdfek() const {
        std::vector<std::filesystem::path> out;
        // Keeps files that end in .pdf, begin with an underscore and were not there at the start.
        // rfind('_', 0) can match at position 0 only, so it works as a "begins with" test.
        for (const auto& e : std::filesystem::directory_iterator(reports::elonezet_mappa().mappa()))
            if (e.path().extension() == ".pdf" && e.path().filename().string().rfind('_', 0) == 0 &&
                !korabbiak.count(e.path()))
                out.push_back(e.path());
        // Directory order is unspecified, so the files are sorted by write time; the tests rely on
        // back() being the document made last.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
        });
        return out;
    }

    QString allapot() const { return elem<QLabel>(w.get(), "allapot_muvelet")->text(); }

    // Reads a payment through a new read-only DataDir rather than from the screen, so a check on
    // it proves that the change was stored. The number must exist in the table, since the search
    // result is dereferenced directly.
    occasional::EsetiRekord tarolt(int sorszam) {
        store::DataDir l(m.ceg, store::DataDir::Mode::ReadOnly);
        const auto& t = l.table("eseti26.dbf");
        return occasional::EsetiRekord::olvas(t, *occasional::rekord_keres(t, sorszam));
    }
};

// Takes the page count from the pdfinfo text, or -1 if it has no "Pages:" line. The 6 skips that
// label; atoi then passes over the blanks and stops after the digits.
int oldalak(const std::filesystem::path& pdf) {
    const std::string info = test::pdfinfo(pdf);
    const auto p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::atoi(info.c_str() + p + 6);
}

// Display texts of one column from top to bottom, in the order the model gives them, so a single
// comparison checks both content and sorting.
QStringList oszlop(QTableView* t, int c) {
    QStringList l;
    for (int r = 0; r < t->model()->rowCount(); ++r) l << t->model()->index(r, c).data().toString();
    return l;
}

}  // namespace

class EsetiListakScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function. The log of message boxes is shared by the
    // program, so one test's boxes would otherwise be counted in the next.
    void init() { test::dobozok().clear(); }

    void paymentsListedInOrdersWithDeletedInRed() {
        Kornyezet k;
        auto* s = k.nyit<ui::EsetiKifizetesekScreen>("Igazolások/Eseti kifizetések");
        auto* t = elem<QTableView>(s, "eseti_kifizetesek");
        // By name first; the deleted payment is listed too, in red.
        QCOMPARE(oszlop(t, 2), QStringList({"Aba Ágnes", "Zala Zoltán", "Zala Zoltán", "Zala Zoltán"}));
        int pirosak = 0;
        for (int r = 0; r < 4; ++r)
            if (t->model()->index(r, 0).data(Qt::BackgroundRole).isValid()) {
                ++pirosak;
                // The coloured row is identified by its sequence number, not its position, because
                // three rows carry the same name.
                QCOMPARE(t->model()->index(r, 0).data().toString(), QString("3"));
            }
        QCOMPARE(pirosak, 1);
        // The sequence-number title orders by number; the contract-end title
        // by end date and hides the search box.
        t->horizontalHeader()->sectionClicked(0);
        QCOMPARE(oszlop(t, 0), QStringList({"1", "2", "3", "4"}));
        auto* kereso = elem<QLineEdit>(s, "kereses");
        QVERIFY(kereso->isVisible());
        t->horizontalHeader()->sectionClicked(3);
        QCOMPARE(oszlop(t, 0), QStringList({"4", "3", "2", "1"}));  // ends 03.06 .. 03.09
        QVERIFY(!kereso->isVisible());
        // Search in name order: the first name beginning with the text.
        t->horizontalHeader()->sectionClicked(2);
        // Lower-case "zal" has to find "Zala Zoltán". Row 0 is Aba, so the first match is row 1,
        // although rows 2 and 3 match as well.
        QTest::keyClicks(kereso, "zal");
        QCOMPARE(t->currentIndex().row(), 1);
    }

    void paymentDateAndDeletion() {
        Kornyezet k;
        auto* s = k.nyit<ui::EsetiKifizetesekScreen>("Igazolások/Eseti kifizetések");
        // Within this test the name means the button and hides the helper function kifizetes().
        auto* kifizetes = elem<QPushButton>(s, "kifizetes");
        QVERIFY(s->kivalaszt(1));
        QVERIFY(!kifizetes->isVisible());  // paid already
        QVERIFY(s->kivalaszt(2));
        QVERIFY(kifizetes->isVisible());
        // The date has to be in the field before the click, which stores it as the payment date.
        elem<ui::DatumMezo>(s, "kifizetes_datuma")->beallit(Date{2026, 3, 20});
        kifizetes->click();
        QCOMPARE(k.tarolt(2).kifizetes, std::optional<Date>(Date{2026, 3, 20}));
        QVERIFY(!kifizetes->isVisible());
        QVERIFY(k.allapot().contains("2. eseti kifizetés kifizetve: 2026.03.20."));

        // "Törlés": No changes nothing; Yes marks the payment deleted.
        QVERIFY(s->kivalaszt(4));
        // The answer is set before the click, because the question is raised and answered inside
        // click().
        test::valasz(QMessageBox::No);
        elem<QPushButton>(s, "torles")->click();
        // Still empty, so the payment is still valid after No.
        QCOMPARE(k.tarolt(4).tipus, std::string());
        test::valasz(QMessageBox::Yes);
        elem<QPushButton>(s, "torles")->click();
        QCOMPARE(test::dobozok(), QStringList({"Törölhetem ?", "Törölhetem ?"}));
        QCOMPARE(k.tarolt(4).tipus, std::string("T"));
        QVERIFY(k.allapot().contains("4. eseti kifizetés törölve"));
    }

    void vouchersAndCertificatesOfTheSelectedRows() {
        if (!test::van_poppler()) QSKIP("poppler-utils (pdftotext) is not installed");
        Kornyezet k;
        auto* s = k.nyit<ui::EsetiKifizetesekScreen>("Igazolások/Eseti kifizetések");
        auto* t = elem<QTableView>(s, "eseti_kifizetesek");
        t->horizontalHeader()->sectionClicked(0);  // by sequence number: rows 0..3 = 1..4
        // ClearAndSelect drops any earlier selection and the next call adds to it, so rows 0 and 3
        // are selected and payments 2 and 3 stay out.
        t->selectionModel()->select(t->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        t->selectionModel()->select(t->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(s->kijelolt_sorszamok(), std::vector<int>({1, 4}));

        elem<QPushButton>(s, "masolat")->click();
        auto pdfek = k.pdfek();
        QCOMPARE(pdfek.size(), std::size_t{1});
        QCOMPARE(oldalak(pdfek.back()), 2);  // one voucher each
        QVERIFY(k.allapot().contains("2 kifizetési bizonylat"));

        // Two rows of one person give one certificate of her valid payments.
        elem<QPushButton>(s, "igazolas")->click();
        // The voucher file from the first click is still there, hence two files; back() is the
        // certificate, being the later one.
        pdfek = k.pdfek();
        QCOMPARE(pdfek.size(), std::size_t{2});
        const std::string szoveg = test::pdf_szoveg(pdfek.back());
        QVERIFY(szoveg.find("KIFIZETÉSEK IGAZOLÁSA 2026. ÉVRE") != std::string::npos);
        QVERIFY(szoveg.find("Zala Zoltán") != std::string::npos);
        QVERIFY(szoveg.find("Aba") == std::string::npos);
        QVERIFY(k.allapot().contains("1 igazolás"));
    }

    // "Bejelentő (T1041)": one group file of the selected rows in the list's
    // order (not the order of selecting), the deleted payment reported and
    // left out; with nobody left, a refusal and no file.
    void groupRegistrationOfTheSelectedRows() {
        Kornyezet k;
        test::TempDir nav;
        // Points the export at an empty temporary folder, so the file can be found there and its
        // absence proved later.
        k.w->app().ctx->nav_export_konyvtar = nav.path().string();
        auto* s = k.nyit<ui::EsetiKifizetesekScreen>("Igazolások/Eseti kifizetések");
        auto* t = elem<QTableView>(s, "eseti_kifizetesek");
        t->horizontalHeader()->sectionClicked(0);  // by sequence number: rows 0..3 = 1..4
        // Replaces the selection with the given rows, adding them one by one in the order listed.
        // This lets a test select in an order that differs from the list's.
        auto jelol = [&](std::initializer_list<int> sorok) {
            t->selectionModel()->clearSelection();
            for (int r : sorok)
                t->selectionModel()->select(t->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        auto* gomb = elem<QPushButton>(s, "bejelento");
        QVERIFY(gomb->isEnabled());
        // Rows 3, 0 and 2 are payments 4, 1 and 3. Payment 3 is deleted, so 4 and 1 are left to
        // register.
        jelol({3, 0, 2});
        test::valasz();
        gomb->click();
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY(test::dobozok().front().contains("törölve"));
        const std::filesystem::path fajl = nav.path() / ("T1041_csoport_" + store::today().yyyymmdd() + ".imp");
        QVERIFY(std::filesystem::exists(fajl));
        // Both remaining payments belong to Zala, so this count goes by registered payment, not by
        // distinct person.
        QVERIFY(k.allapot().contains("2 személy"));
        const auto doc = declarations::parse_imp(store::read_file(fajl));
        std::vector<std::string> kezdetek;
        // The values expected under 3292 are the start dates of payments 1 and 4. Number 1 comes
        // first although row 3 was selected before it.
        for (const auto& sor : doc.sorok)
            if (sor.azonosito == "3292") kezdetek.push_back(sor.ertek);
        QCOMPARE(kezdetek, (std::vector<std::string>{"20260301", "20260304"}));

        test::dobozok().clear();
        // The first file must go, or the folder could not be empty at the end and the last check
        // would prove nothing.
        std::filesystem::remove(fajl);
        jelol({2});
        // Two boxes are expected this time, the report of the deleted payment and then the
        // refusal, so two answers are queued.
        test::valaszok({QMessageBox::Ok, QMessageBox::Ok});
        gomb->click();
        QCOMPARE(test::dobozok().size(), 2);
        QVERIFY(test::dobozok().back().contains("nem készült el"));
        QVERIFY(std::filesystem::is_empty(nav.path()));
    }

    void listScreenFiltersAndOrdersExcludeEachOther() {
        if (!test::van_poppler()) QSKIP("poppler-utils (pdftotext) is not installed");
        Kornyezet k;
        auto* s = k.nyit<ui::EsetiListakScreen>("Összesítők/Eseti listák");
        auto* szerzodes = elem<QCheckBox>(s, "szerzodes_szerint");
        auto* kifizetes = elem<QCheckBox>(s, "kifizetes_szerint");
        QVERIFY(szerzodes->isChecked() && !kifizetes->isChecked());
        // Unticking one box must tick the other, and ticking it again must clear the other, so one
        // order is chosen at each step.
        szerzodes->setChecked(false);
        QVERIFY(kifizetes->isChecked());
        szerzodes->setChecked(true);
        QVERIFY(!kifizetes->isChecked());
        QCOMPARE(elem<ui::DatumMezo>(s, "kezdo_datum")->datum(), std::optional<Date>(Date{2026, 1, 1}));

        // One person by contract date: only Zala's valid payments.
        auto* racs = s->findChild<ui::EmployeeGrid*>("dolgozo_racs");
        QVERIFY(racs);
        // keyClicks adds to whatever the box holds, so it is emptied first.
        racs->kereso()->setText("");
        QTest::keyClicks(racs->kereso(), "Zala");
        elem<QCheckBox>(s, "egy_dolgozo")->setChecked(true);
        // Checks the filter before the list is made: it must carry Zala's tax identifier, not just
        // the name typed.
        const auto sz = s->szuro();
        QVERIFY(sz && sz->adojel == std::optional<std::string>("8000000008"));
        elem<QPushButton>(s, "lista_keszitese")->click();
        const auto pdfek = k.pdfek();
        QCOMPARE(pdfek.size(), std::size_t{1});
        const std::string szoveg = test::pdf_szoveg(pdfek.back());
        QVERIFY(szoveg.find("Eseti kifizetések listája") != std::string::npos);
        QVERIFY(szoveg.find("Aba Ágnes") == std::string::npos);
        // With the deleted 70,000 counted in, the total would be 200,000.
        QVERIFY(szoveg.find("130 000") != std::string::npos);  // 100,000 + 30,000; the deleted one left out
        QVERIFY(k.allapot().contains("listája megnyitva"));
    }

    void employeeListOnScreen() {
        if (!test::van_poppler()) QSKIP("poppler-utils (pdftotext) is not installed");
        Kornyezet k;
        // Triggered directly instead of through nyit(), since this command shows a PDF and the
        // test needs no screen object.
        k.w->parancs("Adatok/Dolgozok listája/Képernyőre")->trigger();
        const auto pdfek = k.pdfek();
        QCOMPARE(pdfek.size(), std::size_t{1});
        const std::string szoveg = test::pdf_szoveg(pdfek.back());
        QVERIFY(szoveg.find("Dolgozók listája") != std::string::npos);
        // Kovács Kinga has no payment at all, so her name shows that the list is made from the
        // employees and not from the payments.
        QVERIFY(szoveg.find("Kovács Kinga") != std::string::npos);
        QVERIFY(k.allapot().contains("Dolgozók listája megnyitva"));
    }
};

// Creates the QApplication that the widgets need and runs the test slots in the order they are
// declared.
QTEST_MAIN(EsetiListakScreensTest)
#include "eseti_listak_screens_test.moc"
