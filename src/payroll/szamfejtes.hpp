#pragma once
// The payroll of one employee and month as the user builds it: open the
// employee's month (the month sheet from the employee record, the calendar
// and the standing modifiers), add absences and one-off modifiers, preview
// the computed result, store it. The screen and ber-cli drive this same
// sequence; every refusal is a Refusal carrying the system's message and
// leaves the sheet unchanged.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "payroll/ber_dolgozo.hpp"
#include "payroll/havi_lap.hpp"
#include "payroll/szamitas.hpp"
#include "payroll/tarolt.hpp"
#include "shell/employer_context.hpp"

namespace ber::payroll {

struct SzamfejtesAlap;

// Writing a computed period failed after it had changed tables in memory;
// the caller rolls the uncommitted changes back.
class TarolasiHiba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The list "Kieső idők": code, " - ", name, in the screen's order.
const std::vector<std::string>& kieso_idok();

struct KiesoBevitel {
    std::string fajta;              // an entry of kieso_idok() as shown
    int tol = 0, ig = 0;            // from-day, to-day (0: not chosen)
    std::optional<double> napok;    // days box; default: the working-day counter
    std::optional<double> orak;     // hours box; default: days x weekly hours / 5
};

// The boxes after a catalogue entry is chosen.
struct ModositoMezok {
    int kod = 0;
    std::string megnevezes;
    bool osszeg_be = false, szazalek_be = false, mennyiseg_be = false;
    double osszeg = 0, szazalek = 0, minimum = 0, maximum = 0;
    std::string mennyiseg_felirat = "óra";  // "óra" or "nap"
    bool megvaltas = false;                 // holiday redemption by the average pay
};

struct ModositoBevitel {
    int kod = 0;  // catalogue code
    std::optional<double> osszeg, szazalek, minimum, maximum, mennyiseg;
};

class Szamfejtes {
public:
    Szamfejtes(shell::EmployerContext& ctx, Messenger& msg);

    // "Válasszon hónapot": 1-12. With an employee chosen the month opens.
    void honap(int honap);
    int honap() const { return honap_; }

    // Opens the employee's month (record of szemely.dbf). The sheet open
    // before is closed first, also when this one is refused.
    void megnyitas(std::size_t rec);
    // The employee (record of szemely.dbf) whose month is open or was last
    // asked for; none after a store.
    std::optional<std::size_t> rekord() const { return rec_; }
    const HaviLap& lap() const { return lap_; }
    const BerDolgozo& dolgozo() const { return d_; }

    // Default days and hours of a day range (the screen fills the boxes).
    NapSzam napok(int tol, int ig) const;
    double orak(double napok) const;

    void kieso_ido(const KiesoBevitel& k);

    ModositoMezok modosito_valasztas(int kod) const;
    // Holiday redemption: days x the average daily pay of the last six months.
    double megvaltas_osszeg(double napok);
    void modosito(const ModositoBevitel& m);

    // "Mutat": the computed sheet; the sheet itself is unchanged.
    HaviLap mutat();
    // "Bérszámfejtés rögzítése": computes and stores as one change, then
    // empties the sheet.
    HaviLap rogzites();
    // The same without the commit, for a run that commits many employees
    // together: refusals come before anything changes; an error while
    // writing is a TarolasiHiba, after which the caller rolls back.
    HaviLap rogzites_commit_nelkul();
    // Where the last store wrote: the first record of the new block in the
    // month file and the yearly record. None before a store, or after a
    // store that failed.
    const std::optional<TarolasEredmeny>& utolso_tarolas() const { return tarolas_; }

    // For a whole-month run: the tables' indexes are kept between employees.
    TaroltHonapok& tarolt() { return tarolt_; }

private:
    struct Futas {
        HaviLap lap;
        SzamitasBemenet be;
        EvesKeresesEredmeny eves;
    };
    Futas futtatas(bool tarol);
    SzamitasBemenet bemenet() const;
    std::vector<std::uint32_t> eves_rekordjai();
    // Standing modifiers of each relationship, indexed once per session.
    const std::vector<std::uint32_t>& levonasai(const std::string& adojel, int sorsz);
    std::optional<std::map<std::pair<std::string, int>, std::vector<std::uint32_t>>> levonas_index_;
    // The young people's allowance already given by occasional payments of
    // the month.
    double eseti_kedvezmeny(bool alatt25) const;

    shell::EmployerContext& ctx_;
    Messenger& msg_;
    TaroltHonapok tarolt_;
    std::shared_ptr<const SzamfejtesAlap> alap_;
    int honap_ = 0;
    std::optional<std::size_t> rec_;
    BerDolgozo d_;
    MunkanapNaptar naptar_;
    HaviLap lap_;
    std::optional<TarolasEredmeny> tarolas_;
};

// An item line (row 7 on) as the payroll screen lists it: absences by
// their text, the working-time frame lines with their hours + " óra",
// modifiers entered on the screen with quantity (" óra" / " nap"), amount
// (" Ft.") and percentage (" %"), standing modifiers with their amount
// (" Ft.") or percentage (" %."). `osszeg` writes an amount; by default as
// the sheet does.
std::string tetel_szoveg(const HaviLap& lap, int r, const std::function<std::string(double)>& osszeg = {});

// Whole-month run: every employee in payroll (alkalmaz other than 0)
// employed in the month is stored with the standing data and no absences.
struct HaviFutasEredmeny {
    int tarolt = 0;
    std::vector<std::pair<std::string, std::string>> elutasitva;  // name, message
};
// With `tarol` false everything is computed and written into the tables in
// memory as a real run would, then forgotten: nothing reaches the disk (a
// trial run, and the measure of what the run costs besides the disk).
HaviFutasEredmeny havi_futas(shell::EmployerContext& ctx, Messenger& msg, int honap, bool tarol = true);

// "Bérszámfejtés törlése": the last stored period of the relationship.
struct TorolhetoHonap {
    std::uint32_t eves_rekord = 0;
    int honap = 0, tol = 0, ig = 0;
    std::string felirat;  // "Törölhető hónap : " + month name + " " + tol + "-" + ig
    std::string jonev;    // the employee's name as the lists show it
};
std::optional<TorolhetoHonap> torolheto_honap(shell::EmployerContext& ctx, std::size_t rec);
// Asks "Törölhetem ?" and deletes the yearly record and the block as one
// change. Returns whether it deleted.
bool berszamfejtes_torles(shell::EmployerContext& ctx, Messenger& msg, std::optional<std::size_t> rec);

}  // namespace ber::payroll
