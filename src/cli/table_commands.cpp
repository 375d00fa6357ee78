// ber-cli: table dumps.
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli.hpp"
#include "common/text.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using store::FieldType;

// Blank numeric, date and logical cells become JSON null, so a reader can tell them from 0 or
// false; character cells stay strings even when empty. A field type with no case here also ends as
// null.
json field_json(const store::DbfTable& t, std::size_t r, const store::FieldDef& f) {
    switch (f.type) {
        case FieldType::Character:
            return t.text(r, f.name);
        case FieldType::Numeric:
        case FieldType::Float:
            if (t.is_blank(r, f.name)) return nullptr;
            // A whole-number Numeric goes out as a JSON integer, 12 and not 12.0. Float keeps the
            // floating form even with zero decimals.
            if (f.decimals == 0 && f.type == FieldType::Numeric) return static_cast<long long>(t.number(r, f.name));
            return t.number(r, f.name);
        case FieldType::Date: {
            auto d = t.date(r, f.name);
            return d ? json(d->display()) : json(nullptr);
        }
        case FieldType::Logical:
            if (t.is_blank(r, f.name)) return nullptr;
            return t.logical(r, f.name);
    }
    return nullptr;
}

int table_dump(const Args& a, Io& io) {
    std::filesystem::path p = a.word(0);
    std::error_code ec;
    // A path that exists as typed wins; only a relative one that does not is looked up in the data
    // directory. With the error_code overload a failed check counts as "not there" and does not
    // throw.
    if (!std::filesystem::exists(p, ec) && !p.is_absolute())
        p = store::resolve_case_insensitive(choose_data_dir(a), p.string());
    const store::DbfTable t = store::DbfTable::load(p);
    const bool with_deleted = a.flag("deleted");
    if (a.flag("json")) {
        for (std::size_t r = 0; r < t.size(); ++r) {
            if (t.is_deleted(r) && !with_deleted) continue;
            json row = json::object();
            // The json object sorts its keys, so they come out alphabetically and not in field
            // order.
            for (const auto& f : t.fields()) row[ascii_lower(f.name)] = field_json(t, r, f);
            // With --deleted live records carry the key too, as false, so every row has the same
            // shape.
            if (with_deleted) row["_deleted"] = t.is_deleted(r);
            io.out << row.dump() << "\n";
        }
        return kOk;
    }
    std::string head;
    for (const auto& f : t.fields()) head += (head.empty() ? "" : "\t") + ascii_lower(f.name);
    io.out << head << "\n";
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (t.is_deleted(r) && !with_deleted) continue;
        std::string line;
        // The tab depends on the column index, not on whether the line is still empty: a blank
        // first cell must keep its tab, or the later cells would shift left under the wrong
        // headings.
        for (std::size_t i = 0; i < t.fields().size(); ++i) line += (i ? "\t" : "") + t.as_text(r, t.fields()[i]);
        io.out << line << "\n";
    }
    return kOk;
}

}  // namespace

std::vector<Command> table_commands() {
    return {{"table dump", "egy dBASE tábla minden mezője (UTF-8)",
             "Használat: ber-cli [--data KÖNYVTÁR] table dump FÁJL [--json] [--deleted]\n"
             "A FÁJL bármely .dbf; ha nem létezik így, a cég adatkönyvtárában keresi.\n"
             "--json: rekordonként egy JSON sor; --deleted: a törölt rekordok is (\"_deleted\").\n"
             "Példa: ber-cli table dump szemely.dbf --json\n",
             {.flags = {"json", "deleted"}, .words = {"FÁJL"}}, table_dump}};
}

}  // namespace ber::cli
