// The data check: the nine checks of the family allowance data, one case a
// row over a one-employee fixture, and the error list read back from its PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/compounds.hpp"
#include "maintenance/adat_ellenorzes.hpp"
#include "maintenance/hibalista.hpp"
#include "maintenance_fixture.hpp"
#include "reports/pdf_tools.hpp"
#include "store/catalogue.hpp"

using namespace ber;
using maintenance::ellenorzes;

namespace {

// Three empty tables made in memory from the store's templates. The helpers append a row and fill
// only a few columns; the cases set the others they need, such as eltartott or cs_ossz.
struct Tablak {
    store::DbfTable sz = store::DbfTable::parse("szemely.dbf", store::template_image(store::TableId::Szemely));
    store::DbfTable gy = store::DbfTable::parse("gyerekek.dbf", store::template_image(store::TableId::Gyerekek));
    store::DbfTable lev = store::DbfTable::parse("levonaso.dbf", store::template_image(store::TableId::Levonaso));

    std::size_t dolgozo(const std::string& adojel, const std::string& nev) {
        const auto r = sz.append();
        sz.set_text(r, "adojel", adojel);
        sz.set_number(r, "sorsz", 1);
        sz.set_text(r, "nev", join_name({nev, "Béla", ""}));
        return r;
    }
    // szulo is the parent's tax id, which ties the dependent to an employee. The row's index is
    // returned so that a case can still change the row, for instance mark it deleted.
    std::size_t gyerek(const std::string& szulo, const std::string& kedv, const std::string& nev = "Gyerek") {
        const auto r = gy.append();
        gy.set_text(r, "sz_adojel", szulo);
        gy.set_text(r, "nev", join_name({nev, "Anna", ""}));
        gy.set_text(r, "kedvezmeny", kedv);
        return r;
    }
    void modosito(const std::string& adojel, const std::string& tipus) {
        const auto r = lev.append();
        lev.set_text(r, "adojel", adojel);
        lev.set_text(r, "tipus", tipus);
    }
};

// Digits 2 to 6 count days from 1867.01.01, and here they are all 0. The two cases with a birth
// date depend on that, so another id would need other dates.
const std::string A = "8000000008";

// The text without blanks: the letter-spaced title reads "H I B A L I S T A"
// on the page, and pdftotext may join its letters.
std::string tomor(std::string s) {
    // Only spaces are removed; line breaks and form feeds stay, so the title is found only if its
    // letters stand on one line.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Flag string with "1" at the given 1-based position.
std::string flag(int pos) {
    // pos runs from 1 to 22: flag(18) gives seventeen zeros, a 1 and four zeros.
    std::string s(22, '0');
    s[static_cast<std::size_t>(pos - 1)] = '1';
    return s;
}

// beallit changes the tables, given the index of the employee's row, and vart lists the exact
// messages in order; empty means that none may come. miert names the case when it fails.
struct Eset {
    const char* miert;
    std::function<void(Tablak&, std::size_t)> beallit;
    std::vector<std::string> vart;
};

}  // namespace

// The whole message list is compared, so each case must also set what keeps the other checks
// quiet, or it would fail on a second message.
TEST(AdatEllenorzes, TheNineChecks) {
    const std::vector<Eset> esetek = {
        {"consistent data: no line", [](Tablak& t, std::size_t r) {
             t.gyerek(A, "1");
             t.sz.set_number(r, "eltartott", 1);
             t.sz.set_number(r, "cs_ossz", 10000);
             t.sz.set_text(r, "csaladi", "T");
         }, {}},
        {"dependent without a kind is named", [](Tablak& t, std::size_t r) {
             // The dependent without a kind still counts towards eltartott, so 1 matches. It is no
             // family dependent, however, or the missing amount would be reported as well.
             t.gyerek(A, "", "Kiss");
             t.sz.set_number(r, "eltartott", 1);
         }, {"Kiss Anna kedv. tipusa nincs kitöltve"}},
        {"eltartott 2 with three dependent records", [](Tablak& t, std::size_t r) {
             // Kind 0 is no family kind: the rows count only against eltartott, 3 against 2, and
             // the missing amount raises nothing. The leading space belongs to the message.
             for (int i = 0; i < 3; ++i) t.gyerek(A, "0");
             t.sz.set_number(r, "eltartott", 2);
         }, {" gyerekszám hibás"}},
        {"four of kind 2, szjament 0", [](Tablak& t, std::size_t r) {
             for (int i = 0; i < 4; ++i) t.gyerek(A, "2");
             t.sz.set_number(r, "eltartott", 4);
             t.sz.set_text(r, "szjament", "0");
         }, {" 4 gyerek kedvezmény nincs jelölve"}},
        {"three of kind 2, szjament 1", [](Tablak& t, std::size_t r) {
             for (int i = 0; i < 3; ++i) t.gyerek(A, "2");
             t.sz.set_number(r, "eltartott", 3);
             t.sz.set_text(r, "szjament", "1");
         }, {" 4 gyerek kedvezményhez, nincs meg a 4 gyerek"}},
        {"kind 3 counts as four-children and family kind", [](Tablak& t, std::size_t r) {
             // Four rows of kind 3 satisfy szjament 1, so no message about four children appears,
             // while the same rows are family dependents and make the empty cs_ossz an error.
             for (int i = 0; i < 4; ++i) t.gyerek(A, "3");
             t.sz.set_number(r, "eltartott", 4);
             t.sz.set_text(r, "szjament", "1");
         }, {"Családi kedv. összege nincs kitöltve"}},
        {"family dependents, no amount", [](Tablak& t, std::size_t r) {
             t.gyerek(A, "1");
             t.sz.set_number(r, "eltartott", 1);
         }, {"Családi kedv. összege nincs kitöltve"}},
        {"amount without family dependents", [](Tablak& t, std::size_t r) {
             t.sz.set_number(r, "cs_ossz", 10000);
             t.sz.set_text(r, "csaladi", "T");
         }, {"Családi kedv.-hez eltartott adatai hiányoznak"}},
        {"amount, mode neither T nor R", [](Tablak& t, std::size_t r) {
             t.gyerek(A, "1");
             t.sz.set_number(r, "eltartott", 1);
             t.sz.set_number(r, "cs_ossz", 10000);
             t.sz.set_text(r, "csaladi", "X");
         }, {"Családi kedvezmény érvényesítési módja nincs kitöltve"}},
        {"shared with a partner whose tax id is missing", [](Tablak& t, std::size_t r) {
             t.gyerek(A, "1");
             t.sz.set_number(r, "eltartott", 1);
             t.sz.set_number(r, "cs_ossz", 10000);
             t.sz.set_text(r, "csaladi", "R");
             t.sz.set_text(r, "tars_nev", "Nagy Éva");
         }, {"Családi kedvezmény társ adatai hiányosak"}},
        {"family modifier (flag 18) without family dependents", [](Tablak& t, std::size_t) {
             t.modosito(A, flag(18));
         }, {"Családi kedvezményhez eltartottak adatai hiányosak"}},
        {"flag 17 is not the family flag", [](Tablak& t, std::size_t) { t.modosito(A, flag(17)); }, {}},
        {"another person's dependents and deleted records do not count", [](Tablak& t, std::size_t) {
             // Either row, if counted, would bring a count message, since eltartott is unset, and
             // another about the missing amount.
             t.gyerek("8111111118", "1");
             t.gy.set_deleted(t.gyerek(A, "1"), true);
         }, {}},
        {"birth date the tax id contradicts", [](Tablak& t, std::size_t r) {
             t.sz.set_date(r, "szul_datum", Date{1980, 2, 29});  // A carries day 0: 1867.01.01
         }, {"A születési dátum (1980.02.29.) eltér az adójelben szereplőtől (1867.01.01.)."}},
        {"birth date the tax id carries", [](Tablak& t, std::size_t r) {
             t.sz.set_date(r, "szul_datum", Date{1867, 1, 1});
         }, {}},
        {"several checks in their order", [](Tablak& t, std::size_t r) {
             // The blank kind gives the first message, and one row against eltartott 3 the second.
             // The row is no family dependent, so the amount of 5000 lacks its dependents, and
             // csaladi was never set, which gives the last two.
             t.gyerek(A, "", "Kiss");
             t.sz.set_number(r, "eltartott", 3);
             t.sz.set_number(r, "cs_ossz", 5000);
         }, {"Kiss Anna kedv. tipusa nincs kitöltve", " gyerekszám hibás",
             "Családi kedv.-hez eltartott adatai hiányoznak",
             "Családi kedvezmény érvényesítési módja nincs kitöltve"}},
    };
    for (const auto& e : esetek) {
        Tablak t;
        const auto r = t.dolgozo(A, "Teszt");
        e.beallit(t, r);
        const auto h = ellenorzes(t.sz, &t.gy, &t.lev);
        std::vector<std::string> kapott;
        // An employee without problems is left out of the list, so front() may be used only after
        // this test; kapott otherwise stays empty.
        if (!h.empty()) kapott = h.front().uzenetek;
        EXPECT_EQ(kapott, e.vart) << e.miert;
        EXPECT_LE(h.size(), 1u) << e.miert;
    }
}

// The first employee has one dependent but no eltartott and no amount. The second has only a
// modifier row, so it appears only when levonaso is passed. The third has an empty tax id, as has
// one dependent; were the two matched, one dependent against eltartott 0 would put it on the list.
TEST(AdatEllenorzes, OnlyEmployeesWithProblemsInTableOrderAndEmptyTaxIdsMatchNothing) {
    Tablak t;
    t.dolgozo("8222222228", "Első");
    t.dolgozo(A, "Második");
    const auto harmadik = t.dolgozo("", "Harmadik");
    t.gyerek("", "1");  // a dependent belonging to nobody
    t.gyerek("8222222228", "1");
    t.sz.set_number(harmadik, "eltartott", 0);
    t.modosito(A, flag(18));
    const auto h = ellenorzes(t.sz, &t.gy, nullptr);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].adojel, "8222222228");
    EXPECT_EQ(h[0].nev, "Első Béla");
    // Without levonaso.dbf the modifier check finds nothing; with it, the second one.
    const auto h2 = ellenorzes(t.sz, &t.gy, &t.lev);
    ASSERT_EQ(h2.size(), 2u);
    EXPECT_EQ(h2[1].adojel, A);
}

TEST(Hibalista, PdfListsNamesAndMessagesAndKeepsAnEmployeeOnOnePage) {
    BER_POPPLER_KELL();
    test::CegFixture c;
    c.data().update([&] {
        auto& sz = c.data().table("szemely.dbf");
        for (int i = 0; i < 60; ++i) {
            const auto r = sz.append();
            // 10 + i runs from 10 to 69, so the ids differ and each has ten digits.
            sz.set_text(r, "adojel", "80000000" + std::to_string(10 + i));
            sz.set_text(r, "nev", join_name({"Dolgozó", std::to_string(i), ""}));
            // No dependents against 2, an amount without dependents and a blank mode make three
            // messages; with the name that is four lines.
            sz.set_number(r, "eltartott", 2);
            sz.set_number(r, "cs_ossz", 100);
        }
    });
    const auto pdf = c.work / "hibalista.pdf";
    ASSERT_TRUE(maintenance::hibalista_pdf(c.ctx, pdf, c.msg));
    const std::string elso = test::pdf_szoveg(pdf, 1, 1);
    EXPECT_NE(tomor(elso).find("HIBALISTA"), std::string::npos);
    EXPECT_NE(elso.find("Próba Kft."), std::string::npos);
    EXPECT_NE(elso.find("Dolgozó 0 (8000000010)"), std::string::npos);
    EXPECT_NE(elso.find("gyerekszám hibás"), std::string::npos);
    // 60 employees of 4 lines each do not fit one page; every page carries
    // the title, and no page ends with a name whose messages run onto the next.
    const std::string mind = test::pdf_szoveg(pdf);
    int oldalak = 0;
    const std::string t = tomor(mind);
    // ++p steps past the start of the match, or find would return the same one without end.
    for (std::size_t p = 0; (p = t.find("HIBALISTA", p)) != std::string::npos; ++p) ++oldalak;
    EXPECT_GE(oldalak, 2);
    for (int i = 0; i < 60; ++i) {
        // The " (" after the number keeps "Dolgozó 1" from matching "Dolgozó 10".
        const std::string nev = "Dolgozó " + std::to_string(i) + " (";
        const auto n = mind.find(nev);
        ASSERT_NE(n, std::string::npos) << nev;
        // This message is the last of the employee's three, so the text from n to vege spans the
        // name and the messages before it; a form feed in between means a page break inside the
        // entry.
        const auto vege = mind.find("Családi kedvezmény érvényesítési módja", n);
        ASSERT_NE(vege, std::string::npos);
        EXPECT_EQ(mind.substr(n, vege - n).find('\f'), std::string::npos) << nev << " breaks across pages";
    }
}

TEST(Hibalista, EmptyListIsOnePageWithTheHeading) {
    BER_POPPLER_KELL();
    test::CegFixture c;
    const auto pdf = c.work / "ures.pdf";
    ASSERT_TRUE(maintenance::hibalista_pdf(c.ctx, pdf, c.msg));
    const std::string szoveg = test::pdf_szoveg(pdf);
    EXPECT_NE(tomor(szoveg).find("HIBALISTA"), std::string::npos);
    // pdftotext puts a form feed after every page, the last one too, so a count of 1 is exactly
    // one page.
    EXPECT_EQ(std::count(szoveg.begin(), szoveg.end(), '\f'), 1) << "one page";
}
