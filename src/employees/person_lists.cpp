/*
 * Holds three fixed code lists and converts between the text of an entry and the code at its
 * front. One direction cuts the code out of a chosen entry; the other walks the list until it
 * meets the entry for a stored code. Both directions rely on the width of the prefix: two
 * characters in the pension and allowance lists, three in the legal-relationship list, where
 * shorter codes are padded with a blank on the left. There is no separate table of codes, so
 * editing the first characters of an entry changes the code it stands for.
 */
#include "employees/person_lists.hpp"

#include <algorithm>

#include "common/text.hpp"

namespace ber::employees {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Here the code happens to equal the position, from 00 at 0 to 10 at 10.
const std::vector<std::string>& nyugdij_lista() {
    static const std::vector<std::string> l = {
        "00 - nem nyugdíjas",          "01 - korhatár előtti",          "02 - szolgálati járandóság",
        "03 - rehab. járadék",         "04 - rehab ellátás",            "05 - rokkantsági ellátás",
        "06 - bányások eü. károsodása", "07 - nők kedv. nyugdíja",       "08 - nyug. korhatár feletti",
        "09 - átmeneti bányászjáradék", "10 - balettművészek életjáradéka"};
    return l;
}

// Codes and positions differ in this list: 09 stands at position 1, 16 at 2 and 25 at 11. A
// position must therefore go through ketjegyu_kod before it is stored, and a stored code through
// ketjegyu_index before it selects an entry.
const std::vector<std::string>& adokedvezmeny_lista() {
    static const std::vector<std::string> l = {
        "00 - nincs kedvezmény",
        "09 - tartós állaskereső",
        "16 - a Karrier Hídprogram megvalósítását célzó adókedvezmény",
        "17 - védett korú elbocs.köztisztviselő",
        "18 - szakképzettséget nem igénylő munkakör",
        "19 - mezőgazdasági munkakör",
        "20 - munkaerőpiacra lépő",
        "21 - 3 vagy több gyerekkel munkaerőpiacra lépő",
        "22 - megvaltozott munkaképességű",
        "23 - közfoglalkoztatott",
        "24 - doktori vagy magasabb tudományos fokozat",
        "25 - doktori képzés"};
    return l;
}

// The entries are not in numeric order, so a lookup has to search the whole list. The leading
// blank lets one three-character cut serve both " 20" and "100".
const std::vector<std::string>& jogviszony_lista() {
    static const std::vector<std::string> l = {
        " 00 - jogviszony nélküli",
        " 20 - munkaviszony",
        " 71 - közalkalmazotti jogviszony",
        " 72 - közszolgálati jogviszony",
        " 63 - kormányzati szolg. jogviszony",
        " 73 - bírósági szolg. jogviszony",
        " 70 - igazságügyi alkalmazott",
        " 19 - országgyűlési képviselő",
        " 23 - közfoglalkoztatás",
        " 80 - hivatásos nevelőszülő",
        " 40 - nevelőszülő",
        " 90 - fegyveres szerv. tagja",
        " 88 - önkéntes katonai szolg.",
        " 89 - szerz. fegyveres szerv. tagja",
        " 84 - országgyűlési őrség tagja",
        " 62 - Köztársasági elnök házastársa",
        " 64 - állami vezető",
        " 68 - prémium évek résztvevő",
        " 69 - különleges foglalkoztatás",
        " 15 - szövetkezeti tag, munkaviszony",
        " 16 - szövetkezeti tag, vállalkozás",
        " 17 - szociális szövetkezeti tag",
        " 46 - Tan.szerz.al.szakképző isk.tan.f.tanuló",
        " 44 - Ösztöndíjas",
        " 30 - Kieg.tev.-nek nem minősülő vállalk.",
        " 35 - társas váll. munkaviszony mellett",
        " 37 - társas váll. közép vagy felsőfokú tanuló",
        " 39 - társas váll. egyéni váll. mellett",
        " 34 - társas váll. társas váll. mellett",
        " 53 - kieg. tevékenységet folytató társas váll.",
        " 41 - munk. végzésre irányuló egyéb jogviszony",
        " 47 - bedolgozó",
        " 65 - felhasz. szerződés, megbízási jogviszony",
        " 75 - egyéni váll.-nak nem minősülő váll. jogviszony",
        " 76 - választott tisztségviselő",
        " 77 - társadalmi megbízású polgármester",
        " 24 - segítő családtag",
        " 91 - egyházi személy",
        " 25 - adóköteles munkanélk. ellátás",
        " 42 - adómentes munkanélk. ellátás",
        " 81 - munka-rehabilitációs díjban részesülő",
        " 92 - gyermeknevelési támogatás",
        " 94 - ápolási díj",
        " 83 - gyermekgondozási díj",
        " 93 - gyermekgondozási segély",
        " 48 - prémium évek járuléki kiegészítés",
        " 50 - mezőgazd.termelők nyugdíj előtti támogatása",
        " 97 - bizt.megszűnését köv.pénzbeli ellátás",
        " 82 - más foglakoztatónal fennálló jogv alapján",
        " 11 - tételes egészségügyi hozzájárulás",
        " 59 - magánszemély más államban biztosított",
        "100 - állami szolgálati jogviszony",
        "101 - állami projektértékelői jogviszony",
        "104 - rendvédelmi egészségkárosodási keresetkiegészítés",
        "105 - rendvédelmi egészségkárosodási járadék",
        "172 - köztisztviselő, közszolgálati ügykezelő",
        "174 - főállású polgármesteri foglalkoztatási jogviszony",
        "173 - rendelkezési állományban álló bíró vagy ügyész",
        "190 - Független Rendészeti Panasztestület tagja",
        "106 - vendégoktatói ösztöndíjas jogviszony",
        "113 - hallgatói munkaszerződés alapján",
        "108 - politikai szolgálati jogviszony",
        "109 - biztosi jogvoszony",
        "110 - honvédelmi alkalmazotti jogviszony",
        "111 - rendvédelmi igazgatási szolgálati jogviszony",
        "112 - gyermekek otthongondozási díja",
        "107 - más szervhez vezényelt eü. szabadsára jogosult",
        "120 - Szakképzési munkaszerződéses foglalkoztatás",
        "900 - Tbj. szerint biztosítottnak nem minősülő",
        " 21 - egyéni vállalkozó",
        " 22 - egyéni váll.+36 óránál kevesebb munk.",
        " 26 - egyeni váll. munkaviszony mellett",
        " 36 - nappali tanuló+egyéni vállalkozó",
        " 38 - egyéni váll. társas váll.mellett",
        " 40 - egyéni váll. társas váll.mellett/járulék nélk./"};
    return l;
}

// " 20 - munkaviszony" is cut to " 20" and gives 20; an entry beginning "100" gives 100. Cutting
// from position 0 also accepts an entry shorter than three characters, even an empty one.
int jogviszony_kod(const std::string& entry) {
    const std::string t = trim(entry.substr(0, 3));
    // The test comes first because std::stoi throws on text that is not a number. The result 0 is
    // also the code of the " 00" entry, so callers cannot tell the two cases apart.
    return is_integer_text(t) ? std::stoi(t) : 0;
}

// The first match wins: code 40 occurs twice in the list and yields the earlier entry. Code 0
// yields position 0.
std::optional<std::size_t> jogviszony_index(int kod) {
    const auto& l = jogviszony_lista();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (jogviszony_kod(l[i]) == kod) return i;
    return std::nullopt;
}

// The code must have both digits after trimming: "16" finds position 2 of the allowance list,
// while "9" does not find "09".
std::optional<std::size_t> ketjegyu_index(const std::vector<std::string>& lista, const std::string& kod) {
    const std::string k = trim(kod);
    if (k.empty()) return std::nullopt;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].compare(0, 2, k) == 0 && k.size() == 2) return i;
    return std::nullopt;
}

// The length is capped so that a short or empty entry can be cut too. Empty text becomes "00",
// although ketjegyu_index selects nothing for an empty code; after storing and reloading, an empty
// choice therefore shows as the 00 entry.
std::string ketjegyu_kod(const std::string& entry) {
    const std::string k = trim(entry.substr(0, std::min<std::size_t>(2, entry.size())));
    return k.empty() ? "00" : k;
}

}  // namespace ber::employees
