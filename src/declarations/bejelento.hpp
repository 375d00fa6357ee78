#pragma once
// Employment registrations (forms T1041 and T1042E) and their register
// bejelento.dbf: the lists the screen offers, the register's rules, the
// checks of "Rögzítés", recording a registration together with its ".imp"
// file, exporting a stored one again, and the T1041 of a group of
// occasional payees.
//
//   t1041_jogcimek, t1042e_munkafajtak, bejelentes_jellegek   the lists
//   bejelentesek, bejelentes, elo_bejelentes, utodja          the register
//   Bejelentes, kitoltes, ellenorzes                          the boxes
//   rogzites, bejelento_export, csoport_t1041                 the operations
//
// The register is a set of chains: a new registration ("U") starts one; a
// change ("V"), a correction ("H") or a deletion ("T") refers to the last
// registration of its chain and becomes the new last one. So a V, H or T
// may refer only to a registration that nothing refers to yet, of the same
// form, that is not a deletion itself.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "declarations/bejelento_imp.hpp"

namespace ber::declarations {

inline constexpr const char* kBejelentoFajl = "bejelento.dbf";

std::string_view urlap_nev(Urlap u);  // "T1041", "T1042E"

// The legal titles of T1041 (33 items, "1101 - Munkaviszony" ...) and the
// kinds of work of T1042E (4 items, "03-Mezőgazdasági idénymunka" ...); the
// register keeps the first four characters of the chosen item.
const std::vector<std::string>& t1041_jogcimek();
const std::vector<std::string>& t1042e_munkafajtak();
// The list "Jogcíme" of a form: one of the two above.
const std::vector<std::string>& jogcimek(Urlap u);
// "U-Új", "V-Változás", "H-Helyesbítés", "T-Törlés" (T1041); "U-Új",
// "T-Törlés" (T1042E). The first letter is the kind.
const std::vector<std::string>& bejelentes_jellegek(Urlap u);
// The item of the form's list that a code names: the item itself, its
// first four characters ("1101", "03-M"), or any beginning of it that only
// one item has ("03"). nullopt when none or several.
std::optional<std::string> jogcim_tetel(Urlap u, std::string_view kod);

// The register. Every record (deleted ones are not read) in table order.
std::vector<BejelentoRekord> bejelentesek(const store::DbfTable& t);
std::optional<BejelentoRekord> bejelentes(const store::DbfTable& t, int sorszam);
// The sequence number of the record that refers to registration `sorszam`,
// if any (the first one, in table order).
std::optional<int> utodja(const store::DbfTable& t, int sorszam);
// The person's (`adojel`) last registration of the form that is the end of
// its chain and not a deletion; nullopt when there is none.
std::optional<BejelentoRekord> elo_bejelentes(const store::DbfTable& t, std::string_view adojel, Urlap u);
// The registration a V, H or T may refer to, checked against the register:
// a Refusal saying why not (none of that number, another form, a deletion,
// already changed or deleted by a later one).
BejelentoRekord hivatkozhato(const store::DbfTable* t, int sorszam, Urlap u, std::string_view jelleg);
// The person's live registration a V, H or T refers to by default; a
// Refusal when there is none.
BejelentoRekord alapertelmezett_hivatkozas(const store::DbfTable* t, std::string_view adojel, Urlap u,
                                           std::string_view jelleg);

// The screen's boxes as "Rögzítés" takes them.
struct Bejelentes {
    Urlap urlap = Urlap::T1041;
    std::string jelleg;    // "U", "V", "H", "T"; empty: none chosen
    std::string jogcim;    // an item of the form's list or its code; empty: none chosen
    std::string feor;      // "FEOR szám" as typed
    std::string munkaido;  // "Heti munkaóraszám" / "Munkanapok száma" as typed
    std::optional<Date> kezdete, vege, sz_kezdete, sz_vege, ervenyes;
    // Whom it is about: a new registration names the person-table record,
    // the other kinds the registration they refer to.
    std::optional<std::size_t> szemely;
    int hivatkozas = 0;
};

// The boxes for a change, correction or deletion of registration `r`: its
// legal title, FEOR, hours or days and dates, so that only what changes is
// typed; the effective date is `ma`.
Bejelentes kitoltes(const BejelentoRekord& r, std::string jelleg, const Date& ma);

// The checks of "Rögzítés" in their order ("Válassza ki a bejelentés
// jellegét", "Válassza ki a jogcímkódot", "Adja meg a FEOR számot", "Adja
// meg a heti munkaidőt" / "Adja meg munkanapok számát"), then those of the
// values: a new registration needs its start date, an end before its start
// is refused, dates lie in 1900-2100. A Refusal naming the record field of
// the box to go back to.
void ellenorzes(const Bejelentes& b);

struct BejelentoEredmeny {
    BejelentoRekord rekord;
    std::filesystem::path fajl;
};

// "Rögzítés": the checks, the person and the registration referred to,
// then the record appended to the register and its file written into the
// export directory ("T1041_" / "T1042E_" + tax id + ".imp") - both or
// neither. Everything is gathered and formatted before anything is
// touched; the file is written first, then the register committed, and
// when the commit fails the earlier file of that name is put back (or the
// new one removed). A missing or unwritable export directory, a tax id
// that is not ten digits or a value the file cannot hold changes nothing.
// `ma` is the date of the form.
BejelentoEredmeny rogzites(shell::EmployerContext& ctx, const Bejelentes& b, const Date& ma);

// "Export": the file of a stored registration, written again. Changes no
// data. Refusal: no such registration, its person missing ("Nincsenek meg
// a dolgozó adatai"), the registration it refers to missing.
std::filesystem::path bejelento_export(shell::EmployerContext& ctx, int sorszam, const Date& ma);

// The name of the group registration's file: "T1041_csoport_" + yyyymmdd
// of `ma` + ".imp"; when a file of that name is in the directory already,
// "_2", "_3" ... before ".imp", so no earlier group file is overwritten.
std::string csoport_fajlnev(const std::filesystem::path& konyvtar, const Date& ma);

struct CsoportEredmeny {
    std::filesystem::path fajl;
    int blokkok = 0;
};

// "Bejelentő (T1041)" of the occasional payments: one T1041 with a
// new-registration block for each payment (by sequence number, in the
// given order) whose payee is in the person table. A deleted payment, a
// payee missing from the person table and one whose tax id is not ten
// digits are left out and reported through `msg`. When no block is left
// nothing is written (Refusal). Changes no data.
CsoportEredmeny csoport_t1041(shell::EmployerContext& ctx, const std::vector<int>& eseti_sorszamok,
                              const Date& ma, Messenger& msg);

}  // namespace ber::declarations
