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
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSzemely = "szemely.dbf";
// The largest entry of each kind a restore takes: beyond these an entry is
// no file of this program, and unpacking it would only fill the disk.
constexpr std::uint64_t kIniLegfeljebb = 1 << 20;            // a configuration file is a few kB
constexpr std::uint64_t kDokumentumLegfeljebb = 64ull << 20;  // a scanned page is a few MB
constexpr std::uint64_t kTablaLegfeljebb = 2ull << 30;        // a dBASE table stays below 2 GB
// At most this many names in one list of the question.
constexpr std::size_t kListaHossz = 30;

std::string idezve(const std::string& s) { return "„" + s + "”"; }

// A table of the catalogue by its file name, the per-year tables and month
// files of any year included (tb25.dbf, ber2612p.dbf).
bool ismert_tabla(std::string_view nev) {
    const std::string n = ascii_lower(nev);
    std::string ev = "00";
    for (const auto& [elotag, hossz] : {std::pair<const char*, std::size_t>{"tb", 2}, {"eseti", 5}, {"ber", 3}})
        if (starts_with(n, elotag) && n.size() >= hossz + 2) {
            ev = n.substr(hossz, 2);
            break;
        }
    return all_digits(ev) && store::table_for_file(n, ev).has_value();
}

enum class Fajta { Tabla, Ini, Dokumentum, Idegen };

// The kind of a file of the employer directory the program knows; nullopt
// for any other.
std::optional<Fajta> ismert_fajl(std::string_view nev) {
    if (iequals_ascii(nev, shell::cfg::kIniFileName)) return Fajta::Ini;
    if (ismert_tabla(nev)) return Fajta::Tabla;
    return std::nullopt;
}

const std::string& doku_elotag() {
    static const std::string e = std::string(kDokuMappa) + "/";
    return e;
}

// What an entry of the archive is for the restore; throws a refusal
// (without the archive's name) for an entry a backup never holds: a
// folder, a link, a path leading out or into another folder, a name of
// another kind. Files of the kinds a backup packs that the program does
// not use ("junk.dbx", "szemely.dbt") are Idegen: not restored.
Fajta besorolas(const TetelFej& f) {
    const std::string& n = f.nev;
    if (n.empty()) throw Refusal("névtelen bejegyzést tartalmaz");
    if (starts_with(n, doku_elotag()) && mentendo_dokumentum(std::string_view(n).substr(doku_elotag().size()))) {
        if (!f.fajl) throw Refusal("a(z) " + idezve(n) + " bejegyzés nem közönséges fájl (mappa vagy hivatkozás)");
        return Fajta::Dokumentum;
    }
    if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos || n == "." || n == ".." ||
        (n.size() > 1 && n[1] == ':'))
        throw Refusal("a(z) " + idezve(n) + " bejegyzés a cég könyvtárán kívülre vagy almappába mutatna");
    if (first_control_char(n)) throw Refusal("vezérlőkaraktert tartalmazó nevű bejegyzése van");
    if (!f.fajl) throw Refusal("a(z) " + idezve(n) + " bejegyzés nem közönséges fájl (mappa vagy hivatkozás)");
    if (!mentendo_fajl(n) || n[0] == '~')
        throw Refusal("a(z) " + idezve(n) +
                      " bejegyzés nem a cég adatfájlja (csak táblák, .ini fájlok és a „doku” mappa "
                      "dokumentumai lehetnek benne)");
    return ismert_fajl(n).value_or(Fajta::Idegen);
}

std::uint64_t legfeljebb(Fajta f) {
    switch (f) {
        case Fajta::Ini: return kIniLegfeljebb;
        case Fajta::Dokumentum: return kDokumentumLegfeljebb;
        case Fajta::Tabla:
        case Fajta::Idegen: break;
    }
    return kTablaLegfeljebb;
}

// Why a document's first bytes are not what its extension says; empty when
// they are.
std::string dokumentum_hiba(const std::string& nev, const std::string& eleje) {
    const std::string kit = ascii_lower(fs::path(nev).extension().string());
    if (kit == ".png") return starts_with(eleje, "\x89PNG\r\n\x1a\n") ? "" : "nem PNG kép";
    if (kit == ".jpg" || kit == ".jpeg") return starts_with(eleje, "\xFF\xD8\xFF") ? "" : "nem JPEG kép";
    return starts_with(eleje, "%PDF-") ? "" : "nem PDF dokumentum";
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

// The files of the directory the program knows (tables, ber1.ini), by
// lower-case name: what a restore replaces or removes. Any other file is
// left alone.
std::map<std::string, std::string> adatfajlok(const fs::path& dir) {
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string nev = it->path().filename().string();
        std::error_code sec;
        if (ismert_fajl(nev) && fs::is_regular_file(it->symlink_status(sec))) m[ascii_lower(nev)] = nev;
    }
    return m;
}

std::string felsorolas(const std::vector<std::string>& nevek) {
    std::string s;
    for (std::size_t i = 0; i < nevek.size() && i < kListaHossz; ++i) s += (i ? ", " : "") + nevek[i];
    if (nevek.size() > kListaHossz) s += " és még " + std::to_string(nevek.size() - kListaHossz);
    return s;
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
    std::map<std::string, std::string> doku_eleje;  // the first bytes of each document
    auto elutasit = [&](const std::string& miert) {
        throw Refusal("A(z) " + hol + " mentés nem tölthető vissza: " + miert + ". Semmi sem változott.");
    };
    try {
        v.tetelek = zip_bejaras(archiv, [&](const TetelFej& f) -> Fogado {
            Fajta fajta = Fajta::Idegen;
            try {
                fajta = besorolas(f);
            } catch (const Refusal& r) {
                elutasit(r.what());
            }
            if (!nevek.insert(ascii_lower(f.nev)).second)
                elutasit("a(z) " + idezve(f.nev) + " kétszer szerepel benne");
            if (fajta == Fajta::Ini) ini_van = true;
            const std::string nev = f.nev;
            auto meret = std::make_shared<std::uint64_t>(0);
            return [&, fajta, nev, meret](const char* p, std::size_t n) {
                *meret += n;
                if (*meret > legfeljebb(fajta))
                    elutasit("a(z) " + idezve(nev) + " bejegyzés túl nagy (több mint " +
                             std::to_string(legfeljebb(fajta) >> 20) + " MB), nem a program fájlja");
                if (fajta == Fajta::Ini) ini.append(p, n);
                if (fajta == Fajta::Dokumentum) {
                    std::string& e = doku_eleje[nev];
                    if (e.size() < 8) e.append(p, std::min<std::size_t>(n, 8 - e.size()));
                }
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
    for (const auto& t : v.tetelek) {
        const Fajta fajta = besorolas(TetelFej{t.nev, true});
        if (fajta == Fajta::Idegen) {
            v.kihagyott.push_back(t.nev + " (nem a program fájlja)");
        } else if (fajta == Fajta::Dokumentum) {
            if (const std::string h = dokumentum_hiba(t.nev, doku_eleje[t.nev]); !h.empty())
                v.kihagyott.push_back(t.nev + " (" + h + ")");
            else
                v.visszatoltendo.push_back(t.nev), ++v.dokumentumok;
        } else {
            v.visszatoltendo.push_back(t.nev);
        }
    }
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
    const fs::path dir = ctx.adat_konyvtar;
    const std::string hol = store::display_path(archiv);

    // Each entry goes to the name its file has on disk (any case), else to
    // its own name; unpacked first under the store's staged name. The files
    // the program knows that the archive lacks are removed.
    const auto meglevo = adatfajlok(dir);
    std::vector<std::pair<std::string, std::string>> celok;  // (name in the directory, staged name)
    std::map<std::string, std::size_t> tetel_sorszam;
    std::set<std::string> marad;
    for (const auto& nev : v.visszatoltendo) {
        const auto it = meglevo.find(ascii_lower(nev));
        const std::string cel = it == meglevo.end() ? nev : it->second;
        std::string staged = std::string(store::kStagedPrefix) + cel;
        std::replace(staged.begin(), staged.end(), '/', '-');
        tetel_sorszam[nev] = celok.size();
        celok.emplace_back(cel, staged);
        marad.insert(ascii_lower(cel));
    }
    std::vector<std::string> torlendo;
    for (const auto& [kulcs, nev] : meglevo)
        if (!marad.count(kulcs)) torlendo.push_back(nev);

    // The documents go into the folder "doku"; a link or a file in its place
    // is not written through.
    const fs::path doku = dir / kDokuMappa;
    std::error_code ec;
    const auto doku_allapot = fs::symlink_status(doku, ec);
    const bool doku_volt = fs::exists(doku_allapot);
    if (v.dokumentumok > 0 && (fs::is_symlink(doku_allapot) || (doku_volt && !fs::is_directory(doku_allapot))))
        throw Refusal("A(z) " + hol + " mentés dokumentumai nem tölthetők vissza: a cég „doku” mappája helyén "
                      "nem mappa áll (" + store::display_path(doku) + "). Semmi sem változott.");

    std::uint64_t kell = 0;
    for (const auto& t : v.tetelek)
        if (tetel_sorszam.count(t.nev)) kell += t.meret;
    if (const auto hely = fs::space(dir, ec); !ec && hely.available < kell)
        throw Refusal("Nincs elég hely a lemezen a(z) " + hol + " mentés visszatöltéséhez: " +
                      std::to_string((kell >> 20) + 1) + " MB kell, " + std::to_string(hely.available >> 20) +
                      " MB szabad (" + store::display_path(dir) + "). Semmi sem változott.");

    std::string kerdes = "A(z) " + hol + " mentés visszatöltése a cég mostani adatait a mentésben lévőkre cseréli.";
    if (!torlendo.empty())
        kerdes += "\nA mentésben nem szereplő, ezért törlődő fájlok (" + std::to_string(torlendo.size()) +
                  "): " + felsorolas(torlendo) + ".";
    if (v.dokumentumok > 0)
        kerdes += "\nA mentés " + std::to_string(v.dokumentumok) +
                  " dokumentuma a „doku” mappába kerül; a mappa többi fájlja megmarad.";
    if (!v.kihagyott.empty())
        kerdes += "\nA mentés alábbi bejegyzéseit nem tölti vissza: " + felsorolas(v.kihagyott) + ".";
    kerdes += "\nA mostani adatokról előbb biztonsági mentés készül. Folytatja?";
    if (!msg.ask("Figyelmeztetés", kerdes)) return std::nullopt;

    VisszatoltesEredmeny e;
    e.kihagyott = v.kihagyott;
    e.dokumentumok = v.dokumentumok;
    e.biztonsagi_mentes = biztonsagi_mentes(ctx, biztonsagi_nev()).archiv;

    auto staged_torlese = [&] {
        for (const auto& [cel, staged] : celok) {
            std::error_code rec;
            fs::remove(dir / staged, rec);
        }
        if (!doku_volt) {
            std::error_code rec;
            fs::remove(doku, rec);  // only when still empty
        }
    };

    try {
        std::unique_ptr<store::WritableFile> ki;
        std::uint64_t hely = 0;
        const auto kibontott = zip_bejaras(archiv, [&](const TetelFej& f) -> Fogado {
            if (ki) ki->sync();
            ki.reset();
            const auto it = tetel_sorszam.find(f.nev);
            if (it == tetel_sorszam.end()) return {};  // not restored: read and checked only
            ki = std::make_unique<store::WritableFile>(dir / celok.at(it->second).second,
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
        // The tables, ber1.ini and the documents change in one commit.
        std::vector<store::JournalEntry> lepesek;
        for (const auto& [cel, staged] : celok) {
            lepesek.push_back({store::JournalEntry::Op::Rename, cel, 0, staged});
            e.visszatoltott.push_back(cel);
        }
        for (const auto& nev : torlendo) {
            lepesek.push_back({store::JournalEntry::Op::Remove, nev, 0, {}});
            e.torolt.push_back(nev);
        }
        if (!store::is_writable(dir))
            throw Refusal("Az adatkönyvtár nem írható (" + store::display_path(dir) + ").");
        for (const auto& [kulcs, nev] : meglevo)
            if (!store::is_writable(dir / nev))
                throw Refusal("A(z) " + nev + " fájl írásvédett, ezért nem cserélhető.");
        if (v.dokumentumok > 0) {
            store::create_private_directories(doku);
            if (!store::is_writable(doku))
                throw Refusal("A(z) " + store::display_path(doku) + " mappa nem írható.");
            for (const auto& [cel, staged] : celok) {
                std::error_code fec;
                if (starts_with(cel, doku_elotag()) && fs::exists(dir / cel, fec) && !store::is_writable(dir / cel))
                    throw Refusal("A(z) " + cel + " fájl írásvédett, ezért nem cserélhető.");
            }
            store::sync_directory(doku);
        }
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
                    std::to_string(e.visszatoltott.size()) + " fájl" +
                    (e.dokumentumok ? ", ebből " + std::to_string(e.dokumentumok) + " dokumentum" : "") + ").";
    if (!e.torolt.empty()) {
        s += "\nA mentésben nem szereplő, ezért eltávolított fájlok:";
        for (const auto& t : e.torolt) s += " " + t;
    }
    if (!e.kihagyott.empty()) s += "\nNem töltődött vissza: " + felsorolas(e.kihagyott);
    s += "\nA visszatöltés előtti adatok mentése: " + store::display_path(e.biztonsagi_mentes);
    return s;
}

}  // namespace ber::maintenance
