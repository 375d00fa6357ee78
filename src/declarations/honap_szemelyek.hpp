#pragma once
// The persons declared for a month: everyone with a stored payroll block in
// the month (in table order), then the payees of the month's occasional
// payments who have no block, each tax id once. A person's employment type
// code decides whether the 08 declaration carries an employee sheet or the
// person declares on form 58.
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "declarations/futas.hpp"
#include "declarations/szemely_adat.hpp"
#include "payroll/tarolt.hpp"
#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::declarations {

struct HonapSzemely {
    std::string adojel;  // as stored in the block or the payment, trimmed
    std::string nev;     // the display name
    std::string kod;     // employment type code, trimmed; "0" for occasional payees
    bool operator==(const HonapSzemely&) const = default;
};

// Sole proprietors paid through the payroll (codes 21, 26, 37) declare on
// form 58 instead of an 08 employee sheet.
bool nyomtatvany58_kod(const std::string& kod);

// The list of month `honap` of the context's year. An occasional payee
// missing from the person table is reported (name + " személyi adatai
// hiányoznak") and left out.
std::vector<HonapSzemely> honap_szemelyek(BevallasFutas& f, int honap, Messenger& msg);

// The refusal of a person whose tax id is not ten digits: the message names
// the person, and no sheet of any declaration is made for them.
std::string hibas_adojel_uzenet(const HonapSzemely& szemely);

// The person record a sheet of `szemely` is written from; nullopt, reported
// through `msg`, when the tax id is not ten digits or the person is not in
// the person table (that person gets no sheet, the run goes on).
std::optional<SzemelyAdat> lap_szemelye(const BevallasFutas& f, const HonapSzemely& szemely, Messenger& msg);

}  // namespace ber::declarations
