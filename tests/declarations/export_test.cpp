// The export directory (checks, file names, writing, the clean-up before a
// monthly export) and starting the authority's import.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "declarations/export_directory.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/import_launcher.hpp"
#include "declarations/xml_import.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

namespace ber::declarations {
namespace {

namespace fs = std::filesystem;
using test::ReadOnlyMark;
using test::snapshot;
using test::TempDir;

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

using test::refusal_of;

TEST(ExportDirectory, RefusesADirectoryItCannotUse) {
    TempDir t;
    put(t / "file", "x");
    fs::create_directory(t / "ro");
    ReadOnlyMark ro(t / "ro");
    struct Case {
        std::string setting;
        std::string says;
    };
    const Case cases[] = {
        {"", " A megadott NAV könyvtár nem létezik: nincs megadva"},
        {"   ", " A megadott NAV könyvtár nem létezik: nincs megadva"},
        {(t / "nincs").string(), " A megadott NAV könyvtár nem létezik: " + (t / "nincs").string()},
        {(t / "file").string(), " A megadott NAV könyvtár nem létezik: " + (t / "file").string()},
        {(t / "ro").string(), " A megadott NAV könyvtár nem írható: " + (t / "ro").string()},
    };
    for (const auto& c : cases) {
        const std::string msg = refusal_of([&] { ExportDirectory::open(c.setting); });
        EXPECT_EQ(msg.substr(0, c.says.size()), c.says) << c.setting;
    }
    EXPECT_FALSE(fs::exists(t / "nincs"));  // never created
    EXPECT_EQ(ExportDirectory::open("  " + t.path().string() + " ").path(), t.path());
}

TEST(ExportDirectory, PersonFileNamesTakeOnlyTenDigitTaxIds) {
    EXPECT_EQ(adatlap_fajlnev("8123456789", "Kovács Anna"), "adatlap_8123456789.imp");
    EXPECT_EQ(m30_fajlnev("8123456789 ", "Kovács Anna"), "m30_8123456789.imp");
    EXPECT_EQ(t1041_fajlnev("8123456789", "Kovács Anna"), "T1041_8123456789.imp");
    EXPECT_EQ(t1042e_fajlnev("8123456789", "Kovács Anna"), "T1042E_8123456789.imp");
    for (const char* bad : {"", "812345678", "81234567890", "812345678a", "../../../tmp/x", "81234/6789",
                            "8123456789/..", "８１２３４５６７８９"}) {
        for (auto* name : {&adatlap_fajlnev, &m30_fajlnev, &t1041_fajlnev, &t1042e_fajlnev}) {
            try {
                (*name)(bad, "Kovács Anna");
                ADD_FAILURE() << "accepted: " << bad;
            } catch (const Refusal& e) {
                const std::string m = e.what();
                EXPECT_EQ(m.rfind("Kovács Anna adóazonosító jele („" + std::string(bad) + "”)", 0), 0) << m;
                EXPECT_EQ(e.field(), "adojel");
            }
        }
    }
}

TEST(ExportDirectory, WritesInPlaceOfTheEarlierFileAndLeavesNothingElse) {
    TempDir t;
    const auto dir = ExportDirectory::open(t.path().string());
    put(t / "NAV2608.xml", "a previous month, longer than the new one");
    const fs::path p = dir.write("NAV2608.xml", "new");
    EXPECT_EQ(p, t / "NAV2608.xml");
    EXPECT_EQ(snapshot(t.path()), (std::map<std::string, std::string>{{"NAV2608.xml", "new"}}));

    // What the writers make is what lands in the file.
    XmlImport x;
    x.abev = abev_fejlec(kUrlap58);
    x.nyomtatvanyok.push_back(nyomtatvany(kUrlap58));
    ImpFajl i;
    i.ny_azon = "T1041";
    i.sor("3155", 1, "Őr");
    dir.write_xml("M2658_1.xml", x);
    dir.write_imp("T1041_8123456789.imp", i);
    const auto files = snapshot(t.path());
    EXPECT_EQ(files.at("M2658_1.xml"), xml_bytes(x));
    EXPECT_EQ(files.at("T1041_8123456789.imp"), imp_bytes(i));

    // A name that would leave the directory never gets there.
    EXPECT_THROW(dir.write("../x.xml", "x"), Refusal);
    EXPECT_FALSE(fs::exists(t.path().parent_path() / "x.xml"));
}

TEST(ExportDirectory, AFailedWriteLeavesNoHalfFile) {
    TempDir t;
    const auto dir = ExportDirectory::open(t.path().string());
    // The authority's program holds the earlier file read-only.
    put(t / "NAV2608.xml", "earlier");
    {
        ReadOnlyMark ro(t / "NAV2608.xml");
        const std::string m = refusal_of([&] { dir.write("NAV2608.xml", "new"); });
        EXPECT_NE(m.find((t / "NAV2608.xml").string()), std::string::npos) << m;
    }
    // A directory stands under the name: the rename fails.
    fs::create_directory(t / "lista.txt");
    fs::create_directory(t / "lista.txt" / "x");
    const std::string m = refusal_of([&] { dir.write("lista.txt", "a\r\n"); });
    EXPECT_NE(m.find("lista.txt"), std::string::npos) << m;
    // The export directory went away after it was checked.
    TempDir gone_parent;
    fs::create_directory(gone_parent / "nav");
    const auto gone = ExportDirectory::open((gone_parent / "nav").string());
    fs::remove(gone_parent / "nav");
    EXPECT_THROW(gone.write("NAV2608.xml", "x"), Refusal);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NAV2608.xml", "lista.txt"}));  // no temporary file left
    EXPECT_EQ(store::read_file(t / "NAV2608.xml"), "earlier");
}

TEST(ExportDirectory, AWriteRemovesTheStaleTemporariesOfItsOwnFileOnly) {
    // A declaration killed mid-write left its temporary; the next write of
    // that file removes it, and nothing that may be someone else's.
    TempDir t;
    const auto dir = ExportDirectory::open(t.path().string());
    const auto regen = fs::file_time_type::clock::now() - std::chrono::hours(2);
    auto regi = [&](const std::string& n) {
        put(t / n, "x");
        fs::last_write_time(t / n, regen);
    };
    regi(".NAV2608.xml.3735928559.tmp");   // its own, left by a killed run
    regi(".NAV2608.xml.17.tmp");           // its own, an older kill
    put(t / ".NAV2608.xml.4242.tmp", "x");  // its own name but fresh: a write under way elsewhere
    regi(".M2658_1.xml.55.tmp");           // another file's
    regi(".NAV2608.xml.12a.tmp");          // not the writer's pattern
    regi("NAV2608.xml.99.tmp");
    regi(".NAV2608.xml..tmp");
    fs::create_directory(t / ".NAV2608.xml.5.tmp");
    fs::last_write_time(t / ".NAV2608.xml.5.tmp", regen);
    fs::create_symlink(t / "NAV2608.xml.99.tmp", t / ".NAV2608.xml.6.tmp");

    dir.write("NAV2608.xml", "new");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".M2658_1.xml.55.tmp", ".NAV2608.xml..tmp", ".NAV2608.xml.12a.tmp",
                                               ".NAV2608.xml.4242.tmp", ".NAV2608.xml.5.tmp", ".NAV2608.xml.6.tmp",
                                               "NAV2608.xml", "NAV2608.xml.99.tmp"}));
    EXPECT_EQ(store::read_file(t / "NAV2608.xml"), "new");
}

TEST(ExportDirectory, CleanUpDeletesOnlyTheMonthlyExportsFiles) {
    TempDir t;
    const auto dir = ExportDirectory::open(t.path().string());
    const std::vector<std::string> doomed = {nav08_fajlnev("26"), nav58_fajlnev("26", 1), nav58_fajlnev("26", 12),
                                             "m2658_3.xml", "nav2608.XML", "2608a.imp", "2608A.IMP", "08m.imp",
                                             "08m8123456789.imp", "08M_x.IMP"};
    const std::vector<std::string> kept = {
        "NAV2508.xml",          // another year's declaration
        "M2558_1.xml",          // another year's declaration 58
        "M2658_notes.txt",      // the user's own file that merely begins like one
        "M2658_1.xml.bak",      // nor a copy of one
        "M2658_.xml",           // no position
        "M2658_1a.xml",
        "adatlap_8123456789.imp", "m30_8123456789.imp", "T1041_8123456789.imp", "lista.txt",
        "2608a.imp.txt", "x08m1.imp", "08m1.xml",
    };
    for (const auto& n : doomed) put(t / n, n);
    for (const auto& n : kept) put(t / n, n);
    fs::create_directory(t / "M2658_2.xml");  // a directory of that name is not ours to delete
    RecordingMessenger msg;
    EXPECT_EQ(dir.clean_before_monthly_export("26", msg), static_cast<int>(doomed.size()));
    EXPECT_TRUE(msg.log().empty());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(t.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = kept;
    want.push_back("M2658_2.xml");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
}

TEST(ExportDirectory, CleanUpReportsWhatItCannotDeleteAndGoesOn) {
    TempDir t;
    const auto dir = ExportDirectory::open(t.path().string());
    put(t / "NAV2608.xml", "held");
    put(t / "M2658_1.xml", "x");
    ReadOnlyMark ro(t / "NAV2608.xml");
    RecordingMessenger msg;
    EXPECT_EQ(dir.clean_before_monthly_export("26", msg), 1);
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_EQ(msg.log()[0].kind, RecordingMessenger::Entry::Warning);
    EXPECT_NE(msg.log()[0].text.find((t / "NAV2608.xml").string()), std::string::npos) << msg.log()[0].text;
    EXPECT_TRUE(fs::exists(t / "NAV2608.xml"));
    EXPECT_FALSE(fs::exists(t / "M2658_1.xml"));
}

// ---------------------------------------------------------------------------
// The import launcher

// A launcher that writes the arguments it got, one per line, into `out`.
fs::path recording_launcher(const fs::path& dir, const fs::path& out) {
    const fs::path p = dir / "abevjava_start_import";
    put(p, "#!/bin/sh\n: > '" + out.string() + ".part'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
               out.string() + ".part'; done\nmv '" + out.string() + ".part' '" + out.string() + "'\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

// What the detached launcher wrote, waiting for it a while.
std::string wait_for(const fs::path& out) {
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_launcher(const fs::path& workdir, const std::string& program, const std::string& params) {
    shell::IniFile ini(workdir / shell::cfg::kIniFileName);
    ini.ini_beszur(shell::cfg::kNavImport, std::string(shell::cfg::kImportIndito) + "=", program);
    ini.ini_beszur(shell::cfg::kNavImport, std::string(shell::cfg::kImportParameterek) + "=", params);
}

TEST(ImportLauncher, GetsThePathAsOneArgumentWithoutAShell) {
    TempDir work, tools;
    const fs::path out = tools / "args.txt";
    const fs::path launcher = recording_launcher(tools.path(), out);
    set_launcher(work.path(), launcher.string(), "-import \"két szó\"");
    // An export directory whose name a shell would split and expand.
    const fs::path weird = work / "NAV export; $(touch pwned) `id` *";
    fs::create_directory(weird);
    const fs::path file = weird / "NAV2608.xml";
    RecordingMessenger msg;
    ASSERT_TRUE(start_import(work.path(), file, msg));
    EXPECT_EQ(wait_for(out), "-import\nkét szó\n" + file.string() + "\n");
    EXPECT_TRUE(msg.log().empty());
    EXPECT_FALSE(fs::exists(work / "pwned"));
    EXPECT_FALSE(fs::exists(tools / "pwned"));
}

TEST(ImportLauncher, FoundInTheSettingOrTheDefaults) {
    TempDir work, tools;
    const fs::path script = recording_launcher(tools.path(), tools / "out");
    const std::vector<fs::path> defaults = {tools / "not-installed", script};

    // No setting: the first default that exists.
    auto l = find_import_launcher(work.path(), defaults);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->program, script);
    EXPECT_TRUE(l->arguments.empty());
    EXPECT_FALSE(find_import_launcher(work.path(), {tools / "not-installed"}));

    // A setting wins, and where it points is where the launcher is.
    set_launcher(work.path(), (tools / "elsewhere").string(), "");
    EXPECT_FALSE(find_import_launcher(work.path(), defaults));
    set_launcher(work.path(), script.string(), "a  b");
    l = find_import_launcher(work.path(), {});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->arguments, (std::vector<std::string>{"a", "b"}));
    // A bare name is looked up on the PATH.
    set_launcher(work.path(), "sh", "");
    l = find_import_launcher(work.path(), {});
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->program.is_absolute()) << l->program;
}

TEST(ImportLauncher, MissingMeansQuietUnstartableIsReported) {
    TempDir work, tools;
    RecordingMessenger msg;
    // Nothing installed, nothing set: nothing happens, nothing is said.
    set_launcher(work.path(), (tools / "abevjava_start_import").string(), "");
    EXPECT_FALSE(start_import(work.path(), work / "NAV2608.xml", msg));
    EXPECT_TRUE(msg.log().empty());

    // There, but not a program.
    put(tools / "abevjava_start_import", "not a program");
    fs::permissions(tools / "abevjava_start_import", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(start_import(work.path(), work / "NAV2608.xml", msg));
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find((work / "NAV2608.xml").string()), std::string::npos) << msg.log()[0].text;

    // A batch file would hand the path to the command interpreter: a path
    // that interpreter would act on is not passed.
    msg.clear();
    EXPECT_FALSE(start_import(ImportLauncher{tools / "abevjava_start_import.bat", {}}, work / "a&b" / "x.xml", msg));
    ASSERT_EQ(msg.log().size(), 1u);
}

// A launcher others could have changed runs with the user's rights and
// data: refused, naming it; one of the user's own group still runs.
TEST(ImportLauncher, OneOthersCouldChangeIsRefusedNamingIt) {
    TempDir work, tools;
    const fs::path out = tools / "args.txt";
    const fs::path launcher = recording_launcher(tools.path(), out);
    const fs::path link = tools / "link";
    fs::create_symlink(launcher, link);
    const fs::path file = work / "NAV2608.xml";
    using P = fs::perms;
    const P csak_en = P::owner_all, csoport = P::owner_all | P::group_all,
            mindenki = P::owner_all | P::others_read | P::others_write | P::others_exec;
    struct Eset {
        const char* mi;
        fs::path program;  // as set
        P jogok;
        uid_t tulajdonos;  // 0: the user running the test
        bool indul;
    };
    const std::vector<Eset> esetek = {
        {"writable by anyone", launcher, mindenki, 0, false},
        {"through a link", link, mindenki, 0, false},
        {"another user's", launcher, csak_en, 4242, false},
        {"the user's alone", launcher, csak_en, 0, true},
        {"writable by the group", launcher, csoport, 0, true},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.mi);
        if (e.tulajdonos != 0 && ::geteuid() != 0) continue;  // only the administrator can give a file away
        fs::permissions(launcher, e.jogok);
        ASSERT_EQ(::chown(launcher.c_str(), e.tulajdonos ? e.tulajdonos : ::geteuid(), static_cast<gid_t>(-1)), 0);
        fs::remove(out);
        set_launcher(work.path(), e.program.string(), "");
        RecordingMessenger msg;
        EXPECT_EQ(start_import(work.path(), file, msg), e.indul);
        if (e.indul) {
            EXPECT_EQ(wait_for(out), file.string() + "\n");
            EXPECT_TRUE(msg.log().empty());
            continue;
        }
        ASSERT_EQ(msg.log().size(), 1u);
        EXPECT_NE(msg.log()[0].text.find(e.program.string()), std::string::npos) << msg.log()[0].text;
        EXPECT_NE(msg.log()[0].text.find(file.string()), std::string::npos) << msg.log()[0].text;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace ber::declarations
