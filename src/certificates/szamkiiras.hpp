#pragma once
// An amount in Hungarian words, as written on certificates and vouchers.
#include <cstdint>
#include <string>

namespace ber::certificates {

// "Nulla", "Egyezer", "Kétezer-huszonkettő", "Egymillió-kétszázezer",
// "Mínusz Tizenöt": the whole range of 64-bit amounts.
std::string szamkiiras(std::int64_t osszeg);

}  // namespace ber::certificates
