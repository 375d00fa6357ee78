#pragma once
// The table catalogue: every table of an employer directory with its fields,
// their types and widths, and its indexes. New tables (a new employer, a new
// month file, the registration template) are made from these definitions;
// older tables are brought up to them by adding the fields they lack.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/dbf_types.hpp"

namespace ber::store {

enum class TableId {
    Szemely,    // szemely.dbf - employees, one record per employment relationship
    Gyerekek,   // gyerekek.dbf - dependents
    Levonaso,   // levonaso.dbf - standing modifiers and deductions
    Doku,       // doku.dbf - scanned documents
    Csoporto,   // csoporto.dbf - wage modifier catalogue
    AltAdat,    // alt_adat.dbf - general data, calendar changes, sites, cost centres
    Tb,         // tb<yy>.dbf - yearly running totals
    BerHonap,   // ber<yy><mm>p.dbf - payslip lines of a month
    Havimunk,   // havimunk.dbf - empty template of the month files
    Eseti,      // eseti<yy>.dbf - occasional payments
    Bejelento,  // bejelento.dbf - employee registrations
};

struct TableDef {
    TableId id;
    std::vector<FieldSpec> fields;
    std::vector<std::string> indexes;  // in-memory orders the screens use
};

const TableDef& table_def(TableId id);
const std::vector<TableId>& all_table_ids();

// File names; `ev_rovid` is the two-digit year, `month` 1-12.
std::string table_file(TableId id, std::string_view ev_rovid, int month = 0);
// Which catalogue table a file name is (month files included).
std::optional<TableId> table_for_file(std::string_view file_name, std::string_view ev_rovid);

// The value a field gets when an upgrade adds it to an older table: the
// relationship number `sorsz` becomes 1, everything else stays blank.
std::optional<double> upgrade_default(const FieldSpec& f);

// The image of an empty table of the catalogue.
std::string template_image(TableId id);

}  // namespace ber::store
