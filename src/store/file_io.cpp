#include "store/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/messages.hpp"
#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "store/journal.hpp"

namespace ber::store {

std::string display_path(const fs::path& p) { return p.string(); }

fs::path inside_folder(const fs::path& folder, std::string_view name, std::string_view what) {
    const fs::path rel(name);
    bool escapes = name.empty() || name.find('\0') != std::string_view::npos || rel.is_absolute() ||
                   rel.has_root_name() || rel.has_root_directory();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    const fs::path normal = rel.lexically_normal();
    if (normal.empty() || normal == ".") escapes = true;
    if (escapes)
        throw Refusal("A(z) " + std::string(what) + " fájlneve („" + std::string(name) + "”) kivezetne a(z) " +
                      display_path(folder) + " mappából, ezért a fájl nem készül el.");
    return folder / normal;
}

namespace {
// The file the user knows for one the store writes on its way: a table
// staged before a commit ("~ber-szemely.dbf") and a temporary beside its
// target (".ber1.ini.123.tmp") are named by their target.
fs::path known_name(const fs::path& p) {
    std::string n = p.filename().string();
    const std::string staged = "~ber-";
    if (n.rfind(staged, 0) == 0 && n.size() > staged.size()) return p.parent_path() / n.substr(staged.size());
    if (n.size() > 5 && n[0] == '.' && n.compare(n.size() - 4, 4, ".tmp") == 0) {
        n = n.substr(1, n.size() - 5);
        const auto dot = n.rfind('.');
        if (dot != std::string::npos && dot > 0 &&
            n.find_first_not_of("0123456789", dot + 1) == std::string::npos)
            return p.parent_path() / n.substr(0, dot);
    }
    return p;
}

[[noreturn]] void fail(const std::string& what, const fs::path& p) {
    const int err = errno;
    // The commit's journal is no file the user knows: the change it carries
    // is the employer's, in its directory.
    if (p.filename() == kJournalFileName)
        throw IoError("A változás nem menthető a(z) " + display_path(p.parent_path()) + " könyvtárba (" +
                      rendszerhiba(err) + ")");
    throw IoError(what + ": " + display_path(known_name(p)) + " (" + rendszerhiba(err) + ")");
}
}  // namespace

namespace {

// Reads into `out` from `offset` until it is full or the file ends; with
// `grow`, until the file ends, making room as it goes (a file may grow while
// it is read). `out` is cut to what was read; false on a read error.
bool read_into(int fd, std::string& out, std::uint64_t offset, bool grow) {
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            if (!grow) break;
            out.resize(out.size() + 4096);
        }
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

std::optional<std::string> try_read_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const bool stat_ok = ::fstat(fd, &st) == 0;
    if (!stat_ok || !S_ISREG(st.st_mode)) {
        // errno tells the message why: a directory is no file to read.
        const int err = !stat_ok ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(st.st_size), '\0');
    const bool ok = read_into(fd, out, 0, true);
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> read_range(const fs::path& path, std::uint64_t offset, std::size_t len) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string out(len, '\0');
    const bool ok = read_into(fd, out, offset, false);
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

std::string read_file(const fs::path& path) {
    auto s = try_read_file(path);
    if (!s) fail("A fájl nem olvasható", path);
    return std::move(*s);
}

bool is_writable(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(path.c_str(), S_ISDIR(st.st_mode) ? (W_OK | X_OK) : W_OK) == 0;
}

void create_private_directories(const fs::path& dir) {
    fs::path p;
    for (const auto& part : dir.lexically_normal()) {
        p /= part;
        if (part.empty() || part == p.root_path()) continue;
        if (::mkdir(p.c_str(), 0700) == 0 || errno == EEXIST) continue;
        fail("A könyvtár nem hozható létre", p);
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errno = ENOTDIR;
        fail("A könyvtár nem hozható létre", dir);
    }
}

void sync_directory(const fs::path& dir) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // best effort: some file systems refuse directory handles
    ::fsync(fd);
    ::close(fd);
}

namespace {
void remove_stale_temporaries_of_write(const fs::path& target);
}

void atomic_write_file(const fs::path& path, const std::string& bytes) {
    remove_stale_temporaries_of_write(path);
    const fs::path dir = path.parent_path();
    std::random_device rd;
    // A fresh file of our own: O_EXCL refuses a name that exists, a link
    // planted there included, and another name is tried.
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = (dir.empty() ? fs::path(".") : dir) /
              ("." + path.filename().string() + "." + std::to_string(rd()) + ".tmp");
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail("A fájl nem írható", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail("A fájl nem írható", path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        fail("A fájl nem írható", path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        fail("A fájl nem írható", path);
    }
    sync_directory(dir);
}

// ---- A batch of new files ---------------------------------------------------

namespace {

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where the system has it, one flush of the folder's whole file system
// covers every file of a batch (syncfs); elsewhere each file is flushed as it
// is closed. Either way every file's data is on the disk before the first
// rename.
#if defined(__linux__)
constexpr bool kFlushEachFile = false;
bool flush_file_system(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}
#else
constexpr bool kFlushEachFile = true;
bool flush_file_system(const fs::path&) { return true; }
#endif

}  // namespace

FileBatch::FileBatch(fs::path dir) : dir_(dir.empty() ? fs::path(".") : std::move(dir)) {}

FileBatch::~FileBatch() {
    for (const auto& p : pending_) ::unlink(p.tmp.c_str());
}

bool FileBatch::add(const fs::path& target, std::string_view bytes) {
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = dir_ / ("." + target.filename().string() + "." + std::to_string(gen() % 1'000'000'000) + ".tmp");
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        failed_.push_back({target, rendszerhiba(errno)});
        return false;
    }
    int err = 0;
    if (!write_all(fd, bytes) || (kFlushEachFile && ::fsync(fd) != 0)) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {  // a part written is never renamed: the temporary goes
        ::unlink(tmp.c_str());
        failed_.push_back({target, rendszerhiba(err)});
        return false;
    }
    pending_.push_back({target, std::move(tmp)});
    return true;
}

FileBatch::Outcome FileBatch::commit() {
    Outcome out;
    out.failed = std::move(failed_);
    failed_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    if (pending.empty()) return out;
    // Nothing is renamed unless every file's data is known to be on disk:
    // a target renamed before that could come back empty after a power cut.
    if (!flush_file_system(dir_)) {
        const std::string why = rendszerhiba(errno);
        for (const auto& p : pending) {
            ::unlink(p.tmp.c_str());
            out.failed.push_back({p.target, why});
        }
        return out;
    }
    for (const auto& p : pending) {
        if (::rename(p.tmp.c_str(), p.target.c_str()) == 0) {
            out.filed.push_back(p.target);
        } else {
            out.failed.push_back({p.target, rendszerhiba(errno)});
            ::unlink(p.tmp.c_str());
        }
    }
    if (!out.filed.empty()) sync_directory(dir_);
    return out;
}

std::optional<fs::path> find_case_insensitive(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const fs::path exact = dir / name;
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string fn = it->path().filename().string();
        if (iequals_ascii(fn, name)) return it->path();
    }
    return std::nullopt;
}

fs::path resolve_case_insensitive(const fs::path& dir, const std::string& name) {
    if (auto p = find_case_insensitive(dir, name)) return *p;
    return dir / name;
}

WritableFile::WritableFile(const fs::path& path, Open how) : path_(path) {
    if (how == Open::Fresh) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail("A fájl nem írható", path);
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd_ < 0) fail("A fájl nem írható", path);
        return;
    }
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd_ < 0) fail("A fájl nem írható", path);
}

WritableFile::~WritableFile() {
    if (fd_ >= 0) ::close(fd_);
}

void WritableFile::write_at(std::uint64_t offset, const char* data, std::size_t len) {
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::pwrite(fd_, data + done, len - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("A fájl nem írható", path_);
        }
        done += static_cast<std::size_t>(n);
    }
}

void WritableFile::truncate(std::uint64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) fail("A fájl nem írható", path_);
}

void WritableFile::sync() {
    if (::fsync(fd_) != 0) fail("A fájl nem menthető lemezre", path_);
}

std::unique_ptr<FileMapping> FileMapping::map(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    // Not populated in advance: a reader that needs only part of a large
    // file (the blocks of a few employees) pays only for that part.
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return nullptr;
    return std::unique_ptr<FileMapping>(new FileMapping(static_cast<char*>(p), static_cast<std::size_t>(st.st_size)));
}

FileMapping::~FileMapping() { ::munmap(data_, size_); }

void write_file_pieces(const fs::path& path, const std::vector<std::string_view>& pieces) {
    WritableFile f(path, WritableFile::Open::Fresh);
    std::uint64_t at = 0;
    for (auto piece : pieces) {
        f.write_at(at, piece.data(), piece.size());
        at += piece.size();
    }
    f.sync();
}

namespace {

// The directories whose lock this process holds. A second flock of the same
// file from this process would conflict with its own first one, so a change
// made while the employer is open relies on the lock already held.
std::mutex held_mutex;
std::map<std::string, int> held_locks;

std::string lock_key(const fs::path& dir) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    return (ec ? fs::absolute(dir).lexically_normal() : c).string();
}

bool held_here(const std::string& key) {
    std::lock_guard g(held_mutex);
    return held_locks.count(key) > 0;
}

int open_lock_file(const fs::path& dir) {
    const fs::path p = dir / kLockFileName;
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fail("A zárolófájl nem hozható létre", p);
    return fd;
}

}  // namespace

DirLock::DirLock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {
    if (fd_ < 0) return;
    std::lock_guard g(held_mutex);
    ++held_locks[key_];
}

namespace {

// The holder writes its process id into the lock file: a part of this
// process that keeps its own list of held locks (ber-cli's module, loaded
// with its own copy of this code) still knows the lock for its process's.
void mark_holder(int fd) {
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
}

bool held_by_this_process(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    return n > 0 && std::string(buf, static_cast<std::size_t>(n)) == std::to_string(::getpid());
}

}  // namespace

std::unique_ptr<DirLock> DirLock::try_acquire(const fs::path& dir) {
    const int fd = open_lock_file(dir);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    mark_holder(fd);
    return std::unique_ptr<DirLock>(new DirLock(fd, lock_key(dir)));
}

std::unique_ptr<DirLock> DirLock::for_change(const fs::path& dir, std::chrono::milliseconds wait) {
    std::string key = lock_key(dir);
    if (held_here(key)) return std::unique_ptr<DirLock>(new DirLock(-1, std::move(key)));
    const int fd = open_lock_file(dir);
    const auto until = std::chrono::steady_clock::now() + wait;
    // Polled rather than blocking, so that a program holding the directory
    // for good (the desktop program with the employer open) ends the wait.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            fail("A zárolófájl nem zárolható", dir / kLockFileName);
        }
        if (held_by_this_process(fd)) {
            ::close(fd);
            return std::unique_ptr<DirLock>(new DirLock(-1, std::move(key)));
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mark_holder(fd);
    return std::unique_ptr<DirLock>(new DirLock(fd, std::move(key)));
}

DirLock::~DirLock() {
    if (fd_ < 0) return;
    {
        std::lock_guard g(held_mutex);
        if (--held_locks[key_] == 0) held_locks.erase(key_);
    }
    // The mark goes before the lock: a process that held the lock a moment
    // ago must not take the next holder's lock for its own.
    (void)!::ftruncate(fd_, 0);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

// ---- Temporaries left by a killed writer ------------------------------------

namespace {

// The temporaries of killed writes in a folder, by the name of their target:
// ".NAV2608.xml.17.tmp" is one of "NAV2608.xml". Only plain files at least
// `min_age` old.
std::map<std::string, std::vector<fs::path>> stale_temporaries(const fs::path& dir, std::chrono::seconds min_age) {
    std::map<std::string, std::vector<fs::path>> out;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() < 7 || n[0] != '.' || !n.ends_with(".tmp")) continue;
        const std::string_view inner = std::string_view(n).substr(1, n.size() - 5);  // "NAV2608.xml.17"
        const auto dot = inner.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == inner.size()) continue;
        const std::string_view digits = inner.substr(dot + 1);
        if (!all_digits(digits)) continue;
        std::error_code sec;
        if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
        const auto mtime = fs::last_write_time(it->path(), sec);
        if (sec || now - mtime < min_age) continue;
        out[std::string(inner.substr(0, dot))].push_back(it->path());
    }
    return out;
}

int remove_all(const std::vector<fs::path>& paths) {
    int removed = 0;
    for (const auto& p : paths)
        if (::unlink(p.c_str()) == 0) ++removed;
    return removed;
}

// A folder's stale temporaries as found by its last look. A folder that
// many files are written into one after another (an M30 file a person) is
// listed once, not once a file: it is looked at again only after as long
// as a temporary must lie to count as stale.
void remove_stale_temporaries_of_write(const fs::path& target) {
    static std::mutex mutex;
    struct Look {
        std::chrono::steady_clock::time_point when;
        std::map<std::string, std::vector<fs::path>> stale;
    };
    static std::map<fs::path, Look> looks;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const auto now = std::chrono::steady_clock::now();
    std::vector<fs::path> doomed;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        auto it = looks.find(dir);
        if (it == looks.end() || now - it->second.when >= kStaleTemporaryAge)
            it = looks.insert_or_assign(dir, Look{now, stale_temporaries(dir, kStaleTemporaryAge)}).first;
        const auto mine = it->second.stale.find(target.filename().string());
        if (mine == it->second.stale.end()) return;
        doomed = std::move(mine->second);
        it->second.stale.erase(mine);
    }
    if (remove_all(doomed) > 0) sync_directory(dir);
}

}  // namespace

int remove_stale_temporaries(const fs::path& target, std::chrono::seconds min_age) {
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    auto stale = stale_temporaries(dir, min_age);
    const auto mine = stale.find(target.filename().string());
    const int removed = mine == stale.end() ? 0 : remove_all(mine->second);
    if (removed > 0) sync_directory(dir);
    return removed;
}

}  // namespace ber::store
