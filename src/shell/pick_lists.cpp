/*
 * Supplies the fixed choices of the screens as UTF-8 text. The constant lists are function-local
 * statics, built at the first call and shared afterwards, so the references handed out stay valid
 * until the program ends. The month list is put together anew on every call and belongs to the
 * caller.
 */
#include "shell/pick_lists.hpp"

#include "common/dates.hpp"

namespace ber::shell {

// Codes 0 to 3 equal the position in the list, and the amounts are padded with spaces to line up.
const std::vector<std::string>& ekho_lista() {
    static const std::vector<std::string> l = {"0 -          0 Ft", "1 -  60 millió Ft", "2 - 250 millió Ft",
                                               "3 - 300 millió Ft"};
    return l;
}

// These entries have no leading code; the text is all that an entry holds.
const std::vector<std::string>& dokumentum_tipusok() {
    static const std::vector<std::string> l = {"Iskolai végzettség", "Szerződések", "Eü. dokumentum",
                                               "Egyéb dokumentum"};
    return l;
}

// The codes add up: 3 is 1 + 2 and 5 is 1 + 4. The sums 6 and 7 have no entry.
const std::vector<std::string>& eltartott_kedvezmeny_lista() {
    static const std::vector<std::string> l = {"0 - Nincs kedvezmény",     "1 - Családi kedv.",
                                               "2 - 4 vagy több gyermek",  "3 - Családi és 4 gyermek",
                                               "4 - 30 év alatti anyák kedv.", "5 - Családi és 30 év alatti"};
    return l;
}

const std::vector<std::string>& kedv30_jogcim_lista() {
    static const std::vector<std::string> l = {"0 - Nincs kedvezmény", "1 - 2022 után szül.",
                                               "2 - Várandós 91. nap után", "3 - 2022 után örökbefogadott"};
    return l;
}

// The codes do not follow the number of children: four is 1, three is 4 and two is 5. Renumbering
// would change the meaning of values already stored.
const std::vector<std::string>& szja_mentesseg_lista() {
    static const std::vector<std::string> l = {"0 - Nincs",          "1 - 4 gyerekes anya", "2 - 25 év alatti",
                                               "3 - 30 év alatti anya", "4 - 3 gyerekes anya", "5 - 2 gyerekes anya"};
    return l;
}

// The position says nothing about the code here: 1112 stands first, ahead of 1101, so a stored
// value has to be found by its four digits.
const std::vector<std::string>& bejelentes_jogviszony_lista() {
    static const std::vector<std::string> l = {
        "1112 - Több munkáltatóvali jogviszony",
        "1101 - Munkaviszony",
        "1002 - Közalkalmazotti jogviszony",
        "1103 - Közszolgálati jogviszony",
        "1104 - Bírói, ügyészségi jogviszony",
        "1105 - Fegyveres szolgálati jogviszony",
        "1107 - Önkéntes tartalékos katona",
        "1109 - Közfoglalkoztatási jogviszon(2011 szept. 1 után)",
        "1110 - Személyes közreműködő szövetkezeti tag",
        "1113 - Köztársasági elnök házastársa",
        "1125 - Nevelőszülői jogviszony",
        "1130 - Tanulószerződéses szakképző iskolai jogviszony",
        "1140 - Ösztöndíjas Foglálkoztatási jogviszony",
        "1141 - Prémium évek programban résztvevő",
        "1142 - Különleges foglalkoztatási jogviszony",
        "1150 - Munkaviszony közép- vagy felsőfokú tanulmány mellett",
        "1202 - Megbízási jogviszony",
        "1203 - Felhasználási szerződés",
        "1204 - Vállalkozási jogviszony",
        "1206 - Állami projectértékelői jogviszony",
        "1210 - Választott tisztségviselő",
        "1230 - Társadalmi megbízatású polgármester",
        "1301 - Egyhazi személy",
        "1341 - Főfoglalkozású egyéni vállalkozó",
        "1342 - Egyéni vállalkozó munkaviszony mellett",
        "1344 - Egyéni vállalkozó nappali tagozatos tanulmány mellett",
        "1451 - Társas vállalkozó",
        "1452 - Társas vállakozó heti 36 órás munkaviszony mellett",
        "1454 - Társas vállalkozó nappali tagozatos tanulmány mellett",
        "1460 - Biztosított őstermelő",
        "1511 - Álláskeresők támogatása",
        "3110 - Munkaviszonyban álló nyugdíjas",
        "3210 - Nyugdíjas egyéb munkavégzére irányuló jogviszony",
    };
    return l;
}

// Month m is at index m - 1, January at 0.
std::vector<std::string> honap_lista() {
    std::vector<std::string> l;
    for (int m = 1; m <= 12; ++m) l.push_back(Honapnev(m));
    return l;
}

}  // namespace ber::shell
