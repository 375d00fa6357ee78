// The screen "NAV jelentések": the export directory stored when its box is
// left, the months of "2608/2658", the people of the chosen month, the
// people of "Adatlap" and "26M30", Start with its files handed to the
// authority's program, and its refusals.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "declarations/imp_import.hpp"
#include "declarations/xml_import.hpp"
#include "payroll/szamfejtes.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"
#include "ui/declarations/nav_export_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

using test::elem;

void felvesz(store::DataDir& dir, const std::string& csaladi, const std::string& uto, const std::string& adojel,
             int alkalmaz) {
    auto d = test::havi_beres(csaladi, uto, adojel);
    d.feor = "2511";
    d.alkalmaz = alkalmaz;
    test::felvesz(dir, d);
}

QStringList sorok(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// An employer with an employee and a sole proprietor, January and February
// stored, an export directory and a launcher that logs the files it gets.
struct Kornyezet {
    test::Munkakonyvtar m;
    test::TempDir nav;
    std::unique_ptr<ui::MainWindow> w;
    fs::path naplo;

    Kornyezet() {
        {
            store::DataDir dir(m.ceg);
            felvesz(dir, "Zala", "Zoltán", "8000000008", 20);
            felvesz(dir, "Vállalkozó", "Vera", "8000000016", 21);
            dir.commit();
        }
        naplo = m.work.path() / "import.log";
        const fs::path indito = m.work.path() / "indito.sh";
        std::ofstream(indito) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << naplo.string() << "'\n";
        fs::permissions(indito, fs::perms::owner_all);
        shell::IniFile ini(m.work.path() / shell::cfg::kIniFileName);
        ini.ini_beszur(shell::cfg::kNavImport, std::string(shell::cfg::kImportIndito) + "=", indito.string());

        w = test::ablak(m.work.path());
        RecordingMessenger msg(true);
        for (int h : {1, 2}) payroll::havi_futas(*w->app().ctx, msg, h);
        test::dobozok().clear();
    }

    ui::NavExportScreen* nyit() {
        w->parancs("Igazolások/NAV jelentés")->trigger();
        auto* s = qobject_cast<ui::NavExportScreen*>(w->aktualis());
        if (!s) qFatal("the screen did not open");
        return s;
    }

    // The files the launcher got, waiting for `n` of them a while.
    QStringList importalt(int n) const {
        QStringList out;
        for (int i = 0; i < 200; ++i) {
            out.clear();
            std::ifstream in(naplo);
            for (std::string s; std::getline(in, s);) out << QString::fromStdString(s);
            if (out.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return out;
    }
};

void konyvtar_beir(ui::NavExportScreen* s, const QString& d) {
    auto* e = elem<QLineEdit>(s, "nav_export_konyvtar");
    e->setFocus();
    e->setText(d);
    emit e->editingFinished();
}

}  // namespace

class NavExportScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::dobozok().clear(); }

    // The directory typed goes into the employer's settings when the box is
    // left and is there the next time the screen opens.
    void directoryStoredOnLeavingItsBox() {
        Kornyezet k;
        auto* s = k.nyit();
        QCOMPARE(elem<QLineEdit>(s, "nav_export_konyvtar")->text(), QString());
        konyvtar_beir(s, "  " + QString::fromStdString(k.nav.path().string()) + " ");
        QCOMPARE(k.w->app().ctx->nav_export_konyvtar, k.nav.path().string());
        QCOMPARE(k.w->app().ctx->ini().ini_beolvas(shell::cfg::kBeallitasok, shell::cfg::kNavExport),
                 k.nav.path().string());
        k.w->parancs("Igazolások/Bérjegyzék")->trigger();
        s = k.nyit();
        QCOMPARE(elem<QLineEdit>(s, "nav_export_konyvtar")->text(), QString::fromStdString(k.nav.path().string()));
    }

    // "2608/2658" lists the stored months with December after them; a month shows its people;
    // Start writes the 08 file and the proprietor's declaration 58 (first on
    // the month's list), lists
    // who was processed, names the files, hands them to the authority's
    // program and shows "Kész", which closes the screen.
    void monthlyExportFromTheScreen() {
        Kornyezet k;
        auto* s = k.nyit();
        konyvtar_beir(s, QString::fromStdString(k.nav.path().string()));
        auto* havi = elem<QCheckBox>(s, "havi_bevallas");
        QVERIFY(havi->isEnabled());
        auto* kesz = elem<QPushButton>(s, "kesz");
        QVERIFY(!kesz->isVisible());

        // Start before anything is chosen.
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Válassszon hónapot"});

        havi->setChecked(true);
        auto* honapok = elem<QListWidget>(s, "honapok");
        QCOMPARE(sorok(honapok), (QStringList{"Január", "Február", "December"}));
        honapok->setCurrentRow(1);
        auto* eredmeny = elem<QListWidget>(s, "eredmeny");
        QCOMPARE(sorok(eredmeny), (QStringList{"Vállalkozó Vera", "Zala Zoltán"}));  // table order

        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QVERIFY(test::dobozok().size() == 1);  // no new message
        // Employee sheets first, then the declarations 58.
        QCOMPARE(sorok(eredmeny), (QStringList{"Zala Zoltán", "Vállalkozó Vera"}));
        QVERIFY(kesz->isVisible());
        const fs::path f08 = k.nav.path() / "NAV2608.xml", f58 = k.nav.path() / "M2658_1.xml";
        const auto doc = declarations::parse_xml_import(store::read_file(f08));
        QCOMPARE(doc.nyomtatvanyok.size(), std::size_t{2});
        QCOMPARE(doc.nyomtatvanyok[0].informacio.tol, std::string("20260201"));
        QVERIFY(fs::exists(f58));
        const QString fajlok = elem<QLabel>(s, "fajlok")->text();
        QVERIFY2(fajlok.contains(QString::fromStdString(f08.string())) &&
                     fajlok.contains(QString::fromStdString(f58.string())),
                 qPrintable(fajlok));
        QCOMPARE(elem<QLabel>(k.w.get(), "allapot_muvelet")->text(), QString("2026. február NAV jelentése elkészült"));
        QCOMPARE(k.importalt(2),
                 (QStringList{QString::fromStdString(f58.string()), QString::fromStdString(f08.string())}));

        // Choosing again hides "Kész"; it closes the screen.
        honapok->setCurrentRow(0);
        QVERIFY(!kesz->isVisible());
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QVERIFY(kesz->isVisible());
        QTest::mouseClick(kesz, Qt::LeftButton);
        QVERIFY(k.w->aktualis() != s);
    }

    // "Adatlap" and "26M30", one box at a time, list the people to choose;
    // Ctrl+A chooses everyone. Start writes a file per person chosen (the
    // certificates of several persons listed in "lista.txt", which goes to
    // the import in their place) and leaves the monthly export's files be.
    void yearlyExportsChosenByPerson() {
        Kornyezet k;
        auto* s = k.nyit();
        konyvtar_beir(s, QString::fromStdString(k.nav.path().string()));
        store::atomic_write_file(k.nav.path() / "NAV2608.xml", "korábbi");
        auto* havi = elem<QCheckBox>(s, "havi_bevallas");
        auto* adatlap = elem<QCheckBox>(s, "adatlap");
        auto* m30 = elem<QCheckBox>(s, "m30");
        auto* lista = elem<QListWidget>(s, "honapok");
        auto* eredmeny = elem<QListWidget>(s, "eredmeny");
        auto* start = elem<QPushButton>(s, "start");
        havi->setChecked(true);
        adatlap->setChecked(true);
        QVERIFY(!havi->isChecked());
        QCOMPARE(sorok(lista), (QStringList{"Zala Zoltán", "Vállalkozó Vera"}));

        test::valasz();
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Válasszon dolgozót"});

        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(lista->selectedItems().size(), 2);
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QCOMPARE(sorok(eredmeny), (QStringList{"Zala Zoltán", "Vállalkozó Vera"}));
        const fs::path a1 = k.nav.path() / "adatlap_8000000008.imp", a2 = k.nav.path() / "adatlap_8000000016.imp";
        QCOMPARE(declarations::parse_imp(store::read_file(a1)).ny_azon, std::string("ADATLAP_2026"));
        QVERIFY(fs::exists(a2));
        QVERIFY(elem<QPushButton>(s, "kesz")->isVisible());
        QCOMPARE(k.importalt(2), (QStringList{QString::fromStdString(a1.string()), QString::fromStdString(a2.string())}));

        m30->setChecked(true);
        QVERIFY(!adatlap->isChecked());
        QVERIFY(!elem<QPushButton>(s, "kesz")->isVisible());
        QCOMPARE(lista->count(), 2);
        lista->item(1)->setSelected(true);
        QTest::mouseClick(start, Qt::LeftButton);
        const fs::path m2 = k.nav.path() / "m30_8000000016.imp";
        QCOMPARE(sorok(eredmeny), QStringList{"Vállalkozó Vera"});
        QVERIFY(fs::exists(m2) && !fs::exists(k.nav.path() / "m30_8000000008.imp"));
        QCOMPARE(k.importalt(3).value(2), QString::fromStdString(m2.string()));

        lista->selectAll();
        QTest::mouseClick(start, Qt::LeftButton);
        const fs::path l = k.nav.path() / "lista.txt";
        QCOMPARE(QString::fromStdString(store::read_file(l)).split("\r\n", Qt::SkipEmptyParts).size(), 2);
        QCOMPARE(k.importalt(4).value(3), QString::fromStdString(l.string()));
        QCOMPARE(store::read_file(k.nav.path() / "NAV2608.xml"), std::string("korábbi"));
        QCOMPARE(test::dobozok().size(), 1);
    }

    // A directory that is not there: the message, and nothing written.
    void missingDirectoryRefused() {
        Kornyezet k;
        auto* s = k.nyit();
        konyvtar_beir(s, QString::fromStdString((k.nav.path() / "nincs").string()));
        elem<QCheckBox>(s, "havi_bevallas")->setChecked(true);
        elem<QListWidget>(s, "honapok")->setCurrentRow(0);
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "start"), Qt::LeftButton);
        QCOMPARE(test::dobozok().size(), 1);
        QVERIFY2(test::dobozok()[0].startsWith(" A megadott NAV könyvtár nem létezik"), qPrintable(test::dobozok()[0]));
        QVERIFY(!elem<QPushButton>(s, "kesz")->isVisible());
        QVERIFY(!fs::exists(k.nav.path() / "nincs"));
        QVERIFY(fs::is_empty(k.nav.path()));
    }
};

QTEST_MAIN(NavExportScreenTest)
#include "nav_export_screen_test.moc"
