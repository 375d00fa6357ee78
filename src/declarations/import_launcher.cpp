/*
 * Finds the import launcher of the form-filling program and starts it on a written file. The first
 * start_import looks a launcher up for the working directory and the user's home and passes it to
 * the second, which makes the path absolute, applies its two refusals and only then starts a
 * detached process. Each refusal and a failed start are reported with the file's path, so that the
 * user can still import it by hand.
 */
#include "declarations/import_launcher.hpp"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "common/text.hpp"
#include "declarations/launcher_permissions.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::declarations {

namespace fs = std::filesystem;

namespace {

QString launcher_qstring(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The error_code form keeps a path that cannot be examined from throwing; it counts as not
// existing, and so does a directory.
bool launcher_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The program a setting names: "~/" is the home directory, a bare name is
// looked up on the PATH; empty when nothing is found.
fs::path resolve_program(const std::string& setting, const fs::path& home) {
    // The home directory itself is no program; the empty path makes find_import_launcher return
    // nullopt.
    if (setting == "~") return {};
    if (starts_with(setting, "~/")) return home / setting.substr(2);
    const fs::path p(setting);
    // Only a name without a directory part is searched for. Any other path, a relative one
    // included, is returned as written.
    if (!p.has_parent_path()) {
        const QString found = QStandardPaths::findExecutable(launcher_qstring(setting));
        return found.isEmpty() ? fs::path() : fs::path(found.toStdString());
    }
    return p;
}

// A batch file on Windows gets its arguments through the command
// interpreter, which would act on these characters of a path.
bool batch_file(const fs::path& program) {
    // Lower-cased first, so that ".BAT" counts as well.
    const std::string ext = ascii_lower(program.extension().string());
    return ext == ".bat" || ext == ".cmd";
}
constexpr std::string_view kBatchSpecials = "%!^&|<>\"";

}  // namespace

std::vector<fs::path> default_import_launchers(const fs::path& home) {
#ifdef _WIN32
    (void)home;
    return {fs::path(R"(c:\users\public\abevjava\abevjava_start_import.bat)"),
            fs::path(R"(c:\abevjava\abevjava_start_import.bat)")};
#else
    return {home / "abevjava" / "abevjava_start_import", home / "abevjava" / "abevjava_start_import.sh"};
#endif
}

std::optional<ImportLauncher> find_import_launcher(const fs::path& munka_konyvtar, const std::vector<fs::path>& defaults) {
    const shell::IniFile ini(store::resolve_case_insensitive(munka_konyvtar, shell::cfg::kIniFileName));
    const std::string program = trim(ini.ini_beolvas(shell::cfg::kNavImport, shell::cfg::kImportIndito));
    if (!program.empty()) {
        const fs::path p = resolve_program(program, QDir::homePath().toStdString());
        if (p.empty() || !launcher_exists(p)) return std::nullopt;
        ImportLauncher l{p, {}};
        const std::string params = ini.ini_beolvas(shell::cfg::kNavImport, shell::cfg::kImportParameterek);
        // A double-quoted part stays together: -a "b c" gives two arguments, -a and b c.
        for (const QString& a : QProcess::splitCommand(launcher_qstring(params))) l.arguments.push_back(a.toStdString());
        return l;
    }
    for (const auto& d : defaults)
        if (launcher_exists(d)) return ImportLauncher{d, {}};
    return std::nullopt;
}

bool start_import(const fs::path& munka_konyvtar, const fs::path& file, Messenger& msg) {
    const auto launcher =
        find_import_launcher(munka_konyvtar, default_import_launchers(QDir::homePath().toStdString()));
    if (!launcher) return false;
    return start_import(*launcher, file, msg);
}

bool start_import(const ImportLauncher& launcher, const fs::path& file, Messenger& msg) {
    std::error_code ec;
    // The process below runs in the launcher's own directory, where a relative path would lead to
    // a different place. If no absolute path can be formed, the path is used as given.
    const fs::path abs = fs::absolute(file, ec);
    const std::string path = store::display_path(ec ? file : abs);
    // The whole path is tested, not just the file name: a parent directory called "A&B" is enough
    // for a refusal.
    if (batch_file(launcher.program) && path.find_first_of(kBatchSpecials) != std::string::npos) {
        msg.warning("A(z) " + path + " fájl útvonalában olyan jel áll (" + std::string(kBatchSpecials) +
                    "), amelyet a(z) " + store::display_path(launcher.program) +
                    " indító parancsértelmezője átírna, ezért az importot nem indítom el. Importálja a fájlt "
                    "kézzel, vagy válasszon más NAV export könyvtárat.");
        return false;
    }
    // An empty text means no objection; any other text is set into the middle of the sentence
    // below.
    if (const std::string baj = launcher_permission_problem(launcher.program); !baj.empty()) {
        msg.warning("A NAV nyomtatványkitöltő programjának indítóját (" + store::display_path(launcher.program) +
                    ") nem indítom el, mert " + baj + ": más is átírhatta, és az Ön nevében futna. Állítsa "
                    "be úgy, hogy csak Ön vagy a rendszergazda írhassa. Az importálandó fájl itt található: " +
                    path);
        return false;
    }
    QStringList args;
    for (const auto& a : launcher.arguments) args << launcher_qstring(a);
    args << launcher_qstring(path);
    QProcess p;
    p.setProgram(launcher_qstring(launcher.program.string()));
    p.setArguments(args);
    // Start scripts tend to find their program beside themselves.
    p.setWorkingDirectory(launcher_qstring(launcher.program.parent_path().string()));
    // True says only that the process was started, not that the import succeeded.
    if (p.startDetached()) return true;
    msg.warning("A NAV nyomtatványkitöltő programjának importja nem indítható el (" +
                store::display_path(launcher.program) + "). A fájl itt található: " + path);
    return false;
}

}  // namespace ber::declarations
