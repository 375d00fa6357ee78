#pragma once
// Made-up but plausible employee records for the table benchmarks: valid tax
// ids and TAJ numbers, name and address compounds full of accented letters,
// wages and dates. The values are held per field (one column per field the
// benchmark fills), as UTF-8 for our engine and as code page 1250 bytes for
// engines that take raw bytes.
#include <cstddef>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "store/dbf_types.hpp"

namespace ber::bench {

struct Column {
    std::string name;   // field name as the catalogue spells it
    int field = 0;      // position of the field in the table
    store::FieldType type = store::FieldType::Character;
    std::vector<std::string> utf8;    // Character
    std::vector<std::string> cp1250;  // Character, the same text in code page 1250
    std::vector<double> number;       // Numeric
    std::vector<Date> date;           // Date
};

struct SamplePeople {
    std::size_t count = 0;
    std::vector<Column> columns;       // the fields an import fills; the rest stay blank
    std::vector<std::string> tax_ids;  // ADOJEL of each record, for searches
};

// `count` records for szemely.dbf, the same for the same count and seed.
SamplePeople make_people(std::size_t count, unsigned seed = 20260131);

}  // namespace ber::bench
