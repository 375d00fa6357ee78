/*
 * Finds the employers of a working directory by examining the folder itself and its immediate
 * subfolders. cegbeolvas tests each folder with is_employer_directory and labels the accepted ones
 * through employer_display_name, which falls back on the folder's name.
 */
#include "shell/employer_list.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

bool is_employer_directory(const std::filesystem::path& dir) {
    if (store::find_case_insensitive(dir, "szemely.dbf")) return true;
    // A ber1.ini alone may hold only the program's own settings (the printer,
    // the password key) in the working directory: it takes the employer's
    // identity section to make an employer of it.
    if (auto ini = store::find_case_insensitive(dir, cfg::kIniFileName))
        for (const auto& l : IniFile(*ini).lines())
            if (ascii_upper(trim(l)) == cfg::kCegAdatok) return true;
    return false;
}

std::string employer_display_name(const std::filesystem::path& dir) {
    if (auto ini = store::find_case_insensitive(dir, cfg::kIniFileName)) {
        const std::string name = IniFile(*ini).ini_beolvas(cfg::kCegAdatok, cfg::kNev1);
        if (!name.empty()) return name;
    }
    auto d = dir;
    // A path ending in a separator has an empty file name: "adat/ceg/" is first reduced to
    // "adat/ceg", which then gives "ceg".
    if (!d.has_filename()) d = d.parent_path();
    return d.filename().string();
}

std::vector<CegListaTetel> cegbeolvas(const std::filesystem::path& workdir) {
    std::vector<CegListaTetel> list;
    std::error_code ec;
    const auto root = std::filesystem::absolute(workdir, ec);
    if (is_employer_directory(root)) list.push_back({employer_display_name(root), root});
    std::vector<std::filesystem::path> subdirs;
    // increment(ec) is used because the iterator's ++ would throw; an error in reading the folder
    // ends the loop and keeps the subfolders found so far.
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && is_employer_directory(it->path())) subdirs.push_back(it->path());
    // Sorts by folder name, not by the displayed name, with ASCII letter case ignored. The root
    // was listed earlier and keeps its first place.
    std::sort(subdirs.begin(), subdirs.end(), [](const auto& a, const auto& b) {
        return ascii_lower(a.filename().string()) < ascii_lower(b.filename().string());
    });
    for (const auto& d : subdirs) list.push_back({employer_display_name(d), d});
    return list;
}

}  // namespace ber::shell
