// The tab "Dokumentumok" of "Személyi adatok": a page scanned from SANE's
// test scanner and a picture taken from a file stored for the person shown,
// the type filters, the picture shown, a document deleted with its file,
// and the refusals before anything is scanned.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "employees/dokumentumok.hpp"
#include "ui/person_screen.hpp"
#include "ui_test_support.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

using test::elem;
constexpr int kDokumentumok = 4;  // the last tab

QStringList sorok(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

int doku_fajlok(const fs::path& ceg) {
    int n = 0;
    if (fs::exists(ceg / "doku"))
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(ceg / "doku")) ++n;
    return n;
}

// Accepts the next modal dialog of that name, after `beallit` has set it.
void dialogus_elfogad(const char* nev, std::function<void(QDialog*)> beallit, int probak = 300) {
    QTimer::singleShot(10, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == nev) {
            beallit(d);
            d->accept();
        } else if (probak > 0) {
            dialogus_elfogad(nev, beallit, probak - 1);
        }
    });
}

// Chooses `utvonal` in the next file dialog.
void fajl_valasztas(const QString& utvonal, int probak = 300) {
    QTimer::singleShot(10, [=] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            d->selectFile(utvonal);
            QMetaObject::invokeMethod(d, "accept");
        } else if (probak > 0) {
            fajl_valasztas(utvonal, probak - 1);
        }
    });
}

}  // namespace

class DocumentsTabTest : public QObject {
    Q_OBJECT
    test::TempDir sane_;

private slots:
    // SANE's test scanner alone, one device, a colour page of 80 x 100 mm.
    void initTestCase() {
        std::ofstream(sane_.path() / "dll.conf") << "test\n";
        std::ofstream(sane_.path() / "test.conf")
            << "number_of_devices 1\nmode Color\nresolution 50.0\ntest-picture \"Color pattern\"\nbr_x 80.0\nbr_y 100.0\n";
        setenv("SANE_CONFIG_DIR", sane_.path().c_str(), 1);
    }
    void init() { test::dobozok().clear(); }

    void scannedFiledFilteredShownDeleted() {
        test::Munkakonyvtar m;
        {
            store::DataDir dir(m.ceg);
            test::felvesz(dir, test::havi_beres("Alma", "Anna", "8000000016"));
            test::felvesz(dir, test::havi_beres("Zala", "Zoltán", "8000000008"));
            dir.commit();
        }
        auto w = test::ablak(m.work.path());
        w->parancs("Adatok/Személyi adatok")->trigger();
        auto* s = qobject_cast<ui::PersonScreen*>(w->aktualis());
        QVERIFY(s);
        s->dolgozok()->selectRow(1);  // Zala Zoltán
        auto* fulek = s->fulek();
        QVERIFY(fulek->isTabEnabled(kDokumentumok));
        fulek->setCurrentIndex(kDokumentumok);
        auto* lista = elem<QListWidget>(s, "dokumentumok_lista");
        QCOMPARE(lista->count(), 0);

        // Nothing is scanned without a type and a name.
        test::valasz();
        QTest::mouseClick(elem<QPushButton>(s, "dokumentum_beolvasas"), Qt::LeftButton);
        QCOMPARE(test::dobozok(), QStringList{"Tipus és név megadása kötelező"});
        QCOMPARE(doku_fajlok(m.ceg), 0);

        elem<QComboBox>(s, "dokumentum_tipus")->setCurrentIndex(1);  // Szerződések
        elem<QLineEdit>(s, "dokumentum_megnevezes")->setText("Munkaszerződés");
        dialogus_elfogad("beolvasas_parbeszed", [](QDialog* d) {
            QCOMPARE(d->findChild<QComboBox*>("scanner")->currentData().toString(), QString("test:0"));
        });
        QTest::mouseClick(elem<QPushButton>(s, "dokumentum_beolvasas"), Qt::LeftButton);
        QCOMPARE(sorok(lista), QStringList{"00001-Munkaszerződés"});
        QCOMPARE(doku_fajlok(m.ceg), 1);
        QCOMPARE(elem<QLineEdit>(s, "dokumentum_megnevezes")->text(), QString());
        QVERIFY(elem<QLabel>(w.get(), "allapot_muvelet")->text().contains("dokumentum tárolva: 00001-Munkaszerződés"));

        // A picture from a file, as a school certificate.
        QImage kep(60, 40, QImage::Format_RGB888);
        kep.fill(Qt::blue);
        const fs::path bmp = m.work.path() / "bizonyitvany.bmp";
        QVERIFY(kep.save(QString::fromStdString(bmp.string()), "BMP"));
        elem<QComboBox>(s, "dokumentum_tipus")->setCurrentIndex(0);
        elem<QLineEdit>(s, "dokumentum_megnevezes")->setText("Érettségi");
        fajl_valasztas(QString::fromStdString(bmp.string()));
        QTest::mouseClick(elem<QPushButton>(s, "dokumentum_fajlbol"), Qt::LeftButton);
        QCOMPARE(sorok(lista), (QStringList{"00001-Munkaszerződés", "00002-Érettségi"}));

        // The filters.
        elem<QCheckBox>(s, "szuro_1")->setChecked(false);
        QCOMPARE(sorok(lista), QStringList{"00002-Érettségi"});

        // The picture shown in a window of the program.
        lista->setCurrentRow(0);
        QTest::mouseClick(elem<QPushButton>(s, "dokumentum_megnyitas"), Qt::LeftButton);
        QDialog* nezo = nullptr;
        for (auto* t : QApplication::topLevelWidgets())
            if (t->objectName() == "dokumentum_kep" && t->isVisible()) nezo = qobject_cast<QDialog*>(t);
        QVERIFY(nezo);
        QCOMPARE(nezo->windowTitle(), QString("00002-Érettségi"));
        nezo->close();

        // The other person has none; back to Zala, deleting asks first.
        s->dolgozok()->selectRow(0);
        fulek->setCurrentIndex(kDokumentumok);
        QCOMPARE(lista->count(), 0);
        s->dolgozok()->selectRow(1);
        fulek->setCurrentIndex(kDokumentumok);
        QCOMPARE(lista->count(), 2);  // every filter on again
        lista->setCurrentRow(0);
        test::valasz(QMessageBox::Yes);
        QTest::mouseClick(elem<QPushButton>(s, "dokumentum_torles"), Qt::LeftButton);
        QCOMPARE(test::dobozok().last(), QString("Törli a(z) 00001-Munkaszerződés dokumentumot?"));
        QCOMPARE(sorok(lista), QStringList{"00002-Érettségi"});
        QCOMPARE(doku_fajlok(m.ceg), 1);
        store::DataDir dir(m.ceg, store::DataDir::Mode::ReadOnly);
        QCOMPARE(employees::doku_lista(dir, "8000000008").size(), std::size_t{1});
    }
};

QTEST_MAIN(DocumentsTabTest)
#include "documents_tab_test.moc"
