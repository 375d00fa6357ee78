/*
 * Turns records of a month file into typed lines: blokk_sorai pairs the table with each record
 * number of a block, and fields are read from the table on each call, with nothing cached.
 */
#include "payroll/tarolt_sor.hpp"

#include "common/contracts.hpp"
#include "common/text.hpp"

namespace ber::payroll {

// Trailing blanks are cut on both sides, but a leading blank still counts as a difference.
bool cimke_egyezik(std::string_view tarolt, std::string_view cimke) { return trim_right(tarolt) == trim_right(cimke); }

bool cimke_kezdetu(std::string_view tarolt, std::string_view eleje) { return starts_with(tarolt, eleje); }

double tarolt_szam(const store::DbfTable& t, std::size_t rec, std::string_view mezo) {
    // A table without the column reads as 0, so callers can't tell a missing field from a stored
    // zero.
    if (!t.has_field(mezo)) return 0;
    return t.number(rec, mezo);
}

std::string TaroltSor::megnevezes() const { return t_->text(rec_, "megnevezes"); }
bool TaroltSor::cimke(std::string_view c) const { return cimke_egyezik(megnevezes(), c); }
bool TaroltSor::cimke_kezdete(std::string_view eleje) const { return cimke_kezdetu(megnevezes(), eleje); }
std::string TaroltSor::tipus() const { return t_->has_field("tipus") ? t_->text(rec_, "tipus") : std::string(); }
bool TaroltSor::jelzo(int pos) const { return contract::flag_at(tipus(), pos); }
// Trimming shifts the day columns of a code such as " 3 5-3", so take days from idoszak().
std::string TaroltSor::tbkod() const { return t_->has_field("tbkod") ? trim(t_->text(rec_, "tbkod")) : std::string(); }
HaviLap::Idoszak TaroltSor::idoszak() const {
    // Not trimmed first: the day columns are right-aligned (" 3 5-3").
    return t_->has_field("tbkod") ? HaviLap::idoszak(t_->text(rec_, "tbkod")) : HaviLap::Idoszak{};
}
std::string TaroltSor::bank() const { return t_->has_field("bank") ? trim(t_->text(rec_, "bank")) : std::string(); }

// The lines keep a pointer to `t` and bare record numbers: `t` must outlive them, and packing by
// honap_tomorites makes them stale.
std::vector<TaroltSor> blokk_sorai(const store::DbfTable& t, const Blokk& b) {
    std::vector<TaroltSor> out;
    out.reserve(b.rekordok.size());
    for (const auto r : b.rekordok) out.emplace_back(t, r);
    return out;
}

}  // namespace ber::payroll
