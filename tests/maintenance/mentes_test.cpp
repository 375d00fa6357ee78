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
#include "store/file_io.hpp"
#include "store/journal.hpp"

using namespace ber;
using namespace ber::maintenance;
namespace fs = std::filesystem;

namespace {

const Date kMa{2026, 3, 15};

std::string fajl(const fs::path& p) { return store::read_file(p); }

// Every entry of an archive with its bytes.
std::map<std::string, std::string> kibont(const fs::path& zip) {
    std::map<std::string, std::string> m;
    zip_bejaras(zip, [&](const TetelFej& f) -> Fogado {
        auto* s = &m[f.nev];
        return [s](const char* p, std::size_t n) { s->append(p, n); };
    });
    return m;
}

// The files (not folders) of a directory with their content.
std::map<std::string, std::string> fajlok(const fs::path& dir) {
    std::map<std::string, std::string> m;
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
    std::error_code ec;
    for (fs::directory_iterator it(mappa, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string()[0] == '~') out.push_back(it->path().filename().string());
    return out;
}

void mentes_beallitas(test::CegFixture& c, const std::string& ertek) {
    c.ctx.ini().ini_beszur(shell::cfg::kBeallitasok, std::string(kMasodikMentesKulcs) + "=", ertek);
}

struct HibaUtan {
    explicit HibaUtan(std::uint64_t n) { set_write_fault_after(n); }
    ~HibaUtan() { set_write_fault_after(std::nullopt); }
};

}  // namespace

TEST(MentesNev, NamesAndDates) {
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
    };
    for (const auto& e : esetek) EXPECT_EQ(archiv_datuma(e.nev), e.datum) << e.nev;
}

TEST(MentesNev, RecentArchiveWithin30Days) {
    test::TempDir d;
    EXPECT_FALSE(van_friss_mentes(d / "nincs", kMa));
    std::ofstream(d / "mentes.rar") << "x";
    std::ofstream(d / "ment261399.zip") << "x";
    EXPECT_FALSE(van_friss_mentes(d.path(), kMa));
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
    for (const auto& e : esetek) EXPECT_EQ(mentendo_fajl(e.nev), e.ment) << e.nev;
}

TEST(Mentes, ArchiveHoldsTheTablesAsStoredAndIsCheckedBeforeItIsNamed) {
    test::CegFixture c;
    c.dolgozo("Kovács", "Éva", "8000000008");
    std::ofstream(c.dir / "jegyzet.txt") << "nem adat";
    const auto r = adatmentes(c.ctx, kMa);
    EXPECT_EQ(r.archiv, c.dir / fs::u8path("mentés") / "ment260315.zip");
    const auto tartalom = kibont(r.archiv);
    EXPECT_EQ(tartalom, adatok(c.dir));
    EXPECT_TRUE(tartalom.count("szemely.dbf") && tartalom.count("ber1.ini"));
    EXPECT_FALSE(tartalom.count("jegyzet.txt"));
    EXPECT_FALSE(tartalom.count("ber.lck"));
    ASSERT_EQ(r.tetelek.size(), tartalom.size());
    for (const auto& t : r.tetelek) {
        const std::string& b = tartalom.at(t.nev);
        EXPECT_EQ(t.meret, b.size());
        EXPECT_EQ(t.crc, crc32(0, b.data(), b.size())) << t.nev;
    }
    EXPECT_TRUE(ideiglenesek(r.archiv.parent_path()).empty());
    EXPECT_EQ(mentes_uzenet(r).rfind("A mentést a " + store::display_path(r.archiv.parent_path()) +
                                     " könyvtárban találja", 0), 0u);
    EXPECT_FALSE(r.masodik);
}

TEST(Mentes, Crc32MatchesTheZipCheckValue) {
    EXPECT_EQ(crc32(0, "123456789", 9), 0xCBF43926u);
    // In pieces as well as at once.
    EXPECT_EQ(crc32(crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
}

TEST(Mentes, TablesAreTakenAsAWaitingCommitLeavesThem) {
    test::CegFixture c;
    const std::string uj = fajl(c.dir / "szemely.dbf") ;
    // A commit whose journal is complete but not yet applied.
    store::set_commit_hook([](const char* s) {
        if (std::string(s) == "journal-written") throw std::runtime_error("crash");
    });
    std::string valtozott = uj;
    valtozott[valtozott.size() - 1] = '\x1a';
    valtozott += "?";
    EXPECT_THROW(store::commit_journal(c.dir, {{store::JournalEntry::Op::Replace, "gyerekek.dbf", 0, valtozott}}),
                 std::runtime_error);
    store::set_commit_hook(nullptr);
    const auto f = mentendo_forrasok(c.dir);
    const auto it = std::find_if(f.begin(), f.end(), [](const ArchivForras& x) { return x.nev == "gyerekek.dbf"; });
    ASSERT_NE(it, f.end());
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
    EXPECT_EQ(fajl(*r.masodik), fajl(r.archiv));
    EXPECT_TRUE(ideiglenesek(masik).empty());

    // The backup folder itself, however it is spelt: no second copy.
    fs::create_directory_symlink(c.dir / fs::u8path("mentés"), c.work / "link");
    for (const fs::path& ugyanaz : {c.dir / fs::u8path("mentés") / ".." / fs::u8path("mentés"), c.work / "link",
                                    fs::path("ceg") / fs::u8path("mentés")}) {
        mentes_beallitas(c, ugyanaz.string());
        r = adatmentes(c.ctx, kMa);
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
    EXPECT_TRUE(fs::exists(r.archiv));
    EXPECT_FALSE(r.masodik);
    EXPECT_FALSE(r.masodik_hiba.empty());
    EXPECT_NE(mentes_uzenet(r).find("A második példány nem készült el"), std::string::npos);
}

TEST(Mentes, FailingWriteLeavesNothingUnderTheFinalNameAndTheEarlierArchiveAsItWas) {
    test::CegFixture c;
    const fs::path mappa = c.dir / fs::u8path("mentés");
    {
        HibaUtan hiba(0);
        const std::string uzenet = test::refusal_of([&] { adatmentes(c.ctx, kMa); });
        EXPECT_NE(uzenet.find("nincs elég hely a lemezen"), std::string::npos) << uzenet;
        EXPECT_FALSE(fs::exists(mappa / "ment260315.zip"));
        EXPECT_TRUE(ideiglenesek(mappa).empty());
    }
    const auto elso = adatmentes(c.ctx, kMa);
    const std::string korabbi = fajl(elso.archiv);
    const std::uint64_t s = korabbi.size();
    c.dolgozo("Új", "Dolgozó", "8000000008");
    // The disk fills midway, and just before the archive's last byte.
    for (const std::uint64_t n : {s / 2, s - 1}) {
        HibaUtan hiba(n);
        const std::string uzenet = test::refusal_of([&] { adatmentes(c.ctx, kMa); });
        EXPECT_NE(uzenet.find("nincs elég hely a lemezen"), std::string::npos) << n << ": " << uzenet;
        EXPECT_EQ(fajl(elso.archiv), korabbi) << n << ": the day's earlier archive is kept as it was";
        EXPECT_TRUE(ideiglenesek(mappa).empty()) << n;
    }
}

TEST(Mentes, RefusedForAnEmployerOpenReadOnly) {
    test::CegFixture c;
    shell::EmployerContext ro;
    ro.munka_konyvtar = c.work.path();
    ro.adat_konyvtar = c.dir;
    ro.data = std::make_unique<store::DataDir>(c.dir, store::DataDir::Mode::ReadOnly);
    EXPECT_NE(test::refusal_of([&] { adatmentes(ro, kMa); }).find("írásra megnyitott"), std::string::npos);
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
    EXPECT_FALSE(automatikus_mentes(c.ctx, kMa.add_days(29)));
    EXPECT_TRUE(automatikus_mentes(c.ctx, kMa.add_days(30)));
}

TEST(Visszatoltes, ReplacesTheFilesAsOneUnitAndKeepsTheCurrentDataFirst) {
    test::CegFixture c;
    c.dolgozo("Kovács", "Éva", "8000000008");
    const auto mentett = adatok(c.dir);
    const auto archiv = adatmentes(c.ctx, kMa).archiv;
    c.dolgozo("Később", "Felvett", "8111111118");
    std::ofstream(c.dir / "ber2603p.dbf") << "a month stored after the backup";
    const auto elotte = adatok(c.dir);

    RecordingMessenger igen(true);
    const auto r = visszatoltes(c.ctx, archiv, igen);
    ASSERT_TRUE(r);
    EXPECT_FALSE(c.ctx.data) << "the tables of before are closed";
    EXPECT_EQ(adatok(c.dir), mentett);
    EXPECT_EQ(r->torolt, std::vector<std::string>{"ber2603p.dbf"});
    EXPECT_EQ(kibont(r->biztonsagi_mentes), elotte);
    EXPECT_EQ(r->biztonsagi_mentes.filename().string().rfind("visszatoltes_elott_", 0), 0u);
    EXPECT_FALSE(archiv_datuma(r->biztonsagi_mentes.filename().string()));
    ASSERT_EQ(igen.log().size(), 1u);
    EXPECT_EQ(igen.log()[0].caption, "Figyelmeztetés");
    for (const auto& [nev, t] : fajlok(c.dir)) EXPECT_NE(nev.rfind("~ber-", 0), 0u) << nev;
    EXPECT_FALSE(fs::exists(c.dir / store::kJournalFileName));
    c.nyit();  // opens as an employer again
    EXPECT_EQ(c.data().table("szemely.dbf").live().size(), 1u);
}

TEST(Visszatoltes, NoAnswerChangesNothing) {
    test::CegFixture c;
    const auto archiv = adatmentes(c.ctx, kMa).archiv;
    c.dolgozo("Később", "Felvett", "8111111118");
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
    EXPECT_NE(u.find("10773381244"), std::string::npos) << u;
    EXPECT_EQ(fajlok(c.dir), elotte);
    EXPECT_TRUE(igen.log().empty()) << "refused before asking";
}

TEST(Visszatoltes, RefusesArchivesThatAreNotAPlainEmployerBackup) {
    test::CegFixture c;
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
    std::ofstream(nem_zip) << "PK\x03\x04 ez nem zip";
    const struct {
        const char* miert;
        fs::path zip;
        const char* uzenet;
    } esetek[] = {
        {"parent path", archiv("a.zip", plusz("../kivul.dbf", "x")), "kívülre"},
        {"absolute path", archiv("b.zip", plusz((c.work / "abszolut.dbf").string(), "x")), "kívülre"},
        {"sub-folder", archiv("c.zip", plusz("doku/a.dbf", "x")), "kívülre"},
        {"not a data file", archiv("d.zip", plusz("program.sh", "x")), "nem a cég adatfájlja"},
        {"no szemely.dbf", archiv("e.zip", nelkul("szemely.dbf")), "szemely.dbf"},
        {"no ber1.ini", archiv("f.zip", nelkul("ber1.ini")), "ber1.ini"},
        {"damaged table", archiv("g.zip", serult), "sérült"},
        {"missing archive", hamis / "nincs.zip", "nem található"},
        {"not a ZIP file", nem_zip, "nem olvasható"},
    };
    const auto elotte = fajlok(c.dir);
    for (const auto& e : esetek) {
        RecordingMessenger igen(true);
        const std::string u = test::refusal_of([&] { visszatoltes(c.ctx, e.zip, igen); });
        EXPECT_NE(u.find(e.uzenet), std::string::npos) << e.miert << ": " << u;
        auto most = fajlok(c.dir);
        // A refusal after the question leaves only the safety archive behind
        // (in the mentés folder, not among the snapshot's files).
        EXPECT_EQ(most, elotte) << e.miert;
        EXPECT_TRUE(c.ctx.data) << e.miert;
        EXPECT_FALSE(fs::exists(c.work / "kivul.dbf") || fs::exists(c.work / "abszolut.dbf")) << e.miert;
    }
}
