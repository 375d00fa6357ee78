#pragma once
// The backup of an employer's data ("Adatok mentése", and automatically at
// exit): its tables, configuration and the files of its folder "doku"
// (scanned documents, filed payslips) packed into a ZIP archive
// "mentYYMMDD.zip" in the folder "mentés" of the employer directory, and a
// second copy into the folder of [BEALLITASOK] "Mentés=" when that is set.
// An archive is never overwritten: a second backup of the day, or a copy
// meeting a file of its name, takes the next free name "mentYYMMDD_2.zip".
//
// The archive is made in this process from the tables as the last commit
// left them, under the employer's lock, written to a temporary name, read
// back and compared entry by entry (names, sizes, checksums), and only then
// renamed to its final name without replacing anything. The message names
// the archive only after that.
//
//   archiv_nev, archiv_datuma, van_friss_mentes   naming and dating
//   mentendo_fajl, mentendo_forrasok               what goes into an archive
//   adatmentes, automatikus_mentes, mentes_uzenet  the backup itself
//   mentesek                                       the archives found
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"
#include "maintenance/zip_archivum.hpp"
#include "shell/employer_context.hpp"

namespace ber::maintenance {

inline constexpr const char* kMentesMappa = "mentés";
// The folder of the documents in the employer directory, and the prefix of
// their entries in an archive ("doku/12345678.png").
inline constexpr const char* kDokuMappa = "doku";
// [BEALLITASOK] "Mentés=": the folder of the second copy; empty means none.
inline constexpr const char* kMasodikMentesKulcs = "Mentés";
// At exit a backup is made when the newest dated archive is this many days
// old or older.
inline constexpr int kMentesiIdokoz = 30;

// "ment" + YYMMDD + ".zip".
std::string archiv_nev(const Date& nap);
// The date of an archive named "ment" + six digits + ".zip", or with the
// suffix of a further archive of the day ("_" + digits) before ".zip" (any
// case), whose digits are a real date (20YY); nullopt for every other name
// ("mentes.rar").
std::optional<Date> archiv_datuma(std::string_view fajlnev);
// The name an archive gets when `nev` is taken: the k-th (k >= 2) is the
// stem + "_" + k + the extension ("ment260315_2.zip").
std::string tovabbi_nev(const std::string& nev, int k);
// Whether `mappa` holds a dated archive less than 30 days old on `ma`.
bool van_friss_mentes(const std::filesystem::path& mappa, const Date& ma);

// Whether a file of the employer directory goes into a backup: the tables
// ("*.db*") and the configuration ("*.ini"); never the store's own staged files.
bool mentendo_fajl(std::string_view nev);
// Whether a file of the folder "doku" goes into a backup: a plain name (no
// temporary: nothing beginning with "." or "~") with the extension of a
// document, png, jpg, jpeg or pdf, in any case.
bool mentendo_dokumentum(std::string_view nev);
// The files to pack, sorted by name, as the last commit left them: the files
// on disk, or what a commit journal waiting in the directory makes of them.
std::vector<ArchivForras> mentendo_forrasok(const std::filesystem::path& adat_konyvtar);

struct MentesEredmeny {
    std::filesystem::path archiv;             // the archive, checked
    std::vector<ArchivTetel> tetelek;         // what it holds
    std::optional<std::filesystem::path> masodik;  // the second copy, checked
    bool masodik_kihagyva = false;            // "Mentés=" names the backup folder itself
    std::string masodik_hiba;                 // why the second copy failed (the first stands)
};

// The backup folder of the opened employer.
std::filesystem::path mentes_mappa(const shell::EmployerContext& ctx);
// The second-copy folder ("Mentés=", relative to the working directory);
// nullopt when not set.
std::optional<std::filesystem::path> masodik_mappa(const shell::EmployerContext& ctx);

// Makes the archive "mentYYMMDD.zip" of `ma` (the next free name when one
// of the day exists) and its second copy. The employer must be open for writing (its lock held).
// Refusal saying what failed; then no archive of that name is new or
// changed, and no temporary file is left.
MentesEredmeny adatmentes(const shell::EmployerContext& ctx, const Date& ma);

// The same under another name in the backup folder (the safety archive made
// before a restore; the next free name when `nev` is taken); no second copy.
MentesEredmeny biztonsagi_mentes(const shell::EmployerContext& ctx, const std::string& nev);

// The automatic backup at exit: makes the archive when the backup folder
// holds no dated archive of the last 30 days. nullopt when none was due, or
// the employer is open read-only (another program holds it and saves it).
std::optional<MentesEredmeny> automatikus_mentes(const shell::EmployerContext& ctx, const Date& ma);

// "A mentést a <folder> könyvtárban találja", with the second copy's fate.
std::string mentes_uzenet(const MentesEredmeny& e);

// An archive found for restoring.
struct MentesFajl {
    std::filesystem::path utvonal;
    bool masodik_helyen = false;   // in the second-copy folder
    std::optional<Date> datum;     // of its name
    std::uintmax_t meret = 0;
    std::int64_t modositva = 0;    // seconds since 1970
};
// The ZIP archives of the backup folder and of the second-copy folder,
// newest first.
std::vector<MentesFajl> mentesek(const shell::EmployerContext& ctx);

}  // namespace ber::maintenance
