// A writer for the crash test: commits forever, each commit changing two
// tables together, until it is killed. Every commit n sets VAL = n in every
// record of a.dbf, appends one more record with VAL = n, and sets the single
// record of b.dbf to n. So in any committed state all records of a.dbf and
// the record of b.dbf hold the same n, and a.dbf holds base + n records.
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
        for (std::size_t r = 0; r < a.size(); ++r) a.set_number(r, "val", n);
        a.set_number(a.append(), "val", n);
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
