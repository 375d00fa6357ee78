/*
 * Checks an employer's reference data by saving it and reading it back: general settings,
 * employment types, wage modifiers, calendar changes and commission scales. Each test builds a
 * fresh Employer; four of the five open a DataDir on its data folder, while the employment types
 * work on alkalm.26 text files. Within a test the steps build on one another, so a later
 * expectation often depends on the records an earlier save left behind. General data and calendar
 * changes share the kAltAdatFile table, modifiers and commissions the kCsoportoFile table. Refused
 * input must throw Refusal.
 */
#include <gtest/gtest.h>

#include "common/text.hpp"
#include "reference/calendar.hpp"
#include "reference/commissions.hpp"
#include "reference/employment_types.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/workdir.hpp"
#include "store/alkalm_file.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::reference;
using store::DataDir;

namespace {
struct Employer {
    test::TempDir work;
    // Folder that create_employer returns for this employer; it is distinct from work, and the
    // employment type test puts an alkalm.26 in both.
    std::filesystem::path data;
    Employer() {
        shell::NewEmployer e;
        e.nev = "Próba Kft.";
        e.adoszam = "12345676-2-41";
        data = shell::create_employer(work.path(), "ceg", e);
    }
};
}  // namespace

TEST(GeneralData, DefaultsTaxAndSaving) {
    Employer emp;
    DataDir dir(emp.data);
    const store::DbfTable* alt = &dir.table(kAltAdatFile);
    // An empty table gives every consumer its default.
    const struct { const char* name; double value; } defaults[] = {
        {"mini_ber", 322800}, {"szaz_beteg", 70}, {"szaz_szabad", 100}, {"szaz_unnep", 100},
        {"tappenz_nap", 15}, {"potlekalap", 20000}, {"eu_szolg_jar", 12300}, {"adó 1.sáv", 15}};
    for (const auto& d : defaults) EXPECT_EQ(alt_adat_ertek(alt, d.name), d.value) << d.name;
    // The tax is rounded to whole forints with halves going up: 15% of 3 is 0.45 and gives 0, 15%
    // of 10 is 1.5 and gives 2.
    for (const auto& [base, tax] : std::vector<std::pair<int, int>>{{100, 15}, {3, 0}, {10, 2}, {0, 0}})
        EXPECT_EQ(adoszamitas(alt, base), tax) << base;

    // The average of 600000 is chosen below the default of 693700, so that the check on
    // brutto_atlagber can tell the two apart.
    save_general_data(dir, {{"adó 1.sáv", "15"}, {"mini_ber", "350000"}, {"brutto_a_ber", "600000"}});
    alt = &dir.table(kAltAdatFile);
    const auto r = alt->locate({{"megnevezes", std::string("adó 1.sáv")}});
    ASSERT_TRUE(r);
    EXPECT_EQ(alt->number(*r, "szazalek"), 15);
    EXPECT_EQ(alt->number(*r, "ertek1"), 99999999) << "the single band's upper bound";
    EXPECT_EQ(alt_adat_ertek(alt, "mini_ber"), 350000);
    EXPECT_EQ(alt_adat_ertek(alt, "szaz_beteg"), 70) << "saving keeps the defaults shown";
    EXPECT_EQ(brutto_atlagber(alt), 693700) << "a stored average below the default does not count";
    // Three values were passed in, yet twelve records are live: the save also writes the values it
    // was not given.
    EXPECT_EQ(alt->live().size(), 12u);

    // A typo is refused with the box's name, and nothing changes.
    try {
        // The valid value stands before the bad one ("l5" starts with a letter), so a save that
        // wrote values one by one would leave 400000 behind; the check for 350000 below would
        // catch it.
        save_general_data(dir, {{"mini_ber", "400000"}, {"adó 1.sáv", "l5"}});
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_NE(std::string(e.what()).find("SZJA mértéke"), std::string::npos) << e.what();
    }
    // A blank between the thousands is not accepted as part of a number.
    EXPECT_THROW(save_general_data(dir, {{"brutto_a_ber", "693 700"}}), Refusal);
    EXPECT_EQ(alt_adat_ertek(&dir.table(kAltAdatFile), "mini_ber"), 350000);
    EXPECT_EQ(load_general_data(dir)["adó 1.sáv"], "15");
}

TEST(EmploymentTypes, SavingFollowsTheFixedColumns) {
    Employer emp;
    // Built with the store's own formatter, so the saved line can later be compared with it whole.
    const std::string line20 = store::format_alkalm_line({"munkaviszony", "20", "0", "13.0", "18.5", "N", "I"});
    // One comment stands after the type line on purpose; saving must move it ahead.
    store::save_alkalm_lines(emp.work / "alkalm.26", {";első megjegyzés", line20, ";második"});
    auto a = AlkalmazasTipusok::load(emp.work.path(), emp.data, "26");
    ASSERT_EQ(a.tipusok().size(), 1u);
    EXPECT_EQ(a.tipusok()[0].kod, " 20") << "a two-character code keeps its leading blank";
    const auto fresh = a.uj();  // no code: not written
    EXPECT_EQ(a.tipusok()[fresh].eu, "N");
    EXPECT_EQ(a.tipusok()[fresh].szja, "I");
    const auto i = a.uj();
    a.set_nev(i, "Megbízási jogviszony, nagyon hosszú megnevezéssel, ami nem fér el");
    a.set_kod(i, "41");
    a.set_nyugdij(i, "9.5");
    // An empty rate is stored as a 0 at the left of its four columns, whereas "9.5" is set to the
    // right.
    a.set_szocho(i, "");
    a.set_tb(i, "18.5");
    a.save();
    const auto lines = *store::load_alkalm_lines(emp.work / "alkalm.26");
    // Two comments, code 20 and code 41; the type created without a code is missing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], ";első megjegyzés");
    EXPECT_EQ(lines[1], ";második") << "comments stay ahead of the type lines";
    EXPECT_EQ(lines[2], line20);
    // Counted in characters, not bytes, since accented letters take two bytes in UTF-8; the
    // overlong name must not push the later columns out of place.
    EXPECT_EQ(char_count(lines[3]), 80u);
    EXPECT_EQ(columns(lines[3], 47, 49), " 41");
    EXPECT_EQ(columns(lines[3], 52, 55), " 9.5");
    EXPECT_EQ(columns(lines[3], 58, 61), "0   ") << "an empty rate";
    EXPECT_FALSE(store::is_malformed_alkalm_line(lines[3]));

    const auto j = jarulekok(lines, 41);
    ASSERT_TRUE(j);
    EXPECT_DOUBLE_EQ(j->nyugdij, 9.5);
    EXPECT_DOUBLE_EQ(j->tb, 18.5);
    // Nobody set this for code 41: it follows from the "I" that uj() fills in.
    EXPECT_TRUE(j->szja_levonas);
    EXPECT_TRUE(jarulekok(lines, 20));
    // Code 2 must not be found through the line of code 20.
    EXPECT_FALSE(jarulekok(lines, 2));

    // With the employer's own file, saving never touches the program-wide one.
    store::save_alkalm_lines(emp.data / "alkalm.26", {line20});
    const std::string before = store::read_file(emp.work / "alkalm.26");
    auto own = AlkalmazasTipusok::load(emp.work.path(), emp.data, "26");
    ASSERT_EQ(own.tipusok().size(), 1u) << "the employer's file replaces the program-wide one";
    own.set_tb(0, "19");
    own.save();
    EXPECT_EQ(store::read_file(emp.work / "alkalm.26"), before);
    EXPECT_EQ(columns(store::load_alkalm_lines(emp.data / "alkalm.26")->at(0), 64, 67), "  19");
}

TEST(ModifierCatalogue, SaveEditDeleteAndTheirChecks) {
    Employer emp;
    DataDir dir(emp.data);
    RecordingMessenger msg(true);
    CatalogueInput in;
    in.megnevezes = "Prémium";
    in.osszeg = "5000";
    const int k1 = save_catalogue_entry(dir, in);
    EXPECT_EQ(k1, 1);
    in = {};
    in.megnevezes = "Szakszervezeti tagdíj";
    in.szazalek = "10";
    in.szaz_kod = 9;
    // Eight flags are given; the save fills them up with 14 zeros to 22.
    in.tipus = "00000001";
    const int k2 = save_catalogue_entry(dir, in);
    auto list = bermodosito_lista(&dir.table(kCsoportoFile));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].osszeg, 5000);
    EXPECT_EQ(list[0].szaz_kod, 0);
    EXPECT_EQ(list[1].kod, k2);
    EXPECT_EQ(list[1].szazalek, 10);
    EXPECT_EQ(list[1].szaz_kod, 9);
    EXPECT_EQ(list[1].tipus, "0000000100000000000000") << "always 22 positions";

    // Editing the selected entry edits it, whatever the list ends with.
    in.kod = k1;
    in.megnevezes = "Prémium (negyedéves)";
    // The input still holds the second entry's values. Percentage and base are cleared before the
    // amount is set, because an amount together with a percentage is refused.
    in.szazalek = "";
    in.szaz_kod.reset();
    in.osszeg = "7500";
    EXPECT_EQ(save_catalogue_entry(dir, in), k1);
    list = bermodosito_lista(&dir.table(kCsoportoFile));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].megnevezes, "Prémium (negyedéves)");
    EXPECT_EQ(list[0].osszeg, 7500);

    // The checks, in the screen's order.
    CatalogueInput bad;
    bad.selected = false;
    EXPECT_THROW(save_catalogue_entry(dir, bad), Refusal);
    bad = {};
    // The name is left empty too, and still the refusal has to be about the missing base of the
    // percentage.
    bad.szazalek = "5";
    try {
        save_catalogue_entry(dir, bad);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), "Százalék megadásánál a számítás alapját is kötelező megadni");
    }
    bad.szaz_kod = 1;
    // A negative amount (an allowance taken off) with a percentage is just
    // as ambiguous: the amount must not be dropped without a word.
    for (const char* osszeg : {"100", "-100"}) {
        bad.osszeg = osszeg;
        try {
            save_catalogue_entry(dir, bad);
            // ADD_FAILURE lets the loop go on to the other amount, where FAIL would leave the
            // test.
            ADD_FAILURE() << osszeg;
        } catch (const Refusal& e) {
            EXPECT_STREQ(e.what(), "Vagy értéket, vagy százalékot kell magadni");
        }
    }

    // Codes of three digits stay whole in the list and as data.
    EXPECT_EQ(list_line({100, "Jutalom ", "", 0, 0, 0, 0, 0}), "100 - Jutalom");
    // With 83 in the last field the separator turns from a dash into an asterisk; a one-digit code
    // is padded to two.
    EXPECT_EQ(list_line({7, "Skála", "", 0, 0, 0, 0, 83}), "07 * Skála");

    // Cafeteria never carries "Alapbérbe számít" or "Stat.bérbe számít".
    std::string t = apply_flag_rules("1000001", kStatberbe);
    // The flag constants count positions from 1, the string from 0. The second argument of
    // apply_flag_rules names the flag just set, which wins over those it excludes: setting
    // kCafeteria clears positions 1 and 7, setting kAlapberbe clears kCafeteria.
    t[kCafeteria - 1] = '1';
    t = apply_flag_rules(t, kCafeteria);
    EXPECT_EQ(t[0], '0');
    EXPECT_EQ(t[6], '0');
    t[0] = '1';
    EXPECT_EQ(apply_flag_rules(t, kAlapberbe)[kCafeteria - 1], '0');

    // Answers no, so the entry survives for the confirmed deletion that follows.
    RecordingMessenger no(false);
    EXPECT_FALSE(delete_catalogue_entry(dir, k2, no));
    EXPECT_TRUE(delete_catalogue_entry(dir, k2, msg));
    EXPECT_EQ(msg.log().back().text, "Törölhetem ?");
    EXPECT_EQ(bermodosito_lista(&dir.table(kCsoportoFile)).size(), 1u);
}

TEST(Calendar, ChangesAndTrainingDays) {
    Employer emp;
    DataDir dir(emp.data);
    const Date saturday{2026, 1, 10};
    // Days are numbered with Monday as 2 and Saturday as 7; 0 is refused as a kind of day.
    EXPECT_EQ(sajat_fajta(saturday), 7);
    EXPECT_THROW(munkanap_rogzites(dir, saturday, 0), Refusal);
    munkanap_rogzites(dir, saturday, 2);
    EXPECT_EQ(munkanap_modositas(&dir.table(kAltAdatFile), saturday), 2);
    EXPECT_EQ(naptar_lista(&dir.table(kAltAdatFile)), (std::vector<std::string>{"2026.01.10. - Hétfő"}));
    munkanap_rogzites(dir, saturday, 7);
    EXPECT_FALSE(munkanap_modositas(&dir.table(kAltAdatFile), saturday)) << "back to a normal Saturday";
    munkanap_rogzites(dir, Date{2026, 1, 12}, 2);  // a Monday as Monday
    // A day given its own kind is no change: the Saturday's record went away when it was set back
    // to 7, and the Monday never got one.
    EXPECT_TRUE(dir.table(kAltAdatFile).live().empty());

    kepzesi_nap_rogzites(dir, 3, "5");
    kepzesi_nap_rogzites(dir, 3, "6");
    // An empty count stores nothing, as the table is empty at the end although month 4 is never
    // cleared.
    kepzesi_nap_rogzites(dir, 4, "");
    EXPECT_EQ(kepzesi_napok(&dir.table(kAltAdatFile), 3), 6);
    EXPECT_EQ(naptar_lista(&dir.table(kAltAdatFile)).back(), "\u00A03. hó képzési napok száma : 6");
    // The second save for month 3 replaced the 5 with 6; a count of 0 now removes the record.
    kepzesi_nap_rogzites(dir, 3, "0");
    EXPECT_EQ(kepzesi_napok(&dir.table(kAltAdatFile), 3), 0);
    EXPECT_TRUE(dir.table(kAltAdatFile).live().empty());
}

TEST(Commissions, ScalesRoundTripWithTheirCatalogueEntry) {
    Employer emp;
    DataDir dir(emp.data);
    EXPECT_THROW(save_jutalek(dir, 83, " ", {}), Refusal);
    EXPECT_THROW(save_jutalek(dir, 83, "Értékesítés", {{0, 100000, "5"}, {0, 90000, "10"}}), Refusal)
        << "an upper bound not above its lower bound";
    EXPECT_THROW(jutalek_sav_ellenorzes({100000, 100000, "5"}), Refusal);
    EXPECT_NO_THROW(jutalek_sav_ellenorzes({100000, 100001, "5"}));
    // The lower bound of the second band is passed as 0 but reads back as 100000, the upper bound
    // of the band before it. That is also why 90000 was refused above.
    save_jutalek(dir, 83, "Értékesítés", {{0, 100000, "5"}, {0, 200000, "10"}});
    Jutalek j = load_jutalek(dir, 83);
    EXPECT_EQ(j.nev, "Értékesítés");
    ASSERT_EQ(j.savok.size(), 2u);
    EXPECT_EQ(j.savok[1].also, 100000);
    EXPECT_EQ(j.savok[1].felso, 200000);
    EXPECT_EQ(j.savok[1].szazalek, "10");
    const auto cat = bermodosito_lista(&dir.table(kCsoportoFile));
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat[0].szaz_kod, 83);
    EXPECT_EQ(cat[0].tipus, "1110011010000001000001");
    // Scale 83 stands fourth although it is the only one saved, so the list also has lines for
    // scales without data.
    EXPECT_EQ(jutalek_lista(dir)[3], "83 - Értékesítés");

    // Saving without bands empties the scale but renames its catalogue entry instead of deleting
    // it or adding a second.
    save_jutalek(dir, 83, "Értékesítés 2", {});
    j = load_jutalek(dir, 83);
    EXPECT_TRUE(j.savok.empty());
    EXPECT_EQ(j.nev, "Értékesítés 2") << "the entry stays, renamed";
    EXPECT_EQ(bermodosito_lista(&dir.table(kCsoportoFile)).size(), 1u);
}
