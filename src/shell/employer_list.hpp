#pragma once
// The employers of a working directory (cegbeolvas).
#include <filesystem>
#include <string>
#include <vector>

namespace ber::shell {

struct CegListaTetel {
    std::string name;                 // display name
    std::filesystem::path directory;  // absolute path of the data directory
};

// A directory holding ber1.ini or szemely.dbf (any case).
bool is_employer_directory(const std::filesystem::path& dir);
// The name shown for it: "név1" of its ber1.ini, else the folder's name.
std::string employer_display_name(const std::filesystem::path& dir);

// cegbeolvas: the working directory itself first when it is an employer
// directory, then its immediate subdirectories that are, by folder name.
std::vector<CegListaTetel> cegbeolvas(const std::filesystem::path& workdir);

}  // namespace ber::shell
