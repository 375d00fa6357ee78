/*
 * Exercises finding and creating employers on real temporary directories. `create_employer` lays
 * down a folder with its tables and `ber1.ini`, and `cegbeolvas` then recognises such folders and
 * reads the display names back. Each test gets its own `TempDir`, but the steps inside a test
 * build on each other: later expectations depend on the folders and settings that earlier lines
 * left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/messages.hpp"
#include "shell/employer_list.hpp"
#include "shell/ini_file.hpp"
#include "shell/workdir.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::shell;

namespace {
// Fills just the name and tax number; the other fields keep their defaults, so a refusal in these
// tests comes from those two values or from the folder.
NewEmployer employer(const char* name, const char* tax_number) {
    NewEmployer e;
    e.nev = name;
    e.adoszam = tax_number;
    return e;
}
}  // namespace

TEST(Cegbeolvas, ListsEmployerDirectoriesWithTheirNames) {
    test::TempDir wd;
    EXPECT_TRUE(cegbeolvas(wd.path()).empty());
    create_employer(wd.path(), "b_ceg", employer("Béta Bt.", "12345676-2-41"));
    create_employer(wd.path(), "a_ceg", employer("Alfa Kft.", "10000001-2-41"));
    // An empty folder, with neither a `ber1.ini` nor a personnel table, so four folders must give
    // three entries.
    std::filesystem::create_directories(wd / "nem_ceg");
    std::filesystem::create_directories(wd / "regi");
    std::ofstream(wd / "regi" / "SZEMELY.DBF") << "";  // an old directory without ber1.ini still counts
    // Béta was created before Alfa, so the expected order cannot come from creation order.
    const auto list = cegbeolvas(wd.path());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Alfa Kft.");
    EXPECT_EQ(list[1].name, "Béta Bt.");
    EXPECT_EQ(list[2].name, "regi") << "without ber1.ini the folder name is shown";
    EXPECT_TRUE(list[0].directory.is_absolute());
    // The program's own settings in the working directory do not make it an
    // employer's; the employer's identity section does, and it comes first.
    IniFile(wd / "ber1.ini").ini_beszur("[BEALLITASOK]", "nyomtató=", "Irodai");
    EXPECT_EQ(cegbeolvas(wd.path()).size(), 3u);
    IniFile(wd / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "Saját");
    // By name "Saját" would come after "Alfa Kft.", so being first shows that the working
    // directory is placed ahead of the sorted entries.
    EXPECT_EQ(cegbeolvas(wd.path()).front().name, "Saját");
}

TEST(CreateEmployer, ChecksBeforeCreatingAnything) {
    test::TempDir wd;
    // Weights 9, 7, 3, 1 repeated over 1234567 sum to 144, so the check digit must be 10 - 4 = 6;
    // here it is 8.
    EXPECT_THROW(create_employer(wd.path(), "x", employer("X Kft.", "12345678-1-12")), Refusal);
    EXPECT_THROW(create_employer(wd.path(), "x", employer("  ", "12345676-2-41")), Refusal);
    // The tick has no code page 1250 byte, so this name could not be stored in `ber1.ini`.
    EXPECT_THROW(create_employer(wd.path(), "x", employer("X ✓ Kft.", "12345676-2-41")), Refusal);
    EXPECT_FALSE(std::filesystem::exists(wd / "x"));
    const auto dir = create_employer(wd.path(), "x", employer("X Kft.", "12345676-2-41"));
    EXPECT_THROW(create_employer(wd.path(), "x", employer("Y Kft.", "12345676-2-41")), Refusal);
    for (const char* t : {"szemely.dbf", "gyerekek.dbf", "levonaso.dbf", "doku.dbf", "csoporto.dbf", "alt_adat.dbf",
                          "tb26.dbf", "havimunk.dbf", "eseti26.dbf", "bejelento.dbf", "ber1.ini"})
        EXPECT_TRUE(std::filesystem::exists(dir / t)) << t;
    EXPECT_TRUE(std::filesystem::exists(wd / "bejelento.dbf")) << "the working directory gets the template";
    EXPECT_EQ(IniFile(dir / "ber1.ini").ini_beolvas("[CEG ADATOK]", "adószám"), "12345676-2-41");
}

TEST(CreateEmployer, NewDirectoriesAreTheUsersAlone) {
    test::TempDir wd;
    const auto work = wd / "uj" / "munka";
    prepare_workdir(work);
    const auto ceg = create_employer(work, "ceg", employer("X Kft.", "12345676-2-41"));
    // `uj` is checked too because `prepare_workdir` had to create it as the parent of `munka`.
    for (const auto& d : {wd / "uj", work, ceg})
        EXPECT_EQ(std::filesystem::status(d).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all)
            << d;
    // A directory that exists keeps its permissions.
    std::filesystem::permissions(work, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    prepare_workdir(work);
    EXPECT_NE(std::filesystem::status(work).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
}
