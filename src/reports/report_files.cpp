/*
 * Handles the files around a printout: temporary PDF names, their deletion, the stored printer
 * choice and the opening of a finished PDF. nyomi_setup writes the printer line that nyomi_betolt
 * later reads back and checks against the installed printers. Both treat the working directory's
 * ber1.ini without regard to sections, so the line may stand anywhere in it.
 */
#include "reports/report_files.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <random>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace fs = std::filesystem;

fs::path tmpfilenev(const fs::path& dir) {
    static std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<long> dist(0, 99'999'998);
    std::error_code ec;
    for (;;) {
        const fs::path p = dir / ("_" + std::to_string(dist(gen)) + ".pdf");
        // The name is checked but not reserved; a caller that must own it has to create the file
        // exclusively, as uj_pdf does. exists returns false on an error, so a folder that cannot
        // be examined ends the loop.
        if (!fs::exists(p, ec)) return p;
    }
}

int deletetmp(const fs::path& dir, bool kimel_ber_tmp) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string nev = e.path().filename().string();
        const bool tmp = nev.size() >= 4 && ascii_lower(nev.substr(nev.size() - 4)) == ".tmp";
        // The shortest match is "_.pdf", five characters. "_12.PDF" counts as temporary,
        // "lista.pdf" does not. The size tests also keep size() - 4 from wrapping below zero.
        const bool pdf = nev.size() >= 5 && nev[0] == '_' && ascii_lower(nev.substr(nev.size() - 4)) == ".pdf";
        if (!tmp && !pdf) continue;
        if (kimel_ber_tmp && nev == "BER.TMP") continue;
        std::error_code rm;
        if (e.is_regular_file(rm) && fs::remove(e.path(), rm)) ++n;
    }
    return n;
}

void nyomi_setup(const fs::path& munka_konyvtar, const fs::path& ceg_ini, const std::string& nyomtato) {
    const std::string kulcs = std::string(shell::cfg::kNyomtato) + "=";
    try {
        // Stands before both writes, so a refused name leaves both files as they were.
        refuse_control_chars(nyomtato, "nyomtató");
        const shell::IniFile ini(store::resolve_case_insensitive(munka_konyvtar, shell::cfg::kIniFileName));
        ini.edit([&](std::vector<std::string>& sorok) {  // ";" alone when it cannot be read
            bool volt = false;
            // "nyomtató=" is nine characters but ten bytes in UTF-8, where "ó" takes two, hence
            // the comparison by characters.
            for (auto& s : sorok)
                if (char_left(s, 9) == kulcs) {
                    s = kulcs + nyomtato;
                    volt = true;
                }
            if (!volt) sorok.push_back(kulcs + nyomtato);
        });
        if (!ceg_ini.empty()) shell::IniFile(ceg_ini).ini_beszur(shell::cfg::kBeallitasok, kulcs, nyomtato);
    } catch (const store::IoError& e) {
        throw Refusal(std::string("A nyomtató beállítása nem menthető: ") + e.what());
    }
}

std::string nyomi_betolt(const fs::path& munka_konyvtar, const std::vector<std::string>& telepitett) {
    const std::string kulcs = std::string(shell::cfg::kNyomtato) + "=";
    const shell::IniFile ini(store::resolve_case_insensitive(munka_konyvtar, shell::cfg::kIniFileName));
    if (!ini.exists()) return {};
    std::string nev;
    bool hosszu = false;
    // There is no break after a match, so the last printer line decides; hosszu is set anew each
    // time so that it describes the same line as nev.
    for (const auto& s : ini.lines())
        if (starts_with(s, kulcs)) {
            // Characters 10 to 39 hold the name; a longer one never matches.
            hosszu = char_count(trim(char_substr(s, 9, std::string::npos))) > 30;
            nev = trim(columns(s, 10, 39));
        }
    if (nev.empty() || hosszu) return {};
    for (const auto& t : telepitett)
        if (t == nev) return t;
    return {};
}

void pdf_megmutatas(const fs::path& pdf, const std::string& olvaso, Messenger& msg) {
    const QString f = QString::fromStdString(pdf.string());
    bool ok;
    // The path goes over as one argument without a shell, so spaces in it need no quoting. Success
    // means only that the program started, not that it could show the file.
    if (!olvaso.empty()) ok = QProcess::startDetached(QString::fromUtf8(olvaso.c_str()), {f});
    else ok = QDesktopServices::openUrl(QUrl::fromLocalFile(f));
    if (!ok) msg.warning("A PDF megjelenítő nem indítható el. A fájl itt található: " + store::display_path(pdf));
}

}  // namespace ber::reports
