#pragma once
// The commit journal of an employer directory. A commit first writes every
// change it is about to make (the new bytes, not the old) into one journal
// file with a checksum and flushes it; only then does it touch the tables.
// When the journal is complete the changes are applied and the journal is
// removed. A directory opened after a crash rolls a complete journal forward
// (applying it again is harmless) and throws away a torn one (nothing had been
// touched yet). So every commit is wholly done or not at all.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ber::store {

struct JournalEntry {
    // Rename moves a file written and flushed before the journal (its name
    // in `bytes`) over `file`: whole new tables are not copied through the
    // journal.
    enum class Op : std::uint8_t { Write = 1, SetSize = 2, Replace = 3, Remove = 4, Rename = 5 };
    Op op = Op::Write;
    std::string file;            // file name inside the directory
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

// The whole commit: journal, flush, apply, remove journal.
void commit_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries);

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
