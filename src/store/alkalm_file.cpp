/*
 * Reads, writes and checks the employment-type file, a text table with fixed columns, and supplies
 * its delivered content. In memory the file is a list of UTF-8 lines, comments included; loading
 * and saving convert from and to code page 1250. format_alkalm_line and is_malformed_alkalm_line
 * describe the same column layout from two sides and must be changed together. Loading does not
 * check the lines, so a caller that relies on the columns has to test each one itself.
 */
#include "store/alkalm_file.hpp"

#include "common/text.hpp"
#include "store/file_io.hpp"

namespace ber::store {

// The short year becomes the extension: "26" gives "alkalm.26".
std::string alkalm_file_name(std::string_view ev_rovid) { return "alkalm." + std::string(ev_rovid); }

// The separators fall on columns 46, 51, 56, 63, 68, 75, 77 and 80, provided that each field comes
// out at exactly its width; eu and szja must therefore supply one character each. For code 20 with
// the rates 0, 13.0 and 18.5, the part after the name reads "| 20 |   0| 13.0 |18.5|    0 |N| I|".
// The code and the rates are trimmed first, so spaces typed around them do not affect the
// alignment, while the name is taken with any leading spaces.
std::string format_alkalm_line(const AlkalmLine& l) {
    return pad_right(l.name, 45) + "|" + pad_left(trim(l.code), 3) + " |" + pad_left(trim(l.nyugdij), 4) + "| " +
           pad_left(trim(l.szocho), 4) + " |" + pad_left(trim(l.tb), 4) + "|  " + "  0" + " |" + char_left(l.eu, 1) +
           "| " + char_left(l.szja, 1) + "|";
}

// Only the very first character decides. A line with a space before the semicolon is no comment
// and is judged as a table row.
bool is_alkalm_comment(std::string_view line) { return !line.empty() && line[0] == ';'; }

// Comments and blank lines are in order as they are. For other lines only the length and the
// separators are tested, not what stands between them: a row with letters in a rate column still
// passes.
bool is_malformed_alkalm_line(std::string_view line) {
    if (is_alkalm_comment(line) || trim(line).empty()) return false;
    // Columns are counted in characters. An accented letter takes two bytes in UTF-8, so byte
    // offsets would drift to the right with each one in the name.
    const std::u32string cps = utf8_decode(line);
    // Also keeps the indexing below in range, whose last column is 80. Text after column 80 is
    // tolerated.
    if (cps.size() < 80) return true;
    for (std::size_t col : {46, 51, 56, 63, 68, 75, 77, 80})
        if (cps[col - 1] != U'|') return true;
    return false;
}

std::optional<std::vector<std::string>> load_alkalm_lines(const std::filesystem::path& path) {
    auto bytes = try_read_file(path);
    // An empty optional means that no content was obtained, which callers can tell from a file
    // that was read and turned out to be empty.
    if (!bytes) return std::nullopt;
    return split_lines(cp1250_to_utf8(*bytes));
}

void save_alkalm_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string out;
    // Every line gets its CR LF here, the last one included, so the lines passed in must not carry
    // their own. The whole text is converted before the file is touched: a character outside code
    // page 1250 raises its exception while the old file is still intact.
    for (const auto& l : lines) out += utf8_to_cp1250(l) + "\r\n";
    atomic_write_file(path, out);
}

// Builds the content in memory only; it reaches the disk when a caller passes it to
// save_alkalm_lines. The order is legend, rows, then the fixed line of code 120.
std::vector<std::string> delivered_alkalm_lines() {
    // General 2026 rates: the insured person's TB contribution is 18.5 %
    // (Tbj. 2019. évi CXXII. tv.), the employer's social contribution tax
    // 13 % (Szocho tv. 2018. évi LII.); income tax is withheld. The pension
    // column stays 0: since 2020 the pension share is part of the single
    // 18.5 % contribution.
    // Exceptions: on the cash benefits of the family and unemployment
    // support (GYED, GYES, GYET, ápolási díj, GYOD, álláskeresési ellátás
    // and the like) only the 10 % pension contribution is deducted and no
    // social contribution tax is due; GYES, GYET and the tax-free
    // unemployment benefit carry no income tax. Persons not insured under
    // the Tbj. (900) pay no contribution, their income still bears the
    // social contribution tax; persons insured in another state (59) pay
    // neither. Every figure can be changed on the "JÁRULÉKOK" screen.
    struct Row {
        // Code and rates are text because they go into the columns exactly as written: "13.0"
        // keeps its decimal and "0" stays without one. The code may have at most three characters
        // and a rate four, the widths of their columns.
        const char* code;
        const char* name;
        const char* nyugdij;
        const char* szocho;
        const char* tb;
        const char* szja;
    };
    // The order here is the order in the file; it is not sorted by code. No code occurs twice, and
    // 120 is absent because its line is appended separately. The rates come in four combinations
    // of pension, social contribution tax and TB: 0, 13.0, 18.5 for ordinary employment; 10, 0, 0
    // for benefits; 0, 13.0, 0 for codes 82 and 900; and zero throughout for 11 and 59.
    static const Row rows[] = {
        {"20", "munkaviszony", "0", "13.0", "18.5", "I"},
        {"71", "közalkalmazotti jogviszony", "0", "13.0", "18.5", "I"},
        {"72", "közszolgálati jogviszony", "0", "13.0", "18.5", "I"},
        {"63", "kormányzati szolg. jogviszony", "0", "13.0", "18.5", "I"},
        {"73", "bírósági szolg. jogviszony", "0", "13.0", "18.5", "I"},
        {"70", "igazságügyi alkalmazott", "0", "13.0", "18.5", "I"},
        {"19", "országgyűlési képviselő", "0", "13.0", "18.5", "I"},
        {"23", "közfoglalkoztatás", "0", "13.0", "18.5", "I"},
        {"80", "hivatásos nevelőszülő", "0", "13.0", "18.5", "I"},
        {"40", "nevelőszülő", "0", "13.0", "18.5", "I"},
        {"90", "fegyveres szerv. tagja", "0", "13.0", "18.5", "I"},
        {"88", "önkéntes katonai szolg.", "0", "13.0", "18.5", "I"},
        {"89", "szerz. fegyveres szerv. tagja", "0", "13.0", "18.5", "I"},
        {"84", "országgyűlési őrség tagja", "0", "13.0", "18.5", "I"},
        {"62", "Köztársasági elnök házastársa", "0", "13.0", "18.5", "I"},
        {"64", "állami vezető", "0", "13.0", "18.5", "I"},
        {"68", "prémium évek résztvevő", "0", "13.0", "18.5", "I"},
        {"69", "különleges foglalkoztatás", "0", "13.0", "18.5", "I"},
        {"15", "szövetkezeti tag, munkaviszony", "0", "13.0", "18.5", "I"},
        {"16", "szövetkezeti tag, vállalkozás", "0", "13.0", "18.5", "I"},
        {"17", "szociális szövetkezeti tag", "0", "13.0", "18.5", "I"},
        {"46", "Tan.szerz.al.szakképző isk.tan.f.tanuló", "0", "13.0", "18.5", "I"},
        {"44", "Ösztöndíjas", "0", "13.0", "18.5", "I"},
        {"30", "Kieg.tev.-nek nem minősülő vállalk.", "0", "13.0", "18.5", "I"},
        {"35", "társas váll. munkaviszony mellett", "0", "13.0", "18.5", "I"},
        {"37", "társas váll. közép vagy felsőfokú tanuló", "0", "13.0", "18.5", "I"},
        {"39", "társas váll. egyéni váll. mellett", "0", "13.0", "18.5", "I"},
        {"34", "társas váll. társas váll. mellett", "0", "13.0", "18.5", "I"},
        {"53", "kieg. tevékenységet folytató társas váll.", "0", "13.0", "18.5", "I"},
        {"41", "munk. végzésre irányuló egyéb jogviszony", "0", "13.0", "18.5", "I"},
        {"47", "bedolgozó", "0", "13.0", "18.5", "I"},
        {"65", "felhasz. szerződés, megbízási jogviszony", "0", "13.0", "18.5", "I"},
        {"75", "egyéni váll.-nak nem minősülő váll. jogviszony", "0", "13.0", "18.5", "I"},
        {"76", "választott tisztségviselő", "0", "13.0", "18.5", "I"},
        {"77", "társadalmi megbízású polgármester", "0", "13.0", "18.5", "I"},
        {"24", "segítő családtag", "0", "13.0", "18.5", "I"},
        {"91", "egyházi személy", "0", "13.0", "18.5", "I"},
        {"25", "adóköteles munkanélk. ellátás", "10", "0", "0", "I"},
        {"42", "adómentes munkanélk. ellátás", "10", "0", "0", "N"},
        {"81", "munka-rehabilitációs díjban részesülő", "10", "0", "0", "I"},
        {"92", "gyermeknevelési támogatás", "10", "0", "0", "N"},
        {"94", "ápolási díj", "10", "0", "0", "I"},
        {"83", "gyermekgondozási díj", "10", "0", "0", "I"},
        {"93", "gyermekgondozási segély", "10", "0", "0", "N"},
        {"48", "prémium évek járuléki kiegészítés", "10", "0", "0", "I"},
        {"50", "mezőgazd.termelők nyugdíj előtti támogatása", "10", "0", "0", "I"},
        {"97", "bizt.megszűnését köv.pénzbeli ellátás", "10", "0", "0", "I"},
        {"82", "más foglakoztatónal fennálló jogv alapján", "0", "13.0", "0", "I"},
        {"11", "tételes egészségügyi hozzájárulás", "0", "0", "0", "I"},
        {"59", "magánszemély más államban biztosított", "0", "0", "0", "I"},
        {"100", "állami szolgálati jogviszony", "0", "13.0", "18.5", "I"},
        {"101", "állami projektértékelői jogviszony", "0", "13.0", "18.5", "I"},
        {"104", "rendvédelmi egészségkárosodási keresetkiegészítés", "0", "13.0", "18.5", "I"},
        {"105", "rendvédelmi egészségkárosodási járadék", "10", "0", "0", "I"},
        {"172", "köztisztviselő, közszolgálati ügykezelő", "0", "13.0", "18.5", "I"},
        {"174", "főállású polgármesteri foglalkoztatási jogviszony", "0", "13.0", "18.5", "I"},
        {"173", "rendelkezési állományban álló bíró vagy ügyész", "0", "13.0", "18.5", "I"},
        {"190", "Független Rendészeti Panasztestület tagja", "0", "13.0", "18.5", "I"},
        {"106", "vendégoktatói ösztöndíjas jogviszony", "0", "13.0", "18.5", "I"},
        {"113", "hallgatói munkaszerződés alapján", "0", "13.0", "18.5", "I"},
        {"108", "politikai szolgálati jogviszony", "0", "13.0", "18.5", "I"},
        {"109", "biztosi jogvoszony", "0", "13.0", "18.5", "I"},
        {"110", "honvédelmi alkalmazotti jogviszony", "0", "13.0", "18.5", "I"},
        {"111", "rendvédelmi igazgatási szolgálati jogviszony", "0", "13.0", "18.5", "I"},
        {"112", "gyermekek otthongondozási díja", "10", "0", "0", "I"},
        {"107", "más szervhez vezényelt eü. szabadsára jogosult", "0", "13.0", "18.5", "I"},
        {"900", "Tbj. szerint biztosítottnak nem minősülő", "0", "13.0", "0", "I"},
        {"21", "egyéni vállalkozó", "0", "13.0", "18.5", "I"},
        {"22", "egyéni váll.+36 óránál kevesebb munk.", "0", "13.0", "18.5", "I"},
        {"26", "egyeni váll. munkaviszony mellett", "0", "13.0", "18.5", "I"},
        {"36", "nappali tanuló+egyéni vállalkozó", "0", "13.0", "18.5", "I"},
        {"38", "egyéni váll. társas váll.mellett", "0", "13.0", "18.5", "I"},
    };
    // The leading semicolon makes these lines comments, so the separators in the column legend are
    // never measured against the layout. The rates quoted in the text are not derived from the
    // rows: changing a rate above means changing its sentence here as well.
    std::vector<std::string> lines = {
        ";Foglalkoztatási jogviszonyok és járulékaik, 2026. adóév",
        ";Oszlopok: megnevezés | NAV kód | nyugdíjjárulék % | szociális hozzájárulási adó % | TB-járulék % | 0 | eü. szolg. járulék | SZJA levonás",
        ";Általános mérték: TB-járulék 18,5 % (2019. évi CXXII. tv.), szociális hozzájárulási adó 13 % (2018. évi LII. tv.).",
        ";Pénzbeli ellátások (GYED, GYES, GYET, ápolási díj, GYOD, álláskeresési ellátás): csak 10 % nyugdíjjárulék, szocho nélkül.",
        ";A nem biztosított (900) jövedelmét csak szocho terheli; a más államban biztosítottat (59) egyik sem.",
        ";A 120-as kód sora a program által előírt sor.",
    };
    // The initialiser goes by position and puts the name before the code, the reverse of Row. The
    // "N" fills the health service contribution column, which is the same for every delivered row
    // and so has no field in Row.
    for (const Row& r : rows) lines.push_back(format_alkalm_line({r.name, r.code, r.nyugdij, r.szocho, r.tb, "N", r.szja}));
    // Added as it stands, without format_alkalm_line, so its columns have to be right in the
    // constant itself.
    lines.push_back(kAlkalm120Line);
    return lines;
}

}  // namespace ber::store
