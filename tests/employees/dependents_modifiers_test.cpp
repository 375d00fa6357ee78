/*
 * Checks how an employee's dependents and the standing modifiers of an employment relationship are
 * added, saved and deleted in an employer directory built in a temporary folder. Both are
 * addressed by a position counted from 1 among the owner's own rows, although rows of different
 * owners lie mixed in one table. The tests therefore call the operation with that position, then
 * find the row through eltartottak or relationship_modifiers and read the stored columns. Within a
 * test each step works on the rows the earlier ones left, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "employees/dependents.hpp"
#include "employees/employee_record.hpp"
#include "employees/standing_modifiers.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/workdir.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::employees;

namespace {
// Members are destroyed in reverse order, so `dir` goes before the temporary folder it was created
// in; keep `work` declared first. The indexes are rows of the person table, and Anna has two rows
// under one tax id.
struct Staff {
    test::TempDir work;
    std::unique_ptr<store::DataDir> dir;
    std::size_t anna = 0, bela = 0, anna2 = 0;
    Staff() {
        shell::NewEmployer e;
        e.nev = "Próba Kft.";
        e.adoszam = "12345676-2-41";
        dir = std::make_unique<store::DataDir>(shell::create_employer(work.path(), "ceg", e));
        RecordingMessenger yes(true);
        DolgozoAdatok d;
        d.adojel = "8000000008";
        d.nev = {"Kiss", "Anna", ""};
        anna = employee_add(*dir, d, yes).first;
        anna2 = employee_add(*dir, d, yes).first;  // a second relationship
        d.adojel = "8000000016";
        d.nev = {"Nagy", "Béla", ""};
        bela = employee_add(*dir, d, yes).first;
    }
};
}  // namespace

TEST(Dependents, KthDependentCountsOnlyThePersonsOwn) {
    Staff s;
    EXPECT_EQ(dependent_add(*s.dir, s.anna, ""), 1);
    EXPECT_EQ(dependent_add(*s.dir, s.bela, "1"), 1);  // lies between Anna's two
    EXPECT_EQ(dependent_add(*s.dir, s.anna, "1 - Családi kedv."), 2);
    EXPECT_EQ(s.dir->table(kSzemelyFile).number(s.anna, "eltartott"), 2);

    // Position 2 for dependent_save is annas[1] here, because the list of rows counts from 0. The
    // claim goes to the person's row, not the dependent's: "66670" is stored in cs_ossz as the
    // number 66670.
    EltartottAdatok second;
    second.nev = "Kiss Bence";
    second.szul_datum = Date{2015, 6, 1};
    second.minoseg = "1";
    second.jogosult = "a";
    second.kedvezmeny = "1";
    CsaladiIgenyles claim{"R", "66670", "Kiss Péter", "8000000024"};
    dependent_save(*s.dir, s.anna, 2, second, claim);
    const auto& gy = s.dir->table(kGyerekekFile);
    const auto annas = eltartottak(gy, "8000000008");
    ASSERT_EQ(annas.size(), 2u);
    EXPECT_EQ(gy.text(annas[1], "nev"), "Kiss Bence");
    EXPECT_EQ(gy.text(annas[0], "nev"), "");
    EXPECT_EQ(load_dependent(gy, annas[0]).kedv_30, "") << "no under-30 title: stored 9, shown as none";
    EXPECT_EQ(gy.number(annas[0], "kedv_30"), 9);
    EXPECT_EQ(s.dir->table(kSzemelyFile).text(s.anna, "csaladi"), "R");
    EXPECT_EQ(s.dir->table(kSzemelyFile).number(s.anna, "cs_ossz"), 66670);

    // With jogosult "b" the save depends on minoseg: "2" is refused with the exact message, "1" is
    // accepted for the same row.
    EltartottAdatok expecting = second;
    expecting.jogosult = "b";
    expecting.minoseg = "2";
    try {
        dependent_save(*s.dir, s.anna, 1, expecting, claim);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), "Amennyiben a jogcím=várandós, a minosége kötelezően kedvezményezett eltartott.");
    }
    expecting.minoseg = "1";
    EXPECT_NO_THROW(dependent_save(*s.dir, s.anna, 1, expecting, claim));

    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and the braced list could not be looped over. The cases put a newline,
    // a tab and the control character U+0098 into three different text fields.
    for (auto change : {+[](EltartottAdatok& d) { d.nev = "Kiss\nBence"; },
                        +[](EltartottAdatok& d) { d.cime.varos = "Győr\t"; },
                        +[](EltartottAdatok& d) { d.anyja_neve = "Kiss \u0098Anna"; }}) {
        EltartottAdatok bad = expecting;
        change(bad);
        EXPECT_THROW(dependent_save(*s.dir, s.anna, 1, bad, claim), Refusal);
    }
    // The refused name with the newline has not replaced the one from the last accepted save.
    EXPECT_EQ(load_dependent(s.dir->table(kGyerekekFile), eltartottak(s.dir->table(kGyerekekFile), "8000000008")[0]).nev,
              "Kiss Bence");

    // Positions close up after a deletion: the second dependent becomes the first, so the same
    // call with 1 removes it too, and a third call finds nothing and throws.
    dependent_delete(*s.dir, s.anna, 1);
    const auto left = eltartottak(s.dir->table(kGyerekekFile), "8000000008");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(s.dir->table(kGyerekekFile).text(left[0], "nev"), "Kiss Bence");
    dependent_delete(*s.dir, s.anna, 1);
    EXPECT_EQ(s.dir->table(kSzemelyFile).number(s.anna, "eltartott"), 0);
    EXPECT_THROW(dependent_delete(*s.dir, s.anna, 1), Refusal);
    EXPECT_EQ(eltartottak(s.dir->table(kGyerekekFile), "8000000016").size(), 1u) << "Béla's stays";
}

TEST(StandingModifiers, KthItemOfTheRelationshipAndZeroDeletes) {
    Staff s;
    reference::CatalogueInput fixed;
    fixed.megnevezes = "Letiltás";
    fixed.osszeg = "20000";
    fixed.tipus = "00000001";
    const int k_fixed = reference::save_catalogue_entry(*s.dir, fixed);
    reference::CatalogueInput pct;
    pct.megnevezes = "Tagdíj";
    pct.szazalek = "1";
    pct.szaz_kod = 9;
    const int k_pct = reference::save_catalogue_entry(*s.dir, pct);

    EXPECT_EQ(modifier_add(*s.dir, "8000000008", 1, k_fixed), 1);
    EXPECT_EQ(modifier_add(*s.dir, "8000000008", 2, k_fixed), 1);  // the other relationship's, in between
    EXPECT_EQ(modifier_add(*s.dir, "8000000008", 1, k_pct), 2);
    EXPECT_FALSE(modifier_add(*s.dir, "8000000008", 1, 999)) << "a code no longer in the catalogue adds nothing";

    // The catalogue entry supplies the new item's name and kind. Since this one is a percentage,
    // mertek "12.5" is written to szazalek, while csop_kod holds the 9 given as szaz_kod.
    auto& lev = s.dir->table(kLevonasoFile);
    const auto items = relationship_modifiers(lev, "8000000008", 1);
    ASSERT_EQ(items.size(), 2u);
    ModositoAdatok m = load_modifier(lev, items[1]);
    EXPECT_TRUE(m.szazalekos);
    EXPECT_EQ(m.megnevezes, "Tagdíj");
    m.mertek = "12.5";
    m.bankszamla = "11773016-12345678";
    EXPECT_TRUE(modifier_save(*s.dir, "8000000008", 1, 2, m));
    EXPECT_EQ(s.dir->table(kLevonasoFile).number(items[1], "szazalek"), 12.5);
    EXPECT_EQ(s.dir->table(kLevonasoFile).number(items[1], "csop_kod"), 9);
    EXPECT_EQ(s.dir->table(kLevonasoFile).date(items[1], "hatarido"), kZeroDate) << "no deadline: the zero date";

    // items[0] can still be used, since saving item 2 left the rows in place. For a fixed item
    // mertek is the amount, here the catalogue's 20000.
    ModositoAdatok f = load_modifier(s.dir->table(kLevonasoFile), items[0]);
    EXPECT_EQ(f.mertek, "20000");
    f.mertek = "0";
    EXPECT_FALSE(modifier_save(*s.dir, "8000000008", 1, 1, f)) << "amount 0: the item goes";
    EXPECT_EQ(relationship_modifiers(s.dir->table(kLevonasoFile), "8000000008", 1).size(), 1u);
    EXPECT_EQ(relationship_modifiers(s.dir->table(kLevonasoFile), "8000000008", 2).size(), 1u);

    // The messenger's answer decides: after a no the item stays, so the next call still finds it
    // at position 1. Once it is gone, the same call throws even with a yes.
    RecordingMessenger no(false), yes(true);
    EXPECT_FALSE(modifier_delete(*s.dir, "8000000008", 2, 1, no));
    EXPECT_TRUE(modifier_delete(*s.dir, "8000000008", 2, 1, yes));
    EXPECT_TRUE(relationship_modifiers(s.dir->table(kLevonasoFile), "8000000008", 2).empty());
    EXPECT_THROW(modifier_delete(*s.dir, "8000000008", 2, 1, yes), Refusal);
}
