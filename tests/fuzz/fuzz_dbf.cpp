// Fuzzes the dBASE table reader and the writes made on top of what it read.
// A damaged table may only ever raise DbfError (naming the file), a value that
// does not fit FieldValueError, a record number past the end the store's own
// std::out_of_range. Anything else - another exception, a crash, a sanitizer
// report, or a commit patch that does not reproduce the table - is a fault.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "store/dbf_table.hpp"

using namespace ber;
using namespace ber::store;

namespace {

const char* const kName = "fuzz.dbf";
const Date kToday{2026, 3, 31};

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_dbf: %s %s\n", what, detail.c_str());
    std::abort();
}

void check_dbf_error(const DbfError& e) {
    if (std::string(e.what()).find(kName) == std::string::npos) fail("DbfError without the file name:", e.what());
}

// Runs one call, letting through only the errors bad input or a refused value
// may raise. Returns true when the call went through.
template <class F>
bool clean(F&& f) {
    try {
        f();
        return true;
    } catch (const DbfError& e) {
        check_dbf_error(e);
    } catch (const FieldValueError&) {
    } catch (const std::out_of_range& e) {
        // Only the table's own record check; a library out_of_range (substr
        // past the end) is a bug.
        if (std::string(e.what()).rfind("record ", 0) != 0) fail("unexpected out_of_range:", e.what());
    }
    return false;
}

// What the file on disk becomes when a commit applies the patch.
std::string apply_patch(std::string disk, const TablePatch& p) {
    if (p.whole_file) return p.whole;
    for (const FileWrite& w : p.writes) {
        const std::size_t end = static_cast<std::size_t>(w.offset) + w.bytes.size();
        if (end > disk.size()) disk.resize(end);
        disk.replace(static_cast<std::size_t>(w.offset), w.bytes.size(), w.bytes);
    }
    if (p.size) disk.resize(static_cast<std::size_t>(*p.size));
    return disk;
}

// The patch applied to `disk` must give the table's image, and that image must
// read back as the same table.
std::string check_patch(const std::string& disk, const DbfTable& t) {
    const std::string want = t.file_image(kToday);
    const std::string got = apply_patch(disk, t.patch(kToday));
    const std::size_t n = want.size() - 1;  // the end marker may be missing after a patch without a size
    if (got.size() < n || got.compare(0, n, want, 0, n) != 0) fail("patch does not reproduce the table image");
    try {
        const DbfTable back = DbfTable::parse(kName, want);
        // Header bytes 1-7 (date stamp, count) are written fresh; the rest
        // must be what the table holds.
        if (back.size() != t.size() || back.fields().size() != t.fields().size() ||
            back.image().compare(8, std::string::npos, t.image(), 8, std::string::npos) != 0)
            fail("written image reads back differently");
    } catch (const DbfError& e) {
        fail("written image cannot be read:", e.what());
    }
    return got;
}

void read_everything(const DbfTable& t) {
    clean([&] { t.validate(); });
    for (std::size_t r = 0; r < t.size(); ++r) {
        (void)t.is_deleted(r);
        for (const FieldDef& f : t.fields()) {
            clean([&] { (void)t.text(r, f.name); });
            clean([&] { (void)t.raw_text(r, f.name); });
            clean([&] { (void)t.number(r, f.name); });
            clean([&] { (void)t.date(r, f.name); });
            clean([&] { (void)t.logical(r, f.name); });
            clean([&] { (void)t.as_text(r, f); });
            clean([&] { (void)t.is_blank(r, f.name); });
        }
    }
    const std::size_t live = t.live().size();
    for (const FieldDef& f : t.fields()) {
        clean([&] {
            if (t.ordered(f.name).size() != live) fail("ordered() lost records");
            (void)t.ordered(f.name);  // the cached order
        });
    }
}

void locate_first(const DbfTable& t) {
    const FieldDef& f = t.fields().front();
    std::vector<Key> keys;
    if (f.type == FieldType::Character) {
        keys.push_back({f.name, t.size() ? t.text(0, f.name) : std::string("Kovács")});
    } else if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        double v = 0;
        if (t.size() && !clean([&] { v = t.number(0, f.name); })) return;
        keys.push_back({f.name, v});
    } else {
        keys.push_back({f.name, std::string("20260331")});
    }
    std::optional<std::size_t> hit;
    if (!clean([&] { hit = t.locate(keys); })) return;
    if (hit && (*hit >= t.size() || t.is_deleted(*hit))) fail("locate found a deleted or missing record");
    // A text read from the first live record must find that record.
    if (f.type == FieldType::Character && t.size() && !t.is_deleted(0) && hit != std::size_t{0})
        fail("locate did not find the text of record 1");
}

double pick_value(const std::string& bytes) {
    static const double kValues[] = {0.0, 1.0, -1.5, 1234.5, -0.004, 99999999.99, 123456789012345.0, 0.125};
    return kValues[static_cast<unsigned char>(bytes.back()) % (sizeof kValues / sizeof kValues[0])];
}

void write_and_check(const std::vector<FieldDef>& fields, std::size_t r, DbfTable& t, double value) {
    for (const FieldDef& f : fields) {
        clean([&] { t.set_text(r, f.name, "Árvíztűrő tükörfúrógép"); });
        if (clean([&] { t.set_number(r, f.name, value); }) &&
            (f.type == FieldType::Numeric || f.type == FieldType::Float)) {
            const double back = t.number(r, f.name);
            const double tolerance = 0.5 * std::pow(10.0, -f.decimals) + 1e-9 * std::fabs(value);
            if (std::fabs(back - value) > tolerance) fail("set_number did not store the value");
        }
        if (r > 0) clean([&] { t.set_from_text(r, f.name, t.as_text(0, f)); });
    }
}

// One scratch file per fuzzing process for the calls that read a file; in
// memory (/dev/shm) where there is one, since it is rewritten on every run.
std::filesystem::path scratch_root() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

const std::filesystem::path& scratch_file() {
    struct Scratch {
        std::filesystem::path dir = scratch_root() / ("ber-fuzz-dbf-" + std::to_string(::getpid()));
        Scratch() { std::filesystem::create_directories(dir); }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    static const std::filesystem::path path = scratch.dir / kName;
    return path;
}

void write_scratch(const std::string& bytes) {
    std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) fail("cannot write the scratch file");
}

// peek_fields reads only the header from the file: for a table that parses it
// must give the same fields.
void check_peek(const std::string& bytes, const std::optional<DbfTable>& parsed) {
    write_scratch(bytes);
    std::vector<FieldDef> peeked;
    try {
        peeked = DbfTable::peek_fields(scratch_file());
    } catch (const DbfError& e) {
        check_dbf_error(e);
        if (parsed) fail("peek_fields refused a table that parses:", e.what());
        return;
    }
    if (!parsed) return;
    const auto& fields = parsed->fields();
    bool same = peeked.size() == fields.size();
    for (std::size_t i = 0; same && i < fields.size(); ++i)
        same = peeked[i].name == fields[i].name && peeked[i].type == fields[i].type &&
               peeked[i].length == fields[i].length && peeked[i].decimals == fields[i].decimals &&
               peeked[i].offset == fields[i].offset;
    if (!same) fail("peek_fields and parse disagree on the fields");
}

// Reads, writes and commit patches on a table that was read from `disk`.
void exercise(DbfTable& t, const std::string& disk_bytes, double value) {
    const std::vector<FieldDef> fields = t.fields();
    read_everything(t);
    locate_first(t);

    // Writes, then the patch a commit would write.
    (void)t.production_index_flag();
    t.set_language_driver(0x22);
    const std::size_t r = t.append();
    write_and_check(fields, r, t, value);
    clean([&] { t.set_deleted(0, true); });
    clean([&] { t.set_deleted(r, false); });
    std::string disk = check_patch(disk_bytes, t);

    // After the commit: change an old record and check the next patch.
    t.mark_clean();
    clean([&] { t.set_text(0, fields.front().name, "Ő"); });
    clean([&] { t.set_deleted(0, false); });
    disk = check_patch(disk, t);
    read_everything(t);

    {
        DbfTable a = t;
        if (clean([&] { a.add_field({"NEWF", FieldType::Numeric, 5, 1}); })) {
            if (!a.has_field("NEWF") || a.size() != t.size()) fail("add_field lost the field or records");
            const std::size_t n = a.append();
            clean([&] { a.set_number(n, "NEWF", 12.5); });
            check_patch(disk, a);
            read_everything(a);
        }
    }
    {
        DbfTable z = t;
        z.zap();
        if (z.size() != 0 || !z.live().empty()) fail("zap left records");
        const std::size_t n = z.append();
        write_and_check(fields, n, z, value);
        check_patch(disk, z);
        read_everything(z);
    }
}

// Files from this size on are mapped by load(path, true) instead of read.
constexpr std::size_t kMappedSize = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::optional<DbfTable> parsed;
    try {
        parsed.emplace(DbfTable::parse(kName, bytes));
    } catch (const DbfError& e) {
        check_dbf_error(e);
    }
    check_peek(bytes, parsed);
    if (!parsed) return 0;
    const double value = pick_value(bytes);
    const std::string image = parsed->image();
    exercise(*parsed, bytes, value);

    // The same table grown with blank records into a large file, which
    // load() maps instead of reading: it must read the same and take the
    // same writes. (A file longer than its header says is damaged, so the
    // table itself must fill the file.)
    DbfTable groot = DbfTable::parse(kName, image);
    while (groot.image_size() < kMappedSize) groot.append();
    const std::string disk = groot.file_image(kToday);  // the header with its new record count
    const std::string want = DbfTable::parse(kName, disk).image();
    write_scratch(disk);
    std::optional<DbfTable> mapped;
    try {
        mapped.emplace(DbfTable::load(scratch_file(), true));
    } catch (const DbfError& e) {
        fail("a table that parses cannot be loaded from a large file:", e.what());
    }
    DbfTable& m = *mapped;
    if (m.image() != want) fail("the mapped table reads differently");
    // A shorter round than exercise(): what differs here is only where the
    // records live (the mapping, then a copy of it, then nowhere after zap).
    read_everything(m);
    const std::size_t r = m.append();
    write_and_check(m.fields(), r, m, value);
    clean([&] { m.set_text(0, m.fields().front().name, "Ő"); });
    clean([&] { m.set_deleted(0, true); });
    check_patch(disk, m);
    const std::string before = m.image();
    const DbfTable copy = m;  // owns its records: the mapping goes with zap()
    m.zap();
    if (copy.image() != before) fail("a copy of a mapped table changed with it");
    read_everything(copy);
    m.append();
    write_and_check(m.fields(), 0, m, value);
    check_patch(disk, m);
    return 0;
}
