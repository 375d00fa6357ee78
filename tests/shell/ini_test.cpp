#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "common/messages.hpp"
#include "common/text.hpp"
#include "shell/ini_file.hpp"
#include "shell/workdir.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::shell;

namespace {
void write_cp1250(const std::filesystem::path& p, const std::string& utf8) {
    std::ofstream(p, std::ios::binary) << utf8_to_cp1250(utf8);
}
std::string read_utf8(const std::filesystem::path& p) { return cp1250_to_utf8(store::read_file(p)); }
}  // namespace

TEST(IniRead, PrefixRulesOfTheConfigurationFile) {
    const std::vector<std::string> l = {
        ";",
        "[CEG ADATOK]",
        "név1=Első Kft.",
        "név1=Második",           // a repeated key: the first wins
        "adószám=12345676-2-41 ",  // trailing blank trimmed
        "[BEALLITASOK]",
        "KIVA=I",                  // in another section: not read for [CEG ADATOK]
        "hosszú=" + std::string(90, 'x'),
        "[CEG ADATOK]",
        "KIVA=N",                  // a repeated section matches again and overrides
        "ures",                    // a key line without "=" has no value
    };
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "név1"), "Első Kft.");
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "név"), "Első Kft.") << "prefix match of the key";
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "adószám"), "12345676-2-41");
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "KIVA"), "N");
    EXPECT_EQ(ini_read_lines(l, "[BEALLITASOK]", "KIVA"), "I");
    EXPECT_EQ(ini_read_lines(l, "[BEALLITASOK]", "hosszú"), std::string(80, 'x')) << "cut to 80 characters";
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "kiva"), "") << "case-sensitive";
    EXPECT_EQ(ini_read_lines(l, "[CEG ADATOK]", "ures"), "");
    EXPECT_EQ(ini_read_lines(l, "[UGYINTEZO]", "név"), "");
}

TEST(IniWrite, ReplacesInsertsAndAppendsSections) {
    std::vector<std::string> l = {";", "[CEG ADATOK]", "KIVA=I", "név1=A", "KIVA=I", "[BEALLITASOK]", "NAV export=x"};
    ini_write_lines(l, "[CEG ADATOK]", "KIVA=", "N");  // both occurrences
    EXPECT_EQ(l[2], "KIVA=N");
    EXPECT_EQ(l[4], "KIVA=N");
    ini_write_lines(l, "[BEALLITASOK]", "fiz.ünnep=", "I");  // new key: right after its section line
    EXPECT_EQ(l[6], "fiz.ünnep=I");
    EXPECT_EQ(l[7], "NAV export=x");
    EXPECT_EQ(l.size(), 8u) << "an insert adds the entry and nothing else";
    ini_write_lines(l, "[LOGO]", "méret=", "50");  // new section at the end
    EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()), (std::vector<std::string>{"", "[LOGO]", "méret=50"}));
    // A key of another section is left alone.
    std::vector<std::string> m = {"[A]", "k=1", "[B]", "x=2"};
    ini_write_lines(m, "[B]", "k=", "9");
    EXPECT_EQ(m[1], "k=1");
    EXPECT_EQ(ini_read_lines(m, "[B]", "k"), "9");
}

TEST(IniFile, CreatesTheFileInCodePage1250WithCrLf) {
    test::TempDir dir;
    IniFile ini(dir / "ber1.ini");
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), "") << "a missing file reads as empty";
    ini.ini_beszur("[CEG ADATOK]", "név1=", "Őrség Bt.");
    EXPECT_EQ(store::read_file(dir / "ber1.ini"), std::string(";\r\n\r\n[CEG ADATOK]\r\nn\xE9v1=\xD5rs\xE9g Bt.\r\n"));
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), "Őrség Bt.") << "a write is seen by the next read";
    // Refused values change nothing.
    EXPECT_THROW(ini.ini_beszur("[CEG ADATOK]", "név1=", "x\r\n[BEALLITASOK]"), Refusal);
    EXPECT_THROW(ini.ini_beszur("[CEG ADATOK]", "név1=", "✓"), Refusal);
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), "Őrség Bt.");
}

TEST(IniFile, KeyRemovedAndAddedAgainLeavesTheFileAsItWas) {
    // The user deletes KIVA in the editor, the next opening writes it back:
    // round after round the file must come back to the same bytes.
    test::TempDir dir;
    IniFile ini(dir / "ber1.ini");
    ini.save_lines({";", "", "[CEG ADATOK]", "név1=Próba Kft.", "[BEALLITASOK]", "fiz.ünnep=N"});
    ini.ini_beszur("[CEG ADATOK]", "KIVA=", "N");
    const std::string first = store::read_file(dir / "ber1.ini");
    for (int round = 0; round < 5; ++round) {
        auto l = ini.lines();
        std::erase(l, std::string("KIVA=N"));
        ini.save_lines(l);
        ini.ini_beszur("[CEG ADATOK]", "KIVA=", "N");
        ASSERT_EQ(store::read_file(dir / "ber1.ini"), first) << "round " << round;
    }
}

TEST(IniFile, EntriesThatWouldReshapeTheFileAreRefused) {
    test::TempDir dir;
    IniFile ini(dir / "ber1.ini");
    ini.save_lines({";", "", "[CEG ADATOK]", "név1=Próba Kft."});
    const std::string before = store::read_file(dir / "ber1.ini");
    const struct { const char* section; const char* key; const char* value; } refused[] = {
        {"[CEG ADATOK]", "név1=", "x\r\n[BEALLITASOK]"},   // a line break opens a section
        {"[CEG ADATOK]", "név1=", "x\nKIVA=I"},             // ... or a key
        {"[CEG ADATOK]", "név1=", "Kft.\rx"},
        {"[CEG ADATOK]", "név1=", "a\tb"},                   // other controls
        {"[CEG ADATOK]", "név1=", "a\u0098b"},               // the undefined byte 0x98 of the code page
        {"[CEG\nADATOK]", "név1=", "x"},
        {"[CEG ADATOK]\r\n[X]", "név1=", "x"},
        {"CEG ADATOK", "név1=", "x"},                        // not a section line
        {"[CEG [ADATOK]", "név1=", "x"},
        {"[CEG ADATOK]", "[BEALLITASOK]=", "x"},            // a key that opens a section
        {"[CEG ADATOK]", "a=b=", "x"},                       // "=" inside the key
        {"[CEG ADATOK]", "=", "x"},
        {"[CEG ADATOK]", "név\n1=", "x"},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(ini.ini_beszur(r.section, r.key, r.value), Refusal) << r.section << " " << r.key << r.value;
        std::vector<std::string> l = {"[CEG ADATOK]"};
        EXPECT_THROW(ini_write_lines(l, r.section, r.key, r.value), Refusal);
        EXPECT_EQ(l, std::vector<std::string>{"[CEG ADATOK]"});
    }
    EXPECT_EQ(store::read_file(dir / "ber1.ini"), before) << "nothing written";
    // The editor's lines: a line holding a break would be two lines.
    EXPECT_THROW(ini.save_lines({";", "[CEG ADATOK]", "név1=A\r\n[UJ]"}), Refusal);
    EXPECT_EQ(store::read_file(dir / "ber1.ini"), before);
    ini.ini_beszur("[CEG ADATOK]", "név1=", "Rendes Kft. = jó");  // "=" in a value is plain text
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), "Rendes Kft. = jó");
}

// A setting holds 80 characters: a longer value is refused where it is
// typed (ber-cli's ini set, the screens, the INI editor), and one written by
// another editor is reported at opening with the odd bytes of the file.
TEST(IniFile, ValuesLongerThanASettingHoldsAreRefusedOrReported) {
    test::TempDir dir;
    IniFile ini(dir / "ber1.ini");
    ini.save_lines({";", "", "[CEG ADATOK]", "név1=Próba Kft."});
    const std::string before = store::read_file(dir / "ber1.ini");
    const std::string m = test::refusal_of([&] { ini.ini_beszur("[CEG ADATOK]", "név1=", std::string(81, 'x')); });
    EXPECT_NE(m.find("legfeljebb 80 karakter"), std::string::npos) << m;
    EXPECT_NE(m.find("81 karakter"), std::string::npos) << m;
    EXPECT_EQ(store::read_file(dir / "ber1.ini"), before);
    ini.ini_beszur("[CEG ADATOK]", "név1=", std::string(80, 'x'));  // exactly the limit
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), std::string(80, 'x'));

    // The editor's text.
    EXPECT_EQ(ini_tul_hosszu({"[CEG ADATOK]", "név1=" + std::string(80, 'x'), "; " + std::string(200, 'x')}),
              std::nullopt);
    const auto h = ini_tul_hosszu({"[CEG ADATOK]", "név1=ok", "város=" + std::string(85, 'y')});
    ASSERT_TRUE(h);
    EXPECT_NE(h->find("3. sorában a(z) „város” értéke 85 karakter"), std::string::npos) << *h;

    // Written by another program: reported, line by line, and still read.
    std::ofstream(dir / "ber1.ini", std::ios::binary)
        << "[CEG ADATOK]\r\nn\xE9v1=" << std::string(90, 'z') << "\r\nv\xE1ros=Gy\x81r\r\n";
    const auto w = ini.figyelmeztetesek();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NE(w[0].find("ber1.ini 3. sorában"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("0x81"), std::string::npos) << w[0];
    EXPECT_NE(w[1].find("ber1.ini 2. sorában a(z) „név1” értéke 90 karakter"), std::string::npos) << w[1];
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), std::string(80, 'z'));
}

// A new employer's folder is one folder of the working directory, without
// line breaks; its name and address fit their settings.
TEST(IniFile, NewEmployerFolderAndLongNamesAreRefused) {
    test::TempDir base;
    const auto work = base / "munka";
    shell::NewEmployer e;
    e.adoszam = "12345676-2-41";
    e.nev = "Próba Kft.";
    for (const char* dir : {"a\nb", "../kivul", "x/../../kivul", "..", ".", "a/b", "a\\b", "c\x7f"})
        EXPECT_NE(test::refusal_of([&] { shell::create_employer(work, dir, e); }).find("Hibás könyvtárnév"),
                  std::string::npos)
            << dir;
    EXPECT_FALSE(std::filesystem::exists(base / "kivul"));
    e.nev = std::string(81, 'N');
    EXPECT_NE(test::refusal_of([&] { shell::create_employer(work, "ceg", e); }).find("80 karakter"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work / "ceg"));
}

TEST(IniFile, NewEmployerNameWithALineBreakIsRefused) {
    test::TempDir work;
    shell::NewEmployer e;
    e.adoszam = "12345676-2-41";
    for (const char* name : {"Kft.\n[BEALLITASOK]\npdf tárolás=I", "Kft.\r", "Bt.\tx"}) {
        e.nev = name;
        EXPECT_THROW(shell::create_employer(work.path(), "ceg", e), Refusal) << name;
        EXPECT_FALSE(std::filesystem::exists(work / "ceg" / "ber1.ini"));
    }
    e.nev = "Próba Kft.";
    e.varos = "Győr\n[LOGO]";
    EXPECT_THROW(shell::create_employer(work.path(), "ceg", e), Refusal);
}

TEST(IniFile, ConcurrentWritersOfOneFileLoseNoKey) {
    // Programs writing the same ber1.ini at once (ber-cli in scripts) take
    // turns: every key each of them wrote is in the file afterwards.
    test::TempDir dir;
    const auto path = dir / "ber1.ini";
    IniFile(path).save_lines({";", "", "[BEALLITASOK]"});
    constexpr int kWriters = 6, kKeys = 20;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                for (int k = 0; k < kKeys; ++k)
                    IniFile(path).ini_beszur("[BEALLITASOK]", "k" + std::to_string(w) + "_" + std::to_string(k) + "=",
                                             std::to_string(k));
            } catch (...) {
                rc = 1;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto lines = IniFile(path).lines();
    int missing = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            if (ini_read_lines(lines, "[BEALLITASOK]", "k" + std::to_string(w) + "_" + std::to_string(k) + "=") !=
                std::to_string(k))
                ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(lines.size(), 3u + kWriters * kKeys);
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "ber1.ini" || e.path().filename() == store::kLockFileName)
            << e.path();
}

TEST(IniFile, OddBytesAndLinesDoNotBreakReading) {
    test::TempDir dir;
    using namespace std::string_literals;  // the text holds a NUL byte
    std::string odd = "\xEF\xBB\xBF;\n[CEG ADATOK]\rnév1\n=\n\x00\x81\x98=x\r\n"s;
    odd.append("adószám=1\r\n");
    std::ofstream(dir / "ber1.ini", std::ios::binary) << odd;
    IniFile ini(dir / "ber1.ini");
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "név1"), "");
    EXPECT_NO_THROW(ini.ini_beszur("[CEG ADATOK]", "KIVA=", "N"));
    EXPECT_EQ(ini.ini_beolvas("[CEG ADATOK]", "KIVA"), "N");
    EXPECT_NE(store::read_file(dir / "ber1.ini").find("\x81\x98=x"), std::string::npos) << "bytes kept";
}

TEST(WorkdirPrinter, LastNyomtatoLineCharacters10To39) {
    test::TempDir dir;
    EXPECT_EQ(workdir_printer(dir.path()), "");
    write_cp1250(dir / "BER1.INI",
                 "nyomtató=Első nyomtató\r\n[X]\r\nnyomtató=  HP LaserJet 1020 a folyosón, a hosszú név vége\r\n");
    EXPECT_EQ(workdir_printer(dir.path()), "HP LaserJet 1020 a folyosón,");
    (void)read_utf8;
}

TEST(Adoszam, CheckDigitAndForms) {
    const struct { const char* text; int code; } cases[] = {
        {"12345676-1-12", 4}, {"12345678-1-12", 3}, {"12345676112", 4}, {"", 1}, {"     ", 1},
        {"1234567611", 3},    {"12345676/1/12", 3}, {"12345670-2-41", 3},
        {"10000001-2-41", 4}, {"10000008-2-41", 3},  // s = 9·1 = 9, so c = 1
        {"00000000-1-11", 4},                         // sum 0: c = 10, eighth must be 0
        // Only digits and the two hyphens: a letter used to count as 0.
        {"1234567a-1-12", 3}, {"12345676-1-1x", 3}, {"AAAAAAA0-x-yz", 3}, {"0000000a-1-11", 3},
        {"00000000-1-1 ", 3}, {"+0000000-1-11", 3}, {"0000000011a", 3},   {"12345676-112", 3},
        {"12345676--112", 3}, {"１２３４５６７６-1-12", 3},  // full-width digits are not digits
    };
    for (const auto& c : cases) EXPECT_EQ(adoszam(c.text), c.code) << "„" << c.text << "”";
}

TEST(IniWrite, NeverWritesIntoAFileThatIsNotAConfigurationFile) {
    test::TempDir dir;
    const auto p = dir / "ber1.ini";
    const struct {
        std::string bytes;
        bool damaged;
    } cases[] = {
        {std::string("\x00\x13\xFE\x7F\x02garbage\r\n\x9C]x[", 17), true},  // binary data
        {"név1=X\r\nKIVA=N\r\n", true},                                         // settings outside any section
        {";\r\n\r\n", false},                                                     // only a comment: filled in
        {";\r\n [CEG ADATOK] \r\n\tnév1=X\r\n\x1A", false},                       // tabs, end-of-file mark
    };
    for (const auto& c : cases) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << c.bytes;
        const IniFile ini(p);
        EXPECT_EQ(ini.damage().has_value(), c.damaged) << c.bytes;
        if (!c.damaged) {
            EXPECT_NO_THROW(IniFile(p).ini_beszur("[CEG ADATOK]", "KIVA=", "N"));
            continue;
        }
        try {
            IniFile(p).ini_beszur("[CEG ADATOK]", "KIVA=", "N");
            ADD_FAILURE() << "wrote into " << c.bytes;
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(store::read_file(p), c.bytes);
    }
}

TEST(IniWrite, AReadOnlyFileIsNotReplaced) {
    test::TempDir dir;
    const auto p = dir / "ber1.ini";
    write_cp1250(p, ";\r\n[CEG ADATOK]\r\nKIVA=I\r\n");
    const std::string before = store::read_file(p);
    test::ReadOnlyMark mark(p);
    EXPECT_THROW(IniFile(p).ini_beszur("[CEG ADATOK]", "KIVA=", "N"), Refusal);
    EXPECT_EQ(store::read_file(p), before);
}
