#include "store/data_dir.hpp"

#include <algorithm>
#include <ctime>

#include "common/text.hpp"

namespace ber::store {

Date today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

DataDir::DataDir(std::filesystem::path dir, Mode mode) : dir_(std::move(dir)), mode_(mode) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir_, ec))
        throw IoError("Az adatkönyvtár nem található: " + display_path(dir_));
    writable_ = is_writable(dir_);
    if (mode_ == Mode::Write) {
        if (!writable_)
            throw IoError("Az adatkönyvtár nem írható: " + display_path(dir_) + "; csak olvasásra nyitható meg.");
        lock_ = DirLock::try_acquire(dir_);
        if (!lock_)
            throw LockedError("Az adatkönyvtárat (" + display_path(dir_) +
                              ") egy másik program már használja. Zárja be azt, vagy nyissa meg csak olvasásra.");
        recovered_ = recover_journal(dir_);
        return;
    }
    // A reader writes nothing: an interrupted commit is finished by the next
    // writer (the disk may be full, the directory read-only, or another
    // program may be applying it right now). Until then the reader sees the
    // tables as that commit leaves them.
    if (auto outcome = journal_outcome(dir_)) {
        for (auto& [name, bytes] : *outcome) {
            settled_names_[key(name)] = name;
            settled_[key(name)] = std::move(bytes);
        }
    }
}

DataDir::~DataDir() = default;

std::string DataDir::key(const std::string& name) const { return ascii_lower(name); }

std::filesystem::path DataDir::resolve(const std::string& name) const {
    auto it = disk_names_.find(key(name));
    if (it != disk_names_.end()) return dir_ / it->second;
    auto s = settled_names_.find(key(name));
    if (s != settled_names_.end()) return dir_ / s->second;
    return resolve_case_insensitive(dir_, name);
}

bool DataDir::exists(const std::string& name) const {
    if (tables_.count(key(name))) return true;
    for (const auto& e : pending_files_)
        if (iequals_ascii(e.file, name)) return e.op != JournalEntry::Op::Remove;
    auto s = settled_.find(key(name));
    if (s != settled_.end()) return s->second.has_value();
    return find_case_insensitive(dir_, name).has_value();
}

DbfTable& DataDir::table(const std::string& name) {
    const std::string k = key(name);
    auto it = tables_.find(k);
    if (it != tables_.end()) return *it->second;
    auto t = std::make_unique<DbfTable>(read_table(name));
    if (unchecked_.count(k)) {
        t->validate();
        unchecked_.erase(k);
    }
    if (sp_) t->begin_savepoint();
    disk_names_[k] = resolve(name).filename().string();
    return *tables_.emplace(k, std::move(t)).first->second;
}

DbfTable DataDir::read_table(const std::string& name) const {
    const std::string k = key(name);
    const std::filesystem::path p = resolve(name);
    std::optional<std::string> bytes;
    bool removed = false;
    if (auto s = settled_.find(k); s != settled_.end()) {
        bytes = s->second;
        removed = !bytes;
    }
    for (const auto& e : pending_files_) {
        if (!iequals_ascii(e.file, p.filename().string())) continue;
        if (e.op == JournalEntry::Op::Replace) bytes = e.bytes;
        else if (e.op == JournalEntry::Op::Remove) bytes.reset();
    }
    if (bytes) return DbfTable::parse(p.filename().string(), std::move(*bytes));
    std::error_code ec;
    if (removed || !std::filesystem::is_regular_file(p, ec))
        throw IoError("A(z) " + name + " tábla nem található vagy nem olvasható: " + display_path(p));
    // Mapping is safe only while we hold the lock: nobody else may
    // shorten the file under us.
    return DbfTable::load(p, mode_ == Mode::Write);
}

void DataDir::retire(const std::string& k) {
    auto it = tables_.find(k);
    if (it == tables_.end()) return;
    retired_.push_back(std::move(it->second));
    tables_.erase(it);
}

void DataDir::check_when_loaded(const std::string& name) {
    const std::string k = key(name);
    if (auto it = tables_.find(k); it != tables_.end()) it->second->validate();
    else unchecked_.insert(k);
}

std::vector<FieldDef> DataDir::fields_of(const std::string& name) {
    const std::string k = key(name);
    const bool settled = settled_.count(k) > 0;
    const bool pending = std::any_of(pending_files_.begin(), pending_files_.end(),
                                     [&](const JournalEntry& e) { return iequals_ascii(e.file, name); });
    if (tables_.count(k) || settled || pending) return table(name).fields();
    return DbfTable::peek_fields(resolve(name));
}

DbfTable* DataDir::table_if_exists(const std::string& name) {
    if (!exists(name)) return nullptr;
    return &table(name);
}

void DataDir::require_writable() const {
    if (mode_ == Mode::ReadOnly)
        throw Refusal("Az adatkönyvtár csak olvasásra van megnyitva, a változás nem menthető.");
}

DbfTable& DataDir::create_table(const std::string& name, const std::string& image) {
    require_writable();
    const std::string k = key(name);
    const std::filesystem::path p = resolve(name);
    disk_names_[k] = p.filename().string();
    retire(k);
    tables_[k] = std::make_unique<DbfTable>(DbfTable::parse(p.filename().string(), image));
    if (sp_) tables_[k]->begin_savepoint();
    created_.insert(k);
    return *tables_[k];
}

void DataDir::replace_file(const std::string& name, std::string bytes) {
    require_writable();
    const std::filesystem::path p = resolve(name);
    retire(key(name));
    created_.erase(key(name));
    pending_files_.push_back({JournalEntry::Op::Replace, p.filename().string(), 0, std::move(bytes)});
}

void DataDir::remove_file(const std::string& name) {
    require_writable();
    auto p = find_case_insensitive(dir_, name);
    retire(key(name));
    created_.erase(key(name));
    if (p) pending_files_.push_back({JournalEntry::Op::Remove, p->filename().string(), 0, {}});
}

bool DataDir::has_changes() const {
    if (!pending_files_.empty() || !created_.empty()) return true;
    for (const auto& [k, t] : tables_)
        if (t->dirty()) return true;
    return false;
}

void DataDir::savepoint() {
    sp_.emplace();
    for (auto& [k, t] : tables_) {
        sp_->tables[k] = t.get();
        t->begin_savepoint();
    }
    sp_->created = created_;
    sp_->pending_files = pending_files_.size();
}

void DataDir::rollback_to_savepoint() {
    if (!sp_) return;
    // Tables created, replaced or removed since go back to what was in use.
    auto reclaim = [&](DbfTable* t) {
        for (auto it = retired_.begin(); it != retired_.end(); ++it)
            if (it->get() == t) {
                auto owned = std::move(*it);
                retired_.erase(it);
                return owned;
            }
        return std::unique_ptr<DbfTable>();
    };
    std::vector<std::string> keys;
    for (const auto& [k, t] : tables_) keys.push_back(k);
    for (const auto& k : keys) {
        const auto was = sp_->tables.find(k);
        if (was != sp_->tables.end() && was->second == tables_[k].get()) continue;
        if (was == sp_->tables.end() && !created_.count(k)) continue;  // merely loaded since
        retire(k);
    }
    for (const auto& [k, t] : sp_->tables)
        if (!tables_.count(k))
            if (auto owned = reclaim(t)) tables_[k] = std::move(owned);
    for (auto& [k, t] : tables_) t->rollback_to_savepoint();
    created_ = sp_->created;
    pending_files_.resize(sp_->pending_files);
}

void DataDir::end_savepoint() {
    for (auto& [k, t] : tables_) t->end_savepoint();
    for (auto& t : retired_) t->end_savepoint();
    sp_.reset();
}

void DataDir::commit(const Date& date) {
    end_savepoint();
    if (!has_changes()) return;
    require_writable();
    // A production index (.mdx) of another dBASE program would no longer
    // match a table we change: drop it with the change.
    for (auto& [k, t] : tables_) {
        if (!t->dirty() || t->production_index_flag() == 0) continue;
        t->set_production_index_flag(0);
        const std::string& f = disk_names_[k];
        if (auto mdx = find_case_insensitive(dir_, f.substr(0, f.size() - 4) + ".mdx"))
            pending_files_.push_back({JournalEntry::Op::Remove, mdx->filename().string(), 0, {}});
    }
    // Everything this commit will touch must be writable before the first
    // byte is written: a file that refuses a write halfway would leave a
    // journal that can never be applied.
    std::vector<std::string> files;
    for (const auto& e : pending_files_) files.push_back(e.file);
    for (const auto& [k, t] : tables_)
        if (created_.count(k) || t->dirty()) files.push_back(disk_names_[k]);
    check_files_writable(files);

    std::vector<JournalEntry> entries = pending_files_;
    // Records added at the end of a table go into the file once, not through
    // the journal too, unless the commit changes more in place than it adds
    // (the journal would then hold the old bytes of all of that as well).
    std::vector<JournalEntry> appended;
    std::uint64_t in_place = 0, adding = 0;
    for (auto& [k, t] : tables_) {
        const std::string& file = disk_names_[k];
        // A whole table (new, or rewritten by an upgrade) is written beside
        // the old one first; the journal only renames it into place.
        if (created_.count(k) || (t->dirty() && t->needs_rewrite())) {
            std::string header;
            const std::string staged = std::string(kStagedPrefix) + file;
            write_file_pieces(dir_ / staged, t->file_pieces(date, header));
            entries.push_back({JournalEntry::Op::Rename, file, 0, staged});
            continue;
        }
        if (!t->dirty()) continue;
        TablePatch p = t->patch(date);
        for (std::size_t i = 0; i < p.writes.size(); ++i) {
            auto& w = p.writes[i];
            const bool adds = p.appends && i + 1 == p.writes.size();
            (adds ? adding : in_place) += w.bytes.size();
            (adds ? appended : entries).push_back({JournalEntry::Op::Write, file, w.offset, std::move(w.bytes)});
        }
        if (p.size) entries.push_back({JournalEntry::Op::SetSize, file, *p.size, {}});
    }
    if (in_place < adding) {
        std::vector<AddedBytes> added;
        for (const auto& a : appended) added.push_back({a.file, a.offset, a.bytes});
        commit_journal(dir_, entries, added);
    } else {
        // The added bytes as ordinary writes, before the file's new size.
        for (auto& a : appended) {
            const auto at = std::find_if(entries.begin(), entries.end(), [&](const JournalEntry& e) {
                return e.op == JournalEntry::Op::SetSize && e.file == a.file;
            });
            entries.insert(at, std::move(a));
        }
        commit_journal(dir_, entries);
    }
    pending_files_.clear();
    created_.clear();
    for (auto& [k, t] : tables_) t->mark_clean();
}

void DataDir::commit() { commit(today()); }

void DataDir::check_files_writable(const std::vector<std::string>& files) const {
    if (!is_writable(dir_))
        throw Refusal("Az adatkönyvtár nem írható (" + display_path(dir_) +
                      "), ezért a változás nem menthető. Semmi sem változott.");
    for (const auto& f : files) {
        const std::filesystem::path p = dir_ / f;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec)) || is_writable(p)) continue;
        throw Refusal("A(z) " + f + " fájl írásvédett vagy nem írható (" + display_path(p) +
                      "), ezért a változás nem menthető. Semmi sem változott.");
    }
}

void DataDir::rollback() {
    end_savepoint();
    pending_files_.clear();
    // Tables made by the forgotten operation go; changed ones are read
    // again into the same objects, so that whoever still shows a table
    // (a screen's grid) never holds a freed one.
    for (const auto& k : created_) retire(k);
    created_.clear();
    std::vector<std::string> stale;
    for (auto& [k, t] : tables_) {
        if (!t->dirty()) continue;
        try {
            *t = read_table(disk_names_.count(k) ? disk_names_[k] : k);
        } catch (const std::exception&) {
            stale.push_back(k);  // read again on next use, with its error then
        }
    }
    for (const auto& k : stale) retire(k);
}

}  // namespace ber::store
