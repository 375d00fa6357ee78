#pragma once
// A person's documents (school certificates, contracts, health papers and
// others): scanned or taken from a file, kept in the folder "doku" of the
// employer's data directory and registered in doku.dbf. Documents belong to
// the person (the tax id), not to one employment relationship.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "store/data_dir.hpp"

namespace ber::employees {

inline constexpr const char* kDokuFile = "doku.dbf";
inline constexpr const char* kDokuMappa = "doku";

// The document types by their stored index are shell::dokumentum_tipusok();
// the captions of the list's filter boxes in the same order:
inline constexpr std::array<const char*, 4> kDokuSzurok = {"Iskolai végzettségek", "Szerződések",
                                                          "Eü. dokumentumok", "Egyéb dokumentumok"};

// The stored forms of a document: the scanner's pages and the files a user
// may take in.
enum class DokuFormatum { Png, Jpeg, Pdf };
const char* kiterjesztes(DokuFormatum f);  // "png", "jpg", "pdf"
// The form a file name's extension says (any case; "jpeg" too); nullopt for
// anything else.
std::optional<DokuFormatum> formatum_nevbol(const std::filesystem::path& p);

struct Dokumentum {
    std::uint32_t rekord = 0;
    int kod = 0;
    std::string megnevezes;
    int tipus = 0;
    std::string adojel;
    std::string file_nev;
    // The list's entry: the number in five digits, "-", the name.
    std::string bejegyzes() const;
};

// The person's documents in table order (none when doku.dbf is missing).
std::vector<Dokumentum> doku_lista(store::DataDir& dir, const std::string& adojel);

// The entries of `lista` whose type's filter is on, in order.
std::vector<Dokumentum> szurt(const std::vector<Dokumentum>& lista, const std::array<bool, 4>& szurok);

// The checks before anything is scanned or read: a type (0-3) and a name
// (trimmed, not empty) are required ("Tipus és név megadása kötelező",
// field "tipus" or "megnevezes"); the name must fit the field and hold no
// control character.
void dokumentum_ellenorzes(std::optional<int> tipus, const std::string& nev);

// Stores a document of the person: the bytes in a new file of the folder
// "doku" (created when missing) under a drawn number below 99 999 999 that
// no file there has, plus the form's extension; then the record (kod one
// above every number the table has held, 1 in an empty table) in one commit. The file is written
// under a temporary name and renamed; when the record cannot be stored the
// file is removed again, so a file and its record come together or not at
// all. Returns the stored document.
Dokumentum dokumentum_tarolas(store::DataDir& dir, const std::string& adojel, int tipus, const std::string& nev,
                              DokuFormatum formatum, const std::string& bajtok);

// The file of a document. Its name comes from the table, so only a name
// this program gives (digits, a dot and a known extension) is accepted;
// anything else is refused and never becomes a path.
std::filesystem::path dokumentum_fajl(const store::DataDir& dir, const Dokumentum& d);

// "Dokumentum törlése": after the question "Törli a(z) <entry> dokumentumot?"
// the record goes in one commit and then its file (a file already missing is
// no error). False when the answer was No. Refusal when the record is not
// there any more.
bool dokumentum_torles(store::DataDir& dir, int kod, Messenger& msg);

}  // namespace ber::employees
