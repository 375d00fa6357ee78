#pragma once
// File-system primitives the store builds on: whole-file reads, durable
// writes, case-insensitive lookup and the per-directory writer lock. The
// platform-specific parts live in file_io.cpp only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ber::store {

namespace fs = std::filesystem;

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole file; IoError with a Hungarian message naming it on failure.
std::string read_file(const fs::path& path);
std::optional<std::string> try_read_file(const fs::path& path);

// Up to `len` bytes of a file from `offset` (fewer at its end); nullopt when
// the file cannot be read.
std::optional<std::string> read_range(const fs::path& path, std::uint64_t offset, std::size_t len);

// Replaces a file atomically and durably: a temporary beside it (created
// anew, never an existing file or link), flushed, renamed over the target,
// directory flushed. Readers see the old or the new content, never a mixture.
// The stale temporaries of an earlier write of the same file that was killed
// are removed first (remove_stale_temporaries).
void atomic_write_file(const fs::path& path, const std::string& bytes);

// New files of one folder made durable together, with one flush for the
// whole batch instead of one per file: each file is written in full under a
// fresh temporary name beside its target (created exclusively, so no link
// left in the folder can redirect it), then one flush covers all of them,
// then they are renamed into place, then the folder is flushed once. A power
// cut at any moment leaves every target either as it was or complete; a
// file that fails on the way is never renamed, and an earlier file of its
// name stays as it was.
class FileBatch {
public:
    explicit FileBatch(fs::path dir);
    // Removes the temporaries of files not yet renamed (nothing committed).
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Writes `bytes` under a temporary name, to become `target` (a file of
    // the folder) at commit. False when it could not be written: nothing of
    // it is left behind and commit lists it among the failures.
    bool add(const fs::path& target, std::string_view bytes);

    struct Failure {
        fs::path target;
        std::string reason;  // the system's message
    };
    struct Outcome {
        std::vector<fs::path> filed;   // in the order added
        std::vector<Failure> failed;   // written, flushed or renamed without success
    };
    // Flushes, renames and flushes the folder; the batch is empty after it.
    Outcome commit();

private:
    struct Pending {
        fs::path target, tmp;
    };
    fs::path dir_;
    std::vector<Pending> pending_;
    std::vector<Failure> failed_;
};

// Whether a file or directory may be written: the system allows it (for a
// directory: creating and renaming files in it) and it is not marked
// read-only. A file or directory without write permission for anyone is
// marked read-only, and the program honours that mark even for a user the
// system would let write anyway (root), as a read-only attribute is honoured
// on the systems employer directories are copied from. False when it does
// not exist.
bool is_writable(const fs::path& path);

// Creates a directory and the missing directories above it for the user
// alone (0700): payroll data is nobody else's business. Directories that
// exist already are left as they are. IoError naming the directory when one
// cannot be created.
void create_private_directories(const fs::path& dir);

// Flushes a directory entry (after creating, renaming or removing a file).
void sync_directory(const fs::path& dir);

// A file in `dir` whose name equals `name` ignoring ASCII case; exact matches
// win. nullopt when there is none.
std::optional<fs::path> find_case_insensitive(const fs::path& dir, const std::string& name);
// The existing file of that name, or dir/name when there is none.
fs::path resolve_case_insensitive(const fs::path& dir, const std::string& name);

// An open file for positioned writes (used when applying the journal).
class WritableFile {
public:
    // Existing: opens the file, creating it when missing. Fresh: a new file
    // in place of whatever had the name, created exclusively, so that a link
    // left under a name the program always uses cannot redirect the write.
    enum class Open { Existing, Fresh };
    explicit WritableFile(const fs::path& path, Open how = Open::Existing);
    ~WritableFile();
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;
    void write_at(std::uint64_t offset, const char* data, std::size_t len);
    void truncate(std::uint64_t size);
    void sync();

private:
    fs::path path_;
    int fd_ = -1;
};

// A file mapped into memory privately: writes to the memory stay in this
// process (copy-on-write) and never reach the file.
class FileMapping {
public:
    // nullptr when the file cannot be mapped (empty, special, or no mmap).
    static std::unique_ptr<FileMapping> map(const fs::path& path);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    FileMapping(char* data, std::size_t size) : data_(data), size_(size) {}
    char* data_;
    std::size_t size_;
};

// Writes pieces one after the other as a new file, flushed (a staged file).
void write_file_pieces(const fs::path& path, const std::vector<std::string_view>& pieces);

// The one-writer lock of an employer directory. Held while the object lives;
// the operating system drops it when the process dies, so a crashed program
// never leaves a directory locked.
class DirLock {
public:
    // nullptr when another process holds the lock.
    static std::unique_ptr<DirLock> try_acquire(const fs::path& dir);
    // The lock for one short change of a file that lives beside the tables
    // (ber1.ini), so that two programs changing it one after the other never
    // lose each other's change. When this process already holds the
    // directory's lock (the employer is open for writing), that lock covers
    // the change and the result holds nothing; otherwise the lock is waited
    // for, up to `wait`. nullptr when another program kept it all that time.
    static std::unique_ptr<DirLock> for_change(const fs::path& dir, std::chrono::milliseconds wait);
    ~DirLock();
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    DirLock(int fd, std::string key);
    int fd_ = -1;
    std::string key_;  // the directory, as the process-wide list of held locks names it
};

inline constexpr const char* kLockFileName = "ber.lck";

// `name`, made from stored text (a tax id, a setting), as a path inside
// `folder`: refused (Refusal naming `what` and the name) when it is empty,
// absolute, holds a NUL or a ".." part, or would otherwise lead out of the
// folder. Every file name built from stored text goes through here.
fs::path inside_folder(const fs::path& folder, std::string_view name, std::string_view what);

// The path as UTF-8 text for messages.
std::string display_path(const fs::path& p);

// A writer killed mid-write leaves its temporary beside the target ("." +
// the target's name + "." + digits + ".tmp", as atomic_write_file and
// FileBatch name them) for ever. atomic_write_file removes those of its
// target when it next writes it (a folder is looked at once, then again
// only after kStaleTemporaryAge, so that writing many files into one folder
// does not list it for every file). Only temporaries at least `min_age` old
// go: a younger one may be another program's write still under way (an
// export folder may be shared by several employers, whose locks do not
// meet). Links, folders and every other name are left alone. Returns how
// many were removed; never fails.
inline constexpr std::chrono::seconds kStaleTemporaryAge{10 * 60};
int remove_stale_temporaries(const fs::path& target, std::chrono::seconds min_age = kStaleTemporaryAge);

}  // namespace ber::store
