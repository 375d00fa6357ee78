#pragma once
// The export directory of the declarations ([BEALLITASOK] "NAV export",
// held in nav_export_konyvtar): the names of the files written into it,
// writing them, and clearing the earlier results before a monthly export.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/messages.hpp"

namespace ber::declarations {

struct XmlImport;
struct ImpFajl;

// File names of the exports. yy is the two-digit tax year (ev_rovid).
std::string nav08_fajlnev(std::string_view ev_rovid);                // "NAV" + yy + "08.xml"
std::string nav58_fajlnev(std::string_view ev_rovid, int sorszam);   // "M" + yy + "58_" + n + ".xml"
inline constexpr const char* kListaFajlnev = "lista.txt";            // the M30 list of files

// A person's file: prefix + tax identification number + ".imp". The number
// (trimmed) must be ten digits: anything else might not even stay inside
// the directory, so it is refused (Refusal on the field "adojel") with a
// message naming the person (`nev`) and the form; a run catches it, reports
// it and goes on with the next person.
std::string adatlap_fajlnev(std::string_view adojel, std::string_view nev);  // "adatlap_" + id + ".imp"
std::string m30_fajlnev(std::string_view adojel, std::string_view nev);      // "m30_" + id + ".imp"
std::string t1041_fajlnev(std::string_view adojel, std::string_view nev);    // "T1041_" + id + ".imp"
std::string t1042e_fajlnev(std::string_view adojel, std::string_view nev);   // "T1042E_" + id + ".imp"

// Ten ASCII digits once trimmed.
bool tiz_jegyu_adojel(std::string_view adojel);

class ExportDirectory {
public:
    // The directory of the setting, checked before anything is written or
    // deleted. It is never created: an empty setting, a directory that does
    // not exist (or is not a directory) and one that cannot be written are
    // refused with a message beginning " A megadott NAV könyvtár" and naming
    // it.
    static ExportDirectory open(const std::string& nav_export_konyvtar);

    const std::filesystem::path& path() const { return dir_; }

    // Writes one file of the directory, replacing an earlier one: the bytes
    // go to a temporary file beside it, which is renamed into place, so no
    // half-written file ever stands under the final name; the temporary an
    // earlier write of that file left when it was killed goes (once it is
    // old enough not to be another program's write under way). A file of
    // that name marked read-only is left alone. Refusal naming the file when it
    // cannot be written. Returns the full path of the file.
    std::filesystem::path write(const std::string& file_name, const std::string& bytes) const;
    std::filesystem::path write_xml(const std::string& file_name, const XmlImport& doc) const;
    std::filesystem::path write_imp(const std::string& file_name, const ImpFajl& doc) const;

    // Before a monthly export, the results of the previous one are deleted:
    // "NAV" + yy + "08.xml", the declaration-58 files "M" + yy + "58_" + n +
    // ".xml", yy + "08a.imp" and every "08m*.imp" (files of the monthly
    // export's earlier form). Names match ignoring case, as on the systems
    // the directory may be shared with; nothing else of the directory is
    // touched, not even a file that merely begins like a declaration-58
    // file. A file that cannot be deleted (read-only, or the system refuses)
    // is reported through `msg` and the export goes on. Returns how many
    // were deleted.
    int clean_before_monthly_export(std::string_view ev_rovid, Messenger& msg) const;

private:
    explicit ExportDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path dir_;
};

}  // namespace ber::declarations
