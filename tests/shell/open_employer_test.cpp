/*
 * Builds employer directories in temporary folders, opens them with file_nyitasok and checks what
 * the opening changes, reports or refuses. Most tests start from a Fixture, often filled by
 * write_old_directory with tables that lack newer columns, and then add a ber1.ini, a damaged file
 * or a lock. The opening fills an EmployerContext whose data member keeps the directory open. A
 * second writer is refused while it does, so tests reset it or let it go out of scope before
 * opening the directory for writing again. Results are mostly read back from disk with
 * DbfTable::load, and unchanged directories are proved by comparing snapshots taken before and
 * after.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <map>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "shell/ini_file.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/alkalm_file.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "test_support.hpp"
#include "updater/beallitasok.hpp"

using namespace ber;
using namespace ber::shell;
using namespace ber::store;

namespace {

// The catalogue fields of a table without the named ones: the shape an
// older version of the program left.
std::vector<FieldSpec> without(TableId id, std::initializer_list<const char*> drop) {
    // Names are compared without regard to ASCII case. A name in drop that matches no field is
    // silently ignored, so a misspelt one yields the full current table and the upgrade under test
    // has nothing to add.
    std::vector<FieldSpec> out;
    for (const auto& f : table_def(id).fields) {
        bool skip = false;
        for (const char* d : drop) skip = skip || iequals_ascii(f.name, d);
        if (!skip) out.push_back(f);
    }
    return out;
}

// A prepared working directory with an empty employer folder inside it. work must stay declared
// before data, because data is initialised from it. There is no ber1.ini at first: a test that
// expects upgrades has to write one.
struct Fixture {
    test::TempDir work;
    std::filesystem::path data = work / "ceg";

    Fixture() {
        std::filesystem::create_directories(data);
        prepare_workdir(work.path());
    }

    // Sets only the two paths, so whatever else a test finds in the context was put there by the
    // opening. Calling it again stands for a new start of the program on the same directory.
    EmployerContext context() const {
        EmployerContext c;
        c.munka_konyvtar = work.path();
        c.adat_konyvtar = data;
        return c;
    }

    // Maps file name to full content, so an added, removed or altered file makes two snapshots
    // differ. The lock file is left out because opening for writing may create it without any
    // change to the employer's data.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename() != kLockFileName) m[e.path().filename().string()] = read_file(e.path());
        return m;
    }
};

// One row of szemely.dbf. szjament is text and is stored as given, which lets a test write old
// letters, an empty value or a meaningless one.
struct OldEmployee {
    const char* adojel;
    int sorsz;  // 0: the table has no sorsz field
    const char* csaladi;
    double atalany;
    const char* szjament;
};

// The first half of a modifier is a ten-character adojel, optionally followed by a slash and the
// sorsz. "8000000001/2" is stored as adojel "8000000001" and sorsz 2, while a plain "8000000001"
// gets sorsz 1. With with_sorsz false the column is absent from both tables and the suffix is
// dropped.
void write_old_directory(const Fixture& f, const std::vector<OldEmployee>& emps,
                         const std::vector<std::pair<std::string, std::string>>& modifiers, bool with_sorsz) {
    DataDir d(f.data);
    DbfTable& sz = d.create_table("szemely.dbf", DbfTable::empty_image(with_sorsz ? table_def(TableId::Szemely).fields
                                                                                 : without(TableId::Szemely, {"sorsz"})));
    for (const auto& e : emps) {
        const auto r = sz.append();
        sz.set_text(r, "adojel", e.adojel);
        if (with_sorsz) sz.set_number(r, "sorsz", e.sorsz);
        sz.set_text(r, "nev", join_name({e.csaladi, "Éva", ""}));
        sz.set_number(r, "atalany", e.atalany);
        sz.set_text(r, "szjament", e.szjament);
    }
    DbfTable& lev = d.create_table("levonaso.dbf", DbfTable::empty_image(with_sorsz ? table_def(TableId::Levonaso).fields
                                                                                   : without(TableId::Levonaso, {"sorsz"})));
    for (const auto& [adojel, name] : modifiers) {
        const auto r = lev.append();
        lev.set_text(r, "adojel", adojel.substr(0, 10));
        // A size above 11 means that at least one digit follows the slash at index 10, so
        // std::stoi never receives an empty string here.
        if (with_sorsz) lev.set_number(r, "sorsz", adojel.size() > 11 ? std::stoi(adojel.substr(11)) : 1);
        lev.set_text(r, "megnevezes", name);
    }
    // These two tables lack sorsz whatever with_sorsz says; the flag governs szemely.dbf and
    // levonaso.dbf only.
    d.create_table("gyerekek.dbf", DbfTable::empty_image(without(TableId::Gyerekek, {"sorsz"})));
    d.create_table("tb26.dbf", DbfTable::empty_image(without(TableId::Tb, {"sorsz"})));
    d.create_table("alt_adat.dbf", template_image(TableId::AltAdat));
    // The single row with code 7 fixes the numbering that the upgrade test expects: groups added
    // by the opening continue with 8 and 9.
    DbfTable& cs = d.create_table("csoporto.dbf", template_image(TableId::Csoporto));
    const auto r = cs.append();
    cs.set_number(r, "kod", 7);
    cs.set_text(r, "megnevezes", "Prémium");
    // d is destroyed when the function returns, which leaves the directory free for the test to
    // open.
    d.commit();
}

}  // namespace

TEST(FileNyitasok, UpgradesAnOlderDirectory) {
    Fixture f;
    // Each row is a separate conversion case, checked by position in want below. The first goes
    // from 40 and "I" to 45 and "1"; the third keeps 80 and turns "N" into "0". The second and
    // fourth have an empty and an unknown choice, and both end as "2" with their 25-year modifier.
    // The fifth already holds 45 and "3" and must come out the same.
    write_old_directory(f,
                        {{"8000000001", 0, "Őri", 40, "I"},
                         {"8000000002", 0, "Űrös", 0, ""},
                         {"8000000003", 0, "Áb", 80, "N"},
                         {"8000000004", 0, "Cs", 0, "x"},
                         {"8000000005", 0, "Dé", 45, "3"}},
                        {{"8000000002", "25 év alatti kedv."},
                         {"8000000003", "Szakszervezeti tagdíj"},
                         {"8000000004", "25 év alatti kedv."},
                         {"8000000005", "30 év alatti kedv."}},
                        false);
    // The file has to exist for the upgrades to run; without it szemely.dbf would not gain sorsz.
    // KIVA is left out on purpose, so that the "N" checked later can only come from the opening.
    IniFile(f.data / "ber1.ini").save_lines({";", "[CEG ADATOK]", "név1=Próba Kft.", "ir_szám=9021", "város=Győr",
                                             "közter név=Árpád", "közter jelleg=út", "házszám=5",
                                             "adószám=12345676-2-41"});
    std::ofstream(f.data / "SZEMELY.MDX") << "stale index";
    {
        // A stored month from before the tax-code column existed.
        DataDir d(f.data);
        DbfTable& m = d.create_table("BER2603P.DBF", DbfTable::empty_image(without(TableId::BerHonap, {"adokod"})));
        // A filled row shows that adding the missing column carries the stored values over instead
        // of leaving an empty table.
        const auto r = m.append();
        m.set_text(r, "megnevezes", "Őri Éva");
        m.set_number(r, "kod", 99);
        d.commit();
    }

    auto ctx = f.context();
    RecordingMessenger msg;
    const OpenReport rep = file_nyitasok(ctx, msg);
    EXPECT_TRUE(msg.log().empty());
    EXPECT_FALSE(rep.changes.empty());
    // Closes the directory first, so that the loads below see what reached the disk and the second
    // opening is not refused as another writer.
    ctx.data.reset();

    const DbfTable sz = DbfTable::load(f.data / "szemely.dbf");
    ASSERT_TRUE(sz.has_field("sorsz"));
    const struct { double atalany; const char* szjament; } want[] = {
        {45, "1"}, {0, "2"}, {80, "0"}, {0, "2"}, {45, "3"}};
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(sz.number(r, "sorsz"), 1) << r;
        EXPECT_EQ(sz.number(r, "atalany"), want[r].atalany) << r;
        EXPECT_EQ(sz.text(r, "szjament"), want[r].szjament) << r;
    }
    EXPECT_EQ(split_name(sz.text(0, "nev")).csaladi, "Őri") << "the other values are kept";
    EXPECT_EQ(sz.language_driver(), 0x22);
    EXPECT_EQ(sz.production_index_flag(), 0);
    EXPECT_FALSE(std::filesystem::exists(f.data / "SZEMELY.MDX"));

    const DbfTable lev = DbfTable::load(f.data / "levonaso.dbf");
    // Rows are reached through live(), so the check does not depend on where the remaining
    // modifier sits among the records. Of the four written, only the union fee is not an age
    // allowance.
    ASSERT_EQ(lev.live().size(), 1u) << "all three allowance modifiers were moved";
    EXPECT_EQ(lev.text(lev.live()[0], "megnevezes"), "Szakszervezeti tagdíj");
    EXPECT_EQ(lev.number(lev.live()[0], "sorsz"), 1);
    for (const char* t : {"gyerekek.dbf", "tb26.dbf"})
        EXPECT_TRUE(DbfTable::load(f.data / t).has_field("sorsz")) << t;
    const DbfTable month = DbfTable::load(f.data / "BER2603P.DBF");
    EXPECT_TRUE(month.has_field("adokod"));
    EXPECT_EQ(month.text(0, "megnevezes"), "Őri Éva");
    EXPECT_EQ(month.number(0, "kod"), 99);

    const DbfTable cs = DbfTable::load(f.data / "csoporto.dbf");
    // One row from the old directory plus the two groups that the opening adds.
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs.text(1, "megnevezes"), "Lakhatási támogatás");
    EXPECT_EQ(cs.number(1, "kod"), 8) << "last code + 1";
    EXPECT_EQ(cs.text(1, "tipus"), "0100000010000000000000");
    EXPECT_EQ(cs.number(1, "osszeg"), 150000);
    EXPECT_EQ(cs.text(2, "megnevezes"), "SZÉP kártya/aktív m.");
    EXPECT_EQ(cs.number(2, "kod"), 9);
    EXPECT_EQ(cs.text(2, "tipus"), "00000000000000000000") << "stored as written, twenty characters";
    EXPECT_EQ(cs.number(2, "maximum"), 10000);

    EXPECT_EQ(ctx.ceg_nev, "Próba Kft.");
    // The address lines are joined from separate keys: ir_szám and város give the first, közter
    // név, közter jelleg and házszám the second. The tax number loses its hyphens, so
    // 12345676-2-41 becomes 12345676241.
    EXPECT_EQ(ctx.ceg_cim1, "9021 Győr");
    EXPECT_EQ(ctx.ceg_cim2, "Árpád út 5");
    EXPECT_EQ(ctx.ceg_adoszam, "12345676241");
    EXPECT_EQ(ctx.ablak_cim, "bér26 (Próba Kft.)");
    EXPECT_EQ(ctx.eseti_tol, (Date{2026, 1, 1}));
    EXPECT_EQ(ctx.eseti_ig, (Date{2026, 12, 31}));
    // The list in the context already includes the two groups added during this same opening,
    // after the stored row with code 7.
    ASSERT_EQ(ctx.bermodosito_lista.size(), 3u);
    EXPECT_EQ(ctx.bermodosito_lista[0].kod, 7);
    EXPECT_EQ(IniFile(f.data / "ber1.ini").ini_beolvas("[CEG ADATOK]", "KIVA"), "N");

    // A second opening finds nothing to do and writes nothing.
    const auto before = f.snapshot();
    auto again = f.context();
    EXPECT_TRUE(file_nyitasok(again, msg).changes.empty());
    again.data.reset();
    EXPECT_EQ(f.snapshot(), before);
}

TEST(FileNyitasok, AllowanceGoesToTheModifiersOwnRelationship) {
    Fixture f;
    // Both rows share one adojel, so matching on it alone would change both or the wrong one. The
    // "/2" modifier must reach only the second row, and "/3" has no row to go to.
    write_old_directory(f,
                        {{"8000000001", 1, "Kettős", 0, "0"}, {"8000000001", 2, "Kettős", 0, "0"}},
                        {{"8000000001/2", "25 év alatti kedv."}, {"8000000001/3", "30 év alatti kedv."}}, true);
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "KIVA=", "I");
    auto ctx = f.context();
    RecordingMessenger msg;
    file_nyitasok(ctx, msg);
    ctx.data.reset();
    const DbfTable sz = DbfTable::load(f.data / "szemely.dbf");
    EXPECT_EQ(sz.text(0, "szjament"), "0") << "relationship 1 keeps its choice";
    EXPECT_EQ(sz.text(1, "szjament"), "2");
    // The modifier of a relationship that does not exist stays, with a warning.
    const DbfTable lev = DbfTable::load(f.data / "levonaso.dbf");
    ASSERT_EQ(lev.live().size(), 1u);
    EXPECT_EQ(lev.text(lev.live()[0], "megnevezes"), "30 év alatti kedv.");
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("8000000001"), std::string::npos);
    EXPECT_EQ(IniFile(f.data / "ber1.ini").ini_beolvas("[CEG ADATOK]", "KIVA"), "I") << "a set KIVA is kept";
}

namespace {

// Overwrites `len` bytes of a file at `at`, or cuts the file to `at` bytes
// when `bytes` is empty.
void damage(const std::filesystem::path& p, std::size_t at, const std::string& bytes) {
    // The file is read whole and written back whole. Replacing as many bytes as are given keeps
    // the length, provided they fit before the end of the file; an offset past the end makes
    // std::string::replace throw.
    std::string img = read_file(p);
    if (bytes.empty()) img.resize(at);
    else img.replace(at, bytes.size(), bytes);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << img;
}

}  // namespace

TEST(FileNyitasok, DamagedFileStopsBeforeAnyChange) {
    // Each harm function runs on a freshly built directory, after the tables and ber1.ini are in
    // place. The file name must be spelt as on disk, since the error text is searched for it with
    // regard to case.
    const struct {
        const char* what;
        const char* file;  // named in the message
        std::function<void(const Fixture&)> harm;
    } cases[] = {
        {"garbage in a number", "szemely.dbf",
         [](const Fixture& f) {
             const DbfTable sz = DbfTable::load(f.data / "szemely.dbf");
             // A DBF header is 32 bytes, then 32 for each field descriptor and one terminator
             // byte. With 10 fields the records would start at 32 + 320 + 1 = 353. Adding the
             // field's offset lands in the atalany value of the first record.
             const std::size_t header_len = 32 + 32 * sz.fields().size() + 1;
             damage(f.data / "szemely.dbf", header_len + static_cast<std::size_t>(sz.field("atalany").offset), "?!");
         }},
        {"fewer records counted than the file holds", "szemely.dbf",
         [](const Fixture& f) { damage(f.data / "szemely.dbf", 4, std::string("\x01\x00\x00\x00", 4)); }},
        {"a month file cut to half", "BER2603P.DBF",
         [](const Fixture& f) {
             damage(f.data / "BER2603P.DBF", std::filesystem::file_size(f.data / "BER2603P.DBF") / 2, "");
         }},
        {"ber1.ini overwritten with random bytes", "ber1.ini",
         [](const Fixture& f) {
             // The fixed seed gives the same 512 bytes in every run, because the output of
             // std::mt19937 is laid down by the standard.
             std::mt19937 gen(7);
             std::string noise(512, '\0');
             for (auto& c : noise) c = static_cast<char>(gen() & 0xFF);
             std::ofstream(f.data / "ber1.ini", std::ios::binary | std::ios::trunc) << noise;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // The old columns, the 40 with "I" and the allowance modifier all leave work for the
        // upgrade, so an unchanged snapshot shows that checking comes before writing. Three
        // employees are needed for the case that sets the header's record count, four
        // little-endian bytes at offset 4, to 1.
        write_old_directory(f,
                            {{"8000000001", 0, "Őri", 40, "I"}, {"8000000002", 0, "Ábel", 0, "0"},
                             {"8000000003", 0, "Cseh", 0, "0"}},
                            {{"8000000001", "25 év alatti kedv."}}, false);
        IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "Sérült Kft.");
        {
            // The block ends the life of this DataDir before the file is damaged and the directory
            // is opened.
            DataDir d(f.data);
            DbfTable& m = d.create_table("BER2603P.DBF", template_image(TableId::BerHonap));
            for (int i = 0; i < 20; ++i) m.set_text(m.append(), "megnevezes", "Őri Éva");
            d.commit();
        }
        c.harm(f);
        // Taken after the damage, so the comparison asks that the opening neither repairs nor
        // further alters the directory.
        const auto before = f.snapshot();
        auto ctx = f.context();
        RecordingMessenger msg;
        try {
            file_nyitasok(ctx, msg);
            ADD_FAILURE() << "a damaged directory was opened";
        } catch (const std::runtime_error& e) {
            // Either error type will do, as tables and ber1.ini are checked by different means. An
            // exception not derived from std::runtime_error would escape the handler and fail the
            // test.
            EXPECT_TRUE(dynamic_cast<const DbfError*>(&e) || dynamic_cast<const Refusal*>(&e)) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        EXPECT_EQ(f.snapshot(), before);
        // ctx is still in scope here, so the failed opening itself must have let the directory go;
        // the DataDir on the next line would otherwise be refused.
        EXPECT_FALSE(ctx.data) << "the directory is released";
        EXPECT_NO_THROW(DataDir{f.data});
    }
}

// Opening reads only the headers of the tables that grow with the months
// stored (a month file, the yearly table), so that it does not grow with
// them; a damaged value in one is found when the table is first read, with
// the file named, and nothing is changed by it.
TEST(FileNyitasok, TablesOfTheMonthsStoredAreCheckedWholeWhenFirstRead) {
    const struct {
        const char* file;
        TableId id;
        const char* field;
    } cases[] = {{"BER2603P.DBF", TableId::BerHonap, "osszeg"}, {"TB26.DBF", TableId::Tb, "o_ber"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        write_old_directory(f, {{"8000000001", 0, "Őri", 40, "I"}}, {}, false);
        {
            // A stored month and the yearly table, as a year in progress has.
            DataDir d(f.data);
            // Both tables are created in each pass, but only the one named by c is damaged, so the
            // other stays readable.
            for (const auto& t : cases) {
                DbfTable& m = d.create_table(t.file, template_image(t.id));
                for (int i = 0; i < 20; ++i) m.set_number(m.append(), t.field, 1000 + i);
            }
            d.commit();
        }
        // The old directory may already hold the table under another case.
        const auto path = find_case_insensitive(f.data, c.file);
        ASSERT_TRUE(path);
        const DbfTable m = DbfTable::load(*path);
        const std::size_t header_len = 32 + 32 * m.fields().size() + 1;
        // The 1 is the deletion flag that starts every DBF record. Skipping seven whole records
        // reaches the eighth of the twenty, and the offset then picks the numeric field that
        // receives an "x".
        std::size_t record_len = 1;
        for (const auto& fd : m.fields()) record_len += static_cast<std::size_t>(fd.length);
        // In the eighth record: the check goes past the first.
        damage(*path, header_len + record_len * 7 + static_cast<std::size_t>(m.field(c.field).offset), "x");
        auto ctx = f.context();
        RecordingMessenger msg;
        ASSERT_NO_THROW(file_nyitasok(ctx, msg));
        // Taken after the opening, unlike in the other tests, because opening may add files such
        // as bejelento.dbf. Only the effect of the failed table read is measured.
        const auto before = f.snapshot();
        try {
            (void)ctx.data->table(c.file);
            ADD_FAILURE() << "a damaged table was read";
        } catch (const DbfError& e) {
            EXPECT_NE(std::string(e.what()).find(path->filename().string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(f.snapshot(), before);
    }
}

TEST(FileNyitasok, ADirectoryThatIsNotAnEmployersIsNotMadeOne) {
    Fixture f;
    // Empty; holding other files; holding only the program's own settings.
    for (const char* content : {"", "jegyzet.txt", "ber1.ini"}) {
        SCOPED_TRACE(content);
        const auto dir = f.work / (std::string("mappa_") + (*content ? content : "ures"));
        std::filesystem::create_directories(dir);
        // A ber1.ini with nothing but a [BEALLITASOK] entry does not make an employer, whereas
        // other tests here open a folder whose ini holds just név1 under [CEG ADATOK].
        if (std::string(content) == "ber1.ini") IniFile(dir / "ber1.ini").ini_beszur("[BEALLITASOK]", "nyomtató=", "X");
        else if (*content) std::ofstream(dir / content) << "x";
        // The fixture's own snapshot reads only f.data, so the free function is used for this
        // other folder.
        const auto before = test::snapshot(dir);
        auto ctx = f.context();
        ctx.adat_konyvtar = dir;
        RecordingMessenger msg;
        try {
            // One of the three folders is opened read-only, so the refusal is checked in both
            // modes.
            file_nyitasok(ctx, msg, {.read_only = std::string(content) == "jegyzet.txt"});
            ADD_FAILURE() << "opened as an employer";
        } catch (const NotAnEmployerError& e) {
            EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::snapshot(dir), before);
    }
}

TEST(FileNyitasok, AReadOnlyDirectoryOpensReadOnlyAndSaysSo) {
    Fixture f;
    write_old_directory(f, {{"8000000001", 0, "Őri", 40, "I"}}, {}, false);
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "Írásvédett Kft.");
    // Filling the directory may have left a lock file. Removing it first lets the later check
    // prove that a read-only opening creates none.
    std::filesystem::remove(f.data / kLockFileName);
    const auto before = f.snapshot();
    // Declared after the fixture, so it is destroyed before the temporary directory is removed.
    test::ReadOnlyMark mark(f.data);
    RecordingMessenger msg;
    auto writer = f.context();
    EXPECT_THROW(file_nyitasok(writer, msg), IoError);
    auto reader = f.context();
    const auto rep = file_nyitasok(reader, msg, {.read_only = true});
    EXPECT_TRUE(rep.read_only);
    EXPECT_EQ(reader.ceg_nev, "Írásvédett Kft.");
    // Both attempts share one messenger, so a single entry means that the refused writer reported
    // nothing there and the reader gave one notice.
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find(f.data.string()), std::string::npos) << msg.log()[0].text;
    EXPECT_FALSE(std::filesystem::exists(f.data / kLockFileName));
    // The tables still lack sorsz and ber1.ini is present, so upgrades were due; read-only mode
    // has to leave them undone.
    EXPECT_EQ(f.snapshot(), before);
}

TEST(FileNyitasok, WithoutBer1IniOpensWithoutIdentityOrUpgrades) {
    Fixture f;
    write_old_directory(f, {{"8000000001", 0, "Őri", 40, "I"}}, {}, false);
    auto ctx = f.context();
    RecordingMessenger msg;
    file_nyitasok(ctx, msg);
    EXPECT_EQ(ctx.ablak_cim, "bér26 ()");
    ctx.data.reset();
    EXPECT_FALSE(DbfTable::load(f.data / "szemely.dbf").has_field("sorsz"));
    EXPECT_FALSE(std::filesystem::exists(f.data / "ber1.ini")) << "opening does not turn a folder into an employer";
    EXPECT_TRUE(std::filesystem::exists(f.data / "bejelento.dbf")) << "the registration table is copied";
}

// The previous year's opening program goes at the next opening under the
// name it was downloaded as here, with its signature; next year's stays.
TEST(FileNyitasok, PreviousYearsOpeningProgramIsRemovedUnderThisSystemsName) {
    Fixture f;
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "X");
    // The programs lie in the working directory, not in the employer's folder. The fixed name
    // zalnit26.exe is expected to go as well, whatever name evnyito_program gives on this system.
    const std::string regi = evnyito_program("26"), uj = evnyito_program("27");
    for (const std::string& n : {regi, regi + ".sig", std::string("zalnit26.exe"), uj, uj + ".sig"})
        std::ofstream(f.work / n) << "program";
    auto ctx = f.context();
    RecordingMessenger msg;
    file_nyitasok(ctx, msg);
    for (const std::string& n : {regi, regi + ".sig", std::string("zalnit26.exe")})
        EXPECT_FALSE(std::filesystem::exists(f.work / n)) << n;
    EXPECT_TRUE(std::filesystem::exists(f.work / uj));
    EXPECT_TRUE(std::filesystem::exists(f.work / (uj + ".sig")));
    // The name the year opening downloads next year's program under.
    EXPECT_EQ(uj, updater::kAlapEvnyito);
}

TEST(FileNyitasok, RegistrationTemplateArrivesEmptyWithoutIndex) {
    Fixture f;
    {
        // Spoils the template in the working directory with a row and an index flag. The copy made
        // for the employer must keep the fields but neither of these.
        DataDir w(f.work.path());
        DbfTable& t = w.table("bejelento.dbf");
        t.set_text(t.append(), "nev", "Minta Ádám");
        t.set_production_index_flag(1);
        w.commit();
    }
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "X");
    auto ctx = f.context();
    RecordingMessenger msg;
    file_nyitasok(ctx, msg);
    ctx.data.reset();
    const DbfTable b = DbfTable::load(f.data / "bejelento.dbf");
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.production_index_flag(), 0);
    EXPECT_TRUE(b.has_field("jogv_kod"));
}

TEST(FileNyitasok, EmploymentTypeFileIsCompleted) {
    Fixture f;
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "X");
    RecordingMessenger msg;
    // The context is local to the lambda, so the directory is released after each call and can be
    // opened again. The messenger is shared and gathers entries across calls, hence the clear
    // before the last step.
    auto open = [&] {
        auto ctx = f.context();
        file_nyitasok(ctx, msg);
    };
    // Neither file: the delivered one goes to the working directory.
    open();
    const auto delivered = load_alkalm_lines(f.work / "alkalm.26");
    ASSERT_TRUE(delivered);
    EXPECT_EQ(*delivered, delivered_alkalm_lines());

    // A program-wide file without code 120 gets the line.
    const std::string line20 = format_alkalm_line({"munkaviszony", "20", "0", "13.0", "18.5", "N", "I"});
    // The comment line and the existing code must survive in their order, with the new line placed
    // at the end.
    save_alkalm_lines(f.work / "alkalm.26", {";saját", line20});
    open();
    EXPECT_EQ(*load_alkalm_lines(f.work / "alkalm.26"),
              (std::vector<std::string>{";saját", line20, kAlkalm120Line}));

    // The employer's own file replaces the program-wide one, so it is completed too.
    save_alkalm_lines(f.data / "ALKALM.26", {line20});
    open();
    EXPECT_EQ(*load_alkalm_lines(f.data / "ALKALM.26"), (std::vector<std::string>{line20, kAlkalm120Line}));

    // A short line: reported, and the file is left as it is.
    save_alkalm_lines(f.data / "ALKALM.26", {line20, "rövid sor"});
    // Code 120 is missing here too, yet nothing may be appended: one malformed line stops the
    // completion of the whole file. The message counts lines from 1, so the short one is the
    // second.
    const std::string before = read_file(f.data / "ALKALM.26");
    msg.clear();
    open();
    EXPECT_EQ(read_file(f.data / "ALKALM.26"), before);
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("2. sora"), std::string::npos) << msg.log()[0].text;
}

TEST(FileNyitasok, SecondWriterIsRefusedButMayRead) {
    Fixture f;
    write_old_directory(f, {{"8000000001", 0, "Őri", 40, "I"}}, {}, false);
    IniFile(f.data / "ber1.ini").ini_beszur("[CEG ADATOK]", "név1=", "Zárt Kft.");
    // first keeps its data open to the end of the test, and that is what makes the second writer
    // fail while the reader still gets in.
    auto first = f.context();
    RecordingMessenger msg;
    file_nyitasok(first, msg);
    auto second = f.context();
    EXPECT_THROW(file_nyitasok(second, msg), LockedError);
    auto reader = f.context();
    const auto rep = file_nyitasok(reader, msg, {.read_only = true});
    EXPECT_TRUE(rep.read_only);
    EXPECT_EQ(reader.ceg_nev, "Zárt Kft.");
}

TEST(ExportDirectory, StoredTrimmedAndReadAtTheNextOpening) {
    ber::test::TempDir work;
    ber::shell::NewEmployer e;
    e.nev = "Próba Kft.";
    e.adoszam = "12345676-2-41";
    ber::shell::EmployerContext ctx;
    ctx.munka_konyvtar = work.path();
    ctx.adat_konyvtar = ber::shell::create_employer(work.path(), "ceg", e);
    ber::RecordingMessenger msg(true);
    ber::shell::file_nyitasok(ctx, msg);
    // Only the outer spaces are removed; the space inside the path and the closing slash are part
    // of the value.
    ber::shell::nav_export_beallitas(ctx, "  /srv/nav export/ ");
    EXPECT_EQ(ctx.nav_export_konyvtar, "/srv/nav export/");
    EXPECT_EQ(ctx.ini().ini_beolvas("[BEALLITASOK]", "NAV export"), "/srv/nav export/");
    // A new context has no export directory of its own, so the final check can pass only if the
    // opening reads it back from ber1.ini.
    ber::shell::EmployerContext again;
    again.munka_konyvtar = work.path();
    again.adat_konyvtar = ctx.adat_konyvtar;
    ctx.data.reset();
    ber::shell::file_nyitasok(again, msg);
    EXPECT_EQ(again.nav_export_konyvtar, "/srv/nav export/");
}
