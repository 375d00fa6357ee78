// The updater's run against a real FTP server (TLS required by the server,
// a certificate of the run), with the test's own signing key.
#include <gtest/gtest.h>

#include "frissito_szerver.hpp"
#include "updater/frissites.hpp"
#include "updater/kapcsolat.hpp"

namespace ber::updater {
namespace {

namespace fs = std::filesystem;
using test::fajl_tartalma;

// Keeps what an update run reports so that a test can check it afterwards. States add up across
// runs on the same object, the change list is replaced at each call, and the two progress figures
// keep their highest value, so a later and smaller report cannot hide how far the download got.
struct FeluletNaplo : FrissitesFelulet {
    std::vector<std::string> allapotok;
    std::vector<std::string> sorok;
    std::int64_t legtobb = 0, osszes = 0;
    void allapot(const std::string& s) override { allapotok.push_back(s); }
    void valtozasok(const std::vector<std::string>& v) override { sorok = v; }
    void haladas(std::int64_t k, std::int64_t o) override {
        legtobb = std::max(legtobb, k);
        osszes = std::max(osszes, o);
    }
};

class FrissitesTest : public test::SzerverTeszt {
protected:

    // Googletest calls this before each test, and the loop over the failures calls it again for
    // each of its cases. The server is shared by the suite, so its folder is emptied first; a
    // signature or a break-off marker left there would change the next run. Message log, counters
    // and recorded states are not reset here.
    void SetUp() override {
        szerver_->urites();
        szerver_->fajl("kovra26.ver", "17.30\r\n");
        // The single bytes \xDA, \xE9, \xED and \xE1 must arrive as UTF-8 letters, and the blank
        // last line must not become a list entry: two lines are expected from this text.
        szerver_->fajl("valtozas.txt", "\xDAj b\xE9rjegyz\xE9k\r\nJav\xEDtott \xE1tutal\xE1s\r\n\r\n");  // code page 1250
        szerver_->csomag("ber", kUj);
        fs::create_directories(program_dir());
        // The unnamed stream is closed at the end of the statement, so the content is on disk
        // before the updater reads it.
        std::ofstream(program_dir() / "ber", std::ios::binary) << kRegi;
        std::ofstream(program_dir() / "kovra26.ver") << "17.4\r\n";
    }

    fs::path program_dir() const { return dir_ / "program"; }

    // Settings for a run that can succeed; a test changes its own copy to provoke a failure. The
    // two callbacks capture the fixture and count their calls, so the result must not outlive the
    // test.
    Frissites beallitas() {
        Frissites f;
        f.beallitasok = szerver_->beallitasok();
        f.konyvtarak = {program_dir(), dir_.path()};
        f.kulcs = szerver_->kulcs();
        f.adoszam = "12345678-1-12";
        // True tells the updater that the main program is closed. With fut_ set the request is
        // still counted but answered with false.
        f.program_bezarasa = [this] {
            ++bezarasok_;
            return !fut_;
        };
        f.program_inditasa = [this] {
            ++inditasok_;
            return true;
        };
        return f;
    }

    // The installed program, its previous copy and version as they were.
    void valtozatlan() const {
        // Content, backup and version are checked separately, because a run stopped halfway could
        // leave the old program in place beside a new version file or a needless backup. The loop
        // below also finds partial downloads by their name.
        EXPECT_EQ(fajl_tartalma(program_dir() / "ber"), kRegi);
        EXPECT_FALSE(fs::exists(program_dir() / "ber.bak"));
        EXPECT_EQ(helyi_verzio({program_dir(), dir_.path()}), "17.4");
        for (const auto& e : fs::directory_iterator(program_dir()))
            EXPECT_EQ(e.path().filename().string().find(".letoltes"), std::string::npos)
                << "left behind: " << e.path();
    }

    static constexpr const char* kRegi = "#!/bin/sh\necho regi\n";
    // 200010 bytes, long enough for a transfer to break off after 70000 of them and for one byte
    // in the middle to be altered.
    static inline const std::string kUj = std::string(200000, 'x') + "uj program";
    test::TempDir dir_;
    RecordingMessenger msg_;
    FeluletNaplo felulet_;
    int bezarasok_ = 0, inditasok_ = 0;
    bool fut_ = false;
};

TEST_F(FrissitesTest, AcceptedUpdateReplacesTheProgramKeepingThePreviousOne) {
    msg_.script(true);
    EXPECT_EQ(updater::frissites(beallitas(), felulet_, msg_), FrissitesVege::Frissitve);

    // Asserted, since the entries are indexed below: the question comes first and the closing
    // message last.
    ASSERT_GE(msg_.log().size(), 2u);
    EXPECT_EQ(msg_.log()[0].kind, RecordingMessenger::Entry::Question);
    EXPECT_EQ(msg_.log()[0].caption, "Program frissítés");
    EXPECT_EQ(msg_.log()[0].text, "Frissítés 17.30 verzióra");
    EXPECT_EQ(fajl_tartalma(program_dir() / "ber"), kUj);
    EXPECT_EQ(fajl_tartalma(program_dir() / "ber.bak"), kRegi);
    EXPECT_EQ(helyi_verzio({program_dir(), dir_.path()}), "17.30");
    // The stream that wrote the old program set no execute bit, so the update has to set it or the
    // new program could not be started.
    EXPECT_NE(fs::status(program_dir() / "ber").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(felulet_.sorok, (std::vector<std::string>{"Új bérjegyzék", "Javított átutalás"}));
    EXPECT_EQ(felulet_.allapotok.front(), "Program frissítés");
    EXPECT_NE(std::find(felulet_.allapotok.begin(), felulet_.allapotok.end(), "Várakozás a válaszra"),
              felulet_.allapotok.end());
    EXPECT_NE(std::find(felulet_.allapotok.begin(), felulet_.allapotok.end(), "Frissítés letöltése"),
              felulet_.allapotok.end());
    // The highest report equals the full size, 200010, so progress reaches the end and never goes
    // past it.
    EXPECT_EQ(felulet_.legtobb, static_cast<std::int64_t>(kUj.size()));
    EXPECT_EQ(bezarasok_, 1);
    EXPECT_EQ(inditasok_, 1);
    EXPECT_NE(msg_.log().back().text.find("17.30"), std::string::npos);
}

// Both runs share one fixture. The program is closed before the question, so a refusal must start
// it again, and the start counter goes from 1 to 2 because nothing resets it in between.
TEST_F(FrissitesTest, DeclinedOrSameVersionChangesNothingAndRestarts) {
    // The same version is offered again with the other question.
    std::ofstream(program_dir() / "kovra26.ver") << "17.4\r\n";
    msg_.script(false);
    EXPECT_EQ(updater::frissites(beallitas(), felulet_, msg_), FrissitesVege::NemKert);
    EXPECT_EQ(msg_.log()[0].text, "Frissítés 17.30 verzióra");
    valtozatlan();
    EXPECT_EQ(inditasok_, 1);

    szerver_->fajl("kovra26.ver", "17.04\r\n");  // numerically the same as 17.4
    // Without this, entry 0 would still be the question of the first run.
    msg_.clear();
    msg_.script(false);
    EXPECT_EQ(updater::frissites(beallitas(), felulet_, msg_), FrissitesVege::NemKert);
    EXPECT_EQ(msg_.log()[0].text, "Ön a legújabb verziót használja\n\r Frissíti újra ezt a verziót");
    valtozatlan();
    EXPECT_EQ(inditasok_, 2);
}

// Every failure keeps the installed program, says so, and restarts it.
TEST_F(FrissitesTest, FailuresKeepTheInstalledProgram) {
    // One way to fail. The preparation gets the settings of the run and may alter them or the
    // server's folder; the message is only a part of the last text expected.
    struct Eset {
        const char* nev;
        std::function<void(Frissites&)> elokeszites;
        FrissitesVege vart;
        const char* uzenet;
        bool kerdes;  // the user was asked before it failed
    };
    // The preparations use szerver_ and kUj without capturing anything, which works because both
    // are static members.
    const std::vector<Eset> esetek = {
        {"no connection",
         [](Frissites& f) { f.beallitasok.szerver = "ftp://127.0.0.1:1"; },
         FrissitesVege::NincsKapcsolat, "Nem sikerült a szerverhez kapcsolódni", false},
        {"untrusted certificate",
         [](Frissites& f) { f.beallitasok.tanusitvany.clear(); },
         FrissitesVege::NincsKapcsolat, "Nem sikerült a szerverhez kapcsolódni", false},
        {"wrong password",
         [](Frissites& f) { f.beallitasok.jelszo += "x"; },
         FrissitesVege::NincsKapcsolat, "Nem sikerült a szerverhez kapcsolódni", false},
        {"corrupted download",
         [](Frissites&) {
             // One byte differs and the length stays the same. The file is stored without a new
             // signature, so the one made for the original content no longer matches.
             std::string t = kUj;
             t[1000] = 'y';
             szerver_->fajl("ber", t);
         },
         FrissitesVege::HibasLetoltes, "aláírása hibás vagy hiányzik", true},
        {"signed with another key",
         [](Frissites& f) { f.kulcs[0] ^= 1; },
         FrissitesVege::HibasLetoltes, "aláírása hibás vagy hiányzik", true},
        {"no signature",
         [](Frissites&) { fs::remove(szerver_->mappa() / "ber.sig"); },
         FrissitesVege::HibasLetoltes, "aláírása hibás vagy hiányzik", true},
        {"interrupted download",
         [](Frissites&) { szerver_->megszakitas("ber", 70000); },
         FrissitesVege::HibasLetoltes, "A frissítés letöltése nem sikerült", true},
        {"unreadable version file",
         [](Frissites&) { szerver_->fajl("kovra26.ver", "<html>hiba</html>"); },
         FrissitesVege::NincsVerzio, "nem található olvasható verziófájl", false},
        {"no version file",
         [](Frissites&) { fs::remove(szerver_->mappa() / "kovra26.ver"); },
         FrissitesVege::NincsVerzio, "nem található olvasható verziófájl", false},
        {"newer version without a tax number",
         [](Frissites& f) { f.adoszam = "12345"; },
         FrissitesVege::NincsAdoszam, "Egyéb/Program frissítés", false},
    };
    // The order matters: SetUp restores the server and the installed files, the settings are built
    // from that state, and only then does the case spoil one thing. The temporary folder itself is
    // kept, so a backup left by one case would also fail the later ones.
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev);
        SetUp();
        msg_.clear();
        inditasok_ = 0;
        Frissites f = beallitas();
        e.elokeszites(f);
        // A yes is prepared even for the cases that must fail before the question; whether it was
        // asked is read from the log below.
        msg_.script(true);
        EXPECT_EQ(updater::frissites(f, felulet_, msg_), e.vart);
        valtozatlan();
        EXPECT_EQ(inditasok_, 1);
        bool kerdezett = false;
        for (const auto& m : msg_.log()) kerdezett |= m.kind == RecordingMessenger::Entry::Question;
        EXPECT_EQ(kerdezett, e.kerdes);
        // back() on an empty log would be undefined, so the test stops here in that case.
        ASSERT_FALSE(msg_.log().empty());
        EXPECT_NE(msg_.log().back().text.find(e.uzenet), std::string::npos) << msg_.log().back().text;
        // The password is never part of a message.
        for (const auto& m : msg_.log()) EXPECT_EQ(m.text.find(f.beallitasok.jelszo), std::string::npos);
    }
}

// An old server of plain FTP: a stored password is not sent to it at all
// (the user is told why, naming the setting); anonymous access still works.
TEST_F(FrissitesTest, APasswordIsNeverSentToAServerWithoutTls) {
    // A second server beside the shared one, speaking plain FTP and noting its commands. Its
    // settings hold a user and a password, so there is something to withhold.
    test::FrissitoSzerver regi(false);
    regi.fajl("kovra26.ver", "17.30\r\n");
    regi.csomag("ber", kUj);
    Frissites f = beallitas();
    f.beallitasok = regi.beallitasok();
    msg_.script(true);
    EXPECT_EQ(updater::frissites(f, felulet_, msg_), FrissitesVege::NincsKapcsolat);
    valtozatlan();
    ASSERT_FALSE(msg_.log().empty());
    EXPECT_EQ(msg_.log()[0].kind, RecordingMessenger::Entry::Warning);
    EXPECT_EQ(msg_.log()[0].text, kTitkositasNelkulUzenet);
    // Read before the anonymous connection below, which logs in on the same server and would add
    // its own USER to the record.
    const std::string parancsok = regi.parancsok();
    // AUTH shows that the client did ask for TLS; the missing USER and PASS show that it gave up
    // before the login began.
    EXPECT_NE(parancsok.find("AUTH"), std::string::npos) << parancsok;
    EXPECT_EQ(parancsok.find("PASS"), std::string::npos) << parancsok;
    EXPECT_EQ(parancsok.find("USER"), std::string::npos) << parancsok;

    // With name and password both empty there is nothing to protect, so the same server may be
    // read without TLS. The text comes back as stored, with its CR and LF.
    Beallitasok nevtelen = regi.beallitasok();
    nevtelen.felhasznalo.clear();
    nevtelen.jelszo.clear();
    Kapcsolat k(nevtelen);
    std::string ver;
    EXPECT_TRUE(k.szoveg(kVerzioFajl, ver).rendben());
    EXPECT_EQ(ver, "17.30\r\n");
}

TEST_F(FrissitesTest, AMainProgramThatStaysOpenStopsTheUpdateBeforeAnything) {
    // Makes the close callback answer false. The prepared yes stays unused: the log must hold one
    // warning and no question.
    fut_ = true;
    msg_.script(true);
    EXPECT_EQ(updater::frissites(beallitas(), felulet_, msg_), FrissitesVege::ProgramFut);
    valtozatlan();
    EXPECT_EQ(inditasok_, 0);  // it is still running
    ASSERT_EQ(msg_.log().size(), 1u);
    EXPECT_EQ(msg_.log()[0].kind, RecordingMessenger::Entry::Warning);
}

}  // namespace
}  // namespace ber::updater
