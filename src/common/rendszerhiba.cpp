/*
 * Turns errno values, error codes and exceptions into Hungarian text. An exception is recognised
 * by its dynamic type and reduced to its error code, and the code is reduced to a number that the
 * switch translates. The translated texts have no final stop, because the callers place them
 * inside sentences that supply it. Nothing is kept between calls.
 */
#include "common/rendszerhiba.hpp"

#include <cerrno>

namespace ber {

std::string rendszerhiba(int e) {
    switch (e) {
        case 0: return "ismeretlen hiba";
        case ENOENT: return "Nincs ilyen fájl vagy könyvtár";
        case EACCES: return "Hozzáférés megtagadva";
        case EPERM: return "A művelet nem engedélyezett";
        case EISDIR: return "Ez egy könyvtár";
        case ENOTDIR: return "Nem könyvtár";
        case EEXIST: return "A fájl már létezik";
        case ENOSPC: return "betelt a lemez";
#ifdef EDQUOT
        case EDQUOT: return "betelt a lemez (elfogyott a felhasználónak jutó hely)";
#endif
        case EROFS: return "Csak olvasható fájlrendszer";
        case ENOTEMPTY: return "A könyvtár nem üres";
        case EBUSY: return "Az erőforrás foglalt";
        case EIO: return "Be- és kiviteli hiba (a lemez vagy az adathordozó hibás lehet)";
        // A process out of descriptors and a whole system out of them share one text.
        case EMFILE:
        case ENFILE: return "Túl sok megnyitott fájl";
        case ENAMETOOLONG: return "Túl hosszú fájlnév";
        case ELOOP: return "Túl sok szimbolikus hivatkozás (vagy a név egy hivatkozás)";
        case EXDEV: return "A fájl nem helyezhető át másik fájlrendszerre";
        case EFBIG: return "A fájl túl nagy";
        case ETXTBSY: return "A fájlt egy futó program használja";
        case EINVAL: return "Érvénytelen argumentum";
        case ENOMEM: return "Elfogyott a memória";
        case EAGAIN: return "Az erőforrás átmenetileg nem érhető el";
        case EINTR: return "A műveletet megszakították";
        case EBADF: return "Hibás fájlleíró";
        case ESPIPE: return "A fájlban nem lehet pozícionálni";
        case EPIPE: return "A kapcsolat megszakadt (megszakadt cső)";
        case ENODEV: return "Nincs ilyen eszköz";
        case ENXIO: return "Nincs ilyen eszköz vagy cím";
        case ETIMEDOUT: return "Időtúllépés";
        case ECONNREFUSED: return "A kapcsolatot a másik fél elutasította";
        case ENOTSUP: return "A művelet nem támogatott";
        default: return "rendszerhiba " + std::to_string(e);
    }
}

std::string rendszerhiba(const std::error_code& ec) {
    // Only in these two categories can the value be read as an errno number; the same number in
    // another category, such as iostream, means something else.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return rendszerhiba(ec.value());
    return ec.message();
}

std::string rendszerhiba(const std::filesystem::filesystem_error& e) {
    std::string ut;
    if (!e.path1().empty()) ut = e.path1().string();
    // With two paths, as in a failed rename, the text reads "a → b"; a second path alone stands
    // without the arrow.
    if (!e.path2().empty()) ut += (ut.empty() ? "" : " → ") + e.path2().string();
    const std::string ok = rendszerhiba(e.code());
    if (ut.empty()) return "Fájlművelet nem sikerült: " + ok + ".";
    return "A(z) " + ut + " elérése nem sikerült: " + ok + ".";
}

std::string hiba_szoveg(const std::exception& e) {
    // filesystem_error derives from system_error, so it must be tested first; in the other order
    // its paths would be lost.
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) return rendszerhiba(*f);
    if (const auto* s = dynamic_cast<const std::system_error*>(&e)) return "Rendszerhiba: " + rendszerhiba(s->code()) + ".";
    return e.what();
}

}  // namespace ber
