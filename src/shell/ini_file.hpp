#pragma once
// ber1.ini: the employer's configuration file (code page 1250, CR LF). Every
// read and write of it goes through ini_beolvas and ini_beszur, which keep the
// program's prefix rules: sections and keys match by "begins with",
// case-sensitively, and the first matching key of a section wins. The file is
// read on every call, so a write is always seen by the next read.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ber::shell {

// The characters a setting's value holds: the reader takes no more than
// this after the "=", so nothing longer is ever written.
inline constexpr std::size_t kIniErtekHossz = 80;

class IniFile {
public:
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }
    bool exists() const;

    // The value of `key` in `section` (e.g. "[CEG ADATOK]", "adószám"): the
    // text after the first "=" of the line, at most kIniErtekHossz (80)
    // characters, trimmed.
    // Empty when nothing matched or the file cannot be read.
    std::string ini_beolvas(std::string_view section, std::string_view key) const;

    // Sets `key` (passed with its "=", e.g. "KIVA=") in `section` and saves
    // the file, creating it when needed. What would change the shape of the
    // file is refused (Refusal) and nothing is written: see ini_write_lines;
    // so is a character code page 1250 cannot hold, and a value longer than
    // kIniErtekHossz characters (it could not be read back whole).
    void ini_beszur(std::string_view section, std::string_view key, std::string_view value);

    // Why the file cannot be taken for a configuration file: it cannot be
    // read, or it has content but not one section heading ("[...]"), as an
    // overwritten or foreign file has. nullopt when it does not exist, is
    // empty or only comments, or has its sections. Nothing is ever written
    // into such a file: ini_beszur refuses it, naming the file.
    std::optional<std::string> damage() const;

    // What opening reports about a file it still reads, each naming the file
    // and the line: bytes that code page 1250 does not define (0x81, 0x83,
    // 0x88, 0x90, 0x98; a file saved in another encoding, or damaged) or a
    // NUL byte, and values longer than kIniErtekHossz characters, of which
    // only the first ones are read.
    std::vector<std::string> figyelmeztetesek() const;

    // The file as lines (";" alone when it cannot be read), for the editor.
    std::vector<std::string> lines() const;
    // Saves the given lines as the whole file. Refusal naming the file when
    // it is marked read-only.
    void save_lines(const std::vector<std::string>& lines) const;
    // Reads the lines, lets `change` edit them and saves them, all under the
    // directory's lock, so that a change made meanwhile by another program
    // is never overwritten.
    void edit(const std::function<void(std::vector<std::string>&)>& change) const;
    // The bytes save_lines would write. A line holding a line break is
    // refused: it would become two lines of the file.
    static std::string encode(const std::vector<std::string>& lines);

    // How long a write waits for another program's change of the same
    // directory to end.
    static constexpr std::chrono::milliseconds kLockWait{10'000};

private:
    std::filesystem::path path_;
};

// The file read once, for a run that reads many values and writes none:
// ini_beolvas answers as the file's own does at the moment of reading.
class IniKep {
public:
    explicit IniKep(const IniFile& file) : lines_(file.lines()) {}
    std::string ini_beolvas(std::string_view section, std::string_view key) const;

private:
    std::vector<std::string> lines_;
};

// The pure algorithms over lines, shared by the file and by callers that
// assemble a new file before writing it.
std::string ini_read_lines(const std::vector<std::string>& lines, std::string_view section, std::string_view key);
// Refuses, before anything changes, what would break the shape of the file:
// a section that is not "[NAME]", a key that is empty, begins with "[" or
// holds "=" (before the one it ends with), a line break or any other
// control character in the section, the key or the value, and a value
// longer than kIniErtekHossz characters.
void ini_write_lines(std::vector<std::string>& lines, std::string_view section, std::string_view key,
                     std::string_view value);

// The message for the first line of `lines` whose value (after its first
// "=") is longer than kIniErtekHossz characters, naming the line, the key
// and the limit; nullopt when every value fits. Sections and comments are
// not values.
std::optional<std::string> ini_tul_hosszu(const std::vector<std::string>& lines);

// The printer chosen in the working directory's ber1.ini: characters 10 to 39
// of the last line beginning with "nyomtató=", trimmed; empty for the system
// default printer.
std::string workdir_printer(const std::filesystem::path& workdir);

// Tax-number check: 1 empty, 3 invalid, 4 valid (form 12345678-1-12 or
// eleven digits without hyphens, nothing but digits and those two hyphens;
// the eighth digit is the check digit of the first seven).
int adoszam(std::string_view text);

}  // namespace ber::shell
