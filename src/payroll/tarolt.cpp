/*
 * Reads and writes the stored payroll: a month file in which each computed period is a run of
 * consecutive records (a block), and a yearly file with one record of closing balances per period.
 * TaroltHonapok holds in-memory indexes of both, and blocks and yearly records are looked up
 * through them by tax id. A store first uses eves_kereses for the opening balances and the records
 * to replace; tarolas then deletes the old block, appends the new one and writes the yearly
 * record, whose balances open the next period. Every change to the tables has to reach the indexes
 * too, either step by step, as tarolas does it, or by dropping them, as after packing.
 */
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/catalogue.hpp"
#include "store/file_io.hpp"

namespace ber::payroll {

namespace c = contract;

namespace {

// Keeps the last two digits, with a leading zero: 2026 gives "26" and 3 gives "03". The second
// modulo brings a negative value into 0-99, so the text is two characters for every int.
std::string ket_jegy(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}

}  // namespace

// 2026 and month 3 give "ber2603p.dbf". The name doubles as the key of the month index, so it must
// stay the same for the same year and month.
std::string honap_fajl(int ev, int honap) { return "ber" + ket_jegy(ev) + ket_jegy(honap) + "p.dbf"; }
std::string eves_fajl(int ev) { return "tb" + ket_jegy(ev) + ".dbf"; }

// Returns the months in ascending order. The name is looked up without regard to case, and a file
// whose status cannot be read counts as not stored, because the error goes into ec instead of
// being thrown.
std::vector<int> tarolt_honapok(const std::filesystem::path& adat_konyvtar, int ev) {
    std::vector<int> out;
    std::error_code ec;
    for (int m = 1; m <= 12; ++m)
        if (std::filesystem::is_regular_file(store::resolve_case_insensitive(adat_konyvtar, honap_fajl(ev, m)), ec))
            out.push_back(m);
    return out;
}

// Splits the file into blocks in one pass over the live records. A record with the block-start
// code opens a block and carries its first and last day in minimum and maximum; the records after
// it belong to that block until the next start code. The result therefore depends on the records
// of a block standing together and in order.
std::vector<Blokk> blokkok(const store::DbfTable& t) {
    std::vector<Blokk> out;
    const store::FieldDef &kod = t.field("kod"), &minimum = t.field("minimum"), &maximum = t.field("maximum"),
                          &megnevezes = t.field("megnevezes"), &alap1 = t.field("alap1");
    for (const auto r : t.live()) {
        if (int_or_zero(t.number(r, kod)) == c::kBlokkKezdet) {
            Blokk b;
            b.F = int_or_zero(t.number(r, minimum));
            b.L = int_or_zero(t.number(r, maximum));
            out.push_back(std::move(b));
        }
        if (out.empty()) continue;  // records before the first block belong to none
        Blokk& b = out.back();
        b.rekordok.push_back(r);
        // The second record of a block identifies its owner: the tax id is in the name field and
        // the relationship number in alap1. A block with a single live record keeps an empty tax
        // id.
        if (b.rekordok.size() == 2) {
            b.adojel = trim(t.text(r, megnevezes));
            b.sorsz = int_or_zero(t.number(r, alap1));
        }
    }
    return out;
}

// Builds the index of a month on first use and returns the cached one afterwards. The halott flags
// run parallel to blokkok, and the adojel lists hold positions in blokkok, so the three must
// change together. A missing file is not cached, which lets a month file created later be found on
// the next call.
TaroltHonapok::HonapIndex* TaroltHonapok::honap_index(int ev, int honap) {
    const std::string name = honap_fajl(ev, honap);
    if (auto it = index_.find(name); it != index_.end()) return &it->second;
    const store::DbfTable* t = dir_.table_if_exists(name);
    if (!t) return nullptr;
    HonapIndex& i = index_[name];
    i.blokkok = blokkok(*t);
    i.halott.assign(i.blokkok.size(), false);
    for (std::size_t k = 0; k < i.blokkok.size(); ++k) i.adojel[i.blokkok[k].adojel].push_back(k);
    return &i;
}

// Gives out the whole list, so dead blocks are squeezed out first. That moves the blocks: pointers
// obtained earlier from the overload with a tax id are no longer valid after this call.
const std::vector<Blokk>* TaroltHonapok::blokkjai(int ev, int honap) {
    HonapIndex* i = honap_index(ev, honap);
    if (!i) return nullptr;
    if (i->halottak > 0) {
        std::vector<Blokk> elok;
        elok.reserve(i->blokkok.size() - i->halottak);
        for (std::size_t k = 0; k < i->blokkok.size(); ++k)
            if (!i->halott[k]) elok.push_back(std::move(i->blokkok[k]));
        i->blokkok = std::move(elok);
        i->halott.assign(i->blokkok.size(), false);
        i->halottak = 0;
        // The positions shifted, so the lists by tax id are rebuilt. With blocks 0, 1, 2 and 1
        // dead, the former block 2 is now at position 1.
        i->adojel.clear();
        for (std::size_t k = 0; k < i->blokkok.size(); ++k) i->adojel[i->blokkok[k].adojel].push_back(k);
    }
    return &i->blokkok;
}

// Returns the live blocks of every relationship of the tax id; callers filter by sorsz where it
// matters. The pointers point into the index and last only until blocks are added, squeezed out or
// forgotten. A missing month gives an empty list.
std::vector<const Blokk*> TaroltHonapok::blokkjai(int ev, int honap, const std::string& adojel) {
    std::vector<const Blokk*> out;
    const HonapIndex* i = honap_index(ev, honap);
    if (!i) return out;
    if (auto it = i->adojel.find(adojel); it != i->adojel.end())
        for (const auto k : it->second)
            if (!i->halott[k]) out.push_back(&i->blokkok[k]);
    return out;
}

// Marks the records deleted in `t`, which must be the table of this same month, since the record
// numbers come from its index. Tax id, relationship and both days have to match, so another period
// of the month stays. Finding nothing is not an error; a missing month file is.
void TaroltHonapok::blokk_torles(int ev, int honap, store::DbfTable& t, const std::string& adojel, int sorsz, int F,
                                 int L) {
    HonapIndex* i = honap_index(ev, honap);
    if (!i) throw std::logic_error("blokk_torles: no month file " + honap_fajl(ev, honap));
    const auto it = i->adojel.find(adojel);
    if (it == i->adojel.end()) return;
    for (const auto k : it->second) {
        const Blokk& b = i->blokkok[k];
        if (i->halott[k] || b.sorsz != sorsz || b.F != F || b.L != L) continue;
        for (const auto r : b.rekordok) t.set_deleted(r, true);
        // The block is flagged rather than erased, which keeps the positions in the adojel lists
        // valid while they are being walked.
        i->halott[k] = true;
        ++i->halottak;
    }
}

// Adds a block whose records were just appended, without reading the file again. The month's index
// must already exist before those records are appended: built only here, it would pick the block
// up from the table and then get it a second time. In tarolas the preceding blokk_torles call sees
// to that.
void TaroltHonapok::blokk_uj(int ev, int honap, Blokk uj) {
    HonapIndex* i = honap_index(ev, honap);
    if (!i) throw std::logic_error("blokk_uj: no month file " + honap_fajl(ev, honap));
    i->adojel[uj.adojel].push_back(i->blokkok.size());
    i->blokkok.push_back(std::move(uj));
    i->halott.push_back(false);
}

// Returns the live yearly records of a relationship in file order, oldest first. A stored
// relationship number below 1 counts as 1, so callers must ask with 1 or more. A year without a
// file is cached as empty, and an unknown key gets an empty list of its own.
const std::vector<std::uint32_t>& TaroltHonapok::eves(int ev, const std::string& adojel, int sorsz) {
    auto it = eves_.find(ev);
    if (it == eves_.end()) {
        auto& m = eves_[ev];
        if (const store::DbfTable* tb = dir_.table_if_exists(eves_fajl(ev))) {
            const store::FieldDef &adojel_m = tb->field("adojel"), &sorsz_m = tb->field("sorsz");
            m.reserve(tb->size() / 8);
            for (const auto r : tb->live())
                m[{trim(tb->text(r, adojel_m)), std::max(1, int_or_zero(tb->number(r, sorsz_m)))}].push_back(r);
        }
        it = eves_.find(ev);
    }
    return it->second[{adojel, sorsz}];
}

// Follows a change of the yearly file in the index. The new record goes to the end, as in the
// file, because eves_kereses takes the last entry as the newest.
void TaroltHonapok::eves_csere(int ev, const std::string& adojel, int sorsz, const std::vector<std::uint32_t>& torolt,
                               std::optional<std::uint32_t> uj) {
    auto it = eves_.find(ev);
    if (it == eves_.end()) return;  // built on next use
    auto& v = it->second[{adojel, sorsz}];
    std::erase_if(v, [&](std::uint32_t r) { return std::find(torolt.begin(), torolt.end(), r) != torolt.end(); });
    if (uj) v.push_back(*uj);
}

// Divides the wages of the `n` months before `honap` by their days, over all relationships of the
// tax id. It is one quotient of two sums, not a mean of monthly averages: 300000 over 20 days and
// 100000 over 5 days give 400000 / 25 = 16000. Months without a block are skipped, and no days at
// all give 0.
double TaroltHonapok::atlagber(int ev, int honap, int n, const std::string& adojel) {
    double ber = 0, napok = 0;
    for (int i = 1; i <= n; ++i) {
        int e = ev, h = honap - i;
        // Steps back over the turn of the year: from month 2, i = 3 gives h = -1, which becomes
        // month 11 of the year before.
        while (h < 1) {
            h += 12;
            --e;
        }
        const auto bl = blokkjai(e, h, adojel);
        if (bl.empty()) continue;
        const store::DbfTable& t = dir_.table(honap_fajl(e, h));
        for (const Blokk* b : bl) {
            const auto sorok = blokk_sorai(t, *b);
            // Starts at the second line; the first is the record that opens the block.
            for (std::size_t k = 1; k < sorok.size(); ++k) {
                const TaroltSor& s = sorok[k];
                const double osszeg = t.number(s.rekord(), "osszeg");
                // The wage is the statistical wage line plus supplements not flagged as part of
                // it; a supplement that has the flag is left out so that it is not counted twice.
                if (s.cimke(c::kStatisztikaiBer) || (!s.jelzo(c::flag::StatBer) && s.jelzo(c::flag::Potlek)))
                    ber += osszeg;
                if (s.cimke(c::kIdober) || (!s.tbkod().empty() && osszeg > 0)) napok += s.napok();
            }
        }
    }
    return napok == 0 ? 0.0 : Rnd(ber / napok);
}

AtalanyElozmeny TaroltHonapok::atalany_elozmeny(int ev, int honap, const std::string& adojel, int sorsz,
                                                int elso_honap) {
    // A flat-rate employee's stored month carries the sums of the months
    // before it in its "----" information lines. So the sums up to this
    // month are the latest earlier month's own lines plus its information
    // lines, and only that month is read; months without information lines
    // (before the employee was on a flat rate) are summed one by one.
    AtalanyElozmeny h;
    // Walks back from the month before. `h` collects a month's own lines and `korabbi` its
    // information lines. If month 4 has an income of 100 and an information line of 300 for the
    // months before, a call for month 5 gives 400 and stops there.
    for (int m = honap - 1; m >= std::max(1, elso_honap); --m) {
        const auto bl = blokkjai(ev, m, adojel);
        if (bl.empty()) continue;
        const store::DbfTable& t = dir_.table(honap_fajl(ev, m));
        bool volt = false, info = false;
        AtalanyElozmeny korabbi;
        for (const Blokk* b : bl) {
            if (b->sorsz != sorsz) continue;
            volt = true;
            for (const TaroltSor& sor : blokk_sorai(t, *b)) {
                const std::string s = sor.megnevezes();
                const double osszeg = t.number(sor.rekord(), "osszeg"), alap = sor.alap();
                if (sor.cimke_kezdete(c::kAtalanySzjaAlapPrefix)) h.AB += alap;
                if (sor.cimke(c::kTbJarulek)) {
                    h.TBP += static_cast<double>(sor.osszeg());
                    h.TBA += alap;
                }
                if (sor.cimke_kezdete(c::kSzjaLevonas)) h.SZP += osszeg;
                if (sor.cimke_kezdete(c::kSzocHozAdo)) {
                    h.SZO += osszeg;
                    h.SZA += alap;
                }
                if (sor.cimke_kezdete(c::kBevetel)) h.REV += osszeg;
                // The sums of the months before this one (the same in every
                // block of the month).
                const std::string n = trim(s);
                double* cel = n == c::kInfoBevetel    ? &korabbi.REV
                              : n == c::kInfoSzjaAlap   ? &korabbi.AB
                              : n == c::kInfoLevontSzja ? &korabbi.SZP
                              : n == c::kInfoLevontTb   ? &korabbi.TBP
                              : n == c::kInfoTbAlap     ? &korabbi.TBA
                              : n == c::kInfoSzocAlap   ? &korabbi.SZA
                              : n == c::kInfoSzocAdo    ? &korabbi.SZO
                                                        : nullptr;
                if (cel) {
                    *cel = osszeg;
                    info = true;
                }
            }
        }
        // The information lines already cover the earlier months, so the walk has to end here;
        // going on would count those months again.
        if (volt && info) {
            h.AB += korabbi.AB;
            h.TBP += korabbi.TBP;
            h.TBA += korabbi.TBA;
            h.SZP += korabbi.SZP;
            h.SZO += korabbi.SZO;
            h.SZA += korabbi.SZA;
            h.REV += korabbi.REV;
            break;
        }
    }
    return h;
}

// Sums the allowance bases of the blocks of this relationship that end before day F. For a period
// starting on day 16 the block 1-15 counts, while an earlier store of 16-31 does not, so storing a
// period again does not use up its own allowance.
double TaroltHonapok::korabbi_kedv_alap(int ev, int honap, const std::string& adojel, int sorsz, int F) {
    const auto bl = blokkjai(ev, honap, adojel);
    if (bl.empty()) return 0;
    const store::DbfTable& t = dir_.table(honap_fajl(ev, honap));
    double alap = 0;
    for (const Blokk* b : bl) {
        if (b->sorsz != sorsz || b->L >= F) continue;
        for (const TaroltSor& s : blokk_sorai(t, *b))
            if (s.cimke(c::kSzocHozAdoKedv) || s.cimke(c::kKivaKedv)) alap += s.alap();
    }
    return alap;
}

// Same matching as TaroltHonapok::eves, but scans the table on every call and leaves the index
// alone.
std::vector<std::uint32_t> eves_rekordok(const store::DbfTable& tb, const std::string& adojel, int sorsz) {
    std::vector<std::uint32_t> out;
    for (const auto r : tb.live())
        if (trim(tb.text(r, "adojel")) == adojel && std::max(1, int_or_zero(tb.number(r, "sorsz"))) == sorsz)
            out.push_back(r);
    return out;
}

// Walks the relationship's yearly records from the newest back, to find the one whose closing
// balances open the period F-L. For 16-31, a record 1-15 of the same month is the opening, a
// record 16-31 is collected for replacement, and one of 1-31 is refused. `rekordok` must be in
// file order. Without an opening record the balances stay 0.
EvesKeresesEredmeny eves_kereses(const store::DbfTable* tb, const std::vector<std::uint32_t>& rekordok, int honap,
                                 int F, int L, bool belepett_e_honapban) {
    EvesKeresesEredmeny e;
    auto egyenlegek = [&](std::uint32_t r, bool ber) {
        e.nyito.szabi = tb->number(r, "o_szabi");
        e.nyito.beteg = tb->number(r, "o_beteg");
        e.nyito.midokeret = tb->number(r, "midokeret");
        // The statistical wage runs within a month only: it is carried on from an earlier period
        // of the same month and starts at 0 after a month change.
        e.nyito.stat_ber = ber ? tb->number(r, "o_ber") : 0.0;
        e.nyito.atalany = tb->number(r, "o_atal");
        e.nyito.szja_alap = tb->number(r, "o_szja_a");
        e.nyito.szocalap = tb->number(r, "o_szocalap");
        e.nyito.szep = tb->number(r, "o_szep_k");
    };
    if (tb) {
        for (auto it = rekordok.rbegin(); it != rekordok.rend(); ++it) {
            const auto r = *it;
            const int h = int_or_zero(number_or_zero(tb->text(r, "honap")));
            const int tol = int_or_zero(tb->number(r, "tol")), ig = int_or_zero(tb->number(r, "ig"));
            if (h > honap) throw Refusal("Következő hónap már rögzítve van");
            if (h == honap - 1) {
                egyenlegek(r, false);
                // A betegnap of -1 is not a day count but the mark eves_rekord_iras leaves when
                // sick pay carries over into the next month.
                e.athuzodo_tappenz = tb->number(r, "betegnap") == -1;
                e.talalt = true;
                break;
            }
            if (h == honap && ig < F) {
                egyenlegek(r, true);
                e.talalt = true;
                break;
            }
            if (h == honap && tol == F && ig == L) {
                // This very period was stored before: storing again replaces
                // it, so its record is passed over.
                e.ugyanaz.push_back(r);
                continue;
            }
            if (h == honap)
                throw Refusal(
                    "Megváltozott kezdő vagy végdátum dátum, az utolsó bérszámfejtést törölje az új bérszámfejtes "
                    "előtt");
        }
    }
    // Records older than the previous month are passed over above, so a gap ends here. It is
    // accepted in January, where the year's file begins, and for an employee who entered this
    // month.
    if (!e.talalt && !belepett_e_honapban && honap != 1) throw Refusal("Az előző hónap még nincs rögzítve");
    return e;
}

namespace {

// The month file's fields a block line is written into, looked up once a
// block rather than once a line.
struct SorMezok {
    explicit SorMezok(const store::DbfTable& t)
        : megnevezes(t.field("megnevezes")), orak(t.field("orak")), napok(t.field("napok")),
          osszeg(t.field("osszeg")), minimum(t.field("minimum")), maximum(t.field("maximum")), kod(t.field("kod")),
          szazalek(t.field("szazalek")), tipus(t.field("tipus")), tbkod(t.field("tbkod")), alap(t.field("alap")),
          alap1(t.field("alap1")), bank(t.field("bank")), adokod(t.field("adokod")), szamitott(t.field("szamitott")) {}
    const store::FieldDef &megnevezes, &orak, &napok, &osszeg, &minimum, &maximum, &kod, &szazalek, &tipus, &tbkod,
        &alap, &alap1, &bank, &adokod, &szamitott;
};

// Writes one sheet row into a freshly appended record. The cells are texts, and an empty one
// becomes 0. Percentage, alap1, adokod and szamitott are written under a condition; otherwise the
// field stays as the append left it.
void sor_iras(store::DbfTable& t, const SorMezok& m, std::size_t rec, const HaviLap::Sor& s) {
    auto num = [&](const std::string& v) { return number_or_zero(v); };
    t.set_text(rec, m.megnevezes, s[cella::Szoveg]);
    t.set_number(rec, m.orak, num(s[cella::Orak]));
    t.set_number(rec, m.napok, num(s[cella::Napok]));
    t.set_number(rec, m.osszeg, num(s[cella::Osszeg]));
    t.set_number(rec, m.minimum, num(s[cella::Minimum]));
    t.set_number(rec, m.maximum, num(s[cella::Maximum]));
    t.set_number(rec, m.kod, num(s[cella::SzazKod]));
    if (!s[cella::Szazalek].empty()) t.set_number(rec, m.szazalek, num(s[cella::Szazalek]));
    t.set_text(rec, m.tipus, s[cella::Tipus]);
    std::string tbkod = s[cella::Idoszak];
    // Code "19" is stored as "11", with the first four characters of the period kept. The change
    // is made on a copy, so the sheet row still has "19" when eves_rekord_iras reads it, and that
    // function counts both codes as sick days.
    if (!tbkod.empty() && HaviLap::idoszak(tbkod).kod == "19") tbkod = columns(tbkod, 1, 4) + "11";
    t.set_text(rec, m.tbkod, tbkod);
    const double alap = num(s[cella::Alap]);
    // A base below 1, negative ones included, is stored as 0.
    t.set_number(rec, m.alap, alap < 1 ? 0.0 : alap);
    if (num(s[cella::Alap2]) > 0) t.set_number(rec, m.alap1, num(s[cella::Alap2]));
    t.set_text(rec, m.bank, s[cella::Bank]);
    if (num(s[cella::KedvTipus]) > 0) t.set_number(rec, m.adokod, num(s[cella::KedvTipus]));
    if (num(s[cella::Szamitott]) > 0) t.set_number(rec, m.szamitott, num(s[cella::Szamitott]));
}

}  // namespace

namespace {

// The month file; a new one starts from the work table's layout (or the
// delivered one).
store::DbfTable& honap_tabla(store::DataDir& dir, int ev, int honap) {
    const std::string nev = honap_fajl(ev, honap);
    if (store::DbfTable* t = dir.table_if_exists(nev)) return *t;
    std::string image = store::template_image(store::TableId::Havimunk);
    if (store::DbfTable* munka = dir.table_if_exists("havimunk.dbf")) {
        // The work table's image is parsed under the new name and emptied, so the fields are taken
        // over without the records and havimunk.dbf itself does not change.
        auto ures = store::DbfTable::parse(nev, munka->file_image(store::today()));
        ures.zap();
        image = ures.file_image(store::today());
    }
    return dir.create_table(nev, image);
}

// A training contract's yearly norm of the training days of the month.
void alapnorma_sor(HaviLap& lap, const SzamitasBemenet& be) {
    double napok = 0;
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
        const auto& p = lap.cell(r, cella::Idoszak);
        if (p.empty()) continue;
        const auto kod = HaviLap::idoszak(p).kod;
        if (kod == "-4" || kod == "-3") napok += lap.num(r, cella::Napok);
    }
    HaviLap::Sor s{};
    s[cella::Szoveg] = c::kAlapnorma;
    s[cella::Tipus] = c::kTipusInfo22;
    // The yearly amount is rounded first, then the daily one, and only then multiplied by the
    // days, so the result is the days times a rounded daily norm.
    s[cella::Szamitott] =
        szam(Rnd(Rnd(number_or_zero(be.d.kepzesi_sz) * c::kAlapnormaEvi) / c::kAlapnormaNapok) * napok);
    lap.hozzaad(s);
}

// The running totals of the year after this period.
struct EvesOsszegek {
    Egyenlegek o;
    double atalany_alap = 0;  // the period's flat-rate tax base
};

// Appends the sheet's rows as the block, keeping the running totals that
// start at the opening balances. The frame settlement takes the balance as
// its hours (as the computation did).
EvesOsszegek blokk_iras(store::DbfTable& t, HaviLap& lap, const Egyenlegek& nyito, Blokk& blokk,
                        TarolasEredmeny& er) {
    EvesOsszegek e{nyito, 0};
    Egyenlegek& o = e.o;
    const SorMezok mezok(t);
    for (int r = 1; r <= lap.sorok(); ++r) {
        const std::string s = lap.cell(r, cella::Szoveg);
        if (r >= sor::Idober) {
            if (s == c::kMidokeretEgyenleg) {
                o.midokeret += lap.num(r, cella::Orak);
            } else if (s == c::kMidokeretElszamolas) {
                // The balance is put into the row before the row is written below, then restarts
                // from 0. With an opening of 12 hours and a balance line of 4, the settlement line
                // is stored with 16. The order of the rows therefore matters.
                lap.set(r, cella::Orak, o.midokeret);
                o.midokeret = 0;
            } else if (s == c::kStatisztikaiBer) {
                o.stat_ber += static_cast<double>(lap.osszeg(r));
            } else if (starts_with(s, c::kAtalanySzjaAlapPrefix)) {
                o.atalany += lap.num(r, cella::Alap);
                // The running total goes on from the opening balance, while this is the period's
                // own base, for the yearly record's separate field.
                e.atalany_alap = lap.num(r, cella::Alap);
            } else if (s == c::kSzjaSzamitasiAlap) {
                o.szja_alap += lap.num(r, cella::Alap);
            } else if (szep_sor(s, lap.cell(r, cella::Tipus))) {
                o.szep += lap.num(r, cella::Alap);
            }
        }
        const auto rec = t.append();
        if (r == sor::Nev) {
            er.elso_blokk_rekord = rec;
            // The block's name is cut to the field: the longest name of a
            // later relationship ("(2)" after three name parts of 20) is
            // longer than it, and the readers know a block by its tax id
            // and relationship number, not by its name.
            HaviLap::Sor nev = lap.sor(r);
            nev[cella::Szoveg] = columns(nev[cella::Szoveg], 1, static_cast<std::size_t>(mezok.megnevezes.length));
            sor_iras(t, mezok, rec, nev);
        } else {
            sor_iras(t, mezok, rec, lap.sor(r));
        }
        // The record numbers are collected in row order, which is the order blokkok would read
        // them back in; the block in the index thus matches a fresh read.
        blokk.rekordok.push_back(static_cast<std::uint32_t>(rec));
    }
    return e;
}

// The period's yearly record: the running totals, the income and employer
// tax bases, the holiday and sick days of the period.
std::uint32_t eves_rekord_iras(store::DbfTable& tb, const HaviLap& lap, const SzamitasBemenet& be,
                               const EvesOsszegek& e) {
    const int L = lap.L();
    double szabi = 0, betegnap = 0, szja_alap = 0, szja = 0, szocalap = 0;
    // These continue from the opening balances, while szabi, betegnap and szocalap count this
    // period alone. With 3 sick days at the opening and lines of 2 and 4 days, betegnap is 6 and
    // o_beteg 9.
    double o_szabi = be.nyito.szabi, o_beteg = be.nyito.beteg, o_szocalap = be.nyito.szocalap;
    for (int r = sor::Idober; r <= lap.sorok(); ++r) {
        const std::string s = lap.cell(r, cella::Szoveg);
        const double osszeg = static_cast<double>(lap.osszeg(r)), napok = lap.num(r, cella::Napok);
        const auto& p = lap.cell(r, cella::Idoszak);
        // A row without a period gets a default one, so it can still count as sick by its text.
        const auto i = p.empty() ? HaviLap::Idoszak{} : HaviLap::idoszak(p);
        if (s == c::kSzjaSzamitasiAlap) szja_alap = osszeg;
        else if (s == c::kSzjaLevonas) szja = osszeg;
        else if (s == c::kSzocAdoAlap || s == c::kKivaAlap) {
            // A KIVA employer owes the small business tax on its base
            // instead of the social contribution tax: that base is the
            // period's employer tax base.
            szocalap = osszeg;
            o_szocalap += osszeg;
        }
        if (i.kod == "11" || i.kod == "19" || starts_with(s, c::kTappenz)) {
            // Sick pay from day 1 to the end of the employment in the month,
            // with no sick leave used yet: the next month starts in sick pay.
            if (starts_with(s, c::kTappenzAthuzodo) && o_beteg == 0 && i.ig == L) {
                betegnap = -1;
            } else {
                betegnap += napok;
                o_beteg += napok;
            }
        } else if (i.kod == "-3" || i.kod == "-5" || i.kod == "-6") {
            szabi += napok;
            o_szabi += napok;
        }
    }
    const auto y = tb.append();
    tb.set_text(y, "adojel", lap.adojel());
    tb.set_number(y, "sorsz", lap.sorsz());
    // Month is a text field of two digits; eves_kereses turns it back into a number.
    tb.set_text(y, "honap", ket_jegy(be.honap));
    tb.set_number(y, "tol", lap.F());
    tb.set_number(y, "ig", L);
    tb.set_number(y, "szabi", szabi);
    // The o_ fields and midokeret are the closing balances that eves_kereses hands to the next
    // period as its opening ones.
    tb.set_number(y, "o_szabi", o_szabi);
    tb.set_number(y, "betegnap", betegnap);
    tb.set_number(y, "o_beteg", o_beteg);
    tb.set_number(y, "midokeret", e.o.midokeret);
    tb.set_number(y, "o_ber", e.o.stat_ber);
    tb.set_number(y, "o_atal", e.o.atalany);
    tb.set_number(y, "o_szja_a", e.o.szja_alap);
    tb.set_number(y, "o_szocalap", o_szocalap);
    tb.set_number(y, "o_szep_k", e.o.szep);
    tb.set_number(y, "atalany", e.atalany_alap);
    tb.set_number(y, "szja_alap", szja_alap);
    tb.set_number(y, "szja", szja);
    tb.set_number(y, "szocalap", szocalap);
    return static_cast<std::uint32_t>(y);
}

}  // namespace

// Replaces or adds one period in the month file and the yearly file. `tb_torlendo` holds the
// yearly records to be replaced, as eves_kereses collects them in ugyanaz. There is no commit
// here, and an exception part way leaves tables and indexes partly changed, so the caller has to
// undo the whole.
TarolasEredmeny tarolas(store::DataDir& dir, TaroltHonapok& tarolt, const HaviLap& be_lap, const SzamitasBemenet& be,
                        const std::vector<std::uint32_t>& tb_torlendo) {
    // Works on a copy, because the training norm line and the frame settlement alter rows that the
    // caller's sheet should keep as computed.
    HaviLap lap = be_lap;
    const std::string adojel = lap.adojel();
    const int sorsz = lap.sorsz(), F = lap.F(), L = lap.L();
    TarolasEredmeny er;
    store::DbfTable& t = honap_tabla(dir, be.ev, be.honap);

    // The earlier block of the same employee and period goes.
    tarolt.blokk_torles(be.ev, be.honap, t, adojel, sorsz, F, L);

    if (be.d.alkalmaz == c::kKodTanulo) alapnorma_sor(lap, be);
    Blokk uj_blokk{{}, adojel, sorsz, F, L};
    // Adds the rows to the table and fills uj_blokk with their record numbers; the totals it
    // returns are needed for the yearly record, so that one can only come afterwards.
    const EvesOsszegek osszegek = blokk_iras(t, lap, be.nyito, uj_blokk, er);
    tarolt.blokk_uj(be.ev, be.honap, std::move(uj_blokk));

    // The yearly record, after the block, in place of the period's earlier one.
    store::DbfTable* tb = dir.table_if_exists(eves_fajl(be.ev));
    if (!tb) tb = &dir.create_table(eves_fajl(be.ev), store::template_image(store::TableId::Tb));
    for (const auto r : tb_torlendo) tb->set_deleted(r, true);
    const auto y = eves_rekord_iras(*tb, lap, be, osszegek);
    er.eves_rekord = y;
    tarolt.eves_csere(be.ev, adojel, sorsz, tb_torlendo, y);
    return er;
}

// Removes the deleted records of a month file for good and returns whether it did. Under
// HaTobbATorolt it packs only when the deleted records outnumber the live ones: of 100 records, 50
// deleted are left alone and 51 are packed.
bool honap_tomorites(store::DataDir& dir, TaroltHonapok& tarolt, int ev, int honap, Tomorites mikor,
                     TarolasEredmeny* er) {
    store::DbfTable* t = dir.table_if_exists(honap_fajl(ev, honap));
    if (!t) return false;
    const std::size_t torolt = t->deleted_count();
    if (torolt == 0 || (mikor == Tomorites::HaTobbATorolt && torolt <= t->size() - torolt)) return false;
    if (er) {
        std::size_t elotte = 0;
        // Packing moves the later records forward by the number of deleted ones before them, which
        // has to be counted while they are still there. A block starting at record 120 with 30
        // deleted before it starts at 90 afterwards. The yearly record number is in another file
        // and stays.
        for (std::size_t r = 0; r < er->elso_blokk_rekord && r < t->size(); ++r) elotte += t->is_deleted(r);
        er->elso_blokk_rekord -= elotte;
    }
    t->pack();
    // The indexes hold record numbers from before the packing, so they are dropped and built anew
    // on next use.
    tarolt.elfelejt();
    return true;
}

}  // namespace ber::payroll
