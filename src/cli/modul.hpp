#pragma once
// ber-cli's module: the commands whose work needs Qt (the printouts through
// Qt Gui, the declaration files through Qt Core's XML), libarchive or the
// update connection, built as a library of their own and loaded only when one
// of them runs. The program itself links none of those libraries, so that
// the help and the commands that read or change the tables start as fast as
// a small program does.
//
// Both sides are built from the same sources in the same build, so they hand
// each other the command line's own types (Args, Io, the opened employer).
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "cli/cli.hpp"

namespace ber::cli {

// Bumped whenever Modul or a type it hands over changes: a module left from
// another build is refused rather than called.
inline constexpr int kModulValtozat = 1;

// What the module offers the program.
struct Modul {
    int valtozat = 0;
    // Runs the module's command `nev` ("print payslip").
    int (*parancs)(const std::string& nev, const Args& a, Io& io) = nullptr;
    // The payslip of a stored period filed in the employer's "doku" folder,
    // as reports::rogzites_utan makes it (nullopt when none was written).
    std::optional<std::filesystem::path> (*rogzites_utan)(const shell::EmployerContext& ctx, int honap,
                                                          const std::string& adojel, int sorsz, int F, int L,
                                                          Messenger& msg) = nullptr;
    // Every payslip of a stored month filed there; how many were written.
    std::size_t (*havi_iktatas)(const shell::EmployerContext& ctx, int honap, Messenger& msg) = nullptr;
};

// The module, loaded at the first call from beside the program (or the one
// linked in, see modul_beepitve). Refusal, in Hungarian, naming the file
// when it cannot be loaded.
const Modul& modul();

// For a program that links the module's library in (the tests): used
// instead of loading one.
void modul_beepitve(const Modul& m);

// The handler of a module command: loads the module and runs the command.
// Every name given here is remembered (modul_parancsnevek).
Handler modul_parancs(std::string nev);
std::vector<std::string> modul_parancsnevek();

// ---- The module's side ----------------------------------------------------

using Munkak = std::map<std::string, Handler>;

// Each group's commands by name (in its own source).
Munkak print_munkak();
Munkak occasional_print_munkak();
Munkak declaration_munkak();
Munkak certificate_munkak();
Munkak register_munkak();
Munkak maintenance_munkak();

// All of them together.
const Munkak& modul_munkak();

// The module as it hands itself to the program.
const Modul& modul_leiras();

}  // namespace ber::cli
