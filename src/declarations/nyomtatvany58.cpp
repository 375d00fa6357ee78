/*
 * Builds the 58 declaration sheet of one person from the payroll blocks stored for a month, or for
 * a quarter when the person is a flat-rate taxpayer. The exported function at the end finds the
 * person, gathers the month's lines, decides between no sheet, a monthly one and a quarterly one,
 * and then has the builder class fill the sheet's coded fields. Personal fields go in first, the
 * figures after. The builder writes into a sheet owned by the exported function, and both paths
 * recognise stored lines by their labels and flags.
 */
#include "declarations/nyomtatvany58.hpp"

#include <cmath>
#include <cstdlib>

#include "common/contracts.hpp"
#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "declarations/szemely_adat.hpp"
#include "declarations/values.hpp"
#include "payroll/tarolt_sor.hpp"
#include "shell/config_keys.hpp"

namespace ber::declarations {

namespace {

namespace c = contract;
namespace cfg = shell::cfg;

// These texts must agree with the labels of the stored payroll lines, accents included; a changed
// letter makes the matching fields silently lose their amounts. The first is compared through
// cimke, the others through cimke_kezdete, which is why they stop in mid-word.
constexpr const char* kSzep58TbJarulek = "TB járulék";
constexpr const char* k58Atalany = "Figyelembe vett átalány";
constexpr const char* k58FigyelembeVettAt = "Figyelembe vett át";
constexpr const char* k58AtalanyAlap = "Átalány SZJA alap (csökkentett";
constexpr const char* k58Alatt30 = "30 év alatti kedv";

bool kulcs58(double szazalek, double ertek) { return std::fabs(szazalek - ertek) < 1e-6; }

// The lines of the person's blocks in one stored month, from each block's
// tax-id line on, and the block data the declaration takes from the first.
struct Honap58 {
    bool van = false;        // the person has a block in the month
    int F = 0, L = 0;        // first and last day of the first block
    int nyug_tip = 0;        // the pensioner type stored in the first block (fourth line)
    std::vector<payroll::TaroltSor> sorok;
};

// Walks the month's blocks and joins the lines of those with this tax id, so a person with two
// blocks gets one list. A month without stored blocks, or without this person, comes back with van
// false and no lines. The tax id is compared as it stands, so the caller passes it trimmed.
Honap58 honap58(BevallasFutas& f, int ev, int honap, const std::string& adojel) {
    Honap58 h;
    const auto* blokkok = f.tarolt.blokkjai(ev, honap);
    if (!blokkok) return h;
    const store::DbfTable& t = f.ctx.data->table(payroll::honap_fajl(ev, honap));
    for (const auto& b : *blokkok) {
        if (b.adojel != adojel || b.rekordok.size() < 2) continue;
        const auto sorok = payroll::blokk_sorai(t, b);
        if (!h.van) {
            h.van = true;
            h.F = b.F;
            h.L = b.L;
            // A first block of three lines or fewer leaves the type at 0, which is not among the
            // types the exporter turns away.
            if (sorok.size() > 3) h.nyug_tip = int_or_zero(sorok[3].napok());
        }
        // The line before the tax-id line is dropped from each block: blocks of 5 and 4 lines give
        // 4 + 3 = 7 lines here.
        h.sorok.insert(h.sorok.end(), sorok.begin() + 1, sorok.end());
    }
    return h;
}

// The allowances a month's lines carry.
struct Kedvezmenyek58 {
    // Zero means that the month has no such allowance. u25 and u30 are never negative, while
    // csaladi_max keeps its stored sign, and havi relies on that.
    Forint u25 = 0, u30 = 0, anya = 0, csaladi_max = 0, atalany_bevetel = 0;
};

// Flat-rate income is summed over the matching lines; for the other amounts the last matching line
// counts.
Kedvezmenyek58 kedvezmenyek58(const std::vector<payroll::TaroltSor>& sorok) {
    Kedvezmenyek58 k;
    for (const auto& s : sorok) {
        // Amounts: the under-25 line is stored as a reduction (negative),
        // the under-30 line as the base it frees (positive).
        if (s.cimke(c::kAlatt25)) k.u25 = std::llabs(s.osszeg());
        if (s.cimke_kezdete(k58Alatt30)) k.u30 = std::llabs(s.osszeg());
        // The label alone does not decide here: the line must also be of the tax base type.
        if ((s.cimke(c::kAnya2) || s.cimke(c::kAnya3) || s.cimke(c::kAnya4)) && s.tipus() == c::kTipusSzjaAlap)
            k.anya = s.osszeg();
        if (s.cimke_kezdete(c::kCsaladiMax)) k.csaladi_max = s.osszeg();
        if (s.cimke_kezdete(k58Atalany)) k.atalany_bevetel += s.osszeg();
    }
    return k;
}

// Fills one sheet: szemelyes_mezok first, then either havi or negyedeves, never both. It keeps
// references to the run, the person and the sheet, so these must outlive it.
class Nyomtatvany58Keszito {
public:
    Nyomtatvany58Keszito(BevallasFutas& f, int honap, const SzemelyAdat& sz, const std::string& adojel, Lap& lap)
        : f_(f), ev_(f.ctx.ev()), honap_(honap), sz_(sz), adojel_(adojel), lap_(lap) {}

    void szemelyes_mezok();
    void havi(const Honap58& h);
    void negyedeves();

private:
    std::string nap(int honap, int nap) const { return ertek::honap_napja(ev_, honap, nap); }
    bool no() const { return sz_.d.neme == "N"; }

    BevallasFutas& f_;
    int ev_, honap_;
    const SzemelyAdat& sz_;
    std::string adojel_;
    Lap& lap_;
};

void Nyomtatvany58Keszito::szemelyes_mezok() {
    const auto& ini = f_.ini;
    const auto& d = sz_.d;
    // The stored tax number may contain hyphens, which the field must not: 12345678-1-42 becomes
    // 12345678142.
    std::string adoszam = ini.ini_beolvas(cfg::kEgyeniVall, cfg::kEvAdoszam);
    std::erase(adoszam, '-');
    lap_.mezo("0A0001C001A", adoszam);
    lap_.mezo("0A0001C002A", adojel_);
    lap_.mezo("0A0001C005A", trim(d.titulus));
    lap_.mezo("0A0001C006A", trim(d.nev.csaladi));
    lap_.mezo("0A0001C007A", ertek::utonevek(d.nev));
    lap_.mezo("0A0001C012A", trim(d.szul_nev.csaladi));
    lap_.mezo("0A0001C008A", char_left(trim(d.allamp), 2));
    lap_.mezo("0A0001C013A", ertek::utonevek(d.szul_nev));
    lap_.mezo("0A0001C014A", d.neme == "F" ? "1" : "2");
    lap_.mezo("0A0001C015A", trim(d.anyja.csaladi));
    lap_.mezo("0A0001C016A", ertek::utonevek(d.anyja));
    lap_.mezo("0A0001C017A", trim(d.szul_hely));
    // The birth date is worked out from the tax id, not taken from the person's record.
    lap_.mezo("0A0001C018A", szuletesi_datum(adojel_));
    // The field number follows the order of the keys: the nine keys fill C019A to C027A.
    // Reordering or inserting a key shifts the values into other fields.
    int n = 19;
    for (const char* kulcs : {cfg::kIrSzam, cfg::kVaros, cfg::kKozterNev, cfg::kKozterJelleg, cfg::kHazszam, "épület",
                              "lépcsőház", "emelet", "ajtó"})
        lap_.mezo("0A0001C0" + std::to_string(n++) + "A", ini.ini_beolvas(cfg::kCegAdatok, kulcs));
    lap_.mezo("0A0001E005A", trim(d.tajszam));
    lap_.mezo("0A0001C028A", ini.ini_beolvas(cfg::kUgyintezo, "név"));
    lap_.mezo("0A0001C029A", ini.ini_beolvas(cfg::kUgyintezo, "telefon"));
}

// Works from the lines the caller has already gathered. If there are none, the period, employment
// and yes/no fields are still written and the totals stay 0.
void Nyomtatvany58Keszito::havi(const Honap58& h) {
    const auto& d = sz_.d;
    const Date elso = ertek::honap_elso(ev_, honap_), utolso = ertek::honap_utolso(ev_, honap_);
    // The employment's days within the month.
    const std::string P1 = ertek::datum(d.belepes && *d.belepes > elso ? *d.belepes : elso);
    // The entry and exit dates are clamped to the month: entry on the 10th gives the 10th, entry
    // in an earlier year gives the 1st, and a missing exit date gives the last day.
    const std::string P2 = ertek::datum(d.kilepes && *d.kilepes < utolso ? *d.kilepes : utolso);
    const std::string nyug = std::to_string(sz_.nyug_tip()), kod = std::to_string(sz_.alkalmaz());
    const Kedvezmenyek58 k = kedvezmenyek58(h.sorok);

    lap_.mezo("0A0001D001A", ertek::datum(elso));
    lap_.mezo("0A0001D002A", ertek::datum(utolso));
    lap_.mezo("0A0001D004A", "H");
    lap_.mezo("0A0001E001A", "X");
    lap_.mezo("0C0001B004A", P1);
    lap_.mezo("0C0001B005A", P2);
    lap_.mezo("0C0001B006A", nyug);
    lap_.mezo("0C0001B007A", kod);
    lap_.mezo("0C0001B008A", "01");

    // Collected over the whole loop and written after it, because a family line may come after the
    // lines whose fields depend on it.
    bool csaladi = false;
    Forint szja = 0, szoc_alap = 0, szoc_ado = 0, alap13 = 0, elso_hazas = 0, egyeb = 0;
    for (const auto& s : h.sorok) {
        if (s.cimke(kSzep58TbJarulek)) {
            lap_.mezo("0C0001E0036CA", ertek::ft(s.osszeg()));
            lap_.mezo("0C0001E0035CA", ertek::ft(rnd_forint(s.alap())));
        }
        if (s.cimke(c::kTbJarulekKedv) && s.osszeg() != 0) lap_.mezo("0C0001E0037CA", ertek::ft(-s.osszeg()));
        if (s.jelzo(c::flag::Csaladi)) {
            csaladi = true;
            // The stored maximum is a negative amount, so it is negated: -20000 is declared as
            // 20000.
            if (s.osszeg() != 0 && k.csaladi_max < 0) lap_.mezo("0C0001E0031CA", ertek::ft(-k.csaladi_max));
        }
        if (s.cimke(c::kSzjaLevonas)) szja = s.osszeg();
        if (s.cimke(c::kSzocHozAdo)) {
            szoc_alap = rnd_forint(s.alap());
            szoc_ado = s.osszeg();
        }
        // Only lines at 13 percent add to this base. The allowance itself is recomputed from the
        // sum below: a base of 200000 gives 200000 / 100 * 13 = 26000.
        if (s.cimke(c::kSzocHozAdoKedv) && kulcs58(s.szazalek(), 13)) alap13 = forint_gyujtes(alap13, s.alap());
        if (s.jelzo(c::flag::ElsoHazas)) elso_hazas = s.osszeg();
        namespace f = c::flag;
        // Other income: tax base and occasional lines, less those carrying one of the four
        // excluded flags.
        if ((s.jelzo(f::SzjaAlap) || s.jelzo(f::Eseti)) && !s.jelzo(f::Cafeteria) && !s.jelzo(f::Csaladi) &&
            !s.jelzo(f::ElsoHazas) && !s.jelzo(f::SulyosFogyatekos))
            egyeb = forint_gyujtes(egyeb, static_cast<double>(s.osszeg()));
        // The flat-rate deduction lowers other income: 300000 of base lines and an unflagged
        // deduction line of 120000 leave 180000.
        if (s.cimke_kezdete(k58FigyelembeVettAt)) egyeb = forint_gyujtes(egyeb, -static_cast<double>(s.osszeg()));
    }

    lap_.mezo("0C0001D0001CA", ertek::ft(szoc_alap));
    lap_.mezo("0C0001D0002CA", ertek::ft(szoc_ado));
    if (alap13 > 0) {
        lap_.mezo("0C0001D0004CA", ertek::ft(rnd_forint(static_cast<double>(alap13) / 100 * 13)));
        lap_.mezo("0C0001D0003CA", ertek::ft(alap13));
        lap_.mezo("0C0001D0006BA", P1);
        lap_.mezo("0C0001D0006CA", P2);
    }
    lap_.mezo("0C0001C001A", csaladi ? "I" : "N");
    // kedvezmenyek58 made the amount positive, so it is negated here to be declared as a
    // reduction.
    if (k.u25 != 0) {
        lap_.mezo("0C0001C003A", "I");
        lap_.mezo("0C0001E0008CA", ertek::ft(-k.u25));
    } else {
        lap_.mezo("0C0001C003A", "N");
        if (csaladi) lap_.mezo("0C0001E0008CA", "0");
    }
    if (k.u30 != 0) {
        lap_.mezo("0C0001C004A", "I");
        lap_.mezo("0C0001E0028CA", ertek::ft(-k.u30));
    } else {
        // The "N" answer is given for women only, and the zero amount only beside a family
        // allowance.
        if (no()) lap_.mezo("0C0001C004A", "N");
        if (csaladi) lap_.mezo("0C0001E0028CA", "0");
    }
    lap_.mezo("0C0001C005A", sz_.berminimum == "I" ? "I" : "N");
    // These amounts belong to the family allowance and are written, zeros included, once a line
    // with the family flag was seen, even if that line's amount is 0.
    if (csaladi) {
        lap_.mezo("0C0001E0007CA", ertek::ft(egyeb));
        lap_.mezo("0C0001E0029CA", ertek::ft(alap13));
        lap_.mezo("0C0001E0030CA", ertek::ft(elso_hazas));
        lap_.mezo("0C0001E0032CA", ertek::ft(szja));
    }
    if (no()) lap_.mezo("0C0001C002A", k.anya != 0 ? "I" : "N");

    // Absences without pay: only the authority's own (positive) codes, the
    // payroll's negative ones (holidays, the working-time frame balance,
    // training time, absence fee) are not declared. At most fourteen.
    int n = 0;
    for (const auto& s : h.sorok) {
        const auto i = s.idoszak();
        if (i.kod.empty() || s.osszeg() != 0 || number_or_zero(i.kod) <= 0) continue;
        if (++n > 14) break;
        // The sheet's heading fields are written with the first declared absence, so a month
        // without one leaves the 0H fields untouched.
        if (n == 1) {
            lap_.mezo("0H0001B004A", P1);
            lap_.mezo("0H0001B005A", P2);
            lap_.mezo("0H0001B006A", nyug);
            lap_.mezo("0H0001B007A", kod);
            lap_.mezo("0H0001B008A", "01");
        }
        // The counter becomes part of the field code: the third absence goes to 0H0001C0003AA, BA
        // and CA.
        const std::string p = "0H0001C00" + ertek::ket_jegy(n);
        lap_.mezo(p + "AA", i.kod);
        lap_.mezo(p + "BA", nap(honap_, i.tol));
        lap_.mezo(p + "CA", nap(honap_, i.ig));
    }
}

// Expects honap_ to be the last month of a quarter, which the exporter checks. Each month is
// gathered anew through honap58; the sums run across all three and are divided only after the
// loop.
void Nyomtatvany58Keszito::negyedeves() {
    lap_.mezo("0A0001D004A", "N");
    lap_.mezo("0A0001E002A", "X");
    Forint tb_alap = 0, szoc_alap = 0, szoc_ado = 0, atalany_alap = 0, szja_alap = 0;
    const char* elotagok[] = {"0E0001", "0F0001", "0G0001"};
    for (int i = 0; i < 3; ++i) {
        // For June (6) the loop visits 4, 5 and 6, written under the prefixes 0E, 0F and 0G in
        // that order.
        const int ho = honap_ - 2 + i;
        const std::string p = elotagok[i];
        const Honap58 h = honap58(f_, ev_, ho, adojel_);
        // A month without a block adds nothing to the sums and gets no period or yes/no fields,
        // but it still receives its third of the contributions below.
        if (!h.van) continue;
        // The days come from the month's first stored block, not from the entry and exit dates
        // that havi uses.
        const std::string D1 = nap(ho, h.F), D2 = nap(ho, h.L);
        lap_.mezo(p + "B004A", D1);
        lap_.mezo(p + "B005A", D2);
        lap_.mezo(p + "B006A", std::to_string(sz_.nyug_tip()));
        lap_.mezo(p + "B007A", std::to_string(sz_.alkalmaz()));
        lap_.mezo(p + "B008A", "01");
        // The allowances of this month, from its own lines.
        const Kedvezmenyek58 k = kedvezmenyek58(h.sorok);
        for (const auto& s : h.sorok) {
            if (s.cimke(c::kSzocHozAdo)) {
                szoc_alap = forint_gyujtes(szoc_alap, s.alap());
                szoc_ado = forint_gyujtes(szoc_ado, static_cast<double>(s.osszeg()));
            }
            if (s.cimke(c::kSzocHozAdoKedv)) {
                lap_.mezo(p + "D0003CA", ertek::ft(rnd_forint(s.alap())));
                lap_.mezo(p + "D0004CA", ertek::ft(s.osszeg()));
                lap_.mezo(p + "D0006BA", D1);
                lap_.mezo(p + "D0006CA", D2);
            }
            if (s.cimke(kSzep58TbJarulek)) tb_alap = forint_gyujtes(tb_alap, s.alap());
            if (s.cimke_kezdete(k58AtalanyAlap)) atalany_alap = forint_gyujtes(atalany_alap, s.alap());
            if (s.cimke_kezdete(c::kSzjaSzamitasiAlap)) szja_alap = forint_gyujtes(szja_alap, static_cast<double>(s.osszeg()));
        }
        if (k.u25 != 0) {
            lap_.mezo(p + "C003A", "I");
            lap_.mezo(p + "E0008CA", ertek::ft(-k.u25));
        } else {
            lap_.mezo(p + "C003A", "N");
        }
        if (no()) {
            if (k.u30 != 0) {
                lap_.mezo(p + "C004A", "I");
                lap_.mezo(p + "E0028CA", ertek::ft(-k.u30));
            } else {
                lap_.mezo(p + "C004A", "N");
            }
            lap_.mezo(p + "C002A", k.anya != 0 ? "I" : "N");
        }
        lap_.mezo(p + "C001A", k.csaladi_max != 0 ? "I" : "N");
        lap_.mezo(p + "C005A", sz_.berminimum == "I" ? "I" : "N");
    }
    // The quarter's contributions, a third to each month.
    for (const char* p : elotagok) {
        // Dividing as double keeps the fraction for rnd_forint; integer division would drop it
        // beforehand. A quarterly base of 900000 puts 300000 under each prefix.
        lap_.mezo(std::string(p) + "E0035CA", ertek::ft(rnd_forint(static_cast<double>(tb_alap) / 3)));
        lap_.mezo(std::string(p) + "D0001CA", ertek::ft(rnd_forint(static_cast<double>(szoc_alap) / 3)));
        lap_.mezo(std::string(p) + "D0002CA", ertek::ft(rnd_forint(static_cast<double>(szoc_ado) / 3)));
    }
    lap_.mezo("0A0001D001A", ertek::datum(ertek::honap_elso(ev_, honap_ - 2)));
    lap_.mezo("0A0001D002A", ertek::datum(ertek::honap_utolso(ev_, honap_)));
    lap_.mezo("0B0001E0020AA", ertek::ft(atalany_alap));
    // The difference between the flat-rate base and the computed tax base: 600000 and 450000 give
    // 150000.
    lap_.mezo("0B0001E0021AA", ertek::ft(atalany_alap - szja_alap));
}

}  // namespace

// Returns nullopt when the person cannot be found, is a pensioner of an excluded type, or is a
// flat-rate taxpayer outside a quarter's last month. The last two are ordinary outcomes and put
// nothing in msg here.
std::optional<Lap> nav58m_export_lap(BevallasFutas& f, int honap, const HonapSzemely& szemely, Messenger& msg) {
    const auto talalt = lap_szemelye(f, szemely, msg);
    if (!talalt) return std::nullopt;
    const SzemelyAdat& sz = *talalt;
    const std::string adojel = trim(szemely.adojel);
    const int ev = f.ctx.ev();
    const Honap58 h = honap58(f, ev, honap, adojel);

    // Pensioners of types 3, 7 and 8 declare nothing here; a flat-rate
    // taxpayer declares the quarter in its last month.
    if (h.nyug_tip == 3 || h.nyug_tip == 7 || h.nyug_tip == 8) return std::nullopt;
    // Either sign is enough: flat-rate income among this month's lines, or a non-zero setting in
    // the person's data. Such a person gets no sheet for May (5 % 3 = 2), and June's covers April
    // to June.
    const bool atalanyos = kedvezmenyek58(h.sorok).atalany_bevetel != 0 || sz.d.atalany != 0;
    if (atalanyos && honap % 3 != 0) return std::nullopt;

    Lap lap;
    lap.info = LapInfo(kUrlap58);
    lap.info.adozo.nev = ertek::teljes_nev(sz.d.nev);
    lap.info.adozo.adoszam = f.ini.ini_beolvas(shell::cfg::kEgyeniVall, shell::cfg::kEvAdoszam);
    std::erase(lap.info.adozo.adoszam, '-');
    lap.info.adozo.adoazonosito = {adojel};
    lap.info.tol = ertek::honap_elso(ev, atalanyos ? honap - 2 : honap);
    lap.info.ig = ertek::honap_utolso(ev, honap);
    lap.info.megjegyzes = ertek::osszefuz({sz.d.nev.csaladi, sz.d.nev.utonev1});

    Nyomtatvany58Keszito k(f, honap, sz, adojel, lap);
    k.szemelyes_mezok();
    if (atalanyos) k.negyedeves();
    else k.havi(h);
    return lap;
}

}  // namespace ber::declarations
