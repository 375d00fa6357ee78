#pragma once
// The stored occasional payments (eseti<yy>.dbf): the record as the entry
// screen writes it, the checks of "Rögzítés" and the store, and what the
// list of payments does to a stored record - marking it deleted and
// recording its payment date. Every change is one commit.
//
//   EsetiRekord          one record, field by field
//   rekord(k, ...)       the record the screen's boxes would store
//   ellenorzes(k, ...)   the checks of "Rögzítés", in their order
//   rogzites(ctx, k)     asks, then appends the record
//   torles, kifizetes_jeloles   the marks of a stored payment
//   EsetiSzuro, eseti_rekordok  reading the payments back, filtered
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "occasional/eseti_szamitas.hpp"

namespace ber::store {
class DataDir;
class DbfTable;
}  // namespace ber::store
namespace ber::shell {
struct EmployerContext;
}

namespace ber::occasional {

// The occasional payment table of the employer's year.
std::string eseti_fajl(const shell::EmployerContext& ctx);

struct EsetiRekord {
    int sorszam = 0;
    std::string adojel, nev;
    std::optional<Date> datum, kifizetes, kezd, veg;
    std::string tipus;   // "T": deleted
    std::string onallo;  // "I", "N", "M" (other non-independent), "O" (dividend), blank
    Forint brutto = 0, netto = 0, adoalap = 0, tbalap = 0, szja = 0, nyugdij = 0, tbjar = 0, eu_jar = 0;
    Forint szoc_hoz = 0, kiva = 0, kozteher = 0, kedv_25 = 0, kedv_30 = 0, a_koltseg = 0, am_koltseg = 0;
    Forint levonas = 0, kerekites = 0, m_piaci = 0;
    std::string lev_megnev, koltsegh, adotipus, jarulekok, feor, efeor, e_tipus, bankszamla, nyug_tip, szjament;
    std::string osszevon, megjegyzes;
    int szakkep = 0;

    static EsetiRekord olvas(const store::DbfTable& t, std::size_t rec);
    // Writes every field the entry screen writes (not m_piaci, osszevon).
    // store::FieldValueError when a value does not fit its field.
    void ir(store::DbfTable& t, std::size_t rec) const;
    bool torolt() const { return tipus == "T"; }
};

// The record the boxes store, numbered `sorszam` and dated `ma`; the boxes
// as "Rögzítés" leaves them (empty amounts and rates read "0").
EsetiRekord rekord(const EsetiKifizetes& k, int sorszam, const Date& ma);

// Empty boxes among the amounts and rates become "0" (what "Rögzítés"
// does before it stores).
void ures_dobozok_nullara(EsetiDobozok& d);

// The checks of "Rögzítés" in their order, then those of the values the
// table must hold (whole amounts, rates, dates in range, texts that fit):
// the first failing one is a Refusal naming the record field of the box to
// go back to. `szemely` is the employee table.
void ellenorzes(const EsetiKifizetes& k, const store::DbfTable* szemely);

// Leaving the "FEOR kód " box: nullopt, or the message when it holds fewer
// than four characters.
std::optional<std::string> feor_hiba(const std::string& feor);

// "Rögzítés": the checks, the question "Rögzíthetem ?" ("Rögzítés
// megerősítése"), then the record appended (the table created when it is
// missing) in one commit. Returns the stored record, nullopt when the answer
// was No (nothing stored, the boxes as they were).
std::optional<EsetiRekord> rogzites(shell::EmployerContext& ctx, EsetiKifizetes& k, Messenger& msg, const Date& ma);

// The record of a sequence number; nullopt when there is none.
std::optional<std::size_t> rekord_keres(const store::DbfTable& t, int sorszam);

// "Törlés": after "Törölhetem ?" ("Törlés megerősítése") the payment is
// marked deleted ("T"); it stays in the table. Returns false when the answer
// was No. Refusal for a sequence number with no payment or one already
// deleted.
bool torles(shell::EmployerContext& ctx, int sorszam, Messenger& msg);

// "Kifizetés": the payment date of an unpaid payment. Refusal when the
// payment has a date already, is deleted, or the date lies outside the
// range of occasional payments.
void kifizetes_jeloles(shell::EmployerContext& ctx, int sorszam, const Date& nap);

// How many copies of the voucher are printed right after a store
// ([BEALLITASOK] "eseti nyomtatás"; missing or not a number: none).
int rogzites_utani_peldanyok(const shell::EmployerContext& ctx);

// Which stored payments a listing wants.
struct EsetiSzuro {
    std::optional<Date> tol, ig;       // by payment date, both included
    std::optional<std::string> adojel;
    std::optional<int> koltseghely;    // cost centre number
    bool toroltek = true;              // deleted payments too
};
std::vector<EsetiRekord> eseti_rekordok(shell::EmployerContext& ctx, const EsetiSzuro& sz);

}  // namespace ber::occasional
