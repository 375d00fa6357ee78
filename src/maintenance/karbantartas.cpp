/*
 * Supplies the maintenance menu with its data: the updater's arguments, the remote help command,
 * the maker's details, the program information and the manual's path. Nothing is started here; the
 * functions return values and texts for the caller to use. The remote help command and the maker's
 * details come from the ini file in the working directory, which is read anew on each call.
 */
#include "maintenance/karbantartas.hpp"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;

namespace {

shell::IniKep karbantartas_ini(const fs::path& munka) {
    return shell::IniKep(shell::IniFile(store::resolve_case_insensitive(munka, shell::cfg::kIniFileName)));
}

}  // namespace

// Tests the length only: six characters pass, five do not.
bool frissites_adoszam_rendben(const std::string& ceg_adoszam) { return ceg_adoszam.size() > 5; }

std::vector<std::string> frissito_argumentumok(const std::string& ceg_adoszam, const fs::path& munka) {
    return {ceg_adoszam, "--workdir", munka.string()};
}

// Gives nullopt alike for a missing setting and for a program that is not found. A name with a
// directory is taken as it stands, a bare one is searched for on the PATH.
std::optional<Parancs> tavsegites_parancs(const fs::path& munka) {
    const std::string sor = trim(karbantartas_ini(munka).ini_beolvas("[KARBANTARTAS]", "távsegítség"));
    if (sor.empty()) return std::nullopt;
    // Splits with regard to quotes, so a quoted path with spaces stays one part.
    const QStringList reszek = QProcess::splitCommand(QString::fromStdString(sor));
    if (reszek.isEmpty()) return std::nullopt;
    std::string prog = reszek.front().toStdString();
    fs::path p;
    // No shell reads this line, so "~/" is expanded here. Both characters are dropped, because
    // joining a path that begins with "/" would discard the home directory.
    if (prog.rfind("~/", 0) == 0) {
        p = fs::path(QDir::homePath().toStdString()) / prog.substr(2);
    } else if (fs::path(prog).has_parent_path()) {
        p = prog;
    } else {
        const QString talalt = QStandardPaths::findExecutable(QString::fromStdString(prog));
        if (talalt.isEmpty()) return std::nullopt;
        p = talalt.toStdString();
    }
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    Parancs c{p, {}};
    for (qsizetype i = 1; i < reszek.size(); ++i) c.argumentumok.push_back(reszek[i].toStdString());
    return c;
}

// Quotes are put round arguments that are empty or hold a space or tab, so the user sees where
// each one ends. The text is for reading; the start uses the separate arguments.
std::string tavsegites_kerdes(const Parancs& p) {
    std::string sor = store::display_path(p.program);
    for (const auto& a : p.argumentumok)
        sor += " " + (a.empty() || a.find_first_of(" \t") != std::string::npos ? "\"" + a + "\"" : a);
    return "A távsegítség ezt a programot indítja el:\r\n\r\n   " + sor +
           "\r\n\r\nA program segítségével más is láthatja és kezelheti ezt a számítógépet. Elindítja?";
}

Keszito keszito(const fs::path& munka) {
    const auto ini = karbantartas_ini(munka);
    auto v = [&](const char* k) { return trim(ini.ini_beolvas("[KESZITO]", k)); };
    // The values fill Keszito by position, so the order of the keys must follow its fields.
    return {v("név"), v("cím"), v("e-mail"), v("telefon")};
}

// The update note and the maker's address are left out when empty, while a missing name shows as
// "-" and the e-mail and telephone lines stay even without a value.
std::string program_info_szoveg(const ProgramInfo& i) {
    std::string s = "Bérszámfejtő program\r\n\r\n";
    s += "Verzió: " + i.verzio;
    if (!i.telepitett.empty()) s += " (frissítés: " + i.telepitett + ")";
    s += "\r\nFordítva: " + i.forditas;
    s += "\r\nProgramkönyvtár: " + store::display_path(i.program);
    s += "\r\nMunkakönyvtár: " + store::display_path(i.munka);
    if (i.adat.empty())
        s += "\r\nNincs megnyitott cég.";
    else
        s += "\r\nAdatkönyvtár: " + store::display_path(i.adat) + (i.adat_csak_olvasasra ? " (csak olvasásra)" : "");
    s += "\r\n\r\nKészítő : " + (i.keszito.nev.empty() ? std::string("-") : i.keszito.nev);
    if (!i.keszito.cim.empty()) s += "\r\n" + i.keszito.cim;
    s += "\r\nE-mail : " + i.keszito.email;
    s += "\r\nTelefon : " + i.keszito.telefon;
    return s;
}

// The manual beside the program wins over the one in the shared directory. Canonicalising removes
// the "..": from /usr/bin the second place becomes /usr/share/ber/kezikonyv.html.
std::optional<fs::path> kezikonyv(const fs::path& program_konyvtar) {
    std::vector<fs::path> helyek = {program_konyvtar / "kezikonyv.html",
                                    program_konyvtar / ".." / "share" / "ber" / "kezikonyv.html"};
    std::error_code ec;
    for (const auto& h : helyek)
        if (fs::is_regular_file(h, ec)) return fs::weakly_canonical(h, ec);
    return std::nullopt;
}

}  // namespace ber::maintenance
