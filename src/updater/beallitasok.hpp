#pragma once
// The update connection and the program's files, shared by the main
// program's start-up check and year opening and by the updater.
//
// The connection is a setting of the working directory's ber1.ini; nothing
// of the account is built into the program:
//
//   [FRISSITES]
//   szerver=ftp://frissites.example.hu      (ftp://, ftps:// or https://, optionally :port;
//                                            not set: no update server)
//   mappa=kovra2026
//   felhasználó=...
//   jelszó=...
//   tanúsítvány=                            (a CA file to trust besides the system's)
//   indításkor=I                            (N: no check at start)
//   program=ber    frissítő=velkor    évnyitó=zalnit27   (file names on the server)
//
// An ftp:// server is asked for TLS (AUTH TLS) and used with it whenever it
// offers it; with a password set, one that offers none is refused before
// the login. ftps:// and https:// are TLS from the start. The password is
// handed to the transfer library only, never written to a message or log.
#include <filesystem>
#include <string>

namespace ber::updater {

inline constexpr const char* kFrissitesSzakasz = "[FRISSITES]";
inline constexpr const char* kVerzioFajl = "kovra26.ver";
inline constexpr const char* kValtozasFajl = "valtozas.txt";
inline constexpr const char* kElozoProgramUtotag = ".bak";
inline constexpr const char* kAlairasUtotag = ".sig";

#ifdef _WIN32
inline constexpr const char* kAlapProgram = "ber.exe";
inline constexpr const char* kAlapFrissito = "velkor.exe";
inline constexpr const char* kAlapEvnyito = "zalnit27.exe";
#else
inline constexpr const char* kAlapProgram = "ber";
inline constexpr const char* kAlapFrissito = "velkor";
inline constexpr const char* kAlapEvnyito = "zalnit27";
#endif

struct Beallitasok {
    std::string szerver;  // empty: not set up, nothing is checked or fetched
    std::string mappa = "kovra2026";
    std::string felhasznalo;  // empty: anonymous
    std::string jelszo;
    std::string tanusitvany;  // CA file; empty: the system's
    bool indulaskor = true;
    std::string program_fajl = kAlapProgram;
    std::string frissito_fajl = kAlapFrissito;
    std::string evnyito_fajl = kAlapEvnyito;
    long kapcsolodasi_ido = 15;  // seconds to reach the server
    long atviteli_ido = 0;       // seconds for a whole transfer; 0: no limit (a stall still ends it)

    // The address of a file of the update folder.
    std::string url(const std::string& fajl) const;
};

// The settings of the working directory's ber1.ini, the defaults above for
// what it does not set.
Beallitasok beallitasok_beolvasasa(const std::filesystem::path& munka_konyvtar);

// Where the programs live (the executables' directory: the main program,
// the updater, the installed version file) and the working directory.
struct Konyvtarak {
    std::filesystem::path program;
    std::filesystem::path munka;
};

// The installed version: the first line of the program directory's
// kovra26.ver, "00.0" when it is missing or unreadable.
std::string helyi_verzio(const Konyvtarak& k);
// Records `verzio` as the installed one (written aside and renamed over).
void helyi_verzio_irasa(const Konyvtarak& k, const std::string& verzio);

}  // namespace ber::updater
