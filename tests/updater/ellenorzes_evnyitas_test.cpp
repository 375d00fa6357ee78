// The main program's start-up check and year opening against a real FTP
// server, with the test's own signing key.
#include <gtest/gtest.h>

#include "frissito_szerver.hpp"
#include "maintenance/evnyitas.hpp"
#include "updater/ellenorzes.hpp"

namespace ber::updater {
namespace {

namespace fs = std::filesystem;
using test::fajl_tartalma;

class SzerverTest : public test::SzerverTeszt {
protected:
    // Also called by hand between table rows, so it has to be repeatable: existing folders are
    // accepted and the files are overwritten. It does not remove other files from the working
    // directory.
    void SetUp() override {
        szerver_->urites();
        szerver_->fajl("kovra26.ver", "17.30\r\n");
        szerver_->fajl("valtozas.txt", "Új bérjegyzék\r\n");
        fs::create_directories(k_.program);
        // With the updater present the check has no need to fetch it; the test of a missing
        // updater deletes this file first.
        std::ofstream(k_.program / "velkor") << "frissito";
        std::ofstream(k_.program / "kovra26.ver") << "17.4\r\n";
    }
    // Declared before k_, whose initializer uses it; members are initialized in the order of
    // declaration.
    test::TempDir dir_;
    // The program folder comes first, then the working directory, where the year opening program
    // is put.
    Konyvtarak k_{dir_ / "program", dir_.path()};
};

using Ellenorzes_ = SzerverTest;

TEST_F(Ellenorzes_, AsksOnlyAboutAReadableNewerVersion) {
    struct Eset {
        const char* szerver_verzio;  // nullptr: no version file
        bool uj;
    };
    // Versions compare part by part as numbers against the installed 17.4: 17.30 is newer since 30
    // > 4, 17.04 is equal since 04 is 4, and 9.99 is older since 9 < 17. Text that is not a
    // version counts as no news.
    const Eset esetek[] = {{"17.30", true}, {"17.4", false}, {"17.04", false}, {"9.99", false},
                           {"<html>", false}, {"", false}, {nullptr, false}};
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.szerver_verzio ? e.szerver_verzio : "(none)");
        if (e.szerver_verzio)
            szerver_->fajl("kovra26.ver", e.szerver_verzio);
        else
            fs::remove(szerver_->mappa() / "kovra26.ver");
        const Ellenorzes r = ujverzioell(szerver_->beallitasok(), k_, szerver_->kulcs());
        // A missing or unreadable version file still counts as a connection; only an unreachable
        // server clears this flag.
        EXPECT_TRUE(r.kapcsolat);
        EXPECT_EQ(r.uj_verzio(), e.uj);
        // The change list is on the server in every row, so an empty result shows that it is
        // passed on only along with a newer version.
        EXPECT_EQ(r.valtozasok.empty(), !e.uj);
    }
    EXPECT_EQ(frissites_kerdes_szovege({"Új bérjegyzék", "Javítás"}),
              "A programhoz új frissítés található\r\nVáltozás(ok)\r\n   Új bérjegyzék\r\n   Javítás\r\n\r\n"
              "Frissíti most?");
}

TEST_F(Ellenorzes_, ADeadServerGivesNoInformationQuickly) {
    Beallitasok b = szerver_->beallitasok();
    b.szerver = "ftp://127.0.0.1:1";
    // The steady clock is used because adjusting the system time cannot distort the measured wait.
    const auto t0 = std::chrono::steady_clock::now();
    const Ellenorzes r = ujverzioell(b, k_, szerver_->kulcs());
    EXPECT_FALSE(r.kapcsolat);
    EXPECT_FALSE(r.uj_verzio());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

TEST_F(Ellenorzes_, AMissingUpdaterIsFetchedOnlyWhenSigned) {
    fs::remove(k_.program / "velkor");
    szerver_->csomag("velkor", "uj frissito");
    // Overwriting the file directly in the server's folder leaves the signature made by csomag()
    // in place, so the two no longer belong together.
    fs::path hamis = szerver_->mappa() / "velkor";
    // First a file that does not match its signature: nothing is installed.
    std::ofstream(hamis, std::ios::trunc) << "hamis frissit";
    Ellenorzes r = ujverzioell(szerver_->beallitasok(), k_, szerver_->kulcs());
    EXPECT_FALSE(fs::exists(k_.program / "velkor"));
    EXPECT_NE(r.frissito.find("aláírása hibás"), std::string::npos) << r.frissito;
    EXPECT_TRUE(r.uj_verzio());  // the check itself goes on

    // Packing again restores a matching pair. The updater is still missing after the rejected
    // attempt, so the second check fetches it.
    szerver_->csomag("velkor", "uj frissito");
    r = ujverzioell(szerver_->beallitasok(), k_, szerver_->kulcs());
    EXPECT_EQ(fajl_tartalma(k_.program / "velkor"), "uj frissito");
    // The download must also be made executable for its owner, or it could not be started.
    EXPECT_NE(fs::status(k_.program / "velkor").permissions() & fs::perms::owner_exec, fs::perms::none);
}

class Evnyitas_ : public SzerverTest {
protected:
    // Each call builds a fresh set of settings, so a table row can spoil its own copy without
    // affecting the next one.
    maintenance::Evnyitas evnyitas() {
        maintenance::Evnyitas e;
        e.beallitasok = szerver_->beallitasok();
        e.konyvtarak = k_;
        e.kulcs = szerver_->kulcs();
        e.adoszam = "12345678-1-12";
        // Records the start instead of launching anything: the program's path first, then its
        // arguments, all in one flat list.
        e.inditas = [this](const fs::path& p, const std::vector<std::string>& a) {
            inditva_.push_back(p.string());
            for (const auto& x : a) inditva_.push_back(x);
            return true;
        };
        return e;
    }
    fs::path zalnit() const { return k_.munka / "zalnit27"; }
    std::vector<std::string> inditva_;
    RecordingMessenger msg_;
};

TEST_F(Evnyitas_, DownloadsSignedThenStartsWithTheTaxNumber) {
    // The installed version is raised to the server's 17.30, since year opening refuses to go on
    // with an older main program.
    std::ofstream(k_.program / "kovra26.ver", std::ios::trunc) << "17.30\r\n";
    szerver_->csomag("zalnit27", "evnyito program");
    // The first call only downloads and says so; it takes a second call to start the program.
    EXPECT_EQ(maintenance::evnyitas(evnyitas(), msg_), maintenance::EvnyitasVege::Letoltve);
    EXPECT_EQ(msg_.texts(), (std::vector<std::string>{
                                "Évnyitás letöltve.\r\nHa a menüpontot még egyszer elindítja, megtörténik az évnyitás"}));
    EXPECT_EQ(fajl_tartalma(zalnit()), "evnyito program");
    EXPECT_TRUE(inditva_.empty());

    // Emptied so that the check below sees only what the second call says, which is nothing.
    msg_.clear();
    EXPECT_EQ(maintenance::evnyitas(evnyitas(), msg_), maintenance::EvnyitasVege::Elinditva);
    EXPECT_EQ(inditva_, (std::vector<std::string>{zalnit().string(), "12345678-1-12"}));
    EXPECT_TRUE(msg_.texts().empty());

    // Changed after the download: deleted, not started.
    inditva_.clear();
    // One appended byte breaks the signature. The file is therefore checked again at each start,
    // not just after the download.
    std::ofstream(zalnit(), std::ios::app) << "!";
    EXPECT_EQ(maintenance::evnyitas(evnyitas(), msg_), maintenance::EvnyitasVege::HibasAlairas);
    EXPECT_TRUE(inditva_.empty());
    EXPECT_FALSE(fs::exists(zalnit()));
}

TEST_F(Evnyitas_, MessagesOfTheOtherOutcomes) {
    struct Eset {
        const char* nev;
        // Runs after the common files are in place, so a row can remove or alter them. The
        // functions capture nothing and still reach szerver_, which works only because it is a
        // static member.
        std::function<void(maintenance::Evnyitas&)> elokeszites;
        maintenance::EvnyitasVege vart;
        const char* uzenet;
    };
    const std::vector<Eset> esetek = {
        // 17.4 against 17.30: older by number (a comparison of the texts would say newer).
        {"older main program", [](maintenance::Evnyitas&) {}, maintenance::EvnyitasVege::FrissitesKell,
         "Évnyitás előtt, frissitsen a legújabb verzióra"},
        {"no connection",
         [](maintenance::Evnyitas& e) {
             // The rows after the first raise the installed version, as otherwise they would all
             // stop at the request to update.
             std::ofstream(e.konyvtarak.program / "kovra26.ver", std::ios::trunc) << "17.30";
             e.beallitasok.szerver = "ftp://127.0.0.1:1";
         },
         maintenance::EvnyitasVege::NemElerheto, "Évnyitás még nem elérhető"},
        {"not on the server yet",
         [](maintenance::Evnyitas& e) {
             std::ofstream(e.konyvtarak.program / "kovra26.ver", std::ios::trunc) << "17.30";
             // Takes away the package the loop has just placed: the server answers but lacks the
             // file, which ends the same way as no connection.
             fs::remove(szerver_->mappa() / "zalnit27");
         },
         maintenance::EvnyitasVege::NemElerheto, "Évnyitás még nem elérhető"},
        {"broken off",
         [](maintenance::Evnyitas& e) {
             std::ofstream(e.konyvtarak.program / "kovra26.ver", std::ios::trunc) << "17.30";
             // The limit lies well below the 20000 bytes of the package, so the transfer cannot be
             // complete.
             szerver_->megszakitas("zalnit27", 5000);
         },
         maintenance::EvnyitasVege::HibasLetoltes, "Évnyitás letöltése nem sikerült"},
        {"signed with another key",
         [](maintenance::Evnyitas& e) {
             std::ofstream(e.konyvtarak.program / "kovra26.ver", std::ios::trunc) << "17.30";
             e.kulcs[5] ^= 0x40;
         },
         maintenance::EvnyitasVege::HibasAlairas, "Az évnyitó program aláírása hibás vagy hiányzik"},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev);
        // GoogleTest calls this once per test, not per row. Without it the 17.30 written by one
        // row and its changes on the server would carry over to the next.
        SetUp();
        szerver_->csomag("zalnit27", std::string(20000, 'z'));
        std::ofstream(zalnit(), std::ios::trunc) << "";  // an empty leftover is not started
        msg_.clear();
        inditva_.clear();
        auto ev = evnyitas();
        e.elokeszites(ev);
        EXPECT_EQ(maintenance::evnyitas(ev, msg_), e.vart);
        // An ASSERT, because the next line reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(msg_.texts().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and the message may continue after it.
        EXPECT_EQ(msg_.texts()[0].rfind(e.uzenet, 0), 0u) << msg_.texts()[0];
        EXPECT_TRUE(inditva_.empty());
        // Nothing unchecked is left where it would be started.
        EXPECT_TRUE(!fs::exists(zalnit()) || fs::file_size(zalnit()) == 0);
    }
}

}  // namespace
}  // namespace ber::updater
