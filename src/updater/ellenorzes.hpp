#pragma once
// The main program's new-version check at start: the installed version
// against the server's, the change list of a newer one, and the updater
// itself fetched (signed) when it is missing beside the main program. It
// only reads and asks nothing: the window asks the question.
#include <string>
#include <vector>

#include "updater/alairas.hpp"
#include "updater/beallitasok.hpp"

namespace ber::updater {

struct Ellenorzes {
    bool kapcsolat = false;  // the server answered
    std::string helyi;       // installed version
    std::string szerver;     // the server's version; empty when it gave none that can be read
    std::vector<std::string> valtozasok;
    std::string frissito;    // what happened to a missing updater (a message), empty when nothing
    bool frissito_hibas = false;  // it could not be fetched or installed
    // Only a readable, newer server version is worth a question.
    bool uj_verzio() const;
};

// Runs blocking with the settings' timeouts; the main program runs it
// beside its window.
Ellenorzes ujverzioell(const Beallitasok& b, const Konyvtarak& k, const NyilvanosKulcs& kulcs);

// The question of an update found at start, with the change list.
std::string frissites_kerdes_szovege(const std::vector<std::string>& valtozasok);

}  // namespace ber::updater
