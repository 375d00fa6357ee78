#pragma once
// The card-style printouts: the wage card ("Bérkarton", one employee's year,
// one column per month), the annual summary ("Éves összesítő", everybody's
// year in the same rows), and the same drawing for the other card-style
// lists. A card is rows of payslip line captions with an amount per column
// and the line's flag string; the drawing groups them into earnings, tax
// and contribution lines, deductions and payments.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "payroll/tarolt_sor.hpp"
#include "reports/page_engine.hpp"
#include "reports/payslips.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"

namespace ber::reports {

inline constexpr const char* kBerkartonMunkaCim = "Bérkarton nyomtatás";

// One row: a caption, twelve amounts (months; or site columns) and the
// flags of the first line that made it.
struct KartonSor {
    std::string cimke;
    std::array<double, 12> ertek{};
    std::string tipus;
    double osszesen() const;
};

struct Karton {
    std::vector<KartonSor> sorok;  // in the order first met
    // Adds `osszeg` to column `oszlop` (0-11) of the row `kulcs`, made with
    // the flags `tipus` when it is new. The key "---" is never kept.
    void hozzaad(const std::string& kulcs, int oszlop, double osszeg, const std::string& tipus);
    const KartonSor* sor(const std::string& cimke) const;
};

// The row a stored payslip line falls into: its caption's first 30
// characters; "Utalás" for the net pay by transfer; an absence line (with an
// absence code, or "Táppénz ..." / "Betegszabadság ...") without its period
// (from the first "/"); the holiday information line "---" (never printed).
std::string karton_kulcs(const payroll::TaroltSor& s);

// Every payslip line of every stored block of the year, in the month files'
// order, with its month (1-12), its block and the block's name: the lines
// after the block's header (name, tax id, site, job and mother's name,
// whose numbers are neither pay nor working time).
void ev_berjegyzek_sorai(
    shell::EmployerContext& ctx,
    const std::function<void(int honap, const payroll::Blokk& b, const std::string& nev, const payroll::TaroltSor& s)>&
        f);

// The wage cards of the tax ids given: every block of each month file of the
// year (read once for all of them) from the person's tax-id line on, the
// block header skipped. A tax id takes every relationship of the person onto
// one card; "adójel/n" only the n-th relationship. A person without any
// stored line gets an empty card.
std::map<std::string, Karton> berkartonok(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek);

// "adójel" or "adójel/n" as a selection.
Kijeloles karton_kijeloles(const std::string& kijeloles);
// The annual summary: every block of the year into the same rows.
Karton eves_osszesito(shell::EmployerContext& ctx);

// The person block of a wage card.
struct BerkartonFej {
    std::string nev, szul_nev, anyja, szul_datum, szul_hely, cim1, cim2, adojel, tajszam, belepes, kilepes,
        feor_munkakor;
};
// From the employee record of `adojel` (its first relationship, or the one
// numbered `sorsz`); nullopt when the person is not in the table.
std::optional<BerkartonFej> karton_fej(const shell::EmployerContext& ctx, const std::string& adojel, int sorsz = 1);

enum class KartonFajta { Berkarton, EvesOsszesito, HaviOsszesito, IdoAdatok };

// The column, or the pay sheet's page, of the employees without a site.
inline constexpr const char* kNincsTelephely = "Telephely nélkül";

// The row of the statistical headcount (decimals; printed last).
inline constexpr const char* kRehabAtlag = "Rehab. stat. átlag";

// Draws a card, landscape: the title ("2026. ÉVI BÉRKARTON" or ". ÉVI BÉR
// ÖSSZESÍTŐ"), the person block of a wage card, the month headings, then
// the rows by sections with the shaded total bands, and today's date.
// The monthly summary has one column per site (`telephelyek`, at most 12)
// instead of the months.
void Berkarton(Vaszon& v, const Karton& k, KartonFajta fajta, const BerkartonFej* fej, const CegAdatok& ceg,
               Kimenet kimenet, const std::vector<std::string>& telephelyek = {});

// The monthly summary by site ("Havi összesítő") of month `honap`: one
// column per site in the order first met (the block's third line), a row
// per line caption, "Ledolgozott óra" (the time-pay line's hours), the
// training norm's "Képzési kedvezmény" and "Képzési létszám", and last the
// statistical headcount "Rehab. stat. átlag": every block with at least 60
// scheduled hours counts its days in the month over the month's days, less
// the days of child-care and similar leave (codes 22, 23, 46, 69). nullopt
// when the month is not stored; Refusal when it has more than 12 sites.
struct HaviOsszesitoKarton {
    Karton karton;
    std::vector<std::string> telephelyek;
};
std::optional<HaviOsszesitoKarton> havi_osszesito_karton(shell::EmployerContext& ctx, int honap);
bool havi_osszesito_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg);
bool havi_osszesito_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                              const std::string& nyomtato_nev, Messenger& msg);

// The totals the drawing computes besides the rows (also for tests): the
// social contribution tax less its allowances, the TB contributions, the
// deductions, and the contributions.
struct KartonOsszegek {
    std::array<double, 12> fizetendo_szocho{}, tb{}, levonasok{}, jarulekok{};
};
KartonOsszegek karton_osszegek(const Karton& k);

// Into PDF files or print jobs. The wage cards: one printout per person in
// the order given, all into one PDF (each card on its own pages), or each
// into its own file `<adat_konyvtar>/pdf/<adójel>_<év>_karton.pdf`
// ("File-ba"; `<adójel>_<n>_<év>_karton.pdf` for the n-th relationship alone).
// Returns the files written (empty on failure, reported).
bool berkartonok_pdf(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                     const std::filesystem::path& fajl, Messenger& msg);
std::vector<std::filesystem::path> berkartonok_fajlba(shell::EmployerContext& ctx,
                                                      const std::vector<std::string>& adojelek, Messenger& msg);
bool berkartonok_nyomtatas(shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);
bool eves_osszesito_pdf(shell::EmployerContext& ctx, const std::filesystem::path& fajl, Messenger& msg);
bool eves_osszesito_nyomtatas(shell::EmployerContext& ctx, const NyomtatoGyar& nyomtato,
                              const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
