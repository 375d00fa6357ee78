/*
 * Packs an employer's data files into a ZIP archive and puts it under a free name only after
 * reading it back gives the same entries as were written. A backup starts with biztonsagi_mentes:
 * it checks that the employer is open for writing, gathers the sources, and archiv_irasa writes,
 * verifies and renames. adatmentes adds a second copy, whose failure is only recorded in the
 * result, and automatikus_mentes runs that when no recent archive is found. Nothing is kept
 * between calls; the archive names themselves carry the dates, so archiv_nev and archiv_datuma
 * must stay in step.
 */
#include "maintenance/mentes.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "store/data_dir.hpp"
#include "store/rename_no_replace.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;

namespace {

// The remainder keeps the last two digits, so the year 2026 gives "26" and the month 3 gives "03".
std::string ketjegyu(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

// A name for the archive while it is written: beside its final place, new
// and unpredictable, so that it never meets another file.
fs::path ideiglenes(const fs::path& mappa, const std::string& nev) {
    std::random_device rd;
    // The shape "~ment260315.zip-4711.tmp" is what regi_ideiglenesek_torlese looks for; change the
    // two together, or leftovers stay for good. The leading "~" also keeps the file out of the
    // list made by mentesek.
    return mappa / ("~" + nev + "-" + std::to_string(rd()) + ".tmp");
}

// Errors are dropped on purpose: this runs while another failure is being reported, and a file
// that is already gone is no error.
void torol(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// The temporaries of archives ("~" + name + ".zip-" + digits + ".tmp") that
// a backup killed mid-write left in `mappa`. Only old ones go: the
// second-copy folder may be shared by several employers, whose locks do not
// meet, and a young one may be another backup's under way.
void regi_ideiglenesek_torlese(const fs::path& mappa) {
    const auto most = fs::file_time_type::clock::now();
    std::error_code ec;
    // A folder that cannot be listed ends the loop quietly, since this cleaning is no condition of
    // the backup.
    for (fs::directory_iterator it(mappa, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() < 10 || n[0] != '~' || !n.ends_with(".tmp")) continue;
        const auto kotojel = n.rfind(".zip-");
        // In "~ment260315.zip-4711.tmp" (24 characters) ".zip-" stands at 11, so the digits start
        // at 16 and end before 20, where ".tmp" begins. The first test refuses a name with no
        // digits between the two, and keeps the length below from wrapping under zero.
        if (kotojel == std::string::npos || kotojel + 5 >= n.size() - 4 ||
            !all_digits(std::string_view(n).substr(kotojel + 5, n.size() - 4 - kotojel - 5)))
            continue;
        std::error_code sec;
        // The status of the entry itself is asked, so a symbolic link is left alone.
        if (!fs::is_regular_file(it->symlink_status(sec))) continue;
        const auto ido = fs::last_write_time(it->path(), sec);
        // A file whose time cannot be read is kept, and so is one dated in the future, whose age
        // comes out negative.
        if (!sec && most - ido >= store::kStaleTemporaryAge) torol(it->path());
    }
}

// The checked temporary under `nev` in `mappa`, or under the first free
// further name: an archive already there is never replaced.
fs::path helyere(const fs::path& tmp, const fs::path& mappa, const std::string& nev) {
    // The first attempt uses the plain name, the next ones "_2", "_3" and so on up to "_9999".
    for (int k = 1; k < 10000; ++k) {
        const fs::path cel = mappa / (k == 1 ? nev : tovabbi_nev(nev, k));
        const int err = store::rename_no_replace(tmp, cel);
        if (err == 0) return cel;
        // Only a taken name is worth another attempt; any other error would meet the next name as
        // well.
        if (err != EEXIST)
            throw ArchivHiba("a mentés nem nevezhető át (" + store::display_path(cel) + "): " + rendszerhiba(err));
    }
    throw ArchivHiba("nincs szabad név a mentésnek a(z) " + store::display_path(mappa) + " mappában");
}

// Turns the store's error into a Refusal with the same opening words as the other backup failures.
// It has to run before archiv_irasa, which creates its temporary in this folder.
void mappa_letrehozasa(const fs::path& mappa) {
    try {
        store::create_private_directories(mappa);
    } catch (const store::IoError& e) {
        throw Refusal(std::string("A mentés nem készült el: ") + e.what());
    }
}

// Packs `forrasok` into `mappa`/`nev` (or the next free name): written
// under a temporary name, read back and compared, then renamed into place.
std::vector<ArchivTetel> archiv_irasa(const fs::path& mappa, const std::string& nev,
                                      const std::vector<ArchivForras>& forrasok, fs::path& archiv) {
    regi_ideiglenesek_torlese(mappa);
    const fs::path tmp = ideiglenes(mappa, nev);
    std::vector<ArchivTetel> irt;
    try {
        irt = zip_iras(tmp, forrasok);
        // The list gathered while writing is compared with the one gathered from the finished
        // file, so a damaged or short write is found before the archive gets its final name.
        if (zip_bejaras(tmp) != irt)
            throw ArchivHiba("a visszaolvasott mentés eltér a mentett adatoktól (" + store::display_path(tmp) + ")");
        archiv = helyere(tmp, mappa, nev);
        // The rename is an entry of the folder, so the folder is synced too; otherwise a power
        // failure could lose the new name.
        store::sync_directory(mappa);
    } catch (const std::exception& e) {
        torol(tmp);
        throw Refusal(std::string("A mentés nem készült el: ") + e.what() +
                      "\nA korábbi mentések érintetlenek, a cég adatai nem változtak.");
    }
    return irt;
}

// The checked archive copied into another folder under `nev` (or the next
// free name there), checked again there; returns where it went.
fs::path masolat(const fs::path& forras, const fs::path& mappa, const std::string& nev,
                 const std::vector<ArchivTetel>& tetelek) {
    // Errors here and below leave as exceptions of several types; adatmentes catches them and
    // keeps their text, because the first archive already stands.
    store::create_private_directories(mappa);
    regi_ideiglenesek_torlese(mappa);
    const fs::path tmp = ideiglenes(mappa, nev);
    try {
        const int be = ::open(forras.c_str(), O_RDONLY | O_CLOEXEC);
        if (be < 0) throw ArchivHiba("a mentés nem olvasható: " + store::display_path(forras));
        // O_EXCL makes the call fail if the name exists, so no other file is written into; mode
        // 0600 keeps the payroll data readable by the owner only.
        const int ki = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (ki < 0) {
            // Saved first, because close may change errno.
            const int err = errno;
            ::close(be);
            throw ArchivHiba("a fájl nem hozható létre (" + store::display_path(tmp) + "): " + rendszerhiba(err));
        }
        std::vector<char> buf(256 * 1024);
        bool jo = true;
        int err = 0;
        for (;;) {
            const ssize_t n = ::read(be, buf.data(), buf.size());
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                jo = false, err = errno;
                break;
            }
            // write may take fewer bytes than asked: of 1000 it may take 600, then k is 600 and
            // the next turn sends the remaining 400. An interrupted call is repeated from the same
            // k.
            for (ssize_t k = 0; k < n && jo;) {
                const ssize_t w = ::write(ki, buf.data() + k, static_cast<std::size_t>(n - k));
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) jo = false, err = errno;
                else k += w;
            }
            if (!jo) break;
        }
        // The data must reach the disk before the rename, or a crash could leave a final name on
        // an incomplete file.
        if (jo && ::fsync(ki) != 0) jo = false, err = errno;
        ::close(be);
        // close can still report a failed write. The error met first is kept, as it tells the
        // cause.
        if (::close(ki) != 0 && jo) jo = false, err = errno;
        if (!jo)
            throw ArchivHiba(err == ENOSPC ? std::string("nincs elég hely a lemezen") : std::string(rendszerhiba(err)));
        // Compared with the entry list of the first archive, so a fault in reading that file is
        // caught as well as one in writing the copy.
        if (zip_bejaras(tmp) != tetelek) throw ArchivHiba("a visszaolvasott másolat eltér a mentéstől");
        const fs::path cel = helyere(tmp, mappa, nev);
        store::sync_directory(mappa);
        return cel;
    } catch (...) {
        // Once helyere has renamed the file there is nothing under this name, so the finished copy
        // is not touched.
        torol(tmp);
        throw;
    }
}

// Read-only opening means the employer's lock is not held here, and another program could change
// the tables while they are being packed.
void irhato_ceg(const shell::EmployerContext& ctx) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    if (ctx.data->read_only())
        throw Refusal("A mentés csak írásra megnyitott cég adatairól készülhet: most egy másik program "
                      "használja a cég adatait, vagy a könyvtár nem írható.");
}

// Used for comparing folders: links and ".." are resolved as far as the path exists, so two
// spellings of one folder come out equal. If that fails, the path is only made absolute and
// tidied.
fs::path kanonikus(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p).lexically_normal() : c;
}

}  // namespace

std::string archiv_nev(const Date& nap) {
    return "ment" + ketjegyu(nap.year) + ketjegyu(nap.month) + ketjegyu(nap.day) + ".zip";
}

std::optional<Date> archiv_datuma(std::string_view fajlnev) {
    const std::string n = ascii_lower(fajlnev);
    // 14 is the shortest full name: "ment", six digits and ".zip".
    if (n.size() < 14 || n.compare(0, 4, "ment") != 0 || !n.ends_with(".zip")) return std::nullopt;
    const std::string_view d = std::string_view(n).substr(4, 6);
    // What stands between the date and the extension: empty for "ment260315.zip", "_2" for
    // "ment260315_2.zip".
    const std::string_view utana = std::string_view(n).substr(10, n.size() - 14);
    if (!all_digits(d)) return std::nullopt;
    if (!utana.empty() && (utana.size() < 2 || utana[0] != '_' || !all_digits(utana.substr(1)))) return std::nullopt;
    // The digits were checked above, so stoi cannot throw; "260315" becomes 2026, 3, 15.
    const Date nap{2000 + std::stoi(std::string(d.substr(0, 2))), std::stoi(std::string(d.substr(2, 2))),
                   std::stoi(std::string(d.substr(4, 2)))};
    // Six digits need not be a date: "ment260231.zip" is refused here.
    if (!nap.valid()) return std::nullopt;
    return nap;
}

std::string tovabbi_nev(const std::string& nev, int k) {
    const auto pont = nev.rfind('.');
    const std::string szam = "_" + std::to_string(k);
    // The number goes before the last dot; a name with no dot, or only a leading one, gets it at
    // the end.
    return pont == std::string::npos || pont == 0 ? nev + szam : nev.substr(0, pont) + szam + nev.substr(pont);
}

bool van_friss_mentes(const fs::path& mappa, const Date& ma) {
    std::error_code ec;
    for (fs::directory_iterator it(mappa, ec), end; !ec && it != end; it.increment(ec)) {
        const auto d = archiv_datuma(it->path().filename().string());
        // The date in the name counts, not the file's time. An archive 29 days old is recent, one
        // of 30 days is not; a date after `ma` gives a negative difference and counts as recent. A
        // missing folder yields false, so the first backup is due.
        if (d && ma.serial() - d->serial() < kMentesiIdokoz) return true;
    }
    return false;
}

bool mentendo_fajl(std::string_view nev) {
    if (starts_with(nev, store::kStagedPrefix)) return false;
    const std::string n = ascii_lower(nev);
    const auto pont = n.rfind('.');
    if (pont == std::string::npos) return false;
    const std::string_view kit = std::string_view(n).substr(pont);
    // The prefix test takes ".dbf" and ".dbt" alike, while the configuration extension must match
    // in full.
    return starts_with(kit, ".db") || kit == ".ini";
}

bool mentendo_dokumentum(std::string_view nev) {
    // The restore applies this same test to entry names, so separators and control characters are
    // refused although a directory listing would not give a "/".
    if (nev.empty() || nev[0] == '.' || nev[0] == '~' || nev.find('/') != std::string_view::npos ||
        nev.find('\\') != std::string_view::npos || first_control_char(nev))
        return false;
    const std::string n = ascii_lower(nev);
    const auto pont = n.rfind('.');
    if (pont == std::string::npos || pont == 0) return false;
    const std::string_view kit = std::string_view(n).substr(pont);
    return kit == ".png" || kit == ".jpg" || kit == ".jpeg" || kit == ".pdf";
}

std::vector<ArchivForras> mentendo_forrasok(const fs::path& dir) {
    // Keyed by entry name: this sorts the result and lets the journal below replace or drop what
    // was found on disk.
    std::map<std::string, ArchivForras> m;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string nev = it->path().filename().string();
        std::error_code sec;
        if (!mentendo_fajl(nev) || !fs::is_regular_file(it->symlink_status(sec))) continue;
        m[nev] = ArchivForras{nev, it->path(), std::nullopt};
    }
    // A partly read folder would give an archive that looks whole but lacks files, so the backup
    // is refused instead.
    if (ec) throw Refusal("A cég könyvtára nem olvasható: " + store::display_path(dir));
    const std::string elotag = std::string(kDokuMappa) + "/";
    const fs::path doku = dir / kDokuMappa;
    // The folder is optional; without it the archive simply holds no documents.
    if (fs::is_directory(doku, ec)) {
        for (fs::directory_iterator it(doku, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string nev = it->path().filename().string();
            std::error_code sec;
            if (!mentendo_dokumentum(nev) || !fs::is_regular_file(it->symlink_status(sec))) continue;
            m[elotag + nev] = ArchivForras{elotag + nev, it->path(), std::nullopt};
        }
        if (ec) throw Refusal("A cég „doku” mappája nem olvasható: " + store::display_path(doku));
    }
    // Under the lock a journal is met only when removing it failed after
    // its commit; what it makes of the files is the committed state.
    if (auto kimenet = store::journal_outcome(dir)) {
        for (auto& [nev, tartalom] : *kimenet) {
            const bool dokumentum = starts_with(nev, elotag) && mentendo_dokumentum(nev.substr(elotag.size()));
            // The journal's names pass the same filters as those on disk, so other files it
            // touches stay out.
            if (!mentendo_fajl(nev) && !dokumentum) continue;
            // The committed content is carried in memory and takes the place of the file on disk,
            // which may still be the old one; a name without content was removed by the commit.
            if (tartalom) m[nev] = ArchivForras{nev, dir / nev, std::move(*tartalom)};
            else m.erase(nev);
        }
    }
    std::vector<ArchivForras> out;
    for (auto& [nev, f] : m) out.push_back(std::move(f));
    return out;
}

fs::path mentes_mappa(const shell::EmployerContext& ctx) { return ctx.adat_konyvtar / fs::u8path(kMentesMappa); }

std::optional<fs::path> masodik_mappa(const shell::EmployerContext& ctx) {
    const std::string s = trim(ctx.ini().ini_beolvas(shell::cfg::kBeallitasok, kMasodikMentesKulcs));
    if (s.empty()) return std::nullopt;
    fs::path p = fs::u8path(s);
    // Joined to the working directory, so the result does not depend on where the process was
    // started.
    if (p.is_relative()) p = ctx.munka_konyvtar / p;
    return p;
}

MentesEredmeny biztonsagi_mentes(const shell::EmployerContext& ctx, const std::string& nev) {
    // Checked before anything is created or read, so a refusal leaves no folder behind.
    irhato_ceg(ctx);
    const fs::path mappa = mentes_mappa(ctx);
    mappa_letrehozasa(mappa);
    MentesEredmeny e;
    e.tetelek = archiv_irasa(mappa, nev, mentendo_forrasok(ctx.adat_konyvtar), e.archiv);
    return e;
}

MentesEredmeny adatmentes(const shell::EmployerContext& ctx, const Date& ma) {
    MentesEredmeny e = biztonsagi_mentes(ctx, archiv_nev(ma));
    const auto masodik = masodik_mappa(ctx);
    if (!masodik) return e;
    // A copy into the same folder would only add a "_2" twin beside the archive, so it is skipped
    // and marked.
    if (kanonikus(*masodik) == kanonikus(e.archiv.parent_path())) {
        e.masodik_kihagyva = true;
        return e;
    }
    try {
        // The name starts again from the plain one: if the first archive became
        // "ment260315_2.zip", the copy is still "ment260315.zip" where that is free.
        e.masodik = masolat(e.archiv, *masodik, archiv_nev(ma), e.tetelek);
    } catch (const std::exception& x) {
        e.masodik_hiba = x.what();
    }
    return e;
}

std::optional<MentesEredmeny> automatikus_mentes(const shell::EmployerContext& ctx, const Date& ma) {
    // Unlike adatmentes, this does not refuse when the employer is not open for writing; it just
    // does nothing. A failure of the backup itself still throws.
    if (!ctx.data || ctx.data->read_only()) return std::nullopt;
    // Only the backup folder is looked at; a recent archive in the second folder does not put the
    // backup off.
    if (van_friss_mentes(mentes_mappa(ctx), ma)) return std::nullopt;
    return adatmentes(ctx, ma);
}

std::string mentes_uzenet(const MentesEredmeny& e) {
    std::string s = "A mentést a " + store::display_path(e.archiv.parent_path()) + " könyvtárban találja";
    s += "\n(" + e.archiv.filename().string() + ", " + std::to_string(e.tetelek.size()) + " fájl)";
    if (e.masodik) s += "\nMásodik példány: " + store::display_path(*e.masodik);
    if (!e.masodik_hiba.empty()) s += "\nA második példány nem készült el: " + e.masodik_hiba;
    return s;
}

std::vector<MentesFajl> mentesek(const shell::EmployerContext& ctx) {
    std::vector<MentesFajl> out;
    std::vector<std::pair<fs::path, bool>> helyek{{mentes_mappa(ctx), false}};
    // The second folder is added only when it is really another one, so no archive is listed
    // twice.
    if (auto m = masodik_mappa(ctx); m && kanonikus(*m) != kanonikus(helyek[0].first)) helyek.emplace_back(*m, true);
    for (const auto& [mappa, masodik] : helyek) {
        std::error_code ec;
        for (fs::directory_iterator it(mappa, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string nev = it->path().filename().string();
            std::error_code sec;
            // Any ZIP is listed, dated or not, so the archives made before a restore appear too.
            // Here links are followed, unlike when packing.
            if (nev.empty() || nev[0] == '~' || ascii_lower(fs::path(nev).extension().string()) != ".zip" ||
                !fs::is_regular_file(it->status(sec)))
                continue;
            MentesFajl f;
            f.utvonal = it->path();
            f.masodik_helyen = masodik;
            f.datum = archiv_datuma(nev);
            f.meret = fs::file_size(it->path(), sec);
            const auto t = fs::last_write_time(it->path(), sec);
            // If the time cannot be read, the field stays 0 and the archive sorts to the end.
            if (!sec)
                f.modositva = std::chrono::duration_cast<std::chrono::seconds>(
                                  (t - fs::file_time_type::clock::now() + std::chrono::system_clock::now())
                                      .time_since_epoch())
                                  .count();
            out.push_back(std::move(f));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const MentesFajl& a, const MentesFajl& b) {
        // Ordered by modification time, not by the date in the name; equal times fall back to the
        // path, which keeps the order fixed.
        return a.modositva != b.modositva ? a.modositva > b.modositva : a.utvonal < b.utvonal;
    });
    return out;
}

}  // namespace ber::maintenance
