/*
 * Reads a month's stored payslip blocks and turns them into plain rows for paying out: a pay
 * sheet, a cash breakdown and a transfer list. Each of the three first looks the month up, then
 * walks the lines of its blocks and picks amounts by caption, flag or target account. The transfer
 * list also sums the quarter's tax lines and adds the occasional payments. It comes out sorted by
 * account, which the grouping step needs because it joins only neighbouring rows. Recalculating a
 * total after an edit relies in turn on the marks that grouping sets.
 */
#include "reports/kifizetes.hpp"

#include <algorithm>

#include "common/contracts.hpp"
#include "common/text.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"
#include "shell/employer_context.hpp"

namespace ber::reports {

namespace c = ber::contract;

namespace {

// A stored month's table and its blocks; nullopt when it is not stored.
struct TaroltHonap {
    // Borrowed from the context's data, not owned. The blocks hold record positions in this very
    // table, so the two must be used together.
    const store::DbfTable* t = nullptr;
    std::vector<payroll::Blokk> blokkok;
};
std::optional<TaroltHonap> tarolt_honap(shell::EmployerContext& ctx, int honap) {
    // An impossible month and a month without a file give the same nullopt, so callers cannot tell
    // them apart.
    if (honap < 1 || honap > 12) return std::nullopt;
    const store::DbfTable* t = ctx.data->table_if_exists(payroll::honap_fajl(ctx.ev(), honap));
    if (!t) return std::nullopt;
    return TaroltHonap{t, payroll::blokkok(*t)};
}

// The block's name (its first line) and site (its third line), as shown.
std::string blokk_nev(const store::DbfTable& t, const payroll::Blokk& b) {
    // The block must have at least one record, as front() on an empty vector is undefined.
    return Magyarkod(trim(t.text(b.rekordok.front(), "megnevezes")));
}
std::string blokk_telephely(const store::DbfTable& t, const payroll::Blokk& b) {
    // A block with fewer than three records gets an empty site, which sorts ahead of the named
    // ones.
    return b.rekordok.size() > 2 ? Magyarkod(trim(t.text(b.rekordok[2], "megnevezes"))) : std::string();
}

template <class Sor>
void telephely_szerint(std::vector<Sor>& sorok) {
    // Sites compare as plain strings, byte by byte, so accented initials do not follow the
    // Hungarian alphabet.
    std::stable_sort(sorok.begin(), sorok.end(),
                     [](const Sor& a, const Sor& b) { return a.telephely < b.telephely; });
}

}  // namespace

// ---- Pay sheet ----------------------------------------------------------------

std::optional<std::vector<FizetesiJegyzekSor>> fizetesi_jegyzek(shell::EmployerContext& ctx, int honap) {
    const auto h = tarolt_honap(ctx, honap);
    if (!h) return std::nullopt;
    std::vector<FizetesiJegyzekSor> out;
    for (const auto& b : h->blokkok) {
        FizetesiJegyzekSor s;
        s.nev = blokk_nev(*h->t, b);
        s.telephely = blokk_telephely(*h->t, b);
        for (const auto& sor : payroll::blokk_sorai(*h->t, b)) {
            if (sor.kod() == c::kBlokkKezdet) continue;
            // A transfer line is taken only here, so even one flagged as a deduction stays out of
            // the deductions. The amount is assigned, not added: with several such lines the last
            // one counts.
            if (sor.cimke_kezdete("Utalás")) {
                s.utalas = sor.osszeg();
            } else {
                if (sor.cimke(c::kFizetendo)) s.fizetendo = sor.osszeg();
                if (sor.jelzo(c::flag::Levonas)) s.levonasok += sor.osszeg();
            }
        }
        // The gross is built back from its parts, not read from a line: deductions of 100000, a
        // transfer of 200000 and 50000 in cash give 350000.
        s.brutto = s.levonasok + s.egyeb + s.utalas + s.fizetendo;
        out.push_back(std::move(s));
    }
    telephely_szerint(out);
    return out;
}

// ---- Cash denominations -------------------------------------------------------

Darabok cimletezes(Forint osszeg) {
    Darabok d{};
    // A negative amount counts as zero and needs no notes.
    Forint maradek = std::max<Forint>(osszeg, 0);
    for (std::size_t i = 0; i < kCimletek.size(); ++i) {
        // Relies on the denominations running from largest to smallest. 47383 takes two 20000s,
        // then one each of 5000, 2000, 200, 100, 50, 20 and 10, and 3 is left over.
        d[i] = static_cast<int>(maradek / kCimletek[i]);
        maradek -= static_cast<Forint>(d[i]) * kCimletek[i];
    }
    return d;
}

std::vector<CimletSor> cimletezo(shell::EmployerContext& ctx, int honap) {
    std::vector<CimletSor> out;
    const auto h = tarolt_honap(ctx, honap);
    if (!h) return out;
    for (const auto& b : h->blokkok) {
        for (const auto& sor : payroll::blokk_sorai(*h->t, b)) {
            if (!sor.cimke(c::kFizetendo) || sor.osszeg() <= 0) continue;
            out.push_back({blokk_telephely(*h->t, b), blokk_nev(*h->t, b), sor.osszeg(), cimletezes(sor.osszeg())});
        }
    }
    telephely_szerint(out);
    return out;
}

// ---- Transfers ------------------------------------------------------------------

namespace {

// Caption and account together form the key. A new row starts at zero, so the first amount and
// later ones go through the same addition.
void hozzaad(std::vector<Utalas>& sorok, const std::string& megnevezes, const std::string& szamla, Forint osszeg) {
    auto it = std::find_if(sorok.begin(), sorok.end(),
                           [&](const Utalas& u) { return u.szamla == szamla && u.megnevezes == megnevezes; });
    if (it == sorok.end()) {
        sorok.push_back({megnevezes, szamla, 0});
        // Looked up again because push_back may have moved the rows and made the old iterator
        // invalid.
        it = sorok.end() - 1;
    }
    it->osszeg += osszeg;
}

void ha_nem_nulla(std::vector<Utalas>& sorok, const char* megnevezes, const char* szamla, Forint osszeg) {
    if (osszeg != 0) sorok.push_back({megnevezes, szamla, osszeg});
}

}  // namespace

std::vector<Utalas> utalasok(shell::EmployerContext& ctx, int honap) {
    std::vector<Utalas> sorok;
    if (const auto h = tarolt_honap(ctx, honap)) {
        for (const auto& b : h->blokkok) {
            const std::string nev = blokk_nev(*h->t, b);
            const int kod = b.rekordok.size() > 1
                                ? int_or_zero(payroll::tarolt_szam(*h->t, b.rekordok[1], "minimum"))
                                : 0;
            // The suffix becomes part of the merging key, so equal captions on one account stay
            // separate rows for the two kinds of employment.
            const std::string utotag = c::szja_vallalkozoi_kod(kod) ? " (Vállalkozói)" : "";
            for (const auto& sor : payroll::blokk_sorai(*h->t, b)) {
                const std::string szamla = trim(sor.bank());
                if (szamla.empty()) continue;
                const std::string megnevezes = sor.cimke_kezdete("Utalás") ? nev : Magyarkod(sor.megnevezes());
                // An allowance goes in negative under its own caption, and so lowers its account's
                // total: 100000 of tax and -30000 of allowance on one account group to 70000.
                const Forint osszeg = sor.cimke_kezdete(c::kSzocHozAdoKedv) ? -sor.osszeg() : sor.osszeg();
                hozzaad(sorok, megnevezes + utotag, szamla, osszeg);
            }
        }
    }

    // The quarter's payments, in its last month. A month of the quarter
    // that is not stored adds nothing.
    if (honap % 3 == 0) {
        Forint kiva_alap = 0, kiva = 0, szja = 0, tb = 0, szocho = 0;
        // For month 6 this covers months 4, 5 and 6.
        for (int m = honap - 2; m <= honap; ++m) {
            const auto h = tarolt_honap(ctx, m);
            if (!h) continue;
            for (const auto& b : h->blokkok) {
                bool atalanyos = false;  // from the flat-rate line to the end of the block
                for (const auto& sor : payroll::blokk_sorai(*h->t, b)) {
                    if (sor.cimke(c::kKivaAlap)) kiva_alap += sor.osszeg();
                    if (sor.cimke(c::kFizetendoKiva)) kiva += sor.osszeg();
                    // Set before the check below, so tax lines standing earlier in the block are
                    // not counted; the order of the stored lines matters. The KIVA sums above are
                    // taken from every block.
                    if (sor.cimke_kezdete("Figyelembe vett átalány")) atalanyos = true;
                    if (!atalanyos) continue;
                    if (sor.cimke(c::kSzjaLevonas)) szja += sor.osszeg();
                    if (sor.cimke(c::kTbJarulek)) tb += sor.osszeg();
                    if (sor.cimke(c::kSzocHozAdo)) szocho += sor.osszeg();
                }
            }
        }
        // Decided by the base, not the tax, so a row with a zero amount can appear.
        if (shell::kiva_ceg(ctx.ini()) && kiva_alap != 0) sorok.push_back({"KIVA negyedév", kSzamlaKivaNegyedev, kiva});
        ha_nem_nulla(sorok, "SZJA (negyedév)", kSzamlaSzjaNegyedev, szja);
        ha_nem_nulla(sorok, "TB járulék (negyedév)", kSzamlaTbNegyedev, tb);
        ha_nem_nulla(sorok, "Szoc.hoz.adó (negyedév)", kSzamlaSzochoNegyedev, szocho);
    }

    // The month's occasional payments (by payment date, deleted ones left
    // out): each one paid by transfer, then their taxes and contributions.
    occasional::EsetiSzuro szuro;
    szuro.tol = Date{ctx.ev(), honap, 1};
    szuro.ig = Date{ctx.ev(), honap, days_in_month(ctx.ev(), honap)};
    szuro.toroltek = false;
    Forint tbjar = 0, szoc_hoz = 0, kozteher = 0, szja = 0, kiva = 0;
    for (const auto& e : occasional::eseti_rekordok(ctx, szuro)) {
        tbjar += e.tbjar;
        szoc_hoz += e.szoc_hoz;
        kozteher += e.kozteher;
        szja += e.szja;
        kiva += e.kiva;
        // Taxes are summed for every payment, but only those with an account get a row. These rows
        // are not merged, so two payments to one person stay two rows.
        if (!trim(e.bankszamla).empty()) sorok.push_back({Magyarkod(e.nev), trim(e.bankszamla), e.netto});
    }
    ha_nem_nulla(sorok, "TB járulék eseti", kSzamlaTbEseti, tbjar);
    ha_nem_nulla(sorok, "Szoc.hoz.adó eseti", kSzamlaSzochoEseti, szoc_hoz);
    ha_nem_nulla(sorok, "Közteher", kSzamlaKozteher, kozteher);
    ha_nem_nulla(sorok, "SZJA eseti", kSzamlaSzjaEseti, szja);
    ha_nem_nulla(sorok, "KIVA eseti", kSzamlaKivaEseti, kiva);

    // Puts equal accounts side by side for utalas_csoportok. The quarterly constants end in a
    // hyphen, so they never equal the occasional ones and form separate groups.
    std::stable_sort(sorok.begin(), sorok.end(), [](const Utalas& a, const Utalas& b) { return a.szamla < b.szamla; });
    return sorok;
}

std::vector<UtalasSor> utalas_csoportok(const std::vector<Utalas>& utalasok) {
    std::vector<UtalasSor> out;
    for (std::size_t i = 0; i < utalasok.size();) {
        // Rows i up to, but not including, j share one account. Amounts 100 and 200 on one account
        // and 50 on the next give 100, 200, a total of 300, then 50 marked as its own total.
        std::size_t j = i;
        while (j < utalasok.size() && utalasok[j].szamla == utalasok[i].szamla) ++j;
        if (j - i == 1) {
            out.push_back({true, utalasok[i].megnevezes, utalasok[i].szamla, utalasok[i].osszeg});
        } else {
            Forint osszeg = 0;
            for (std::size_t k = i; k < j; ++k) {
                out.push_back({false, utalasok[k].megnevezes, utalasok[k].szamla, utalasok[k].osszeg});
                osszeg += utalasok[k].osszeg;
            }
            out.push_back({true, "Összesen ", utalasok[i].szamla, osszeg});
        }
        i = j;
    }
    return out;
}

// Finds the group by the marks alone, without comparing accounts. If members 100 and 200 have the
// second edited to 250, the total row becomes 350.
void csoport_ujraszamolas(std::vector<UtalasSor>& sorok, std::size_t szerkesztett) {
    if (szerkesztett >= sorok.size() || sorok[szerkesztett].osszesen) return;
    std::size_t eleje = szerkesztett;
    while (eleje > 0 && !sorok[eleje - 1].osszesen) --eleje;
    std::size_t vege = szerkesztett;
    while (vege < sorok.size() && !sorok[vege].osszesen) ++vege;
    if (vege == sorok.size()) return;  // no total row below: nothing to update
    Forint osszeg = 0;
    for (std::size_t k = eleje; k < vege; ++k) osszeg += sorok[k].osszeg;
    sorok[vege].osszeg = osszeg;
}

}  // namespace ber::reports
