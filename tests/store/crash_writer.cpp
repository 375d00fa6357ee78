// A writer for the crash test: commits forever, each commit changing two
// tables together, until it is killed. Every commit n sets the single record
// of b.dbf to n. An odd commit sets VAL = n in every record of a.dbf and
// appends one more record with VAL = n (changes in place, journaled whole);
// an even one appends 200 records with VAL = n to d.dbf (added records,
// written straight into the table). So in any committed state the record of
// b.dbf holds n, all records of a.dbf the last odd number up to n, a.dbf
// holds base + (n + 1) / 2 records and d.dbf 200 * (n / 2).
#include <cstdio>
#include <string>

#include "store/data_dir.hpp"

using namespace ber::store;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    DataDir d(dir);
    bool first = true;
    for (;;) {
        DbfTable& a = d.table("a.dbf");
        DbfTable& b = d.table("b.dbf");
        const double n = b.number(0, "val") + 1;
        if (static_cast<long>(n) % 2 == 1) {
            for (std::size_t r = 0; r < a.size(); ++r) a.set_number(r, "val", n);
            a.set_number(a.append(), "val", n);
        } else {
            DbfTable& t = d.table("d.dbf");
            for (int i = 0; i < 200; ++i) t.set_number(t.append(), "val", n);
        }
        b.set_number(0, "val", n);
        // Every third commit also replaces c.dbf as a whole (as a new month
        // file or an upgrade does), holding that commit's number.
        if (static_cast<long>(n) % 3 == 0) {
            DbfTable& c = d.create_table("c.dbf", DbfTable::empty_image({{"VAL", FieldType::Numeric, 8, 0}}));
            c.set_number(c.append(), "val", n);
        }
        d.commit();
        if (first) {
            // Tell the test we are running; from here it may kill us any time.
            std::printf("ready\n");
            std::fflush(stdout);
            first = false;
        }
    }
}
