#pragma once
// The fixed pick lists of the screens, as data. The stored value of an entry
// is its leading code.
#include <string>
#include <vector>

namespace ber::shell {

const std::vector<std::string>& ekho_lista();                // EKHO categories
const std::vector<std::string>& dokumentum_tipusok();        // document types
const std::vector<std::string>& eltartott_kedvezmeny_lista();  // dependent allowance kind
const std::vector<std::string>& kedv30_jogcim_lista();       // under-30 mothers' title
const std::vector<std::string>& szja_mentesseg_lista();      // income tax exemption
const std::vector<std::string>& bejelentes_jogviszony_lista();  // registration legal relationships (33)
std::vector<std::string> honap_lista();                      // the twelve month names

}  // namespace ber::shell
