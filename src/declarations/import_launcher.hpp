#pragma once
// Handing a written declaration file to the tax authority's form-filling
// program: its import launcher is started with the file's path and not
// waited for; the user goes on in that program.
//
// The launcher is a setting of the working directory's ber1.ini:
//
//   [NAV IMPORT]
//   indító=/home/kovacs/abevjava/abevjava_start_import
//   paraméterek=
//
// "indító" is the program (a leading "~/" stands for the home directory; a
// bare name is looked up on the PATH), "paraméterek" the arguments it takes
// before the file's path (blanks separate them, double quotes group them).
// Without "indító" the places the authority's program installs its launcher
// are tried in order. The program is started directly, never through a
// shell, with the file's path as one argument, however it is spelt.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"

namespace ber::declarations {

struct ImportLauncher {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // before the file's path
};

// Where the authority's program puts its launcher: on Windows
// "c:\users\public\abevjava\abevjava_start_import.bat", then
// "c:\abevjava\abevjava_start_import.bat"; elsewhere its start script in the
// user's home, "abevjava/abevjava_start_import" (or the same with ".sh").
std::vector<std::filesystem::path> default_import_launchers(const std::filesystem::path& home);

// The launcher to start: the one set in the working directory's ber1.ini,
// else the first default that exists. nullopt when the one set does not
// exist (the defaults are not tried then: the setting says where it is), or
// no default does.
std::optional<ImportLauncher> find_import_launcher(const std::filesystem::path& munka_konyvtar,
                                                   const std::vector<std::filesystem::path>& defaults);

// Starts the authority's import of `file` (its absolute path goes last) with
// the launcher found for the working directory and the user's home. When
// there is none, nothing happens and nothing is reported: the file stays in
// the export directory for an import by hand. A launcher that exists but
// cannot be started, or that others could have changed (writable by anyone,
// or another user's other than the administrator's), is reported through
// `msg` and not started. Returns whether it started.
bool start_import(const std::filesystem::path& munka_konyvtar, const std::filesystem::path& file, Messenger& msg);
bool start_import(const ImportLauncher& launcher, const std::filesystem::path& file, Messenger& msg);

}  // namespace ber::declarations
