/*
 * Turns a command's JSON argument into a parsed value, and single values into text or whole
 * numbers. An argument is first resolved to its text, then checked for nesting depth and NUL
 * bytes, and only then given to the parser. Parser errors are rewritten in Hungarian and leave as
 * UsageError, while a field of the wrong kind is a Refusal. Numbers pass through their text form,
 * so a number and the same number written as a string meet one range check.
 */
#include "cli/json_input.hpp"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "common/numbers.hpp"
#include "store/file_io.hpp"

namespace ber::cli {

// An empty argument is taken as inline text and is then refused by the parser. The emptiness test
// must stand before arg[0] is compared.
nlohmann::json read_json_arg(const std::string& arg) {
    std::string text;
    // The stream buffer iterator keeps white space and line ends, so the positions in an error
    // message fit the input.
    if (arg == "-") text.assign(std::istreambuf_iterator<char>(std::cin), {});
    else if (!arg.empty() && arg[0] == '@') text = store::read_file(arg.substr(1));
    else text = arg;
    return parse_json(text);
}

nlohmann::json parse_json(std::string_view text) {
    // Depth of brackets outside strings; a bracket inside a string (escaped
    // quotes considered) is text.
    int depth = 0;
    // In "a\"[" the backslash sets escaped, the next quote is skipped, and the bracket is still
    // inside the string.
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Counted before comparing: the 32nd open level passes, the 33rd throws.
            if (++depth > kMaxJsonDepth)
                throw UsageError("hibás JSON: a listák és objektumok legfeljebb " + std::to_string(kMaxJsonDepth) +
                                 " szint mélyen ágyazhatók egymásba");
        } else if (c == ']' || c == '}') {
            // A closing bracket without its pair takes the count below zero, and kinds are not
            // matched; the parser refuses such text afterwards.
            --depth;
        }
    }
    // The parser takes a NUL byte for the end of the text and would read
    // only what stands before it: such a text is refused whole.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw UsageError("hibás JSON: a szöveg " + std::to_string(nul + 1) +
                         ". bájtja NUL (0-s kódú) karakter; a bemenet egésze elutasítva");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw UsageError(json_hiba(e));
    }
}

std::string json_hiba(const nlohmann::json::exception& e) {
    const std::string w = e.what();
    const auto has = [&](const char* s) { return w.find(s) != std::string::npos; };
    // Only parse errors carry a position and an expected token; other library errors go to the
    // short messages at the end.
    if (const auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        // "... parse error at line 1, column 41: syntax error while parsing
        // object - unexpected end of input; expected '}'"
        std::string hely;
        // Both numbers must be read, otherwise the byte position is used. With neither, the
        // message has no place in it.
        int sor = 0, oszlop = 0;
        if (const auto at = w.find(" at line "); at != std::string::npos &&
            std::sscanf(w.c_str() + at, " at line %d, column %d", &sor, &oszlop) == 2)
            hely = " a(z) " + std::to_string(sor) + ". sor " + std::to_string(oszlop) + ". oszlopánál";
        else if (p->byte > 0)
            hely = " a(z) " + std::to_string(p->byte) + ". bájtnál";
        // The order matters: "unexpected end of input" contains "expected end of input", so the
        // longer text must be tested first or a cut-off input would be reported as having extra
        // text.
        std::string ok;
        if (has("unexpected end of input")) ok = "a szöveg idő előtt véget ér";
        else if (has("expected end of input")) ok = "a JSON érték után még további szöveg áll";
        else if (has("invalid string")) ok = "hibás szöveg (vezérlőkarakter vagy hibás \\-jelölés a szövegben)";
        else if (has("invalid number")) ok = "hibás szám";
        else if (has("invalid literal")) ok = "érvénytelen érték (a szöveget idézőjelek közé kell tenni)";
        else if (has("UTF-8")) ok = "a szöveg nem érvényes UTF-8";
        else ok = "a szöveg nem JSON";
        std::string vart;
        // 11 is the length of "; expected ". From "; expected '}'" the quotes are taken off and }
        // remains; an unknown token stays in English.
        if (const auto ex = w.rfind("; expected "); ex != std::string::npos) {
            std::string t = w.substr(ex + 11);
            if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
            else if (t == "value") t = "érték";
            else if (t == "string literal") t = "idézőjeles szöveg";
            else if (t == "end of input") t = "a szöveg vége";
            vart = "; itt ez várható: " + t;
        }
        return "hibás JSON" + hely + ": " + ok + vart;
    }
    if (has("type must be")) return "a JSON érték típusa nem megfelelő (pl. szám helyett szöveg áll)";
    return "a JSON adat nem dolgozható fel";
}

long long whole_field(const nlohmann::json& v, long long min, long long max, const char* field) {
    // Null and true would otherwise become "" and "I" in json_text, so other kinds are turned away
    // before the conversion.
    if (!v.is_number() && !v.is_string())
        throw Refusal(std::string("A(z) „") + field + "” mező egész szám legyen.");
    return whole_number(json_text(v), min, max, field);
}

std::string json_text(const nlohmann::json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    // Must come before the signed test, which is true for unsigned values too: a number above the
    // long long range would be converted wrongly there.
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        // The shortest plain decimal: 9.5, not 9.50 or 9.5e+00.
        std::string t = format_fixed(v.get<double>(), 6);
        // 9.500000 becomes 9.5. For 100.000000 the loop stops at the point and leaves 100, so
        // zeros of the whole part are kept.
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            const bool dot = t.back() == '.';
            t.pop_back();
            if (dot) break;
        }
        return t;
    }
    if (v.is_boolean()) return v.get<bool>() ? "I" : "N";
    // Lists and objects end here, with their content shown in the message.
    throw UsageError("a JSON érték nem szöveg és nem szám: " + v.dump());
}

}  // namespace ber::cli
