#pragma once
// The working directory and new employers.
#include <filesystem>
#include <string>

#include "common/messages.hpp"

namespace ber::shell {

// The working directory: --workdir, else BER_HOME, else ~/ber.
std::filesystem::path default_workdir();

// Creates the working directory when missing (for the user alone, 0700) and
// puts the delivered registration template "bejelento.dbf" in it when it
// lacks one.
void prepare_workdir(const std::filesystem::path& workdir);

// The maker's year-opening program of year `yy` ("26") as the update
// server hands it out on this system and it lies in the working directory:
// "zalnit26", on Windows "zalnit26.exe".
std::string evnyito_program(std::string_view yy);

struct NewEmployer {
    std::string nev;      // employer name ("név1")
    std::string adoszam;  // tax number, 12345678-1-12
    std::string ir_szam, varos, kozter_nev, kozter_jelleg, hazszam;
};

// A new employer's folder as given: a relative one is a single folder of the
// working directory (no "/", "\", "." or ".."), so that the employer stays
// inside it and is listed with the others; an absolute path is taken as the
// user wrote it, without "..". Neither holds a control character (a line
// break in a folder name would break every list that shows it). Refusal
// otherwise.
void check_folder_name(const std::filesystem::path& dir);

// Creates an employer directory (relative paths are inside the working
// directory; a new directory is the user's alone, 0700) with every table from the catalogue and its ber1.ini, all in
// one commit. Refuses an invalid tax number ("Hibás cégadószámot adott
// meg"), an empty name or a value longer than a ber1.ini setting holds, a
// folder name check_folder_name refuses, and a directory that already holds
// an employer.
// Returns the absolute path of the new directory.
std::filesystem::path create_employer(const std::filesystem::path& workdir, const std::filesystem::path& dir,
                                      const NewEmployer& data, std::string_view ev_rovid = "26");

}  // namespace ber::shell
