#pragma once
// A real update server for the tests: tests/updater/ftp_szerver.py
// (pyftpdlib under the system Python) with TLS required on the control and
// data connections and a certificate made for the run, over a folder the
// test fills. Packages are signed with the test's own key pair.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "test_support.hpp"
#include "updater/alairas.hpp"
#include "updater/beallitasok.hpp"

extern char** environ;

namespace ber::test {

class FrissitoSzerver {
public:
    // Without `tls`: an old server of plain FTP only, which lets in the
    // anonymous user too and notes the commands it gets (parancsok()).
    explicit FrissitoSzerver(bool tls = true) {
        std::filesystem::create_directories(mappa());
        std::random_device rd;
        jelszo_ = "j" + std::to_string(rd()) + std::to_string(rd());
        int cso[2];
        if (::pipe(cso) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, cso[1], 1);
        posix_spawn_file_actions_addclose(&fa, cso[0]);
        const std::string gyoker = (dir_ / "gyoker").string(), cert = (dir_ / "cert").string();
        std::vector<std::string> args = {"/usr/bin/python3", BER_FTP_SZERVER, "--root", gyoker, "--cert-dir", cert,
                                         "--user", "frissito", "--password", jelszo_};
        if (tls) args.push_back("--tls-required");
        else args.insert(args.end(), {"--no-tls", "--anonymous", "--naplo", (dir_ / "parancsok").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("the test server does not start");
        posix_spawn_file_actions_destroy(&fa);
        ::close(cso[1]);
        std::FILE* ki = ::fdopen(cso[0], "r");
        char sor[4096];
        while (std::fgets(sor, sizeof sor, ki)) {
            std::string s(sor);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (s.rfind("PORT ", 0) == 0) port_ = std::stoi(s.substr(5));
            if (s.rfind("CA ", 0) == 0) {
                ca_ = s.substr(3);
                break;
            }
        }
        std::fclose(ki);
        if (port_ == 0 || ca_.empty()) throw std::runtime_error("the test server gave no port");
        updater::kulcspar(kulcs_, titkos_);
    }
    ~FrissitoSzerver() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
    }
    FrissitoSzerver(const FrissitoSzerver&) = delete;
    FrissitoSzerver& operator=(const FrissitoSzerver&) = delete;

    // The client's settings for this server.
    updater::Beallitasok beallitasok() const {
        updater::Beallitasok b;
        b.szerver = "ftp://127.0.0.1:" + std::to_string(port_);
        b.felhasznalo = "frissito";
        b.jelszo = jelszo_;
        b.tanusitvany = ca_;
        b.kapcsolodasi_ido = 5;
        b.atviteli_ido = 30;
        return b;
    }
    const updater::NyilvanosKulcs& kulcs() const { return kulcs_; }
    // The command words the plain server got so far, one a line.
    std::string parancsok() const {
        std::ifstream f(dir_ / "parancsok");
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path mappa() const { return dir_.path() / "gyoker" / "kovra2026"; }
    void urites() {
        std::filesystem::remove_all(mappa());
        std::filesystem::create_directories(mappa());
    }
    void fajl(const std::string& nev, const std::string& tartalom) const {
        std::ofstream(mappa() / nev, std::ios::binary | std::ios::trunc) << tartalom;
    }
    // The file and its signature made with the test's secret key.
    void csomag(const std::string& nev, const std::string& tartalom) const {
        fajl(nev, tartalom);
        fajl(nev + updater::kAlairasUtotag, updater::alairas_keszitese(tartalom, titkos_));
    }
    // The next download of `nev` breaks off after `bajt` bytes.
    void megszakitas(const std::string& nev, int bajt) const { fajl(nev + ".megszakit", std::to_string(bajt)); }

private:
    TempDir dir_;
    pid_t pid_ = 0;
    int port_ = 0;
    std::string ca_, jelszo_;
    updater::NyilvanosKulcs kulcs_{};
    updater::TitkosKulcs titkos_{};
};

inline std::string fajl_tartalma(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The tests of a suite share one server, started before the first of them
// and stopped after the last.
class SzerverTeszt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { szerver_ = new FrissitoSzerver; }
    static void TearDownTestSuite() {
        delete szerver_;
        szerver_ = nullptr;
    }
    static inline FrissitoSzerver* szerver_ = nullptr;
};

}  // namespace ber::test
