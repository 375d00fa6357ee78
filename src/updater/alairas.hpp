#pragma once
// Signatures of the downloaded programs. The maker signs every program and
// package it publishes with its Ed25519 secret key; the detached signature
// (64 bytes) lies beside the file on the server as file + ".sig". Nothing
// downloaded is installed or started unless its signature verifies against
// the public key built into this program: a changed server, a substituted
// file or a corrupted download is refused, however the connection was made.
//
// The built-in key is fixed when the program is built (CMake cache variable
// BER_FRISSITES_KULCS, 64 hex digits). There is no way to change it at run
// time: no setting, no environment variable, no file. Tests verify against
// keys of their own by passing them to the engine's functions directly;
// the programs `ber` and `velkor` always pass kiadoi_kulcs().
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ber::updater {

using NyilvanosKulcs = std::array<unsigned char, 32>;
using TitkosKulcs = std::array<unsigned char, 64>;
inline constexpr std::size_t kAlairasHossz = 64;

// The maker's public key, as built in.
const NyilvanosKulcs& kiadoi_kulcs();

// Whether `alairas` (the bytes of a ".sig" file) is a valid signature of
// `adat` under `kulcs`.
bool alairas_ervenyes(std::string_view adat, std::string_view alairas, const NyilvanosKulcs& kulcs);
// The same for a file's content; false when the file cannot be read.
bool fajl_alairas_ervenyes(const std::filesystem::path& fajl, std::string_view alairas, const NyilvanosKulcs& kulcs);

// The maker's side (the signing tool and the tests): a new key pair, and the
// signature of a file's content.
void kulcspar(NyilvanosKulcs& nyilvanos, TitkosKulcs& titkos);
std::string alairas_keszitese(std::string_view adat, const TitkosKulcs& titkos);

// Hex text of a key and back; parse refuses (std::invalid_argument) a text
// of the wrong length or with other characters.
std::string hex(const unsigned char* p, std::size_t n);
NyilvanosKulcs nyilvanos_kulcs_hexbol(std::string_view h);
TitkosKulcs titkos_kulcs_hexbol(std::string_view h);

}  // namespace ber::updater
