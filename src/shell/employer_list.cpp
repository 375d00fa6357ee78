#include "shell/employer_list.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

bool is_employer_directory(const std::filesystem::path& dir) {
    return store::find_case_insensitive(dir, cfg::kIniFileName).has_value() ||
           store::find_case_insensitive(dir, "szemely.dbf").has_value();
}

std::string employer_display_name(const std::filesystem::path& dir) {
    if (auto ini = store::find_case_insensitive(dir, cfg::kIniFileName)) {
        const std::string name = IniFile(*ini).ini_beolvas(cfg::kCegAdatok, cfg::kNev1);
        if (!name.empty()) return name;
    }
    auto d = dir;
    if (!d.has_filename()) d = d.parent_path();
    return d.filename().string();
}

std::vector<CegListaTetel> cegbeolvas(const std::filesystem::path& workdir) {
    std::vector<CegListaTetel> list;
    std::error_code ec;
    const auto root = std::filesystem::absolute(workdir, ec);
    if (is_employer_directory(root)) list.push_back({employer_display_name(root), root});
    std::vector<std::filesystem::path> subdirs;
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && is_employer_directory(it->path())) subdirs.push_back(it->path());
    std::sort(subdirs.begin(), subdirs.end(), [](const auto& a, const auto& b) {
        return ascii_lower(a.filename().string()) < ascii_lower(b.filename().string());
    });
    for (const auto& d : subdirs) list.push_back({employer_display_name(d), d});
    return list;
}

}  // namespace ber::shell
