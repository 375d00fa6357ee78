#include "certificates/szamitas.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "common/compounds.hpp"
#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "payroll/tarolt.hpp"
#include "store/dbf_types.hpp"

namespace ber::certificates {

namespace c = ber::contract;

namespace {

// A block's payslip lines follow its name, tax-id, site, job and mother's
// name records.
constexpr int kSzmFejlecSorok = 5;

// The rates the figures are chosen by.
constexpr double kSzmTbKulcs = 18.5;
// The social contribution tax: 13 % since 2022 (also in 2026), 17.5 % in
// the year before; a line of any other rate is not the employer's tax of
// this period and is left out.
constexpr double kSzmSzochoKulcsok[] = {13.0, 17.5};

// Stored captions are compared by their beginning, after the hook every
// stored text passes through before it is used.
bool szm_cimke(const std::string& tarolt, std::string_view eleje) { return starts_with(Magyarkod(tarolt), eleje); }

// Stored numbers are compared as numbers: a rate reads back as "18.500",
// "13.0" or " 13".
bool szm_kulcs(double tarolt, double kulcs) { return std::fabs(tarolt - kulcs) < 0.0005; }

// A payslip line with the figures the certificates take from it.
struct SzmSor {
    std::string cimke;
    double osszeg = 0, alap = 0, szazalek = 0, napok = 0;
};

// The relationship's payslip lines in one month file.
struct SzmHonapSorai {
    bool van = false;  // the relationship has at least one payslip line in the month
    std::vector<SzmSor> sorok;
};

// A numeric field; 0 when the table has no such field. DbfError when the
// stored text is not a number.
double szm_szam(const store::DbfTable& t, std::uint32_t r, std::string_view mezo) {
    return t.has_field(mezo) ? t.number(r, mezo) : 0.0;
}

// Walks the month file's blocks (a block from a record with kod 99 to the
// next one; its second record holds the tax id and the relationship number)
// and keeps the payslip lines of the relationship's blocks. What cannot be
// read is skipped, never guessed: a record whose kod is unreadable closes
// the block it is in, since the records after it could be another person's
// until the next block begins; a block whose tax-id record is unreadable
// belongs to nobody; a line with an unreadable number is left out.
SzmHonapSorai szm_honap_sorai(const store::DbfTable& t, const std::string& adojel, int sorsz) {
    SzmHonapSorai out;
    bool blokkban = false, sajat = false;
    int sorszam = 0;  // records of the current block so far
    for (const auto r : t.live()) {
        try {
            if (int_or_zero(szm_szam(t, r, "kod")) == c::kBlokkKezdet) {
                blokkban = true;
                sajat = false;
                sorszam = 1;
                continue;
            }
        } catch (const store::DbfError&) {
            blokkban = false;
            continue;
        }
        if (!blokkban) continue;
        ++sorszam;
        try {
            if (sorszam == 2) {
                // A relationship number never stored (0) is the first relationship.
                const int s = int_or_zero(szm_szam(t, r, "alap1"));
                sajat = trim(t.text(r, "megnevezes")) == adojel && (s > 0 ? s : 1) == sorsz;
                continue;
            }
            if (!sajat || sorszam <= kSzmFejlecSorok) continue;
            SzmSor s;
            s.cimke = t.text(r, "megnevezes");
            s.osszeg = szm_szam(t, r, "osszeg");
            s.alap = szm_szam(t, r, "alap");
            s.szazalek = szm_szam(t, r, "szazalek");
            s.napok = szm_szam(t, r, "napok");
            out.sorok.push_back(std::move(s));
            out.van = true;
        } catch (const store::DbfError&) {
            if (sorszam == 2) sajat = false;
        }
    }
    return out;
}

struct SzmHonap {
    int ev = 0, honap = 0;
};

// The first day of the month `n` months after `d`'s month.
Date szm_honap_kezdet(const Date& d, int n) {
    const int h = d.year * 12 + (d.month - 1) + n;
    return Date{h / 12, h % 12 + 1, 1};
}

// Reads month files, reporting a file that cannot be read once and going
// on without it.
class SzmOlvaso {
public:
    SzmOlvaso(store::DataDir& dir, const std::string& adojel, int sorsz, Messenger& msg)
        : dir_(dir), adojel_(adojel), sorsz_(sorsz), msg_(msg) {}

    SzmHonapSorai sorai(const SzmHonap& h) {
        const std::string nev = payroll::honap_fajl(h.ev, h.honap);
        try {
            const store::DbfTable* t = dir_.table_if_exists(nev);
            return t ? szm_honap_sorai(*t, adojel_, sorsz_) : SzmHonapSorai{};
        } catch (const store::DbfError& e) {
            if (serult_.insert(nev).second)
                msg_.warning(std::string(e.what()) + " A(z) " + nev + " adatai kimaradnak a számításból.");
            return {};
        }
    }

    // No month file of the year is in the data directory.
    bool hianyzo_ev(int ev) const {
        for (int m = 1; m <= 12; ++m)
            if (dir_.exists(payroll::honap_fajl(ev, m))) return false;
        return true;
    }

private:
    store::DataDir& dir_;
    const std::string& adojel_;
    int sorsz_;
    Messenger& msg_;
    std::set<std::string> serult_;
};

// The person's record: the dates and the occupation the computation needs.
struct SzmDolgozo {
    std::string nev;  // "Kovács Anna (2)" and the tax id, for messages
    std::optional<Date> belepes, kilepes;
    std::string feor;
};

SzmDolgozo szm_dolgozo(store::DataDir& dir, const std::string& adojel, int sorsz) {
    const std::string azonosito = adojel + (sorsz > 1 ? " (" + std::to_string(sorsz) + ". jogviszony)" : "");
    try {
        const store::DbfTable* sz = dir.table_if_exists(employees::kSzemelyFile);
        const auto r = sz ? employees::find_employee(*sz, adojel, sorsz) : std::nullopt;
        if (!r) throw Refusal("Nincs ilyen dolgozó: " + azonosito);
        SzmDolgozo d;
        d.nev = trim(Magyarkod(jonev(sz->raw_text(*r, "nev"), sorsz))) + " (" + adojel + ")";
        d.belepes = employees::stored_date(*sz, *r, "belepes");
        d.kilepes = employees::stored_date(*sz, *r, "kilepes");
        d.feor = trim(sz->text(*r, "feor"));
        return d;
    } catch (const store::DbfError& e) {
        throw Refusal(std::string(e.what()) + " (" + azonosito + ")");
    }
}

}  // namespace

void szamitas(const shell::EmployerContext& ctx, const std::string& adojel_be, int sorsz, const Date& ma,
              Igazolas& adatok, Messenger& msg) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    store::DataDir& dir = *ctx.data;
    const std::string adojel = trim(adojel_be);
    const SzmDolgozo d = szm_dolgozo(dir, adojel, sorsz);

    // X: the end of the employment, today while the record has no exit date.
    const std::optional<Date>& E = d.belepes;
    const Date X = d.kilepes.value_or(ma);
    if (!d.kilepes)
        msg.info(d.nev + ": a kilépés dátuma üres, a számítás a mai dátummal (" + ma.display() + ") készült.");

    // The data of a year none of whose month files is here are reported
    // once, with what they leave incomplete.
    SzmOlvaso olvaso(dir, adojel, sorsz, msg);
    std::map<int, std::pair<bool, bool>> hiany;  // year -> (quarters, year totals)

    // A. The four whole calendar quarters before the quarter of X, from Q:
    // twelve calendar months, each read from the file of its own year.
    const Date Q{X.year - 1, (X.month - 1) / 3 * 3 + 1, 1};
    const Date Q_vege = szm_honap_kezdet(Q, 12).add_days(-1);
    std::int64_t negyedev_alap = 0;
    double negyedev_honapok = 0;
    bool van_negyedevben = false;
    for (int i = 0; i < 12; ++i) {
        const Date h = szm_honap_kezdet(Q, i);
        if (olvaso.hianyzo_ev(h.year)) hiany[h.year].first = true;
        const SzmHonapSorai ho = olvaso.sorai({h.year, h.month});
        van_negyedevben = van_negyedevben || ho.van;
        bool jarulekos = false;
        for (const SzmSor& s : ho.sorok) {
            // The contribution itself; the family contribution allowance
            // line that follows it lowers the contribution paid, not its
            // base.
            if (!szm_cimke(s.cimke, c::kTbJarulek) || szm_cimke(s.cimke, c::kTbJarulekKedv)) continue;
            jarulekos = true;
            if (s.alap != 0) negyedev_alap += rnd_forint(s.alap);
            else if (s.szazalek != 0) negyedev_alap += rnd_forint(Rnd(s.osszeg / s.szazalek * 100));
        }
        if (!jarulekos) continue;
        // A month counts whole, except the part of the entry (and exit)
        // month before (after) the employment: entry on the 16th of a
        // 30-day month counts 15/30.
        const int napok = days_in_month(h.year, h.month);
        const int elso = E && E->year == h.year && E->month == h.month ? E->day : 1;
        const int utolso = X.year == h.year && X.month == h.month ? X.day : napok;
        negyedev_honapok += static_cast<double>(std::max(0, utolso - elso + 1)) / napok;
    }

    // B. The figures of the tax year in which the employment ends (the year
    // of X). The contribution period below runs from its 1 January to X, so
    // the figures and the period describe the same year, also when the
    // certificate is made after the year's end in the directory of the
    // previous tax year (then the next year's month files are read if
    // present and reported missing if not).
    const int ev = X.year;
    if (olvaso.hianyzo_ev(ev)) hiany[ev].second = true;
    std::int64_t stat_ber = 0, szocho = 0, tb = 0, szja = 0, csaladi_kedv = 0;
    double beteg_napok = 0, csaladi_napok = 0, apasagi_napok = 0;
    int adatos_honapok = 0;
    for (int m = 1; m <= 12; ++m) {
        const SzmHonapSorai ho = olvaso.sorai({ev, m});
        if (ho.van) ++adatos_honapok;
        for (const SzmSor& s : ho.sorok) {
            const Forint osszeg = rnd_forint(s.osszeg);
            if (szm_cimke(s.cimke, c::kStatisztikaiBer)) stat_ber += rnd_forint(s.alap);
            if (szm_cimke(s.cimke, c::kSzocHozAdo) &&
                std::any_of(std::begin(kSzmSzochoKulcsok), std::end(kSzmSzochoKulcsok),
                            [&](double k) { return szm_kulcs(s.szazalek, k); }))
                szocho += osszeg;
            // The allowance lowers the tax whichever sign it was stored with.
            if (szm_cimke(s.cimke, c::kSzocHozAdoKedv)) szocho -= std::abs(osszeg);
            // The contribution withheld: the "TB járulék" line less the
            // family contribution allowance line (same beginning, same rate,
            // a negative amount).
            if (szm_cimke(s.cimke, c::kTbJarulek) && szm_kulcs(s.szazalek, kSzmTbKulcs)) tb += osszeg;
            if (szm_cimke(s.cimke, c::kSzjaLevonas)) szja += osszeg;
            if (szm_cimke(s.cimke, c::kTbJarulekKedv) && szm_kulcs(s.szazalek, kSzmTbKulcs))
                csaladi_kedv += std::abs(osszeg);
            if (szm_cimke(s.cimke, c::kBetegszabadsag) && s.osszeg > 0) beteg_napok += s.napok;
            if (szm_cimke(s.cimke, c::kSzabadsag10)) csaladi_napok += s.napok;
            if (szm_cimke(s.cimke, c::kSzabadsag40) || szm_cimke(s.cimke, c::kSzabadsagApa))
                apasagi_napok += s.napok;
        }
    }

    // What is missing, said once: one message of as many lines as needed.
    std::vector<std::string> hianyok;
    for (const auto& [hev, mi] : hiany) {
        const char* mit = mi.first && mi.second ? "a négy negyedév adatai és az év összegei hiányosak."
                          : mi.first             ? "a négy negyedév adatai hiányosak."
                                                 : "az év összegei (járulékok, jövedelem, levont SZJA) hiányosak.";
        hianyok.push_back("A " + std::to_string(hev) +
                          ". év bérszámfejtési adatai nincsenek meg ebben a cégkönyvtárban: " +
                          ctx.adat_konyvtar.string() + " — " + mit);
    }
    const std::string negyedevek = "a " + Q.display() + "–" + Q_vege.display() + " közötti négy negyedévben";
    const std::string evben = "a " + std::to_string(ev) + ". évben";
    if (!van_negyedevben && adatos_honapok == 0)
        hianyok.push_back("Nincs tárolt havi bérszámfejtése: " + d.nev + " — sem " + evben + ", sem " + negyedevek +
                          "; a számított összegek nullák.");
    else if (!van_negyedevben)
        hianyok.push_back("Nincs tárolt havi bérszámfejtése: " + d.nev + " — " + negyedevek +
                          "; a négy negyedév járulékalapja és hónapjai nullák.");
    else if (adatos_honapok == 0)
        hianyok.push_back("Nincs tárolt havi bérszámfejtése: " + d.nev + " — " + evben + "; az év összegei nullák.");
    if (!hianyok.empty()) {
        std::string uzenet;
        for (const auto& h : hianyok) uzenet += (uzenet.empty() ? "" : "\n") + h;
        msg.warning(uzenet);
    }

    // C. The contribution period: from the entry, or 1 January of the year
    // when the entry is earlier, to X; the employment from the entry to X.
    const Date ev_eleje{ev, 1, 1};
    const Date jarulek_kezdete = E && *E > ev_eleje ? *E : ev_eleje;

    namespace k = kulcs;
    adatok.datum(k::NegyedevKezdete, Q);
    adatok.egesz(k::NegyedevJarulekalap, negyedev_alap);
    adatok.tizedes(k::NegyedevHonapok, negyedev_honapok);
    adatok.set(k::UtolsoMunkakor, d.feor);

    adatok.datum(k::JarulekKezdete, jarulek_kezdete);
    adatok.datum(k::JarulekVege, X);
    adatok.egesz(k::BiztositasiAlap, stat_ber);
    adatok.egesz(k::LevontTb, tb);
    adatok.egesz(k::Szocho, szocho);
    adatok.egesz(k::EllatasKonyv, 0);
    adatok.egesz(k::Betegszabadsag, rnd_forint(beteg_napok));
    adatok.egesz(k::CsaladiSzabadsag, rnd_forint(csaladi_napok));
    adatok.egesz(k::ApasagiSzabadsag, rnd_forint(apasagi_napok));

    adatok.datum(k::MunkaviszonyKezdete, E);
    adatok.datum(k::MunkaviszonyVege, X);

    adatok.egesz(k::Jovedelem, stat_ber);
    adatok.egesz(k::LevontSzja, szja);
    adatok.egesz(k::TavolletiDij, 0);
    adatok.egesz(k::CsaladiJarulekKedv, csaladi_kedv);
    adatok.egesz(k::JarulekosHonapok, adatos_honapok);
}

}  // namespace ber::certificates
