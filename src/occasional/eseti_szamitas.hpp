#pragma once
// Occasional payments: fees for work on a short contract, casual and
// seasonal work under simplified employment, student work and dividends.
// The entry screen computes tax and contributions live while the user types;
// this is that computation over the screen's boxes, so that the screen,
// ber-cli and the tests compute the same.
//
//   kAdozasModok, Mod       the eight tax modes in list order
//   Jelleg, kJellegek       kinds of simplified employment
//   EsetiSzemely            what the computation reads of the payee
//   EsetiKornyezet          what it reads of the employer
//   EsetiDobozok            the boxes of the screen, as text
//   EsetiKifizetes          the boxes with their handlers: choosing a mode,
//                           a person, a date, a kind; eseti_ado,
//                           eseti_fizetendo, kozteher, kedv25_eseti, kedv30_eseti
#include <array>
#include <optional>
#include <string>

#include "common/dates.hpp"
#include "common/numbers.hpp"

namespace ber::store {
class DataDir;
class DbfTable;
}  // namespace ber::store
namespace ber::shell {
struct EmployerContext;
}

namespace ber::occasional {

// "Adózás módja", in list order.
inline constexpr std::array<const char*, 8> kAdozasModok = {
    "adóalap 100%, adó 15%",      "adóalap  90%, adó 15%",    "adóalap  ..%, adó 15%",
    "adóalap  ..%, adó ..%",      "Más nem önálló tevékenység", "Egyszerűsített szerződés",
    "Szakkép. Isk. tanukó",       "Osztalék/Osztalékelőleg"};
enum Mod : int {
    Adoalap100 = 0,
    Adoalap90 = 1,        // the default when the screen opens
    AdoalapSzazalek = 2,  // tax base percentage typed
    AdoalapEsAdo = 3,     // tax base and tax percentage typed
    MasNemOnallo = 4,
    Egyszerusitett = 5,   // simplified employment: public burden instead of rates
    Tanulo = 6,
    Osztalek = 7,
};
// The mode of a list text or of its number ("1", "Osztalék/Osztalékelőleg");
// nullopt for anything else.
std::optional<int> mod_szovegbol(const std::string& s);

// "Jellege" of simplified employment.
enum class Jelleg { Nincs, Mezogazdasagi, Turisztikai, Alkalmi, Filmipari };
inline constexpr std::array<const char*, 4> kJellegek = {"Mezőgazdasági idénymunka", "Turisztikai idénymunka",
                                                         "Alkalmi munka", "Filmipari statiszta"};
std::optional<Jelleg> jelleg_szovegbol(const std::string& s);

// The monthly minimum wage the daily threshold and the public burden are
// computed from; one per cent of it a calendar day bears no contribution.
inline constexpr Forint kMinimalber = 322800;
inline constexpr Forint kNapiKuszob = kMinimalber / 100;  // 3228
// The public burden of one day of a kind: a percentage of the minimum wage,
// rounded to hundreds (2,400, 2,400, 4,800, 9,700).
Forint napi_kozteher(Jelleg j);
// Its type code; "" where the kind sets none (seasonal agriculture).
const char* jelleg_tipuskod(Jelleg j);

// The payee: a record of the employee table.
struct EsetiSzemely {
    std::size_t rec = 0;
    std::string adojel;
    std::string nev;  // the name compound as stored
    std::optional<Date> szul_datum, kilepes;
    std::string szjament;    // income tax exemption "0"-"5"
    int alkalmaz = 0;        // employment type code, 0 none
    std::string bankszamla;  // trimmed
    std::string nyug_tip;
    std::string feor;        // trimmed

    static EsetiSzemely load(const store::DbfTable& szemely, std::size_t rec);
    // The name as stored on a payment: the three parts trimmed and joined by
    // single blanks.
    std::string eseti_nev() const;
};

// What the computation reads of the employer.
struct EsetiKornyezet {
    bool kiva = false;            // [CEG ADATOK] KIVA is "I": KIVA rate instead of social contribution tax
    double ado_kulcs = 15;        // income tax rate ("adó 1.sáv")
    double brutto_a_ber = 693700; // the under-25 allowance's monthly cap, as the payroll reads it
    int ev = 2026;                // the tax year (20 + ev_rovid)
    Date ma{2026, 1, 1};          // today
    // The month accumulator and the occasional payment table of the year,
    // for the remaining under-25/30 allowance; null when missing.
    const store::DbfTable* tb = nullptr;
    const store::DbfTable* eseti = nullptr;

    static EsetiKornyezet betolt(shell::EmployerContext& ctx, const Date& ma);
    // The range every date of a payment must lie in: 1 January of the
    // previous year to 31 December of the tax year.
    Date legkorabbi() const { return {ev - 1, 1, 1}; }
    Date legkesobbi() const { return {ev, 12, 31}; }
};

enum class Panel { Nincs, Kulcsok, Egyszerusitett };

// The boxes of "ESETI KIFIZETÉS", named by their captions. Amounts and rates
// are text as typed; an empty or non-numeric box counts 0 in the arithmetic.
struct EsetiDobozok {
    std::string brutto;               // "Bruttó összege"
    std::string adomentes_koltseg;    // "Adómentes költség"
    std::string adokoteles_koltseg;   // "Adóköteles költség"
    int mod = Adoalap90;              // "Adózás módja"
    std::string koltseghely;          // the chosen "Költséghely" entry ("01-Név"), empty: none
    std::optional<Date> kifizetes;    // "Kifizetés dátuma", nullopt when cleared
    std::optional<Date> kezd, veg;    // "Jogviszony kezdete/vége"
    std::string kedvezmeny = "0";     // young persons' allowance
    int kedv_kor = 25;                // its caption: 25 "25 év alatti kedv. ", 30 "30 év alatti kedv. "
    bool kedvezmeny_irhato = false;
    std::string onallo;               // "Önálló tevékenység (I/N)"
    bool onallo_lathato = true;
    std::string szoc_ado_kulcs = "0";  // "Egyéni szoc.adó" %
    std::string nyugdij_kulcs = "0";   // "Nyugdíj járulék" %
    std::string tb_kulcs = "18.5";     // "TB járulék" %
    std::string kiva_kulcs = "0.0";    // "KIVA" %
    std::string szoc_hoz_kulcs = "13.0";  // "Szoc. hozzájárulási adó" %
    bool kiva_irhato = false;          // a KIVA employer types the KIVA rate, others the social contribution tax rate
    std::string adoalap_szazalek;      // "Adóalap" %
    bool adoalap_szazalek_lathato = false;
    std::string ado_szazalek = "15";   // "Adó" %
    bool ado_szazalek_lathato = false;
    std::string feor;                  // "FEOR kód "
    Jelleg jelleg = Jelleg::Nincs;     // "Jellege"
    std::string kozteher = "0";        // "Közteher összege"
    bool kozepfoku = true;             // "Legalább középfokú végzettséget igényel"
    std::string egyeb_nev, egyeb_osszeg;  // "Egyéb módosító"
    std::string megjegyzes;            // "Megjegyzés"
    bool utalas = false;               // "    Fizetés utalással"
    bool utalas_lathato = false;
    // The result row; "SZJA" is typeable in simplified employment.
    std::string szja, nyugdij, tb_jarulek, szoc_ho, fizetendo;
    bool szja_irhato = false;
    Panel panel = Panel::Kulcsok;
    // Hidden values.
    Forint adoalap = 0;
    std::string e_tipus = "00";
    Forint kerekites = 0;
};

// The entry screen's state and handlers. Every handler recomputes from the
// boxes; none reads a file except kedv25_eseti / kedv30_eseti through the
// tables of the environment.
class EsetiKifizetes {
public:
    // The screen as it opens: payment and contract dates today, mode 1
    // applied, the rates of the employer's kind.
    explicit EsetiKifizetes(EsetiKornyezet env);

    EsetiDobozok d;

    const EsetiKornyezet& kornyezet() const { return env_; }
    const std::optional<EsetiSzemely>& szemely() const { return szemely_; }

    // Another person becomes current (nullopt: none). With the rates panel
    // shown the rates are preset for the person (see szemely_kulcsai).
    void szemely_valtas(std::optional<EsetiSzemely> sz);
    // "Adózás módja" chosen: resets and applies the mode's settings (the
    // rates those of the current person), then recomputes.
    void mod_valtas(int mod);
    // "Kifizetés dátuma" changed (nullopt: cleared).
    void kifizetes_valtas(std::optional<Date> nap);
    // A contract date changed: an end before the start, or in another
    // month, becomes the start; then eseti_ado.
    void szerzodes_valtas(std::optional<Date> kezd, std::optional<Date> veg);
    // A "Jellege" button chosen.
    void jelleg_valtas(Jelleg j);
    // "TB járulék" rate changed.
    void tb_kulcs_valtas();

    // Tax base and income tax, then eseti_fizetendo.
    void eseti_ado();
    // Contributions and the net amount (cash-rounded to 5 forints).
    void eseti_fizetendo();
    // The public burden of simplified employment for the contract's days.
    void kozteher();
    // The remaining part of the young persons' allowance of the payment
    // month (may be negative); 0 without a payment date or person.
    Forint kedv25_eseti() const;
    Forint kedv30_eseti() const;

    // Contract days: end - start + 1; 0 when a date is missing.
    long napok() const;

private:
    Forint kedv_maradek(int evek, const char* mezo) const;
    // Whether the payee is under `evek` for a payment on that day.
    bool fiatal(int evek, const Date& kifizetes) const;
    // The contribution rates of the payee, over those of the mode: a
    // pensioner pays no social security contribution and the employer no
    // social contribution tax on the payment.
    void szemely_kulcsai();
    EsetiKornyezet env_;
    std::optional<EsetiSzemely> szemely_;
};

// Box texts in the arithmetic: a whole number (0 when empty or not one) and
// a rate with "." as the decimal separator (0 when empty or not a number).
Forint egesz_vagy_nulla(const std::string& s);
double kulcs_vagy_nulla(const std::string& s);

}  // namespace ber::occasional
