#pragma once
// What a declaration run over a month's people reads once instead of once
// a person: the stored months' blocks, the configuration file, the person
// table and the dependants indexed by tax id, the minimum wage, and the
// month's occasional payments. Built from the open employer at the start of
// the run; the run changes no data, so the indexes stay true to the end.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dates.hpp"
#include "declarations/lap.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt.hpp"
#include "shell/employer_context.hpp"
#include "shell/ini_file.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

class BevallasFutas {
public:
    explicit BevallasFutas(shell::EmployerContext& ctx);
    BevallasFutas(const BevallasFutas&) = delete;
    BevallasFutas& operator=(const BevallasFutas&) = delete;

    shell::EmployerContext& ctx;
    payroll::TaroltHonapok tarolt;
    const shell::IniKep ini;            // ber1.ini as it stood at the start
    const LapAdozo adozo;               // the taxpayer of every 08 sheet
    const store::DbfTable* szemely_tabla;
    const store::DbfTable* gyerekek;
    const double mini_ber;              // the payroll's minimum wage

    // The person table's first live record (table order) of a tax id, and
    // the record of one relationship; tax ids compared trimmed.
    std::optional<std::size_t> szemely(const std::string& adojel) const;
    std::optional<std::size_t> szemely(const std::string& adojel, int sorsz) const;
    // The dependants' records of a tax id in table order.
    std::vector<std::size_t> eltartottak(const std::string& adojel) const;
    // The payments (not deleted) paid out in [tol, ig] of a tax id (all of
    // them without one), in table order; the period's payments are read
    // once and kept for the rest of the run.
    std::vector<occasional::EsetiRekord> eseti(const Date& tol, const Date& ig,
                                               const std::optional<std::string>& adojel = std::nullopt);

private:
    std::map<std::string, std::size_t> szemely_elso_;
    std::map<std::pair<std::string, int>, std::size_t> szemely_sorsz_;
    std::map<std::string, std::vector<std::size_t>> eltartottak_;
    std::map<std::pair<Date, Date>, std::vector<occasional::EsetiRekord>> eseti_;
};

}  // namespace ber::declarations
