#pragma once
// Working-day calendar changes and training days ("Munkanap módosítások"):
// records of alt_adat.dbf named "munkanap módosítás" (a date and the kind of
// day it becomes) and "képzési nap" (a month and its training days).
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "store/data_dir.hpp"

namespace ber::reference {

// Day kinds in the order of the screen's list "Új érték": 1 Sunday ... 7
// Saturday (the weekday numbering of dates), 8 public holiday.
const std::vector<std::string>& nap_fajtak();
// The kind a date has by itself (Sunday = 1 ... Saturday = 7).
int sajat_fajta(const Date& d);

// The kind a date was changed to, if it was.
std::optional<int> munkanap_modositas(const store::DbfTable* alt, const Date& d);
// Why a date is not a working day by the employer's calendar: a Saturday or
// Sunday the calendar leaves as it is ("szombat", "vasárnap"), or a day the
// calendar makes a rest day or a public holiday. nullopt for a working day
// (a weekday, or a weekend day the calendar makes a working day).
std::optional<std::string> nem_munkanap_oka(const store::DbfTable* alt, const Date& d);
// Training days of a month (0 without a record).
int kepzesi_napok(const store::DbfTable* alt, int honap);

// The screen's list: changes as "2026.01.10. - Hétfő", training days as a
// non-breaking space + "3. hó képzési napok száma : 5", sorted.
std::vector<std::string> naptar_lista(const store::DbfTable* alt);

// "Rögzítés" of a change. `fajta` 0 means none chosen. A date set to its
// own weekday loses its change; another kind adds or edits the record.
void munkanap_rogzites(store::DataDir& dir, const Date& d, int fajta);

// "Rögzítés" of training days: an empty box does nothing, "0" removes the
// month's record, another whole number sets it.
void kepzesi_nap_rogzites(store::DataDir& dir, int honap, const std::string& darab);

}  // namespace ber::reference
