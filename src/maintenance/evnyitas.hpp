#pragma once
// "2027 évnyitás": the maker's year-opening program for the next year. It
// is fetched (signed) into the working directory on the first call and
// started with the employer's tax number on the next one, but only while
// the installed main program is the newest.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "updater/alairas.hpp"
#include "updater/beallitasok.hpp"

namespace ber::maintenance {

struct Evnyitas {
    updater::Beallitasok beallitasok;
    updater::Konyvtarak konyvtarak;
    updater::NyilvanosKulcs kulcs{};
    std::string adoszam;  // ceg_adoszam
    // Starts a program with its arguments (never through a shell); false
    // when it cannot be started.
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> inditas;
};

enum class EvnyitasVege {
    FrissitesKell,   // the server has a newer main program
    Elinditva,
    Letoltve,        // downloaded and checked; the next call starts it
    NemElerheto,     // no connection, or not on the server yet
    HibasLetoltes,   // broken off or of the wrong size
    HibasAlairas,    // a downloaded or stored program whose signature fails
    NemIndult,
};

EvnyitasVege evnyitas(const Evnyitas& e, Messenger& msg);

}  // namespace ber::maintenance
