#pragma once
// The texts, flag strings, codes and accounts that the payroll writes into
// the month sheet and the stored tables, and that the printouts, the leaving
// certificate and the declarations read back. Stored files keep these exact
// spellings (including "Idöbér", "Fizetendö" and "Kerekites"), so every
// writer and reader takes them from here.
#include <string>
#include <string_view>

namespace ber::contract {

// ---- Line labels (megnevezes) -------------------------------------------
inline constexpr const char* kIdober = "Idöbér";
inline constexpr const char* kFizUnnepNev = "Fiz. ünnep";
inline constexpr const char* kBetegszabadsag = "Betegszabadság";
inline constexpr const char* kTappenz = "Táppénz";
// Holiday kinds whose lines the leaving certificates count: family leave
// (the 10 % kind) and paternity leave (the 40 % kind and the "APA" kind).
inline constexpr const char* kSzabadsag10 = "Szabadság (10%)";
inline constexpr const char* kSzabadsag40 = "Szabadság (40%)";
inline constexpr const char* kSzabadsagApa = "Szabadság (APA)";
inline constexpr const char* kTappenzAthuzodo = "Táppénz /1-";
inline constexpr const char* kKepzesiPrefix = "Képzési";
inline constexpr const char* kMidokeretEgyenleg = "Havi munkaidőkeret egyenleg";
inline constexpr const char* kMidokeretElszamolas = "Munkaidőkeret elszámolás";

inline constexpr const char* kAnya4 = "4 gyermekes anya kedv.";
inline constexpr const char* kAnya3 = "3 gyermekes anya kedv.";
inline constexpr const char* kAnya2 = "2 gyermekes anya kedv.";
inline constexpr const char* kAlatt30 = "30 év alatti kedv.";
inline constexpr const char* kAlatt25 = "25 év alatti kedv.";

inline constexpr const char* kCsaladiMax = "családi kedv. max összege";
inline constexpr const char* kSzjaResze = " SZJA része";
inline constexpr const char* kFigyelembeVettKoltseg = "Figyelembe vett költség ";
inline constexpr const char* kFigyelembeVettAtalany = "Figyelembe vett átalány ";
inline constexpr const char* kAtalanySzjaAlapPrefix = "Átalány SZJA alap";
inline constexpr const char* kAtalanySzjaAlap = "Átalány SZJA alap (csökkentett)";
inline constexpr const char* kBevetel = "Bevétel";
inline constexpr const char* kInfoBevetel = "----Bevétel";
inline constexpr const char* kInfoSzjaAlap = "----SZJA_alap";
inline constexpr const char* kInfoLevontSzja = "----Levont_szja";
inline constexpr const char* kInfoLevontTb = "----levont_TB";
inline constexpr const char* kInfoTbAlap = "----TB_alap";
inline constexpr const char* kInfoSzocAlap = "----szoc_alap";
inline constexpr const char* kInfoSzocAdo = "----szoc_ado";
inline constexpr const char* kStatisztikaiBer = "Statisztikai bér";
inline constexpr const char* kEkho = "EKHO";
inline constexpr const char* kSzjaSzamitasiAlap = "SZJA számítási alap";
inline constexpr const char* kSzamitottSzja = "Számított SZJA";
inline constexpr const char* kSzjaLevonas = "SZJA levonás";
inline constexpr const char* kSzocAdoAlap = "Szoc.adó alap";
inline constexpr const char* kSzocHozAdo = "Szociális hoz. adó";
inline constexpr const char* kSzocHozAdoKedv = "Szoc.hoz.adó kedv.";
inline constexpr const char* kKivaAlap = "KIVA alap(havi)";
inline constexpr const char* kFizetendoKiva = "Fizetendő KIVA (havi)";
inline constexpr const char* kKivaKedv = "KIVA kedv.(havi)";
inline constexpr const char* kVallTbJarulek = "Váll. TB járulék";
inline constexpr const char* kTbJarulek = "TB járulék";
inline constexpr const char* kTbJarulekKedv = "TB járulék kedv.";
inline constexpr const char* kNyugdijJarulek = "Nyugdíj járulék";
inline constexpr const char* kNyugdijJarulekKedv = "Nyugdíj járulék kedv.";
inline constexpr const char* kEu14 = "EÜ járulék (14%)";
inline constexpr const char* kEuSzolg = "EÜ szolg.járulék";
inline constexpr const char* kCafeteriaSzja = "SZJA ";  // trailing blank kept
inline constexpr const char* kSzepKartya = "SZÉP kártya";
inline constexpr const char* kSzepSzocho = "SZÉP kártya Szoc.hó";
inline constexpr const char* kSzepSzja = "SZÉP kártya SZJA";
inline constexpr const char* kLakhatasi = "Lakhatási támogatás";
inline constexpr const char* kUtalas = "Utalás ";
inline constexpr const char* kKerekites = "Kerekites";
inline constexpr const char* kFizetendo = "Fizetendö";
inline constexpr const char* kEviSzabadsag = "Évi/kivett szabadság:";
inline constexpr const char* kAlapnorma = "---Alapnorma";

// ---- Flag strings (tipus), stored exactly as written -----------------------
inline constexpr const char* kTipusIdober = "1100011010000000000001";
inline constexpr const char* kTipusMidokeret = "1100001010001000000001";
inline constexpr const char* kTipusKepzesiSzabadsag = "1000001010000000000001";
inline constexpr const char* kTipusSzjaAlap = "00000000100";
inline constexpr const char* kTipus25 = "00010000000";
inline constexpr const char* kTipusLevonas = "00000001000";
inline constexpr const char* kTipusSzjaModosito = "00000000010";
inline constexpr const char* kTipusSzjaResze = "000000001000000001";
inline constexpr const char* kTipusInfo11 = "00000000000";
inline constexpr const char* kTipusInfo22 = "0000000000000000000000";
inline constexpr const char* kTipusUtalas = "000000010000";
inline constexpr const char* kTipusKerekites = "00000001";

// Flag positions (1-based).
namespace flag {
inline constexpr int Alapber = 1, Szocho = 2, Nyugdij = 3, Alatt25 = 4, Potlek = 5, SzabadsagMegvaltas = 6,
                     StatBer = 7, Levonas = 8, SzjaAlap = 9, SzjaModosito = 10, Eseti = 11, Tulora = 12,
                     EgyebOradij = 13, Cafeteria = 14, NapokAranyaban = 15, Alatt30 = 16, Eu14 = 17,
                     Csaladi = 18, Naponta = 19, ElsoHazas = 20, SulyosFogyatekos = 21, TbAlap = 22;
}

// Whether position `pos` (1-based) of a flag string is "1"; a missing
// position counts as "0".
inline bool flag_at(std::string_view tipus, int pos) {
    return pos >= 1 && static_cast<std::size_t>(pos) <= tipus.size() && tipus[pos - 1] == '1';
}
// A line that is paid out: it adds to the net pay (flags 1, 5, 11, 12, 13)
// unless it is a deduction (flag 8).
inline bool kifizetett(std::string_view tipus) {
    using namespace flag;
    return !flag_at(tipus, Levonas) && (flag_at(tipus, Alapber) || flag_at(tipus, Potlek) ||
                                        flag_at(tipus, Eseti) || flag_at(tipus, Tulora) ||
                                        flag_at(tipus, EgyebOradij));
}

// Percentage-base codes of the catalogue ("Számítás alapja") other than
// the flag positions 2-21 they otherwise name.
inline constexpr int kAlapAlapber = 1;      // the employee's base wage
inline constexpr int kAlapMunkaadoi = 4;    // employer's contribution base: the social contribution tax base
inline constexpr int kAlapBrutto = 23;      // the paid-out lines
inline constexpr int kAlapAtlagber = 30;    // the average daily pay of the last six months
inline constexpr int kAlapAlapber2 = 31;    // the base wage
inline constexpr int kAlapNetto = 32;       // a percentage of the net pay
inline constexpr int kAlapPotlekalap = 33;  // the public-servant supplement base

// The flag string with position `pos` set to `on`, extended with "0" when
// shorter.
std::string with_flag(std::string tipus, int pos, bool on);
// Positions 1-20 are all "0" (SZÉP card lines).
bool flags_1_20_clear(std::string_view tipus);

// ---- Tax authority accounts -----------------------------------------------
inline constexpr const char* kSzamlaSzja = "10032000-06055950";
inline constexpr const char* kSzamlaSzjaVallalkozoi = "10032000-06056353";
inline constexpr const char* kSzamlaTb = "10032000-06055819";
inline constexpr const char* kSzamlaTbOstermelo = "10032000-06055802";
inline constexpr const char* kSzamlaVallTb = "10032000-06055802";
inline constexpr const char* kSzamlaNyugdij = "10032000-06055974";
inline constexpr const char* kSzamlaSzocho = "10032000-06055912";
inline constexpr const char* kSzamlaSzepSzja = "10032000-06056353";
inline constexpr const char* kSzamlaEu = "10032000-06056229";
inline constexpr const char* kSzamlaEkho = "10032000-06056360";

// ---- Employment-type code sets ----------------------------------------------
// The other income tax account.
bool szja_vallalkozoi_kod(int alkalmaz);
// No part-time floor on the social contribution tax base.
bool reszmunka_mentes_kod(int alkalmaz);
// Minimum base of the month (21, 30).
inline bool minimum_alap_kod(int alkalmaz) { return alkalmaz == 21 || alkalmaz == 30; }

inline constexpr int kKodTanulo = 120;  // training contract
inline constexpr int kKodKoltseghanyad = 41;
inline constexpr int kKodNyugdijas91 = 91;
inline constexpr int kBlokkKezdet = 99;  // kod of a block's first record

// ---- Year constants -----------------------------------------------------------
inline constexpr double kTanuloAlapCsokkentes = 168000;
inline constexpr double kLakhatasiMax = 150000;
inline constexpr double kLakhatasiNemSzam = 160000;
inline constexpr double kSzepLimit = 450000;
inline constexpr double kAlapnormaEvi = 1200000;
inline constexpr double kAlapnormaNapok = 253;

}  // namespace ber::contract
