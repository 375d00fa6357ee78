/*
 * Adds up a person's year from stored payroll blocks and occasional payments. The EvesForras
 * constructor sorts both sources by tax id, and osszesites then runs through one person's entries,
 * passing each block line and each payment to a function that decides by label, flag or kind which
 * totals it feeds. Block lines feed both the month and the year, payments only the year. The index
 * points into the run's stored blocks and tables, so these must stay alive and unchanged while it
 * is in use.
 */
#include "declarations/eves_osszesites.hpp"

#include "common/contracts.hpp"
#include "common/text.hpp"
#include "declarations/values.hpp"
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"

namespace ber::declarations {

namespace {

namespace c = contract;

// Employment types whose pay counts as other income on the certificate.
bool egyeb_jovedelem_kod(int alkalmaz) { return alkalmaz == 21 || alkalmaz == 30 || alkalmaz == 41; }

// Rounds after each addition, so the result depends on the steps: 100 + 0.5 goes back to 100, and
// a second 0.5 again gives 100, not 101.
void hozza(Forint& osszeg, double tetel) { osszeg = forint_gyujtes(osszeg, tetel); }
// Takes the absolute value line by line, not of the final sum: -300 and 100 add 400.
void hozza_abs(Forint& osszeg, Forint tetel) { hozza(osszeg, static_cast<double>(tetel < 0 ? -tetel : tetel)); }

// One line of the person's block in month `honap`.
void sor_osszesites(const payroll::TaroltSor& s, int honap, int alkalmaz, HaviOsszesites& h, EvesOsszesites& o) {
    // The tests below are independent, not alternatives, so one line may feed several totals.
    const auto osszeg = static_cast<double>(s.osszeg());
    const bool negyedev = honap >= 10;

    if (s.cimke(c::kSzjaSzamitasiAlap)) hozza(h.szja_alap, s.szamitott());
    if (s.cimke(c::kAlatt25)) {
        // The month keeps the stored sign, while the yearly total adds the absolute value.
        hozza(h.alap25, s.alap());
        hozza(h.osszeg25, osszeg);
        hozza_abs(o.kedv25, s.osszeg());
    }
    if (s.cimke(c::kAlatt30)) {
        hozza(h.alap30, s.alap());
        hozza(h.osszeg30, osszeg);
        hozza_abs(o.kedv30, s.osszeg());
    }
    if (s.cimke(c::kAnya2)) {
        hozza(h.alap_anya2, s.alap());
        hozza(h.anya2, osszeg);
    }
    if (s.cimke(c::kAnya3)) {
        hozza(h.alap_anya3, s.alap());
        hozza(h.anya3, osszeg);
        if (negyedev) hozza(o.anya3_negyedev, osszeg);
    }
    const bool anya4 = s.cimke(c::kAnya4);
    if (anya4) {
        hozza(h.alap_anya4, s.alap());
        hozza(h.anya4, osszeg);
        // The yearly total takes only the lines of this type; the monthly amounts above take every
        // line with the label.
        if (s.tipus() == c::kTipusSzjaAlap) hozza_abs(o.anya4_szja_alap, s.osszeg());
    }
    if (s.cimke(c::kTbJarulek)) {
        hozza(h.tb_alap, s.alap());
        hozza(h.tb, osszeg);
    }
    if (s.cimke(c::kTbJarulekKedv)) hozza(h.tb_kedv, osszeg);

    if (s.cimke_kezdete(c::kStatisztikaiBer)) hozza(o.statisztikai_ber, osszeg);
    if (s.cimke_kezdete(Magyarkod(c::kSzjaLevonas))) hozza(o.szja_levonas, osszeg);
    // Lines of the anya4 label are kept out because they can carry the same tax base flag and
    // would otherwise be counted as income.
    if (egyeb_jovedelem_kod(alkalmaz) && !anya4 && s.jelzo(contract::flag::SzjaAlap) && s.osszeg() > 0)
        hozza(o.egyeb_jovedelem, osszeg);
    if (s.jelzo(contract::flag::SulyosFogyatekos)) hozza_abs(o.fogyatekos, s.osszeg());
    if (s.jelzo(contract::flag::ElsoHazas)) hozza_abs(o.elso_hazas, s.osszeg());
    if (s.jelzo(contract::flag::Csaladi)) hozza_abs(o.csaladi, s.osszeg());
    if (negyedev && s.cimke(c::kSzocAdoAlap)) hozza(o.szocho_alap_negyedev, osszeg);
    if (negyedev && s.cimke(c::kSzocHozAdo)) hozza(o.szocho_negyedev, osszeg);
}

// Costs are the part of the gross not taxed: brutto 100000 with adoalap 90000 gives 10000. Kind
// "M" has no cost total, and "O" stores its base directly.
void kifizetes_osszesites(const occasional::EsetiRekord& e, EvesOsszesites& o) {
    const std::string onallo = trim(e.onallo);
    const auto brutto = static_cast<double>(e.brutto);
    const auto koltseg = static_cast<double>(e.brutto - e.adoalap);
    if (onallo == "N") {
        hozza(o.nem_onallo_brutto, brutto);
        hozza(o.nem_onallo_koltseg, koltseg);
    } else if (onallo == "I") {
        hozza(o.onallo_brutto, brutto);
        hozza(o.onallo_koltseg, koltseg);
    } else if (onallo == "M") {
        hozza(o.egyeb_jovedelem, brutto);
    } else if (onallo == "O") {
        hozza(o.osztalek_brutto, brutto);
        hozza(o.osztalek_alap, static_cast<double>(e.adoalap));
        hozza(o.osztalek_szja, static_cast<double>(e.szja));
    }
    // The tax of an "O" payment stays out of this total, as it is already in osztalek_szja.
    if (onallo == "I" || onallo == "N" || onallo == "M") hozza(o.szja_levonas, static_cast<double>(e.szja));
    if (e.kedv_25 > 0) hozza(o.kedv25, static_cast<double>(e.kedv_25));
    if (e.kedv_30 > 0) hozza(o.kedv30, static_cast<double>(e.kedv_30));
    // Counts a payment of any kind, even one that matched no branch above, so van_adat() becomes
    // true for it.
    ++o.kifizetesek;
}

}  // namespace

bool igazolasba_szamit(const occasional::EsetiRekord& e) {
    return !e.torolt() && trim(e.e_tipus) != "06" && !trim(e.onallo).empty();
}

EvesForras::EvesForras(BevallasFutas& f, const std::vector<occasional::EsetiRekord>& eseti) {
    const int ev = f.ctx.ev();
    for (int m = 1; m <= 12; ++m) {
        const auto* blokkok = f.tarolt.blokkjai(ev, m);
        if (!blokkok) continue;
        const store::DbfTable& t = f.ctx.data->table(payroll::honap_fajl(ev, m));
        // Blocks with fewer than two records are not indexed, because osszesites reads the
        // employment type from rekordok[1].
        for (const auto& b : *blokkok)
            if (b.rekordok.size() >= 2) blokkok_[b.adojel].push_back({m, &t, &b});
    }
    // Payments are copied, so the caller's vector may be a temporary, as it is in eves_export.
    for (const auto& e : eseti)
        if (igazolasba_szamit(e)) kifizetesek_[trim(e.adojel)].push_back(e);
}

// An unknown tax id gives all zeros and van_adat() false. Two blocks in March add to the same
// honapok[2] but raise `blokkok` by 2.
EvesOsszesites EvesForras::osszesites(const std::string& adojel_) const {
    const std::string adojel = trim(adojel_);
    EvesOsszesites o;
    if (const auto it = blokkok_.find(adojel); it != blokkok_.end()) {
        for (const auto& [m, t, b] : it->second) {
            auto& h = o.honapok[static_cast<std::size_t>(m - 1)];
            h.van = true;
            ++o.blokkok;
            // The block's employment type as stored with it (the tax-id line's `minimum`).
            const int alkalmaz = int_or_zero(payroll::tarolt_szam(*t, b->rekordok[1], "minimum"));
            const auto sorok = payroll::blokk_sorai(*t, *b);
            // Starts at 1: the block's first line takes no part in the totals.
            for (std::size_t i = 1; i < sorok.size(); ++i) sor_osszesites(sorok[i], m, alkalmaz, h, o);
        }
    }
    if (const auto it = kifizetesek_.find(adojel); it != kifizetesek_.end())
        for (const auto& e : it->second) kifizetes_osszesites(e, o);
    return o;
}

}  // namespace ber::declarations
