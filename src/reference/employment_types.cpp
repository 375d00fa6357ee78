/*
 * Reads, edits and rewrites the fixed-column alkalm file, and looks up the contribution set of one
 * code for the payroll. Loading and saving both go through load_lines, which picks the lines in
 * effect, so the comment lines kept by a save come from the file as it stands at that moment. The
 * edited entries live in tipusok_ as text, and the setters reach them through the bounds-checked
 * at(). The column positions in parse_line, save and jarulekok describe one layout and have to
 * change together. jarulekok works on raw lines and needs no loaded AlkalmazasTipusok.
 */
#include "reference/employment_types.hpp"

#include <stdexcept>

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/alkalm_file.hpp"
#include "store/file_io.hpp"

namespace ber::reference {
namespace {

// Columns count from 1 and include both ends: 47 to 49 is the three-character code. The positions
// in between, such as 46 and 50, hold the separators that save writes.
AlkalmazasTipus parse_line(const std::string& l) {
    AlkalmazasTipus t;
    t.nev = pad_right(columns(l, 1, 45), 45);
    t.kod = trim(columns(l, 47, 49));
    if (char_count(t.kod) == 2) t.kod = " " + t.kod;  // a two-character code keeps its leading blank
    t.nyugdij = trim(columns(l, 52, 55));
    t.szocho = trim(columns(l, 58, 61));
    t.tb = trim(columns(l, 64, 67));
    t.fix = trim(columns(l, 71, 73));
    t.eu = trim(columns(l, 76, 76));
    t.szja = trim(columns(l, 79, 79));
    return t;
}

std::vector<std::string> load_lines(const std::filesystem::path& workdir, const std::filesystem::path& datadir,
                                    const std::string& yy) {
    const std::string name = store::alkalm_file_name(yy);
    std::vector<std::string> lines = {";"};
    // The employer's file is tried second so that its lines overwrite the program-wide ones; the
    // two are not merged.
    if (auto p = store::find_case_insensitive(workdir, name))
        if (auto l = store::load_alkalm_lines(*p)) lines = *l;
    if (auto p = store::find_case_insensitive(datadir, name))
        if (auto l = store::load_alkalm_lines(*p)) lines = *l;
    return lines;
}

// An empty rate becomes a zero at the left of its cell, while a given one stands at the right:
// "13" gives "  13". Both are four wide, so the columns after them keep their places.
std::string rate_cell(const std::string& v) {
    const std::string t = trim(v);
    return t.empty() ? std::string("0   ") : pad_left(t, 4);
}

}  // namespace

std::vector<std::string> alkalm_lines_in_effect(const std::filesystem::path& workdir,
                                                const std::filesystem::path& datadir, const std::string& ev_rovid) {
    return load_lines(workdir, datadir, ev_rovid);
}

AlkalmazasTipusok AlkalmazasTipusok::load(const std::filesystem::path& workdir, const std::filesystem::path& datadir,
                                          const std::string& yy) {
    AlkalmazasTipusok a;
    const std::string name = store::alkalm_file_name(yy);
    a.workdir_ = workdir;
    a.datadir_ = datadir;
    a.ev_rovid_ = yy;
    // The target is settled here and kept, so a later save goes to this path even if the
    // employer's file appears in the meantime.
    const auto own = store::find_case_insensitive(datadir, name);
    a.target_ = own ? *own : store::resolve_case_insensitive(workdir, name);
    for (const auto& l : load_lines(workdir, datadir, yy))
        if (!store::is_alkalm_comment(l) && !trim(l).empty()) a.tipusok_.push_back(parse_line(l));
    return a;
}

AlkalmazasTipus& AlkalmazasTipusok::at(std::size_t index) {
    if (index >= tipusok_.size()) throw Refusal("Nincs kiválasztott foglalkoztatási típus.");
    return tipusok_[index];
}

std::size_t AlkalmazasTipusok::uj() {
    // The values follow the field order of AlkalmazasTipus: no health contribution, income tax
    // withheld. The code is empty, so save leaves the entry out until set_kod gives it one.
    tipusok_.push_back({std::string(45, ' '), "", "", "", "", "", "N", "I"});
    return tipusok_.size() - 1;
}

std::optional<std::size_t> AlkalmazasTipusok::torles(std::size_t index) {
    // Called for its range check alone, so a bad index is refused before erase could run past the
    // end.
    at(index);
    tipusok_.erase(tipusok_.begin() + static_cast<std::ptrdiff_t>(index));
    if (tipusok_.empty()) return std::nullopt;
    // With three entries, deleting index 2 leaves two and selects min(2, 1) = 1.
    return std::min(index, tipusok_.size() - 1);
}

void AlkalmazasTipusok::set_nev(std::size_t i, const std::string& text) { at(i).nev = pad_right(trim(text), 45); }
void AlkalmazasTipusok::set_kod(std::size_t i, const std::string& text) { at(i).kod = pad_left(trim(text), 3); }
void AlkalmazasTipusok::set_nyugdij(std::size_t i, const std::string& text) { at(i).nyugdij = pad_left(trim(text), 4); }
void AlkalmazasTipusok::set_szocho(std::size_t i, const std::string& text) { at(i).szocho = pad_left(trim(text), 4); }
void AlkalmazasTipusok::set_tb(std::size_t i, const std::string& text) { at(i).tb = pad_left(trim(text), 4); }
void AlkalmazasTipusok::set_eu(std::size_t i, bool due) { at(i).eu = due ? "I" : "N"; }
void AlkalmazasTipusok::set_szja(std::size_t i, bool withheld) { at(i).szja = withheld ? "I" : "N"; }

void AlkalmazasTipusok::save() const {
    std::vector<std::string> out;
    for (const auto& l : load_lines(workdir_, datadir_, ev_rovid_))
        if (store::is_alkalm_comment(l)) out.push_back(l);
    for (const auto& t : tipusok_) {
        const std::string code = trim(t.kod);
        // The text test comes first because std::stol throws on text that has no number.
        if (!is_integer_text(code) || std::stol(code) <= 0) continue;  // no code: not written
        // Name, bar, code, blank and bar fill 51 columns, so the pension rate starts at 52, where
        // parse_line looks for it. The fixed column is written as 0 whatever fix holds.
        out.push_back(pad_right(t.nev, 45) + "|" + pad_left(code, 3) + " |" + rate_cell(t.nyugdij) + "| " +
                      rate_cell(t.szocho) + " |" + rate_cell(t.tb) + "|  " + "  0" + " |" + pad_right(t.eu, 1) + "| " +
                      pad_right(t.szja, 1) + "|");
    }
    try {
        store::save_alkalm_lines(target_, out);
    } catch (const EncodingError& e) {
        throw Refusal(std::string("A foglalkoztatási típusok nem menthetők: ") + e.what());
    }
}

std::optional<Jarulekok> jarulekok(const std::vector<std::string>& lines, int alkalmaz) {
    const std::string want = std::to_string(alkalmaz);
    for (const auto& l : lines) {
        if (store::is_alkalm_comment(l)) continue;
        // Compared as text: 5 matches "  5" but not "05".
        if (trim(columns(l, 47, 49)) != want) continue;
        Jarulekok j;
        j.nyugdij = number_or_zero(columns(l, 52, 55));
        j.szocho = number_or_zero(columns(l, 58, 61));
        j.tb = number_or_zero(columns(l, 64, 67));
        j.eu_szolgaltatasi = columns(l, 76, 76) == "I";
        // Anything but "N" withholds tax, a blank included, whereas the health contribution needs
        // an explicit "I".
        j.szja_levonas = columns(l, 79, 79) != "N";
        return j;
    }
    return std::nullopt;
}

}  // namespace ber::reference
