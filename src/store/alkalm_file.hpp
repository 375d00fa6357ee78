#pragma once
// The employment-type file "alkalm.<yy>": fixed-column text lines in code
// page 1250, CR LF, comment lines beginning with ";". This module knows the
// columns and the file as lines; the employment-type list built from it
// belongs to the reference data.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ber::store {

// "alkalm." + the two-digit year.
std::string alkalm_file_name(std::string_view ev_rovid);

struct AlkalmLine {
    std::string name;      // columns 1-45
    std::string code;      // 47-49 (right-aligned in the file)
    std::string nyugdij;   // 52-55 pension contribution %
    std::string szocho;    // 58-61 social contribution tax %
    std::string tb;        // 64-67 TB contribution %
    std::string eu = "N";  // 76 health-service contribution flag
    std::string szja = "I";  // 79 income tax flag ("N": none withheld)
};

// One type line, exactly 80 characters (cells cut to their widths).
std::string format_alkalm_line(const AlkalmLine& l);

bool is_alkalm_comment(std::string_view line);
// True for a type line that is not the full 80 characters or whose column
// separators are missing: such a line cannot be read reliably.
bool is_malformed_alkalm_line(std::string_view line);

// Lines of a file (decoded from code page 1250); nullopt when unreadable.
std::optional<std::vector<std::string>> load_alkalm_lines(const std::filesystem::path& path);
// Encodes (refusing text outside code page 1250) and replaces the file.
void save_alkalm_lines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The file delivered with the program: every legal-relationship code of the
// employee record's list with the 2026 rates.
std::vector<std::string> delivered_alkalm_lines();
// The line that opening an employer adds when code 120 is missing.
inline constexpr const char* kAlkalm120Line =
    "Szakképzési munkaszerződéses foglalkoztatás  |120 |   0| 13.0 |18.5|    0 |N| I|";

}  // namespace ber::store
