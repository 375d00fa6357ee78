#pragma once
// One dBASE III/IV table held in memory: the header, the field descriptors and
// every record exactly as they lie in the file. Reads decode code page 1250
// into UTF-8; writes change the image and remember which bytes changed, so
// that a commit writes only those (a posted record is one small write, never
// the whole table). Committing is the DataDir's job.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/dates.hpp"
#include "store/dbf_types.hpp"

namespace ber::store {

class FileMapping;

// One positioned write into a table file; the unit the journal records.
struct FileWrite {
    std::uint64_t offset = 0;
    std::string bytes;
};

// What a commit must do to bring the file on disk in line with the image.
struct TablePatch {
    bool whole_file = false;              // replace the file with `whole`
    std::string whole;
    std::vector<FileWrite> writes;        // otherwise: these writes
    std::optional<std::uint64_t> size;    // and then this file size
    // The last write only adds: it starts where the records on disk end
    // (the appended records and the end marker).
    bool appends = false;
};

// A value to search for: text (compared after trimming blanks on the right)
// or a number.
using KeyValue = std::variant<std::string, double>;
struct Key {
    std::string field;
    KeyValue value;
};

class DbfTable {
public:
    DbfTable(const DbfTable& other);
    DbfTable& operator=(const DbfTable& other);
    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    ~DbfTable();

    // Parses a table image; `file_name` names the table in error messages.
    static DbfTable parse(std::string file_name, std::string image);
    // Reads a table file (no lock, no journal: for tables outside an employer
    // directory and for read-only tools). A large file is mapped into memory
    // copy-on-write instead of being read, when `map` allows: only where no
    // other program may shorten the file meanwhile. A file too large for a
    // table, or too large for the memory, raises DbfError naming it.
    static DbfTable load(const std::filesystem::path& path, bool map = false);
    // The fields of a table file, reading only its header (a large month
    // file need not be loaded to learn its structure). DbfError when the
    // header is damaged or disagrees with the file's size.
    static std::vector<FieldDef> peek_fields(const std::filesystem::path& path);
    // The image of an empty table with these fields (dBASE III/IV, no memo,
    // language driver 0x22, no production index).
    static std::string empty_image(const std::vector<FieldSpec>& fields);

    const std::string& file_name() const { return file_name_; }
    const std::vector<FieldDef>& fields() const { return fields_; }
    // Case-insensitive; -1 when the table has no such field.
    int field_index(std::string_view name) const;
    bool has_field(std::string_view name) const { return field_index(name) >= 0; }
    const FieldDef& field(std::string_view name) const;

    std::size_t size() const { return count_; }  // records, deleted ones included
    bool is_deleted(std::size_t rec) const;
    // Record numbers of the live (not deleted) records in physical order.
    std::vector<std::uint32_t> live() const;
    // Records marked deleted.
    std::size_t deleted_count() const;

    // Reading. A blank numeric field reads 0 (is_blank tells), a blank date
    // nullopt. A numeric field holding garbage raises DbfError.
    std::string text(std::size_t rec, std::string_view field) const;  // trailing blanks cut
    std::string raw_text(std::size_t rec, std::string_view field) const;  // full width, UTF-8
    double number(std::size_t rec, std::string_view field) const;
    bool is_blank(std::size_t rec, std::string_view field) const;
    std::optional<Date> date(std::size_t rec, std::string_view field) const;
    bool logical(std::size_t rec, std::string_view field) const;
    // The value as display text in any field type (used by dumps).
    std::string as_text(std::size_t rec, const FieldDef& f) const;

    // The same by a field looked up once (field()) for many records: a
    // loop over a table's records need not find its fields by name again
    // for every record. The FieldDef must be this table's own.
    std::string text(std::size_t rec, const FieldDef& f) const;
    double number(std::size_t rec, const FieldDef& f) const;
    std::optional<Date> date(std::size_t rec, const FieldDef& f) const;

    // The text fields of a record holding a control character (a byte below
    // the blank, DEL, or one that code page 1250 leaves undefined), the
    // blanks and NULs that pad the field aside: this program never writes
    // one, so they come from another program. Names in lower case.
    std::vector<std::string> control_char_fields(std::size_t rec) const;
    // "A(z) szemely.dbf 3. rekordjának „nev” mezőjében vezérlőkarakter áll
    // (0x0A)": the file, the record (from 1), the fields and the first byte.
    std::string control_char_message(std::size_t rec, const std::vector<std::string>& fields) const;

    // Writing. Values that do not fit raise FieldValueError and change nothing.
    void set_text(std::size_t rec, std::string_view field, std::string_view utf8);
    void set_number(std::size_t rec, std::string_view field, double value);
    void set_text(std::size_t rec, const FieldDef& f, std::string_view utf8);
    void set_number(std::size_t rec, const FieldDef& f, double value);
    void set_blank(std::size_t rec, std::string_view field);
    void set_date(std::size_t rec, std::string_view field, std::optional<Date> value);
    void set_logical(std::size_t rec, std::string_view field, bool value);
    // Sets a field from display text, whatever its type (a number, a date in
    // any accepted form, "I"/"N"/"T"/"F" for logicals, text as is).
    void set_from_text(std::size_t rec, std::string_view field, std::string_view text);
    std::size_t append();  // a blank record; returns its number
    void reserve(std::size_t records);  // room for that many records (imports)
    void set_deleted(std::size_t rec, bool deleted);
    void zap();            // empties the table
    // Drops the records marked deleted, keeping the order of the others
    // (record numbers change). The file is then written whole on commit,
    // beside the old one and renamed into place. Returns how many went.
    std::size_t pack();
    // Adds a field at the end of every record (values blank); the file is
    // rewritten as a whole on commit.
    void add_field(const FieldSpec& spec);

    // Exact search over the live records in physical order.
    std::optional<std::size_t> locate(const std::vector<Key>& keys) const;

    // Live records ordered by a field (text in Hungarian alphabetical order,
    // numbers and dates by value; ties in physical order). Computed on demand
    // and kept until the table changes.
    const std::vector<std::uint32_t>& ordered(std::string_view field) const;

    // Header bytes 28 (production index flag) and 29 (language driver).
    std::uint8_t production_index_flag() const;
    void set_production_index_flag(std::uint8_t v);
    std::uint8_t language_driver() const;
    void set_language_driver(std::uint8_t v);

    // Parses every numeric and date field of every record; the first bad value
    // raises DbfError. Opening an employer checks its tables this way before
    // it changes anything.
    void validate() const;

    // A savepoint inside a pending change: the changes made after it can be
    // undone alone, so that one part of a larger unit that fails leaves the
    // rest in place. It covers appended records and changed records (zap
    // and add_field are not allowed meanwhile). Starting one again moves it.
    void begin_savepoint();
    void rollback_to_savepoint();
    void end_savepoint();

    // Pending changes, and forgetting them once committed.
    bool dirty() const;
    TablePatch patch(const Date& today) const;
    // The whole file as it would be written now (header with `today`).
    std::string file_image(const Date& today) const;
    // The same as pieces, without copying the records; `header` receives the
    // stamped header the first piece points into.
    std::vector<std::string_view> file_pieces(const Date& today, std::string& header) const;
    bool needs_rewrite() const { return rewrite_; }
    void mark_clean();
    // Header and records as one string (tests and tools).
    std::string image() const;
    std::size_t image_size() const { return header_len_ + count_ * record_len_; }

private:
    DbfTable() = default;
    const FieldDef& field_at(std::size_t rec, std::string_view name) const;
    std::size_t record_offset(std::size_t rec) const { return header_len_ + rec * record_len_; }
    const char* base_data() const;
    char* base_data();
    const char* rec_ptr(std::size_t rec) const {
        return rec < base_count_ ? base_data() + rec * record_len_ : tail_.data() + (rec - base_count_) * record_len_;
    }
    char* rec_ptr(std::size_t rec) {
        return rec < base_count_ ? base_data() + rec * record_len_ : tail_.data() + (rec - base_count_) * record_len_;
    }
    void parse_header(std::string_view bytes, std::uint64_t file_size);
    void index_fields();
    std::string_view raw(std::size_t rec, const FieldDef& f) const;
    void put(std::size_t rec, const FieldDef& f, const std::string& bytes);
    // The record about to change (kept for the savepoint first).
    char* change(std::size_t rec);
    void change_header();  // the same for the header bytes
    void touch(std::size_t rec);
    void check_record(std::size_t rec) const;
    std::optional<double> parse_numeric(std::size_t rec, const FieldDef& f) const;
    [[noreturn]] void damaged(const std::string& what) const;

    std::string file_name_;
    std::string header_;                  // header, field descriptors, terminator
    std::string owned_;                   // the records read from the file...
    std::unique_ptr<FileMapping> map_;    // ...or mapped copy-on-write (large files)
    std::size_t base_count_ = 0;          // records held there
    std::string tail_;                    // records appended after them
    std::vector<std::int16_t> slots_;     // field-name hash table
    std::vector<FieldDef> fields_;
    std::size_t header_len_ = 0;
    std::size_t record_len_ = 0;
    std::size_t count_ = 0;

    // Change tracking relative to the file on disk.
    std::size_t disk_count_ = 0;          // records the file holds
    std::size_t low_water_ = 0;           // records below this are unchanged on disk unless listed dirty
    std::uint64_t disk_size_ = 0;         // its size
    bool header_dirty_ = false;
    bool rewrite_ = false;                // structure changed: write whole
    std::vector<std::uint32_t> dirty_records_;  // below disk_count_, unsorted, may repeat
    std::uint64_t version_ = 0;

    struct OrderCache {
        std::string field;
        std::uint64_t version;
        std::vector<std::uint32_t> order;
    };
    mutable std::vector<OrderCache> orders_;

    struct Savepoint;
    std::unique_ptr<Savepoint> sp_;

    // The last fields found by name, by where the name lay: a caller that
    // reads every record by the same literal names finds each field by one
    // short comparison. A hit needs the same characters too, so a name
    // whose memory was reused for another name is looked up anew.
    struct NameHit {
        const char* at = nullptr;
        std::uint8_t len = 0;
        char name[10] = {};
        std::int16_t index = -1;
    };
    static constexpr int kNameHitBits = 7;  // room for a wide table's every field
    static constexpr std::size_t kNameHitProbes = 4;
    mutable std::array<NameHit, std::size_t{1} << kNameHitBits> name_hits_{};
};

// Whether a numeric field `length` wide with `decimals` places holds the
// value as set_number writes it (finite, sign and point counted).
bool number_fits(int length, int decimals, double value);
// The largest value such a field holds, as text ("99999999999.99").
std::string number_limit(int length, int decimals);
// A number as it would have been typed: its shortest exact form ("1e+300",
// "12.5"), never hundreds of digits nor a wrapped whole number.
std::string number_as_typed(double value);

}  // namespace ber::store
