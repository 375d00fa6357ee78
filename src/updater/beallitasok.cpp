/*
 * Reads the update connection from the working directory's ini file over built-in defaults, joins
 * server, folder and file name into an address, and keeps the installed version in a one-line file
 * beside the program. Reading the version falls back to a fixed value instead of failing, while
 * writing it throws.
 */
#include "updater/beallitasok.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"
#include "updater/verzio.hpp"

namespace ber::updater {

namespace fs = std::filesystem;

// Slashes at the joints are normalised: "host//", "/a/b/" and "f" give "host/a/b/f". An empty
// folder adds no slash of its own.
std::string Beallitasok::url(const std::string& fajl) const {
    std::string u = szerver;
    while (!u.empty() && u.back() == '/') u.pop_back();
    std::string m = mappa;
    while (!m.empty() && m.front() == '/') m.erase(0, 1);
    while (!m.empty() && m.back() == '/') m.pop_back();
    if (!m.empty()) u += "/" + m;
    return u + "/" + fajl;
}

Beallitasok beallitasok_beolvasasa(const fs::path& munka_konyvtar) {
    Beallitasok b;
    const shell::IniFile ini(store::resolve_case_insensitive(munka_konyvtar, shell::cfg::kIniFileName));
    const shell::IniKep kep(ini);
    auto ertek = [&](const char* kulcs, std::string& cel) {
        const std::string v = trim(kep.ini_beolvas(kFrissitesSzakasz, kulcs));
        // A missing key and a blank value are treated alike, so "mappa=" keeps the default folder
        // and does not clear it.
        if (!v.empty()) cel = v;
    };
    ertek("szerver", b.szerver);
    ertek("mappa", b.mappa);
    ertek("felhasználó", b.felhasznalo);
    ertek("jelszó", b.jelszo);
    ertek("tanúsítvány", b.tanusitvany);
    ertek("program", b.program_fajl);
    ertek("frissítő", b.frissito_fajl);
    ertek("évnyitó", b.evnyito_fajl);
    const std::string ind = trim(kep.ini_beolvas(kFrissitesSzakasz, "indításkor"));
    // Only the first character counts for a no: "N", "n" and "Nem" switch the check off, as does
    // exactly "0". Other text switches it on.
    if (!ind.empty()) b.indulaskor = !(ind[0] == 'N' || ind[0] == 'n' || ind == "0");
    return b;
}

std::string helyi_verzio(const Konyvtarak& k) {
    std::ifstream f(k.program / kVerzioFajl, std::ios::binary);
    if (!f) return kNincsVerzio;
    std::string sor;
    std::getline(f, sor);
    const std::string v = verzio_szovegbol(sor);
    return v.empty() ? std::string(kNincsVerzio) : v;
}

void helyi_verzio_irasa(const Konyvtarak& k, const std::string& verzio) {
    const fs::path cel = k.program / kVerzioFajl;
    const fs::path tmp = k.program / (std::string(kVerzioFajl) + ".uj");
    {
        // The inner block closes the stream before the rename, so the finished file is what takes
        // the final name.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << verzio << "\r\n";
        f.flush();
        if (!f) throw std::runtime_error("A verziófájl nem írható: " + store::display_path(tmp));
    }
    fs::rename(tmp, cel);
}

}  // namespace ber::updater
