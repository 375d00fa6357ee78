// ber-cli's module: the one function it exports (cli/modul.hpp).
#include "cli/modul.hpp"

#ifdef _WIN32
#define BER_MODUL_EXPORT __declspec(dllexport)
#else
#define BER_MODUL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" BER_MODUL_EXPORT const ber::cli::Modul* ber_cli_modul() { return &ber::cli::modul_leiras(); }
