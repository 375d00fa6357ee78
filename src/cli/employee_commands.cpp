// ber-cli: employees.
#include <nlohmann/json.hpp>
#include <fstream>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/json_input.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "store/catalogue.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using namespace ber::employees;

const char* const kNameFields[] = {"nev", "szul_nev", "anyja"};

// Uses the same three keys that name_of accepts, so a printed name can be given back to "employee
// edit".
json name_json(const NameParts& p) { return {{"csaladi", p.csaladi}, {"utonev1", p.utonev1}, {"utonev2", p.utonev2}}; }
json address_json(const AddressParts& a) {
    return {{"irsz", a.irsz},       {"varos", a.varos}, {"kozter_nev", a.kozter_nev}, {"kozter_jelleg", a.kozter_jelleg},
            {"hazszam", a.hazszam}, {"emelet", a.emelet}, {"ajto", a.ajto}};
}

// A stored record with the table's field names; compounds as objects.
json employee_json(const store::DbfTable& sz, std::size_t r) {
    // Walks the table's own field list, so a column added to the table appears in the output
    // without a change here; only fields needing special treatment are named.
    json j = json::object();
    for (const auto& f : sz.fields()) {
        // Lower case, because the comparisons below and the keys apply_json understands are all
        // lower case.
        const std::string name = ascii_lower(f.name);
        if (name == "nev" || name == "szul_nev" || name == "anyja") {
            j[name] = name_json(split_name(sz.raw_text(r, name)));
        } else if (name == "cime") {
            j[name] = address_json(split_address(sz.raw_text(r, name)));
        } else if (f.type == store::FieldType::Date) {
            const auto d = sz.date(r, name);
            // An empty date becomes null, otherwise the display form is written.
            j[name] = d ? json(d->display()) : json(nullptr);
        } else if (f.type == store::FieldType::Numeric || f.type == store::FieldType::Float) {
            // A blank number is given as null, which keeps "not filled in" apart from a stored 0.
            // Fields without decimals are cast to an integer so that 40 is printed as 40 and not
            // as 40.0.
            if (sz.is_blank(r, name)) j[name] = nullptr;
            else if (f.decimals == 0) j[name] = static_cast<long long>(sz.number(r, name));
            else j[name] = sz.number(r, name);
        } else if (name == "bertipus") {
            j[name] = sz.raw_text(r, name);  // positions matter
        } else {
            j[name] = sz.text(r, name);
        }
    }
    // These two are computed from the record and are not columns of their own; apply_json skips
    // both names, so output containing them can be fed back.
    j["jonev"] = jonev(sz.raw_text(r, "nev"), static_cast<int>(sz.number(r, "sorsz")));
    j["jocim"] = jocim(sz.raw_text(r, "cime"));
    return j;
}

// Blank text gives nullopt, which empties the date it is assigned to; text that is no date is
// refused with the field's name, never dropped quietly.
std::optional<Date> date_of(const json& v, const char* field) {
    const std::string t = trim(json_text(v));
    if (t.empty()) return std::nullopt;
    if (auto d = parse_date(t)) return d;
    throw Refusal(std::string("A(z) „") + field + "” mező nem dátum: „" + t + "” (2026.03.01. alakban kérem).");
}

// Builds the name from nothing, so the object replaces the whole stored name: {"csaladi": "Kiss"}
// alone leaves both given names empty. Null clears all three parts.
NameParts name_of(const json& v, const char* field) {
    if (v.is_null()) return {};
    if (!v.is_object()) throw Refusal(std::string("A(z) „") + field + "” mező {\"csaladi\", \"utonev1\", \"utonev2\"} objektum.");
    NameParts p;
    // An unknown part is refused, so a misspelt key cannot pass as a change that was made.
    for (const auto& [k, x] : v.items()) {
        if (k == "csaladi") p.csaladi = json_text(x);
        else if (k == "utonev1") p.utonev1 = json_text(x);
        else if (k == "utonev2") p.utonev2 = json_text(x);
        else throw Refusal(std::string("A(z) „") + field + "” mezőben ismeretlen rész: „" + k + "”.");
    }
    return p;
}

// Like name_of, it returns a complete replacement: address parts the object does not mention end
// up empty, and null empties the whole address.
AddressParts address_of(const json& v) {
    if (v.is_null()) return {};
    if (!v.is_object()) throw Refusal("A(z) „cime” mező objektum (irsz, varos, kozter_nev, ...).");
    AddressParts a;
    // Matched to kAddressPartKeys by index, so both must list the parts in the same order, and a
    // key added there needs a pointer added here.
    std::string* parts[] = {&a.irsz, &a.varos, &a.kozter_nev, &a.kozter_jelleg, &a.hazszam, &a.emelet, &a.ajto};
    for (const auto& [k, x] : v.items()) {
        bool found = false;
        for (std::size_t i = 0; i < kAddressPartKeys.size(); ++i)
            if (k == kAddressPartKeys[i]) {
                *parts[i] = json_text(x);
                found = true;
            }
        if (!found) throw Refusal("A(z) „cime” mezőben ismeretlen rész: „" + k + "”.");
    }
    return a;
}

// Applies the JSON fields (the table's names, coded values as stored) over
// the screen's fields.
void apply_json(DolgozoAdatok& d, const json& in) {
    // Input of the wrong overall shape is a UsageError, while a bad field inside it is a Refusal;
    // employee_import therefore catches both.
    if (!in.is_object()) throw UsageError("egy JSON objektum kell");
    for (const auto& [key, v] : in.items()) {
        // The text form is made once for every key, before the key is known. An object is swapped
        // for null here, because the compound branches read v itself and have no use for t.
        const std::string t = json_text(v.is_object() ? json() : v);
        // Only keys present in the input touch d. That lets one function serve "add", which starts
        // from an empty d, and "edit", which starts from the loaded record. A key matching no
        // branch is refused at the end of the chain.
        if (key == "nev") d.nev = name_of(v, "nev");
        else if (key == "szul_nev") d.szul_nev = name_of(v, "szul_nev");
        else if (key == "anyja") d.anyja = name_of(v, "anyja");
        else if (key == "cime") d.cime = address_of(v);
        else if (key == "titulus") d.titulus = t;
        else if (key == "szul_datum") d.szul_datum = date_of(v, "szul_datum");
        else if (key == "szul_hely") d.szul_hely = t;
        else if (key == "adojel") d.adojel = t;
        else if (key == "adoszam") d.adoszam = t;
        else if (key == "tajszam") d.tajszam = t;
        else if (key == "bankszamla") d.bankszamla = t;
        else if (key == "szep_bank") d.szep_bank = t;
        else if (key == "allamp") d.allamp = t;
        else if (key == "neme") d.neme = t;
        else if (key == "e_mail") d.e_mail = t;
        else if (key == "telefon") d.telefon = t;
        else if (key == "telephely") d.telephely = t;
        else if (key == "alkalmaz") d.alkalmaz = v.is_null() ? 0 : static_cast<int>(whole_field(v, 0, 999, "alkalmaz"));
        else if (key == "alapber") d.alapber = t;
        else if (key == "bertipus") {
            // Padded to four so that b[0], b[1] and b[3] can be read even from a short value. "1
            // 0" has '1' first, giving "Havibér", and '0' last, so minimal_tb_ki is false; " 1 2"
            // gives "Órabér" and true. If both of the first two are '1', the first decides.
            const std::string b = pad_right(t, 4);
            d.bertipus = b[0] == '1' ? "Havibér" : b[1] == '1' ? "Órabér" : "";
            d.minimal_tb_ki = b[3] == '2';
        } else if (key == "berminimum") d.berminimum = t == "I";
        else if (key == "feor") d.feor = t;
        else if (key == "munkakor") d.munkakor = t;
        else if (key == "belepes") d.belepes = date_of(v, "belepes");
        else if (key == "folyamatos") d.folyamatos = date_of(v, "folyamatos");
        else if (key == "kilepes") d.kilepes = date_of(v, "kilepes");
        else if (key == "ki_mod") d.ki_mod = t;
        else if (key == "szabi") d.szabi = t;
        else if (key == "r_szabi") d.r_szabi = t;
        else if (key == "munkaido") d.munkaido = t;
        else if (key == "koltseg") d.koltseg = t;
        else if (key == "midokeret") {
            // A blank value removes the frame altogether, so the length and the start are cleared
            // together.
            if (trim(t).empty()) {
                d.midokeret_honap.clear();
                d.midokeret_kezdet.reset();
            } else {
                // For " 4-2026.01" the first two columns give "4" and the part from column 4 gives
                // "2026.01"; adding ".01." makes it "2026.01.01.", the first day of the starting
                // month.
                d.midokeret_honap = trim(columns(t, 1, 2));
                d.midokeret_kezdet = parse_date(trim(columns(t, 4, 10)) + ".01.");
                if (!d.midokeret_kezdet) throw Refusal("A(z) „midokeret” mező alakja: \" 4-2026.01\".");
            }
        } else if (key == "kepzesi") d.kepzesi = t;
        else if (key == "kepzesi_sz") d.kepzesi_sz = t;
        else if (key == "nyug_tip") d.nyug_tip = t;
        else if (key == "kedv_tip") d.kedv_tip = t;
        else if (key == "kedv_erv") d.kedv_erv = date_of(v, "kedv_erv");
        else if (key == "elso_hazas") d.elso_hazas = t == "I";
        else if (key == "gy_osszeg") d.gy_osszeg = t;
        else if (key == "atalany") d.atalany = v.is_null() ? 0 : static_cast<int>(whole_field(v, 0, 90, "atalany"));
        else if (key == "ekho") d.ekho = v.is_null() ? 0 : static_cast<int>(whole_field(v, 0, 3, "ekho"));
        else if (key == "szjament") d.szjament = static_cast<int>(whole_field(v, 0, 5, "szjament"));
        else if (key == "csaladi") d.csaladi = t;
        else if (key == "cs_ossz") d.cs_ossz = t;
        else if (key == "tars_nev") d.tars_nev = t;
        else if (key == "tars_ado") d.tars_ado = t;
        else if (key == "sorsz" || key == "eltartott" || key == "jonev" || key == "jocim") continue;  // kept by the program
        else throw Refusal("Ismeretlen mező: „" + key + "”.");
    }
}

// "8000000008" or "8000000008/2".
std::size_t employee_record(const store::DbfTable& sz, const std::string& key) {
    // Turns the key typed by the user into a record position. With "/SORSZ" the number is taken as
    // given; without it the person must have a single live record, otherwise the user is asked to
    // name the relationship.
    const auto slash = key.find('/');
    const std::string adojel = trim(key.substr(0, slash));
    int sorsz = 0;
    if (slash != std::string::npos) {
        // For "8000000008/2" this is 2; anything but a whole number from 1 to 9 is a usage error.
        sorsz = whole_arg(key.substr(slash + 1), 1, 9, "jogviszony sorszáma");
    } else {
        // The loop keeps the number of the last match, which is right only because more than one
        // match is refused just after it. With no match sorsz stays 0 and find_employee gives the
        // verdict.
        int count = 0;
        for (auto r : sz.live())
            if (sz.text(r, "adojel") == adojel) {
                ++count;
                sorsz = static_cast<int>(sz.number(r, "sorsz"));
            }
        if (count > 1) throw Refusal("A dolgozónak több jogviszonya van; adja meg így: " + adojel + "/2");
    }
    const auto r = find_employee(sz, adojel, sorsz);
    if (!r) throw Refusal("Nincs ilyen dolgozó: " + key);
    return *r;
}

int employee_list(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    // An employer without the table simply has nobody to list: nothing is printed and the status
    // is success. Commands that need a particular employee call table() instead.
    const auto* sz = e->dir().table_if_exists(kSzemelyFile);
    if (!sz) return kOk;
    // Checked against the fixed three names before reaching ordered(), so a mistyped order is a
    // usage error. A new order has to be added to this test as well as to the help text.
    const std::string order = a.option("order").value_or("nev");
    if (order != "nev" && order != "adojel" && order != "cime") throw UsageError("a sorrend nev, adojel vagy cime");
    // Taken once, so that every row is judged as former or current against the same day.
    const Date now = store::today();
    for (auto r : sz->ordered(order)) {
        // One compact object on each line with no enclosing array, the same line-by-line shape
        // that employee_import reads.
        if (a.flag("json")) {
            io.out << employee_json(*sz, r).dump() << "\n";
            continue;
        }
        // The number is printed without decimals, so the first column reads "8000000008/2" and can
        // be used as it stands as the key of the other employee commands.
        io.out << sz->text(r, "adojel") << "/" << format_fixed(sz->number(r, "sorsz"), 0) << "\t"
               << jonev(sz->raw_text(r, "nev"), static_cast<int>(sz->number(r, "sorsz"))) << "\t"
               << jocim(sz->raw_text(r, "cime")) << (former_employee(*sz, r, now) ? "\t(kilépett)" : "") << "\n";
    }
    return kOk;
}

int employee_show(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto& sz = e->dir().table(kSzemelyFile);
    // The output is JSON either way: -1 puts it on one line for --json, 2 indents it for reading.
    io.out << employee_json(sz, employee_record(sz, a.word(0))).dump(a.flag("json") ? -1 : 2) << "\n";
    return kOk;
}

// These checks only warn and never stop the caller from saving. The TAJ number is checked only
// when filled in, whereas the adojel is checked even when blank.
void warn_numbers(const DolgozoAdatok& d, Messenger& msg) {
    if (auto w = adojel_hiba(d.adojel); !w.empty()) msg.warning(w);
    if (!trim(d.tajszam).empty())
        if (auto w = taj_hiba(d.tajszam); !w.empty()) msg.warning(w);
    if (auto w = szuletesi_datum_elteres(d.adojel, d.szul_datum); !w.empty()) msg.warning(w);
}

int employee_add_cmd(const Args& a, Io& io) {
    DolgozoAdatok d;
    // Parsed before the employer is opened, so faulty input is reported without touching the data
    // directory.
    apply_json(d, read_json_arg(a.word(0)));
    auto e = open_employer_for(a, io);
    warn_numbers(d, io.msg);
    // A relationship number of 0 means that nothing was recorded, as when the question about a
    // further relationship was not answered with yes. Any other number, joined to the adojel, is
    // printed as the new record's key.
    const auto [rec, n] = employee_add(e->dir(), d, io.msg);
    if (n == 0) throw Refusal("A dolgozó nem lett rögzítve (többes jogviszony: --yes).");
    io.out << trim(d.adojel) << "/" << n << "\n";
    return kOk;
}

int employee_edit(const Args& a, Io& io) {
    // Word 1 is the JSON and word 0 the key; the JSON is read first so that a mistake in it
    // surfaces before the employer is opened.
    const json in = read_json_arg(a.word(1));
    auto e = open_employer_for(a, io);
    auto& sz = e->dir().table(kSzemelyFile);
    const auto rec = employee_record(sz, a.word(0));
    // The whole record is loaded, the given fields are laid over it and the whole is saved, which
    // is how fields not mentioned keep their values. The same rec serves both the load and the
    // save.
    DolgozoAdatok d = load_employee(sz, rec);
    apply_json(d, in);
    warn_numbers(d, io.msg);
    employee_save(e->dir(), rec, d, io.msg);
    return kOk;
}

int employee_delete_cmd(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto rec = employee_record(e->dir().table(kSzemelyFile), a.word(0));
    // The question goes through io.msg, which without --yes takes the answer that changes nothing.
    // A false result is therefore reported as a refusal, not as success.
    if (!employee_delete(e->dir(), rec, io.msg, e->ctx.ev_rovid))
        throw Refusal("Nem történt törlés (megerősítés: --yes).");
    return kOk;
}

int employee_leave(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    auto& sz = e->dir().table(kSzemelyFile);
    const auto rec = employee_record(sz, a.word(0));
    DolgozoAdatok d = load_employee(sz, rec);
    // Counted for the opened employer's year, not for today's calendar year.
    const int days = szabadsag_napok(d.szul_datum, d.belepes, e->ctx.ev());
    // Without --save the loaded copy is thrown away and the command only shows the figure. With it
    // the record goes through employee_save like any other edit, with szabi as the one field
    // changed here.
    if (a.flag("save")) {
        d.szabi = std::to_string(days);
        employee_save(e->dir(), rec, d, io.msg);
    }
    io.out << days << "\n";
    return kOk;
}

// One line of a CSV file: fields separated by commas or semicolons (the
// header decides), double quotes around a whole field that holds them (a
// quote inside written twice). A quote left open, or one standing inside an
// unquoted field or after a closing quote, makes the line malformed: the
// fields could only be guessed.
std::vector<std::string> csv_fields(const std::string& line, char sep) {
    // Begins with one empty field, so a line always yields one field more than it has separators
    // outside quotes; an empty line yields a single empty field. With ';' as separator, a;"b;c"
    // gives a and b;c.
    std::vector<std::string> out(1);
    // Start means nothing of the field has been read yet, and is the only state in which a quote
    // may open it; Closed means its closing quote has passed.
    enum { Start, Plain, Quoted, Closed } state = Start;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (state == Quoted) {
            // A doubled quote adds one quote, and the extra ++i steps over the second so that it
            // is not taken as the closing one: "a""b" becomes a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
            else if (c == '"') state = Closed;
            else out.back() += c;
        } else if (c == sep) {
            // Also runs after a trailing separator, so "a;" has two fields, the second one empty.
            out.emplace_back();
            state = Start;
        } else if (c == '"') {
            // out.size() is the number of the field being read, counted from 1. A blank before the
            // quote already makes the field Plain, so the quote after it is refused too.
            if (state != Start)
                throw Refusal("Hibás CSV sor: idézőjel a(z) " + std::to_string(out.size()) + ". mező belsejében.");
            state = Quoted;
        } else if (state == Closed) {
            // Spaces between the closing quote and the separator are dropped; anything else there
            // is refused.
            if (c != ' ')
                throw Refusal("Hibás CSV sor: a(z) " + std::to_string(out.size()) +
                              ". mező záró idézőjele után szöveg áll.");
        } else {
            out.back() += c;
            state = Plain;
        }
    }
    // Because the caller splits the text into lines first, a quoted field cannot run over a line
    // break; such a field is left open here and refused.
    if (state == Quoted)
        throw Refusal("Hibás CSV sor: a(z) " + std::to_string(out.size()) + ". mező idézőjele nincs lezárva.");
    return out;
}

enum class ImportFormat { JsonLines, Csv };

// The format of an import file: --format, else the file's extension. The
// content is never guessed from: a JSON line beginning with "[" and a CSV
// header beginning with "{" would both be taken for the other.
ImportFormat import_format(const Args& a, const std::string& file) {
    // An explicit --format wins over the extension. Case and surrounding blanks are ignored, and
    // "json" means the same as "jsonl": one object on each line.
    if (const auto f = a.option("format")) {
        const std::string v = ascii_lower(trim(*f));
        if (v == "jsonl" || v == "json") return ImportFormat::JsonLines;
        if (v == "csv") return ImportFormat::Csv;
        throw UsageError("a --format értéke jsonl vagy csv: " + *f);
    }
    // Lower-cased, so a file ending in ".CSV" is recognised as well.
    const std::string ext = ascii_lower(std::filesystem::path(file).extension().string());
    if (ext == ".jsonl" || ext == ".json" || ext == ".ndjson") return ImportFormat::JsonLines;
    if (ext == ".csv") return ImportFormat::Csv;
    throw UsageError("a fájl formátuma a kiterjesztéséből (.jsonl, .json, .csv) nem derül ki; adja meg: "
                     "--format jsonl vagy --format csv");
}

// A CSV row as the JSON the other commands take: "nev.csaladi" style
// columns fill the compounds.
json csv_row(const std::vector<std::string>& head, const std::vector<std::string>& cells) {
    // Cells belong to columns by position alone, so with a differing count any value might land
    // under the wrong name; the row is refused instead.
    if (cells.size() != head.size())
        throw Refusal("A sor " + std::to_string(cells.size()) + " mezőt tartalmaz, a fejléc " +
                      std::to_string(head.size()) + "-t.");
    // The columns nev.csaladi and nev.utonev1 are gathered into one object, {"nev": {"csaladi":
    // ..., "utonev1": ...}}. Each cell is stored as a string, numbers included, and an empty cell
    // is an empty string, not a missing field.
    json j = json::object();
    for (std::size_t i = 0; i < head.size(); ++i) {
        const std::string h = trim(head[i]);
        const auto dot = h.find('.');
        if (dot != std::string::npos) j[h.substr(0, dot)][h.substr(dot + 1)] = cells[i];
        else j[h] = cells[i];
    }
    return j;
}

int employee_import(const Args& a, Io& io) {
    std::string text = store::read_file(a.word(0));
    // Left in place, the mark would stick to the first column name or stand before the first JSON
    // object.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a spreadsheet's byte-order mark
    try {
        (void)utf8_decode(text);
    } catch (const EncodingError&) {
        // The decoding above is only a test and its result is discarded; text that passes it,
        // plain ASCII included, is used unchanged.
        text = cp1250_to_utf8(text);  // saved by a spreadsheet in the Windows code page
    }
    // The format and, for CSV, the header are settled before the employer is opened, so a file
    // that cannot be read at all changes nothing.
    const bool is_csv = import_format(a, a.word(0)) == ImportFormat::Csv;
    const auto lines = split_lines(text);
    std::vector<std::string> head;
    char sep = ',';
    if (is_csv) {
        if (lines.empty() || trim(lines[0]).empty())
            throw Refusal(a.word(0) + ": a CSV fájl első sora a mezőnevek sora, de az üres.");
        // One semicolon anywhere in the header makes it the separator, even beside commas, and the
        // choice then holds for every row.
        sep = lines[0].find(';') != std::string::npos ? ';' : ',';
        try {
            head = csv_fields(lines[0], sep);
        } catch (const Refusal& ex) {
            // The header is outside the per-row handling below, so an error in it ends the whole
            // import; ":1" points to its line.
            throw Refusal(a.word(0) + ":1: a fejléc hibás: " + ex.what());
        }
        // An empty name would become an empty key, which fits no field and would make each row
        // fail in turn; one message here replaces them.
        for (const auto& h : head)
            if (trim(h).empty()) throw Refusal(a.word(0) + ":1: a fejlécben üres mezőnév áll.");
    }
    auto e = open_employer_for(a, io);
    int ok = 0, refused = 0;
    json report = json::array();
    for (std::size_t i = is_csv ? 1 : 0; i < lines.size(); ++i) {
        if (trim(lines[i]).empty()) continue;
        const std::size_t line_no = i + 1;
        // Each row stands alone: a refused one is noted and the loop goes on, and rows already
        // added stay. Only Refusal and UsageError are handled this way; another exception ends the
        // import.
        try {
            json row;
            if (is_csv) {
                row = csv_row(head, csv_fields(lines[i], sep));
            } else {
                row = parse_json(lines[i]);
            }
            // Created anew for each row, so a field missing from one row cannot inherit the value
            // of the row before.
            DolgozoAdatok d;
            apply_json(d, row);
            const auto [rec, n] = employee_add(e->dir(), d, io.msg);
            // Caught a few lines below, so a person already recorded counts as a refused row like
            // one with faulty data.
            if (n == 0) throw Refusal("Már rögzített dolgozó; többes jogviszonyként nem vettem fel (--yes).");
            ++ok;
            report.push_back({{"sor", line_no}, {"adojel", trim(d.adojel)}, {"sorsz", n}});
        } catch (const Refusal& ex) {
            ++refused;
            report.push_back({{"sor", line_no}, {"hiba", ex.what()}});
            io.err << a.word(0) << ":" << line_no << ": " << ex.what() << "\n";
        } catch (const UsageError& ex) {
            // Same treatment as a Refusal; it covers, for example, a line that is valid JSON but
            // not an object, such as [1].
            ++refused;
            report.push_back({{"sor", line_no}, {"hiba", ex.what()}});
            io.err << a.word(0) << ":" << line_no << ": " << ex.what() << "\n";
        }
    }
    // The refused rows were already written to the error stream in either mode; the JSON report
    // repeats them together with the accepted ones.
    if (a.flag("json")) io.out << json{{"rogzitve", ok}, {"elutasitva", refused}, {"sorok", report}}.dump() << "\n";
    else io.out << "Rögzítve: " << ok << ", elutasítva: " << refused << "\n";
    // A single refused row makes the status 1, although the other rows have been recorded.
    return refused == 0 ? kOk : kRefused;
}

}  // namespace

// employee_record sits in the unnamed namespace; this wrapper is what lets other command files
// resolve a key by the same rules.
std::size_t dolgozo_rekord(const store::DbfTable& sz, const std::string& key) { return employee_record(sz, key); }

std::vector<Command> employee_commands() {
    // A handler may ask Args only for names declared in its entry, so a new option must be added
    // here as well as in the function. The designated initialisers have to keep the order of the
    // members of Usage: options, flags, repeated, words.
    return {
        {"employee list", "dolgozók (sorrend: nev, adojel, cime)",
         "Használat: ber-cli employee list [--order nev|adojel|cime] [--json]\n",
         {.options = {"order"}, .flags = {"json"}}, employee_list},
        {"employee show", "egy dolgozó minden adata",
         "Használat: ber-cli employee show ADÓJEL[/SORSZ] [--json]\n",
         {.flags = {"json"}, .words = {"ADÓJEL[/SORSZ]"}}, employee_show},
        {"employee add", "új dolgozó (vagy jogviszony: --yes)",
         "Használat: ber-cli [--yes] employee add JSON\n"
         "A mezőnevek a szemely.dbf mezői; a nevek és a cím objektumok, a dátumok 2026.03.01. alakúak,\n"
         "a kódolt mezők (bertipus, szjament, alkalmaz, ...) úgy, ahogy a táblában állnak.\n"
         "Példa: ber-cli employee add '{\"adojel\": \"8000000008\", \"nev\": {\"csaladi\": \"Kiss\", \"utonev1\": "
         "\"Anna\"}, \"alkalmaz\": 20, \"alapber\": 450000, \"bertipus\": \"1  0\", \"munkaido\": 40, "
         "\"belepes\": \"2026.01.01.\"}'\n",
         {.words = {"JSON"}}, employee_add_cmd},
        {"employee edit", "dolgozó adatainak módosítása",
         "Használat: ber-cli employee edit ADÓJEL[/SORSZ] JSON\nCsak a megadott mezők változnak.\n",
         {.words = {"ADÓJEL[/SORSZ]", "JSON"}}, employee_edit},
        {"employee delete", "dolgozó törlése (--yes)", "Használat: ber-cli --yes employee delete ADÓJEL[/SORSZ]\n",
         {.words = {"ADÓJEL[/SORSZ]"}}, employee_delete_cmd},
        {"employee leave-days", "éves szabadság kiszámítása (--save: rögzíti is)",
         "Használat: ber-cli employee leave-days ADÓJEL[/SORSZ] [--save]\n",
         {.flags = {"save"}, .words = {"ADÓJEL[/SORSZ]"}}, employee_leave},
        {"employee import", "dolgozók beolvasása JSON-sorokból vagy CSV-ből",
         "Használat: ber-cli [--yes] employee import FÁJL [--format jsonl|csv] [--json]\n"
         "A formátumot a --format adja meg, különben a fájl kiterjesztése (.jsonl, .json: JSON sorok; .csv).\n"
         "JSON: soronként egy objektum, mint az „employee add”-nél. CSV: első sora a mezőnevek\n"
         "(nev.csaladi, nev.utonev1, cime.varos, ...), vesszővel vagy pontosvesszővel.\n"
         "Minden sor külön kerül rögzítésre; a hibás sorokat a hibakimenet sorolja fel, és ha volt\n"
         "hibás sor, a kilépési kód 1.\n",
         {.options = {"format"}, .flags = {"json"}, .words = {"FÁJL"}}, employee_import},
    };
}

}  // namespace ber::cli
