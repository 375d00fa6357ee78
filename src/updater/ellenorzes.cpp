/*
 * Asks the server for its version, fetches the updater if it is missing beside the program, and
 * loads the change list only when the server's version is newer. One connection serves all the
 * requests. Failures end up in the result's fields: no contact returns early, and a failed updater
 * download does not stop the version comparison.
 */
#include "updater/ellenorzes.hpp"

#include "store/file_io.hpp"
#include "updater/csomag.hpp"
#include "updater/frissites.hpp"
#include "updater/kapcsolat.hpp"
#include "updater/verzio.hpp"

namespace ber::updater {

namespace fs = std::filesystem;

bool Ellenorzes::uj_verzio() const { return !szerver.empty() && verzio_hasonlitas(szerver, helyi) > 0; }

Ellenorzes ujverzioell(const Beallitasok& b, const Konyvtarak& k, const NyilvanosKulcs& kulcs) {
    Ellenorzes e;
    e.helyi = helyi_verzio(k);
    Kapcsolat kapcsolat(b);
    std::string tartalom;
    const Atvitel ver = kapcsolat.szoveg(kVerzioFajl, tartalom, 4096);
    // Only a failed connection ends the check. If the version file is merely missing, the server
    // has still answered and the updater can be fetched.
    if (ver.eredmeny == Atvitel::Eredmeny::NincsKapcsolat) return e;
    e.kapcsolat = true;

    std::error_code ec;
    const fs::path frissito = k.program / b.frissito_fajl;
    if (!fs::exists(frissito, ec)) {
        Csomag cs = alairt_letoltes(kapcsolat, b.frissito_fajl, k.program, kulcs);
        if (cs.rendben()) {
            try {
                telepites(cs.ideiglenes, frissito);
                e.frissito = "A frissítő program letöltve: " + store::display_path(frissito);
            } catch (const std::exception& x) {
                // After a successful download the temporary file belongs to this function, so a
                // failed installation has to remove it here.
                fs::remove(cs.ideiglenes, ec);
                e.frissito = std::string("A frissítő program nem telepíthető: ") + x.what();
                e.frissito_hibas = true;
            }
        } else {
            e.frissito = "A frissítő program letöltése nem sikerült: " + cs.ok();
            e.frissito_hibas = true;
        }
    }

    // An unreadable version stays empty, which uj_verzio treats as nothing new, so the change list
    // is not requested.
    if (ver.rendben()) e.szerver = verzio_szovegbol(tartalom);
    if (e.uj_verzio()) {
        std::string v;
        if (kapcsolat.szoveg(kValtozasFajl, v).rendben()) e.valtozasok = valtozas_sorok(v);
    }
    return e;
}

std::string frissites_kerdes_szovege(const std::vector<std::string>& valtozasok) {
    std::string s = "A programhoz új frissítés található\r\nVáltozás(ok)\r\n";
    // Each change is indented by three spaces; with an empty list the heading is followed directly
    // by the blank line and the question.
    for (const auto& sor : valtozasok) s += "   " + sor + "\r\n";
    return s + "\r\nFrissíti most?";
}

}  // namespace ber::updater
