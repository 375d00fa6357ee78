#include "cli/json_input.hpp"

#include <iostream>
#include <iterator>

#include "common/numbers.hpp"
#include "store/file_io.hpp"

namespace ber::cli {

nlohmann::json read_json_arg(const std::string& arg) {
    std::string text;
    if (arg == "-") text.assign(std::istreambuf_iterator<char>(std::cin), {});
    else if (!arg.empty() && arg[0] == '@') text = store::read_file(arg.substr(1));
    else text = arg;
    return parse_json(text);
}

nlohmann::json parse_json(std::string_view text) {
    // Depth of brackets outside strings; a bracket inside a string (escaped
    // quotes considered) is text.
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw UsageError("hibás JSON: a listák és objektumok legfeljebb " + std::to_string(kMaxJsonDepth) +
                                 " szint mélyen ágyazhatók egymásba");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw UsageError(std::string("hibás JSON: ") + e.what());
    }
}

long long whole_field(const nlohmann::json& v, long long min, long long max, const char* field) {
    if (!v.is_number() && !v.is_string())
        throw Refusal(std::string("A(z) „") + field + "” mező egész szám legyen.");
    return whole_number(json_text(v), min, max, field);
}

std::string json_text(const nlohmann::json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        // The shortest plain decimal: 9.5, not 9.50 or 9.5e+00.
        std::string t = format_fixed(v.get<double>(), 6);
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            const bool dot = t.back() == '.';
            t.pop_back();
            if (dot) break;
        }
        return t;
    }
    if (v.is_boolean()) return v.get<bool>() ? "I" : "N";
    throw UsageError("a JSON érték nem szöveg és nem szám: " + v.dump());
}

}  // namespace ber::cli
