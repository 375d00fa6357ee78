// Backup and restore: naming and dating of the archives, the archive written
// and read back, the second copy, a write that fails, and restores that
// replace the files or refuse (another employer, paths leading out,
// damaged contents) leaving the directory as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "maintenance/mentes.hpp"
#include "maintenance/visszatoltes.hpp"
#include "maintenance/zip_archivum.hpp"
#include "maintenance_fixture.hpp"
#include "shell/config_keys.hpp"
#include "store/catalogue.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"

using namespace ber;
using namespace ber::maintenance;
namespace fs = std::filesystem;

namespace {

// The tests pass this date as today, so archive names and ages don't depend on the clock: a backup
// made on it is expected as ment260315.zip.
const Date kMa{2026, 3, 15};

std::string fajl(const fs::path& p) { return store::read_file(p); }

// Every entry of an archive with its bytes.
std::map<std::string, std::string> kibont(const fs::path& zip) {
    std::map<std::string, std::string> m;
    zip_bejaras(zip, [&](const TetelFej& f) -> Fogado {
        // The pointer stays valid while later entries are added, because inserting into a std::map
        // does not move its elements. Indexing here also creates the key before a byte arrives, so
        // an empty entry still shows up in the result.
        auto* s = &m[f.nev];
        // The content may arrive in several pieces, so the sink appends. Assigning would keep just
        // the last piece.
        return [s](const char* p, std::size_t n) { s->append(p, n); };
    });
    return m;
}

// The files (not folders) of a directory with their content.
std::map<std::string, std::string> fajlok(const fs::path& dir) {
    std::map<std::string, std::string> m;
    // The listing is not recursive: the mentés and doku folders are left out, and tests that care
    // about them call this on those folders separately.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) m[e.path().filename().string()] = store::read_file(e.path());
    return m;
}

// The data files of the employer directory (what a backup holds).
std::map<std::string, std::string> adatok(const fs::path& dir) {
    std::map<std::string, std::string> m;
    for (auto& [nev, tartalom] : fajlok(dir))
        if (mentendo_fajl(nev)) m[nev] = tartalom;
    return m;
}

std::vector<std::string> ideiglenesek(const fs::path& mappa) {
    std::vector<std::string> out;
    // With an error code a missing folder gives an empty list instead of an exception. Tests can
    // therefore ask for leftovers even when the backup failed before the folder was made.
    std::error_code ec;
    for (fs::directory_iterator it(mappa, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string()[0] == '~') out.push_back(it->path().filename().string());
    return out;
}

void mentes_beallitas(test::CegFixture& c, const std::string& ertek) {
    // The key is passed with its trailing "=". The setting goes into the configuration of the
    // employer already open, and the next adatmentes call on the same context is expected to
    // follow it.
    c.ctx.ini().ini_beszur(shell::cfg::kBeallitasok, std::string(kMasodikMentesKulcs) + "=", ertek);
}

// The first eight bytes are the PNG signature, and the explicit length takes exactly those. Plain
// text follows, so this is no real image, yet the restore tests expect it to be accepted as a
// document.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "kép";

void iras(const fs::path& p, const std::string& tartalom) {
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller goes on. An existing file is truncated, which is how tests change a document, and
    // binary mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << tartalom;
}

// An archive of the given entries, written as the backup writes one.
fs::path archivum(const fs::path& p, const std::map<std::string, std::string>& tartalom) {
    std::vector<ArchivForras> f;
    // The middle member stays empty and the bytes come from memory, so an archive can hold names
    // and contents that exist nowhere on disk.
    for (const auto& [n, t] : tartalom) f.push_back({n, {}, t});
    fs::create_directories(p.parent_path());
    zip_iras(p, f);
    return p;
}

// Scope guard for the simulated full disk: writing fails once n bytes have gone out, and 0 fails
// the first write. The setting is global, so the destructor must clear it, also when an exception
// leaves the block, or later writes and tests would fail too.
struct HibaUtan {
    explicit HibaUtan(std::uint64_t n) { set_write_fault_after(n); }
    ~HibaUtan() { set_write_fault_after(std::nullopt); }
};

}  // namespace

TEST(MentesNev, NamesAndDates) {
    // The name holds the last two digits of the year, then month and day padded to two digits: 1
    // December 2031 becomes 311201.
    EXPECT_EQ(archiv_nev(kMa), "ment260315.zip");
    EXPECT_EQ(archiv_nev(Date{2031, 12, 1}), "ment311201.zip");
    const struct {
        const char* nev;
        std::optional<Date> datum;
    } esetek[] = {
        {"ment260315.zip", Date{2026, 3, 15}},
        {"MENT260315.ZIP", Date{2026, 3, 15}},  // copied from Windows
        {"mentes.rar", std::nullopt},           // the folder's own name: ignored, no parse failure
        {"ment260315.rar", std::nullopt},
        {"ment26031.zip", std::nullopt},
        {"ment2603155.zip", std::nullopt},
        {"ment261332.zip", std::nullopt},       // no such day
        {"ment26a315.zip", std::nullopt},
        {"xment260315.zip", std::nullopt},
        {"~ment260315.zip-1.tmp", std::nullopt},
        {"ment260315_2.zip", Date{2026, 3, 15}},  // a further archive of the day
        {"MENT260315_17.ZIP", Date{2026, 3, 15}},
        {"ment260315_.zip", std::nullopt},
        {"ment260315_2a.zip", std::nullopt},
        {"ment260315-2.zip", std::nullopt},
    };
    // The date is read from the whole name, not from a matching part: an extra digit, a prefix,
    // another extension or an impossible day all give no date. A numbered name such as
    // ment260315_2.zip keeps its day, so it still counts when recent backups are looked for.
    for (const auto& e : esetek) EXPECT_EQ(archiv_datuma(e.nev), e.datum) << e.nev;
    // The number goes before the extension, so the result still ends in .zip and archiv_datuma can
    // read it.
    EXPECT_EQ(tovabbi_nev("ment260315.zip", 2), "ment260315_2.zip");
    EXPECT_EQ(tovabbi_nev("visszatoltes_elott_260315_101500.zip", 3), "visszatoltes_elott_260315_101500_3.zip");
}

TEST(MentesNev, RecentArchiveWithin30Days) {
    test::TempDir d;
    // A folder that does not exist means no recent backup, not an error; a new employer has none
    // yet.
    EXPECT_FALSE(van_friss_mentes(d / "nincs", kMa));
    std::ofstream(d / "mentes.rar") << "x";
    // This has the right shape, but month 13 and day 99 make no date, so it must not count as
    // recent.
    std::ofstream(d / "ment261399.zip") << "x";
    EXPECT_FALSE(van_friss_mentes(d.path(), kMa));
    // Thirty days before 15 March 2026 is 13 February, and the next file is dated 14 February. The
    // limit lies between these two. The date comes from the name, since these files hold just one
    // letter and were all written now.
    std::ofstream(d / archiv_nev(kMa.add_days(-30))) << "x";
    EXPECT_FALSE(van_friss_mentes(d.path(), kMa)) << "30 days old: a backup is due";
    std::ofstream(d / archiv_nev(kMa.add_days(-29))) << "x";
    EXPECT_TRUE(van_friss_mentes(d.path(), kMa)) << "29 days old: none is due";
}

TEST(MentesNev, WhichFilesArePacked) {
    const struct {
        const char* nev;
        bool ment;
    } esetek[] = {{"szemely.dbf", true}, {"SZEMELY.DBF", true}, {"ber2603p.dbf", true}, {"memo.dbt", true},
                  {"ber1.ini", true},    {"ber.lck", false},    {"ber.jnl", false},      {"~ber-szemely.dbf", false},
                  {"szemely.mdx", false}, {"jegyzet.txt", false}, {"dbf", false}};
    // The extension is compared without regard to case. The "~" prefix wins over it, so a
    // temporary copy of a table is not packed although it ends in .dbf. "dbf" without a dot is a
    // bare name, not an extension.
    for (const auto& e : esetek) EXPECT_EQ(mentendo_fajl(e.nev), e.ment) << e.nev;
}

TEST(Mentes, ArchiveHoldsTheTablesAsStoredAndIsCheckedBeforeItIsNamed) {
    test::CegFixture c;
    c.dolgozo("Kovács", "Éva", "8000000008");
    std::ofstream(c.dir / "jegyzet.txt") << "nem adat";
    const auto r = adatmentes(c.ctx, kMa);
    EXPECT_EQ(r.archiv, c.dir / fs::u8path("mentés") / "ment260315.zip");
    const auto tartalom = kibont(r.archiv);
    // Comparing whole maps works in both directions: a missing table, an extra entry or a changed
    // byte each fail. The tables are still open in the context while the backup runs.
    EXPECT_EQ(tartalom, adatok(c.dir));
    EXPECT_TRUE(tartalom.count("szemely.dbf") && tartalom.count("ber1.ini"));
    EXPECT_FALSE(tartalom.count("jegyzet.txt"));
    EXPECT_FALSE(tartalom.count("ber.lck"));
    ASSERT_EQ(r.tetelek.size(), tartalom.size());
    for (const auto& t : r.tetelek) {
        const std::string& b = tartalom.at(t.nev);
        EXPECT_EQ(t.meret, b.size());
        // The size and checksum reported by the backup are compared with bytes read back out of
        // the archive, so the report must describe what was really stored.
        EXPECT_EQ(t.crc, crc32(0, b.data(), b.size())) << t.nev;
    }
    EXPECT_TRUE(ideiglenesek(r.archiv.parent_path()).empty());
    // rfind with position 0 tests for a prefix: it returns 0 when the text starts with the
    // expected words and npos otherwise.
    EXPECT_EQ(mentes_uzenet(r).rfind("A mentést a " + store::display_path(r.archiv.parent_path()) +
                                     " könyvtárban találja", 0), 0u);
    EXPECT_FALSE(r.masodik);
}

TEST(Mentes, Crc32MatchesTheZipCheckValue) {
    // Zero starts a new checksum. Passing an earlier result instead continues it, so data that
    // arrives in pieces gets the same value as data hashed at once.
    EXPECT_EQ(crc32(0, "123456789", 9), 0xCBF43926u);
    // In pieces as well as at once.
    EXPECT_EQ(crc32(crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
}

TEST(Mentes, TablesAreTakenAsAWaitingCommitLeavesThem) {
    test::CegFixture c;
    const std::string uj = fajl(c.dir / "szemely.dbf") ;
    // A commit whose journal is complete but not yet applied.
    store::set_commit_hook([](const char* s) {
        // Throwing at this step stops the commit between its two halves: the journal holds the new
        // content while the table on disk is still the old one.
        if (std::string(s) == "journal-written") throw std::runtime_error("crash");
    });
    std::string valtozott = uj;
    valtozott[valtozott.size() - 1] = '\x1a';
    // The content is now one byte longer than the table it was built from, so the old and new
    // states can't be confused. It need not be a valid table, because the test just compares
    // bytes.
    valtozott += "?";
    EXPECT_THROW(store::commit_journal(c.dir, {{store::JournalEntry::Op::Replace, "gyerekek.dbf", 0, valtozott}}),
                 std::runtime_error);
    // The hook is global and must be removed before anything else commits, or that commit would
    // stop as well.
    store::set_commit_hook(nullptr);
    const auto f = mentendo_forrasok(c.dir);
    const auto it = std::find_if(f.begin(), f.end(), [](const ArchivForras& x) { return x.nev == "gyerekek.dbf"; });
    ASSERT_NE(it, f.end());
    // A filled tartalom means the bytes are supplied from memory. It is asserted first because the
    // next line dereferences it.
    ASSERT_TRUE(it->tartalom);
    EXPECT_EQ(*it->tartalom, valtozott);
}

TEST(Mentes, SecondCopyGoesToTheOtherFolderAndIsSkippedForTheSameFolder) {
    test::CegFixture c;
    const fs::path masik = c.work / "kulso" / "mentesek";
    mentes_beallitas(c, masik.string());
    auto r = adatmentes(c.ctx, kMa);
    ASSERT_TRUE(r.masodik) << r.masodik_hiba;
    EXPECT_EQ(*r.masodik, masik / "ment260315.zip");
    // The second copy is expected to be identical byte for byte, not merely to hold the same
    // entries.
    EXPECT_EQ(fajl(*r.masodik), fajl(r.archiv));
    EXPECT_TRUE(ideiglenesek(masik).empty());

    // The backup folder itself, however it is spelt: no second copy.
    fs::create_directory_symlink(c.dir / fs::u8path("mentés"), c.work / "link");
    // The spellings go through "..", through a symbolic link and through a path relative to the
    // working directory, where the fixture created the employer as "ceg". Comparing the paths as
    // text would miss all three and put a second archive beside the first.
    for (const fs::path& ugyanaz : {c.dir / fs::u8path("mentés") / ".." / fs::u8path("mentés"), c.work / "link",
                                    fs::path("ceg") / fs::u8path("mentés")}) {
        mentes_beallitas(c, ugyanaz.string());
        r = adatmentes(c.ctx, kMa);
        // Skipping is an outcome of its own: the flag is set, while both the path of a second copy
        // and the error text stay empty.
        EXPECT_TRUE(r.masodik_kihagyva) << ugyanaz;
        EXPECT_FALSE(r.masodik) << ugyanaz;
        EXPECT_TRUE(r.masodik_hiba.empty()) << r.masodik_hiba;
    }
}

TEST(Mentes, SecondCopyThatFailsLeavesTheFirstAndSaysWhy) {
    test::CegFixture c;
    std::ofstream(c.work / "fajl") << "x";
    mentes_beallitas(c, (c.work / "fajl" / "alatta").string());  // a folder under a file cannot exist
    const auto r = adatmentes(c.ctx, kMa);
    // A failed second copy does not throw. The call returns normally with the first archive in
    // place, and the reason travels in masodik_hiba and from there into the message.
    EXPECT_TRUE(fs::exists(r.archiv));
    EXPECT_FALSE(r.masodik);
    EXPECT_FALSE(r.masodik_hiba.empty());
    EXPECT_NE(mentes_uzenet(r).find("A második példány nem készült el"), std::string::npos);
}

TEST(Mentes, FailingWriteLeavesNothingUnderTheFinalNameAndTheEarlierArchiveAsItWas) {
    test::CegFixture c;
    const fs::path mappa = c.dir / fs::u8path("mentés");
    {
        // The block limits the fault to this one attempt; the backup after it must succeed to
        // provide the earlier archive.
        HibaUtan hiba(0);
        const std::string uzenet = test::refusal_of([&] { adatmentes(c.ctx, kMa); });
        EXPECT_NE(uzenet.find("nincs elég hely a lemezen"), std::string::npos) << uzenet;
        EXPECT_FALSE(fs::exists(mappa / "ment260315.zip"));
        EXPECT_TRUE(ideiglenesek(mappa).empty());
    }
    const auto elso = adatmentes(c.ctx, kMa);
    const std::string korabbi = fajl(elso.archiv);
    const std::uint64_t s = korabbi.size();
    // The data has to change here. Otherwise a new archive written over the earlier one could have
    // the same bytes and the comparison below would prove nothing.
    c.dolgozo("Új", "Dolgozó", "8000000008");
    // The disk fills midway, and just before the archive's last byte.
    for (const std::uint64_t n : {s / 2, s - 1}) {
        // Each round sets up its own fault with its own limit, and it is cleared at the end of the
        // round before the next one is set.
        HibaUtan hiba(n);
        const std::string uzenet = test::refusal_of([&] { adatmentes(c.ctx, kMa); });
        EXPECT_NE(uzenet.find("nincs elég hely a lemezen"), std::string::npos) << n << ": " << uzenet;
        EXPECT_EQ(fajl(elso.archiv), korabbi) << n << ": the day's earlier archive is kept as it was";
        EXPECT_TRUE(ideiglenesek(mappa).empty()) << n;
    }
}

TEST(Mentes, AnArchiveIsNeverOverwritten) {
    test::CegFixture c;
    const fs::path mappa = c.dir / fs::u8path("mentés");
    const auto elso = adatmentes(c.ctx, kMa);
    const std::string elso_tartalom = fajl(elso.archiv);
    c.dolgozo("Új", "Dolgozó", "8000000008");
    // A second backup of the day, and a link planted under the third name.
    const auto masodik = adatmentes(c.ctx, kMa);
    EXPECT_EQ(masodik.archiv, mappa / "ment260315_2.zip");
    // The link points to nothing, so an existence check that follows links would call the name
    // free, and writing there would create the target outside the folder. The name must count as
    // taken, which makes the next archive number 4.
    fs::create_symlink(c.work / "sehova", mappa / "ment260315_3.zip");
    const auto harmadik = adatmentes(c.ctx, kMa);
    EXPECT_EQ(harmadik.archiv, mappa / "ment260315_4.zip");
    EXPECT_EQ(fajl(elso.archiv), elso_tartalom) << "the day's first archive is kept as it was";
    EXPECT_EQ(kibont(masodik.archiv), adatok(c.dir));
    EXPECT_TRUE(fs::is_symlink(mappa / "ment260315_3.zip"));
    EXPECT_FALSE(fs::exists(c.work / "sehova"));
    EXPECT_TRUE(van_friss_mentes(mappa, kMa.add_days(29)));

    // The second-copy folder may hold another employer's archive of the day.
    const fs::path masik = c.work / "kozos";
    iras(masik / "ment260315.zip", "a másik cég mentése");
    mentes_beallitas(c, masik.string());
    const auto r = adatmentes(c.ctx, kMa);
    ASSERT_TRUE(r.masodik) << r.masodik_hiba;
    // Numbers are chosen per folder. The employer's own folder has already used names up to _4,
    // but here only the plain name is taken, so the copy becomes _2.
    EXPECT_EQ(*r.masodik, masik / "ment260315_2.zip");
    EXPECT_EQ(fajl(masik / "ment260315.zip"), "a másik cég mentése");

    // The safety archive before a restore: one name twice, both kept.
    const auto b1 = biztonsagi_mentes(c.ctx, "visszatoltes_elott_260315_101500.zip");
    const std::string b1_tartalom = fajl(b1.archiv);
    // With one more employee the two safety archives differ, so an overwritten first one would be
    // noticed.
    c.dolgozo("Még", "Egy", "8111111118");
    const auto b2 = biztonsagi_mentes(c.ctx, "visszatoltes_elott_260315_101500.zip");
    EXPECT_EQ(b2.archiv, mappa / "visszatoltes_elott_260315_101500_2.zip");
    EXPECT_EQ(fajl(b1.archiv), b1_tartalom);
    EXPECT_TRUE(ideiglenesek(mappa).empty());
}

TEST(Mentes, StaleTemporariesOfAKilledBackupAreRemovedByTheNextOne) {
    test::CegFixture c;
    const fs::path mappa = c.dir / fs::u8path("mentés");
    // Age separates the leftovers of a dead backup from the files of a running one: two hours is
    // old enough for removal, while a file written just now is kept.
    const auto regen = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* n : {"~ment260314.zip-123.tmp", "~visszatoltes_elott_260314_101500.zip-9.tmp"}) {
        iras(mappa / n, "félbehagyott");
        fs::last_write_time(mappa / n, regen);
    }
    iras(mappa / "~ment260315.zip-77.tmp", "most írja egy másik mentés");
    // This one is old enough but is not named after an archive, so it must stay. Together with the
    // fresh file above, it shows that both the name and the age have to match before anything is
    // deleted.
    iras(mappa / "~jegyzet.tmp", "nem a mentésé");
    fs::last_write_time(mappa / "~jegyzet.tmp", regen);
    adatmentes(c.ctx, kMa);
    auto maradt = ideiglenesek(mappa);
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // fixed list.
    std::sort(maradt.begin(), maradt.end());
    EXPECT_EQ(maradt, (std::vector<std::string>{"~jegyzet.tmp", "~ment260315.zip-77.tmp"}));
}

TEST(Mentes, RefusedForAnEmployerOpenReadOnly) {
    test::CegFixture c;
    // The context is put together by hand because the fixture opens its employer for writing. This
    // one gets a read-only view of the same directory.
    shell::EmployerContext ro;
    ro.munka_konyvtar = c.work.path();
    ro.adat_konyvtar = c.dir;
    ro.data = std::make_unique<store::DataDir>(c.dir, store::DataDir::Mode::ReadOnly);
    EXPECT_NE(test::refusal_of([&] { adatmentes(ro, kMa); }).find("írásra megnyitott"), std::string::npos);
    // No archive exists, so a backup would be due. The automatic call nevertheless returns nothing
    // quietly, where the requested one above refuses with a message.
    EXPECT_FALSE(automatikus_mentes(ro, kMa));
}

TEST(Mentes, AutomaticBackupOnlyWhenNoneOfTheLast30Days) {
    test::CegFixture c;
    const fs::path mappa = c.dir / fs::u8path("mentés");
    fs::create_directories(mappa);
    std::ofstream(mappa / "mentes.rar") << "régi";
    std::ofstream(mappa / archiv_nev(kMa.add_days(-40))) << "régi";
    const auto r = automatikus_mentes(c.ctx, kMa);
    ASSERT_TRUE(r);
    EXPECT_TRUE(fs::exists(mappa / "ment260315.zip"));
    // The one recent archive is from 15 March, so on 13 April, 29 days later, nothing is due. This
    // call writes nothing, so a day later the age is still counted from 15 March and reaches 30.
    EXPECT_FALSE(automatikus_mentes(c.ctx, kMa.add_days(29)));
    EXPECT_TRUE(automatikus_mentes(c.ctx, kMa.add_days(30)));
}

TEST(Visszatoltes, ReplacesTheFilesAsOneUnitAndKeepsTheCurrentDataFirst) {
    test::CegFixture c;
    c.dolgozo("Kovács", "Éva", "8000000008");
    const auto mentett = adatok(c.dir);
    const auto archiv = adatmentes(c.ctx, kMa).archiv;
    c.dolgozo("Később", "Felvett", "8111111118");
    // The name is that of a month table the program knows, so the restore must remove the file as
    // newer than the backup. The content does not matter, since the current file is packed and
    // deleted but not expected to be a valid table.
    std::ofstream(c.dir / "ber2603p.dbf") << "a month stored after the backup";
    const auto elotte = adatok(c.dir);

    RecordingMessenger igen(true);
    const auto r = visszatoltes(c.ctx, archiv, igen);
    ASSERT_TRUE(r);
    // The restore closes the tables because their files were replaced underneath them. The
    // employer must be opened again before c.data() may be used.
    EXPECT_FALSE(c.ctx.data) << "the tables of before are closed";
    EXPECT_EQ(adatok(c.dir), mentett);
    EXPECT_EQ(r->torolt, std::vector<std::string>{"ber2603p.dbf"});
    EXPECT_EQ(kibont(r->biztonsagi_mentes), elotte);
    EXPECT_EQ(r->biztonsagi_mentes.filename().string().rfind("visszatoltes_elott_", 0), 0u);
    // The safety archive's name yields no date, so it does not count as a recent backup and can't
    // put off the next automatic one.
    EXPECT_FALSE(archiv_datuma(r->biztonsagi_mentes.filename().string()));
    ASSERT_EQ(igen.log().size(), 1u);
    EXPECT_EQ(igen.log()[0].caption, "Figyelmeztetés");
    for (const auto& [nev, t] : fajlok(c.dir)) EXPECT_NE(nev.rfind("~ber-", 0), 0u) << nev;
    EXPECT_FALSE(fs::exists(c.dir / store::kJournalFileName));
    c.nyit();  // opens as an employer again
    // One employee is left: the one in the backup. The one added afterwards is gone.
    EXPECT_EQ(c.data().table("szemely.dbf").live().size(), 1u);
}

TEST(Visszatoltes, NoAnswerChangesNothing) {
    test::CegFixture c;
    const auto archiv = adatmentes(c.ctx, kMa).archiv;
    c.dolgozo("Később", "Felvett", "8111111118");
    // This snapshot takes in every file of the directory, not just the data files, so a stray
    // temporary or journal would be noticed too.
    const auto elotte = fajlok(c.dir);
    RecordingMessenger nem(false);
    EXPECT_FALSE(visszatoltes(c.ctx, archiv, nem));
    EXPECT_EQ(fajlok(c.dir), elotte);
    EXPECT_TRUE(c.ctx.data);
}

TEST(Visszatoltes, RefusesAnotherEmployersArchive) {
    test::CegFixture masik("10773381-2-44", "Másik Kft.");
    const auto idegen = adatmentes(masik.ctx, kMa).archiv;
    test::CegFixture c;
    const auto elotte = fajlok(c.dir);
    RecordingMessenger igen(true);
    const std::string u = test::refusal_of([&] { visszatoltes(c.ctx, idegen, igen); });
    EXPECT_NE(u.find("másik cég adatait"), std::string::npos) << u;
    // The message shows the other employer's tax number as digits alone: 10773381-2-44 from the
    // fixture becomes 10773381244.
    EXPECT_NE(u.find("10773381244"), std::string::npos) << u;
    EXPECT_EQ(fajlok(c.dir), elotte);
    EXPECT_TRUE(igen.log().empty()) << "refused before asking";
}

TEST(Visszatoltes, RefusesArchivesThatAreNotAPlainEmployerBackup) {
    test::CegFixture c;
    // A good backup is the base of the altered archives. Each changes one entry, so a refusal can
    // be traced to that change.
    const auto jo = kibont(adatmentes(c.ctx, kMa).archiv);
    const fs::path hamis = c.work / "hamis";
    fs::create_directories(hamis);
    auto archiv = [&](const std::string& nev, std::map<std::string, std::string> tartalom) {
        std::vector<ArchivForras> f;
        for (auto& [n, t] : tartalom) f.push_back({n, {}, t});
        const fs::path p = hamis / nev;
        zip_iras(p, f);
        return p;
    };
    auto plusz = [&](const std::string& n, const std::string& t) {
        auto m = jo;
        m[n] = t;
        return m;
    };
    auto nelkul = [&](const std::string& n) {
        auto m = jo;
        m.erase(n);
        return m;
    };
    auto serult = jo;
    serult["szemely.dbf"] = "nem tábla";
    const fs::path nem_zip = hamis / "nem.zip";
    // The file starts with the signature of a ZIP entry but has no archive behind it, so
    // recognising the first bytes is not enough.
    std::ofstream(nem_zip) << "PK\x03\x04 ez nem zip";
    const struct {
        const char* miert;
        fs::path zip;
        const char* uzenet;
    } esetek[] = {
        {"parent path", archiv("a.zip", plusz("../kivul.dbf", "x")), "kívülre"},
        {"absolute path", archiv("b.zip", plusz((c.work / "abszolut.dbf").string(), "x")), "kívülre"},
        {"sub-folder", archiv("c.zip", plusz("doku/a.dbf", "x")), "kívülre"},
        {"document leading out", archiv("c2.zip", plusz("doku/../kivul.png", kPng)), "kívülre"},
        {"document in a sub-folder", archiv("c3.zip", plusz("doku/a/1.png", kPng)), "kívülre"},
        {"entry larger than its kind can be", archiv("c4.zip", plusz("ber1.ini", std::string((1u << 20) + 1, ';'))),
         "túl nagy"},
        {"damaged month file", archiv("g2.zip", plusz("ber2607p.dbf", "nem tábla")), "sérült"},
        {"not a data file", archiv("d.zip", plusz("program.sh", "x")), "nem a cég adatfájlja"},
        {"no szemely.dbf", archiv("e.zip", nelkul("szemely.dbf")), "szemely.dbf"},
        {"no ber1.ini", archiv("f.zip", nelkul("ber1.ini")), "ber1.ini"},
        {"damaged table", archiv("g.zip", serult), "sérült"},
        {"missing archive", hamis / "nincs.zip", "nem található"},
        {"not a ZIP file", nem_zip, "nem olvasható"},
    };
    // One snapshot serves all the cases, because none of them may change the directory. It is
    // taken after the archives were built, which lie outside the employer's folder.
    const auto elotte = fajlok(c.dir);
    for (const auto& e : esetek) {
        RecordingMessenger igen(true);
        const std::string u = test::refusal_of([&] { visszatoltes(c.ctx, e.zip, igen); });
        EXPECT_NE(u.find(e.uzenet), std::string::npos) << e.miert << ": " << u;
        auto most = fajlok(c.dir);
        // A refusal after the question leaves only the safety archive behind
        // (in the mentés folder, not among the snapshot's files).
        EXPECT_EQ(most, elotte) << e.miert;
        // The tables must still be open after a refusal, and the next case runs on the same
        // context.
        EXPECT_TRUE(c.ctx.data) << e.miert;
        // The snapshot covers the employer's folder alone, so files that an entry path would have
        // placed outside it are looked for separately.
        EXPECT_FALSE(fs::exists(c.work / "kivul.dbf") || fs::exists(c.work / "abszolut.dbf")) << e.miert;
    }
}

TEST(Visszatoltes, TwoRestoresInOneSecondKeepBothSafetyArchives) {
    test::CegFixture c;
    const auto archiv = adatmentes(c.ctx, kMa).archiv;
    c.dolgozo("Első", "Előtt", "8000000008");
    const auto elso_elott = adatok(c.dir);
    RecordingMessenger igen(true);
    const auto r1 = visszatoltes(c.ctx, archiv, igen);
    ASSERT_TRUE(r1);
    // The restore left the context without open tables, and adding the next employee writes
    // through them.
    c.nyit();
    c.dolgozo("Második", "Előtt", "8111111118");
    const auto r2 = visszatoltes(c.ctx, archiv, igen);
    ASSERT_TRUE(r2);
    // Both restores normally fall within the same second and so start from the same safety name;
    // the second must then get a number. The check also holds if the clock moves on in between.
    EXPECT_NE(r1->biztonsagi_mentes, r2->biztonsagi_mentes);
    EXPECT_EQ(kibont(r1->biztonsagi_mentes), elso_elott) << "the state before the first restore is kept";
    EXPECT_TRUE(fs::exists(r2->biztonsagi_mentes));
}

TEST(Visszatoltes, TheQuestionListsWhatWouldBeRemovedBeforeAnythingHappens) {
    test::CegFixture c;
    // An empty month table followed by the end-of-file byte of the dbf format. It adds a month
    // file to those the incomplete backup lacks, and so to the removal list.
    iras(c.dir / "ber2601p.dbf", store::template_image(store::TableId::BerHonap) + '\x1A');
    const auto jo = kibont(adatmentes(c.ctx, kMa).archiv);
    // A backup of the employee table and the configuration only.
    const fs::path hianyos = archivum(c.work / "hamis" / "hianyos.zip",
                                      {{"szemely.dbf", jo.at("szemely.dbf")}, {"ber1.ini", jo.at("ber1.ini")}});
    std::vector<std::string> torlendo;
    // The map yields names in sorted order, and the restore's own list is later compared with this
    // one element by element.
    for (const auto& [nev, t] : adatok(c.dir))
        if (nev != "szemely.dbf" && nev != "ber1.ini") torlendo.push_back(nev);
    ASSERT_GE(torlendo.size(), 5u);
    const auto elotte = fajlok(c.dir);
    // The mentés folder needs its own snapshot, since the one of the employer's directory does not
    // look into folders.
    const auto mentesek_elotte = fajlok(c.dir / fs::u8path("mentés"));

    RecordingMessenger nem(false);
    EXPECT_FALSE(visszatoltes(c.ctx, hianyos, nem));
    ASSERT_EQ(nem.log().size(), 1u);
    const std::string kerdes = nem.log()[0].text;
    EXPECT_NE(kerdes.find("törlődő fájlok (" + std::to_string(torlendo.size()) + ")"), std::string::npos) << kerdes;
    for (const auto& n : torlendo) EXPECT_NE(kerdes.find(n), std::string::npos) << n << " in: " << kerdes;
    EXPECT_EQ(fajlok(c.dir), elotte);
    EXPECT_EQ(fajlok(c.dir / fs::u8path("mentés")), mentesek_elotte) << "no safety archive before the answer";

    RecordingMessenger igen(true);
    const auto r = visszatoltes(c.ctx, hianyos, igen);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->torolt, torlendo);
    // The refused attempt changed nothing, so the same archive must lead to exactly the same
    // question.
    EXPECT_EQ(igen.log()[0].text, kerdes);
}

TEST(Visszatoltes, TakesOnlyTheFilesTheProgramKnows) {
    test::CegFixture c;
    auto jo = kibont(adatmentes(c.ctx, kMa).archiv);
    std::string veletlen(4096, '\0');
    // Filler bytes computed from the index, so they are the same on each run: index 0 gives 0, and
    // index 1 gives 324027 after the shift, of which the cast keeps the low byte, 187.
    for (std::size_t i = 0; i < veletlen.size(); ++i) veletlen[i] = static_cast<char>((i * 2654435761u) >> 13);
    jo["junk.dbx"] = "szemét";
    jo["szemely.dbt"] = veletlen;
    jo["doku/11111111.png"] = veletlen;  // not a picture
    jo["tb25.dbf"] = store::template_image(store::TableId::Tb) + '\x1A';  // last year's table: known
    const fs::path archiv = archivum(c.work / "hamis" / "szemet.zip", jo);
    iras(c.dir / "sajat.dbx", "a felhasználó fájlja");  // not the program's: never removed

    RecordingMessenger igen(true);
    // Unknown entries don't stop the restore as a damaged table or a path leading out does. They
    // are named in the question, left out and reported in kihagyott, while the rest is restored.
    const auto r = visszatoltes(c.ctx, archiv, igen);
    ASSERT_TRUE(r);
    const std::string kerdes = igen.log().at(0).text;
    for (const char* n : {"junk.dbx (nem a program fájlja)", "szemely.dbt (nem a program fájlja)",
                          "doku/11111111.png (nem PNG kép)"})
        EXPECT_NE(kerdes.find(n), std::string::npos) << n << " in: " << kerdes;
    // Three skipped entries also mean that tb25.dbf was not among them: a table of another year
    // still counts as known.
    EXPECT_EQ(r->kihagyott.size(), 3u);
    EXPECT_FALSE(fs::exists(c.dir / "junk.dbx"));
    EXPECT_FALSE(fs::exists(c.dir / "szemely.dbt"));
    EXPECT_FALSE(fs::exists(c.dir / "doku" / "11111111.png"));
    EXPECT_TRUE(fs::exists(c.dir / "tb25.dbf"));
    EXPECT_EQ(fajl(c.dir / "sajat.dbx"), "a felhasználó fájlja");
    for (const auto& [nev, t] : fajlok(c.dir)) EXPECT_NE(nev.rfind("~ber-", 0), 0u) << nev;
}

TEST(Visszatoltes, DocumentsAreBackedUpAndComeBackWithTheirTableInOneStep) {
    test::CegFixture c;
    const fs::path doku = c.dir / "doku";
    const std::string pdf = "%PDF-1.4 bérjegyzék";
    iras(doku / "12345678.png", kPng + " eredeti");
    iras(doku / "8000000008_3.pdf", pdf);
    iras(doku / ".12345678.png.99.tmp", kPng);  // a writer's temporary
    iras(doku / "jegyzet.txt", "nem dokumentum");
    const auto mentes = adatmentes(c.ctx, kMa);
    auto tartalom = kibont(mentes.archiv);
    // Documents are stored under a "doku/" prefix with a forward slash, and a restore uses that
    // prefix to tell them from the tables.
    EXPECT_EQ(tartalom.at("doku/12345678.png"), kPng + " eredeti");
    EXPECT_EQ(tartalom.at("doku/8000000008_3.pdf"), pdf);
    EXPECT_FALSE(tartalom.count("doku/.12345678.png.99.tmp") || tartalom.count("doku/jegyzet.txt"));

    // After the backup: a document changed, one deleted, one scanned.
    iras(doku / "12345678.png", kPng + " átírva");
    fs::remove(doku / "8000000008_3.pdf");
    iras(doku / "55555555.png", kPng + " később");
    const auto doku_elotte = fajlok(doku);

    // A backup whose table is damaged: the documents stay as they are too.
    auto serult = tartalom;
    serult["gyerekek.dbf"] = "nem tábla";
    RecordingMessenger igen(true);
    const std::string u = test::refusal_of([&] { visszatoltes(c.ctx, archivum(c.work / "h" / "s.zip", serult), igen); });
    EXPECT_NE(u.find("sérült"), std::string::npos) << u;
    // Nothing is put in place until the whole archive has been checked. Restoring documents first
    // would leave them from the backup beside tables from today.
    EXPECT_EQ(fajlok(doku), doku_elotte);

    // A restore stopped once its journal is written finishes with the documents.
    store::set_commit_hook([](const char* s) {
        // The exception comes when the journal is already complete. Unlike the bare commit_journal
        // call in the earlier test, the restore is expected to carry the change through and return
        // normally.
        if (std::string(s) == "journal-written") throw std::runtime_error("crash");
    });
    const auto r = visszatoltes(c.ctx, mentes.archiv, igen);
    store::set_commit_hook(nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dokumentumok, 2u);
    // The last question is taken because the same messenger also served the damaged archive and
    // may hold an entry from that attempt.
    EXPECT_NE(igen.log().back().text.find("2 dokumentuma"), std::string::npos) << igen.log().back().text;
    EXPECT_EQ(fajl(doku / "12345678.png"), kPng + " eredeti");
    EXPECT_EQ(fajl(doku / "8000000008_3.pdf"), pdf);
    EXPECT_EQ(fajl(doku / "55555555.png"), kPng + " később") << "a restore never removes a document";
    // The safety archive must hold the documents as they were just before the restore, the altered
    // one included, since the restore replaces that file.
    const auto biztonsagi = kibont(r->biztonsagi_mentes);
    EXPECT_EQ(biztonsagi.at("doku/12345678.png"), kPng + " átírva");
    EXPECT_EQ(biztonsagi.at("doku/55555555.png"), kPng + " később");
    for (const auto& [nev, t] : fajlok(c.dir)) EXPECT_NE(nev.rfind("~ber-", 0), 0u) << nev;
    // A journal left behind would be applied again at a later opening, so a finished restore must
    // have removed it along with its temporary files.
    EXPECT_FALSE(fs::exists(c.dir / store::kJournalFileName));
}
