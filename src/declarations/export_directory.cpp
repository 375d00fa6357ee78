/*
 * Builds the export file names, checks the target directory, then writes into it and clears it. An
 * ExportDirectory is obtained through open, so writing and clearing start from a directory that
 * passed the checks at that moment. The XML and line writers turn a document into bytes and share
 * one write path, where a failure becomes a Refusal; clearing reports its troubles as warnings
 * instead and carries on. It recognises lower-cased forms of the monthly names built here, so the
 * two must change together.
 */
#include "declarations/export_directory.hpp"

#include <system_error>

#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/xml_import.hpp"
#include "store/file_io.hpp"

namespace ber::declarations {

namespace fs = std::filesystem;

namespace {

std::string person_file_name(std::string_view prefix, std::string_view adojel, std::string_view nev,
                             std::string_view urlap) {
    if (!tiz_jegyu_adojel(adojel))
        throw Refusal(std::string(nev) + " adóazonosító jele („" + std::string(adojel) +
                      "”) nem tíz számjegyből áll, ezért a(z) " + std::string(urlap) + " fájlja nem készül el.",
                      "adojel");
    return std::string(prefix) + trim(adojel) + ".imp";
}

// The range is half open and an empty one fails, so a missing number is not accepted as one.
// Callers keep `to` within the string.
bool all_digits_between(std::string_view s, std::size_t from, std::size_t to) {
    if (to <= from) return false;
    for (std::size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// One of the files a monthly export leaves behind (lower-cased name).
bool monthly_result(const std::string& n, const std::string& yy) {
    if (n == "nav" + yy + "08.xml" || n == yy + "08a.imp") return true;
    if (starts_with(n, "08m") && n.size() >= 7 && n.ends_with(".imp")) return true;
    // For year 26 the prefix is "m2658_", six characters: "m2658_12.xml" leaves "12" at positions
    // 6 and 7 and matches, while "m2658_.xml" leaves an empty range and stays.
    const std::string m58 = "m" + yy + "58_";
    return starts_with(n, m58) && n.ends_with(".xml") && all_digits_between(n, m58.size(), n.size() - 4);
}

}  // namespace

bool tiz_jegyu_adojel(std::string_view adojel) {
    const std::string a = trim(adojel);
    return a.size() == 10 && all_digits_between(a, 0, 10);
}

std::string nav08_fajlnev(std::string_view ev_rovid) { return "NAV" + std::string(ev_rovid) + "08.xml"; }

std::string nav58_fajlnev(std::string_view ev_rovid, int sorszam) {
    return "M" + std::string(ev_rovid) + "58_" + std::to_string(sorszam) + ".xml";
}

std::string adatlap_fajlnev(std::string_view adojel, std::string_view nev) {
    return person_file_name("adatlap_", adojel, nev, "adatlap");
}
std::string m30_fajlnev(std::string_view adojel, std::string_view nev) {
    return person_file_name("m30_", adojel, nev, "M30 igazolás");
}
std::string t1041_fajlnev(std::string_view adojel, std::string_view nev) {
    return person_file_name("T1041_", adojel, nev, "T1041 bejelentő");
}
std::string t1042e_fajlnev(std::string_view adojel, std::string_view nev) {
    return person_file_name("T1042E_", adojel, nev, "T1042E bejelentő");
}

ExportDirectory ExportDirectory::open(const std::string& nav_export_konyvtar) {
    const std::string t = trim(nav_export_konyvtar);
    if (t.empty())
        throw Refusal(" A megadott NAV könyvtár nem létezik: nincs megadva (NAV export könyvtár).", "NAV export");
    const fs::path dir(t);
    // With an error code a path that cannot be queried gives false instead of a filesystem
    // exception, and so ends in the same refusal as a missing one.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw Refusal(" A megadott NAV könyvtár nem létezik: " + store::display_path(dir), "NAV export");
    if (!store::is_writable(dir))
        throw Refusal(" A megadott NAV könyvtár nem írható: " + store::display_path(dir), "NAV export");
    return ExportDirectory(dir);
}

fs::path ExportDirectory::write(const std::string& file_name, const std::string& bytes) const {
    const fs::path target = store::inside_folder(dir_, file_name, "bevallás");
    std::error_code ec;
    // On POSIX systems a rename needs rights on the directory, not on the file it replaces, so
    // without this check a read-only target would be overwritten.
    if (fs::exists(target, ec) && !store::is_writable(target))
        throw Refusal("A(z) " + store::display_path(target) + " fájl írásvédett, ezért nem írható felül.");
    try {
        store::atomic_write_file(target, bytes);
    } catch (const store::IoError& e) {
        throw Refusal(e.what());
    }
    return target;
}

fs::path ExportDirectory::write_xml(const std::string& file_name, const XmlImport& doc) const {
    return write(file_name, xml_bytes(doc));
}

fs::path ExportDirectory::write_imp(const std::string& file_name, const ImpFajl& doc) const {
    return write(file_name, imp_bytes(doc));
}

int ExportDirectory::clean_before_monthly_export(std::string_view ev_rovid, Messenger& msg) const {
    const std::string yy = ascii_lower(ev_rovid);
    // Names are collected first and deleted afterwards, because removing entries during the
    // iteration leaves it unspecified what the iterator still sees.
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code st_ec;
        const auto st = it->symlink_status(st_ec);
        // The entry itself is judged, not what a link points to: directories with a matching name
        // are passed over, and a link is removed without touching its target.
        if (st_ec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        if (monthly_result(ascii_lower(it->path().filename().string()), yy)) doomed.push_back(it->path());
    }
    if (ec) msg.warning("A(z) " + store::display_path(dir_) + " könyvtár nem olvasható végig, a korábbi "
                        "bevallásfájlok egy része megmaradhatott: " + rendszerhiba(ec));
    int n = 0;
    for (const auto& p : doomed) {
        std::error_code st_ec;
        // Only regular files are tested, since a link's writability would be that of its target.
        if (fs::is_regular_file(fs::symlink_status(p, st_ec)) && !store::is_writable(p)) {
            msg.warning("A(z) " + store::display_path(p) + " fájl írásvédett, ezért nem törölhető; a korábbi "
                        "bevallás megmarad mellette.");
            continue;
        }
        std::error_code rm;
        // A file that vanished in the meantime gives false without an error, so it is neither
        // counted nor reported.
        if (fs::remove(p, rm)) {
            ++n;
        } else if (rm) {
            msg.warning("A(z) " + store::display_path(p) + " fájl nem törölhető: " + rendszerhiba(rm));
        }
    }
    if (n > 0) store::sync_directory(dir_);
    return n;
}

}  // namespace ber::declarations
