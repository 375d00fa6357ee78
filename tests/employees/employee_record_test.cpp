/*
 * Takes employee records through creating, saving, loading, searching and deleting in a freshly
 * made employer folder, and checks the rules a save enforces. A test typically adds a blank row
 * with employee_new, takes the complete record from teljes(), changes a value and passes it to
 * employee_save, then reads the table to see what was stored. Questions to the user go to a
 * RecordingMessenger, built to answer yes or no where the answer matters, and its log keeps their
 * wording. A refused save throws Refusal and must leave the row as it was. Helpers that need no
 * table are called directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "employees/person_lists.hpp"
#include "shell/workdir.hpp"
#include "store/catalogue.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::employees;
using store::DataDir;

namespace {

struct Employer {
    // Declared before dir, so it is destroyed after it: the tables are let go while their folder
    // still exists.
    test::TempDir work;
    std::unique_ptr<DataDir> dir;
    Employer() {
        shell::NewEmployer e;
        e.nev = "Próba Kft.";
        e.adoszam = "12345676-2-41";
        dir = std::make_unique<DataDir>(shell::create_employer(work.path(), "ceg", e));
    }
    store::DbfTable& sz() { return dir->table(kSzemelyFile); }
};

// A record that employee_save accepts as it stands, so a test that changes one value knows that
// value caused the refusal. Some values depend on each other: the non-zero alapber needs atalany
// to be 0, kedv_tip 09 needs kedv_erv, and a kilepes set by a test is compared with belepes.
DolgozoAdatok teljes() {
    DolgozoAdatok d;
    d.titulus = "dr.";
    d.nev = {"Őrsi", "Árpád", "Ödön"};
    d.szul_nev = {"Őrsi", "Árpád", ""};
    d.anyja = {"Kiss", "Éva", ""};
    // This date does not agree with the tax id below, which stands for 1867.01.01, and the record
    // is still saved: the mismatch is reported by szuletesi_datum_elteres and does not stop
    // employee_save.
    d.szul_datum = Date{1980, 2, 29};
    d.szul_hely = "Győr";
    d.adojel = "8000000008";
    d.adoszam = "";
    d.tajszam = "123456788";
    d.bankszamla = "11773016-12345678-00000000";
    d.szep_bank = "10918001-00000068-81430004";
    d.allamp = "HU";
    d.neme = "F";
    d.cime = {"9021", "Győr", "Árpád", "út", "12/B", "2", "5"};
    d.e_mail = "arpad@example.hu";
    d.telefon = "+36 30 123 4567";
    d.telephely = "Győr";
    d.alkalmaz = 20;
    d.alapber = "450000";
    d.bertipus = "Havibér";
    d.minimal_tb_ki = true;
    d.berminimum = true;
    d.feor = "2511";
    d.munkakor = "könyvelő";
    d.belepes = Date{2020, 3, 1};
    d.folyamatos = Date{2020, 3, 1};
    d.ki_mod = "";
    d.szabi = "27";
    d.r_szabi = "2";
    d.munkaido = "40";
    d.koltseg = "";
    d.midokeret_honap = "4";
    d.midokeret_kezdet = Date{2026, 1, 1};
    d.kepzesi = "0";
    d.kepzesi_sz = "";
    d.nyug_tip = "00";
    d.kedv_tip = "09";
    d.kedv_erv = Date{2026, 1, 1};
    d.elso_hazas = true;
    d.gy_osszeg = "0";
    d.atalany = 0;
    d.ekho = 1;
    d.szjament = 5;
    d.csaladi = "T";
    d.cs_ossz = "20000";
    return d;
}

}  // namespace

// Saves one full record and checks it twice: through load_employee, and as the raw column text. A
// load alone would not notice if writer and reader both moved to another layout.
TEST(EmployeeRecord, EveryFieldRoundTripsAndTheCompoundsKeepTheirColumns) {
    Employer emp;
    RecordingMessenger msg;
    const auto r = employee_new(*emp.dir);
    // A new row carries relationship number 0 until its first successful save, which gives it 1
    // and returns that number.
    EXPECT_EQ(emp.sz().number(r, "sorsz"), 0);
    const DolgozoAdatok d = teljes();
    EXPECT_EQ(employee_save(*emp.dir, r, d, msg), 1);
    const DolgozoAdatok back = load_employee(emp.sz(), r);
    EXPECT_EQ(back.nev, d.nev);
    EXPECT_EQ(back.cime, d.cime);
    EXPECT_EQ(back.szul_datum, d.szul_datum);
    EXPECT_EQ(back.bertipus, "Havibér");
    EXPECT_TRUE(back.minimal_tb_ki);
    EXPECT_EQ(back.midokeret_honap, "4");
    EXPECT_EQ(back.midokeret_kezdet, (Date{2026, 1, 1}));
    EXPECT_EQ(back.kedv_tip, "09");
    EXPECT_EQ(back.szjament, 5);
    EXPECT_EQ(back.ekho, 1);
    EXPECT_EQ(back.alapber, "450000");
    EXPECT_EQ(back.csaladi, "T");
    EXPECT_EQ(emp.sz().raw_text(r, "bertipus"), "1  2");
    // Two values share this column: the month count padded to two places, then the year and month
    // of the start. The day is not stored, so the 2026.01.01 loaded above gets its day from the
    // reader.
    EXPECT_EQ(emp.sz().raw_text(r, "midokeret"), " 4-2026.01");
    EXPECT_EQ(trim(columns(emp.sz().raw_text(r, "cime"), 60, 69)), "12/B");
    // The first relationship is shown by name alone; from the deletion and second-relationship
    // tests, number 2 adds " (2)".
    EXPECT_EQ(jonev(emp.sz().raw_text(r, "nev"), 1), "Őrsi Árpád Ödön");
}

// Each case breaks one value of an otherwise good record. The refusal must carry the field name,
// since that is what leads the user to the wrong entry, and where a message is given it must match
// exactly.
TEST(EmployeeRecord, ChecksInOrderAndValuesThatDoNotFit) {
    Employer emp;
    RecordingMessenger msg;
    const auto r = employee_new(*emp.dir);
    const struct {
        void (*change)(DolgozoAdatok&);
        const char* message;  // empty: only the field is checked
        const char* field;    // the stored field the refusal leads to
    } cases[] = {
        {[](DolgozoAdatok& d) { d.atalany = 45; }, "Átalány adózás esetén a alapbérnek 0-nak kell lenni", "alapber"},
        {[](DolgozoAdatok& d) { d.adojel = " "; }, "Az adójel megadása kötelező", "adojel"},
        {[](DolgozoAdatok& d) { d.kedv_erv.reset(); }, "Adókedvezmény esetén a kedvezmény kezdetének megadása kötelező",
         "kedv_erv"},
        {[](DolgozoAdatok& d) { d.bertipus = ""; }, "Alapbér tipusának kiválasztása kötelező", "bertipus"},
        {[](DolgozoAdatok& d) { d.midokeret_honap = "13"; }, "Egy évben max, 12 hónap van", "midokeret"},
        {[](DolgozoAdatok& d) { d.nev.csaladi = "Egészségügyiszolgáltató"; }, "", "nev"},  // 23 characters
        {[](DolgozoAdatok& d) { d.munkakor = "Ω"; }, "", "munkakor"},  // not in code page 1250
        {[](DolgozoAdatok& d) { d.belepes = Date{1850, 1, 1}; }, "", "belepes"},
        {[](DolgozoAdatok& d) { d.szabi = "sok"; }, "", "szabi"},
        {[](DolgozoAdatok& d) { d.atalany = 50; }, "", "atalany"},
        {[](DolgozoAdatok& d) { d.e_mail = "a\nb"; }, "", "e_mail"},
        {[](DolgozoAdatok& d) { d.cime.varos = "Győr\t"; }, "", "cime"},
    };
    // All cases save into the same blank row, so a partial write by any of them would still be
    // there for the checks at the end.
    for (const auto& c : cases) {
        DolgozoAdatok d = teljes();
        c.change(d);
        try {
            employee_save(*emp.dir, r, d, msg);
            ADD_FAILURE() << c.field;
        } catch (const Refusal& e) {
            if (*c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
    // The table above checks only the field of this refusal; here the message itself must name it
    // too.
    DolgozoAdatok d = teljes();
    d.nev.csaladi = "Egészségügyiszolgáltató";  // 23 characters
    try {
        employee_save(*emp.dir, r, d, msg);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_NE(std::string(e.what()).find("nev"), std::string::npos) << e.what();
    }
    // The tax id and the relationship number are both still blank, so the refusals came before the
    // first write and not halfway through.
    EXPECT_EQ(emp.sz().text(r, "adojel"), "") << "nothing was written";
    EXPECT_EQ(emp.sz().number(r, "sorsz"), 0);
}

// Negative amounts are refused with the screen label and the column name in the message. The last
// case leaves on 2020.02.29, one day before the entry on 2020.03.01, and the message must show
// both dates.
TEST(EmployeeRecord, FiguresAPersonCannotHaveAreRefusedNamingTheField) {
    Employer emp;
    RecordingMessenger msg;
    const auto r = employee_new(*emp.dir);
    const struct {
        void (*change)(DolgozoAdatok&);
        const char* names;  // what the message must name
        const char* field;
    } cases[] = {
        {[](DolgozoAdatok& d) { d.alapber = "-450000"; }, "„Alapbér Ft.” (alapber)", "alapber"},
        {[](DolgozoAdatok& d) { d.szabi = "-1"; }, "„Szabadság” (szabi)", "szabi"},
        {[](DolgozoAdatok& d) { d.munkaido = "-8"; }, "„Munkaidő óra/hét” (munkaido)", "munkaido"},
        {[](DolgozoAdatok& d) { d.koltseg = "-5"; }, "„Költséghányad %” (koltseg)", "koltseg"},
        {[](DolgozoAdatok& d) { d.kepzesi = "-1000"; }, "„Képzési díj Ft.” (kepzesi)", "kepzesi"},
        {[](DolgozoAdatok& d) { d.kepzesi_sz = "-1.5"; }, "„Képzési szorzó” (kepzesi_sz)", "kepzesi_sz"},
        {[](DolgozoAdatok& d) { d.gy_osszeg = "-100"; }, "„GYES/GYED összege Ft.” (gy_osszeg)", "gy_osszeg"},
        {[](DolgozoAdatok& d) { d.cs_ossz = "-20000"; }, "„Érvényesítendő összeg Ft.” (cs_ossz)", "cs_ossz"},
        {[](DolgozoAdatok& d) { d.kilepes = Date{2020, 2, 29}; },  // entry 2020.03.01.
         "A kilépés dátuma (2020.02.29.) korábbi, mint a belépésé (2020.03.01.)", "kilepes"},
    };
    for (const auto& c : cases) {
        DolgozoAdatok d = teljes();
        c.change(d);
        try {
            employee_save(*emp.dir, r, d, msg);
            ADD_FAILURE() << c.field;
        } catch (const Refusal& e) {
            // Only a part of the message is compared, so the wording around the label may change
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
    EXPECT_EQ(emp.sz().text(r, "adojel"), "") << "nothing was written";
    // Carried-over leave may be negative; leaving on the day of entry is a
    // one-day employment.
    DolgozoAdatok d = teljes();
    d.r_szabi = "-2";
    // Equal dates are the boundary of the check: only a leaving date earlier than the entry is
    // refused.
    d.kilepes = d.belepes;
    EXPECT_EQ(employee_save(*emp.dir, r, d, msg), 1);
    EXPECT_EQ(emp.sz().number(r, "r_szabi"), -2);
}

// The five digits after the leading 8 count the days from 1867.01.01. An empty result means no
// contradiction or nothing to compare, so callers can't take it as proof that the date is right.
TEST(EmployeeRecord, BirthDateTheTaxIdContradicts) {
    // 8406431318 carries day 40643 after 1867.01.01: 1978.04.12.
    EXPECT_EQ(szuletesi_datum_elteres("8406431318", Date{1978, 4, 12}), "");
    EXPECT_EQ(szuletesi_datum_elteres("8406431318", Date{1978, 4, 13}),
              "A születési dátum (1978.04.13.) eltér az adójelben szereplőtől (1978.04.12.).");
    // The surrounding spaces are ignored, and the digits 00000 give day zero, 1867.01.01 itself.
    EXPECT_EQ(szuletesi_datum_elteres(" 8000000008 ", Date{1980, 2, 29}),
              "A születési dátum (1980.02.29.) eltér az adójelben szereplőtől (1867.01.01.).");
    // Nothing to compare: no birth date, or no private person's ten digits.
    EXPECT_EQ(szuletesi_datum_elteres("8406431318", std::nullopt), "");
    // The date here differs from the one in the good id, so an empty answer shows that these ids
    // are not decoded: empty, a leading 7, nine digits, and a letter in the last place.
    for (const char* adojel : {"", "7406431318", "840643131", "840643131x"})
        EXPECT_EQ(szuletesi_datum_elteres(adojel, Date{1978, 4, 13}), "") << adojel;
}

// The s suffix on the city value keeps the zero byte inside the string; as a plain literal it
// would end at "Győr" and be accepted. U+0098 is a control character that takes two bytes in
// UTF-8, so looking only for bytes below a space would miss it.
TEST(EmployeeRecord, ControlCharactersAndTaxIdsThatAreNotTenDigitsAreRefused) {
    using namespace std::string_literals;
    Employer emp;
    RecordingMessenger msg;
    const auto r = employee_new(*emp.dir);
    const struct {
        void (*change)(DolgozoAdatok&);
        const char* names;  // what the message must name
    } cases[] = {
        {[](DolgozoAdatok& d) { d.nev.csaladi = "Kiss\nBéla"; }, "„Név, családi név”"},
        {[](DolgozoAdatok& d) { d.nev.utonev2 = "a\tb"; }, "„Név, 2. utónév”"},
        {[](DolgozoAdatok& d) { d.szul_nev.utonev1 = "Anna\r"; }, "„Szül. név, 1. utónév”"},
        {[](DolgozoAdatok& d) { d.anyja.csaladi = "Kiss\a"; }, "„Anyja neve, családi név”"},
        {[](DolgozoAdatok& d) { d.cime.varos = "Győr\0x"s; }, "„Lakcím, város”"},
        {[](DolgozoAdatok& d) { d.cime.kozter_nev = "Fő\u0098"; }, "„Lakcím, közterület neve”"},
        {[](DolgozoAdatok& d) { d.szul_hely = "Pápa\n"; }, "„Szül. hely”"},
        {[](DolgozoAdatok& d) { d.adojel = "../../../Q"; }, "tíz számjegy"},
        {[](DolgozoAdatok& d) { d.adojel = "/tmp/x"; }, "tíz számjegy"},
        {[](DolgozoAdatok& d) { d.adojel = "800000000"; }, "tíz számjegy"},
        {[](DolgozoAdatok& d) { d.adojel = "80000000081"; }, "tíz számjegy"},
        {[](DolgozoAdatok& d) { d.adojel = "800000000a"; }, "tíz számjegy"},
    };
    for (const auto& c : cases) {
        DolgozoAdatok d = teljes();
        c.change(d);
        try {
            employee_save(*emp.dir, r, d, msg);
            ADD_FAILURE() << c.names;
        } catch (const Refusal& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(emp.sz().text(r, "adojel"), "") << "nothing was written";
    // A wrong check digit stays a warning of the screen: the save goes through.
    DolgozoAdatok d = teljes();
    // The digits before the last give 8 x 1 = 8, and 8 modulo 11 is 8, so the last digit should be
    // 8. With 9 the id still has ten digits, which is all the save insists on.
    d.adojel = "8000000009";
    EXPECT_EQ(employee_save(*emp.dir, r, d, msg), 1);
}

// A tax id that is already stored leads to a question, not a refusal. No returns 0 and leaves the
// new row blank; yes stores it under the next relationship number.
TEST(EmployeeRecord, SecondRelationshipAndTheTaxIdKey) {
    Employer emp;
    RecordingMessenger yes(true), no(false);
    const auto first = employee_new(*emp.dir);
    employee_save(*emp.dir, first, teljes(), yes);
    const auto second = employee_new(*emp.dir);
    EXPECT_EQ(employee_save(*emp.dir, second, teljes(), no), 0);
    EXPECT_EQ(no.log().at(0).text, "A dolgozó már rögzítve van\r\nRögzít többes jogviszonyt?");
    EXPECT_EQ(no.log().at(0).caption, "Figyelmeztetés");
    EXPECT_EQ(emp.sz().number(second, "sorsz"), 0) << "the blank record stays";
    EXPECT_EQ(employee_save(*emp.dir, second, teljes(), yes), 2);
    EXPECT_EQ(jonev(emp.sz().raw_text(second, "nev"), 2), "Őrsi Árpád Ödön (2)");

    // Changing the tax id of a stored relationship is refused, not silently dropped.
    DolgozoAdatok d = teljes();
    d.adojel = "8000000019";
    d.munkakor = "főkönyvelő";
    // The messenger would answer yes, yet the save still throws: a changed tax id is not open to
    // confirmation. The job title changed along with it must stay as it was, since the save is
    // refused as a whole.
    EXPECT_THROW(employee_save(*emp.dir, first, d, yes), Refusal);
    EXPECT_EQ(emp.sz().text(first, "munkakor"), "könyvelő");
}

// Follows one person with two relationships through both deletions. Rows tied to a relationship go
// with it, rows tied to the person wait for the last one, and payroll rows block the deletion.
TEST(EmployeeRecord, DeletionRefusalsAndWhatGoesWithIt) {
    Employer emp;
    RecordingMessenger yes(true);
    const auto a1 = employee_new(*emp.dir);
    employee_save(*emp.dir, a1, teljes(), yes);
    const auto a2 = employee_new(*emp.dir);
    employee_save(*emp.dir, a2, teljes(), yes);
    emp.dir->update([&] {
        auto& lev = emp.dir->table("levonaso.dbf");
        // Both modifiers have the same tax id and differ only in sorsz, so deleting relationship 2
        // must match on both or it would take the first one's row as well.
        for (int s : {1, 2}) {
            const auto r = lev.append();
            lev.set_text(r, "adojel", "8000000008");
            lev.set_number(r, "sorsz", s);
            lev.set_text(r, "megnevezes", "Letiltás " + std::to_string(s));
        }
        // A dependent is linked by the parent's tax id alone, with no relationship number, so it
        // can't be removed while another relationship remains.
        auto& gy = emp.dir->table("gyerekek.dbf");
        gy.set_text(gy.append(), "sz_adojel", "8000000008");
        auto& es = emp.dir->table("eseti26.dbf");
        const auto e = es.append();
        es.set_text(e, "adojel", "8000000008");
        es.set_text(e, "tipus", "T");  // a deleted occasional payment does not block
    });
    RecordingMessenger no(false);
    EXPECT_FALSE(employee_delete(*emp.dir, a2, no, "26"));
    EXPECT_EQ(no.log().at(0).text, "Törölhetem Őrsi Árpád Ödön (2) adatait?");
    EXPECT_TRUE(employee_delete(*emp.dir, a2, yes, "26"));
    auto& lev = emp.dir->table("levonaso.dbf");
    ASSERT_EQ(lev.live().size(), 1u) << "the relationship's modifiers went with it";
    EXPECT_EQ(lev.text(lev.live()[0], "megnevezes"), "Letiltás 1");
    EXPECT_EQ(emp.dir->table("gyerekek.dbf").live().size(), 1u) << "the person still has a relationship";

    emp.dir->update([&] {
        auto& tb = emp.dir->table("tb26.dbf");
        tb.set_text(tb.append(), "adojel", "8000000008");
    });
    // Existing payroll is a refusal even with a messenger that says yes. The expected text starts
    // with a space, and the comparison is exact.
    try {
        employee_delete(*emp.dir, a1, yes, "26");
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), " A dolgozónak bérszámfejtése van, nem törölhető");
    }
    // Emptying the payroll table removes the only obstacle, so the same call now succeeds.
    emp.dir->update([&] { emp.dir->table("tb26.dbf").zap(); });
    EXPECT_TRUE(employee_delete(*emp.dir, a1, yes, "26"));
    EXPECT_TRUE(emp.dir->table("gyerekek.dbf").live().empty()) << "dependents go with the last relationship";
    EXPECT_TRUE(emp.dir->table("levonaso.dbf").live().empty());
}

TEST(EmployeeRecord, LeaveDaysNumberChecksSearchAndFormerEmployees) {
    // Age is counted for the year 2026. Someone born in 2001 is 25 and gets 21 days; starting on 1
    // July leaves 184 of 365 days, and 10.59 is rounded to 11. Without a start date nothing is
    // prorated.
    const struct { Date born; std::optional<Date> start; int days; } leave[] = {
        {{2001, 5, 5}, Date{2026, 7, 1}, 11},   // 21 days x 184 / 365 = 10.59
        {{2001, 5, 5}, Date{2026, 1, 1}, 21},   // a full year keeps the entitlement
        {{1970, 1, 1}, std::nullopt, 30},
        {{1990, 1, 1}, Date{2020, 1, 1}, 25},   // 36 years, started earlier
        {{2008, 1, 1}, std::nullopt, 25},       // 18 or younger
        {{2007, 1, 1}, std::nullopt, 20},
    };
    for (const auto& c : leave) EXPECT_EQ(szabadsag_napok(c.born, c.start, 2026), c.days) << c.born.display();

    // An empty result means the number is good. Length and check digit have separate messages, so
    // a short number is not reported as a wrong one.
    EXPECT_EQ(adojel_hiba("8000000008"), "");
    EXPECT_EQ(adojel_hiba("8000000009"), "hibás adójel");
    EXPECT_EQ(adojel_hiba("80000000"), "hibás hosszúságú adójel");
    EXPECT_EQ(taj_hiba("123456788"), "");
    EXPECT_EQ(taj_hiba("123456789"), "hibás TAJ szám");
    EXPECT_EQ(taj_hiba("12345678"), "hibás hosszúságú TAJ szám");

    Employer emp;
    RecordingMessenger yes(true);
    // The rows are added in this order, which the record numbers 0 and 1 further down rely on. The
    // ids differ, so no save asks about a second relationship.
    for (auto [family, id] : {std::pair{"Zala", "8000000016"}, {"Őri", "8000000008"}, {"Orbán", "8000000024"}}) {
        DolgozoAdatok d = teljes();
        d.nev = {family, "Anna", ""};
        d.adojel = id;
        d.kilepes = std::string(family) == "Zala" ? std::optional<Date>(Date{2026, 3, 31}) : std::nullopt;
        employee_save(*emp.dir, employee_new(*emp.dir), d, yes);
    }
    const auto& sz = emp.sz();
    // The search takes the beginning of a value and ignores case. O and Ő are kept apart: "o" must
    // find Orbán, not Őri, who was stored earlier.
    const auto hit = employee_search(sz, "nev", "őr");
    ASSERT_TRUE(hit);
    EXPECT_EQ(split_name(sz.raw_text(*hit, "nev")).csaladi, "Őri");
    EXPECT_EQ(split_name(sz.raw_text(*employee_search(sz, "nev", "o"), "nev")).csaladi, "Orbán");
    EXPECT_EQ(sz.text(*employee_search(sz, "adojel", "800000002"), "adojel"), "8000000024");
    EXPECT_FALSE(employee_search(sz, "nev", "x"));
    // Row 0 left on 2026.03.31: former when seen from December, still employed on 1 March. Row 1
    // has no leaving date, so it is not former.
    EXPECT_TRUE(former_employee(sz, 0, Date{2026, 12, 15}));
    EXPECT_FALSE(former_employee(sz, 0, Date{2026, 3, 1}));
    EXPECT_FALSE(former_employee(sz, 1, Date{2026, 12, 15}));
}

TEST(EmployeeRecord, PickListCodesFindTheirEntries) {
    const auto& jv = jogviszony_lista();
    ASSERT_EQ(jv.size(), 75u);
    // Code 40 stands for two relationships in the list (foster parent and a
    // sole proprietor beside a partnership); a stored 40 shows the first.
    std::set<int> duplicates;
    // Turns each entry into its code and back. Getting an earlier index means two entries share
    // the code, and such codes are collected so that a new clash in the list shows up.
    for (std::size_t i = 0; i < jv.size(); ++i) {
        const auto first = jogviszony_index(jogviszony_kod(jv[i]));
        ASSERT_TRUE(first) << jv[i];
        if (*first != i) duplicates.insert(jogviszony_kod(jv[i]));
    }
    EXPECT_EQ(duplicates, std::set<int>{40});
    EXPECT_EQ(jv[*jogviszony_index(40)], " 40 - nevelőszülő");
    EXPECT_EQ(jogviszony_kod(" 41 - munk. végzésre irányuló egyéb jogviszony"), 41);
    EXPECT_EQ(jogviszony_kod("900 - Tbj. szerint biztosítottnak nem minősülő"), 900);
    EXPECT_FALSE(jogviszony_index(999));

    for (const auto* l : {&nyugdij_lista(), &adokedvezmeny_lista()}) {
        for (std::size_t i = 0; i < l->size(); ++i) {
            const std::string kod = ketjegyu_kod((*l)[i]);
            EXPECT_EQ(kod.size(), 2u);
            // The index found must be the entry's own, which also proves that no code occurs twice
            // in these lists.
            EXPECT_EQ(ketjegyu_index(*l, kod), i) << (*l)[i];
        }
        // A blank stored code selects no entry, although an empty entry turned into a code gives
        // "00" below.
        EXPECT_FALSE(ketjegyu_index(*l, ""));
        EXPECT_FALSE(ketjegyu_index(*l, "  "));
    }
    EXPECT_EQ(nyugdij_lista().size(), 11u);
    EXPECT_EQ(adokedvezmeny_lista().size(), 12u);
    EXPECT_EQ(ketjegyu_kod(""), "00");
}
