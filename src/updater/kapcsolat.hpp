#pragma once
// The update server through libcurl: FTP in passive mode (with TLS whenever
// the server offers it, and only with TLS when a password is set), FTPS or
// HTTPS. One object keeps one connection for several transfers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "updater/beallitasok.hpp"

namespace ber::updater {

struct Atvitel {
    enum class Eredmeny {
        Rendben,
        NincsKapcsolat,  // the server cannot be reached, refused the login or the TLS handshake
        NincsFajl,       // the server answers but has no such file
        Megszakadt,      // the transfer broke off or failed midway
    };
    Eredmeny eredmeny = Eredmeny::Rendben;
    std::string hiba;  // libcurl's description or ours, for the user (never holds the password)
    // NincsKapcsolat because a password is set and the server offers no TLS:
    // nothing was sent but the request for it; `hiba` says so in full.
    bool titkositas_nelkul = false;
    bool rendben() const { return eredmeny == Eredmeny::Rendben; }
};

// The refusal of a password-protected ftp:// server without TLS.
inline constexpr const char* kTitkositasNelkulUzenet =
    "A frissítő szerver nem ajánl titkosított (TLS) kapcsolatot, ezért a beállított jelszót nem küldtem el "
    "neki: titkosítás nélkül bárki elolvashatná a hálózaton. Kérje a szerver üzemeltetőjétől a TLS "
    "bekapcsolását, vagy adjon meg ftps:// vagy https:// címet (ber1.ini, [FRISSITES] szerver=).";

// Bytes so far and in all (0 when the size is not known yet).
using Haladas = std::function<void(std::int64_t kesz, std::int64_t osszes)>;

class Kapcsolat {
public:
    explicit Kapcsolat(Beallitasok b);
    ~Kapcsolat();
    Kapcsolat(const Kapcsolat&) = delete;
    Kapcsolat& operator=(const Kapcsolat&) = delete;

    // A small file of the update folder (a version file, a change list, a
    // signature) into memory; refuses more than `legfeljebb` bytes.
    Atvitel szoveg(const std::string& fajl, std::string& ki, std::size_t legfeljebb = 1 << 20);
    // The size of a file of the update folder; -1 when the server does not say.
    Atvitel meret(const std::string& fajl, std::int64_t& ki);
    // A file of the update folder into `cel` (created or emptied first).
    Atvitel letoltes(const std::string& fajl, const std::filesystem::path& cel, const Haladas& haladas = {});

    const Beallitasok& beallitasok() const { return b_; }

private:
    struct Belso;
    Beallitasok b_;
    std::unique_ptr<Belso> d_;
};

}  // namespace ber::updater
