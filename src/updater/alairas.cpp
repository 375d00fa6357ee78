/*
 * Makes and checks libsodium detached signatures over byte strings, and turns keys into hex text
 * and back. A file is read whole into memory and then takes the same path as a byte string.
 * Signing, verifying and key generation each start the library first and throw if that fails,
 * while a signature that does not match is an ordinary false.
 */
#include "updater/alairas.hpp"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef BER_FRISSITES_KULCS
#error "BER_FRISSITES_KULCS (the maker's public key, 64 hex digits) is set by the build"
#endif

namespace ber::updater {

namespace {

void sodium_indul() {
    if (sodium_init() < 0) throw std::runtime_error("A titkosító könyvtár nem indult el.");
}

// For N = 32 the text must have 64 digits. The decoded count is compared with N as well, so a text
// of the right length that stops being hex partway is refused.
template <std::size_t N>
std::array<unsigned char, N> kulcs_hexbol(std::string_view h) {
    std::array<unsigned char, N> k{};
    std::size_t n = 0;
    if (h.size() != 2 * N ||
        sodium_hex2bin(k.data(), k.size(), h.data(), h.size(), nullptr, &n, nullptr) != 0 || n != N)
        throw std::invalid_argument("A kulcs " + std::to_string(2 * N) + " hexadecimális jegy.");
    return k;
}

}  // namespace

const NyilvanosKulcs& kiadoi_kulcs() {
    // Decoded at the first call and shared from then on; a malformed built-in key throws here, not
    // at program start.
    static const NyilvanosKulcs k = kulcs_hexbol<32>(BER_FRISSITES_KULCS);
    return k;
}

bool alairas_ervenyes(std::string_view adat, std::string_view alairas, const NyilvanosKulcs& kulcs) {
    sodium_indul();
    // The verify call takes no signature length and reads 64 bytes, so the size has to be checked
    // before it.
    if (alairas.size() != kAlairasHossz) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(alairas.data()),
                                       reinterpret_cast<const unsigned char*>(adat.data()), adat.size(),
                                       kulcs.data()) == 0;
}

bool fajl_alairas_ervenyes(const std::filesystem::path& fajl, std::string_view alairas, const NyilvanosKulcs& kulcs) {
    std::ifstream f(fajl, std::ios::binary);
    if (!f) return false;
    const std::string adat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal; only a real read error counts as unreadable.
    if (f.bad()) return false;
    return alairas_ervenyes(adat, alairas, kulcs);
}

void kulcspar(NyilvanosKulcs& nyilvanos, TitkosKulcs& titkos) {
    sodium_indul();
    crypto_sign_keypair(nyilvanos.data(), titkos.data());
}

std::string alairas_keszitese(std::string_view adat, const TitkosKulcs& titkos) {
    sodium_indul();
    std::string sig(kAlairasHossz, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(adat.data()), adat.size(), titkos.data());
    return sig;
}

std::string hex(const unsigned char* p, std::size_t n) {
    // sodium_bin2hex also writes a closing zero: 8 bytes need room for 17 characters, and pop_back
    // leaves the 16 digits.
    std::string s(2 * n + 1, '\0');
    sodium_bin2hex(s.data(), s.size(), p, n);
    s.pop_back();
    return s;
}

NyilvanosKulcs nyilvanos_kulcs_hexbol(std::string_view h) { return kulcs_hexbol<32>(h); }
TitkosKulcs titkos_kulcs_hexbol(std::string_view h) { return kulcs_hexbol<64>(h); }

}  // namespace ber::updater
