#pragma once
// The login password of the installation, kept in "kontrol_sum.bin" in the
// working directory. The password is stored as a salted, slow hash
// (Argon2id); "_nincs" means no password. A file written in the older
// scrambled form is still read, once, and rewritten as a hash at the first
// successful login.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/messages.hpp"

namespace ber::shell {

inline constexpr const char* kJelszoFajl = "kontrol_sum.bin";
inline constexpr const char* kNincsJelszo = "_nincs";

// A password file that cannot be read or holds what no version of the
// program writes (empty, a cut hash, garbage). The program must not start
// then: a damaged file never counts as "no password".
class JelszoFajlHiba : public Refusal {
public:
    using Refusal::Refusal;
};

// Whether a password is set (the file exists and is not "_nincs").
// JelszoFajlHiba when the file cannot be read or is damaged.
bool jelszo_van(const std::filesystem::path& workdir);

// Checks an entry (trimmed). A correct entry against a file of the older
// scrambled form rewrites the file as a hash.
bool jelszo_ellenorzes(const std::filesystem::path& workdir, std::string_view entry);

// Stores a new password (trimmed); an empty one removes the protection.
void jelszo_mentes(const std::filesystem::path& workdir, std::string_view uj);

// The older scrambler: every character rotated by the key's bytes (odd
// positions right, even positions left; unscrambling the other way), "C"
// kept out of the scrambled text as the byte 0xA0. Its key is the setting
// [BEALLITASOK] "jelszó kulcs" of the working directory's ber1.ini, with
// the program's former key when that is missing.
std::uint8_t RotateBits(std::uint8_t b, int n);
std::string Encryption(std::string_view text, std::string_view key, bool scramble);
std::string regi_kulcs(const std::filesystem::path& workdir);

}  // namespace ber::shell
