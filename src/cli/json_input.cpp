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
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw UsageError(std::string("hibás JSON: ") + e.what());
    }
}

std::string json_text(const nlohmann::json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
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
