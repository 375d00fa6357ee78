#pragma once
// The fixed pick lists of the employee record: pension status, the
// allowance of the employer's social contribution and the insurance legal
// relationship. Every entry begins with its code; the stored value is the
// code.
#include <optional>
#include <string>
#include <vector>

namespace ber::employees {

// Pension status ("Nyugdíj"); the code is the first two characters.
const std::vector<std::string>& nyugdij_lista();
// Allowance of the social contribution ("Adókedvezmény"); code: first two characters.
const std::vector<std::string>& adokedvezmeny_lista();
// Insurance legal relationship ("Alkalmazás"); the code is the first three
// characters read as a whole number.
const std::vector<std::string>& jogviszony_lista();

// The code of a legal-relationship entry (0 for text without one).
int jogviszony_kod(const std::string& entry);
// The entry of a legal-relationship code; nullopt when the list has none.
std::optional<std::size_t> jogviszony_index(int kod);
// The entry of `lista` whose two-character code equals `kod` (a blank or
// empty code selects nothing).
std::optional<std::size_t> ketjegyu_index(const std::vector<std::string>& lista, const std::string& kod);
// The two-character code of an entry ("00" for none).
std::string ketjegyu_kod(const std::string& entry);

// The cost ratio ("Költséghányad %") belongs to code 41 only.
inline bool koltseghanyad_kell(int alkalmaz) { return alkalmaz == 41; }

}  // namespace ber::employees
