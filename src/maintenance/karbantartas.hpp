#pragma once
// The small commands of the "Egyéb" menu that own no screen: the update
// launch, remote help, the manual and the program information. Settings of
// the working directory's ber1.ini:
//
//   [KARBANTARTAS]
//   távsegítség=/usr/bin/remmina -c ~/tamogatas.remmina   (program and arguments; empty: no remote help)
//   [KESZITO]
//   név=...   cím=...   e-mail=...   telefon=...            (the maker's contact lines)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ber::maintenance {

// "Program frissítés" needs the employer's tax number: more than five
// characters.
bool frissites_adoszam_rendben(const std::string& ceg_adoszam);
inline constexpr const char* kAdoszamNelkulUzenet =
    "Frissítés előtt kérjük írja be a vállalkozás adószámát és indítsa újra a programot\r\n"
    "                          (Karbantartás/INI szerkesztés)";
// The updater's arguments: the tax number, then the working directory.
std::vector<std::string> frissito_argumentumok(const std::string& ceg_adoszam, const std::filesystem::path& munka);

// The remote-help command: the program (a leading "~/" is the home
// directory, a bare name is looked up on the PATH) and its arguments;
// nullopt when it is not set or the program is not found.
struct Parancs {
    std::filesystem::path program;
    std::vector<std::string> argumentumok;
};
std::optional<Parancs> tavsegites_parancs(const std::filesystem::path& munka);
// The question asked before the remote-help command starts: it lets
// someone else see and steer this computer, so the user is shown exactly
// what runs. Each argument stands in quotes when it holds a blank.
std::string tavsegites_kerdes(const Parancs& p);

struct Keszito {
    std::string nev, cim, email, telefon;
};
Keszito keszito(const std::filesystem::path& munka);

// The lines of "Program infó.".
struct ProgramInfo {
    std::string verzio;          // built-in version
    std::string telepitett;      // installed version file's (kovra26.ver)
    std::string forditas;        // build date
    std::filesystem::path munka, adat, program;
    bool adat_csak_olvasasra = false;
    Keszito keszito;
};
std::string program_info_szoveg(const ProgramInfo& i);

// The user manual shipped with the program: beside the executable (the
// build puts it there) or in the installation's share folder.
std::optional<std::filesystem::path> kezikonyv(const std::filesystem::path& program_konyvtar);

}  // namespace ber::maintenance
