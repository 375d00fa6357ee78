#pragma once
// The commit journal of an employer directory. A commit first writes every
// change it is about to make (the new bytes, not the old) into one journal
// file with a checksum and flushes it; only then does it touch the tables.
// When the journal is complete the changes are applied and the journal is
// removed. A directory opened after a crash rolls a complete journal forward
// (applying it again is harmless) and throws away a torn one (nothing had been
// touched yet). So every commit is wholly done or not at all.
// Records added at the end of a table are the exception that keeps a large
// commit from writing its bytes twice: they go straight into the table, and
// the journal holds their fingerprint and what undoes the rest of the commit
// instead (see JournalEntry). Such a commit is finished at recovery when the
// added records are whole on disk, and undone otherwise; no file is renamed,
// replaced or removed before the tables are flushed, so undoing never has to
// bring a file back.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ber::store {

struct JournalEntry {
    // Rename moves a file written and flushed before the journal (its name
    // in `bytes`) over `file`: whole new tables are not copied through the
    // journal.
    // A commit that adds records writes them straight into the tables, not
    // through the journal: the journal then holds, besides the changes made
    // in place, what undoes them (Undo: the old bytes at `offset`; OldSize:
    // the file's size before, in `offset`) and a fingerprint of every added
    // run of bytes (Appended: at `offset`, `bytes` its length and checksum).
    // Recovery rolls such a journal forward when every added run is there
    // whole, and back otherwise.
    enum class Op : std::uint8_t {
        Write = 1,
        SetSize = 2,
        Replace = 3,
        Remove = 4,
        Rename = 5,
        Undo = 6,
        OldSize = 7,
        Appended = 8
    };
    Op op = Op::Write;
    std::string file;            // file name inside the directory, or in a folder of it ("doku/x.png")
    std::uint64_t offset = 0;    // Write: position; SetSize: the size
    std::string bytes;           // Write / Replace: the data; Rename: the source name
};

inline constexpr const char* kJournalFileName = "ber.jnl";
// Prefix of the files a commit writes before its journal; leftovers of an
// interrupted commit are removed when the directory is next opened.
inline constexpr const char* kStagedPrefix = "~ber-";

// Removes leftover staged files.
void remove_staged_files(const std::filesystem::path& dir);

std::string encode_journal(const std::vector<JournalEntry>& entries);
// The checksum that closes a journal (over everything before it).
std::uint64_t journal_checksum(const char* data, std::size_t n);
// nullopt when the bytes are not a complete journal.
std::optional<std::vector<JournalEntry>> decode_journal(const std::string& bytes);

// Applies the entries and flushes every touched file and the directory.
void apply_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries);

// Bytes a commit adds at the end of a table file (records and the end
// marker), past everything the file held.
struct AddedBytes {
    std::string file;
    std::uint64_t offset = 0;
    std::string_view bytes;
};

// The whole commit: journal, flush, apply, remove journal. With added
// bytes, those are written once, straight into their files: the journal
// gets what undoes the changes made in place and the added bytes'
// fingerprints; the files are written and flushed, and only then are files
// renamed, replaced or removed.
void commit_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries,
                    const std::vector<AddedBytes>& added = {});

// What a complete journal in `dir` leaves behind once applied, worked out in
// memory from the files as they are, without writing anything: the content
// of every file it changes (nullopt for a file it removes), by the file's
// name on disk. nullopt when the directory holds no complete journal (a torn
// one had not touched any file yet, so the files as they are are the state).
// Lets a reader that may not write see the committed state.
std::optional<std::map<std::string, std::optional<std::string>>> journal_outcome(const std::filesystem::path& dir);

// Recovery at open. Returns true when a complete journal was rolled forward.
bool recover_journal(const std::filesystem::path& dir);

// Test hook: called at the named stages of a commit ("journal-written",
// "applied"); a test may throw from it to simulate a crash at that point.
using CommitHook = void (*)(const char* stage);
void set_commit_hook(CommitHook hook);

}  // namespace ber::store
