#include "store/journal.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "common/rendszerhiba.hpp"
#include "store/file_io.hpp"

namespace ber::store {
namespace {

constexpr char kMagic[8] = {'B', 'E', 'R', 'J', 'N', 'L', '0', '1'};
constexpr char kEndMagic[8] = {'B', 'E', 'R', 'J', 'E', 'N', 'D', '!'};

CommitHook g_hook = nullptr;
void stage(const char* name) {
    if (g_hook) g_hook(name);
}

void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool get_u64(const std::string& in, std::size_t& pos, std::uint64_t& v) {
    if (pos + 8 > in.size()) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 8;
    return true;
}

}  // namespace

// A checksum that tells a complete journal from a torn one; eight bytes a
// step, since journals of new tables can be large.
std::uint64_t journal_checksum(const char* data, std::size_t n) {
    std::uint64_t h = 1469598103934665603ULL;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    }
    for (; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

namespace {

bool plain_name(std::string_view n) {
    return !n.empty() && n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
           n != "." && n != "..";
}

// Only names inside the directory: a damaged or foreign journal must never
// make us write elsewhere. A file of a folder of the directory ("doku/x.png",
// the scanned documents a restore brings back with the tables) is one level
// down at most.
bool valid_name(const std::string& n) {
    const auto slash = n.find('/');
    if (slash == std::string::npos) return plain_name(n);
    return plain_name(std::string_view(n).substr(0, slash)) && plain_name(std::string_view(n).substr(slash + 1));
}

}  // namespace

void set_commit_hook(CommitHook hook) { g_hook = hook; }

void remove_staged_files(const std::filesystem::path& dir) {
    std::error_code ec;
    bool removed = false;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(kStagedPrefix, 0) == 0) {
            std::error_code rec;
            removed = std::filesystem::remove(it->path(), rec) || removed;
        }
    if (removed) sync_directory(dir);
}

std::string encode_journal(const std::vector<JournalEntry>& entries) {
    std::size_t size = 8 + 8 + 16;
    for (const auto& e : entries) size += 1 + 8 + e.file.size() + 16 + e.bytes.size();
    std::string out;
    out.reserve(size);
    out.append(kMagic, sizeof kMagic);
    put_u64(out, entries.size());
    for (const auto& e : entries) {
        out += static_cast<char>(e.op);
        put_u64(out, e.file.size());
        out += e.file;
        put_u64(out, e.offset);
        put_u64(out, e.bytes.size());
        out += e.bytes;
    }
    put_u64(out, journal_checksum(out.data(), out.size()));
    out.append(kEndMagic, sizeof kEndMagic);
    return out;
}

std::optional<std::vector<JournalEntry>> decode_journal(const std::string& in) {
    if (in.size() < 32 || in.compare(0, 8, kMagic, 8) != 0 || in.compare(in.size() - 8, 8, kEndMagic, 8) != 0)
        return std::nullopt;
    const std::size_t body = in.size() - 16;
    std::size_t pos = body;
    std::uint64_t sum = 0;
    if (!get_u64(in, pos, sum) || sum != journal_checksum(in.data(), body)) return std::nullopt;
    pos = 8;
    std::uint64_t n = 0;
    if (!get_u64(in, pos, n)) return std::nullopt;
    std::vector<JournalEntry> out;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (pos >= body) return std::nullopt;
        JournalEntry e;
        const auto op = static_cast<std::uint8_t>(in[pos++]);
        if (op < 1 || op > 8) return std::nullopt;
        e.op = static_cast<JournalEntry::Op>(op);
        std::uint64_t len = 0;
        // A length field running past the body into the checksum leaves
        // pos > body; refuse it before body - pos wraps around.
        if (!get_u64(in, pos, len) || pos > body || len > body - pos) return std::nullopt;
        e.file = in.substr(pos, len);
        pos += len;
        if (!get_u64(in, pos, e.offset) || !get_u64(in, pos, len) || pos > body || len > body - pos)
            return std::nullopt;
        e.bytes = in.substr(pos, len);
        pos += len;
        if (!valid_name(e.file)) return std::nullopt;
        if (e.op == JournalEntry::Op::Rename && !valid_name(e.bytes)) return std::nullopt;
        if (e.op == JournalEntry::Op::Appended && e.bytes.size() != 16) return std::nullopt;
        out.push_back(std::move(e));
    }
    if (pos != body) return std::nullopt;
    return out;
}

namespace {

// Applies entries one by one, keeping each file open once; finish() flushes
// every file touched and, when a name changed, the directory.
class Applier {
public:
    explicit Applier(const std::filesystem::path& dir) : dir_(dir) {}

    WritableFile& file(const std::string& name) {
        auto& f = open_[name];
        if (!f) {
            if (!std::filesystem::exists(dir_ / name)) dir_changed_ = true;
            f = std::make_unique<WritableFile>(dir_ / name);
        }
        return *f;
    }

    void apply(const JournalEntry& e) {
        switch (e.op) {
            case JournalEntry::Op::Write:
                file(e.file).write_at(e.offset, e.bytes.data(), e.bytes.size());
                break;
            case JournalEntry::Op::SetSize:
                file(e.file).truncate(e.offset);
                break;
            case JournalEntry::Op::Replace: {
                WritableFile& f = file(e.file);
                f.truncate(0);
                f.write_at(0, e.bytes.data(), e.bytes.size());
                break;
            }
            case JournalEntry::Op::Rename: {
                // Done already when the staged file is gone (a replay).
                open_.erase(e.file);
                std::error_code ec;
                if (std::filesystem::exists(dir_ / e.bytes, ec)) {
                    folder_of(e.file);
                    std::filesystem::rename(dir_ / e.bytes, dir_ / e.file, ec);
                    if (ec)
                        throw IoError("A fájl nem nevezhető át: " + display_path(dir_ / e.file) + " (" + rendszerhiba(ec) +
                                      ")");
                    dir_changed_ = true;
                }
                break;
            }
            case JournalEntry::Op::Remove: {
                open_.erase(e.file);
                std::error_code ec;
                if (std::filesystem::remove(dir_ / e.file, ec)) dir_changed_ = true;
                break;
            }
            case JournalEntry::Op::Undo:
            case JournalEntry::Op::OldSize:
            case JournalEntry::Op::Appended:
                break;  // what undoes the commit, or checks it: not part of doing it
        }
    }

    void finish() {
        for (auto& [name, f] : open_) f->sync();
        for (const auto& folder : folders_) sync_directory(dir_ / folder);
        if (dir_changed_) sync_directory(dir_);
    }

private:
    // A file renamed into a folder of the directory: the folder is made when
    // missing and flushed at the end. A link in its place is not followed.
    void folder_of(const std::string& name) {
        const auto slash = name.find('/');
        if (slash == std::string::npos) return;
        const std::string folder = name.substr(0, slash);
        std::error_code ec;
        const auto st = std::filesystem::symlink_status(dir_ / folder, ec);
        if (std::filesystem::is_symlink(st) || (std::filesystem::exists(st) && !std::filesystem::is_directory(st)))
            throw IoError("A mappa helyén nem mappa áll: " + display_path(dir_ / folder));
        if (!std::filesystem::exists(st)) {
            create_private_directories(dir_ / folder);
            dir_changed_ = true;
        }
        folders_.insert(folder);
    }

    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<WritableFile>> open_;
    std::set<std::string> folders_;
    bool dir_changed_ = false;
};

}  // namespace

void apply_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries) {
    Applier a(dir);
    for (const auto& e : entries) a.apply(e);
    a.finish();
}

namespace {

std::string fingerprint(std::string_view bytes) {
    std::string out;
    put_u64(out, bytes.size());
    put_u64(out, journal_checksum(bytes.data(), bytes.size()));
    return out;
}

bool has_added(const std::vector<JournalEntry>& entries) {
    for (const auto& e : entries)
        if (e.op == JournalEntry::Op::Appended) return true;
    return false;
}

// Whether every run of added bytes the journal names is in its file whole:
// then the commit had flushed its files and can be finished; otherwise it
// had not got that far and is undone.
bool added_intact(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries) {
    for (const auto& e : entries) {
        if (e.op != JournalEntry::Op::Appended) continue;
        std::size_t pos = 0;
        std::uint64_t len = 0;
        if (!get_u64(e.bytes, pos, len)) return false;
        const auto bytes = read_range(dir / e.file, e.offset, static_cast<std::size_t>(len));
        if (!bytes || bytes->size() != len || fingerprint(*bytes) != e.bytes) return false;
    }
    return true;
}

// Puts back the old bytes and sizes of the files a commit with added bytes
// had begun to change.
void roll_back(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries) {
    std::map<std::string, std::unique_ptr<WritableFile>> open;
    auto file = [&](const std::string& name) -> WritableFile& {
        auto& f = open[name];
        if (!f) f = std::make_unique<WritableFile>(dir / name);
        return *f;
    };
    for (const auto& e : entries) {
        if (e.op == JournalEntry::Op::Undo) file(e.file).write_at(e.offset, e.bytes.data(), e.bytes.size());
        else if (e.op == JournalEntry::Op::OldSize) file(e.file).truncate(e.offset);
    }
    for (auto& [name, f] : open) f->sync();
}

// Finishes a complete journal: a commit with added bytes first makes those
// durable (they may still be only in memory), then everything is applied.
// True when the commit was finished, false when it was undone.
bool settle(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries) {
    if (has_added(entries) && !added_intact(dir, entries)) {
        roll_back(dir, entries);
        return false;
    }
    for (const auto& e : entries)
        if (e.op == JournalEntry::Op::Appended) WritableFile(dir / e.file).sync();
    apply_journal(dir, entries);
    return true;
}

}  // namespace

namespace {

void write_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries) {
    WritableFile j(dir / kJournalFileName, WritableFile::Open::Fresh);
    const std::string bytes = encode_journal(entries);
    j.write_at(0, bytes.data(), bytes.size());
    j.sync();
}

bool changes_in_place(const JournalEntry& e) { return e.op == JournalEntry::Op::Write || e.op == JournalEntry::Op::SetSize; }

// The journal of a commit with added bytes: what undoes the changes made in
// place (the old bytes under every write, the old size of every file
// written), the added bytes' fingerprints, then the commit itself.
std::vector<JournalEntry> undoable(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries,
                                   const std::vector<AddedBytes>& added) {
    std::vector<JournalEntry> j;
    std::map<std::string, std::uint64_t> sizes;
    auto old_bytes = [&](const std::string& file, std::uint64_t offset, std::size_t len) {
        auto it = sizes.find(file);
        if (it == sizes.end()) {
            std::error_code ec;
            const auto n = std::filesystem::file_size(dir / file, ec);
            if (ec) throw IoError("A fájl nem olvasható: " + display_path(dir / file) + " (" + rendszerhiba(ec) + ")");
            it = sizes.emplace(file, n).first;
        }
        if (offset >= it->second) return;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(len, it->second - offset));
        auto bytes = read_range(dir / file, offset, n);
        if (!bytes || bytes->size() != n) throw IoError("A fájl nem olvasható: " + display_path(dir / file));
        j.push_back({JournalEntry::Op::Undo, file, offset, std::move(*bytes)});
    };
    for (const auto& e : entries) {
        if (e.op == JournalEntry::Op::Write) old_bytes(e.file, e.offset, e.bytes.size());
        else if (e.op == JournalEntry::Op::SetSize) old_bytes(e.file, e.offset, 0);
    }
    for (const auto& a : added) old_bytes(a.file, a.offset, a.bytes.size());
    for (const auto& [file, size] : sizes) j.push_back({JournalEntry::Op::OldSize, file, size, {}});
    for (const auto& a : added) j.push_back({JournalEntry::Op::Appended, a.file, a.offset, fingerprint(a.bytes)});
    j.insert(j.end(), entries.begin(), entries.end());
    return j;
}

}  // namespace

void commit_journal(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries,
                    const std::vector<AddedBytes>& added) {
    if (entries.empty() && added.empty()) return;
    const auto jpath = dir / kJournalFileName;
    if (added.empty()) {
        write_journal(dir, entries);
        sync_directory(dir);
        stage("journal-written");
        apply_journal(dir, entries);
    } else {
        write_journal(dir, undoable(dir, entries, added));
        sync_directory(dir);
        stage("journal-written");
        // The added bytes and the changes in place, flushed, before any file
        // is renamed, replaced or removed: until then the commit can still
        // be undone.
        Applier tables(dir);
        for (const auto& a : added) tables.file(a.file).write_at(a.offset, a.bytes.data(), a.bytes.size());
        stage("added");
        for (const auto& e : entries)
            if (changes_in_place(e)) tables.apply(e);
        tables.finish();
        Applier files(dir);
        for (const auto& e : entries)
            if (!changes_in_place(e)) files.apply(e);
        files.finish();
    }
    stage("applied");
    std::error_code ec;
    std::filesystem::remove(jpath, ec);
    sync_directory(dir);
}

std::optional<std::map<std::string, std::optional<std::string>>> journal_outcome(const std::filesystem::path& dir) {
    const auto bytes = try_read_file(dir / kJournalFileName);
    if (!bytes) return std::nullopt;
    const auto entries = decode_journal(*bytes);
    if (!entries) return std::nullopt;
    std::map<std::string, std::optional<std::string>> files;
    auto current = [&](const std::string& name) -> std::optional<std::string>& {
        auto it = files.find(name);
        if (it == files.end()) it = files.emplace(name, try_read_file(dir / name)).first;
        return it->second;
    };
    if (has_added(*entries) && !added_intact(dir, *entries)) {
        // The commit had not got far enough: the files as it found them.
        for (const auto& e : *entries) {
            auto& f = current(e.file);
            if (!f) continue;
            if (e.op == JournalEntry::Op::Undo) {
                if (f->size() < e.offset + e.bytes.size()) f->resize(e.offset + e.bytes.size(), '\0');
                f->replace(e.offset, e.bytes.size(), e.bytes);
            } else if (e.op == JournalEntry::Op::OldSize) {
                f->resize(e.offset, '\0');
            }
        }
        return files;
    }
    // The same steps as apply_journal, on copies. Applying is repeatable, so
    // a journal that was partly applied already gives the same result.
    for (const auto& e : *entries) {
        switch (e.op) {
            case JournalEntry::Op::Write: {
                auto& f = current(e.file);
                if (!f) f.emplace();
                if (f->size() < e.offset + e.bytes.size()) f->resize(e.offset + e.bytes.size(), '\0');
                f->replace(e.offset, e.bytes.size(), e.bytes);
                break;
            }
            case JournalEntry::Op::SetSize: {
                auto& f = current(e.file);
                if (!f) f.emplace();
                f->resize(e.offset, '\0');
                break;
            }
            case JournalEntry::Op::Replace:
                current(e.file) = e.bytes;
                break;
            case JournalEntry::Op::Rename:
                // A staged file that is gone has been renamed into place.
                if (auto staged = try_read_file(dir / e.bytes)) current(e.file) = std::move(*staged);
                else (void)current(e.file);
                break;
            case JournalEntry::Op::Remove:
                current(e.file).reset();
                break;
            case JournalEntry::Op::Undo:
            case JournalEntry::Op::OldSize:
            case JournalEntry::Op::Appended:
                break;
        }
    }
    return files;
}

bool recover_journal(const std::filesystem::path& dir) {
    const auto jpath = dir / kJournalFileName;
    std::error_code ec;
    if (!std::filesystem::exists(jpath, ec)) {
        remove_staged_files(dir);
        return false;
    }
    const auto bytes = try_read_file(jpath);
    bool rolled = false;
    if (bytes) {
        if (auto entries = decode_journal(*bytes)) rolled = settle(dir, *entries);
    }
    std::filesystem::remove(jpath, ec);
    sync_directory(dir);
    remove_staged_files(dir);
    return rolled;
}

}  // namespace ber::store
