/*
 * Finds and prepares the working directory and creates new employers in it. create_employer checks
 * the entered data and the folder name first, then encodes the settings, and only after that makes
 * directories, so refused input leaves nothing behind on the disk. The tables and the settings
 * file are then gathered in one DataDir and take effect with its single commit.
 */
#include "shell/workdir.hpp"

#include <algorithm>
#include <cstdlib>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_list.hpp"
#include "shell/ini_file.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

std::string evnyito_program(std::string_view yy) {
#ifdef _WIN32
    return "zalnit" + std::string(yy) + ".exe";
#else
    return "zalnit" + std::string(yy);
#endif
}

std::filesystem::path default_workdir() {
    // A variable that is set but empty counts as missing. Without BER_HOME and HOME the folder
    // "ber" of the current directory is used.
    if (const char* h = std::getenv("BER_HOME"); h && *h) return h;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "ber";
    return std::filesystem::current_path() / "ber";
}

void prepare_workdir(const std::filesystem::path& workdir) {
    store::create_private_directories(workdir);
    const std::string bej = store::table_file(store::TableId::Bejelento, "");
    // The search ignores case, so a copy named in capitals is kept and gets no second one beside
    // it. 0x1A is the end-of-file mark of a dBASE table.
    if (!store::find_case_insensitive(workdir, bej))
        store::atomic_write_file(workdir / bej, store::template_image(store::TableId::Bejelento) + '\x1A');
}

void check_folder_name(const std::filesystem::path& dir) {
    const std::string s = dir.string();
    // Control characters appear as "?" in the messages, so that a line break in the name cannot
    // split them. The unsigned cast keeps the bytes of accented letters from looking like values
    // below 0x20.
    const std::string shown = [&] {
        std::string t;
        for (char ch : s) t += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? '?' : ch;
        return t;
    }();
    bool bad_char = std::any_of(s.begin(), s.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
    });
    try {
        // The decoding is done only for its exception: a name that is not valid UTF-8 is refused
        // like one with a control character.
        bad_char = bad_char || first_control_char(s).has_value();
        (void)utf8_decode(s);
    } catch (const EncodingError&) {
        bad_char = true;
    }
    if (bad_char)
        throw Refusal("Hibás könyvtárnév („" + shown + "”): nem lehet benne sortörés, tabulátor vagy más "
                      "vezérlőkarakter.");
    if (dir.is_absolute()) {
        // Whole path components are compared, so "/srv/a..b" passes and "/srv/../b" does not.
        for (const auto& part : dir)
            if (part == "..")
                throw Refusal("Hibás könyvtárnév („" + shown + "”): a „..” nem állhat benne, adja meg a mappa "
                              "teljes útvonalát.");
        return;
    }
    // The backslash is refused on every system, not only where it separates folders.
    if (s.empty() || s == "." || s == ".." || s.find_first_of("/\\") != std::string::npos)
        throw Refusal("Hibás könyvtárnév („" + shown + "”): a munkakönyvtáron belüli egyetlen mappa nevét adja "
                      "meg, „/”, „\\” és „..” nélkül.");
}

std::filesystem::path create_employer(const std::filesystem::path& workdir, const std::filesystem::path& dir,
                                      const NewEmployer& data, std::string_view ev_rovid) {
    if (trim(data.nev).empty()) throw Refusal("A cég nevének megadása kötelező.");
    for (const auto& [text, field] : {std::pair{&data.nev, "Cégnév"}, {&data.adoszam, "Adószám"},
                                      {&data.ir_szam, "Irányítószám"}, {&data.varos, "Város"},
                                      {&data.kozter_nev, "Közterület neve"}, {&data.kozter_jelleg, "Közterület jellege"},
                                      {&data.hazszam, "Házszám"}}) {
        refuse_control_chars(*text, field);
        // Each is one line of ber1.ini, read back up to this length.
        if (const std::size_t n = char_count(trim(*text)); n > kIniErtekHossz)
            throw Refusal(std::string("A(z) „") + field + "” legfeljebb " + std::to_string(kIniErtekHossz) +
                          " karakter lehet; a megadott " + std::to_string(n) + " karakter.");
    }
    if (adoszam(trim(data.adoszam)) != 4) throw Refusal("Hibás cégadószámot adott meg");
    check_folder_name(dir);
    const std::filesystem::path target = std::filesystem::absolute(dir.is_absolute() ? dir : workdir / dir);
    std::error_code ec;
    // An existing folder that holds no employer yet is accepted and filled.
    if (std::filesystem::exists(target, ec) && is_employer_directory(target))
        throw Refusal("Ebben a könyvtárban már van cég: " + store::display_path(target));

    // A new file in the shape the configuration routines write it: ";", an
    // empty line, then the section.
    std::vector<std::string> ini = {";", "", cfg::kCegAdatok};
    auto put = [&](const char* key, const std::string& value) { ini.push_back(std::string(key) + "=" + trim(value)); };
    put(cfg::kNev1, data.nev);
    put(cfg::kIrSzam, data.ir_szam);
    put(cfg::kVaros, data.varos);
    put(cfg::kKozterNev, data.kozter_nev);
    put(cfg::kKozterJelleg, data.kozter_jelleg);
    put(cfg::kHazszam, data.hazszam);
    put(cfg::kAdoszam, trim(data.adoszam));
    put(cfg::kKiva, "N");
    // Has to stay ahead of the directory calls, as a character that cannot be encoded ends the
    // creation here.
    const std::string ini_bytes = IniFile::encode(ini);  // refuses text outside code page 1250

    // Needed for an absolute target too, since the working directory may not exist yet.
    prepare_workdir(workdir);
    store::create_private_directories(target);
    store::DataDir d(target);
    using store::TableId;
    for (TableId id : {TableId::Szemely, TableId::Gyerekek, TableId::Levonaso, TableId::Doku, TableId::Csoporto,
                       TableId::AltAdat, TableId::Tb, TableId::Havimunk, TableId::Eseti, TableId::Bejelento})
        d.create_table(store::table_file(id, ev_rovid), store::template_image(id));
    d.replace_file(cfg::kIniFileName, ini_bytes);
    // Ends the unit begun with d: the ten tables and the settings file belong together.
    d.commit();
    return target;
}

}  // namespace ber::shell
