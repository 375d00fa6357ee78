#pragma once
// Restoring an employer's data from a backup archive ("Adatok
// visszatöltése"): the archive is checked first (readable, its entries plain
// data files of an employer directory or documents of its folder "doku",
// szemely.dbf and ber1.ini among them, every entry of a sane size, every
// table sound, the tax number in its ber1.ini this employer's), the user is
// asked with the list of what the restore removes, the current data are kept
// in a safety archive, and the files are then replaced as one commit of the
// store: unpacked beside the tables under the store's staged names, and
// renamed into place (documents into "doku") through the commit journal. A
// restore stopped at any point leaves the directory as it was, or (once the
// journal is written) wholly restored when the directory is next opened.
//
// Only the files the program knows are restored: the tables of the
// catalogue (month files and the tables of other years included), ber1.ini
// and documents whose first bytes are what their extension says. Other
// entries of the kinds a backup packs ("junk.dbx", "szemely.dbt", a
// "doku/1.png" that is no picture) are not written anywhere; the question
// names them. A restore removes only files the program knows, never a
// document.
//
//   mentes_vizsgalata   the checks, without changing anything
//   visszatoltes        the whole restore, with its question
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "maintenance/zip_archivum.hpp"
#include "shell/employer_context.hpp"

namespace ber::maintenance {

struct MentesVizsgalat {
    std::vector<ArchivTetel> tetelek;
    std::string adoszam;  // [CEG ADATOK] "adószám" of its ber1.ini, hyphens removed
    std::vector<std::string> visszatoltendo;  // the entries restored, in archive order
    std::vector<std::string> kihagyott;       // the others, each with why ("junk.dbx (nem a program fájlja)")
    std::size_t dokumentumok = 0;             // of visszatoltendo, the documents
};

// Refusal naming the archive and what is wrong with it: missing or
// unreadable, damaged, an entry that is not a plain data file name (a folder,
// a link, an absolute path, "..", a name of another kind), an entry larger
// than a file of its kind can be, no szemely.dbf or ber1.ini, another
// employer's tax number.
MentesVizsgalat mentes_vizsgalata(const shell::EmployerContext& ctx, const std::filesystem::path& archiv);

struct VisszatoltesEredmeny {
    std::filesystem::path biztonsagi_mentes;  // the data as they were before
    std::vector<std::string> visszatoltott;   // files written from the archive
    std::vector<std::string> torolt;          // data files the archive did not hold
    std::vector<std::string> kihagyott;       // entries not restored, with why
    std::size_t dokumentumok = 0;             // documents among visszatoltott
};

// The name of the safety archive made before a restore at `most` (local
// time): "visszatoltes_elott_YYMMDD_HHMMSS.zip"; no dated backup name, so it
// neither replaces nor stands in for the regular archive of the day.
std::string biztonsagi_nev();

// Checks the archive, asks ("Figyelmeztetés", naming the files the restore
// removes, the documents it brings and the entries it leaves out) and
// restores. nullopt when
// the user said no (nothing changed). The employer must be open for writing;
// after a restore its tables are closed (ctx.data is released) and must be
// opened again. Refusal when anything fails before the commit; nothing is
// changed then.
std::optional<VisszatoltesEredmeny> visszatoltes(shell::EmployerContext& ctx, const std::filesystem::path& archiv,
                                                 Messenger& msg);

// "Az adatok visszatöltve ..." with the safety archive's place.
std::string visszatoltes_uzenet(const std::filesystem::path& archiv, const VisszatoltesEredmeny& e);

}  // namespace ber::maintenance
