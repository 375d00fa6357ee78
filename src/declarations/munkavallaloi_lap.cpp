/*
 * Builds one person's employee sheet of the 08 declaration for one month. nav08m2_lap fills the
 * sheet's header, then drives MunkavallaloiLapKeszito in a fixed order: personal fields, stored
 * payroll blocks, occasional payments, closing totals. Stored lines are gathered into two sets of
 * sums, one that grows over the whole person and one emptied for each block. A block writes its
 * own lines at once, while the person's totals wait until the end. Fields are appended in the
 * order of the calls, so reordering the calls reorders the sheet.
 */
#include "declarations/munkavallaloi_lap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "common/contracts.hpp"
#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "declarations/szemely_adat.hpp"
#include "declarations/values.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt_sor.hpp"
#include "shell/config_keys.hpp"

namespace ber::declarations {

namespace {

namespace c = contract;
namespace cfg = shell::cfg;

bool kodok_kozt(int kod, std::initializer_list<int> kodok) {
    return std::find(kodok.begin(), kodok.end(), kod) != kodok.end();
}

// A rate stored as a number, whatever its text form ("18.5", "18.50").
bool kulcs(double szazalek, double ertek) { return std::fabs(szazalek - ertek) < 1e-6; }

// Pensioners of types 3, 7 and 8 (old-age and the like): no contribution lines.
bool nyugdijas_3_7_8(int nyug) { return nyug == 3 || nyug == 7 || nyug == 8; }

// The month's sums of one person, over every block and occasional payment,
// in whole forints.
struct SzemelyOsszegek {
    Forint szja_levonas = 0;                  // income tax withheld
    Forint szoc_alap = 0, szoc_ado = 0;       // social contribution tax base and tax
    Forint kulonleges = 0, koltseghanyad = 0;  // pay of cost-ratio employments and its cost share
    // Fed from two sides: cost-ratio payroll lines in sor_gyujtes and occasional payments marked
    // "I" in eseti.
    Forint jov_I = 0, kolts_I = 0;            // independent activity: income, cost
    Forint egyeb = 0;                         // other pay (not independent)
    // Fed by other pay and cafeteria lines of the payroll and by occasional payments marked "N".
    Forint jov_N = 0, kolts_N = 0, f14_N = 0;  // other income, its cost, its cafeteria part
    Forint rendszeres = 0;                    // tax base of regular pay
    Forint u25_I = 0, u30_I = 0, u30_N = 0;   // young people's allowances of occasional payments
    Forint u25 = 0, u30 = 0;                  // young people's allowances of the payroll
    // csaladi_felhasznalt is held as zero or a negative amount; zaro_osszegek tests it for below
    // zero and turns the sign back when writing.
    Forint elso_hazas = 0, csaladi_max = 0, csaladi_felhasznalt = 0;
    bool csaladi_igeny = false;  // claims the family allowance
    Forint szja_alap = 0, fogyatekos = 0, anya2 = 0, anya3 = 0, anya4 = 0;
    Forint ekho15 = 0, ekho_egyeb = 0;
    Forint egyeb_brutto = 0, egyeb_szja = 0, egyeb_eu_alap = 0, egyeb_eu = 0;  // dividends and the like
    Forint kedv_alap = 0;                                                         // social-tax allowance base
};

// What one employment block writes of its own: contributions, the
// simplified contribution, and the social-tax allowance. Kept per block so
// that a second block declares its own figures, not the person's running sum.
struct BlokkOsszegek {
    Forint tb_alap = 0, tb = 0, tb_vissza = 0;
    Forint nyugdij_alap = 0, nyugdij = 0;
    Forint vall_tb_alap = 0, vall_tb = 0;
    bool vissza_jel = false;  // refund mark: family allowance or a negative contribution met
    Forint szoc_alap = 0, szoc_ado = 0;
    Forint kedv_alap = 0, kedv_osszeg = 0;
    // The rate and the code are those of the block's last allowance line with a positive amount,
    // while the sums beside them add up all such lines.
    double kedv_kulcs = 0;
    int kedv_kod = 0;
    Forint alap13 = 0, osszeg13 = 0, alap65 = 0, osszeg65 = 0;
    Forint ekho15 = 0, ekho_egyeb = 0;
};

// The state of one sheet while it is being written. An instance serves one person and one month:
// the person's sums and the line number are not reset. The sheet belongs to the caller and is held
// by reference, as are the run's tables and settings, so they must outlive the instance; the
// person record is a copy, because blokk replaces it.
class MunkavallaloiLapKeszito {
public:
    MunkavallaloiLapKeszito(const BevallasFutas& f, int honap, const SzemelyAdat& szemely, Lap& lap)
        : f_(f), ctx_(f.ctx), ev_(f.ctx.ev()), honap_(honap), sz_(szemely), lap_(lap), mini_ber_(f.mini_ber) {}

    void szemelyes_mezok(const std::string& adojel);
    // One stored block of the person: the accumulators, then its lines.
    void blokk(const store::DbfTable& t, const payroll::Blokk& b);
    void eseti(const occasional::EsetiRekord& e);
    void zaro_osszegek();
    // Totals are due when the last block handled had at least five lines or when an occasional
    // payment was met. With two blocks only the length of the second counts.
    bool zaro_esedekes() const { return utolso_blokk_sorai_ > 4 || eseti_volt_; }

private:
    void sor_gyujtes(const payroll::TaroltSor& s);
    std::string elotag(const char* betuk) const { return std::string(betuk) + ertek::negy_jegy(s_); }
    std::string sorszam3() const { return ertek::negy_jegy(s_).substr(1); }

    const BevallasFutas& f_;
    const shell::EmployerContext& ctx_;
    int ev_, honap_;
    SzemelyAdat sz_;  // the record of the last positioned relationship
    Lap& lap_;
    double mini_ber_ = 0;
    SzemelyOsszegek o_;
    BlokkOsszegek b_;
    // Shared by blocks and occasional payments, so that their field names do not collide. Payments
    // taxed with the public burden return before taking a number.
    int s_ = 0;  // sequence number of the employment lines
    std::size_t utolso_blokk_sorai_ = 0;
    bool eseti_volt_ = false;
    int kozteher_sorok_ = 0;
};

// Runs before the blocks, while sz_ is still the record the caller found; afterwards blokk may
// have switched it to another relationship.
void MunkavallaloiLapKeszito::szemelyes_mezok(const std::string& adojel) {
    const auto& ini = f_.ini;
    const auto& d = sz_.d;
    lap_.mezo("0A0001C001A", ctx_.ceg_adoszam);
    lap_.mezo("0A0001C007A", adojel);
    lap_.mezo("0A0001C008A", d.neme == "F" ? "1" : "2");
    const std::string allamp = trim(d.allamp);
    // An empty nationality is declared as "HU"; a longer text is cut to two characters.
    lap_.mezo("0A0001C009A", allamp.empty() ? "HU" : char_left(allamp, 2));
    const std::string igazolvany = ini.ini_beolvas(cfg::kOstermelo, "igazolványszám");
    if (!igazolvany.empty()) {
        lap_.mezo("0A0001C013A", igazolvany);
        lap_.mezo("0A0001C010A", ctx_.ceg_adoszam);
    }
    // Appended after the person's own tax id, not put in its place: the sheet then carries this
    // identifier twice, and Lap::ertek returns the first.
    if (auto v = ini.ini_beolvas(cfg::kOstermelo, "adójel"); !v.empty()) lap_.mezo("0A0001C007A", v);
    // Characters 3 and 9 are left out, the places of the separators: "12-34567-8" becomes
    // "12345678".
    if (auto v = ini.ini_beolvas(cfg::kOstermelo, "családi gazd."); !v.empty())
        lap_.mezo("0A0001C015A", columns(v, 1, 2) + columns(v, 4, 8) + columns(v, 10, 10));
    lap_.mezo("0A0001C016A", trim(d.titulus));
    lap_.mezo("0A0001C017A", trim(d.nev.csaladi));
    lap_.mezo("0A0001C018A", ertek::utonevek(d.nev));
    // Birth name and mother's name are held in fixed columns, the first part in 1 to 20 and the
    // second in 21 to 40, so they are cut by position and not at a blank.
    lap_.mezo("0A0001C022A", trim(columns(sz_.szul_nev, 1, 20)));
    lap_.mezo("0A0001C023A", trim(columns(sz_.szul_nev, 21, 40)));
    lap_.mezo("0A0001C024A", trim(columns(sz_.anyja, 1, 20)));
    lap_.mezo("0A0001C025A", trim(columns(sz_.anyja, 21, 40)));
    lap_.mezo("0A0001C026A", trim(d.szul_hely));
    lap_.mezo("0A0001C027A", szuletesi_datum(adojel));
    lap_.mezo("0A0001D001A", trim(d.tajszam));
    lap_.mezo("0A0001E001A", ertek::datum(ertek::honap_elso(ev_, honap_)));
    lap_.mezo("0A0001E002A", ertek::datum(ertek::honap_utolso(ev_, honap_)));
    // The employer is declared either as a person, with a tax id and two name parts from the
    // settings, or by the company name. A filled "ev_adójel" decides, and only one of the two sets
    // is written.
    if (auto ev_adojel = ini.ini_beolvas(cfg::kEgyeniVall, "ev_adójel"); !ev_adojel.empty()) {
        lap_.mezo("0A0001C002A", ev_adojel);
        lap_.mezo("0A0001C005A", ini.ini_beolvas(cfg::kEgyeniVall, "név"));
        lap_.mezo("0A0001C006A", ini.ini_beolvas(cfg::kEgyeniVall, "keresztnév"));
    } else {
        lap_.mezo("0A0001C003A", cegnev_szoveg(ctx_.ceg_nev));
    }
}

// The accumulators of one stored line of a block.
void MunkavallaloiLapKeszito::sor_gyujtes(const payroll::TaroltSor& s) {
    namespace f = c::flag;
    const Forint osszeg = s.osszeg();
    const double alap = s.alap();
    // The code and the cost ratio are read from sz_, so blokk has to load the block's relationship
    // before it gathers the lines.
    const int kod = sz_.alkalmaz();
    const double koltseg = sz_.koltseg();
    auto add = [](Forint& v, double x) { v = forint_gyujtes(v, x); };

    if (s.cimke_kezdete(c::kSzjaLevonas)) add(o_.szja_levonas, osszeg);
    if (s.cimke_kezdete(c::kSzocAdoAlap)) {
        add(o_.szoc_alap, osszeg);
        add(b_.szoc_alap, osszeg);
    }
    if (s.cimke_kezdete(c::kSzocHozAdo)) {
        add(o_.szoc_ado, osszeg);
        add(b_.szoc_ado, osszeg);
    }
    // Lines with a zero or negative amount are passed over, so they cannot replace the block's
    // rate and code either. Amounts at 13 and 6.5 percent are also kept apart, because each has a
    // line of its own in the allowance section; other rates enter only the joint sums.
    if (s.cimke_kezdete(c::kSzocHozAdoKedv) && osszeg > 0) {
        add(o_.kedv_alap, alap);
        add(b_.kedv_alap, alap);
        add(b_.kedv_osszeg, osszeg);
        b_.kedv_kulcs = s.szazalek();
        b_.kedv_kod = s.adokod();
        if (kulcs(s.szazalek(), 13)) {
            add(b_.alap13, alap);
            add(b_.osszeg13, osszeg);
        } else if (kulcs(s.szazalek(), 6.5)) {
            add(b_.alap65, alap);
            add(b_.osszeg65, osszeg);
        }
    }

    // The mothers' allowances: the pay they exempt from the income tax.
    const bool anya_sor = starts_with(s.tipus(), c::kTipusSzjaAlap) &&
                          (s.cimke(c::kAnya2) || s.cimke(c::kAnya3) || s.cimke(c::kAnya4));
    // anya_sor guarantees that one of the three labels matches, so the last branch needs no test.
    if (anya_sor) add(s.cimke(c::kAnya2) ? o_.anya2 : s.cimke(c::kAnya3) ? o_.anya3 : o_.anya4, osszeg);

    // Pay that counts into the income tax base, other than the tax credits
    // of young people and mothers and the family and first-marriage
    // allowances.
    const bool minosulo = (s.jelzo(f::SzjaAlap) || s.jelzo(f::Eseti)) && !s.jelzo(f::Cafeteria) &&
                          !s.jelzo(f::Csaladi) && !s.jelzo(f::ElsoHazas) && !s.cimke_kezdete(c::kAlatt25) &&
                          !s.cimke_kezdete("30 év alatti kedv") && !anya_sor;
    if (minosulo) {
        // Codes 30 and 53 come here only when a cost ratio is set. Without one the next branch
        // takes them as other pay, so that such a line is counted in one of the two and not in
        // both.
        if (kod == c::kKodKoltseghanyad || ((kod == 30 || kod == 53) && koltseg != 0)) {
            // Pay of a cost-ratio employment and the cost share of it.
            const double resz = Rnd(static_cast<double>(osszeg) / 100 * koltseg);
            add(o_.kulonleges, osszeg);
            add(o_.koltseghanyad, resz);
            add(o_.jov_I, osszeg);
            add(o_.kolts_I, resz);
        }
        if (kod == 35 || ((kod == 30 || kod == 53) && koltseg == 0)) {
            add(o_.egyeb, osszeg);
            add(o_.jov_N, osszeg);
        }
        // Regular pay is what remains after the listed codes; 30, 35 and 53 have already gone into
        // the sums above.
        if (!kodok_kozt(kod, {41, 30, 35, 53, 120})) add(o_.rendszeres, osszeg);
    }
    // Cafeteria lines are barred from minosulo, so that one under code 35 is not added to other
    // pay twice.
    if (s.jelzo(f::Cafeteria)) {
        add(o_.egyeb, osszeg);
        add(o_.jov_N, osszeg);
        add(o_.f14_N, osszeg);
    }

    // The young people's allowances as amounts: the payroll stores the
    // under-25 line as a reduction (negative) and the under-30 line as the
    // base it frees (positive).
    if (s.cimke_kezdete(c::kAlatt25)) add(o_.u25, static_cast<double>(std::llabs(osszeg)));
    if (s.cimke_kezdete(c::kAlatt30) && s.jelzo(f::SzjaAlap)) add(o_.u30, static_cast<double>(std::llabs(osszeg)));
    // The sign is turned here and for the family maximum below: a stored -5 000 adds 5 000.
    // zaro_osszegek writes these two sums only when they come out above zero.
    if (s.jelzo(f::ElsoHazas)) add(o_.elso_hazas, -static_cast<double>(osszeg));
    if (s.cimke_kezdete(c::kCsaladiMax)) add(o_.csaladi_max, -static_cast<double>(osszeg));
    if (s.jelzo(f::SzjaAlap) && s.jelzo(f::Csaladi)) {
        // The sum goes down whatever the sign of the line: 30 000 and -30 000 both add -30 000.
        // The claim is noted separately, so it holds even when the amount is zero.
        add(o_.csaladi_felhasznalt, -static_cast<double>(std::llabs(osszeg)));
        o_.csaladi_igeny = true;
    }
    if (s.cimke_kezdete(c::kSzjaSzamitasiAlap)) add(o_.szja_alap, s.szamitott());
    if (s.jelzo(f::SulyosFogyatekos)) add(o_.fogyatekos, -static_cast<double>(osszeg));
    // Only the base is gathered. blokk works the contribution out from it again, with different
    // shares for the 15 percent base and for the rest.
    if (s.cimke_kezdete(c::kEkho)) {
        if (kulcs(s.szazalek(), 15)) {
            add(o_.ekho15, alap);
            add(b_.ekho15, alap);
        } else {
            add(o_.ekho_egyeb, alap);
            add(b_.ekho_egyeb, alap);
        }
    }

    // The block's contributions. A negative TB line (the family allowance
    // set against the contribution) is a refund; only the contribution line
    // itself gives the base.
    if (s.cimke_kezdete(c::kTbJarulek) && kulcs(s.szazalek(), 18.5)) {
        if (osszeg < 0) {
            b_.tb_vissza = -osszeg;
            b_.vissza_jel = true;
        } else if (s.cimke(c::kTbJarulek)) {
            // A contribution line without a base of its own takes the block's social tax base
            // gathered so far, which works only if that line is stored before this one.
            b_.tb_alap = alap != 0 ? rnd_forint(alap) : b_.szoc_alap;
            b_.tb = osszeg;
        }
    }
    if (s.cimke_kezdete(c::kNyugdijJarulek) && kulcs(s.szazalek(), 10)) {
        if (osszeg < 0) {
            b_.vissza_jel = true;
        } else {
            b_.nyugdij_alap = rnd_forint(alap);
            b_.nyugdij = osszeg;
        }
    }
    if (s.cimke_kezdete(c::kVallTbJarulek)) {
        // The allowance base gathered so far in the block is added to the line's own base: 300 000
        // and 100 000 give 400 000. Allowance lines stored after this one would not be included.
        b_.vall_tb_alap = rnd_forint(alap + static_cast<double>(b_.kedv_alap));
        b_.vall_tb = osszeg;
    }
    if (s.jelzo(f::Csaladi)) b_.vissza_jel = true;
}

// Gathers all lines of the block first and writes afterwards, because the refund mark, the
// contribution lines and the allowance section need finished sums. The caller must pass a block
// with at least two rows, as nav08m2_lap does.
void MunkavallaloiLapKeszito::blokk(const store::DbfTable& t, const payroll::Blokk& b) {
    ++s_;
    // The block's own relationship; when its record is missing the previous
    // relationship's data stand in. The block's figures are its own either
    // way, never carried over from the block before.
    const int sorsz = b.sorsz > 0 ? b.sorsz : 1;
    // A block stored without a relationship number is looked up as the first relationship.
    if (auto r = f_.szemely(b.adojel, sorsz)) sz_ = szemely_adat(*f_.szemely_tabla, *r);
    b_ = BlokkOsszegek{};
    const auto sorok = payroll::blokk_sorai(t, b);
    utolso_blokk_sorai_ = sorok.size();
    for (const auto& s : sorok) sor_gyujtes(s);

    const int nyug = sz_.nyug_tip(), kod = sz_.alkalmaz();
    const double munkaido = sz_.munkaido();
    const auto& d = sz_.d;
    const std::string D1 = ertek::honap_napja(ev_, honap_, b.F), D2 = ertek::honap_napja(ev_, honap_, b.L);
    const std::string belepes = d.belepes ? ertek::datum_rovid(*d.belepes) : std::string();
    const std::string F = elotag("0F");
    // The sections 0F, 0I, 0J and 0K open with the same six fields, so each calls this with its
    // own prefix before writing its lines.
    auto fejlec = [&](const std::string& p) {
        lap_.mezo(p + "C001A", D1);
        lap_.mezo(p + "C002A", D2);
        lap_.mezo(p + "C003A", std::to_string(nyug));
        lap_.mezo(p + "C004A", std::to_string(kod));
        lap_.mezo(p + "C005A", belepes);
        lap_.mezo(p + "C006A", sorszam3());
    };

    // Employment lines.
    fejlec(F);
    lap_.mezo(F + "D0520AA", trim(d.feor));
    lap_.mezo(F + "D0520BA", D1);
    lap_.mezo(F + "D0520CA", D2);
    if (nyugdijas_3_7_8(nyug)) lap_.mezo(F + "C008A", "X");
    // These codes switch off the lines guarded by !kulon below: weekly hours, the general
    // minimum-wage test and the leaving date.
    const bool kulon = kodok_kozt(kod, {30, 35, 53, 50, 120});
    const std::string heti = forint_szoveg(rnd_forint(munkaido));
    // Weekly hours land on one of two lines: 20 goes to D0523, 40 to D0524. Zero hours are treated
    // like full time and go to D0524 as well.
    if (!kulon && munkaido > 0 && munkaido < 40) {
        lap_.mezo(F + "D0523AA", heti);
        lap_.mezo(F + "D0523BA", D1);
        lap_.mezo(F + "D0523CA", D2);
    }
    if (!kulon && kod != c::kKodKoltseghanyad && (munkaido == 0 || munkaido >= 40)) {
        lap_.mezo(F + "D0524AA", heti);
        lap_.mezo(F + "D0524BA", D1);
        lap_.mezo(F + "D0524CA", D2);
    }
    if (!kulon && kod != c::kKodKoltseghanyad && kod != c::kKodNyugdijas91) {
        // Pay below the minimum wage. The stored monthly wage is 0 for an
        // hourly-paid employee, whose monthly equivalent is the hourly rate
        // (third row) times the month's hours (first row).
        double havi = sorok.size() > 1 ? static_cast<double>(sorok[1].osszeg()) : 0.0;
        if (havi == 0 && sorok.size() > 2) {
            const double oraber = payroll::tarolt_szam(t, sorok[2].rekord(), "osszeg");
            if (oraber > 0) havi = oraber * sorok[0].orak();
        }
        lap_.mezo(F + "D0540BA", havi < mini_ber_ ? "I" : "N");
    }
    // Written only when the leaving date falls in the declared month; pension types 7 and 8 get no
    // such line.
    if (!kulon && nyug != 7 && nyug != 8 && d.kilepes && d.kilepes->year == ev_ && d.kilepes->month == honap_)
        lap_.mezo(F + "D0541BA", ertek::datum(*d.kilepes));
    // Here the pay is compared after its cost share is taken off: 200 000 with a share of 20 000
    // is tested as 180 000.
    if (kod == c::kKodKoltseghanyad)
        lap_.mezo(F + "D0540BA", static_cast<double>(o_.kulonleges - o_.koltseghanyad) < mini_ber_ ? "I" : "N");
    if (kod == c::kKodTanulo) lap_.mezo(F + "D0540BA", "N");

    // Absences without pay, from the time-wage line on: only the
    // authority's own (positive) codes; the payroll's negative codes (paid
    // holidays, the working-time frame balance, training time, absence fee)
    // are not absences to declare. Each block writes under its own number.
    int n = 0;
    for (std::size_t k = 5; k < sorok.size(); ++k) {
        const auto i = sorok[k].idoszak();
        if (i.kod.empty() || sorok[k].osszeg() != 0 || number_or_zero(i.kod) <= 0) continue;
        // The counter is raised before the test, so the fourteenth absence ends the loop. Field
        // numbers run from D0526 for the first absence to D0538 for the thirteenth.
        if (++n > 13) break;
        const std::string p = F + "D05" + std::to_string(25 + n);
        lap_.mezo(p + "AA", i.kod);
        lap_.mezo(p + "BA", ertek::honap_napja(ev_, honap_, i.tol));
        lap_.mezo(p + "CA", ertek::honap_napja(ev_, honap_, i.ig));
    }

    // Social security lines.
    if (!nyugdijas_3_7_8(nyug)) {
        const std::string I = elotag("0I");
        fejlec(I);
        lap_.mezo(I + "C007A", b_.tb_vissza >= 1 ? "I" : "N");
        if (b_.nyugdij_alap != 0 || b_.nyugdij != 0) {
            lap_.mezo(I + "D0616CA", ertek::ft(b_.nyugdij_alap));
            lap_.mezo(I + "D0619CA", ertek::ft(b_.nyugdij));
        }
        if (b_.vissza_jel && b_.tb_vissza > 0) lap_.mezo(I + "D0630CA", ertek::ft(b_.tb_vissza));
        // These four lines are written even when their sums are zero, unlike the pension and
        // refund lines, which need an amount.
        if (kod != c::kKodNyugdijas91) {
            lap_.mezo(I + "D0626CA", ertek::ft(b_.tb_alap));
            lap_.mezo(I + "D0629CA", ertek::ft(b_.tb));
            lap_.mezo(I + "D0640CA", ertek::ft(b_.vall_tb_alap));
            lap_.mezo(I + "D0643CA", ertek::ft(b_.vall_tb));
        }
        if (b_.tb_vissza > 0) {
            lap_.mezo(I + "D0620CA", ertek::ft(rnd_forint(static_cast<double>(b_.tb_vissza) / 15 * 100)));
            lap_.mezo(I + "D0621CA", ertek::ft(b_.tb_vissza));
            lap_.mezo(I + "D0623CA", ertek::ft(b_.tb_vissza));
        }
    }

    // Simplified contribution (EKHO).
    if (b_.ekho15 > 0 || b_.ekho_egyeb > 0) {
        const std::string J = elotag("0J");
        fejlec(J);
        lap_.mezo(J + "C007A", sz_.ekho);
        // The 15 percent is declared in two parts, each rounded for itself: a base of 200 000
        // gives 19 000 at 9.5 percent and 11 000 at 5.5 percent, together 30 000.
        if (b_.ekho15 > 0) {
            lap_.mezo(J + "D0653AA", ertek::ft(b_.ekho15));
            lap_.mezo(J + "D0654CA", ertek::ft(rnd_forint(static_cast<double>(b_.ekho15) / 100 * 9.5)));
            lap_.mezo(J + "D0655CA", ertek::ft(rnd_forint(static_cast<double>(b_.ekho15) / 100 * 5.5)));
        }
        // For the base at other rates only the 9.5 percent part is written.
        if (b_.ekho_egyeb > 0) {
            lap_.mezo(J + "D0652AA", ertek::ft(b_.ekho_egyeb));
            lap_.mezo(J + "D0652CA", ertek::ft(rnd_forint(static_cast<double>(b_.ekho_egyeb) / 100 * 9.5)));
        }
    }

    // Social contribution tax allowance.
    if (b_.kedv_alap > 0 && b_.kedv_kod != 0) {
        const std::string K = elotag("0K");
        fejlec(K);
        lap_.mezo(K + "C007A", ertek::ket_jegy(b_.kedv_kod));
        // The code picks the layout: 6, 9 and 10 use the E lines, which begin with the allowance's
        // stored date; the other codes use the D lines, which begin with the block's days.
        if (!kodok_kozt(b_.kedv_kod, {6, 9, 10})) {
            lap_.mezo(K + "D0672AA", D1);
            lap_.mezo(K + "D0672CA", D2);
            lap_.mezo(K + "D0673AA", ertek::ft(b_.szoc_alap));
            lap_.mezo(K + "D0673CA", ertek::ft(b_.szoc_ado));
            if (b_.alap13 != 0) {
                lap_.mezo(K + "D0674AA", ertek::ft(b_.alap13));
                lap_.mezo(K + "D0674CA", ertek::ft(b_.osszeg13));
            }
            if (b_.alap65 != 0) {
                lap_.mezo(K + "D0675AA", ertek::ft(b_.alap65));
                lap_.mezo(K + "D0675CA", ertek::ft(b_.osszeg65));
                lap_.mezo(K + "D0677CA", ertek::ft(b_.osszeg65));
            }
            // The tax on the part of the base that has no allowance: 500 000 less 300 000 leaves
            // 200 000, and 13 percent of that is 26 000.
            lap_.mezo(K + "D0678CA",
                      ertek::ft(rnd_forint(static_cast<double>(b_.szoc_alap - b_.kedv_alap) / 100 * 13)));
        } else {
            // Capped at the tax itself, so that the remainder written below cannot fall under
            // zero: an allowance of 50 000 against a tax of 39 000 counts as 39 000 and leaves 0.
            const Forint kedv = std::min(b_.kedv_osszeg, b_.szoc_ado);
            lap_.mezo(K + "E0690AA", d.kedv_erv ? ertek::datum(*d.kedv_erv) : std::string());
            lap_.mezo(K + "E0690CA", D2);
            lap_.mezo(K + "E0691AA", ertek::ft(b_.szoc_alap));
            lap_.mezo(K + "E0691CA", ertek::ft(b_.szoc_ado));
            if (kulcs(b_.kedv_kulcs, 9.75)) {
                lap_.mezo(K + "E0693AA", ertek::ft(b_.kedv_alap));
                lap_.mezo(K + "E0693CA", ertek::ft(kedv));
                lap_.mezo(K + "E0695CA", ertek::ft(b_.szoc_ado - kedv));
            } else if (kulcs(b_.kedv_kulcs, 3.25)) {
                lap_.mezo(K + "E0695CA", ertek::ft(b_.szoc_ado - kedv));
            }
        }
    }
}

// Handles one occasional payment. One with a public burden gets a single line in section 0L and
// touches none of the sums; the others add to the person's sums and write an employment section of
// their own.
void MunkavallaloiLapKeszito::eseti(const occasional::EsetiRekord& e) {
    // Set before the early return, so that the closing totals are written after a public-burden
    // payment too.
    eseti_volt_ = true;
    const std::string kezd = e.kezd ? ertek::datum(*e.kezd) : std::string();
    const std::string veg = e.veg ? ertek::datum(*e.veg) : std::string();
    const int nyug = int_or_zero(number_or_zero(e.nyug_tip));

    if (e.kozteher > 0) {
        // Simplified employment taxed with the public burden: one line each.
        if (++kozteher_sorok_ == 1) lap_.mezo("0L0001C001A", std::to_string(sz_.nyug_tip()));
        // The section takes sixteen lines, numbered 0 to 15 in the field name; further payments
        // are counted but not written.
        if (kozteher_sorok_ > 16) return;
        const std::string p = "0L0001D07" + ertek::ket_jegy(kozteher_sorok_ - 1);
        lap_.mezo(p + "AA", e.e_tipus);
        lap_.mezo(p + "BA", e.kezd ? ertek::ho_nap(*e.kezd) : std::string());
        lap_.mezo(p + "CA", e.veg ? ertek::ho_nap(*e.veg) : std::string());
        lap_.mezo(p + "EA", ertek::ft(e.netto));
        lap_.mezo(p + "GA", starts_with(e.feor, "9") ? "N" : "I");
        return;
    }

    ++s_;
    auto add = [](Forint& v, double x) { v = forint_gyujtes(v, x); };
    const double brutto = static_cast<double>(e.brutto);
    // Kinds "I" and "N" share the tax and base sums. Kind "O" keeps its tax in a sum of its own,
    // and its base counts only when a health contribution was paid.
    if (e.onallo == "I" || e.onallo == "N") {
        add(o_.szja_levonas, static_cast<double>(e.szja));
        add(o_.szoc_alap, static_cast<double>(e.tbalap));
    }
    if (e.onallo == "I") {
        add(o_.jov_I, brutto);
        // The cost is what the tax base leaves of the gross: 100 000 with a base of 90 000 gives
        // 10 000.
        add(o_.kolts_I, brutto - static_cast<double>(e.adoalap));
        add(o_.u25_I, static_cast<double>(e.kedv_25));
        add(o_.u30_I, static_cast<double>(e.kedv_30));
    } else if (e.onallo == "N") {
        add(o_.jov_N, brutto);
        add(o_.kolts_N, brutto - static_cast<double>(e.adoalap));
        add(o_.f14_N, static_cast<double>(e.kedv_25));
        add(o_.u30_N, static_cast<double>(e.kedv_30));
    } else if (e.onallo == "O") {
        add(o_.egyeb_brutto, brutto);
        add(o_.egyeb_szja, static_cast<double>(e.szja));
        if (e.eu_jar != 0) {
            add(o_.szoc_alap, static_cast<double>(e.tbalap));
            add(o_.egyeb_eu_alap, static_cast<double>(e.tbalap));
            add(o_.egyeb_eu, static_cast<double>(e.eu_jar));
        }
    }
    // Runs for every kind, so the health contribution of an "O" payment is in this sum as well as
    // in egyeb_eu.
    add(o_.szoc_ado, static_cast<double>(e.szoc_hoz + e.eu_jar));

    const std::string F = elotag("0F");
    auto fejlec = [&](const std::string& p) {
        lap_.mezo(p + "C001A", kezd);
        lap_.mezo(p + "C002A", veg);
        lap_.mezo(p + "C003A", std::to_string(nyug));
        // The payment is declared under code 41, whatever employment code the person's record
        // holds.
        lap_.mezo(p + "C004A", "41");
        lap_.mezo(p + "C005A", e.kezd ? ertek::datum_rovid(*e.kezd) : std::string());
        lap_.mezo(p + "C006A", sorszam3());
    };
    fejlec(F);
    if (nyug != 7 && nyug != 8) {
        // Below the minimum wage for the contract's days: a third of the
        // daily minimum wage per day, plus ten forints.
        const long napok = e.kezd && e.veg ? e.veg->serial() - e.kezd->serial() + 1 : 0;
        const double X = Rnd(static_cast<double>(napok) * (mini_ber_ / 30) / 3 + 10);
        lap_.mezo(F + "D0540BA", X < brutto ? "I" : "N");
    } else {
        lap_.mezo(F + "C008A", "X");
        lap_.mezo(F + "D0540BA", "N");
    }
    lap_.mezo(F + "D0520AA", e.efeor);
    lap_.mezo(F + "D0520BA", kezd);
    lap_.mezo(F + "D0520CA", veg);
    const std::string I = elotag("0I");
    if (e.nyugdij != 0) {
        // The base is worked back from the 10 percent contribution: 8 000 gives 80 000.
        lap_.mezo(I + "D0617CA", ertek::ft(e.nyugdij * 10));
        lap_.mezo(I + "D0619CA", ertek::ft(e.nyugdij));
    }
    if (e.tbjar != 0) {
        lap_.mezo(I + "D0626CA", ertek::ft(e.tbalap));
        lap_.mezo(I + "D0629CA", ertek::ft(e.tbjar));
    }
    if (e.nyugdij != 0 || e.tbjar != 0) {
        fejlec(I);
        lap_.mezo(I + "C007A", "N");
    }
}

// Writes the person's totals over all blocks and payments. The code and the personal data used
// here are those of the relationship loaded last, while the sums cover the whole month.
void MunkavallaloiLapKeszito::zaro_osszegek() {
    const int kod = sz_.alkalmaz();
    const auto& d = sz_.d;
    const std::string B = "0B0001";
    const bool anya = o_.anya2 != 0 || o_.anya3 != 0 || o_.anya4 != 0;

    if (!kodok_kozt(kod, {30, 34, 35, 37, 39, 41, 53, 65})) {
        if (sz_.szjament == "2" || sz_.szjament == "4") lap_.mezo(B + "C00535A", std::to_string(sz_.eltartott));
        for (const Forint a : {o_.anya2, o_.anya3, o_.anya4}) {
            if (a == 0) continue;
            // Other pay is taken off because it is declared on line D0304 through jov_N: 400 000
            // with 50 000 of other pay is written as 350 000.
            lap_.mezo(B + "D0300DA", ertek::ft(a - o_.egyeb));
            lap_.mezo(B + "D0300EA", ertek::ft(a - o_.egyeb));
        }
        // Without a mothers' allowance the same field carries the regular pay less the base of the
        // 15 percent simplified contribution.
        if (!anya) lap_.mezo(B + "D0300DA", ertek::ft(o_.rendszeres - o_.ekho15));
    }
    if (o_.u25 != 0) lap_.mezo(B + "D0300FA", ertek::ft(o_.u25));
    if (o_.u30 != 0) lap_.mezo(B + "D0300GA", ertek::ft(o_.u30));

    if (o_.jov_I > 0) {
        // The same figures go on both lines, column by column: BA on both lines first, then CA on
        // both, and so on.
        for (const char* sor : {"D0306", "D0311"}) lap_.mezo(B + sor + "BA", ertek::ft(o_.jov_I));
        for (const char* sor : {"D0306", "D0311"}) lap_.mezo(B + sor + "CA", ertek::ft(o_.kolts_I));
        if (anya)
            for (const char* sor : {"D0306", "D0311"}) lap_.mezo(B + sor + "EA", ertek::ft(o_.jov_I - o_.kolts_I));
        if (o_.u25_I != 0)
            for (const char* sor : {"D0306", "D0311"}) lap_.mezo(B + sor + "FA", ertek::ft(o_.u25_I));
        if (o_.u30_I != 0)
            for (const char* sor : {"D0306", "D0311"}) lap_.mezo(B + sor + "GA", ertek::ft(o_.u30_I));
        // The cost share: none, the flat 10 %, or another ratio.
        lap_.mezo(B + "D0306AA", o_.koltseghanyad == 0                                              ? "0"
                                 : o_.koltseghanyad == rnd_forint(static_cast<double>(o_.kulonleges) / 10) ? "1"
                                                                                                           : "3");
    }
    if (o_.jov_N > 0) {
        // One net figure, income less cost: 80 000 with a cost of 8 000 is written as 72 000.
        lap_.mezo(B + "D0304DA", ertek::ft(o_.jov_N - o_.kolts_N));
        if (anya) lap_.mezo(B + "D0304EA", ertek::ft(o_.jov_N - o_.kolts_N));
        if (o_.f14_N != 0) lap_.mezo(B + "D0304FA", ertek::ft(o_.f14_N));
        if (o_.u30_N != 0) lap_.mezo(B + "D0304GA", ertek::ft(o_.u30_N));
    }

    // Both tax lines are written even when nothing was withheld.
    lap_.mezo("0C0001D0330BA", ertek::ft(o_.szja_levonas));
    lap_.mezo("0C0001D0331BA", ertek::ft(o_.szja_levonas));
    if (o_.elso_hazas > 0) {
        lap_.mezo("0C0001C0321AA", ertek::ft(o_.elso_hazas));
        lap_.mezo("0C0001C0321BA", ertek::ft(o_.elso_hazas));
        lap_.mezo("0C0001E0338AA", trim(d.tars_ado));
        lap_.mezo("0C0001E0338BA", trim(d.tars_nev));
    }
    if (o_.csaladi_max > 0) lap_.mezo("0C0001C0322AA", ertek::ft(o_.csaladi_max));
    // The sum is negative by construction, so -30 000 is written as 30 000.
    if (o_.csaladi_felhasznalt < 0) lap_.mezo("0C0001C0322BA", ertek::ft(-o_.csaladi_felhasznalt));
    Forint fogyatekos = o_.fogyatekos;
    if (!anya && o_.szja_alap < o_.csaladi_felhasznalt) fogyatekos += o_.szja_alap;
    if (fogyatekos > 0) lap_.mezo("0C0001C0320BA", ertek::ft(std::min(o_.rendszeres - o_.ekho15, fogyatekos)));

    if (o_.csaladi_igeny) {
        // With "R" the mark is "2" and the partner's tax id and name follow; any other value gives
        // "1" alone.
        if (trim(d.csaladi) == "R") {
            lap_.mezo("0D0001C0345AA", "2");
            lap_.mezo("0D0001C0346AA", trim(d.tars_ado));
            lap_.mezo("0D0001C0346BA", trim(d.tars_nev));
        } else {
            lap_.mezo("0D0001C0345AA", "1");
        }
    }

    // With an allowance base the person's total lines are left out here, and only the other-income
    // lines can follow. Both cases need a social tax sum other than zero.
    if ((o_.kedv_alap == 0 || o_.egyeb_brutto != 0) && o_.szoc_ado != 0) {
        if (o_.kedv_alap == 0) {
            lap_.mezo("0E0001E0385CA", ertek::ft(o_.szoc_alap));
            lap_.mezo("0E0001E0386CA", ertek::ft(o_.szoc_ado));
        }
        if (o_.egyeb_brutto != 0) {
            lap_.mezo("0E0001D0364BA", ertek::ft(o_.egyeb_brutto));
            lap_.mezo("0E0001D0364DA", ertek::ft(o_.egyeb_szja));
            lap_.mezo("0E0001D0364EA", ertek::ft(o_.egyeb_szja));
        }
        if (o_.egyeb_eu_alap != 0) {
            lap_.mezo("0E0001E0385AA", ertek::ft(o_.egyeb_eu_alap));
            lap_.mezo("0E0001E0386DA", ertek::ft(o_.egyeb_eu));
        }
    }

    // Dependants, four to a page, when the first relationship counts any.
    const store::DbfTable* gyerekek = f_.gyerekek;
    // This return and the one below leave the whole method, so a total added after the dependants
    // would be missed for people without any.
    if (!gyerekek) return;
    // Asks the first relationship, not the one in sz_, which may belong to a later block.
    const auto elso = f_.szemely(d.adojel, 1);
    if (!elso || int_or_zero(f_.szemely_tabla->number(*elso, "eltartott")) <= 0) return;
    int hely = 0;
    for (const auto r : f_.eltartottak(d.adojel)) {
        // The sixth dependant has hely 5: page 5 / 4 + 1 = 2, slot 5 % 4 = 1.
        const int oldal = hely / 4 + 1, rekesz = hely % 4;
        ++hely;
        const std::string p = "0D" + ertek::negy_jegy(oldal) + "D035" + std::to_string(rekesz);
        const std::string jogosult = trim(gyerekek->text(r, "jogosult"));
        const std::string minoseg = trim(gyerekek->text(r, "minoseg"));
        const std::string kedvezmeny = trim(gyerekek->text(r, "kedvezmeny"));
        const std::string kedv30 = trim(gyerekek->text(r, "kedv_30"));
        // A dependant marked "b" is written without tax id and name but still uses up a slot.
        if (jogosult != "b") {
            lap_.mezo(p + "BA", trim(gyerekek->text(r, "adojel")));
            lap_.mezo(p + "CA", trim(gyerekek->text(r, "nev")));
        }
        if (!jogosult.empty() && minoseg != "2") lap_.mezo(p + "EA", jogosult);
        // Codes outside 0 to 8 and texts that are not whole numbers are left out without a
        // message.
        if (kedvezmeny != "2" && is_integer_text(minoseg)) {
            const int m = int_or_zero(number_or_zero(minoseg));
            if (m >= 0 && m < 9) lap_.mezo(p + "DA", std::to_string(m));
        }
        if (!kedvezmeny.empty() && kedvezmeny != "0") lap_.mezo(p + "AA", kedvezmeny);
        // Birthplace and birth date are written only for this value, which in turn gets no DA
        // field.
        if (kedvezmeny == "2") {
            lap_.mezo(p + "FA", trim(gyerekek->text(r, "szul_hely")));
            if (const auto sd = gyerekek->date(r, "szul_datum")) lap_.mezo(p + "GA", ertek::datum(*sd));
        }
        if (is_integer_text(kedv30)) {
            const int k = int_or_zero(number_or_zero(kedv30));
            if (k > 0 && k < 9) lap_.mezo(p + "IA", std::to_string(k));
        }
    }
}

}  // namespace

// Returns nullopt before any part of the sheet exists when lap_szemelye has refused and reported
// the person. Otherwise a sheet is returned even if the month holds neither a block nor a payment;
// it then carries the personal fields only.
std::optional<Lap> nav08m2_lap(BevallasFutas& f, int honap, const HonapSzemely& szemely, Messenger& msg) {
    const auto talalt = lap_szemelye(f, szemely, msg);
    if (!talalt) return std::nullopt;
    const SzemelyAdat& sz = *talalt;
    const std::string adojel = trim(szemely.adojel);
    const int ev = f.ctx.ev();

    Lap lap;
    lap.info = LapInfo(kUrlap08Dolgozo);
    lap.info.adozo = f.adozo;
    lap.info.munkavallalo = LapMunkavallalo{ertek::osszefuz({sz.d.titulus, sz.d.nev.csaladi, sz.d.nev.utonev1,
                                                          sz.d.nev.utonev2}),
                                         adojel};
    lap.info.tol = ertek::honap_elso(ev, honap);
    lap.info.ig = ertek::honap_utolso(ev, honap);
    lap.info.megjegyzes = ertek::teljes_nev(sz.d.nev);

    // Writes into `lap` through a reference, so the finished sheet is in `lap` itself when the
    // calls are done.
    MunkavallaloiLapKeszito k(f, honap, sz, lap);
    k.szemelyes_mezok(adojel);
    if (const auto* blokkok = f.tarolt.blokkjai(ev, honap)) {
        const store::DbfTable& t = f.ctx.data->table(payroll::honap_fajl(ev, honap));
        // The month's list names a person once, but here every block of that tax id is written.
        // Blocks with fewer than two rows are passed over, as in honap_szemelyek.
        for (const auto& b : *blokkok)
            if (b.adojel == adojel && b.rekordok.size() >= 2) k.blokk(t, b);
    }
    // Payments follow the blocks, so their line numbers continue where the blocks' numbers ended.
    for (const auto& e : f.eseti(lap.info.tol, lap.info.ig, adojel)) k.eseti(e);
    if (k.zaro_esedekes()) k.zaro_osszegek();
    return lap;
}

}  // namespace ber::declarations
