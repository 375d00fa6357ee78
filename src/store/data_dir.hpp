#pragma once
// An employer's data directory as one unit of storage: its tables (found
// case-insensitively, loaded once and kept in memory), the one-writer lock and
// the commit. Changes made to the tables and the file operations queued here
// are written by commit() as one atomic, durable unit; rollback() forgets
// them. A directory opened after a crash first finishes or discards the
// interrupted commit.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"

namespace ber::store {

class LockedError : public Refusal {
public:
    using Refusal::Refusal;
};

class DataDir {
public:
    enum class Mode { Write, ReadOnly };

    // Write mode takes the directory's lock; when another program holds it,
    // LockedError explains that (the caller may then open ReadOnly). A
    // directory that cannot be written raises IoError naming it.
    // ReadOnly mode writes nothing, not even the lock file: it opens a
    // read-only directory too. An interrupted commit is not finished on disk
    // then; the tables are read as that commit leaves them.
    DataDir(std::filesystem::path dir, Mode mode = Mode::Write);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    bool read_only() const { return mode_ == Mode::ReadOnly; }
    // True when opening rolled an interrupted commit forward.
    bool recovered() const { return recovered_; }
    // ReadOnly: an interrupted commit waits in the journal; the tables are
    // seen as it leaves them, the files on disk stay as they are.
    bool pending_commit() const { return !settled_.empty(); }
    // Whether the directory could be written when it was opened.
    bool writable() const { return writable_; }

    // The file of that name (any case) or where it would be created.
    std::filesystem::path resolve(const std::string& name) const;
    bool exists(const std::string& name) const;

    // The table of that name, loaded on first use. DbfError when it cannot
    // be read; IoError when it does not exist.
    DbfTable& table(const std::string& name);
    DbfTable* table_if_exists(const std::string& name);

    // The fields of a table without loading it when it is not loaded yet
    // (only its header is read). DbfError when the header is damaged.
    std::vector<FieldDef> fields_of(const std::string& name);
    // The table is checked whole (validate()) when it is first loaded, and
    // table() raises DbfError for a damaged value then: opening asks this for
    // the tables that grow with the months stored (the month files, the
    // yearly table) instead of reading every one of them.
    void check_when_loaded(const std::string& name);

    // Queued file operations, done at commit together with the table changes.
    // A created table is usable at once through table().
    DbfTable& create_table(const std::string& name, const std::string& image);
    void replace_file(const std::string& name, std::string bytes);
    void remove_file(const std::string& name);

    bool has_changes() const;
    // Writes every pending change as one unit. The date goes into the header
    // of every changed table. When a file it would change, or the directory,
    // cannot be written, Refusal names it before anything is written.
    void commit(const Date& today);
    void commit();  // with today's date
    // Forgets every pending change: changed tables are read again. A table
    // object handed out stays valid (possibly stale) while the DataDir lives,
    // even when an operation replaces, removes or recreates its file.
    void rollback();

    // A savepoint inside the pending changes: rollback_to_savepoint()
    // forgets what was changed after it (records, appended records, tables
    // created, queued file operations) and keeps what came before, so that a
    // long operation committed as one unit can leave out one part that
    // failed. Starting one again moves it; commit() and rollback() end it.
    void savepoint();
    void rollback_to_savepoint();
    void end_savepoint();

    // Runs one operation that changes data: commits what it changed, or,
    // when it throws (a refusal, a value that does not fit), forgets every
    // change it made and rethrows.
    template <class F>
    void update(F&& operation) {
        try {
            operation();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    void require_writable() const;
    DbfTable read_table(const std::string& name) const;
    // Takes a table out of use without freeing it.
    void retire(const std::string& k);
    void check_files_writable(const std::vector<std::string>& files) const;
    std::string key(const std::string& name) const;

    std::filesystem::path dir_;
    Mode mode_;
    std::unique_ptr<DirLock> lock_;
    bool recovered_ = false;
    bool writable_ = true;
    // ReadOnly with an interrupted commit: the files it changes, as it leaves
    // them (nullopt: removed), by lower-case name; with their names on disk.
    std::map<std::string, std::optional<std::string>> settled_;
    std::map<std::string, std::string> settled_names_;
    std::map<std::string, std::unique_ptr<DbfTable>> tables_;  // by lower-case name
    std::vector<std::unique_ptr<DbfTable>> retired_;           // replaced, removed or forgotten
    std::map<std::string, std::string> disk_names_;            // lower-case -> name on disk
    std::vector<JournalEntry> pending_files_;
    std::set<std::string> created_;  // tables created here, written whole
    std::set<std::string> unchecked_;  // to be checked whole when loaded

    struct Savepoint {
        std::map<std::string, DbfTable*> tables;  // the tables in use then
        std::set<std::string> created;
        // Set by savepoint(). No default member initializer here: clang would
        // then not see the type as constructible inside the class, for optional.
        std::size_t pending_files;
    };
    std::optional<Savepoint> sp_;
};

// Today's date from the system clock (local time).
Date today();

}  // namespace ber::store
