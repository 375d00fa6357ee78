/*
 * Fetches a signed file in a fixed order: signature, announced size, content, then the size and
 * signature checks on what arrived. The first failure ends the run with a result code and details,
 * and the temporary file is deleted on the way out. Success hands that file to the caller, who
 * passes it to the installing function, which can keep the old program under a second name before
 * the final rename.
 */
#include "updater/csomag.hpp"

#include <unistd.h>

#include <system_error>

namespace ber::updater {

namespace fs = std::filesystem;

namespace {

// Megszakadt leaves the switch by break and shares the final return, which also gives the function
// a value after the switch.
Csomag::Eredmeny csomag_eredmeny(Atvitel::Eredmeny e) {
    switch (e) {
        case Atvitel::Eredmeny::Rendben:
            return Csomag::Eredmeny::Rendben;
        case Atvitel::Eredmeny::NincsKapcsolat:
            return Csomag::Eredmeny::NincsKapcsolat;
        case Atvitel::Eredmeny::NincsFajl:
            return Csomag::Eredmeny::NincsFajl;
        case Atvitel::Eredmeny::Megszakadt:
            break;
    }
    return Csomag::Eredmeny::Megszakadt;
}

// Removes the temporary file unless it is handed on.
struct IdeiglenesFajl {
    fs::path p;
    bool atadva = false;
    // Runs on every return and on exceptions. The error code overload keeps a failed or needless
    // removal from throwing out of the destructor.
    ~IdeiglenesFajl() {
        std::error_code ec;
        if (!atadva && !p.empty()) fs::remove(p, ec);
    }
};

}  // namespace

std::string Csomag::ok() const {
    switch (eredmeny) {
        case Eredmeny::Rendben:
            return "rendben";
        case Eredmeny::NincsKapcsolat:
            return "nem sikerült a szerverhez kapcsolódni (" + hiba + ")";
        case Eredmeny::NincsFajl:
            return "a fájl nincs a szerveren (" + hiba + ")";
        case Eredmeny::NincsAlairas:
            return "a fájl aláírása nincs a szerveren";
        case Eredmeny::Megszakadt:
            return "a letöltés megszakadt (" + hiba + ")";
        case Eredmeny::HibasMeret:
            return "a letöltött fájl mérete eltér a szerveren lévőétől (" + hiba + ")";
        case Eredmeny::HibasAlairas:
            return "a letöltött fájl aláírása hibás";
    }
    return {};
}

Csomag alairt_letoltes(Kapcsolat& k, const std::string& fajl, const fs::path& konyvtar, const NyilvanosKulcs& kulcs,
                       const Haladas& haladas) {
    Csomag cs;
    // The signature first: without one the program itself is not worth
    // fetching.
    std::string sig;
    if (const Atvitel a = k.szoveg(fajl + kAlairasUtotag, sig, 4096); !a.rendben()) {
        // A missing ".sig" gets its own result, because here NincsFajl would wrongly say that the
        // program itself is absent. Other failures keep their meaning.
        cs.eredmeny = a.eredmeny == Atvitel::Eredmeny::NincsFajl ? Csomag::Eredmeny::NincsAlairas
                                                                 : csomag_eredmeny(a.eredmeny);
        cs.hiba = a.hiba;
        return cs;
    }
    // A negative size means unknown: if it is still -1 after the call, the size comparison below
    // is skipped and the signature decides alone.
    std::int64_t meret = -1;
    if (const Atvitel a = k.meret(fajl, meret); !a.rendben()) {
        cs.eredmeny = csomag_eredmeny(a.eredmeny);
        cs.hiba = a.hiba;
        return cs;
    }
    // The process id keeps two running programs from writing to the same temporary name. The file
    // lies in the destination directory, so the later rename stays within one file system.
    IdeiglenesFajl tmp{konyvtar / ("." + fajl + ".letoltes-" + std::to_string(::getpid()))};
    if (const Atvitel a = k.letoltes(fajl, tmp.p, haladas); !a.rendben()) {
        cs.eredmeny = csomag_eredmeny(a.eredmeny);
        cs.hiba = a.hiba;
        return cs;
    }
    std::error_code ec;
    const auto kapott = fs::file_size(tmp.p, ec);
    if (ec || (meret >= 0 && static_cast<std::int64_t>(kapott) != meret)) {
        cs.eredmeny = Csomag::Eredmeny::HibasMeret;
        // When the size cannot be read, the message reports 0 bytes, since file_size returns no
        // usable number then.
        cs.hiba = std::to_string(ec ? 0 : kapott) + " bájt a " + std::to_string(meret) + " helyett";
        return cs;
    }
    if (!fajl_alairas_ervenyes(tmp.p, sig, kulcs)) {
        cs.eredmeny = Csomag::Eredmeny::HibasAlairas;
        return cs;
    }
    // From here the destructor leaves the file alone and the caller must install or remove it.
    tmp.atadva = true;
    cs.ideiglenes = tmp.p;
    cs.alairas = std::move(sig);
    return cs;
}

void telepites(const fs::path& uj, const fs::path& cel, const fs::path& elozo) {
    using fs::perms;
    // Replaces the mode with rwxr-xr-x. It is done before the rename so that the program is
    // executable from the moment it appears under its final name.
    fs::permissions(uj, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                            perms::others_exec);
    std::error_code ec;
    if (!elozo.empty() && fs::exists(cel, ec)) {
        // A hard link cannot be made over an existing name, so the previous backup goes first; its
        // absence is no error.
        fs::remove(elozo, ec);
        // A second name for the installed file: it stays whole under the
        // old name until the rename below replaces that name in one step.
        fs::create_hard_link(cel, elozo, ec);
        // For file systems without hard links. A failed copy throws before the rename, so the
        // installed file is still in place.
        if (ec) fs::copy_file(cel, elozo, fs::copy_options::overwrite_existing);
    }
    fs::rename(uj, cel);
}

}  // namespace ber::updater
