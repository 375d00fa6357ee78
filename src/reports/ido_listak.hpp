#pragma once
// Working time over the year from the stored months: the time data list
// ("Idő összesítő": every line with hours or days, or the year's hours by
// line caption as a card) and the lost days ("Kieső napok": the absences of
// one employee or of all), grouped by month, employee or kind with
// subtotals.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "reports/karton.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"

namespace ber::reports {

inline constexpr const char* kIdoAdatokMunkaCim = "Bér- idő adatok";
inline constexpr const char* kKiesoNapokMunkaCim = "Bér-kieső napok";

struct IdoSor {
    int honap = 0;
    std::string idoszak;  // lost days: "23-27"
    std::string tipus;    // the line's caption without its period, or the absence kind
    double napok = 0, orak = 0;
    std::string nev;      // the employee
    bool operator==(const IdoSor&) const = default;
};

enum class Csoportositas { Datum = 1, Dolgozo = 2, Tipus = 3 };

// A line's caption without the absence period at its end ("Szabadság
// /23-27/" -> "Szabadság"); "Szabadság (APA)" counts as "Szabadság".
std::string idoszak_nelkul(const std::string& cimke);

// Every stored line with hours or days (negative ones too), month by month
// in the month files' order.
std::vector<IdoSor> ido_adatok(shell::EmployerContext& ctx);
// The year's hours by line caption (lines with positive hours or days), as
// a card with a column per month.
Karton ido_eves(shell::EmployerContext& ctx);
// The absences of the year (lines with an absence code, sick pay and sick
// leave): the period, the kind as the payroll screen lists it, the days.
// Only the employee of `adojel` when given.
std::vector<IdoSor> kieso_napok(shell::EmployerContext& ctx, const std::optional<std::string>& adojel);

// Orders the rows for the grouping, keeping the month order: by employee
// or by kind (text), or within each month by the hours (time data) or the
// first day of the period (lost days), compared as numbers.
void ido_rendezes(std::vector<IdoSor>& sorok, Csoportositas cs, bool kieso);

// The list: a subtotal of days (and hours) after each group.
void IdoLista(Vaszon& v, const std::vector<IdoSor>& sorok, Csoportositas cs, bool kieso, const CegAdatok& ceg);

// Into a PDF file (false when not written, reported) or as one print job
// (false when the printer could not, reported). `eves`: the year's hours as
// a card instead of the list.
bool ido_adatok_pdf(shell::EmployerContext& ctx, bool eves, Csoportositas cs, const std::filesystem::path& fajl,
                    Messenger& msg);
bool ido_adatok_nyomtatas(shell::EmployerContext& ctx, bool eves, Csoportositas cs, const NyomtatoGyar& nyomtato,
                          const std::string& nyomtato_nev, Messenger& msg);
bool kieso_napok_pdf(shell::EmployerContext& ctx, const std::optional<std::string>& adojel, Csoportositas cs,
                     const std::filesystem::path& fajl, Messenger& msg);
bool kieso_napok_nyomtatas(shell::EmployerContext& ctx, const std::optional<std::string>& adojel, Csoportositas cs,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
