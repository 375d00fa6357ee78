// The printouts of occasional payments and the employee list, from small
// tables written into a test employer: the certificate's rows and totals by
// kind of income, the voucher's lines, the list's filters and totals, the
// employee list's pages; read back with poppler.
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <numeric>
#include <regex>

#include "common/text.hpp"
#include "reports/dolgozo_lista.hpp"
#include "reports/eseti_fixture.hpp"
#include "reports/eseti_lista.hpp"
#include "reports/eseti_printouts.hpp"
#include "reports/pdf_tools.hpp"

namespace ber::test {
namespace {

namespace fs = std::filesystem;
using namespace ber::reports;
using Cs = JovedelemCsoport;

// Digits two to six count the days from 1867.01.01, and 12345 days lead to 1900.10.20. The check
// digit comes from 8 + 2 + 6 + 12 + 20 + 30 = 78, which leaves 1 modulo 11.
const std::string kB = "8123450001";  // born 1900.10.20 by the digits 12345
// The day digits are 00000, so the birth date worked out from them is 1867.01.01. The weighted sum
// 8 + 9 * 2 = 26 leaves the check digit 4.
const std::string kC = "8000000024";  // not in the employee table
const std::string kBNev = "Kiss-Szentgyörgyi Annamária Éva";

// Runs of blanks as one (pdftotext keeps a caption's double blanks or not).
std::string egy_szokoz(const std::string& s) { return std::regex_replace(s, std::regex(" +"), " "); }

// The value column of the first line holding `felirat` (the last column).
std::string ertek(const std::string& text, const std::string& felirat) {
    // The search is for a substring and stops at the first hit, so a caption must be specific
    // enough not to occur in an earlier line.
    for (const auto& l : sorok(text))
        if (egy_szokoz(l).find(egy_szokoz(felirat)) != std::string::npos) {
            // A line with a single column holds the caption alone and gives an empty value.
            const auto o = oszlopok(l);
            return o.size() > 1 ? o.back() : std::string();
        }
    // A missing line gives this marker instead of an empty string, so expecting "" still proves
    // that the caption was printed.
    return "<nincs sor: " + felirat + ">";
}

// Takes the page count from the "Pages:" line of pdfinfo. Without such a line the result is -1,
// which fails a comparison instead of throwing.
int oldalak(const fs::path& pdf) {
    std::smatch m;
    const std::string info = pdfinfo(pdf);
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The sequence numbers a certificate's remarks begin with, in order.
std::vector<int> sorszamok(const std::vector<IgazolasSor>& sorok) {
    // A remark such as "(12)03.01-03.02" is read from its second character, and stoi stops at the
    // closing parenthesis, giving 12. A remark that does not start this way makes stoi throw.
    std::vector<int> out;
    for (const auto& s : sorok) out.push_back(std::stoi(s.megjegyzes.substr(1)));
    return out;
}

// ---- Certificate: gathering ----------------------------------------------------

TEST(EsetiIgazolas, RowsFallIntoTheirKindOfIncomeWithDaysAndTotals) {
    EsetiCeg ceg;
    struct Eset {
        int sorszam;
        std::string onallo;
        double kozteher, tbalap, tbjar;
        std::optional<Date> kezd, veg;
        std::string feor;
        Cs csoport;
        int napok;
        const char* miert;
    };
    // The payments are listed as 3, 1, 2, 4, 5, 6, and this is also their order in the table, so
    // sorting by number and keeping the table's order give different results. The days count both
    // ends: April 1 to May 1 is 31 days, a single day is 1, and a missing start gives 0.
    const Eset esetek[] = {
        {3, "M", 500, 0, 0, Date{2026, 3, 1}, Date{2026, 3, 1}, "5", Cs::MasNemOnallo, 1,
         "other non-independent, even with a public burden"},
        {1, "", 1000, 0, 0, Date{2026, 3, 3}, Date{2026, 3, 5}, "9", Cs::Egyszerusitett, 3,
         "simplified, the 3rd to the 5th: 3 days, no qualification needed"},
        {2, "I", 0, 0, 0, std::nullopt, Date{2026, 2, 10}, "5", Cs::NemOnallo,
         0, "no contribution base nor contribution; no start date"},
        {4, "N", 0, 100000, 18500, Date{2026, 4, 1}, Date{2026, 5, 1}, "5", Cs::NemOnallo, 31,
         "recorded as non-independent"},
        {5, "I", 0, 100000, 18500, Date{2026, 1, 1}, Date{2026, 1, 15}, "5", Cs::Onallo, 15, "independent"},
        {6, "", 800, 0, 0, Date{2026, 4, 10}, Date{2026, 4, 11}, "5", Cs::Egyszerusitett, 2,
         "simplified, qualification needed"},
    };
    // Kept by sequence number so that payment 5 can be copied below with one decisive field
    // changed.
    std::map<int, Kifizetes> adatok;
    for (const auto& e : esetek) {
        Kifizetes k;
        k.sorszam = e.sorszam;
        k.adojel = kB;
        k.nev = kBNev;
        k.onallo = e.onallo;
        k.kozteher = e.kozteher;
        k.tbalap = e.tbalap;
        k.tbjar = e.tbjar;
        k.kezd = e.kezd;
        k.veg = e.veg;
        k.feor = e.feor;
        // Amounts are multiples of the sequence number, so a total tells which payments went into
        // it: 70000 can be traced to payments 1 and 6.
        k.brutto = 10000.0 * e.sorszam;
        k.adoalap = 9000.0 * e.sorszam;
        k.szja = 1350.0 * e.sorszam;
        k.megjegyzes = "munka " + std::to_string(e.sorszam);
        // Payment 2 stays without a payment date to show what is printed for a missing one.
        if (e.sorszam != 2) k.kifizetes = Date{2026, 6, e.sorszam};
        adatok[e.sorszam] = k;
        ceg.kifizetes(k);
    }
    // A deleted payment and another person's are left out.
    Kifizetes torolt = adatok[5];
    // A copy of the valid payment 5 under a new number, so that the "T" is what keeps it out.
    torolt.sorszam = 7;
    torolt.tipus = "T";
    ceg.kifizetes(torolt);
    Kifizetes masik = adatok[5];
    masik.sorszam = 8;
    // The other copy differs in its tax id, which alone must exclude it; the name is still that of
    // kB.
    masik.adojel = kC;
    ceg.kifizetes(masik);

    const auto& t = ceg.dir().table(ceg.eseti());
    const auto sorok = igazolas_sorok(t, kB, "sorszam");
    // An ASSERT, because the loop below finds each payment's row at index number minus one, which
    // needs six rows in this order.
    ASSERT_EQ(sorszamok(sorok), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (const auto& e : esetek) {
        const IgazolasSor& s = sorok[static_cast<std::size_t>(e.sorszam - 1)];
        SCOPED_TRACE(e.miert);
        EXPECT_EQ(s.csoport, e.csoport);
        EXPECT_EQ(s.napok, e.napok);
        EXPECT_EQ(s.brutto, 10000 * e.sorszam);
        // The tax-free part is gross less tax base: for payment 3 it is 30000 - 27000 = 3000.
        EXPECT_EQ(s.adomentes, 1000 * e.sorszam);
    }
    // The texts of the dates, and of the missing ones.
    EXPECT_EQ(sorok[0].kifizetes, "26.06.01");
    // The remark is put together from the number, the contract's start and end as month and day,
    // and the payment's own text with no blank before it.
    EXPECT_EQ(sorok[0].megjegyzes, "(1)03.03-03.05munka 1");
    EXPECT_EQ(sorok[1].kifizetes, "");
    // A missing start leaves nothing before the dash.
    EXPECT_EQ(sorok[1].megjegyzes, "(2)-02.10munka 2");

    // The rows follow the list's order: end date, or the table's order for
    // one person's name or tax id.
    EXPECT_EQ(sorszamok(igazolas_sorok(t, kB, "veg")), (std::vector<int>{5, 2, 3, 1, 6, 4}));
    // All six rows carry the same name, so the sort must leave equal keys in the order they were
    // appended.
    EXPECT_EQ(sorszamok(igazolas_sorok(t, kB, "nev")), (std::vector<int>{3, 1, 2, 4, 5, 6}));
    // The gross amount is not among the accepted sort keys, and an unknown key is refused instead
    // of falling back to some default order.
    EXPECT_THROW(igazolas_sorok(t, kB, "brutto"), Refusal);

    const auto o = igazolas_osszesites(sorok);
    // The totals are stored in an array indexed by the value of the enum.
    auto csoport = [&](Cs c) { return o.csoport[static_cast<std::size_t>(c)]; };
    EXPECT_EQ(csoport(Cs::MasNemOnallo).brutto, 30000);
    EXPECT_EQ(csoport(Cs::Egyszerusitett).brutto, 70000);
    // Payments 1 and 6 together: gross 70000 less tax base 63000.
    EXPECT_EQ(csoport(Cs::Egyszerusitett).koltseg, 7000);
    // Payments 2 and 4: 18000 + 36000. Payment 2 is marked "I" but has no contributions, so its
    // base belongs here and not under independent income.
    EXPECT_EQ(csoport(Cs::NemOnallo).adoalap, 54000);
    EXPECT_EQ(csoport(Cs::Onallo).szja, 6750);
    // Days are totalled for simplified employment alone: payment 1 with feor "9" gives the 3
    // unskilled days, payment 6 with "5" the 2 skilled ones. The 31 days of payment 4 count in
    // neither.
    EXPECT_EQ(o.napok_szakkepzetlen, 3);
    EXPECT_EQ(o.napok_szakkepzett, 2);
    EXPECT_EQ(o.szja, 1350 * (1 + 2 + 3 + 4 + 5 + 6)) << "the tax of every row, whatever its kind";
}

// ---- Certificate: the printout -----------------------------------------------------

struct Igazolasok : EsetiCeg {
    // Sets up one known person with three valid payments and a deleted one, and one payment of a
    // person without an employee record. The deleted payment has conspicuous amounts, 999999 and
    // 77777, so that it would show in any total it slipped into. The designated initialisers must
    // follow the order in which Kifizetes declares its fields.
    Igazolasok() {
        szemely(kB, {"Kiss-Szentgyörgyi", "Annamária", "Éva"});
        ini(shell::cfg::kCegAdatok, "TEAOR=", "6920");
        const Date marc1{2026, 3, 1}, marc2{2026, 3, 2}, marc10{2026, 3, 10};
        // Other non-independent activity with a public burden.
        kifizetes({.sorszam = 11, .adojel = kB, .nev = kBNev, .kifizetes = marc10, .kezd = marc1, .veg = marc2,
                   .onallo = "M", .brutto = 100000, .adoalap = 100000, .szja = 15000, .kozteher = 700});
        // Independent activity with a cost.
        kifizetes({.sorszam = 12, .adojel = kB, .nev = kBNev, .kifizetes = marc10, .kezd = marc1, .veg = marc2,
                   .onallo = "I", .brutto = 60000, .adoalap = 54000, .tbalap = 54000, .szja = 8100, .tbjar = 9990});
        // Deleted.
        kifizetes({.sorszam = 13, .adojel = kB, .nev = kBNev, .kifizetes = marc10, .kezd = marc1, .veg = marc2,
                   .tipus = "T", .onallo = "I", .brutto = 999999, .adoalap = 54000, .szja = 77777});
        // Simplified employment from the 3rd to the 5th.
        kifizetes({.sorszam = 14, .adojel = kB, .nev = kBNev, .kezd = Date{2026, 3, 3}, .veg = Date{2026, 3, 5},
                   .brutto = 15000, .netto = 15000, .kozteher = 1500});
        // Somebody the employee table does not know.
        kifizetes({.sorszam = 21, .adojel = kC, .nev = "Vándor Vince", .kezd = Date{2026, 3, 3},
                   .veg = Date{2026, 3, 5}, .brutto = 20000, .adoalap = 20000, .szja = 3000});
    }
};

TEST(EsetiIgazolas, OneCertificatePerPersonWithHeaderRowsAndTotals) {
    BER_POPPLER_KELL();
    Igazolasok ceg;
    // Two rows of one person make one certificate; rows of two persons two.
    EXPECT_EQ(igazolas_szemelyei(ceg.ctx, {11, 12}), (std::vector<std::string>{kB}));
    // Persons come in the order in which the numbers first lead to them, each once. The deleted
    // payment 13 is not refused here, unlike a number that does not exist.
    EXPECT_EQ(igazolas_szemelyei(ceg.ctx, {21, 13, 11}), (std::vector<std::string>{kC, kB}));

    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "igazolas.pdf";
    // The same person passed twice still gets a single certificate.
    ASSERT_EQ(eseti_igazolasok_pdf(ceg.ctx, {kB, kB}, "sorszam", pdf, msg), 1);
    EXPECT_TRUE(msg.log().empty());
    // Three kinds of income: their totals do not fit under the rows.
    EXPECT_EQ(oldalak(pdf), 2);
    // A4 in points, with the longer side across.
    EXPECT_NE(pdfinfo(pdf).find("842 x 595 pts"), std::string::npos) << "landscape";
    const std::string t = pdf_szoveg(pdf);
    EXPECT_NE(t.find("KIFIZETÉSEK IGAZOLÁSA 2026. ÉVRE"), std::string::npos);
    EXPECT_NE(t.find("6920"), std::string::npos);
    // The stored name whole, however long; the rest from the employee table.
    EXPECT_EQ(ertek(t, "Dolgozó Neve:"), kBNev);
    EXPECT_EQ(ertek(t, "Születési név:"), "Lány Ilona");
    EXPECT_EQ(ertek(t, "Anyja neve:"), "Anya Mária");
    // Worked out from the digits of the tax id, which is why an unknown person gets a birth date
    // as well.
    EXPECT_EQ(ertek(t, "Születési idő:"), "1900.10.20");
    EXPECT_EQ(ertek(t, "Születési hely:"), "Pécs");
    EXPECT_EQ(ertek(t, "Adóazonosító jele"), kB);
    EXPECT_EQ(ertek(t, "Állandó lakhelye:"), "7621 Pécs Király utca 12. 2. 5.");

    // Three valid payments; the deleted one is left out of rows and totals.
    EXPECT_EQ(elofordul(t, "(11)03.01-03.02"), 1);
    EXPECT_EQ(elofordul(t, "(12)03.01-03.02"), 1);
    EXPECT_EQ(elofordul(t, "(14)03.03-03.05"), 1);
    EXPECT_EQ(elofordul(t, "(13)"), 0);
    // Amounts are printed with a blank between the thousands, so the deleted payment's gross would
    // appear in this form.
    EXPECT_EQ(t.find("999 999"), std::string::npos);

    EXPECT_NE(t.find("Más nem önálló tevékenységből származó jövedelem"), std::string::npos);
    EXPECT_EQ(ertek(t, "5D  Adóalap összesen :"), "100 000 Ft.");
    // The search is case-sensitive: the capital letter keeps this from matching inside the "Más
    // nem önálló" heading. In the same way the check for "Nem önálló" below is not misled by it.
    EXPECT_NE(t.find("Önálló tevékenységből származó jövedelem"), std::string::npos);
    EXPECT_EQ(ertek(t, "7B  Bruttó összesen :"), "60 000 Ft.");
    // The cost of payment 12 is its gross of 60000 less its tax base of 54000.
    EXPECT_EQ(ertek(t, "7C  Összes költség :"), "6 000 Ft.");
    EXPECT_EQ(t.find("Nem önálló tevékenységből származó jövedelem"), std::string::npos);
    EXPECT_NE(t.find("Egyszerüsített szerződésekből származó jövedelem"), std::string::npos);
    // Payment 14 does not set feor, and the default "5" counts as skilled; March 3 to 5 is 3 days.
    // The line for unskilled days is left out when there are none.
    EXPECT_EQ(ertek(t, "Szakképzettséget igénylő :"), "3 nap.");
    EXPECT_EQ(t.find("Szakképzettséget nem igénylő"), std::string::npos);
    // 15000 from payment 11 and 8100 from payment 12. Payment 14 has no tax, and the 77777 of the
    // deleted one must not be added.
    EXPECT_EQ(ertek(t, "65D Összesen levont adóelőleg :"), "23 100 Ft.");
    EXPECT_NE(t.find("Átvevő"), std::string::npos);
    EXPECT_NE(t.find("Győr, "), std::string::npos);

    // Two persons: each from a new page; the one missing from the employee
    // table is reported once and printed with what the payment holds.
    ASSERT_EQ(eseti_igazolasok_pdf(ceg.ctx, {kB, kC}, "nev", pdf, msg), 2);
    // The log was still empty after the first printout, so this one message belongs to the second.
    EXPECT_EQ(msg.texts(), (std::vector<std::string>{"Hiányzó személyi adatok"}));
    // Two pages for the first person and one for the second.
    ASSERT_EQ(oldalak(pdf), 3);
    EXPECT_EQ(pdf_szoveg(pdf, 1, 2).find(kC), std::string::npos);
    const std::string c = pdf_szoveg(pdf, 3, 3);
    EXPECT_EQ(c.find(kBNev), std::string::npos);
    EXPECT_EQ(ertek(c, "Dolgozó Neve:"), "Vándor Vince");
    EXPECT_EQ(ertek(c, "Adóazonosító jele"), kC);
    EXPECT_EQ(ertek(c, "Születési idő:"), "1867.01.01");
    EXPECT_EQ(ertek(c, "Születési hely:"), "");
    // The heading stands alone on its line, so the empty value shows that it is there; were it
    // missing, ertek would return its marker. A payment without onallo, public burden or
    // contributions falls under this kind.
    EXPECT_EQ(ertek(c, "Nem önálló tevékenységből származó jövedelem"), "");
    EXPECT_EQ(ertek(c, "65D Összesen levont adóelőleg :"), "3 000 Ft.");

    // Nobody with a valid payment, or no such payment: refused, nothing written.
    fs::remove(pdf);
    // One person with valid payments does not rescue the call: the other has none, so the whole
    // request is refused.
    EXPECT_THROW(eseti_igazolasok_pdf(ceg.ctx, {kB, "8000000008"}, "nev", pdf, msg), Refusal);
    EXPECT_THROW(igazolas_szemelyei(ceg.ctx, {11, 99}), Refusal);
    // The file of the previous printout was removed beforehand, otherwise its presence would say
    // nothing about this call.
    EXPECT_FALSE(fs::exists(pdf));
}

// The totals, the tax withheld and the signatures need about a dozen lines:
// when the rows leave less than that, they go on a new page with the page
// header and the person's name, never past the bottom of the page.
TEST(EsetiIgazolas, TotalsThatDoNotFitUnderTheRowsStartANewPage) {
    BER_POPPLER_KELL();
    struct Eset {
        // Rows in all, pages expected, and how many of the rows stand on the last page. With 11 or
        // 16 rows all of them stay on the first page and the totals go over alone, hence 0; with
        // 20 rows 16 stay and 4 go over.
        int sorok, oldalak, utolso_lap_sorai;
        const char* szja;
    };
    // The first page holds 16 rows; one kind of income's totals fit under 10.
    for (const Eset e : {Eset{3, 1, 3, "450 Ft."}, Eset{10, 1, 10, "1 500 Ft."}, Eset{11, 2, 0, "1 650 Ft."},
                         Eset{16, 2, 0, "2 400 Ft."}, Eset{20, 2, 4, "3 000 Ft."}}) {
        SCOPED_TRACE(e.sorok);
        // A new employer for each case, so the payments of the previous one are not counted again.
        EsetiCeg ceg;
        ceg.szemely(kB, {"Kiss-Szentgyörgyi", "Annamária", "Éva"});
        for (int i = 1; i <= e.sorok; ++i) {
            // Each row carries 150 of tax, so the total confirms the number of rows: 11 rows give
            // 1 650 Ft.
            ceg.kifizetes({.sorszam = i, .adojel = kB, .nev = kBNev, .kezd = Date{2026, 1, 1}, .veg = Date{2026, 1, 2},
                           .onallo = "N", .brutto = 1000, .adoalap = 1000, .szja = 150});
        }
        RecordingMessenger msg;
        const fs::path pdf = ceg.work / "hosszu.pdf";
        ASSERT_EQ(eseti_igazolasok_pdf(ceg.ctx, {kB}, "sorszam", pdf, msg), 1);
        ASSERT_EQ(oldalak(pdf), e.oldalak);
        const std::string utolso = pdf_szoveg(pdf, e.oldalak, e.oldalak);
        // Counted over the whole document, so a row lost or printed twice at the page break is
        // noticed.
        EXPECT_EQ(elofordul(pdf_szoveg(pdf), "01.01-01.02"), e.sorok);
        EXPECT_EQ(elofordul(utolso, "01.01-01.02"), e.utolso_lap_sorai);
        EXPECT_EQ(ertek(utolso, "65D Összesen levont adóelőleg :"), e.szja);
        EXPECT_NE(utolso.find(kBNev), std::string::npos);
        EXPECT_NE(utolso.find("Győr, "), std::string::npos) << "the place-and-date line, lowest of all";
        if (e.oldalak > 1) {
            // The totals must move as a block, with no part of them left on the first page.
            EXPECT_EQ(pdf_szoveg(pdf, 1, 1).find("65D"), std::string::npos);
        }
    }
}

// ---- Voucher -------------------------------------------------------------------------

TEST(EsetiKifizetes, VoucherLines) {
    BER_POPPLER_KELL();
    EsetiCeg ceg;
    ceg.szemely(kB, {"Kiss-Szentgyörgyi", "Annamária", "Éva"});
    // The cost centres are numbered in the order they are added, which makes "Karbantartás" number
    // 3, the one the fourth voucher refers to.
    for (const char* nev : {"Iroda", "Raktár", "Karbantartás"})
        employees::hely_felvesz(ceg.dir(), employees::HelyFajta::Koltseghely, nev);
    struct Eset {
        // The payment to be stored; beside it stand the captions with their expected values, the
        // texts that must appear and those that must not.
        Kifizetes k;
        std::vector<std::pair<std::string, std::string>> sorok{};  // caption, value
        std::vector<std::string> van{}, nincs{};
    };
    // Common starting point of the four vouchers, with consistent amounts: the base is 87% of the
    // gross of 100000, the tax 15% of 87000 = 13050, and the net 100000 - 13050 = 86950.
    auto alap = [&](int sorszam) {
        return Kifizetes{.sorszam = sorszam, .adojel = kB, .nev = kBNev, .kifizetes = Date{2026, 3, 10},
                         .kezd = Date{2026, 3, 1}, .veg = Date{2026, 3, 31}, .onallo = "I", .brutto = 100000,
                         .netto = 86950, .adoalap = 87000, .szja = 13050};
    };
    std::vector<Eset> esetek;
    {  // a pension contribution of 0; the social contribution tax; the name whole
        Eset e{alap(31)};
        e.k.szoc_hoz = 11310;
        // Amounts withheld are printed with a minus sign, the social contribution tax without one.
        // A pension contribution of 0 keeps its line and gets no sign.
        e.sorok = {{" Név:", kBNev},
                   {" Születési név:", "Lány Ilona"},
                   {" Nyugdíjjárulék:", "0 Ft."},
                   {" Szociális hoz. adó:", "11 310 Ft."},
                   {" SZJA:", "-13 050 Ft."},
                   {" Nettó fizetendő:", "86 950 Ft."},
                   {" Kifizetés dátuma:", "2026.03.10"},
                   {" Szerződés időtartama:", "2026.03.01 - 2026.03.31"}};
        // Lines for KIVA and the allowance are left out altogether when their amount is 0.
        e.nincs = {"KIVA", "TÖRÖLT", "25 év alatti"};
        esetek.push_back(e);
    }
    {  // a pension contribution of 1500; a KIVA employer's payment
        Eset e{alap(32)};
        e.k.nyugdij = 1500;
        e.k.kiva = 2000;
        e.sorok = {{" Nyugdíjjárulék:", "-1 500 Ft."}, {" KIVA:", "2 000 Ft."}};
        // Here it is the other way round: szoc_hoz is 0, so KIVA has a line and the social
        // contribution tax has none.
        e.nincs = {"Szociális hoz. adó"};
        esetek.push_back(e);
    }
    {  // deleted, never paid, no contract dates
        Eset e{alap(33)};
        e.k.tipus = "T";
        e.k.kifizetes = e.k.kezd = e.k.veg = std::nullopt;
        // The captions are still printed when the dates are missing; just the value is empty.
        e.sorok = {{" Kifizetés dátuma:", ""}, {" Szerződés időtartama:", ""}};
        e.van = {"/ TÖRÖLT KIFIZETÉS /"};
        esetek.push_back(e);
    }
    {  // the young persons' allowance under the tax base; cost centre and taxation
        Eset e{alap(34)};
        e.k.kedv_25 = 20000;
        e.k.koltsegh = "3";
        // Two codes separated by a semicolon; the voucher prints the text of each, joined with a
        // comma.
        e.k.adotipus = "87;15";
        e.k.kozteher = 1500;
        e.k.megjegyzes = "leltár";
        e.sorok = {{" 25 év alatti SZJA alap kedv.:", "-20 000 Ft."},
                   {" Közteherjegy:", "1 500 Ft."},
                   {" Költséghely", "Karbantartás"},
                   {" Adószámítás:", "87% adóalap, Egyszerűsített foglalkoztatás"},
                   {" Megjegyzés:", "leltár"}};
        esetek.push_back(e);
    }
    std::vector<int> kik;
    for (const auto& e : esetek) {
        // Stored and requested in the same order, so the voucher of case i is on page i + 1.
        ceg.kifizetes(e.k);
        kik.push_back(e.k.sorszam);
    }

    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "bizonylat.pdf";
    ASSERT_EQ(eseti_kifizetesek_pdf(ceg.ctx, kik, pdf, msg), 4);
    EXPECT_TRUE(msg.log().empty());
    ASSERT_EQ(oldalak(pdf), 4) << "each voucher on a page of its own";
    EXPECT_NE(pdfinfo(pdf).find("595 x 842 pts"), std::string::npos);
    for (std::size_t i = 0; i < esetek.size(); ++i) {
        const Eset& e = esetek[i];
        SCOPED_TRACE(e.k.sorszam);
        const std::string t = pdf_szoveg(pdf, static_cast<int>(i) + 1, static_cast<int>(i) + 1);
        // Whitespace is removed before the comparison, so the heading is found even if the
        // extracted text has gaps between its letters.
        EXPECT_NE(std::regex_replace(t, std::regex("\\s+"), "").find("ESETIKIFIZETÉS"), std::string::npos);
        EXPECT_EQ(ertek(t, " Sorszám:"), std::to_string(e.k.sorszam));
        for (const auto& [felirat, vart] : e.sorok) {
            const std::string l = sor(t, ber::trim(felirat));
            // Needed before the value is compared: an empty expected value would otherwise also be
            // met by a line that is missing.
            ASSERT_NE(l, "") << felirat;
            const auto o = oszlopok(l);
            EXPECT_EQ(o.size() > 1 ? o.back() : std::string(), vart) << felirat;
        }
        for (const auto& s : e.van) EXPECT_NE(t.find(s), std::string::npos) << s;
        for (const auto& s : e.nincs) EXPECT_EQ(t.find(s), std::string::npos) << s;
        for (const char* alairas : {"Ellenjegyző", "Utalványozó", "Átvevő"})
            EXPECT_NE(t.find(alairas), std::string::npos);
    }

    // A sequence number without a payment is refused before anything is written.
    fs::remove(pdf);
    // Payment 31 exists and would print, but 40 does not, and the request is refused as a whole.
    EXPECT_THROW(eseti_kifizetesek_pdf(ceg.ctx, {31, 40}, pdf, msg), Refusal);
    EXPECT_FALSE(fs::exists(pdf));
}

// One print job per voucher and per certificate, on the printer's own
// resolution and in the printout's orientation.
TEST(EsetiKifizetes, PrinterJobsOnePerDocument) {
    BER_POPPLER_KELL();
    Igazolasok ceg;
    std::vector<fs::path> munkak;
    // Plays the printer by opening a new PDF at each call and noting its path, so the length of
    // munkak is the number of jobs. The name uses the length before the path is added: the first
    // job is munka0.pdf.
    const NyomtatoGyar nyomtato = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        munkak.push_back(ceg.work / ("munka" + std::to_string(munkak.size()) + ".pdf"));
        auto d = std::make_unique<QPdfWriter>(QString::fromStdString(munkak.back().string()));
        d->setResolution(600);
        d->setPageSize(QPageSize(QPageSize::A4));
        return d;
    };
    RecordingMessenger msg;
    EXPECT_EQ(eseti_kifizetesek_nyomtatas(ceg.ctx, {11, 14, 21}, nyomtato, "Irodai", msg), 3);
    // These jobs follow the three vouchers, so the certificates of kB and kC are munkak[3] and
    // munkak[4].
    EXPECT_EQ(eseti_igazolasok_nyomtatas(ceg.ctx, {kB, kC}, "nev", nyomtato, "Irodai", msg), 2);
    ASSERT_EQ(munkak.size(), 5u);
    EXPECT_EQ(ertek(pdf_szoveg(munkak[1]), "Sorszám:"), "14");
    EXPECT_NE(pdfinfo(munkak[0]).find("595 x 842 pts"), std::string::npos);
    // The factory sets the paper size but no orientation, so the landscape must come from the
    // printout itself.
    EXPECT_NE(pdfinfo(munkak[3]).find("842 x 595 pts"), std::string::npos);
    EXPECT_EQ(ertek(pdf_szoveg(munkak[4]), "Dolgozó Neve:"), "Vándor Vince");

    // The folder "nincs" is never created, so the writer cannot open its file and the job cannot
    // start.
    const NyomtatoGyar elment = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        return std::make_unique<QPdfWriter>(QString::fromStdString((ceg.work / "nincs" / "x.pdf").string()));
    };
    // Drops what the certificates may have reported about the person without an employee record,
    // so the count below covers the failed printing alone.
    msg.clear();
    EXPECT_EQ(eseti_kifizetesek_nyomtatas(ceg.ctx, {11, 12}, elment, "Irodai", msg), 0);
    // Two vouchers were asked for but one message is logged: the run stops at the first failure
    // instead of repeating it for each document.
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("A nyomtató nem érhető el: Irodai."), std::string::npos);
}

// ---- The list of payments --------------------------------------------------------------

TEST(EsetiLista, DateCostCentreAndPersonFilters) {
    EsetiCeg ceg;
    const std::string A = "8000000008", B = "8000000016";
    // The five records differ in what the filters look at: 1 starts before March and ends in it, 2
    // is deleted, 3 ended in January but was paid in March, 4 is unpaid and has its cost centre
    // stored with a leading blank, and 5 belongs to April and has no cost centre.
    struct Rekord {
        int sorszam;
        std::string adojel, koltsegh, tipus;
        std::optional<Date> kezd, veg, kifizetes;
    };
    for (const Rekord& r : {Rekord{1, A, "3", "", Date{2026, 2, 28}, Date{2026, 3, 3}, Date{2026, 3, 10}},
                            Rekord{2, A, "3", "T", Date{2026, 3, 1}, Date{2026, 3, 31}, Date{2026, 3, 31}},
                            Rekord{3, B, "1", "", Date{2026, 1, 10}, Date{2026, 1, 20}, Date{2026, 3, 5}},
                            Rekord{4, B, " 3", "", Date{2026, 3, 2}, Date{2026, 3, 4}, std::nullopt},
                            Rekord{5, A, "", "", Date{2026, 4, 1}, Date{2026, 4, 30}, Date{2026, 5, 2}}}) {
        ceg.kifizetes({.sorszam = r.sorszam, .adojel = r.adojel, .nev = "Név " + r.adojel, .kifizetes = r.kifizetes,
                       .kezd = r.kezd, .veg = r.veg, .tipus = r.tipus, .koltsegh = r.koltsegh,
                       .brutto = 1000.0 * r.sorszam, .netto = 800.0 * r.sorszam, .tbjar = 10.0 * r.sorszam});
    }
    const Date jan1{2026, 1, 1}, dec31{2026, 12, 31}, mar1{2026, 3, 1}, mar31{2026, 3, 31};
    struct Eset {
        Date tol, ig;
        bool kifizetes;
        std::optional<int> kh;
        std::optional<std::string> adojel;
        std::vector<std::string> vart;
        const char* miert;
    };
    // Both ends of the period are included: from March 4 on, payment 4, which ends that very day,
    // is still listed, while payment 1, which ended on the 3rd, drops out.
    const Eset esetek[] = {
        {mar1, mar31, false, {}, {}, {"1", "4"}, "by the contract's end, whatever its start; never the deleted"},
        {Date{2026, 3, 4}, mar31, false, {}, {}, {"4"}, "the end date is what counts"},
        {mar1, mar31, true, {}, {}, {"1", "3"}, "by payment date; an unpaid one is not listed"},
        {jan1, dec31, false, {}, {}, {"1", "3", "4", "5"}, "the whole year"},
        {jan1, dec31, false, 3, {}, {"1", "4"}, "cost centre 3 (stored with a blank too)"},
        {jan1, dec31, true, 1, {}, {"3"}, "cost centre 1 by payment date"},
        {jan1, dec31, false, {}, B, {"3", "4"}, "one person by contract date"},
        {jan1, dec31, true, {}, B, {"3"}, "one person by payment date"},
        {jan1, dec31, false, 3, B, {"4"}, "cost centre and person together"},
    };
    const auto& t = ceg.dir().table(ceg.eseti());
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.miert);
        // Filters left without a value do not restrict the list; those that are set must all hold.
        EsetiListaSzuro sz;
        sz.tol = e.tol;
        sz.ig = e.ig;
        sz.kifizetes_szerint = e.kifizetes;
        sz.koltseghely = e.kh;
        sz.adojel = e.adojel;
        const auto l = eseti_lista_gyujtes(t, sz);
        std::vector<std::string> kapott;
        Forint brutto = 0;
        for (const auto& s : l.sorok) {
            kapott.push_back(s.sorszam);
            // The first amount column is the gross, and its total must equal the sum over the
            // listed rows, without those filtered out.
            brutto += s.osszeg[0];
        }
        EXPECT_EQ(kapott, e.vart);
        EXPECT_EQ(l.osszesen[0], brutto);
    }
}

TEST(EsetiLista, PdfShowsFilterTitlesRowsAndTotals) {
    BER_POPPLER_KELL();
    EsetiCeg ceg;
    ceg.szemely(kB, {"Kiss-Szentgyörgyi", "Annamária", "Éva"});
    employees::hely_felvesz(ceg.dir(), employees::HelyFajta::Koltseghely, "Iroda");
    // Three payments that differ in number, contract end and payment date (March 11 to 13), so
    // each total is three times the row's amount.
    for (int i = 1; i <= 3; ++i) {
        ceg.kifizetes({.sorszam = i, .adojel = kB, .nev = kBNev, .kifizetes = Date{2026, 3, 10 + i},
                       .kezd = Date{2026, 2, 28}, .veg = Date{2026, 3, i}, .koltsegh = "1", .brutto = 100000,
                       .netto = 86950, .adoalap = 87000, .szja = 13050, .tbjar = 185, .szoc_hoz = 11310});
    }
    EsetiListaSzuro sz;
    sz.tol = Date{2026, 3, 1};
    sz.ig = Date{2026, 3, 31};
    sz.koltseghely = 1;
    // The titles print names, so the filter carries them next to the codes it selects by.
    sz.koltseghely_nev = koltseghely_neve(ceg.ctx, 1);
    sz.adojel = kB;
    sz.szemely_nev = szemely_neve(ceg.ctx, kB);
    EXPECT_EQ(sz.koltseghely_nev, "Iroda");
    EXPECT_EQ(sz.szemely_nev, kBNev);
    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "lista.pdf";
    ASSERT_TRUE(eseti_lista_pdf(ceg.ctx, sz, pdf, msg));
    EXPECT_NE(pdfinfo(pdf).find("842 x 595 pts"), std::string::npos);
    std::string t = pdf_szoveg(pdf);
    EXPECT_NE(t.find("Eseti kifizetések listája"), std::string::npos);
    // The rows hold the name too, but with amounts after it; the line break restricts the match to
    // the title.
    EXPECT_NE(t.find(kBNev + "\n"), std::string::npos) << "the person under the title";
    EXPECT_NE(t.find("Iroda"), std::string::npos);
    EXPECT_NE(t.find("Szerződés dátuma szerint"), std::string::npos);
    // Number, period and name, then eleven amounts, those without data printed as 0. The totals
    // line below has the same eleven after its caption, for instance 3 * 13050 = 39 150.
    EXPECT_EQ(oszlopok(sor(t, "2")), (std::vector<std::string>{"2", "02.28-03.02", kBNev, "100 000", "87 000", "13 050",
                                                             "0", "0", "86 950", "0", "11 310", "0", "0", "185"}));
    EXPECT_EQ(oszlopok(sor(t, "Összesen :")),
              (std::vector<std::string>{"Összesen :", "300 000", "261 000", "39 150", "0", "0", "260 850", "0",
                                        "33 930", "0", "0", "555"}));
    EXPECT_NE(t.find("Győr, "), std::string::npos);

    sz.kifizetes_szerint = true;
    ASSERT_TRUE(eseti_lista_pdf(ceg.ctx, sz, pdf, msg));
    t = pdf_szoveg(pdf);
    EXPECT_NE(t.find("Kifizetés dátuma szerint"), std::string::npos);
    // Listed by payment date, the second column shows that date instead of the contract's period:
    // 10 + 3 gives the 13th.
    EXPECT_EQ(oszlopok(sor(t, "3"))[1], "26.03.13");
}

// ---- Employee list ------------------------------------------------------------------------

TEST(DolgozoLista, ThreeEmployeesAPageWithNumberedFooters) {
    BER_POPPLER_KELL();
    EsetiCeg ceg;
    std::vector<std::string> nevek;
    for (int i = 1; i <= 7; ++i) {
        // The weighted sum is 15 + 9 * i, which leaves no remainder of 10 modulo 11 for 1 to 7, so
        // adojel does not throw. For i = 2 it is 33 and the check digit is 0.
        const std::string a = adojel("80000010" + std::to_string(i));
        auto d = Ceg::havi(a, 300000 + i);
        d.nev = {"Dolgozó", "Számú" + std::to_string(i), ""};
        // A single employee with additional leave, on the first page, where "25(+5)/" is looked
        // for.
        d.r_szabi = i == 2 ? "5" : "";
        ceg.dolgozo(d);
        nevek.push_back("Dolgozó Számú" + std::to_string(i));
    }
    // An alkalmaz of 0 keeps this person off the list, so seven employees remain, on pages of 3, 3
    // and 1.
    ceg.szemely(kB, {"Nincs", "Bérben", ""}, 0);  // not in payroll

    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "dolgozok.pdf";
    ASSERT_TRUE(dolgozo_lista_pdf(ceg.ctx, pdf, msg));
    ASSERT_EQ(oldalak(pdf), 3);
    EXPECT_NE(pdfinfo(pdf).find("595 x 842 pts"), std::string::npos);
    for (int lap = 1; lap <= 3; ++lap) {
        SCOPED_TRACE(lap);
        const std::string t = pdf_szoveg(pdf, lap, lap);
        EXPECT_NE(t.find("Dolgozók listája"), std::string::npos);
        EXPECT_NE(t.find(store::today().display()), std::string::npos) << "the footer's date";
        // The number of pages comes first, then the current page, so the total must be known
        // before the first footer is drawn.
        EXPECT_NE(t.find("Oldalszám : 3/" + std::to_string(lap)), std::string::npos);
        EXPECT_EQ(elofordul(t, "Dolgozó neve :"), lap < 3 ? 3 : 1);
        // Compares presence with the expected page in both directions: index 6 gives 6 / 3 + 1 =
        // 3, so that name must be on page 3 and missing from the other two.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(t.find(nevek[static_cast<std::size_t>(i)]) != std::string::npos, i / 3 + 1 == lap) << i;
        EXPECT_EQ(t.find("Nincs Bérben"), std::string::npos);
    }
    const std::string elso = pdf_szoveg(pdf, 1, 1);
    // The first match on the page belongs to the first employee, whose pay is 300000 + 1.
    EXPECT_EQ(ertek(elso, "Alapbér"), "300 001 Ft.");
    EXPECT_NE(elso.find("25(+5)/"), std::string::npos) << "additional leave in parentheses";
    EXPECT_NE(elso.find("1980.05.05./"), std::string::npos);
}

}  // namespace
}  // namespace ber::test
