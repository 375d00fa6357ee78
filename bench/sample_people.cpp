/*
 * Makes an invented but consistent set of employees for the benchmarks, stored by column instead
 * of by person. make_people first creates a column for each table field it will fill, then goes
 * through the people and appends one value to every column, so row i describes the same person
 * throughout. Texts are kept both as UTF-8 and as cp1250, so each engine gets the form it takes.
 * One random generator, started from the seed, feeds all choices; adding, removing or moving a
 * draw therefore changes everything generated after it.
 */
#include "sample_people.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <unordered_set>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "store/catalogue.hpp"

namespace ber::bench {
namespace {

// One name in two spellings, kept together so that the accented form and the plain form used in
// e-mail addresses come from the same pick.
struct Word {
    const char* text;
    const char* ascii;  // for e-mail addresses
};

// The size is part of the type: with fewer entries the rest would hold null pointers, which pick
// could return. The words are also converted to cp1250, so a new one needs letters that code page
// has.
constexpr std::array<Word, 32> kFamily = {{
    {"Kovács", "kovacs"},     {"Szabó", "szabo"},       {"Tóth", "toth"},         {"Horváth", "horvath"},
    {"Kiss", "kiss"},         {"Molnár", "molnar"},     {"Németh", "nemeth"},     {"Farkas", "farkas"},
    {"Balogh", "balogh"},     {"Papp", "papp"},         {"Takács", "takacs"},     {"Juhász", "juhasz"},
    {"Mészáros", "meszaros"}, {"Oláh", "olah"},         {"Simon", "simon"},       {"Rácz", "racz"},
    {"Fekete", "fekete"},     {"Szűcs", "szucs"},       {"Győri", "gyori"},       {"Bíró", "biro"},
    {"Fülöp", "fulop"},       {"Vörös", "voros"},       {"Kőműves", "komuves"},   {"Lőrincz", "lorincz"},
    {"Hegedűs", "hegedus"},   {"Szőke", "szoke"},       {"Pásztor", "pasztor"},   {"Bárány", "barany"},
    {"Sütő", "suto"},         {"Gál", "gal"},           {"Ürögdi", "urogdi"},     {"Ötvös", "otvos"},
}};

constexpr std::array<Word, 32> kGiven = {{
    {"Ádám", "adam"},       {"Ákos", "akos"},         {"Béla", "bela"},       {"Csaba", "csaba"},
    {"Dávid", "david"},     {"Éva", "eva"},           {"Erzsébet", "erzsebet"}, {"Gábor", "gabor"},
    {"Győző", "gyozo"},     {"Ildikó", "ildiko"},     {"János", "janos"},     {"Katalin", "katalin"},
    {"László", "laszlo"},   {"Márta", "marta"},       {"Nóra", "nora"},       {"Ödön", "odon"},
    {"Örs", "ors"},         {"Péter", "peter"},       {"Réka", "reka"},       {"Sándor", "sandor"},
    {"Szilárd", "szilard"}, {"Tünde", "tunde"},       {"Zoltán", "zoltan"},   {"Zsófia", "zsofia"},
    {"Lőrinc", "lorinc"},   {"Ferenc", "ferenc"},     {"Júlia", "julia"},     {"Tímea", "timea"},
    {"Bálint", "balint"},   {"Enikő", "eniko"},       {"Kinga", "kinga"},     {"Dénes", "denes"},
}};

constexpr std::array<const char*, 12> kTowns = {
    "Budapest", "Győr", "Pécs", "Székesfehérvár", "Nyíregyháza", "Debrecen",
    "Kecskemét", "Szombathely", "Hódmezővásárhely", "Miskolc", "Szolnok", "Veszprém"};
constexpr std::array<const char*, 10> kStreets = {
    "Petőfi Sándor", "Kossuth Lajos", "Rákóczi Ferenc", "Dózsa György", "Széchenyi István",
    "Árpád", "Bartók Béla", "Móricz Zsigmond", "Jókai Mór", "Szabadság"};
constexpr std::array<const char*, 5> kStreetKinds = {"utca", "út", "tér", "körút", "köz"};
constexpr std::array<const char*, 8> kJobs = {
    "könyvelő", "raktáros", "szoftverfejlesztő", "bolti eladó",
    "gépkocsivezető", "bérszámfejtő", "takarító", "műszakvezető"};
// Paired with kJobs by position: make_people uses one index for both, so the two lists must keep
// the same length and order.
constexpr std::array<const char*, 8> kFeor = {"3611", "9310", "2512", "5113", "8416", "3612", "9112", "3134"};
constexpr std::array<const char*, 4> kSites = {"Központ", "Győri telephely", "Debreceni üzem", "Pécsi raktár"};

// Hungarian tax id: 8, days since 1867-01-01, three digits, check digit.
bool tax_id(const Date& born, int serial, std::string& out) {
    // For the birth dates used here, 1960 to 2005, this lies between 33,967 and 50,768, so it
    // always fills exactly the five digits of the format.
    const long days = born.serial() - Date{1867, 1, 1}.serial();
    char buf[16];
    std::snprintf(buf, sizeof buf, "8%05ld%03d", days, serial);
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (buf[i] - '0') * (i + 1);
    // The check digit is the weighted sum modulo 11, and a remainder of 10 has no single digit, so
    // the caller must try another serial. Born 1960-01-01 with serial 000, 833967000 sums to 131,
    // remainder 10, and is refused; serial 001 sums to 140, remainder 8, and gives 8339670018.
    if (sum % 11 == 10) return false;
    out = std::string(buf, 9) + static_cast<char>('0' + sum % 11);
    return true;
}

// TAJ: eight digits and a check digit (odd places x3, even places x7).
std::string taj(std::mt19937& rng) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string s;
    // Keeps the first digit between 1 and 9, so the number never starts with a zero.
    s += static_cast<char>('1' + digit(rng) % 9);
    for (int i = 1; i < 8; ++i) s += static_cast<char>('0' + digit(rng));
    int sum = 0;
    // i counts from 0, so an even i is an odd place. For 12345678 the sum is 188, and the check
    // digit is 8.
    for (int i = 0; i < 8; ++i) sum += (s[i] - '0') * (i % 2 == 0 ? 3 : 7);
    return s + static_cast<char>('0' + sum % 10);
}

Date random_date(std::mt19937& rng, const Date& from, const Date& to) {
    // Both end dates can be drawn.
    std::uniform_int_distribution<long> d(from.serial(), to.serial());
    return Date::from_serial(d(rng));
}

template <typename T, std::size_t N>
const T& pick(std::mt19937& rng, const std::array<T, N>& a) {
    // The distribution includes its upper bound, hence N - 1. The result refers to the array
    // itself, so it stays valid for the constant tables above.
    return a[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

}  // namespace

SamplePeople make_people(std::size_t count, unsigned seed) {
    using store::FieldType;
    const auto& fields = store::table_def(store::TableId::Szemely).fields;
    SamplePeople p;
    p.count = count;
    // Looks the field up in the table definition, so its type and number come from there. An
    // unknown name throws at once instead of leaving a column without a field.
    auto column = [&](const char* name) -> Column& {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name != name) continue;
            Column c;
            c.name = fields[i].name;
            c.field = static_cast<int>(i);
            c.type = fields[i].type;
            p.columns.push_back(std::move(c));
            return p.columns.back();
        }
        throw std::logic_error(std::string("szemely.dbf has no field ") + name);
    };
    // Create every column first: references into p.columns stay valid after.
    for (const char* n : {"ADOJEL", "SORSZ", "NEV", "SZUL_NEV", "ANYJA", "SZUL_DATUM", "SZUL_HELY", "TAJSZAM",
                          "BANKSZAMLA", "ALLAMP", "NEME", "CIME", "E_MAIL", "TELEFON", "BELEPES", "FOLYAMATOS",
                          "ALKALMAZ", "ALAPBER", "BERTIPUS", "FEOR", "MUNKAKOR", "MUNKAIDO", "TELEPHELY", "SZABI"})
        column(n);
    auto col = [&](const char* name) -> Column& {
        for (Column& c : p.columns)
            if (c.name == name) return c;
        throw std::logic_error(name);
    };
    // Converts before moving, since v is empty or unspecified afterwards. The helper used must
    // suit the field's type: the fill functions pick the vector by that type and would index an
    // empty one.
    auto text = [&](const char* name, std::string v) {
        Column& c = col(name);
        c.cp1250.push_back(utf8_to_cp1250(v));
        c.utf8.push_back(std::move(v));
    };
    auto number = [&](const char* name, double v) { col(name).number.push_back(v); };
    auto date = [&](const char* name, const Date& v) { col(name).date.push_back(v); };

    std::mt19937 rng(seed);
    std::unordered_set<std::string> seen;
    std::uniform_int_distribution<int> serial(0, 999);
    for (std::size_t i = 0; i < count; ++i) {
        const Word& family = pick(rng, kFamily);
        const Word& given1 = pick(rng, kGiven);
        const Word& given2 = pick(rng, kGiven);
        const Date born = random_date(rng, {1960, 1, 1}, {2005, 12, 31});
        std::string id;
        // Draws serials until the id has a valid check digit and is new; a refused id never
        // reaches the set. With 100,000 people over 16,802 birth dates, about six share a date, so
        // repeats are few. The locate benchmarks need the ids to be unique.
        while (!tax_id(born, serial(rng), id) || !seen.insert(id).second) {
        }
        p.tax_ids.push_back(id);

        const std::string nev = join_name({family.text, given1.text, given2.text});
        text("ADOJEL", id);
        number("SORSZ", 1);
        text("NEV", nev);
        text("SZUL_NEV", nev);
        text("ANYJA", join_name({pick(rng, kFamily).text, pick(rng, kGiven).text, pick(rng, kGiven).text}));
        date("SZUL_DATUM", born);
        text("SZUL_HELY", pick(rng, kTowns));
        text("TAJSZAM", taj(rng));
        char acc[32];
        std::snprintf(acc, sizeof acc, "11773016-%08u-00000000",
                      std::uniform_int_distribution<unsigned>(0, 99999999)(rng));
        text("BANKSZAMLA", acc);
        text("ALLAMP", "HU");
        text("NEME", (std::uniform_int_distribution<int>(0, 1)(rng) ? "1" : "2"));
        // Floor and door are derived from the house number without further draws: house 100 gives
        // floor 1 and door 21.
        const int house = std::uniform_int_distribution<int>(1, 180)(rng);
        text("CIME", join_address({std::to_string(std::uniform_int_distribution<int>(1011, 9985)(rng)),
                                   pick(rng, kTowns), pick(rng, kStreets), pick(rng, kStreetKinds),
                                   std::to_string(house) + ".", std::to_string(house % 9) + ". emelet",
                                   std::to_string(house % 40 + 1) + ". ajtó"}));
        text("E_MAIL", std::string(given1.ascii) + "." + family.ascii + std::to_string(i) + "@pelda-kft.hu");
        char phone[24];
        std::snprintf(phone, sizeof phone, "+36 30 %03d %04d", std::uniform_int_distribution<int>(100, 999)(rng),
                      std::uniform_int_distribution<int>(0, 9999)(rng));
        text("TELEFON", phone);
        const Date hired = random_date(rng, {2005, 1, 1}, {2026, 1, 31});
        date("BELEPES", hired);
        date("FOLYAMATOS", hired);
        number("ALKALMAZ", 20);
        // Gives 322,800 to 1,522,800 in steps of 100.
        number("ALAPBER", 322800 + 100.0 * std::uniform_int_distribution<int>(0, 12000)(rng));
        text("BERTIPUS", "havi");
        const std::size_t job = std::uniform_int_distribution<std::size_t>(0, kJobs.size() - 1)(rng);
        text("FEOR", kFeor[job]);
        text("MUNKAKOR", kJobs[job]);
        // Only a draw of 0 gives 4, so about three people in four get 8.
        number("MUNKAIDO", std::uniform_int_distribution<int>(0, 3)(rng) ? 8 : 4);
        text("TELEPHELY", pick(rng, kSites));
        number("SZABI", 20 + std::uniform_int_distribution<int>(0, 10)(rng));
    }
    return p;
}

}  // namespace ber::bench
