#pragma once
// JSON given to ber-cli commands: inline text, "@file", or "-" for standard
// input. Only the command files include this (the JSON library is heavy).
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli.hpp"

namespace ber::cli {

nlohmann::json read_json_arg(const std::string& arg);

// A value as text: strings as they are, numbers without a needless ".0",
// null as empty.
std::string json_text(const nlohmann::json& v);

}  // namespace ber::cli
