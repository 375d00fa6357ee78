/*
 * Runs the year opening in two calls: one downloads the signed program, a later one starts it. The
 * state between them is the program file in the working directory with its signature file beside
 * it; nothing else is remembered. Each call first compares the installed version with the
 * server's, then starts a program that is already there, and downloads only when there is none.
 * Outcomes other than a start are told to the user through `msg`.
 */
#include "maintenance/evnyitas.hpp"

#include <fstream>
#include <iterator>

#include "store/file_io.hpp"
#include "updater/csomag.hpp"
#include "updater/kapcsolat.hpp"
#include "updater/verzio.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;
using namespace ber::updater;

namespace {

// Removes the program and its signature together, so that the next call finds nothing and
// downloads both. The error_code forms do not throw when a file is absent.
void evnyito_torlese(const fs::path& program) {
    std::error_code ec;
    fs::remove(program, ec);
    fs::remove(program.string() + kAlairasUtotag, ec);
}

// A file that cannot be opened reads as empty, so a missing signature reaches the check as an
// empty one.
std::string evnyito_fajl_tartalma(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

EvnyitasVege evnyitas(const Evnyitas& e, Messenger& msg) {
    // The program lives in the working directory, where it was downloaded,
    // and is deleted there too.
    const fs::path program = e.konyvtarak.munka / e.beallitasok.evnyito_fajl;
    const std::string helyi = helyi_verzio(e.konyvtarak);
    Kapcsolat kapcsolat(e.beallitasok);
    std::string tartalom;
    const Atvitel ver = kapcsolat.szoveg(kVerzioFajl, tartalom, 4096);
    const std::string szerver = ver.rendben() ? verzio_szovegbol(tartalom) : std::string();
    // The comparison needs a server version. Without one it is skipped, which lets a program
    // downloaded earlier start without a connection.
    if (!szerver.empty() && verzio_hasonlitas(helyi, szerver) < 0) {
        msg.warning("Évnyitás előtt, frissitsen a legújabb verzióra");
        evnyito_torlese(program);
        return EvnyitasVege::FrissitesKell;
    }

    std::error_code ec;
    // An empty file counts as not downloaded. `!ec` comes last because file_size returns a huge
    // value on failure, which would pass the size test.
    if (fs::is_regular_file(program, ec) && fs::file_size(program, ec) > 0 && !ec) {
        // Checked again before every start: the file may have been changed
        // since it was downloaded.
        if (!fajl_alairas_ervenyes(program, evnyito_fajl_tartalma(program.string() + kAlairasUtotag), e.kulcs)) {
            evnyito_torlese(program);
            msg.warning("Az évnyitó program (" + store::display_path(program) +
                        ") aláírása hibás vagy hiányzik, ezért nem indítom el, és töröltem. A menüpont "
                        "újra letölti.");
            return EvnyitasVege::HibasAlairas;
        }
        // An empty `inditas` counts as a failed start. The file stays in place then, so the next
        // call tries again.
        if (e.inditas && e.inditas(program, {e.adoszam})) return EvnyitasVege::Elinditva;
        msg.warning("Az évnyitó program nem indítható el: " + store::display_path(program));
        return EvnyitasVege::NemIndult;
    }

    // Only a lost connection ends here; other failures of the version request go on to the
    // download, which reports its own result.
    if (ver.eredmeny == Atvitel::Eredmeny::NincsKapcsolat) {
        msg.warning(ver.titkositas_nelkul ? ver.hiba : std::string("Évnyitás még nem elérhető"));
        return EvnyitasVege::NemElerheto;
    }
    Csomag cs = alairt_letoltes(kapcsolat, e.beallitasok.evnyito_fajl, e.konyvtarak.munka, e.kulcs);
    switch (cs.eredmeny) {
        case Csomag::Eredmeny::Rendben:
            break;
        case Csomag::Eredmeny::NincsKapcsolat:
        case Csomag::Eredmeny::NincsFajl:
            msg.warning("Évnyitás még nem elérhető");
            return EvnyitasVege::NemElerheto;
        case Csomag::Eredmeny::NincsAlairas:
        case Csomag::Eredmeny::HibasAlairas:
            msg.warning("Az évnyitó program aláírása hibás vagy hiányzik, ezért nem mentettem el.");
            return EvnyitasVege::HibasAlairas;
        case Csomag::Eredmeny::Megszakadt:
        case Csomag::Eredmeny::HibasMeret:
            msg.warning("Évnyitás letöltése nem sikerült");
            return EvnyitasVege::HibasLetoltes;
    }
    try {
        {
            // The signature is written before the program is put in place, because the program's
            // presence is what the next call goes by. If the second step fails, a signature alone
            // is left, and the next download overwrites it.
            std::ofstream sig(program.string() + kAlairasUtotag, std::ios::binary | std::ios::trunc);
            sig << cs.alairas;
            // Buffered data may fail to reach the disk only now, so the stream is tested after the
            // flush. The inner block closes the file before the program is installed.
            if (!sig.flush()) throw std::runtime_error("az aláírás nem menthető");
        }
        telepites(cs.ideiglenes, program);
    } catch (const std::exception&) {
        fs::remove(cs.ideiglenes, ec);
        msg.warning("Évnyitás letöltése nem sikerült");
        return EvnyitasVege::HibasLetoltes;
    }
    msg.info("Évnyitás letöltve.\r\nHa a menüpontot még egyszer elindítja, megtörténik az évnyitás");
    return EvnyitasVege::Letoltve;
}

}  // namespace ber::maintenance
