#pragma once
// A program or package from the update server: downloaded beside its
// destination under a temporary name, checked (the size the server gives,
// the maker's signature), and only then put in place by renaming, so that
// the installed file is never half-written and never replaced by something
// unsigned.
#include <filesystem>
#include <string>

#include "updater/alairas.hpp"
#include "updater/kapcsolat.hpp"

namespace ber::updater {

struct Csomag {
    enum class Eredmeny {
        Rendben,
        NincsKapcsolat,
        NincsFajl,     // the file is not on the server
        NincsAlairas,  // the file's signature is not on the server
        Megszakadt,    // the transfer broke off
        HibasMeret,    // fewer or more bytes arrived than the server announced
        HibasAlairas,  // the signature does not match the maker's key
    };
    Eredmeny eredmeny = Eredmeny::Rendben;
    std::string hiba;                  // details of a failed transfer
    std::filesystem::path ideiglenes;  // the checked file, when Rendben
    std::string alairas;               // its signature, when Rendben
    bool rendben() const { return eredmeny == Eredmeny::Rendben; }
    // What went wrong, as a clause for a message ("a letöltés megszakadt: ...").
    std::string ok() const;
};

// Downloads `fajl` and `fajl` + ".sig" into `konyvtar` (a hidden temporary
// name) and checks them. On success the caller installs the file
// (telepites) or removes it; on failure nothing is left behind.
Csomag alairt_letoltes(Kapcsolat& k, const std::string& fajl, const std::filesystem::path& konyvtar,
                       const NyilvanosKulcs& kulcs, const Haladas& haladas = {});

// Puts the checked file `uj` in place of `cel` by one rename (made
// executable first). When `elozo` is given and `cel` exists, the installed
// file is kept under that name first.
void telepites(const std::filesystem::path& uj, const std::filesystem::path& cel,
               const std::filesystem::path& elozo = {});

}  // namespace ber::updater
