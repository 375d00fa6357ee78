#pragma once
// The update server through libcurl: FTP in passive mode (with TLS whenever
// the server offers it), FTPS or HTTPS. One object keeps one connection
// for several transfers.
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
    std::string hiba;  // libcurl's description, for the user (never holds the password)
    bool rendben() const { return eredmeny == Eredmeny::Rendben; }
};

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
