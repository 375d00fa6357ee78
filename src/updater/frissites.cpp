/*
 * Carries out one update from closing the main program to starting it again, and splits the change
 * list into lines for display. The steps run strictly in sequence, and each one that fails reports
 * through the messenger and returns its own end code. Nothing installed is replaced until the user
 * has agreed and the download has passed its checks. The version file is written last, after the
 * new program is in place.
 */
#include "updater/frissites.hpp"

#include <fstream>

#include "common/text.hpp"
#include "store/file_io.hpp"
#include "updater/csomag.hpp"
#include "updater/verzio.hpp"

namespace ber::updater {

namespace fs = std::filesystem;

namespace {

// Tells UTF-8 from code page 1250 by the pattern of lead and continuation bytes. A sequence cut
// off at the end of the text is not accepted.
bool ervenyes_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes to follow: 0xC3 >> 5 is 6, so one; 0xE2 >> 4 is 14, so
        // two; 0xF0 >> 3 is 30, so three. A byte such as 0x81 cannot start a character and gives
        // -1.
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) return false;
        // Continuation bytes have 10 as their top bits. In code page 1250 "Év" is 0xC9 0x76: the
        // first byte asks for one continuation, but 0x76 >> 6 is 1, so the text is taken as code
        // page 1250.
        for (int k = 1; k <= n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

std::vector<std::string> valtozas_sorok(const std::string& tartalom) {
    const std::string szoveg = ervenyes_utf8(tartalom) ? tartalom : cp1250_to_utf8(tartalom);
    std::vector<std::string> sorok;
    std::size_t i = 0;
    // The bound includes the end of the text so that a last line without a newline is kept.
    // "a\r\nb\n" gives "a", "b" and an empty line, which the trimming below drops; empty text ends
    // as an empty list. Blank lines between others stay.
    while (i <= szoveg.size()) {
        std::size_t p = szoveg.find('\n', i);
        if (p == std::string::npos) p = szoveg.size();
        std::string sor = szoveg.substr(i, p - i);
        if (!sor.empty() && sor.back() == '\r') sor.pop_back();
        sorok.push_back(std::move(sor));
        i = p + 1;
    }
    while (!sorok.empty() && trim(sorok.back()).empty()) sorok.pop_back();
    return sorok;
}

FrissitesVege frissites(const Frissites& f, FrissitesFelulet& felulet, Messenger& msg) {
    const Konyvtarak& k = f.konyvtarak;
    const fs::path program = k.program / f.beallitasok.program_fajl;
    // Shared by the exits that follow a successful close. A missing callback means no restart, and
    // a failed start only adds a warning without changing the result.
    auto ujrainditas = [&] {
        if (f.program_inditasa && !f.program_inditasa())
            msg.warning("A bérprogram nem indítható el: " + store::display_path(program));
    };

    felulet.allapot("Program frissítés");
    const std::string helyi = helyi_verzio(k);

    // The main program is replaced only while it is not running.
    if (f.program_bezarasa && !f.program_bezarasa()) {
        msg.warning("A bérprogram ebben a munkakönyvtárban még fut, és nem zárult be (például mentetlen "
                    "módosítás miatt). Zárja be, majd indítsa újra a frissítést. A program nem frissült.");
        // Returns without ujrainditas, because the program is still running and a second copy
        // would be started.
        return FrissitesVege::ProgramFut;
    }

    Kapcsolat kapcsolat(f.beallitasok);
    std::string ver_tartalom;
    const Atvitel ver = kapcsolat.szoveg(kVerzioFajl, ver_tartalom, 4096);
    // Other failures, such as a missing version file, go on and end as NincsVerzio through the
    // empty version below.
    if (ver.eredmeny == Atvitel::Eredmeny::NincsKapcsolat) {
        // When the connection was given up for lack of encryption, its own text is shown, since
        // the general message would hide the cause.
        msg.warning(ver.titkositas_nelkul ? ver.hiba : std::string("Nem sikerült a szerverhez kapcsolódni"));
        ujrainditas();
        return FrissitesVege::NincsKapcsolat;
    }
    std::string valtozas_tartalom;
    if (kapcsolat.szoveg(kValtozasFajl, valtozas_tartalom).rendben()) {
        std::ofstream vf(k.program / kValtozasFajl, std::ios::binary | std::ios::trunc);
        vf << valtozas_tartalom;
    } else {
        // Whatever part of the list arrived before the failure is dropped, so the window does not
        // show a fragment.
        valtozas_tartalom.clear();
    }
    const std::string szerver = ver.rendben() ? verzio_szovegbol(ver_tartalom) : std::string();
    felulet.haladas(0, 0);
    if (szerver.empty()) {
        // No information is no update.
        msg.warning("A frissítő szerveren nem található olvasható verziófájl (" + std::string(kVerzioFajl) +
                    "), ezért nincs mit letölteni. A program nem frissült.");
        ujrainditas();
        return FrissitesVege::NincsVerzio;
    }
    // False for an equal or older server version too; the question then offers to install again.
    const bool ujabb = verzio_hasonlitas(szerver, helyi) > 0;
    // The tax number is required only for a newer version, so reinstalling works without it. Fewer
    // than 6 bytes counts as not given.
    if (ujabb && f.adoszam.size() < 6) {
        msg.warning("Új verzió (" + szerver +
                    ") érhető el, de a frissítést a bérprogramból kell indítani (Egyéb/Program frissítés), "
                    "a vállalkozás adószámával. A program nem frissült.");
        ujrainditas();
        return FrissitesVege::NincsAdoszam;
    }

    felulet.valtozasok(valtozas_sorok(valtozas_tartalom));
    felulet.allapot("Várakozás a válaszra");
    const std::string kerdes = ujabb ? "Frissítés " + szerver + " verzióra"
                                     : "Ön a legújabb verziót használja\n\r Frissíti újra ezt a verziót";
    if (!msg.ask("Program frissítés", kerdes)) {
        msg.info("A program nem frissült.");
        ujrainditas();
        return FrissitesVege::NemKert;
    }

    felulet.allapot("Frissítés letöltése");
    // Downloading into the program's own directory lets telepites finish with a plain rename.
    Csomag cs = alairt_letoltes(kapcsolat, f.beallitasok.program_fajl, k.program, f.kulcs,
                                [&](std::int64_t kesz, std::int64_t osszes) { felulet.haladas(kesz, osszes); });
    if (!cs.rendben()) {
        // Both signature results get one message that stresses the refusal; the remaining ones are
        // explained by cs.ok().
        if (cs.eredmeny == Csomag::Eredmeny::HibasAlairas || cs.eredmeny == Csomag::Eredmeny::NincsAlairas)
            msg.warning("A letöltött program aláírása hibás vagy hiányzik, ezért nem telepítettem. A telepített "
                        "program változatlan maradt.");
        else
            msg.warning("A frissítés letöltése nem sikerült: " + cs.ok() +
                        ". A telepített program változatlan maradt.");
        felulet.allapot("A program nem frissült");
        ujrainditas();
        return FrissitesVege::HibasLetoltes;
    }
    // The suffix is added to the whole name, extension included: "ber.exe" becomes "ber.exe.bak".
    const fs::path elozo = program.string() + kElozoProgramUtotag;
    try {
        telepites(cs.ideiglenes, program, elozo);
        // Must follow telepites. If the version were recorded first and the installation then
        // failed, the next check would find nothing newer and stop offering the update.
        helyi_verzio_irasa(k, szerver);
    } catch (const std::exception& e) {
        std::error_code ec;
        // If telepites failed, the downloaded file is still under its temporary name. If it
        // succeeded, that name is gone and the removal does nothing.
        fs::remove(cs.ideiglenes, ec);
        msg.warning(std::string("Az új program nem telepíthető: ") + e.what() +
                    ". A telepített program változatlan maradt.");
        ujrainditas();
        return FrissitesVege::HibasLetoltes;
    }
    felulet.allapot("A frissítés kész");
    msg.info("A program frissítése megtörtént: " + szerver + " verzió. Az előző program megmaradt: " +
             store::display_path(elozo));
    ujrainditas();
    return FrissitesVege::Frissitve;
}

}  // namespace ber::updater
