// The updater's window "Bér frissítő" through a whole run against a real
// FTP server, with scripted answers: what it shows while it asks, the
// progress, and that it closes and restarts the main program.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest>

#include "app/velkor_ablak.hpp"
#include "updater/frissito_szerver.hpp"

using namespace ber;
namespace fs = std::filesystem;

namespace {

// Answers from a script and notes what the window showed at each question.
class AblakValaszok : public RecordingMessenger {
public:
    // Must be set before futtatas() runs, because ask() uses it without a null check. The window
    // takes the messenger in its constructor, so the pointer can only be filled in afterwards.
    velkor::FrissitoAblak* ablak = nullptr;
    // Copied while the question is pending: futtatas() returns only after the run has moved on,
    // too late to read these from the window.
    QString allapot_kerdeskor, lista_kerdeskor;
    bool latszott = false;
    bool ask(const std::string& caption, const std::string& text) override {
        allapot_kerdeskor = ablak->allapot_cimke()->text();
        lista_kerdeskor = ablak->valtozas_lista()->toPlainText();
        latszott = ablak->isVisible();
        // The variable holds the path of the picture to write; unset or empty skips it. A later
        // question would overwrite the same file.
        if (const QByteArray kep = qgetenv("BER_KEPERNYOKEP"); !kep.isEmpty()) ablak->grab().save(QString(kep));
        // The base class still supplies the scripted answer and fills the log that the tests read.
        return RecordingMessenger::ask(caption, text);
    }
};

}  // namespace

// One server serves the whole class, while the folder and the start counter are renewed by init().
// beallitas() ties them together into the settings of one run.
class VelkorAblakTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::FrissitoSzerver> szerver_;
    std::unique_ptr<test::TempDir> dir_;
    int inditasok_ = 0;

    updater::Frissites beallitas() {
        updater::Frissites f;
        f.beallitasok = szerver_->beallitasok();
        f.konyvtarak = {dir_->path() / "program", dir_->path()};
        f.kulcs = szerver_->kulcs();
        f.adoszam = "12345678-1-12";
        // No main program runs here: closing it just reports success, and starting it is only
        // counted.
        f.program_bezarasa = [] { return true; };
        f.program_inditasa = [this] {
            ++inditasok_;
            return true;
        };
        return f;
    }

private slots:
    void initTestCase() { szerver_ = std::make_unique<test::FrissitoSzerver>(); }

    // QtTest calls this before each test slot; the table-driven slot also calls it by hand for
    // each row.
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        inditasok_ = 0;
        szerver_->urites();
        // Against the installed 17.4 this is newer because 30 > 4 as numbers, although the text
        // "17.30" sorts before "17.4".
        szerver_->fajl("kovra26.ver", "17.30\r\n");
        szerver_->fajl("valtozas.txt", "Új bérjegyzék\r\nGyorsabb NAV export\r\n");
        szerver_->csomag("ber", std::string(300000, 'u'));
        fs::create_directories(dir_->path() / "program");
        // The failing runs look for this content afterwards to prove that the installed program
        // was not replaced.
        std::ofstream(dir_->path() / "program" / "ber") << "regi";
        std::ofstream(dir_->path() / "program" / "kovra26.ver") << "17.4";
    }

    void elfogadott_frissites() {
        AblakValaszok v;
        v.script(true);
        // The messenger is declared before the window that uses it, so it is also destroyed after
        // it.
        velkor::FrissitoAblak ablak(beallitas(), v);
        v.ablak = &ablak;
        ablak.show();
        QCOMPARE(ablak.windowTitle(), QString("Bér frissítő"));
        QCOMPARE(ablak.allapot_cimke()->text(), QString("Frissítés folyamatban"));
        QCOMPARE(ablak.futtatas(), updater::FrissitesVege::Frissitve);

        QVERIFY(v.latszott);
        QCOMPARE(v.allapot_kerdeskor, QString("Várakozás a válaszra"));
        QCOMPARE(v.lista_kerdeskor, QString("Új bérjegyzék\nGyorsabb NAV export"));
        QVERIFY(ablak.valtozas_lista()->isReadOnly());
        QCOMPARE(v.log()[0].caption, std::string("Program frissítés"));
        QCOMPARE(v.log()[0].text, std::string("Frissítés 17.30 verzióra"));
        QVERIFY(ablak.folyamat()->maximum() > 0);
        // 300000 / 1024 is 292.97, so the size is not a whole number of kilobytes and the bar ends
        // one step below its maximum.
        QCOMPARE(ablak.folyamat()->value(), ablak.folyamat()->maximum() - 1);  // 300000 bytes in whole kilobytes
        QCOMPARE(test::fajl_tartalma(dir_->path() / "program" / "ber"), std::string(300000, 'u'));
        QCOMPARE(inditasok_, 1);
        QVERIFY(!ablak.isVisible());  // closed at the end
    }

    void elutasitott_es_hibas_futasok() {
        struct Eset {
            const char* nev;
            bool valasz;
            // Spoils the finished settings of one row, before the window receives them.
            std::function<void(updater::Frissites&)> elo;
            updater::FrissitesVege vart;
            const char* utolso_uzenet;
        };
        // Changing a single bit of the key is enough to make a correctly signed package fail the
        // signature check.
        const std::vector<Eset> esetek = {
            {"nem", false, [](updater::Frissites&) {}, updater::FrissitesVege::NemKert, "A program nem frissült."},
            {"nincs kapcsolat", true, [](updater::Frissites& f) { f.beallitasok.szerver = "ftp://127.0.0.1:1"; },
             updater::FrissitesVege::NincsKapcsolat, "Nem sikerült a szerverhez kapcsolódni"},
            {"hamis aláírás", true, [](updater::Frissites& f) { f.kulcs[3] ^= 8; },
             updater::FrissitesVege::HibasLetoltes,
             "A letöltött program aláírása hibás vagy hiányzik, ezért nem telepítettem. A telepített program "
             "változatlan maradt."},
        };
        for (const auto& e : esetek) {
            init();
            AblakValaszok v;
            v.script(e.valasz);
            auto f = beallitas();
            e.elo(f);
            velkor::FrissitoAblak ablak(f, v);
            v.ablak = &ablak;
            ablak.show();
            // The row's name is passed on because the line number alone would not tell which case
            // failed; a failure also ends the slot, leaving later rows unrun.
            QVERIFY2(ablak.futtatas() == e.vart, e.nev);
            QCOMPARE(v.log().back().text, std::string(e.utolso_uzenet));
            QCOMPARE(test::fajl_tartalma(dir_->path() / "program" / "ber"), std::string("regi"));
            // The main program is started again after a refusal or a failure too, so the user is
            // not left without it.
            QCOMPARE(inditasok_, 1);
            QVERIFY(!ablak.isVisible());
        }
    }
};

QTEST_MAIN(VelkorAblakTest)
#include "velkor_ablak_test.moc"
