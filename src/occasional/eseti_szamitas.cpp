/*
 * Works out a single payment to a person, from gross, costs and rates to tax, contributions and
 * the amount payable, keeping the form's values in d, mostly as text. A change of person, taxation
 * mode, payment date or contract dates ends in eseti_ado, which derives tax base and tax and then
 * calls eseti_fizetendo for the deductions and rounding. Rates must be settled before that:
 * mod_valtas sets the mode's defaults and szemely_kulcsai adapts them to the person. What is left
 * of the young persons' allowance comes from the tables in env_, which must stay open as long as
 * the object is used.
 */
#include "occasional/eseti_szamitas.hpp"

#include <algorithm>
#include <map>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "reference/general_data.hpp"
#include "shell/config_keys.hpp"
#include "shell/employer_context.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"

namespace ber::occasional {

std::optional<int> mod_szovegbol(const std::string& s) {
    const std::string t = trim(s);
    // Accepts the mode's name or its plain index, so a text such as "01" matches no index.
    for (std::size_t i = 0; i < kAdozasModok.size(); ++i)
        if (t == kAdozasModok[i] || t == std::to_string(i)) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<Jelleg> jelleg_szovegbol(const std::string& s) {
    const std::string t = trim(s);
    // The first name becomes enum value 1, so the order of kJellegek must follow that of Jelleg.
    for (std::size_t i = 0; i < kJellegek.size(); ++i)
        if (t == kJellegek[i]) return static_cast<Jelleg>(i + 1);
    return std::nullopt;
}

Forint napi_kozteher(Jelleg j) {
    double kulcs = 0;
    switch (j) {
        case Jelleg::Nincs: return 0;
        case Jelleg::Mezogazdasagi:
        case Jelleg::Turisztikai: kulcs = 0.75; break;
        case Jelleg::Alkalmi: kulcs = 1.5; break;
        case Jelleg::Filmipari: kulcs = 3; break;
    }
    // kulcs is a percentage of the minimum wage, and the result is rounded to whole hundreds. With
    // a wage of 310000 and 0.75 percent, 3100 * 0.75 / 100 is 23.25, which rounds to 23 and gives
    // 2300 a day.
    return rnd_forint(static_cast<double>(kMinimalber) / 100 * kulcs / 100) * 100;
}

const char* jelleg_tipuskod(Jelleg j) {
    switch (j) {
        case Jelleg::Turisztikai: return "05";
        case Jelleg::Alkalmi: return "06";
        case Jelleg::Filmipari: return "07";
        default: return "";
    }
}

EsetiSzemely EsetiSzemely::load(const store::DbfTable& sz, std::size_t rec) {
    EsetiSzemely p;
    p.rec = rec;
    p.adojel = trim(sz.text(rec, "adojel"));
    // Kept as raw_text gives it, because eseti_nev does the conversion through jonev and
    // Magyarkod.
    p.nev = sz.raw_text(rec, "nev");
    p.szul_datum = sz.date(rec, "szul_datum");
    p.kilepes = sz.date(rec, "kilepes");
    p.szjament = trim(sz.text(rec, "szjament"));
    p.alkalmaz = int_or_zero(sz.number(rec, "alkalmaz"));
    p.bankszamla = trim(sz.text(rec, "bankszamla"));
    p.nyug_tip = trim(sz.text(rec, "nyug_tip"));
    p.feor = trim(sz.text(rec, "feor"));
    return p;
}

std::string EsetiSzemely::eseti_nev() const { return Magyarkod(jonev(nev)); }

EsetiKornyezet EsetiKornyezet::betolt(shell::EmployerContext& ctx, const Date& ma) {
    EsetiKornyezet k;
    k.kiva = iequals_ascii(trim(ctx.ini().ini_beolvas(shell::cfg::kCegAdatok, "KIVA")), "I");
    const store::DbfTable* alt = ctx.data->table_if_exists("alt_adat.dbf");
    k.ado_kulcs = reference::alt_adat_ertek(alt, "adó 1.sáv", "szazalek", 15);
    // The same cap as the monthly payroll: the stored value only when it is
    // above the default.
    k.brutto_a_ber = reference::brutto_atlagber(alt);
    k.ev = ctx.ev();
    k.ma = ma;
    // Either table may be missing; the pointer is then null and kedv_maradek deducts nothing for
    // it.
    k.tb = ctx.data->table_if_exists("tb" + ctx.ev_rovid + ".dbf");
    k.eseti = ctx.data->table_if_exists("eseti" + ctx.ev_rovid + ".dbf");
    return k;
}

// An amount that is no number or has a fraction counts as 0; it is not rounded.
Forint egesz_vagy_nulla(const std::string& s) {
    const auto v = parse_number(s);
    if (!v || *v != static_cast<double>(static_cast<long long>(*v)) || *v > 9e15 || *v < -9e15) return 0;
    return static_cast<Forint>(*v);
}

// Empty text and a typed 0 both give 0 here, so callers that treat them differently look at the
// text as well.
double kulcs_vagy_nulla(const std::string& s) { return parse_number(s).value_or(0.0); }

namespace {

bool ures(const std::string& s) { return trim(s).empty(); }
std::string szam(Forint v) { return forint_szoveg(v); }

}  // namespace

EsetiKifizetes::EsetiKifizetes(EsetiKornyezet env) : env_(std::move(env)) {
    d.kiva_irhato = env_.kiva;
    d.kezd = env_.ma;
    d.veg = env_.ma;
    kifizetes_valtas(env_.ma);
    d.brutto.clear();
    d.adomentes_koltseg.clear();
    d.adokoteles_koltseg.clear();
    d.megjegyzes.clear();
    d.egyeb_nev.clear();
    d.egyeb_osszeg.clear();
    d.szja.clear();
    d.fizetendo.clear();
    d.onallo.clear();
    d.tb_jarulek.clear();
    // Comes after the clearing because it recalculates: tax, contributions and the payable amount
    // are filled again, while gross, costs and the other typed fields stay empty.
    mod_valtas(Adoalap90);
}

void EsetiKifizetes::szemely_valtas(std::optional<EsetiSzemely> sz) {
    szemely_ = std::move(sz);
    szemely_kulcsai();
    d.brutto = "0";
    // The former person's allowance is dropped and not replaced here; kifizetes_valtas works out
    // the new one.
    d.kedvezmeny = "0";
    d.kedvezmeny_irhato = false;
    if (szemely_ && d.kifizetes)
        d.kedvezmeny_irhato = fiatal(25, *d.kifizetes) || fiatal(30, *d.kifizetes);
    eseti_ado();
    d.utalas = false;
    d.utalas_lathato = szemely_ && !szemely_->bankszamla.empty();
    d.feor = szemely_ ? szemely_->feor : std::string();
}

void EsetiKifizetes::mod_valtas(int mod) {
    // An index out of range is pulled to the nearest mode, so -1 becomes 0.
    d.mod = std::clamp(mod, 0, static_cast<int>(kAdozasModok.size()) - 1);
    d.panel = Panel::Nincs;
    d.adoalap_szazalek_lathato = false;
    d.ado_szazalek_lathato = false;
    d.ado_szazalek = "15";
    d.adoalap_szazalek.clear();
    d.szja_irhato = false;
    d.kozepfoku = true;
    d.onallo_lathato = true;
    d.kiva_kulcs = "0.0";
    if (d.mod != Egyszerusitett) {
        d.nyugdij_kulcs = "0";
        if (d.mod != Osztalek) d.szoc_ado_kulcs = "0";
        d.tb_kulcs = d.mod == Osztalek ? "0" : "18.5";
        d.kozteher = "0";
        d.e_tipus = "00";
        d.szoc_hoz_kulcs = env_.kiva ? "0.0" : "13.0";
        d.kiva_kulcs = env_.kiva ? "10.0" : "0.0";
        d.panel = Panel::Kulcsok;
    }
    auto nem_onallo = [&] {
        d.onallo = "N";
        d.onallo_lathato = false;
    };
    switch (d.mod) {
        case Adoalap100: d.adoalap_szazalek = "100"; break;
        case Adoalap90: d.adoalap_szazalek = "90"; break;
        case AdoalapSzazalek: d.adoalap_szazalek_lathato = true; break;
        case AdoalapEsAdo:
            d.adoalap_szazalek_lathato = true;
            d.ado_szazalek_lathato = true;
            break;
        case MasNemOnallo:
            d.adoalap_szazalek = "100";
            nem_onallo();
            break;
        case Egyszerusitett:
            d.panel = Panel::Egyszerusitett;
            d.szoc_ado_kulcs = d.nyugdij_kulcs = d.tb_kulcs = d.szoc_hoz_kulcs = d.kiva_kulcs = "0";
            d.szja_irhato = true;
            break;
        case Tanulo:
            d.adoalap_szazalek = "0";
            nem_onallo();
            break;
        case Osztalek:
            d.adoalap_szazalek = "100";
            nem_onallo();
            break;
        default: break;
    }
    // Needs the panel and mode set above, and must precede eseti_ado so that the person's
    // exemptions are in the rates it leads to.
    szemely_kulcsai();
    eseti_ado();
}

void EsetiKifizetes::szemely_kulcsai() {
    // Simplified employment bears the public burden instead of any rate.
    if (!szemely_ || d.panel != Panel::Kulcsok) return;
    // From 1 upwards the person bears neither of these two rates. The lines after this block put
    // the full rates back when someone with a lower value is chosen next.
    if (number_or_zero(szemely_->nyug_tip) >= 1) {
        if (d.mod != Osztalek) d.tb_kulcs = "0";
        d.szoc_hoz_kulcs = "0";
        return;
    }
    // A dividend bears no social security contribution whoever receives it.
    if (d.mod != Osztalek) d.tb_kulcs = "18.5";
    d.szoc_hoz_kulcs = env_.kiva ? "0.0" : "13.0";
    d.kiva_kulcs = env_.kiva ? "10.0" : "0.0";
}

void EsetiKifizetes::kifizetes_valtas(std::optional<Date> nap) {
    d.kifizetes = nap;
    // Without a date the allowance, the tax and the payable amount stay as they were.
    if (!nap) return;
    d.kedvezmeny_irhato = false;
    const bool k25 = szemely_ && fiatal(25, *nap);
    const bool k30 = szemely_ && fiatal(30, *nap);
    // Whoever is under 25 is also under 30, so the lower age must be tested first.
    if (k25) {
        d.kedv_kor = 25;
        d.kedvezmeny_irhato = true;
        // What is left of the month's allowance, never more than the
        // payment; a month already used up leaves nothing (never a negative
        // allowance, which would raise the tax base).
        const Forint felso = egesz_vagy_nulla(d.brutto) + egesz_vagy_nulla(d.adokoteles_koltseg);
        // With 400000 left of the month, a gross of 300000 and taxable costs of 20000, the
        // allowance is 320000. The inner max keeps the upper bound from falling below 0, which
        // std::clamp requires.
        d.kedvezmeny = szam(std::clamp<Forint>(kedv25_eseti(), 0, std::max<Forint>(0, felso)));
    } else if (k30) {
        // Here the allowance is only opened for editing; its amount stays as entered.
        d.kedv_kor = 30;
        d.kedvezmeny_irhato = true;
    } else {
        d.kedvezmeny = "0";
    }
    eseti_ado();
}

void EsetiKifizetes::szerzodes_valtas(std::optional<Date> kezd, std::optional<Date> veg) {
    // A contract must lie within one month. An end before the start or in another month becomes
    // the start day, so 28 March to 2 April is cut to 28 March alone.
    if (kezd && veg && (*veg < *kezd || veg->year != kezd->year || veg->month != kezd->month)) veg = kezd;
    d.kezd = kezd;
    d.veg = veg;
    eseti_ado();
}

void EsetiKifizetes::jelleg_valtas(Jelleg j) {
    d.jelleg = j;
    if (const char* kod = jelleg_tipuskod(j); *kod) d.e_tipus = kod;
    kozteher();
    eseti_fizetendo();
}

// Uses the tax base left by the last eseti_ado and does not derive it again.
void EsetiKifizetes::tb_kulcs_valtas() {
    d.tb_jarulek = ures(d.tb_kulcs) ? "0" : szam(rnd_forint(kulcs_vagy_nulla(d.tb_kulcs) * d.adoalap / 100));
    eseti_fizetendo();
}

long EsetiKifizetes::napok() const {
    if (!d.kezd || !d.veg) return 0;
    // Both end days count: the 10th to the 12th is 3 days.
    return d.veg->serial() - d.kezd->serial() + 1;
}

// In mode AdoalapEsAdo with a base of 80 percent, tax of 20 percent, gross 100000, taxable costs
// 10000 and an allowance of 30000, the base is 80000 + 10000 = 90000, the taxed part 60000 and the
// tax 12000.
void EsetiKifizetes::eseti_ado() {
    Forint g = egesz_vagy_nulla(d.brutto);
    if (d.mod == Adoalap90) {
        g = rnd_forint(static_cast<double>(g) / 100 * 90);
    } else if (d.mod == AdoalapSzazalek || d.mod == AdoalapEsAdo) {
        const double p = kulcs_vagy_nulla(d.adoalap_szazalek);
        // A percentage left empty keeps the whole gross as base; only a typed "0" removes it.
        if (p != 0) g = rnd_forint(p * static_cast<double>(g) / 100);
        else if (trim(d.adoalap_szazalek) == "0") g = 0;
    }
    // Added after the percentage, so taxable costs enter the base in full.
    g += egesz_vagy_nulla(d.adokoteles_koltseg);
    d.adoalap = (d.mod == Egyszerusitett || d.mod == Tanulo) ? 0 : g;

    Forint kedv = std::max<Forint>(0, egesz_vagy_nulla(d.kedvezmeny));
    // The allowance cannot exceed the base, and the reduced amount is written back to the form:
    // 120000 against a base of 90000 becomes 90000.
    if (d.adoalap < kedv) {
        kedv = std::max<Forint>(0, d.adoalap);
        d.kedvezmeny = szam(kedv);
    }
    const Forint b = std::max<Forint>(0, d.adoalap - kedv);

    const double t = kulcs_vagy_nulla(d.ado_szazalek);
    Forint ado = (d.mod == AdoalapEsAdo && t != 0) ? rnd_forint(t * static_cast<double>(b) / 100)
                                                   : reference::adoszamitas(env_.ado_kulcs, b);
    if (szemely_ && szemely_->szjament == "1") ado = 0;
    if (d.mod == Egyszerusitett) kozteher();
    // A typed "0" means no tax. It needs its own test because a rate of 0 has sent the calculation
    // above to adoszamitas.
    if ((d.mod == AdoalapSzazalek || d.mod == AdoalapEsAdo) && trim(d.ado_szazalek) == "0") ado = 0;
    // eseti_fizetendo reads the tax back from this text, so it must be stored before the call.
    d.szja = szam(ado);
    eseti_fizetendo();
}

void EsetiKifizetes::eseti_fizetendo() {
    const Forint brutto = egesz_vagy_nulla(d.brutto);
    Forint a = brutto + egesz_vagy_nulla(d.adomentes_koltseg) + egesz_vagy_nulla(d.adokoteles_koltseg) -
               egesz_vagy_nulla(d.szja) + egesz_vagy_nulla(d.egyeb_osszeg);
    Forint nyugdij = 0, tb = 0, szocho = 0;
    const double alap = static_cast<double>(d.adoalap);
    // These two contributions are due only when the gross is above the daily threshold times the
    // contract days; a gross equal to it bears none. With a gross of 100000 above the threshold, a
    // base of 90000, a rate of 18.5 and tax of 13500, 16650 is deducted and 69850 remains.
    if (brutto > napok() * kNapiKuszob) {
        const Forint nyk = egesz_vagy_nulla(d.nyugdij_kulcs);
        if (brutto != 0 && nyk != 0) nyugdij = rnd_forint(static_cast<double>(nyk) * alap / 100);
        if (!ures(d.tb_kulcs)) tb = rnd_forint(kulcs_vagy_nulla(d.tb_kulcs) * alap / 100);
        a -= nyugdij + tb;
    }
    const double szk = kulcs_vagy_nulla(d.szoc_ado_kulcs);
    if (!ures(d.szoc_ado_kulcs) && brutto != 0 && szk != 0) szocho = rnd_forint(szk * alap / 100);
    a -= szocho;
    d.nyugdij = szam(nyugdij);
    d.tb_jarulek = szam(tb);
    d.szoc_ho = szam(szocho);
    // Cash rounding to 5 forints (a fifth of a whole number is never an
    // exact half).
    const Forint netto = rnd_forint(static_cast<double>(a) / 5) * 5;
    // Signed difference from rounding: 12343 / 5 rounds to 2469, so 12345 is paid and 2 is stored.
    d.kerekites = netto - a;
    d.fizetendo = szam(netto);
}

void EsetiKifizetes::kozteher() {
    // Without a chosen kind the stored amount is left alone. Otherwise it is the daily sum times
    // the contract days, 2300 for 3 days giving 6900.
    if (d.jelleg == Jelleg::Nincs) return;
    d.kozteher = szam(napi_kozteher(d.jelleg) * napok());
}

bool EsetiKifizetes::fiatal(int evek, const Date& kifizetes) const {
    // The young persons' allowances are judged on the first day of the
    // payment's month, as in the monthly payroll: whoever turns 25 (30)
    // during the month keeps the allowance for a payment in that month.
    return szemely_ && fiatalabb(szemely_->szul_datum, evek, Date{kifizetes.year, kifizetes.month, 1});
}

// The result can be negative once the month's allowance is overdrawn, so the caller has to limit
// it.
Forint EsetiKifizetes::kedv25_eseti() const { return kedv_maradek(25, "kedv_25"); }
Forint EsetiKifizetes::kedv30_eseti() const { return kedv_maradek(30, "kedv_30"); }

// Starts from the monthly cap and takes off the month's payroll wages, then the allowance already
// used by other single payments of that month. It gives 0 without a person or payment date, or
// when the person is too old.
Forint EsetiKifizetes::kedv_maradek(int evek, const char* mezo) const {
    if (!szemely_ || !d.kifizetes) return 0;
    const int m = d.kifizetes->month;
    if (!fiatal(evek, Date{env_.ev, m, 1})) return 0;
    double maradek = env_.brutto_a_ber;
    const std::string& adojel = szemely_->adojel;
    if (szemely_->alkalmaz > 0 && env_.tb && env_.tb->has_field("o_ber")) {
        // The month's statistical wage: a period's record carries the month's
        // total so far, so the last period of each relationship counts.
        const store::DbfTable& tb = *env_.tb;
        std::map<int, std::pair<int, double>> utolso;  // sorsz -> (tol, o_ber)
        for (const auto r : tb.live()) {
            if (trim(tb.text(r, "adojel")) != adojel || int_or_zero(number_or_zero(tb.text(r, "honap"))) != m) continue;
            const int sorsz = std::max(1, int_or_zero(tb.number(r, "sorsz")));
            const int tol = int_or_zero(tb.number(r, "tol"));
            const auto it = utolso.find(sorsz);
            // On equal tol the later record wins. If sorsz 1 has 200000 at tol 1 and 420000 at tol
            // 16, and sorsz 2 has 80000, then 500000 is deducted, not 700000.
            if (it == utolso.end() || it->second.first <= tol) utolso[sorsz] = {tol, tb.number(r, "o_ber")};
        }
        for (const auto& [sorsz, u] : utolso) maradek -= u.second;
    }
    // A table without this field has no used allowance to deduct.
    if (env_.eseti && env_.eseti->has_field(mezo)) {
        const store::DbfTable& e = *env_.eseti;
        for (const auto r : e.live()) {
            if (trim(e.text(r, "adojel")) != adojel || trim(e.text(r, "tipus")) == "T") continue;
            const auto k = e.date(r, "kifizetes");
            if (k && k->year == env_.ev && k->month == m) maradek -= e.number(r, mezo);
        }
    }
    return rnd_forint(maradek);
}

}  // namespace ber::occasional
