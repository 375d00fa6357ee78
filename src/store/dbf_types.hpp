#pragma once
// Building blocks of the dBASE tables: field descriptions and the errors a
// table can raise.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/messages.hpp"

namespace ber::store {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
};

// A field as the catalogue defines it (and as a new table is created).
struct FieldSpec {
    std::string name;  // stored in capitals, at most 10 ASCII characters
    FieldType type = FieldType::Character;
    int length = 1;
    int decimals = 0;
};

// A field as found in a table file.
struct FieldDef {
    std::string name;  // as stored
    FieldType type = FieldType::Character;
    int length = 0;
    int decimals = 0;
    int offset = 0;  // from the start of the record, the deletion flag being byte 0
};

// A table file that cannot be read as a dBASE table. The message names the
// file and what is wrong with it.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that does not fit its field (too long, not representable in code
// page 1250, too wide a number). Nothing has been written.
class FieldValueError : public Refusal {
public:
    using Refusal::Refusal;
};

}  // namespace ber::store
