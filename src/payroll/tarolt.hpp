#pragma once
// The stored payroll: blocks of the monthly result tables ber<yy><mm>p.dbf
// (one block per employee and employment period, from the record with kod
// 99 to the next one), the yearly running totals tb<yy>.dbf, and the reads
// the computation makes of earlier months (average daily pay, flat-rate
// history, an earlier period's allowance base).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "payroll/havi_lap.hpp"
#include "payroll/szamitas.hpp"
#include "store/data_dir.hpp"

namespace ber::payroll {

// One block of a month file.
struct Blokk {
    std::vector<std::uint32_t> rekordok;  // its live records in table order
    std::string adojel;                   // second record's megnevezes, trimmed
    int sorsz = 0;                        // second record's alap1
    int F = 0, L = 0;                     // first record's minimum and maximum
};

// Every block of a month file, in table order.
std::vector<Blokk> blokkok(const store::DbfTable& t);

// Month file names: ber<yy><mm>p.dbf.
std::string honap_fajl(int ev, int honap);
std::string eves_fajl(int ev);  // tb<yy>.dbf

// The months (1-12) of year `ev` whose month file lies in the data directory.
std::vector<int> tarolt_honapok(const std::filesystem::path& adat_konyvtar, int ev);

// Reads of stored months that a session makes many times (a whole month
// run): every month file's blocks are indexed once.
class TaroltHonapok {
public:
    explicit TaroltHonapok(store::DataDir& dir) : dir_(dir) {}

    // The blocks of a month file; nullptr when the file does not exist.
    const std::vector<Blokk>* blokkjai(int ev, int honap);
    // The blocks of one tax id in a month file, in table order (none when
    // the file does not exist).
    std::vector<const Blokk*> blokkjai(int ev, int honap, const std::string& adojel);
    // The store's upkeep of a month file that exists (possibly just
    // created): the blocks of the relationship's period `F`-`L` go (their
    // records marked deleted in `t`) before the new block is written, which
    // then comes at the end.
    void blokk_torles(int ev, int honap, store::DbfTable& t, const std::string& adojel, int sorsz, int F, int L);
    void blokk_uj(int ev, int honap, Blokk uj);
    // Forget every index (after a failed change).
    void elfelejt() {
        index_.clear();
        eves_.clear();
    }

    // The relationship's records of the yearly table in table order, and
    // their upkeep after a store or a deletion.
    const std::vector<std::uint32_t>& eves(int ev, const std::string& adojel, int sorsz);
    void eves_csere(int ev, const std::string& adojel, int sorsz, const std::vector<std::uint32_t>& torolt,
                    std::optional<std::uint32_t> uj);

    // atlagber: average daily pay over the `n` months before `honap` (months
    // before January from the previous year's files). 0 without data.
    double atlagber(int ev, int honap, int n, const std::string& adojel);
    // Sums over the employee's blocks in the months of the year before
    // `honap`, looking no further back than `elso_honap` (the month the
    // relationship began, when that was this year: no earlier month holds a
    // block of it, and a newcomer's month reads no earlier file at all).
    AtalanyElozmeny atalany_elozmeny(int ev, int honap, const std::string& adojel, int sorsz, int elso_honap = 1);
    // Base of the social contribution tax allowance already used by earlier
    // periods (ending before `F`) of this month.
    double korabbi_kedv_alap(int ev, int honap, const std::string& adojel, int sorsz, int F);

private:
    // A month file's blocks, found by tax id too. A block replaced by the
    // store is only marked gone (`halott`) and left out when the whole list
    // is next asked for: a month run replaces one block per employee.
    struct HonapIndex {
        std::vector<Blokk> blokkok;
        std::vector<bool> halott;
        std::size_t halottak = 0;
        std::unordered_map<std::string, std::vector<std::size_t>> adojel;
    };
    HonapIndex* honap_index(int ev, int honap);

    store::DataDir& dir_;
    std::map<std::string, HonapIndex> index_;
    // The yearly table's records by relationship (tax id, serial number),
    // hashed: by December the table holds a dozen records per employee.
    struct EvesKulcsHash {
        std::size_t operator()(const std::pair<std::string, int>& k) const noexcept {
            return std::hash<std::string>{}(k.first) * 31 + static_cast<std::size_t>(k.second);
        }
    };
    std::map<int, std::unordered_map<std::pair<std::string, int>, std::vector<std::uint32_t>, EvesKulcsHash>> eves_;
};

// The run driver's reading of the yearly table for one employee period.
struct EvesKeresesEredmeny {
    bool talalt = false;
    Egyenlegek nyito;
    bool athuzodo_tappenz = false;
    std::vector<std::uint32_t> ugyanaz;  // earlier records of this same period (replaced by a store)
};

// Scans the employee's yearly records (adojel, sorsz) from the last
// backwards. Refusals: "Következő hónap már rögzítve van", the changed-dates
// message, and "Az előző hónap még nincs rögzítve" unless the employee
// entered this month or the month is January.
EvesKeresesEredmeny eves_kereses(const store::DbfTable* tb, const std::vector<std::uint32_t>& rekordok, int honap,
                                 int F, int L, bool belepett_e_honapban);

// The employee's records of a yearly table in table order.
std::vector<std::uint32_t> eves_rekordok(const store::DbfTable& tb, const std::string& adojel, int sorsz);

// Writes the computed sheet as a block and its yearly record. `tb_rekordok`
// are the period's earlier yearly records, deleted first. Returns the
// yearly record.
struct TarolasEredmeny {
    std::size_t eves_rekord = 0;
    std::size_t elso_blokk_rekord = 0;
};
TarolasEredmeny tarolas(store::DataDir& dir, TaroltHonapok& tarolt, const HaviLap& lap, const SzamitasBemenet& be,
                        const std::vector<std::uint32_t>& tb_torlendo);

// A block stored again leaves the records of the one it replaces marked
// deleted. The month file sheds them in the same commit (it is then written
// whole, beside the old file, and renamed into place): a month run packs it
// whenever it holds a deleted record, so that a run again leaves the file
// as large as the first run did; a single employee stored again, or a
// deleted payroll, packs it only once the deleted records outnumber the
// live ones, so that storing one person does not rewrite a large month file
// every time. Not inside a savepoint. Record numbers change: the indexes
// of `tarolt` are forgotten and `er`, when given, follows its block.
// Returns whether the file was packed.
enum class Tomorites { Mindig, HaTobbATorolt };
bool honap_tomorites(store::DataDir& dir, TaroltHonapok& tarolt, int ev, int honap, Tomorites mikor,
                     TarolasEredmeny* er = nullptr);

}  // namespace ber::payroll
