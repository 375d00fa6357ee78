// A person's documents: stored with their file, listed and filtered,
// deleted with their file; file names from the table never leave the
// folder; pages scanned from SANE's test scanner and turned into files.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sane/sane.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "employees/dokumentumok.hpp"
#include "employees/scanner.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

namespace ber::test {
namespace {

namespace fs = std::filesystem;
using namespace employees;

std::vector<std::string> bejegyzesek(const std::vector<Dokumentum>& l) {
    std::vector<std::string> out;
    for (const auto& d : l) out.push_back(d.bejegyzes());
    return out;
}

std::vector<std::string> doku_fajlok(const fs::path& dir) {
    std::vector<std::string> out;
    if (fs::exists(dir / kDokuMappa))
        for (const auto& e : fs::directory_iterator(dir / kDokuMappa)) out.push_back(e.path().filename().string());
    return out;
}

TEST(Dokumentumok, StoredListedFilteredDeleted) {
    TempDir tmp;
    store::DataDir dir(tmp.path());
    const auto a1 = dokumentum_tarolas(dir, "8000000008", 0, " Érettségi bizonyítvány ", DokuFormatum::Png, "png-1");
    const auto a2 = dokumentum_tarolas(dir, "8000000008", 1, "Munkaszerződés", DokuFormatum::Pdf, "%PDF-1.4");
    dokumentum_tarolas(dir, "8000000016", 1, "Más szerződése", DokuFormatum::Jpeg, "jpg");
    dokumentum_tarolas(dir, "8000000008", 3, "Egyéb", DokuFormatum::Jpeg, "jpg-2");

    auto lista = doku_lista(dir, "8000000008");
    EXPECT_EQ(bejegyzesek(lista), (std::vector<std::string>{"00001-Érettségi bizonyítvány", "00002-Munkaszerződés",
                                                            "00004-Egyéb"}));
    EXPECT_EQ(bejegyzesek(szurt(lista, {true, false, true, true})),
              (std::vector<std::string>{"00001-Érettségi bizonyítvány", "00004-Egyéb"}));
    EXPECT_EQ(store::read_file(dokumentum_fajl(dir, a2)), "%PDF-1.4");
    EXPECT_TRUE(a1.file_nev.ends_with(".png") && a2.file_nev.ends_with(".pdf")) << a1.file_nev << " " << a2.file_nev;
    EXPECT_EQ(doku_fajlok(tmp.path()).size(), 4u);

    // Deleting asks first; No changes nothing.
    RecordingMessenger nem(false);
    EXPECT_FALSE(dokumentum_torles(dir, 2, nem));
    EXPECT_EQ(doku_lista(dir, "8000000008").size(), 3u);
    RecordingMessenger igen(true);
    EXPECT_TRUE(dokumentum_torles(dir, 2, igen));
    ASSERT_EQ(igen.log().size(), 1u);
    EXPECT_EQ(igen.log()[0].text, "Törli a(z) 00002-Munkaszerződés dokumentumot?");
    EXPECT_EQ(bejegyzesek(doku_lista(dir, "8000000008")),
              (std::vector<std::string>{"00001-Érettségi bizonyítvány", "00004-Egyéb"}));
    EXPECT_FALSE(fs::exists(tmp.path() / kDokuMappa / a2.file_nev));
    EXPECT_EQ(doku_fajlok(tmp.path()).size(), 3u);
    EXPECT_THROW(dokumentum_torles(dir, 2, igen), Refusal);

    // A number is never given twice, not even after the last one went.
    EXPECT_TRUE(dokumentum_torles(dir, 4, igen));
    EXPECT_EQ(dokumentum_tarolas(dir, "8000000008", 2, "Orvosi", DokuFormatum::Png, "x").kod, 5);

    // What the table holds after a reopening.
    store::DataDir ujra(tmp.path(), store::DataDir::Mode::ReadOnly);
    EXPECT_EQ(doku_lista(ujra, "8000000008").size(), 2u);
}

TEST(Dokumentumok, RefusedBeforeAnythingIsWritten) {
    TempDir tmp;
    store::DataDir dir(tmp.path());
    struct Eset {
        std::optional<int> tipus;
        std::string nev, mezo;
    };
    for (const auto& e : {Eset{std::nullopt, "Szerződés", "tipus"}, Eset{4, "Szerződés", "tipus"},
                          Eset{1, "   ", "megnevezes"}, Eset{1, "két\nsor", "megnevezes"},
                          Eset{1, std::string(41, 'x'), "megnevezes"}}) {
        try {
            dokumentum_tarolas(dir, "8000000008", e.tipus.value_or(-1), e.nev, DokuFormatum::Png, "png");
            ADD_FAILURE() << e.nev;
        } catch (const Refusal& r) {
            EXPECT_EQ(r.field(), e.mezo) << e.nev;
        }
    }
    EXPECT_TRUE(doku_fajlok(tmp.path()).empty());
    EXPECT_FALSE(fs::exists(tmp.path() / kDokuFile));

    // The record cannot be stored (its table marked read-only): the file
    // goes too.
    dokumentum_tarolas(dir, "8000000008", 0, "Első", DokuFormatum::Png, "png");
    {
        ReadOnlyMark ro(tmp.path() / kDokuFile);
        EXPECT_THROW(dokumentum_tarolas(dir, "8000000008", 0, "Második", DokuFormatum::Png, "png"), Refusal);
    }
    EXPECT_EQ(doku_fajlok(tmp.path()).size(), 1u);
    EXPECT_EQ(doku_lista(dir, "8000000008").size(), 1u);
}

// A file name comes from the table: only the program's own form becomes a
// path.
TEST(Dokumentumok, FileNamesFromTheTable) {
    TempDir tmp;
    store::DataDir dir(tmp.path());
    for (const char* jo : {"1.png", "12345678.pdf", "99.JPG", "7.jpeg"}) {
        Dokumentum d;
        d.file_nev = jo;
        EXPECT_EQ(dokumentum_fajl(dir, d), tmp.path() / kDokuMappa / jo);
    }
    for (const char* rossz : {"../ber1.ini", "/etc/passwd", "123456789.png", "12.png.exe", "12.txt", ".png",
                              "1 2.png", "12;rm.png", ""}) {
        Dokumentum d;
        d.file_nev = rossz;
        EXPECT_THROW(dokumentum_fajl(dir, d), Refusal) << rossz;
    }
}

// SANE's test backend keeps a buffer it never frees. Kept loaded, the
// leak checker can name the library, and the leak is left out of its
// report; anything of ours is still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }

// SANE's test scanner, configured for the tests alone: only its backend is
// loaded (no real device is probed). SANE reads where its configuration is
// once a process, the files themselves at every start: one folder for the
// program, its test.conf written by each test.
class TesztScanner : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SANE unloads its backend at every end of a session; held here, it
        // stays where the leak checker can find it.
        Dl_info sane{};
        if (dladdr(reinterpret_cast<void*>(&sane_init), &sane) && sane.dli_fname) {
            const auto backend = fs::path(sane.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
            dlopen(backend.c_str(), RTLD_NOW | RTLD_NODELETE);
        }
        static TempDir conf;
        conf_ = &conf;
        std::ofstream(conf.path() / "dll.conf") << "test\n";
        setenv("SANE_CONFIG_DIR", conf.path().c_str(), 1);
    }
    static void beallit(const std::string& extra) {
        std::ofstream(conf_->path() / "test.conf") << "number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\n"
                                                      "test-picture \"Color pattern\"\nbr_x 80.0\nbr_y 100.0\n"
                                                   << extra;
    }
    static inline TempDir* conf_ = nullptr;
};

TEST_F(TesztScanner, PageScannedAndStoredInEveryForm) {
    beallit("");
    const auto eszkozok = scanner_devices();
    ASSERT_EQ(eszkozok.size(), 1u);
    EXPECT_EQ(eszkozok[0].name, "test:0");

    int utolso = -1;
    const QImage kep = scan_page("test:0", 50, [&](int sz) {
        utolso = sz;
        return true;
    });
    // 80 x 100 mm at 50 dpi.
    EXPECT_NEAR(kep.width(), 157, 1);
    EXPECT_NEAR(kep.height(), 197, 1);
    EXPECT_EQ(kep.format(), QImage::Format_RGB888);
    EXPECT_EQ(utolso, 100);

    const std::string png = dokumentum_bajtok(kep, DokuFormatum::Png);
    QImage vissza;
    ASSERT_TRUE(vissza.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(vissza.convertToFormat(QImage::Format_RGB888), kep);
    const std::string jpg = dokumentum_bajtok(kep, DokuFormatum::Jpeg);
    EXPECT_TRUE(vissza.loadFromData(reinterpret_cast<const uchar*>(jpg.data()), static_cast<int>(jpg.size()), "JPEG"));
    EXPECT_EQ(vissza.size(), kep.size());
    EXPECT_TRUE(dokumentum_bajtok(kep, DokuFormatum::Pdf).starts_with("%PDF-"));

    // Stopped from the progress: refused.
    EXPECT_THROW(scan_page("test:0", 50, [](int) { return false; }), Refusal);
}

TEST_F(TesztScanner, BrokenScansRefused) {
    beallit("read-status-code \"SANE_STATUS_IO_ERROR\"\n");
    try {
        scan_page("test:0", 50);
        ADD_FAILURE() << "a failing scanner gave a page";
    } catch (const Refusal& r) {
        EXPECT_TRUE(std::string(r.what()).starts_with("A scanner nem üzemkész")) << r.what();
    }
    try {
        scan_page("nincs:0", 50);
        ADD_FAILURE() << "no such scanner gave a page";
    } catch (const Refusal& r) {
        EXPECT_STREQ(r.what(), "A scanner nem üzemkész");
    }
}

TEST(Dokumentumok, TakenFromFiles) {
    TempDir tmp;
    QImage kep(40, 30, QImage::Format_RGB888);
    kep.fill(Qt::red);
    ASSERT_TRUE(kep.save(QString::fromStdString((tmp / "kep.bmp").string()), "BMP"));
    ASSERT_TRUE(kep.save(QString::fromStdString((tmp / "foto.jpg").string()), "JPEG"));
    store::atomic_write_file(tmp / "level.pdf", "%PDF-1.7\n...");
    store::atomic_write_file(tmp / "szoveg.txt", "nem kép");

    DokuFormatum f{};
    const std::string png = dokumentum_fajlbol((tmp / "kep.bmp").string(), f);
    EXPECT_EQ(f, DokuFormatum::Png);
    QImage vissza;
    EXPECT_TRUE(vissza.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(vissza.size(), kep.size());
    EXPECT_EQ(dokumentum_fajlbol((tmp / "foto.jpg").string(), f), store::read_file(tmp / "foto.jpg"));
    EXPECT_EQ(f, DokuFormatum::Jpeg);
    EXPECT_EQ(dokumentum_fajlbol((tmp / "level.pdf").string(), f), "%PDF-1.7\n...");
    EXPECT_EQ(f, DokuFormatum::Pdf);
    EXPECT_THROW(dokumentum_fajlbol((tmp / "szoveg.txt").string(), f), Refusal);
    EXPECT_THROW(dokumentum_fajlbol((tmp / "nincs.png").string(), f), Refusal);
}

}  // namespace
}  // namespace ber::test
