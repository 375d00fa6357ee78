// dbf_bench: our dBASE table engine (src/store) against shapelib's DBF code,
// both on the layout of the employee table szemely.dbf.
//
//   append  100,000 records into a new table and make them durable
//           (ours: one DataDir commit, as an import does; shapelib: DBFClose)
//   read    open the file fresh and read every field of every record
//   locate  find a tax id 1,000 times by a sequential search, the ids spread
//           evenly over the table
//   post    ours only: change one field of one record and commit, in tables
//           of 100, 10,000 and 100,000 records
//
// A summary table follows Google Benchmark's own output. Every file lives in
// a temporary directory under $TMPDIR (/tmp), removed at the end.
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_people.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"

namespace {

namespace fs = std::filesystem;
using ber::Date;
using ber::bench::Column;
using ber::bench::SamplePeople;
using ber::store::DataDir;
using ber::store::DbfTable;
using ber::store::FieldType;
using ber::store::TableId;
using Clock = std::chrono::steady_clock;

// Also the ceiling for every n given to the fill functions: they index the sample columns by
// record without a bounds check, and people() makes just this many rows. The largest posting
// table, 100,000 records, sits exactly at that limit.
constexpr std::size_t kRecords = 100'000;
// Splits the table into blocks of kRecords / kLocates = 100 records with one target in each. It
// must not exceed kRecords, or the block size becomes 0 and the remainder taken in Tables()
// divides by zero.
constexpr std::size_t kLocates = 1'000;
constexpr const char* kTable = "szemely.dbf";

// Builds the sample on the first call and hands out the same object afterwards. The append
// benchmarks call it before their loop, so making the people is not part of the measured time.
// Smaller tables use its first n rows.
const SamplePeople& people() {
    static const SamplePeople p = ber::bench::make_people(kRecords);
    return p;
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Thrown on any failure; main reports it. Unwinding removes the temporary
// directories.
struct BenchFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Marked noreturn so that callers can go on as if the checked condition held, with no dummy return
// after the call.
[[noreturn]] void die(const std::string& what) { throw BenchFailure(what); }

// A fresh directory under the temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and the real name is known only after the call.
        std::string tmpl = (fs::temp_directory_path() / "dbf_bench.XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) die("cannot create a temporary directory");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing: the destructor also runs
        // while a BenchFailure unwinds, where a second exception would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Two copies would name the same directory, and the first one destroyed would delete it under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Bytes this process handed to write calls (/proc/self/io, wchar).
std::optional<std::uint64_t> bytes_handed_to_write() {
    std::ifstream in("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    // The file holds pairs of a label and a number, and the label keeps its colon. The count runs
    // from the start of the process, so callers subtract two readings. If the file cannot be
    // opened or lacks the label, the result is nullopt and not a misleading 0.
    while (in >> key >> value)
        if (key == "wchar:") return value;
    return std::nullopt;
}

// Bytes the block device under `dir` has written so far (sectors written in
// /sys/dev/block/MAJ:MIN/stat). It counts the whole machine and includes the
// file system's own journal, so read it on an otherwise idle machine.
std::optional<std::uint64_t> device_bytes_written(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    // st_dev identifies the device that holds dir. A file system without a block device, such as
    // tmpfs, has no entry here, so the reads below fail and the caller gets nullopt.
    std::ifstream in("/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)) +
                     "/stat");
    // The numbers stand in a fixed order, so the six before the wanted one must be read too. The
    // kernel counts in units of 512 bytes whatever the device's own sector size: 10 sectors are
    // 5,120 bytes.
    std::uint64_t v[7] = {};
    for (auto& x : v)
        if (!(in >> x)) return std::nullopt;
    return v[6] * 512;  // field 7: sectors written
}

// Turns two readings of a running counter into an amount per operation: 1,000 and 9,000 over 4
// posts give 2,000. A missing reading or no operations gives nullopt, which also keeps the
// division away from zero.
std::optional<double> per(std::optional<std::uint64_t> from, std::optional<std::uint64_t> to, double n) {
    if (!from || !to || n <= 0) return std::nullopt;
    return static_cast<double>(*to - *from) / n;
}

// Works for a directory as well as a file. A new file needs both: its own fsync makes the contents
// durable, the directory's makes the name durable.
void fsync_path(const fs::path& p, int flags) {
    const int fd = ::open(p.c_str(), flags);
    if (fd < 0) die("cannot open " + p.string());
    ::fsync(fd);
    ::close(fd);
}

// ---------------------------------------------------------------- our engine

void ours_fill(DbfTable& t, const SamplePeople& p, std::size_t n) {
    // Values are taken by row, so row r of every column belongs to one person. Fields without a
    // sample column keep what append() put there.
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t rec = t.append();
        for (const Column& c : p.columns) {
            switch (c.type) {
                // Text goes in as UTF-8, while shp_fill passes bytes already in cp1250.
                // check_same_records insists that both end up as the same bytes in the file.
                case FieldType::Character: t.set_text(rec, c.name, c.utf8[r]); break;
                case FieldType::Numeric: t.set_number(rec, c.name, c.number[r]); break;
                case FieldType::Date: t.set_date(rec, c.name, c.date[r]); break;
                default: break;
            }
        }
    }
}

// The DataDir lives only for this call, so callers that open or load the table afterwards start
// from what the commit left on disk.
void ours_write(const fs::path& dir, std::size_t n) {
    DataDir d(dir);
    DbfTable& t = d.create_table(kTable, ber::store::template_image(TableId::Szemely));
    ours_fill(t, people(), n);
    d.commit();
}

// Reads every field of every record; returns a sum so that nothing is
// optimised away. In bulk, as the program's own loops read a table: each
// field is taken from the table's layout once (shapelib's reader goes by
// field number). By name, as a caller that does not keep the field does.
template <bool ByName>
double ours_read_all(const DbfTable& t) {
    double sum = 0;
    const auto& fields = t.fields();
    for (std::size_t r = 0; r < t.size(); ++r) {
        for (const auto& f : fields) {
            // The two variants share one loop and differ only in what key() returns: a view of the
            // name, or the field itself. The choice falls at compile time, so no run-time branch
            // disturbs the comparison.
            auto key = [&]() -> decltype(auto) {
                if constexpr (ByName) return std::string_view(f.name);
                else return (f);
            };
            switch (f.type) {
                case FieldType::Character: sum += static_cast<double>(t.text(r, key()).size()); break;
                case FieldType::Numeric: sum += t.number(r, key()); break;
                case FieldType::Date:
                    // An empty date adds nothing to the sum; shp_read_all does likewise when its
                    // text does not parse as three numbers.
                    if (auto d = t.date(r, key())) sum += d->day;
                    break;
                default: break;
            }
        }
    }
    return sum;
}

// ------------------------------------------------------------------ shapelib

DBFHandle shp_create(const fs::path& path) {
    // Language driver 0x22, as our engine writes it (no .cpg file).
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/34");
    if (!h) die("DBFCreateEx failed for " + path.string());
    // Fields are added in the order of the table definition, so shapelib's field numbers equal
    // Column::field, which is an index into the same list. shp_fill depends on that.
    for (const auto& f : ber::store::table_def(TableId::Szemely).fields) {
        DBFFieldType type = FTString;
        // Both numeric types are stored as native type N; the decimals only decide which one is
        // asked for. A numeric field with 2 decimals becomes FTDouble, one with 0 becomes
        // FTInteger.
        if (f.type == FieldType::Numeric) type = f.decimals > 0 ? FTDouble : FTInteger;
        else if (f.type == FieldType::Date) type = FTDate;
        if (DBFAddField(h, f.name.c_str(), type, f.length, f.decimals) < 0) die("DBFAddField failed for " + f.name);
    }
    // The caller owns the handle and must pass it to DBFClose, which also writes out the last
    // record and the final header.
    return h;
}

void shp_fill(DBFHandle h, const SamplePeople& p, std::size_t n) {
    // shapelib adds a record when the number written to equals the current count, so r has to
    // start at 0 on a new table and rise by one without gaps.
    for (std::size_t r = 0; r < n; ++r) {
        const int rec = static_cast<int>(r);
        for (const Column& c : p.columns) {
            int ok = 1;
            switch (c.type) {
                case FieldType::Character:
                    ok = DBFWriteStringAttribute(h, rec, c.field, c.cp1250[r].c_str());
                    break;
                case FieldType::Numeric:
                    ok = DBFWriteDoubleAttribute(h, rec, c.field, c.number[r]);
                    break;
                case FieldType::Date: {
                    // What DBFWriteDateAttribute does in later shapelib
                    // releases; 1.5 formats a string given for a D field
                    // as a number.
                    char buf[16];
                    // A date field holds eight digits without separators: 5 March 1980 is written
                    // as 19800305.
                    const Date& d = c.date[r];
                    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
                    ok = DBFWriteAttributeDirectly(h, rec, c.field, buf);
                    break;
                }
                default: break;
            }
            // The write calls report failure by returning zero. Stopping here keeps a table with
            // missing values from being timed as if it were complete.
            if (!ok) die("shapelib refused a value in field " + c.name);
        }
    }
}

void shp_write(const fs::path& path, std::size_t n) {
    DBFHandle h = shp_create(path);
    shp_fill(h, people(), n);
    DBFClose(h);
}

double shp_read_all(DBFHandle h) {
    double sum = 0;
    const int n = DBFGetRecordCount(h);
    const int nf = DBFGetFieldCount(h);
    // The types are fetched once per table and not once per value, as ours_read_all takes its
    // field list once before the loops.
    std::vector<char> types(static_cast<std::size_t>(nf));
    for (int i = 0; i < nf; ++i) types[static_cast<std::size_t>(i)] = DBFGetNativeFieldType(h, i);
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < nf; ++i) {
            switch (types[static_cast<std::size_t>(i)]) {
                // The returned pointer refers to a buffer owned by the handle that the next read
                // may overwrite, so the length is taken at once.
                case 'C': sum += static_cast<double>(std::strlen(DBFReadStringAttribute(h, r, i))); break;
                case 'N': sum += DBFReadDoubleAttribute(h, r, i); break;
                case 'D': {
                    // What DBFReadDateAttribute does in later shapelib releases.
                    const char* s = DBFReadStringAttribute(h, r, i);
                    int y = 0, m = 0, d = 0;
                    // The widths split the unseparated digits: 19800305 gives 1980, 3 and 5, and 5
                    // is added. A blank field converts nothing, so the count is not 3 and the sum
                    // stays as it is.
                    if (std::sscanf(s, "%4d%2d%2d", &y, &m, &d) == 3) sum += d;
                    break;
                }
                default: break;
            }
        }
    }
    return sum;
}

// ------------------------------------------------------- shared test tables

// The 100,000-record table written once by each engine, for read and locate.
struct Tables {
    // Declared first, so it is destroyed last; the files named below live inside it.
    TempDir dir;
    fs::path ours;
    fs::path shp;
    std::vector<std::string> targets;  // tax ids to locate
    // Runs parallel to targets: entry k is the record where targets[k] must be found, and both
    // locate benchmarks fail if a search ends elsewhere.
    std::vector<std::size_t> target_rec;

    Tables() {
        // Our engine gets a directory of its own, so shapelib's file next to it is not part of the
        // DataDir.
        fs::create_directories(dir / "ours");
        ours_write(dir / "ours", kRecords);
        ours = dir / "ours" / kTable;
        shp = dir / "shp.dbf";
        shp_write(shp, kRecords);
        for (std::size_t k = 0; k < kLocates; ++k) {
            // Takes one record from each block of 100, at an offset that moves by 37: k = 1 gives
            // 100 + 37 = 137, k = 3 gives 300 + 11 = 311. As 37 and 100 share no factor, each
            // offset comes up ten times in 1,000 targets. One pass scans 50,000,500 records, about
            // half the table per search.
            const std::size_t rec = k * kRecords / kLocates + (k * 37) % (kRecords / kLocates);
            target_rec.push_back(rec);
            targets.push_back(people().tax_ids[rec]);
        }
    }
};

// Written on first use, so a run filtered down to other benchmarks never pays for these two
// tables. Callers take the reference before their timed loop.
const Tables& tables() {
    static const Tables t;
    return t;
}

// Both engines must produce the same records from the same values, else the
// comparison would be of different work.
void check_same_records() {
    // Enough rows to meet varied values while adding little to the start of each run.
    const std::size_t n = 2'000;
    TempDir dir;
    ours_write(dir.path(), n);
    shp_write(dir / "shp.dbf", n);
    // Both files go through our loader, which gives the raw bytes of each in the same form.
    const DbfTable a = DbfTable::load(dir / kTable);
    const DbfTable b = DbfTable::load(dir / "shp.dbf");
    if (a.size() != n || b.size() != n) die("record counts differ after writing");
    // Equal sizes also make the loop below valid, since it uses one index for both images.
    if (a.image().size() != b.image().size()) die("the two engines wrote tables of different size");
    // Headers differ only in the last-update date; the records must be equal.
    const std::size_t from = 32 + 32 * ber::store::table_def(TableId::Szemely).fields.size() + 1;
    const std::string& ia = a.image();
    const std::string& ib = b.image();
    for (std::size_t i = from; i < ia.size(); ++i) {
        if (ia[i] == ib[i]) continue;
        // Integer division drops a lone end-of-file byte after the last record: (2,000 × L + 1) /
        // 2,000 is still L.
        const std::size_t reclen = (ia.size() - from) / n;
        // Position within the record. Position 0 is the deletion flag, which belongs to no field,
        // so the name set below stays unless a field's range covers the position.
        const int at = static_cast<int>((i - from) % reclen);
        std::string field = "deletion flag";
        for (const auto& f : a.fields())
            if (at >= f.offset && at < f.offset + f.length) field = f.name;
        die("the two engines wrote different bytes in record " + std::to_string((i - from) / reclen) + ", field " +
            field + ": \"" + ia.substr(i, 12) + "\" vs \"" + ib.substr(i, 12) + "\"");
    }
    // The comparison used our loader alone; this also proves that shapelib can open and read the
    // file our engine wrote.
    DBFHandle h = DBFOpen((dir / kTable).c_str(), "rb");
    if (!h) die("shapelib cannot open our table");
    const double s1 = shp_read_all(h);
    DBFClose(h);
    // The sample has positive numbers and non-empty texts in every record, so a sum of zero can
    // only mean that nothing was read.
    if (s1 <= 0) die("shapelib read nothing from our table");
}

// ----------------------------------------------------------------- benchmarks

void append_ours(benchmark::State& state) {
    const SamplePeople& p = people();
    double fill = 0, commit = 0, written = 0;
    for (auto _ : state) {
        // Made before the clock starts and removed after the time is recorded; each iteration thus
        // begins with an empty directory.
        TempDir dir;
        const auto w0 = bytes_handed_to_write();
        const auto t0 = Clock::now();
        Clock::time_point t1;
        {
            // The inner block ends the DataDir before t2 is taken, so closing it counts towards
            // commit_ms.
            DataDir d(dir.path());
            DbfTable& t = d.create_table(kTable, ber::store::template_image(TableId::Szemely));
            ours_fill(t, p, kRecords);
            t1 = Clock::now();
            d.commit();
        }
        const auto t2 = Clock::now();
        const auto w1 = bytes_handed_to_write();
        state.SetIterationTime(seconds(t0, t2));
        fill += seconds(t0, t1);
        commit += seconds(t1, t2);
        // An unreadable counter adds 0, so MB_written then shows 0 and the benchmark still runs.
        written += per(w0, w1, 1).value_or(0);
    }
    // The sums above cover all iterations, so each is divided by their number to give an average
    // per table written.
    const double it = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.counters["fill_ms"] = fill / it * 1e3;
    state.counters["commit_ms"] = commit / it * 1e3;
    state.counters["MB_written"] = written / it / 1e6;
}

// Registered twice. Without durable the data may still sit in the page cache when the clock stops;
// with it the file and its directory entry are forced out, which is the fair match for our commit.
void append_shapelib(benchmark::State& state, bool durable) {
    const SamplePeople& p = people();
    double fill = 0, close = 0, written = 0;
    for (auto _ : state) {
        TempDir dir;
        const fs::path path = dir / kTable;
        const auto w0 = bytes_handed_to_write();
        const auto t0 = Clock::now();
        DBFHandle h = shp_create(path);
        shp_fill(h, p, kRecords);
        const auto t1 = Clock::now();
        DBFClose(h);
        if (durable) {
            // Must follow DBFClose, which hands the last record and the header to the system; an
            // fsync before it would miss them. The time falls under close_ms.
            fsync_path(path, O_RDONLY);
            fsync_path(dir.path(), O_RDONLY | O_DIRECTORY);
        }
        const auto t2 = Clock::now();
        const auto w1 = bytes_handed_to_write();
        state.SetIterationTime(seconds(t0, t2));
        fill += seconds(t0, t1);
        close += seconds(t1, t2);
        written += per(w0, w1, 1).value_or(0);
    }
    const double it = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.counters["fill_ms"] = fill / it * 1e3;
    state.counters["close_ms"] = close / it * 1e3;
    state.counters["MB_written"] = written / it / 1e6;
}

template <bool ByName>
void read_ours(benchmark::State& state) {
    // Taken before the loop, because the first call writes both shared tables.
    const fs::path& path = tables().ours;
    double load = 0;
    for (auto _ : state) {
        // The way the program reads an employer's table: through the
        // directory, whose lock lets large files be mapped.
        const auto t0 = Clock::now();
        DataDir d(path.parent_path());
        const DbfTable& t = d.table(path.filename().string());
        // Splits opening from scanning: load_ms covers only the part up to here, while the
        // iteration time covers both.
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ours_read_all<ByName>(t));
        const auto t2 = Clock::now();
        state.SetIterationTime(seconds(t0, t2));
        load += seconds(t0, t1);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.counters["load_ms"] = load / static_cast<double>(state.iterations()) * 1e3;
}

void read_shapelib(benchmark::State& state) {
    const fs::path& path = tables().shp;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Opened anew in each iteration, like the DataDir in read_ours, so the cost of opening is
        // part of the result.
        DBFHandle h = DBFOpen(path.c_str(), "rb");
        if (!h) die("DBFOpen failed");
        benchmark::DoNotOptimize(shp_read_all(h));
        DBFClose(h);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
}

void locate_ours(benchmark::State& state) {
    const Tables& tb = tables();
    // The table is opened once, outside the loop, so only searching is timed.
    DataDir d(tb.ours.parent_path());
    const DbfTable& t = d.table(tb.ours.filename().string());
    std::int64_t scanned = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kLocates; ++k) {
            const auto rec = t.locate({{"adojel", std::string(tb.targets[k])}});
            // Tax ids are unique in the sample, so the first match has to be the record the id was
            // taken from. Anything else means a wrong search, whose speed would say nothing.
            if (!rec || *rec != tb.target_rec[k]) die("our locate missed a tax id");
            // A hit at record 137 has looked at records 0 to 137, so it counts as 138. Items per
            // second therefore means records scanned, not ids found.
            scanned += static_cast<std::int64_t>(*rec + 1);
        }
    }
    state.SetItemsProcessed(scanned);
    // kIsRate makes the library divide this count by the elapsed time.
    state.counters["locates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLocates), benchmark::Counter::kIsRate);
}

void locate_shapelib(benchmark::State& state) {
    const Tables& tb = tables();
    DBFHandle h = DBFOpen(tb.shp.c_str(), "rb");
    if (!h) die("DBFOpen failed");
    const int n = DBFGetRecordCount(h);
    const int field = DBFGetFieldIndex(h, "ADOJEL");
    std::int64_t scanned = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kLocates; ++k) {
            const char* want = tb.targets[k].c_str();
            int found = -1;
            // A plain scan from the first record that stops at the first match, the same work as
            // our locate does for the same id.
            for (int r = 0; r < n; ++r) {
                if (std::strcmp(DBFReadStringAttribute(h, r, field), want) == 0) {
                    found = r;
                    break;
                }
            }
            if (found < 0 || static_cast<std::size_t>(found) != tb.target_rec[k]) die("shapelib search missed a tax id");
            scanned += found + 1;
        }
    }
    DBFClose(h);
    state.SetItemsProcessed(scanned);
    state.counters["locates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLocates), benchmark::Counter::kIsRate);
}

// A committed table of n records in its own directory, kept open for every
// run of the posting benchmark of that size.
struct PostTable {
    // Members are destroyed in reverse order, so the DataDir closes before its directory is
    // deleted.
    TempDir dir;
    std::unique_ptr<DataDir> data;
    // Points into data and is valid only as long as that DataDir lives.
    DbfTable* table = nullptr;
    // Goes on counting across runs: the library calls the benchmark several times with growing
    // iteration counts, and each run continues with new records instead of starting again at the
    // first.
    std::size_t posts = 0;

    explicit PostTable(std::size_t n) {
        {
            // The block closes this DataDir before the same directory is opened again below.
            DataDir d(dir.path());
            DbfTable& t = d.create_table(kTable, ber::store::template_image(TableId::Szemely));
            ours_fill(t, people(), n);
            d.commit();
        }
        // Open it the way the program does: the table comes from the disk.
        data = std::make_unique<DataDir>(dir.path());
        table = &data->table(kTable);
    }
};

PostTable& post_table(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<PostTable>> tables;
    // The first request for a size inserts a null pointer, which the next line fills. Holding
    // PostTable by pointer keeps its address fixed while the map grows. The tables go when the
    // program exits.
    auto& p = tables[n];
    if (!p) p = std::make_unique<PostTable>(n);
    return *p;
}

// One posting: a new base wage for one employee, committed on its own.
void post_ours(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    PostTable& pt = post_table(n);
    DbfTable& t = *pt.table;
    // Read after post_table() has returned, so writing the initial table is not charged to the
    // posts.
    const auto w0 = bytes_handed_to_write();
    const auto dev0 = device_bytes_written(pt.dir.path());
    for (auto _ : state) {
        const std::size_t i = pt.posts++;
        // The step 7919 shares no factor with the table sizes, so every record is visited once
        // before any repeats: with n = 100 the order starts 0, 19, 38. The wage runs from 400,000
        // to 499,900 in steps of 100.
        t.set_number((i * 7919) % n, "ALAPBER", 400000 + 100.0 * static_cast<double>(i % 1000));
        pt.data->commit();
    }
    const auto w1 = bytes_handed_to_write();
    const auto dev1 = device_bytes_written(pt.dir.path());
    const double it = static_cast<double>(state.iterations());
    // Here -1 marks a counter that could not be read, so it cannot be mistaken for a post that
    // wrote nothing.
    state.counters["bytes_per_post"] = per(w0, w1, it).value_or(-1);
    state.counters["device_bytes_per_post"] = per(dev0, dev1, it).value_or(-1);
}

// ------------------------------------------------------------------- summary

// Keeps every result for the table printed at the end (the median when
// repetitions are asked for).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions opts) : ConsoleReporter(opts) {}

    // Called by the library as results arrive, possibly many times. It stores what the summary
    // needs, then passes all runs on, so the usual console output is unchanged.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Mean, deviation and other aggregates would otherwise replace the result under the
            // same key.
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            // Builds the key print_summary looks up: the registered name plus the argument, if
            // there is one, such as post/ours/100. Settings like the minimum time are left out.
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            // A median always wins. Once one is stored for a key, later single runs do not
            // overwrite it; without repetitions the last run stays.
            if (median || !medians_.count(key)) results_[key] = r;
            if (median) medians_.insert(key);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> counter(const std::string& key, const std::string& name) const {
        auto it = results_.find(key);
        if (it == results_.end()) return std::nullopt;
        auto c = it->second.counters.find(name);
        if (c == it->second.counters.end()) return std::nullopt;
        return c->second.value;
    }
    std::optional<double> seconds_per_iteration(const std::string& key) const {
        auto it = results_.find(key);
        if (it == results_.end()) return std::nullopt;
        // The accumulated time covers the whole run, so it is divided by the iterations: 2 s over
        // 1,000 posts is 0.002 s.
        return it->second.real_accumulated_time / static_cast<double>(it->second.iterations);
    }

private:
    std::map<std::string, Run> results_;
    std::set<std::string> medians_;
};

std::string fmt(std::optional<double> v, const char* f = "%.0f") {
    // Benchmarks that were filtered out or failed have no value and show as a dash.
    if (!v) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, f, *v);
    return buf;
}

void print_summary(const SummaryReporter& rep) {
    auto rate = [&](const char* key) { return rep.counter(key, "items_per_second"); };
    auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        // A missing side or a zero divisor gives no ratio, which then prints as a dash.
        if (!a || !b || *b == 0) return std::nullopt;
        return *a / *b;
    };
    std::printf("\nSummary (szemely.dbf layout, %zu records; real time)\n\n", kRecords);
    std::printf("%-30s %16s %16s %14s\n", "", "ours rec/s", "shapelib rec/s", "ours/shapelib");
    struct Row {
        const char* label;
        const char* ours;
        const char* shp;
    };
    // The names must match those registered in main exactly; a mismatch raises no error and only
    // leaves dashes in the row.
    for (const Row& row : {Row{"append + commit/close", "append/ours", "append/shapelib"},
                           Row{"append, shapelib fsynced", "append/ours", "append/shapelib+fsync"},
                           Row{"read every field", "read/ours", "read/shapelib"},
                           Row{"read every field, by name", "read/ours_by_name", "read/shapelib"},
                           Row{"locate (records scanned)", "locate/ours", "locate/shapelib"}}) {
        const auto a = rate(row.ours);
        const auto b = rate(row.shp);
        std::printf("%-30s %16s %16s %14s\n", row.label, fmt(a).c_str(), fmt(b).c_str(),
                    fmt(ratio(a, b), "%.2f").c_str());
    }
    const auto la = rep.counter("locate/ours", "locates_per_second");
    const auto lb = rep.counter("locate/shapelib", "locates_per_second");
    std::printf("%-30s %16s %16s %14s\n", "locate (tax ids found/s)", fmt(la, "%.1f").c_str(),
                fmt(lb, "%.1f").c_str(), fmt(ratio(la, lb), "%.2f").c_str());

    std::printf("\nPosting with our engine (one field of one record, one commit)\n\n");
    std::printf("%-30s %12s %16s %20s\n", "table size", "ms/post", "bytes written", "device bytes");
    // These must equal the arguments given to post/ours in main, since they complete the lookup
    // key.
    for (const char* n : {"100", "10000", "100000"}) {
        const std::string key = std::string("post/ours/") + n;
        const auto s = rep.seconds_per_iteration(key);
        std::printf("%-30s %12s %16s %20s\n", (std::string(n) + " records").c_str(),
                    fmt(s ? std::optional<double>(*s * 1e3) : std::nullopt, "%.3f").c_str(),
                    fmt(rep.counter(key, "bytes_per_post")).c_str(),
                    fmt(rep.counter(key, "device_bytes_per_post")).c_str());
    }
    std::printf("\nbytes written: handed to write calls (journal + table) per post, from /proc/self/io;\n"
                "device bytes: written by the block device per post (whole machine, file system journal\n"
                "included), from /sys/dev/block; -1 where the counter cannot be read.\n");
}

}  // namespace

// The handler around the whole function catches a BenchFailure thrown inside a benchmark too, so
// the stack unwinds and the temporary directories on it are removed before the program returns 1.
int main(int argc, char** argv) try {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Runs before anything is timed, so no figures appear if the engines disagree.
    check_same_records();

    // Each append or read of 100,000 records takes a second or more: run
    // them long enough for a few iterations. The shapelib search takes over
    // a minute for its 1,000 lookups and runs once.
    using benchmark::RegisterBenchmark;
    using benchmark::kMillisecond;
    // UseManualTime makes the library take the value from SetIterationTime; without it, setting up
    // and deleting directories would count. The minimum time is in seconds.
    RegisterBenchmark("append/ours", append_ours)->UseManualTime()->MinTime(5)->Unit(kMillisecond);
    RegisterBenchmark("append/shapelib", append_shapelib, false)->UseManualTime()->MinTime(5)->Unit(kMillisecond);
    RegisterBenchmark("append/shapelib+fsync", append_shapelib, true)
        ->UseManualTime()
        ->MinTime(5)
        ->Unit(kMillisecond);
    RegisterBenchmark("read/ours", read_ours<false>)->UseManualTime()->MinTime(5)->Unit(kMillisecond);
    RegisterBenchmark("read/ours_by_name", read_ours<true>)->UseManualTime()->MinTime(5)->Unit(kMillisecond);
    RegisterBenchmark("read/shapelib", read_shapelib)->UseManualTime()->MinTime(5)->Unit(kMillisecond);
    // The whole loop is the work here, so the library's own clock serves. Real time is used
    // because CPU time would leave out waiting for the disk.
    RegisterBenchmark("locate/ours", locate_ours)->UseRealTime()->MinTime(3)->Unit(kMillisecond);
    RegisterBenchmark("locate/shapelib", locate_shapelib)->UseRealTime()->Iterations(1)->Unit(kMillisecond);
    RegisterBenchmark("post/ours", post_ours)
        ->Arg(100)
        ->Arg(10'000)
        ->Arg(100'000)
        ->UseRealTime()
        ->MinTime(3)
        ->Unit(benchmark::kMicrosecond);

    const bool tty = ::isatty(STDOUT_FILENO) != 0;
    // Colour codes are used only on a terminal, so redirected output stays plain text.
    SummaryReporter reporter(tty ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to come after the run, which is what fills the reporter.
    print_summary(reporter);
    benchmark::Shutdown();
    return 0;
} catch (const std::exception& e) {
    std::cerr << "dbf_bench: " << e.what() << "\n";
    return 1;
}
