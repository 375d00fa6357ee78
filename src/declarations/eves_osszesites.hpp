#pragma once
// A person's year as the annual certificate (M30) and the data sheet read
// it: totals of the person's blocks in the stored months of the year (every
// employment relationship of the tax id) and of the person's occasional
// payments of the year. Both forms write the same totals, each under its own
// field numbers. Every total is whole forints, each addition rounded back
// (halves to even).
#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/numbers.hpp"
#include "declarations/futas.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

// One month of the person's blocks.
struct HaviOsszesites {
    Forint szja_alap = 0;  // `szamitott` of "SZJA számítási alap"
    // `alap` and `osszeg` of the allowance lines: under 25, under 30 and the
    // mothers of two, three and four or more children.
    Forint alap25 = 0, alap30 = 0, alap_anya2 = 0, alap_anya3 = 0, alap_anya4 = 0;
    Forint osszeg25 = 0, osszeg30 = 0, anya2 = 0, anya3 = 0, anya4 = 0;
    Forint tb_alap = 0, tb = 0;  // "TB járulék": `alap`, `osszeg`
    Forint tb_kedv = 0;          // "TB járulék kedv.": `osszeg` (stored negative)
    bool van = false;            // the person has a block in the month
};

struct EvesOsszesites {
    std::array<HaviOsszesites, 12> honapok;  // January first

    // From the blocks.
    Forint statisztikai_ber = 0;  // rows beginning "Statisztikai bér"
    Forint egyeb_jovedelem = 0;   // flag 9, positive, employment types 21/30/41 (and "M" payments)
    Forint szja_levonas = 0;      // rows beginning "SZJA levonás" (and the payments' tax)
    Forint anya3_negyedev = 0;    // "3 gyermekes anya kedv.", October to December
    Forint anya4_szja_alap = 0;   // |"4 gyermekes anya kedv."| of flag string "00000000100"
    Forint kedv25 = 0, kedv30 = 0;  // |under 25|, |under 30| (and the payments' positive ones)
    Forint fogyatekos = 0;          // |flag 21|: severely disabled
    Forint elso_hazas = 0;          // |flag 20|: newly-weds
    Forint csaladi = 0;             // |flag 18|: family allowance
    Forint szocho_alap_negyedev = 0;  // "Szoc.adó alap", October to December
    Forint szocho_negyedev = 0;       // "Szociális hoz. adó", October to December

    // From the occasional payments, by `onallo`.
    Forint nem_onallo_brutto = 0, nem_onallo_koltseg = 0;  // "N": brutto, brutto - adoalap
    Forint onallo_brutto = 0, onallo_koltseg = 0;          // "I"
    Forint osztalek_brutto = 0, osztalek_alap = 0, osztalek_szja = 0;  // "O"

    int blokkok = 0;  // the person's blocks over the year
    int kifizetesek = 0;  // the occasional payments counted
    bool van_adat() const { return blokkok > 0 || kifizetesek > 0; }
};

// The occasional payments a certificate counts: not deleted, not of
// simplified employment type "06", with an `onallo` kind.
bool igazolasba_szamit(const occasional::EsetiRekord& e);

// The year's stored blocks (every month file of the run's year) and the
// occasional payments a certificate counts, by tax id: read once for a run
// over many persons. The run changes no data, so the blocks indexed stay
// true to its end.
class EvesForras {
public:
    EvesForras(BevallasFutas& f, const std::vector<occasional::EsetiRekord>& eseti);

    // The year of tax id `adojel` (trimmed).
    EvesOsszesites osszesites(const std::string& adojel) const;

private:
    struct BlokkHely {
        int honap;
        const store::DbfTable* tabla;
        const payroll::Blokk* blokk;
    };
    std::map<std::string, std::vector<BlokkHely>> blokkok_;
    std::map<std::string, std::vector<occasional::EsetiRekord>> kifizetesek_;
};

}  // namespace ber::declarations
