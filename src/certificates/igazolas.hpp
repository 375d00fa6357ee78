#pragma once
// The leaving certificates' data: the boxes of the certificate screen's tabs
// as one record of text values, each box described once (its key, tab,
// caption and kind). The computation fills the computed boxes, the screen
// shows and corrects them, ber-cli sets them by key (--set KEY=VALUE), and
// the printouts read them as they stand.
//
//   Mezo, mezok()      every box in tab order
//   Igazolas           the values of one person's boxes
//   IgazolasFajta      the six certificates, in printing order
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"

namespace ber::certificates {

enum class Ful { Munkanelkuli, Jarulekok, Tartozas, Tartasi, Munkaltatoi, Foglalkoztatoi };

// Kinds of box. Datum: a date ("2026.05.15."), empty allowed. Egesz: a whole
// number of forints or days, empty allowed. Tizedes: a number with two
// decimals ("10.50"). Szoveg: free text. Jelolo: a tick box, "1" or "0".
enum class MezoFajta { Datum, Egesz, Tizedes, Szoveg, Jelolo };

struct Mezo {
    const char* kulcs;    // key in Igazolas and for ber-cli --set
    Ful ful;              // the tab it is on
    const char* felirat;  // the caption on the screen
    MezoFajta fajta;
    bool szamitott;       // filled by "Számítás"
};

// Every box, tab by tab in the screen's order.
const std::vector<Mezo>& mezok();
const Mezo* mezo(const std::string& kulcs);

// The tab's caption as on the screen ("Munkanélküli ig." …).
const char* ful_felirat(Ful f);

// Box keys used by the computation and the printouts.
namespace kulcs {
// "Munkanélküli ig."
inline constexpr const char* NegyedevKezdete = "negyedev_kezdete";
inline constexpr const char* NegyedevJarulekalap = "negyedev_jarulekalap";
inline constexpr const char* NegyedevHonapok = "negyedev_honapok";
inline constexpr const char* UtolsoMunkakor = "utolso_munkakor";
inline constexpr const char* Fnsz1Kezdete = "fnsz1_kezdete";  // unpaid leave over 30 days
inline constexpr const char* Fnsz1Vege = "fnsz1_vege";
inline constexpr const char* Fnsz1Oka = "fnsz1_oka";
inline constexpr const char* Fnsz2Kezdete = "fnsz2_kezdete";
inline constexpr const char* Fnsz2Vege = "fnsz2_vege";
inline constexpr const char* Fnsz2Oka = "fnsz2_oka";
// "Járulékok ig."
inline constexpr const char* JarulekKezdete = "jarulek_kezdete";
inline constexpr const char* JarulekVege = "jarulek_vege";
inline constexpr const char* BiztositasiAlap = "biztositasi_alap";
inline constexpr const char* LevontTb = "levont_tb";
inline constexpr const char* Szocho = "szocho";
inline constexpr const char* EllatasKonyv = "ellatas_konyv";
inline constexpr const char* Betegszabadsag = "betegszabadsag";
inline constexpr const char* CsaladiSzabadsag = "csaladi_szabadsag";
inline constexpr const char* ApasagiSzabadsag = "apasagi_szabadsag";
// "Tartozás igazolása": tartozas1_… tartozas3_… with these endings.
inline constexpr const char* TartozasHatarozat = "hatarozat";
inline constexpr const char* TartozasJogcim = "jogcim";
inline constexpr const char* TartozasHatralek = "hatralek";
inline constexpr const char* TartozasReszlet = "reszlet";
inline constexpr const char* TartozasJogosult = "jogosult";
// "Tartási köt.": tartas1_… tartas2_… with these endings.
inline constexpr const char* TartasHatarozatszam = "hatarozatszam";
inline constexpr const char* TartasMegitelt = "megitelt";
inline constexpr const char* TartasHaviMinimum = "havi_minimum";
inline constexpr const char* TartasSzazalek = "szazalek";
inline constexpr const char* TartasHatralek = "hatralek";
inline constexpr const char* TartasKedvNev = "kedv_nev";
inline constexpr const char* TartasKedvCim = "kedv_cim";
inline constexpr const char* TartasBankszamla = "bankszamla";
inline constexpr const char* TartasSzamlavezetoNev = "szamlavezeto_nev";
inline constexpr const char* TartasSzamlavezetoCim = "szamlavezeto_cim";
// "Munkáltatói ig."
inline constexpr const char* MunkaviszonyKezdete = "munkaviszony_kezdete";
inline constexpr const char* MunkaviszonyVege = "munkaviszony_vege";
inline constexpr const char* LevonandoTartozas = "levonando_tartozas";
inline constexpr const char* EmeltVegkielegites = "emelt_vegkielegites";
// "Foglalkoztatói"
inline constexpr const char* JogelodNev = "jogelod_nev";
inline constexpr const char* JogelodSzekhely1 = "jogelod_szekhely1";
inline constexpr const char* JogelodSzekhely2 = "jogelod_szekhely2";
inline constexpr const char* JogelodAdoszam = "jogelod_adoszam";
inline constexpr const char* JogelodEv = "jogelod_ev";
inline constexpr const char* JogelodHonap = "jogelod_honap";
inline constexpr const char* JogelodNap = "jogelod_nap";
inline constexpr const char* JogelodMunkaviszony = "jogelod_munkaviszony";
inline constexpr const char* Hatarozott = "hatarozott";  // "1" Határozott, "0" Határozatlan
inline constexpr const char* Jovedelem = "jovedelem";
inline constexpr const char* LevontSzja = "levont_szja";
inline constexpr const char* TavolletiDij = "tavolleti_dij";
inline constexpr const char* CsaladiJarulekKedv = "csaladi_jarulek_kedv";
inline constexpr const char* JarulekosHonapok = "jarulekos_honapok";
}  // namespace kulcs

// "tartozas2_jogcim", "tartas1_bankszamla".
std::string tartozas_kulcs(int n, const char* vege);  // n = 1 … 3
std::string tartas_kulcs(int n, const char* vege);    // n = 1 … 2

// The values of the boxes. A box never set reads as empty text ("0" for a
// tick box, except "Határozott", ticked by default). set() checks the value
// against the box's kind and stores it in its canonical form (a date as
// "2026.05.15.", a whole number without blanks, a decimal with two
// decimals); a value the box cannot hold is a Refusal naming the box, and
// changes nothing.
class Igazolas {
public:
    std::string szoveg(const std::string& kulcs) const;
    void set(const std::string& kulcs, const std::string& ertek);

    // Typed readings: an empty date box is nullopt; an empty number 0.
    std::optional<Date> datum(const std::string& kulcs) const;
    std::int64_t egesz(const std::string& kulcs) const;
    double tizedes(const std::string& kulcs) const;
    bool jelolt(const std::string& kulcs) const;

    // Setters for the computation (already canonical).
    void datum(const std::string& kulcs, const std::optional<Date>& d);
    void egesz(const std::string& kulcs, std::int64_t v);
    void tizedes(const std::string& kulcs, double v);

    const std::map<std::string, std::string>& ertekek() const { return ertekek_; }
    bool operator==(const Igazolas&) const = default;

private:
    std::map<std::string, std::string> ertekek_;
};

// The six certificates in the order "Nyomtatás" prints them, with the
// caption of their tick box and the key ber-cli names them by.
enum class IgazolasFajta { Tartasi, Tartozasok, Munkanelkuli, Jarulekok, Munkaltatoi, Foglalkoztatoi };
struct FajtaLeiras {
    IgazolasFajta fajta;
    const char* kulcs;      // "maintenance", "debts", "job-seeker", "contributions", "employer", "employment"
    const char* jelolo;     // "Tartási kötelezettség", "Tartozás igazolása", "Munkanélküli ig." …
    const char* munka_cim;  // the print job's title ("Bér-tartási ig." …)
};
const std::vector<FajtaLeiras>& fajtak();
const FajtaLeiras& leiras(IgazolasFajta f);
std::optional<IgazolasFajta> fajta_kulcsbol(const std::string& kulcs);

}  // namespace ber::certificates
