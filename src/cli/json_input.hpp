#pragma once
// JSON given to ber-cli commands: inline text, "@file", or "-" for standard
// input. Only the command files include this (the JSON library is heavy).
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli.hpp"

namespace ber::cli {

// Objects and lists nested deeper than this are refused before parsing:
// the commands' own data nests three levels, and a deep enough nesting would
// exhaust the stack of the parser and of everything that walks the result.
inline constexpr int kMaxJsonDepth = 32;

nlohmann::json read_json_arg(const std::string& arg);

// Parses JSON text, nesting depth checked first; UsageError ("hibás JSON")
// for text that is not JSON, nests too deep or holds a NUL byte.
nlohmann::json parse_json(std::string_view text);

// A whole number of a JSON field, within [min, max]; Refusal naming the
// field otherwise (a number given as text counts too).
// The JSON library's error in Hungarian, the line and column kept:
// "hibás JSON a(z) 1. sor 41. oszlopánál: a szöveg idő előtt véget ér".
std::string json_hiba(const nlohmann::json::exception& e);

long long whole_field(const nlohmann::json& v, long long min, long long max, const char* field);

// A value as text: strings as they are, numbers without a needless ".0",
// null as empty.
std::string json_text(const nlohmann::json& v);

}  // namespace ber::cli
