/*
 * Gives a run its own locked folder for preview PDFs and clears away folders whose lock is free.
 * mappa creates and locks the folder on its first call, and uj_pdf goes through it for each file,
 * so nothing is made until a preview is needed. The flock on the descriptor kept in zar_ is the
 * sign of life: regiek_torlese tries the same lock without waiting and removes a folder only after
 * getting it.
 */
#include "reports/privat_mappa.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "reports/report_files.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void nem_hasznalhato(const fs::path& p, const std::string& miert) {
    throw store::IoError("Az előnézetek mappája nem használható: " + store::display_path(p) + " (" + miert + ")");
}

// The base folder: made for the user alone, or one that is already the
// user's (a symbolic link or someone else's folder could hand the previews
// to another user).
void alap_elokeszitese(const fs::path& alap) {
    // mkdir sets 0700 at creation, so the folder is not open to others even briefly. EEXIST is
    // accepted here because the checks below judge whatever stands there. Missing parents are made
    // only after a first failure, and an error in making them shows as the second mkdir failing.
    if (::mkdir(alap.c_str(), 0700) != 0 && errno != EEXIST) {
        std::error_code ec;
        fs::create_directories(alap.parent_path(), ec);
        if (::mkdir(alap.c_str(), 0700) != 0 && errno != EEXIST) nem_hasznalhato(alap, "nem hozható létre");
    }
    struct stat st {};
    if (::lstat(alap.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) nem_hasznalhato(alap, "nem mappa");
    if (st.st_uid != ::geteuid()) nem_hasznalhato(alap, "más felhasználóé");
    // The mask 077 picks the group and other bits: 0755 leaves 055 and is narrowed, while 0700
    // leaves 0 and needs no chmod.
    if ((st.st_mode & 077) != 0 && ::chmod(alap.c_str(), 0700) != 0)
        nem_hasznalhato(alap, "mások is olvashatják, és ez nem változtatható meg");
}

// Compares device and inode of the open folder with what the path names now. They differ, or lstat
// fails, when the folder was removed or replaced after opening, and a lock on such a folder would
// protect nothing.
bool ugyanaz(int fd, const fs::path& p) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(p.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

PrivatMappa::PrivatMappa(fs::path alap) : alap_(std::move(alap)) {}

PrivatMappa::~PrivatMappa() {
    if (zar_ < 0) return;
    std::error_code ec;
    // Removal comes before the close, so the lock is held until the folder is gone. The error_code
    // form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(mappa_, ec);
    ::close(zar_);
}

const fs::path& PrivatMappa::mappa() {
    if (zar_ >= 0) return mappa_;
    alap_elokeszitese(alap_);
    // A run that cleans up may take a folder between its making and its
    // locking; then it is made anew.
    for (int proba = 0; proba < 5; ++proba) {
        std::string minta = (alap_ / "futas-XXXXXX").string();
        if (!::mkdtemp(minta.data())) nem_hasznalhato(alap_, "a futás mappája nem hozható létre");
        const fs::path p = minta;
        // O_CLOEXEC matters for the lock: flock belongs to the open file description, so a started
        // viewer that inherited the descriptor would keep the folder locked after this run had
        // ended.
        const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ugyanaz(fd, p)) {
            zar_ = fd;
            mappa_ = p;
            return mappa_;
        }
        ::close(fd);
    }
    nem_hasznalhato(alap_, "a futás mappája nem zárolható");
}

fs::path PrivatMappa::uj_pdf() {
    const fs::path& m = mappa();
    for (;;) {
        const fs::path p = tmpfilenev(m);
        // tmpfilenev only finds a name that looked free; O_EXCL settles it, failing with EEXIST
        // when something has taken the name since, and then another name is drawn.
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return p;
        }
        if (errno != EEXIST) nem_hasznalhato(m, "a fájl nem hozható létre benne");
    }
}

int PrivatMappa::regiek_torlese() {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(alap_, ec)) {
        const fs::path p = e.path();
        if (p.filename().string().rfind("futas-", 0) != 0 || (zar_ >= 0 && p == mappa_)) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Held: a program that still runs and may show its files.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code rm;
            // On an error remove_all returns the largest uintmax_t, which is also above 0, so the
            // error code is what keeps a failed removal out of the count.
            if (fs::remove_all(p, rm) > 0 && !rm) ++n;
        }
        ::close(fd);
    }
    return n;
}

fs::path privat_alap() {
    auto env = [](const char* nev) -> fs::path {
        const char* v = std::getenv(nev);
        return v && *v ? fs::path(v) : fs::path();
    };
    // A relative XDG setting is invalid and ignored (the freedesktop base-directory rule).
    if (const auto r = env("XDG_RUNTIME_DIR"); r.is_absolute()) return r / "ber";
    if (const auto c = env("XDG_CACHE_HOME"); c.is_absolute()) return c / "ber";
    if (const auto h = env("HOME"); h.is_absolute()) return h / ".cache" / "ber";
    // The temporary folder is shared between users, so the effective uid in the name gives each
    // user a separate base.
    return fs::temp_directory_path() / ("ber-" + std::to_string(::geteuid()));
}

PrivatMappa& elonezet_mappa() {
    static PrivatMappa m(privat_alap());
    return m;
}

fs::path elonezet_fajl() { return elonezet_mappa().uj_pdf(); }

}  // namespace ber::reports
