#include "maintenance/visszatoltes.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "common/text.hpp"
#include "maintenance/mentes.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSzemely = "szemely.dbf";
constexpr std::uint64_t kIniLegfeljebb = 1 << 20;  // a configuration file is a few kB

std::string idezve(const std::string& s) { return "„" + s + "”"; }

// Why an entry may not be restored into the employer directory; empty when
// it may.
std::string tetel_hiba(const TetelFej& f) {
    const std::string& n = f.nev;
    if (n.empty()) return "névtelen bejegyzést tartalmaz";
    if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." || n == ".." ||
        (n.size() > 1 && n[1] == ':'))
        return "a(z) " + idezve(n) + " bejegyzés a cég könyvtárán kívülre vagy almappába mutatna";
    if (first_control_char(n)) return "vezérlőkaraktert tartalmazó nevű bejegyzése van";
    if (!f.fajl) return "a(z) " + idezve(n) + " bejegyzés nem közönséges fájl (mappa vagy hivatkozás)";
    if (!mentendo_fajl(n) || n[0] == '~')
        return "a(z) " + idezve(n) + " bejegyzés nem a cég adatfájlja (csak táblák és .ini fájlok lehetnek benne)";
    return {};
}

std::string adoszam_kotojel_nelkul(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return trim(s);
}

void visszatoltheto_ceg(const shell::EmployerContext& ctx) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    if (ctx.data->read_only())
        throw Refusal("Visszatölteni csak írásra megnyitott cég adatait lehet: most egy másik program "
                      "használja a cég adatait, vagy a könyvtár nem írható.");
}

// The files of the directory that a backup holds, by lower-case name.
std::map<std::string, std::string> adatfajlok(const fs::path& dir) {
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string nev = it->path().filename().string();
        std::error_code sec;
        if (mentendo_fajl(nev) && fs::is_regular_file(it->symlink_status(sec))) m[ascii_lower(nev)] = nev;
    }
    return m;
}

}  // namespace

MentesVizsgalat mentes_vizsgalata(const shell::EmployerContext& ctx, const fs::path& archiv) {
    const std::string hol = store::display_path(archiv);
    std::error_code ec;
    if (!fs::is_regular_file(archiv, ec)) throw Refusal("A mentés nem található: " + hol);
    MentesVizsgalat v;
    std::set<std::string> nevek;
    std::string ini;
    bool ini_van = false;
    try {
        v.tetelek = zip_bejaras(archiv, [&](const TetelFej& f) -> Fogado {
            if (const std::string h = tetel_hiba(f); !h.empty())
                throw Refusal("A(z) " + hol + " mentés nem tölthető vissza: " + h + ". Semmi sem változott.");
            if (!nevek.insert(ascii_lower(f.nev)).second)
                throw Refusal("A(z) " + hol + " mentés nem tölthető vissza: a(z) " + idezve(f.nev) +
                              " kétszer szerepel benne. Semmi sem változott.");
            if (!iequals_ascii(f.nev, shell::cfg::kIniFileName)) return {};
            ini_van = true;
            return [&](const char* p, std::size_t n) {
                if (ini.size() + n > kIniLegfeljebb)
                    throw Refusal("A(z) " + hol + " mentés ber1.ini fájlja túl nagy; nem konfigurációs fájl.");
                ini.append(p, n);
            };
        });
    } catch (const ArchivHiba& e) {
        throw Refusal(std::string(e.what()) + "\nSemmi sem változott.");
    }
    if (!nevek.count(kSzemely) || !ini_van)
        throw Refusal("A(z) " + hol + " nem egy cég adatainak mentése: hiányzik belőle a " +
                      std::string(nevek.count(kSzemely) ? "" : "szemely.dbf") +
                      (!nevek.count(kSzemely) && !ini_van ? " és a " : "") + (ini_van ? "" : "ber1.ini") +
                      ". Semmi sem változott.");
    v.adoszam = adoszam_kotojel_nelkul(
        shell::ini_read_lines(split_lines(cp1250_to_utf8(ini)), shell::cfg::kCegAdatok, shell::cfg::kAdoszam));
    const std::string sajat = adoszam_kotojel_nelkul(ctx.ceg_adoszam);
    if (v.adoszam != sajat)
        throw Refusal("A(z) " + hol + " mentés egy másik cég adatait tartalmazza (adószám: " +
                      (v.adoszam.empty() ? std::string("nincs megadva") : v.adoszam) + "; ennek a cégnek: " +
                      (sajat.empty() ? std::string("nincs megadva") : sajat) +
                      "). Nem töltöm vissza, semmi sem változott.");
    return v;
}

std::string biztonsagi_nev() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[64];
    std::snprintf(b, sizeof b, "visszatoltes_elott_%02d%02d%02d_%02d%02d%02d.zip", tm.tm_year % 100, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return b;
}

std::optional<VisszatoltesEredmeny> visszatoltes(shell::EmployerContext& ctx, const fs::path& archiv, Messenger& msg) {
    visszatoltheto_ceg(ctx);
    const MentesVizsgalat v = mentes_vizsgalata(ctx, archiv);
    if (!msg.ask("Figyelmeztetés", "A(z) " + store::display_path(archiv) +
                                       " mentés visszatöltése a cég mostani adatait a mentésben lévőkre cseréli. "
                                       "A mostani adatokról előbb biztonsági mentés készül. Folytatja?"))
        return std::nullopt;

    VisszatoltesEredmeny e;
    e.biztonsagi_mentes = biztonsagi_mentes(ctx, biztonsagi_nev()).archiv;

    const fs::path dir = ctx.adat_konyvtar;
    const auto meglevo = adatfajlok(dir);
    // Each entry goes to the name its file has on disk (any case), else to
    // its own name; unpacked first under the store's staged name.
    std::vector<std::pair<std::string, std::string>> celok;  // (name in the directory, staged name)
    std::map<std::string, std::size_t> tetel_sorszam;
    for (const auto& t : v.tetelek) {
        const auto it = meglevo.find(ascii_lower(t.nev));
        const std::string cel = it == meglevo.end() ? t.nev : it->second;
        tetel_sorszam[t.nev] = celok.size();
        celok.emplace_back(cel, std::string(store::kStagedPrefix) + cel);
    }
    auto staged_torlese = [&] {
        for (const auto& [cel, staged] : celok) {
            std::error_code ec;
            fs::remove(dir / staged, ec);
        }
    };

    try {
        std::unique_ptr<store::WritableFile> ki;
        std::uint64_t hely = 0;
        const auto kibontott = zip_bejaras(archiv, [&](const TetelFej& f) -> Fogado {
            if (ki) ki->sync();
            ki = std::make_unique<store::WritableFile>(dir / celok.at(tetel_sorszam.at(f.nev)).second,
                                                       store::WritableFile::Open::Fresh);
            hely = 0;
            return [&](const char* p, std::size_t n) {
                ki->write_at(hely, p, n);
                hely += n;
            };
        });
        if (ki) ki->sync();
        ki.reset();
        if (kibontott != v.tetelek)
            throw Refusal("A(z) " + store::display_path(archiv) + " mentés megváltozott a visszatöltés közben.");
        // Every table must open before anything is replaced.
        for (const auto& [cel, staged] : celok) {
            if (ascii_lower(fs::path(cel).extension().string()) != ".dbf") continue;
            try {
                (void)store::DbfTable::load(dir / staged, true);
            } catch (const std::exception& x) {
                throw Refusal("A mentésben lévő " + cel + " tábla sérült: " + x.what());
            }
        }
        std::vector<store::JournalEntry> lepesek;
        std::set<std::string> marad;
        for (const auto& [cel, staged] : celok) {
            lepesek.push_back({store::JournalEntry::Op::Rename, cel, 0, staged});
            marad.insert(ascii_lower(cel));
            e.visszatoltott.push_back(cel);
        }
        for (const auto& [kulcs, nev] : meglevo)
            if (!marad.count(kulcs)) {
                lepesek.push_back({store::JournalEntry::Op::Remove, nev, 0, {}});
                e.torolt.push_back(nev);
            }
        if (!store::is_writable(dir))
            throw Refusal("Az adatkönyvtár nem írható (" + store::display_path(dir) + ").");
        for (const auto& [kulcs, nev] : meglevo)
            if (!store::is_writable(dir / nev))
                throw Refusal("A(z) " + nev + " fájl írásvédett, ezért nem cserélhető.");
        store::sync_directory(dir);
        try {
            store::commit_journal(dir, lepesek);
        } catch (const std::exception& x) {
            // A whole journal finishes the restore now; a torn one is thrown
            // away with the staged files and nothing has changed.
            bool kesz = false;
            try {
                kesz = store::recover_journal(dir);
            } catch (const std::exception&) {
                ctx.data.reset();
                throw Refusal(std::string("A visszatöltés félbeszakadt (") + x.what() +
                              "); a cég következő megnyitásakor befejeződik.");
            }
            if (!kesz) throw Refusal(std::string("A visszatöltés nem sikerült: ") + x.what());
        }
    } catch (const Refusal& x) {
        if (!ctx.data) throw;  // the journal waits, with the staged files it renames
        staged_torlese();
        throw Refusal(std::string(x.what()) + "\nA cég adatai nem változtak; a biztonsági mentés: " +
                      store::display_path(e.biztonsagi_mentes));
    } catch (const std::exception& x) {
        staged_torlese();
        throw Refusal(std::string("A visszatöltés nem sikerült: ") + x.what() +
                      "\nA cég adatai nem változtak; a biztonsági mentés: " + store::display_path(e.biztonsagi_mentes));
    }
    // The open tables show the data before the restore: nothing may use them.
    ctx.data.reset();
    return e;
}

std::string visszatoltes_uzenet(const fs::path& archiv, const VisszatoltesEredmeny& e) {
    std::string s = "Az adatok visszatöltve a(z) " + store::display_path(archiv) + " mentésből (" +
                    std::to_string(e.visszatoltott.size()) + " fájl).";
    if (!e.torolt.empty()) {
        s += "\nA mentésben nem szereplő, ezért eltávolított fájlok:";
        for (const auto& t : e.torolt) s += " " + t;
    }
    s += "\nA visszatöltés előtti adatok mentése: " + store::display_path(e.biztonsagi_mentes);
    return s;
}

}  // namespace ber::maintenance
