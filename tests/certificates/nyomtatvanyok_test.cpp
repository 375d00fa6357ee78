// The six leaving certificates read back from their PDFs (and from print
// jobs on a 600 dpi device): the forms' fixed texts, the person's and the
// employer's data and the boxes' values on their lines, the debts' packing,
// and nothing outside the page however long the names are.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <fstream>
#include <regex>

#include "certificates/nyomtatvanyok.hpp"
#include "payroll/payroll_fixture.hpp"
#include "reports/pdf_tools.hpp"
#include "store/data_dir.hpp"

namespace ber::test {
namespace {

using namespace certificates;
namespace fs = std::filesystem;

// An employer with one leaver whose relationship ended this year.
struct NyvCeg : Ceg {
    // The expected texts below lean on these two settings: "6920" is the code looked for on the
    // forms that print it, and the person is the one with the tax number 8000000008. A changed
    // value here must be changed in the expectations as well.
    NyvCeg() {
        ini(shell::cfg::kCegAdatok, "TEAOR=", "6920");
        dolgozo(szemely());
    }
    // Static, so that a test can take the same person, alter a few fields and record the result as
    // a second relationship or as another person. The empty third name parts are deliberate: they
    // show that joining the parts leaves no blank at the end. The birth name has all three parts,
    // so both cases are covered.
    static employees::DolgozoAdatok szemely() {
        employees::DolgozoAdatok d = havi("8000000008", 452300);
        d.nev = {"Kovács", "Anna", ""};
        d.szul_nev = {"Szabó", "Anna", "Mária"};
        d.anyja = {"Nagy", "Éva", ""};
        d.szul_datum = Date{1985, 3, 14};
        d.szul_hely = "Debrecen";
        d.tajszam = "123456788";
        d.cime = {"9021", "Győr", "Árpád", "út", "12/B", "2", "5"};
        d.feor = "4121";
        d.munkakor = "bérszámfejtő";
        d.belepes = Date{2023, 9, 1};
        d.kilepes = Date{2026, 5, 31};
        d.ki_mod = "felmondás";
        return d;
    }
};

// The boxes as a user leaves them after "Számítás" and a few corrections.
Igazolas kitoltott() {
    // Every value goes through Igazolas::set, so a value the box refuses would throw here. Some
    // are stored in another form than typed: "12" months come out on the forms as "12.00". Several
    // boxes are left out on purpose. The second unpaid leave has an end but no start, and the
    // second maintenance obligation has no beneficiary, so the forms must also cope with
    // half-filled groups.
    Igazolas a;
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {kulcs::NegyedevKezdete, "2025.01.01."},
             {kulcs::NegyedevJarulekalap, "4826400"},
             {kulcs::NegyedevHonapok, "12"},
             {kulcs::UtolsoMunkakor, "4121 bérszámfejtő"},
             {kulcs::Fnsz1Kezdete, "2025.06.02."},
             {kulcs::Fnsz1Vege, "2025.08.15."},
             {kulcs::Fnsz2Vege, "2025.12.31."},
             {kulcs::JarulekKezdete, "2026.01.01."},
             {kulcs::JarulekVege, "2026.05.31."},
             {kulcs::BiztositasiAlap, "2205000"},
             {kulcs::LevontTb, "407925"},
             {kulcs::Szocho, "286650"},
             {kulcs::EllatasKonyv, "0"},
             {kulcs::Betegszabadsag, "6"},
             {kulcs::CsaladiSzabadsag, "2"},
             {kulcs::ApasagiSzabadsag, "10"},
             {tartozas_kulcs(1, kulcs::TartozasHatarozat), "12.Pk.345/2025"},
             {tartozas_kulcs(1, kulcs::TartozasJogcim), "közüzemi díj"},
             {tartozas_kulcs(1, kulcs::TartozasHatralek), "86000"},
             {tartas_kulcs(1, kulcs::TartasHatarozatszam), "3.P.20.111/2024"},
             {tartas_kulcs(1, kulcs::TartasMegitelt), "45000"},
             {tartas_kulcs(1, kulcs::TartasKedvNev), "Kovács Bence"},
             {tartas_kulcs(1, kulcs::TartasSzamlavezetoCim), "Budapest, Nádor u. 16."},
             {tartas_kulcs(2, kulcs::TartasHatarozatszam), "5.P.1/2025"},
             {tartas_kulcs(2, kulcs::TartasBankszamla), "11773016-22222222"},
             {kulcs::MunkaviszonyKezdete, "2023.09.01."},
             {kulcs::MunkaviszonyVege, "2026.05.31."},
             {kulcs::LevonandoTartozas, "1"},
             {kulcs::Hatarozott, "0"},
             {kulcs::Jovedelem, "2262000"},
             {kulcs::LevontSzja, "339300"},
             {kulcs::TavolletiDij, "904600"},
             {kulcs::CsaladiJarulekKedv, "15000"},
         })
        a.set(k, v);
    return a;
}

// Writes the PDF and gives its path back, so the call can stand inside a reading function. The
// checks are EXPECT, because ASSERT returns without a value and would not compile in a function
// that returns one. The silent messenger matters too: a PDF written with a warning counts as a
// failure.
fs::path nyv_pdf(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& f, const fs::path& p) {
    RecordingMessenger msg;
    EXPECT_TRUE(igazolasok_pdf(n, f, p, msg));
    EXPECT_TRUE(msg.log().empty());
    return p;
}

// The columns of the line whose first column is `cimke`; the lines are
// those of pdftotext -layout, the columns split at two or more blanks.
std::vector<std::string> nyv_sor(const std::string& t, const std::string& cimke) {
    return oszlopok(sor(t, cimke));
}
// The columns of the first non-empty line after the line of `cimke`.
std::vector<std::string> nyv_alatta(const std::string& t, const std::string& cimke) {
    // The caption must equal the whole first column, not just its beginning. For "10. Lakóhelye:"
    // the line itself holds "9021 Győr" in the second column, and the result is the next line with
    // any text, {"Árpád út 12/B 2 5"}. Blank lines between are skipped, because the layout output
    // adds them according to the spacing. An absent caption gives an empty list.
    const auto ls = sorok(t);
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const auto o = oszlopok(ls[i]);
        if (o.empty() || o[0] != cimke) continue;
        for (std::size_t j = i + 1; j < ls.size(); ++j)
            if (!oszlopok(ls[j]).empty()) return oszlopok(ls[j]);
    }
    return {};
}
// The second column of every line whose first column is `cimke` ("" for a
// line with the caption only).
std::vector<std::string> nyv_ertekek(const std::string& t, const std::string& cimke) {
    // A line without a value still adds "", so the length of the result is the number of blocks on
    // the form and the place of a value tells its block: a value in the first of three blocks
    // reads as {"7.Pk.1/2026", "", ""}. Columns after the second are ignored.
    std::vector<std::string> out;
    for (const auto& l : sorok(t)) {
        const auto o = oszlopok(l);
        if (!o.empty() && o[0] == cimke) out.push_back(o.size() > 1 ? o[1] : "");
    }
    return out;
}

// Every word of a PDF with its box in points, and its page's size.
struct NyvSzo {
    // Pages count from 1, and y grows downwards from the top of the page, so y0 is the upper edge
    // of the word. The page's width and height are repeated in each word, which lets a bounds
    // check work on the word alone.
    int oldal;
    double x0, y0, x1, y1, w, h;
    std::string t;
};
std::vector<NyvSzo> nyv_szavak(const fs::path& pdf) {
    const std::string html = parancs_kimenet("pdftotext -bbox " + idezve(pdf) + " - 2>/dev/null");
    std::vector<NyvSzo> out;
    int oldal = 0;
    double w = 0, h = 0;
    // The output has a page or a word tag on a line of its own. A page line only updates the
    // running page number and size, which the words after it then take over; the order of the
    // lines is therefore what ties a word to its page.
    for (const auto& l : sorok(html)) {
        const auto p = l.find("<page width=\"");
        if (p != std::string::npos) {
            ++oldal;
            std::sscanf(l.c_str() + p, "<page width=\"%lf\" height=\"%lf\"", &w, &h);
            continue;
        }
        const auto q = l.find("<word xMin=\"");
        if (q == std::string::npos) continue;
        NyvSzo s{oldal, 0, 0, 0, 0, w, h, {}};
        std::sscanf(l.c_str() + q, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &s.x0, &s.y0, &s.x1,
                    &s.y1);
        // The text starts after the '>' that closes the opening tag and runs up to "</word>". In a
        // line ending in yMax="30">bruttó</word> this leaves "bruttó". XML entities are kept as
        // written, so a word with an ampersand would not match its plain form.
        const auto a = l.find('>', q) + 1;
        s.t = l.substr(a, l.find("</word>", a) - a);
        out.push_back(s);
    }
    return out;
}
// Finds the first word equal to the text on that page, or gives nullptr. The pointer leads into
// the caller's vector, so that vector has to be kept in a variable for as long as the pointer is
// used.
const NyvSzo* nyv_szo(const std::vector<NyvSzo>& sz, int oldal, const std::string& t) {
    for (const auto& s : sz)
        if (s.oldal == oldal && s.t == t) return &s;
    return nullptr;
}

// ---- The person and the employer ------------------------------------------------

TEST(IgazolasNyomtatvany, PersonAndEmployerFromTheRecordAndTheSettings) {
    NyvCeg ceg;
    // The boxes travel unchanged in `adatok`, while the head is put together from the record. Of
    // the address parts the first two make cim1 ("9021 Győr") and the other five, joined by
    // blanks, make cim2 ("Árpád út 12/B 2 5"). Dates are kept twice, as printed text and as a
    // Date.
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, kitoltott());
    const auto& f = n.fej;
    EXPECT_EQ(f.nev, "Kovács Anna");
    EXPECT_EQ(f.szul_nev, "Szabó Anna Mária");
    EXPECT_EQ(f.anyja, "Nagy Éva");
    EXPECT_EQ(f.szul_datum, "1985.03.14.");
    EXPECT_EQ(f.szul_hely, "Debrecen");
    EXPECT_EQ(f.cim1, "9021 Győr");
    EXPECT_EQ(f.cim2, "Árpád út 12/B 2 5");
    EXPECT_EQ(f.adojel, "8000000008");
    EXPECT_EQ(f.tajszam, "123456788");
    EXPECT_EQ(f.belepes, "2023.09.01.");
    EXPECT_EQ(f.kilepes, "2026.05.31.");
    EXPECT_EQ(f.belepes_datum, (Date{2023, 9, 1}));
    EXPECT_EQ(f.kilepes_datum, (Date{2026, 5, 31}));
    EXPECT_EQ(f.munkakor, "bérszámfejtő");
    EXPECT_EQ(f.feor, "4121");
    EXPECT_EQ(f.ki_mod, "felmondás");
    EXPECT_EQ(f.alapber, "452300");
    EXPECT_EQ(n.ceg.ceg_nev, "Próba Kft.");
    EXPECT_EQ(n.ceg.ceg_adoszam, "12345676241");
    EXPECT_EQ(n.teaor, "6920");
    EXPECT_EQ(n.tb_torzsszam, "");
    EXPECT_EQ(n.ev, 2026);
    EXPECT_EQ(n.adatok, kitoltott());

    // The setting was absent in the first reading and gave an empty text. Now it has blanks on
    // both sides, which must be gone from the printed number.
    ceg.ini(shell::cfg::kCegAdatok, "TB törzsszám=", " 10455-7 ");
    EXPECT_EQ(nyomtatas_adatai(ceg.ctx, "8000000008", 1, {}).tb_torzsszam, "10455-7");

    // A second relationship of the person: its own record, its number after
    // the name.
    auto d = NyvCeg::szemely();
    // The same tax number is recorded again and becomes relationship 2. Its number appears in the
    // printed name as "(2)", while relationship 1 above stands without one. The basic wage is
    // printed in whole forints and rounded, not cut off: "120000.6" becomes "120001".
    d.munkakor = "pénztáros";
    d.alapber = "120000.6";
    ceg.dolgozo(d);
    const auto n2 = nyomtatas_adatai(ceg.ctx, "8000000008", 2, {});
    EXPECT_EQ(n2.fej.nev, "Kovács Anna (2)");
    EXPECT_EQ(n2.fej.munkakor, "pénztáros");
    EXPECT_EQ(n2.fej.alapber, "120001");

    // The first element spells out the tuple type, and the braces after it are converted to that
    // type. The two refusals differ in their text: for relationship 1 only the tax number is
    // named, for a later one the number follows after a slash, as in "8000000008/3".
    for (const auto& [adojel, sorsz, uzenet] : {std::tuple{"8000000016", 1, "Nincs ilyen dolgozó: 8000000016"},
                                                {"8000000008", 3, "Nincs ilyen dolgozó: 8000000008/3"}}) {
        try {
            nyomtatas_adatai(ceg.ctx, adojel, sorsz, {});
            ADD_FAILURE() << uzenet;
        } catch (const Refusal& e) {
            EXPECT_EQ(std::string(e.what()), uzenet);
        }
    }
}

// ---- Each certificate read back --------------------------------------------------

TEST(IgazolasNyomtatvany, EveryCertificateShowsItsFormTheDataAndTheBoxes) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    // The town has to be in the settings before the data are gathered, because printing works from
    // `n` alone. It is expected in the "Győr, " of the maintenance sheet and as the seat on the
    // employment certificate.
    ceg.ini(shell::cfg::kCegAdatok, "város=", "Győr");
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, kitoltott());
    using Par = std::pair<std::string, std::vector<std::string>>;
    // One row for each certificate. The texts are compared letter by letter with what the PDF
    // holds, spelling included, so a caption changed on the form has to be changed here in the
    // same way, and the other way round.
    const struct {
        IgazolasFajta f;
        int oldalak;
        std::vector<std::string> szovegek;  // fixed texts, each on the page somewhere
        // All columns are compared, so a stray extra value fails as well as a missing one. An
        // entry with the caption alone, such as "4. TB törzsszám:", demands that nothing is
        // printed beside it. A single blank does not split a column: "452300 Ft." is one, while
        // "bruttó" and "/nettó" stand far enough apart to be two.
        std::vector<Par> sorok;             // a caption's line, all columns
        // Used where the form puts the value below its caption, and where the caption itself runs
        // over two lines: under "15. Munkaviszony megszünésének" comes {"módja", "felmondás"}, the
        // end of the caption followed by the value.
        std::vector<Par> alatta;            // the line under a caption
    } esetek[] = {
        {IgazolasFajta::Tartasi,
         1,
         {"ADATLAP", "A BÍRÓSÁGI VÉGZÉSSEL MEGHATÁROZOTT TARTÁSI KÖTELEZETTSÉGEKRŐL", "Munkáltató adatai",
          "Munkavállaló adatai", "11. Tartózkodási helye:", "Dolgozó aláírás", "(Cégszerű) aláírás", "Győr, "},
         {{"1. Neve:", {"1. Neve:", "Próba Kft."}},
          {"3. Adószáma:", {"3. Adószáma:", "12345676241"}},
          {"4. TEÁOR-szám:", {"4. TEÁOR-szám:", "6920"}},
          {"5. Neve:", {"5. Neve:", "Kovács Anna"}},
          {"6. Születési neve:", {"6. Születési neve:", "Szabó Anna Mária"}},
          {"8. Születési hely, idő:", {"8. Születési hely, idő:", "Debrecen,1985.03.14."}},
          {"9. TAJ-száma:", {"9. TAJ-száma:", "123456788"}},
          {"10. Lakóhelye:", {"10. Lakóhelye:", "9021 Győr"}},
          {"Megitélt összeg", {"Megitélt összeg", "45000"}},
          {"Kedvezményezett neve", {"Kedvezményezett neve", "Kovács Bence"}},
          {"Számlavezető int. címe", {"Számlavezető int. címe", "Budapest, Nádor u. 16."}},
          {"Utalási számla száma", {"Utalási számla száma"}},
          {"Összes tartási kötelezettség :2 darab", {"Összes tartási kötelezettség :2 darab"}}},
         {{"10. Lakóhelye:", {"Árpád út 12/B 2 5"}}}},
        {IgazolasFajta::Tartozasok,
         1,
         {"Munkáltatói igazolás", "a munkaviszony megszűnésekor", "Utolsó munkaviszonyra vonatkozó adatok",
          "A munkavállaló munkabérét terhelő tartozások", "16. Magánnyudíj pénztár", "Jogosult néve vagy bankszámlaszám",
          "Dolgozó aláírás"},
         {{"1. Neve:", {"1. Neve:", "Próba Kft."}},
          {"4. TB törzsszám:", {"4. TB törzsszám:"}},
          {"6. Anyja neve:", {"6. Anyja neve:", "Nagy Éva"}},
          {"7. Születési idő:", {"7. Születési idő:", "1985.03.14."}},
          {"10. Adószáma:", {"10. Adószáma:", "8000000008"}},
          {"12. FEOR kód/ Munkakör", {"12. FEOR kód/ Munkakör", "4121/bérszámfejtő"}},
          {"13. Munkaviszony kezdete", {"13. Munkaviszony kezdete", "2023.09.01."}},
          {"14. Munkaviszony vége", {"14. Munkaviszony vége", "2026.05.31."}},
          {"módja", {"módja", "felmondás"}},
          {"17. Igénybevett betegszab.", {"17. Igénybevett betegszab.", "6"}},
          {"Határozat száma", {"Határozat száma", "12.Pk.345/2025"}},
          {"Hátralék összege", {"Hátralék összege", "86000"}}},
         {{"11. Lakcíme:", {"Árpád út 12/B 2 5"}}}},
        {IgazolasFajta::Munkanelkuli,
         2,
         {"Igazolólap az álláskeresési járadék és az álláskeresési segély megállapításához",
          "A munkaviszonyra, a megbízási jogviszonyra vonatkozó adatok",
          "a munkaerő-piaci járulékalap összage (Ft).", "a negbízási jogviszony", "mezőgazgasági őstermelői",
          "azaz ", "Dolgozó aláírás"},
         {{"4. TEÁOR-szám:", {"4. TEÁOR-szám:", "6920"}},
          {"8. Születési hely, idő:", {"8. Születési hely, idő:", "Debrecen,1985.03.14."}},
          {"10. Lakóhelye:", {"10. Lakóhelye:", "9021 Győr Árpád út 12/B 2 5"}},
          {"Az összeg", {"Az összeg", "bruttó", "/nettó", "452300 Ft."}}},
         {{"12. Munkaköre (FEOR szerinti besorolásban):", {"4121 / bérszámfejtő"}},
          {"13. Munkaviszony, megbízási jogviszony kezdete:", {"2023.09.01."}},
          {"14. Munkaviszony, megbízási jogviszony vége:", {"2026.05.31."}},
          {"naptári negyedév kezdő napja (az időszak kezdete):", {"2025.01.01."}},
          {"2020.06.30-ig elért jövedelmek tekintetében a munkaerő-piaci járulékalap összage (Ft).",
           {"4826400 Ft."}},
          {"érintett hónapok száma)", {"12.00"}},
          {"munkakör (FEOR szerinti besorolásban):", {"4121 bérszámfejtő"}},
          {"a, fizetés nélküli szabadság kezdő napja -fizetés nélküli szabadság utolsó napja:",
           {"kezdete :2025.06.02. - vége :2025.08.15. -"}},
          {"b, fizetés nélküli szabadság kezdő napja -fizetés nélküli szabadság utolsó napja:",
           {"kezdete :", "- vége :2025.12.31. -"}},
          {"20. A munkaviszony megszüntetésének/megszűnésének módja:", {"felmondás"}}}},
        {IgazolasFajta::Jarulekok,
         1,
         {"JÁRULÉKOK IGAZOLÁSA 2026. évről", "A járulékfizetés időtartama és értéke",
          "Munkáltató által fizetett járulékok", "Egyéb adatok", "15. Munkaviszony megszünésének"},
         {{"8. Születési hely,idő:", {"8. Születési hely,idő:", "Debrecen 1985.03.14."}},
          {"12. FEOR kód/ Munkakör", {"12. FEOR kód/ Munkakör", "4121/bérszámfejtő"}},
          {"16. Járulékfizetés kezdete", {"16. Járulékfizetés kezdete", "2026.01.01."}},
          {"17. Járulékfizetés vége", {"17. Járulékfizetés vége", "2026.05.31."}},
          {"18. Biztosítási járulék alap", {"18. Biztosítási járulék alap", "2205000 Ft."}},
          {"19. TB járulék", {"19. TB járulék", "407925 Ft."}},
          {"20. Szoc. hozzájárulási adó", {"20. Szoc. hozzájárulási adó", "286650 Ft."}},
          {"21. Bizt. és Eü. ellátás könyv", {"21. Bizt. és Eü. ellátás könyv", "0 Db."}},
          {"22. Igénybe vett betegszabadság", {"22. Igénybe vett betegszabadság", "6 nap"}},
          {"23. Családi szabadság", {"23. Családi szabadság", "2 nap"}},
          {"24. Apasági szabadság", {"24. Apasági szabadság", "10 nap"}}},
         {{"10. Lakóhelye:", {"Árpád út 12/B 2 5"}}, {"15. Munkaviszony megszünésének", {"módja", "felmondás"}}}},
        {IgazolasFajta::Munkaltatoi,
         1,
         {"Munkáltató neve : Próba Kft.", "Adószám : 12345676-2-41",
          "MUNKÁLTATÓI IGAZOLÁS A MUNKAVISZONY MEGSZŰNÉSÉRŐL", "Igazoljuk, hogy fent nevezett munkavállaló a",
          "Próba Kft.-nél", "2023.09.01.-től 2026.05.31.-ig állt munkaviszonyban.",
          "levonandó tartozás áll fenn.", "Emelt összegű végkielégítésben nem részesült.",
          "(kivéve nyugdíjas) és a TB. igazolvány kiadva.", "Készült: 2 példányban", "Munkavállaló"},
         {{"Név:", {"Név:", "Kovács Anna"}},
          {"Születési hely:", {"Születési hely:", "Debrecen"}},
          {"Állandó lakcím:", {"Állandó lakcím:", "9021 Győr Árpád út 12/B 2 5"}},
          {"Adóazonosító jel:", {"Adóazonosító jel:", "8000000008"}},
          {"Kelt: " + store::today().display(), {"Kelt: " + store::today().display()}}},
         {}},
        {IgazolasFajta::Foglalkoztatoi,
         3,
         {"Foglalkoztatói igazolás", "(Kovács Anna 1.old.)", "(Kovács Anna 2.old.)", "Nyilatkozat",
          "a 30 napot meghaladó mértékű fizetés nélküli szabadságokról", "11. Adóazonosító jele::",
          "5.5. A munkavállalófoglalkoztatási jogviszonyának megjelőlése", "29. levont adóelőlegek (ft) összesen:"},
         {{"2. Székhelye:", {"2. Székhelye:", "Győr"}},
          {"13. FEOR kód/ Munkakör", {"13. FEOR kód/ Munkakör", "4121/bérszámfejtő"}},
          {"a)", {"a)", "2025.06.02.", "- 2025.08.15."}},
          {"b)", {"b)", "-"}},
          {"c)", {"c)", "-"}}},
         {{"5.4. A munkavállaló által munkaviszonyban töltött időtartama:", {"év", "hónap", "nap"}},
          {"12. A munkavállaló munkaviszonyának típusa:", {"Határozatlan"}},
          {"negyedév kezdő napja, az időszak kezdete:", {"2025.01.01."}},
          {"meghatározva:", {"4826400 Ft."}},
          {"járulékalapja(érintett hónapok száma);", {"12.00"}},
          {"megszüntetésekor irányadó munkabére (Ft):", {"452300 Ft."}},
          {"végkielégítés összege, ha arra jogosult volt (Ft):", {"904600 Ft."}},
          {"levonandó tartozása:", {"86000"}},
          {"21. Tartozás esetén annak jogosultsága:", {"közüzemi díj"}},
          {"22. A munkaviszony megszüntetésének vagy megszünésének jogcíme:", {"felmondás"}},
          {"kiadott apasági szabadság tartamát is:", {"2 nap"}},
          {"25. A tárgyévben fennállt biztosítási idő végének időpontja:", {"2026.05.31."}},
          {"járulékok összege (Ft):", {"407925 Ft."}},
          {"járulékkedvezmény összege (Ft):", {"15000"}},
          {"28. A munkaadó által az adóévben kifizetett jövedelem (Ft) összesen:", {"2262000 Ft."}},
          {"29. levont adóelőlegek (ft) összesen:", {"339300 Ft."}}}},
    };
    for (const auto& e : esetek) {
        // The certificate's own key names both the file and the trace, so a failure in the long
        // table tells which form it belongs to, and the PDFs of the rows do not overwrite each
        // other.
        const std::string nev = leiras(e.f).kulcs;
        SCOPED_TRACE(nev);
        const fs::path pdf = nyv_pdf(n, {e.f}, ceg.work / (nev + ".pdf"));
        const std::string info = pdfinfo(pdf);
        // The line end belongs to the searched text: without it an expected 1 would also be found
        // in a document of 10 or more pages. The next check, 595 x 842 points, is A4 in portrait.
        EXPECT_NE(info.find("Pages:           " + std::to_string(e.oldalak) + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("595 x 842 pts"), std::string::npos);
        EXPECT_NE(info.find(std::string("Title:           ") + leiras(e.f).munka_cim), std::string::npos);
        const std::string t = pdf_szoveg(pdf);
        for (const auto& s : e.szovegek) EXPECT_NE(t.find(s), std::string::npos) << s;
        for (const auto& [c, v] : e.sorok) EXPECT_EQ(nyv_sor(t, c), v) << c;
        for (const auto& [c, v] : e.alatta) EXPECT_EQ(nyv_alatta(t, c), v) << c;
    }
}

TEST(IgazolasNyomtatvany, DebtsArePackedFromTheFirstBlockInTheOrderOneThreeTwo) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    using Tartozas = std::array<const char*, 5>;  // decision, title, arrears, instalment, payee
    // The three lists are what the three blocks of the form must show from the first to the last,
    // with "" for a block left blank. They are not in the order of the typed debts, since the
    // printing order is 1, 3, 2.
    const struct {
        const char* eset;
        std::array<Tartozas, 3> be;  // debts 1, 2, 3 as typed
        std::vector<std::string> hatarozatok, jogcimek, jogosultak;
    } esetek[] = {
        {"only the right column",
         {Tartozas{"", "", "", "", ""}, Tartozas{"", "", "", "", ""},
          Tartozas{"7.Pk.1/2026", "bírság", "50000", "10%", "NAV"}},
         {"7.Pk.1/2026", "", ""},
         {"bírság", "", ""},
         {"NAV", "", ""}},
        {"no title, not printed; no decision, debt 1's",
         {Tartozas{"1.Pk.9/2025", "", "99000", "5000", "Bank Zrt."}, Tartozas{"", "hitel", "300000", "20000", "OTP"},
          Tartozas{"", "", "1000", "1000", "Senki"}},
         {"1.Pk.9/2025", "", ""},
         {"hitel", "", ""},
         {"OTP", "", ""}},
        {"all three",
         {Tartozas{"H1", "J1", "1", "1", "P1"}, Tartozas{"H2", "J2", "2", "2", "P2"},
          Tartozas{"", "J3", "3", "3", "P3"}},
         {"H1", "H1", "H2"},
         {"J1", "J3", "J2"},
         {"P1", "P3", "P2"}},
    };
    // In the second case debts 1 and 3 have no title and drop out, yet the decision of debt 1 is
    // lent to debt 2, which has none, so block 1 reads "1.Pk.9/2025", "hitel", "OTP". In the last
    // case debt 3 borrows "H1" in the same way and stands before debt 2, giving H1, H1, H2.
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.eset);
        Igazolas a;
        for (int t = 1; t <= 3; ++t) {
            // The keys count the debts from 1, the array from 0.
            const auto& b = e.be[static_cast<std::size_t>(t - 1)];
            a.set(tartozas_kulcs(t, kulcs::TartozasHatarozat), b[0]);
            a.set(tartozas_kulcs(t, kulcs::TartozasJogcim), b[1]);
            a.set(tartozas_kulcs(t, kulcs::TartozasHatralek), b[2]);
            a.set(tartozas_kulcs(t, kulcs::TartozasReszlet), b[3]);
            a.set(tartozas_kulcs(t, kulcs::TartozasJogosult), b[4]);
        }
        const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, a);
        const std::string t = pdf_szoveg(nyv_pdf(n, {IgazolasFajta::Tartozasok}, ceg.work / "tartozas.pdf"));
        EXPECT_EQ(nyv_ertekek(t, "Határozat száma"), e.hatarozatok);
        EXPECT_EQ(nyv_ertekek(t, "Tartozás jogcíme"), e.jogcimek);
        // The form prints this caption in two spellings, so two readings are needed to collect all
        // the payees. Joining them in this order gives the order of the blocks, because the blocks
        // with the first spelling come before those with the second; "P1", "P3", "P2" then lines
        // up with the decisions.
        std::vector<std::string> jogosultak = nyv_ertekek(t, "Jogosult néve vagy bankszámlaszám");
        for (const auto& v : nyv_ertekek(t, "Jogosult neve vagy bankszámlaszám")) jogosultak.push_back(v);
        EXPECT_EQ(jogosultak, e.jogosultak);
    }
}

TEST(IgazolasNyomtatvany, MaintenanceSheetHasThreeBlocksAndCountsTheDecisions) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    // The form has three blocks but the data only two obligations, so the third is always blank.
    // Unlike the debts, nothing is packed: with an empty first decision the second one stays in
    // the second block. The count goes by decision numbers alone, so in the last case the sheet
    // names a beneficiary and still says 0.
    for (const auto& [h1, h2, vart] : {std::tuple{"3.P.1/2024", "5.P.2/2025", "2"}, {"", "5.P.2/2025", "1"},
                                       {"", "", "0"}}) {
        Igazolas a;
        a.set(tartas_kulcs(1, kulcs::TartasHatarozatszam), h1);
        a.set(tartas_kulcs(2, kulcs::TartasHatarozatszam), h2);
        a.set(tartas_kulcs(2, kulcs::TartasKedvNev), "Kovács Lili");
        const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, a);
        const std::string t = pdf_szoveg(nyv_pdf(n, {IgazolasFajta::Tartasi}, ceg.work / "tartas.pdf"));
        EXPECT_EQ(nyv_ertekek(t, "Határozatszám"), (std::vector<std::string>{h1, h2, ""}));
        EXPECT_EQ(nyv_ertekek(t, "Kedvezményezett neve"), (std::vector<std::string>{"", "Kovács Lili", ""}));
        EXPECT_NE(t.find(std::string("Összes tartási kötelezettség :") + vart + " darab"), std::string::npos) << vart;
    }
}

TEST(IgazolasNyomtatvany, TbRegistrationNumberPrintedUnderItsLabelOnTheDebts) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    for (const std::string ertek : {"", "10455-7"}) {
        ceg.ini(shell::cfg::kCegAdatok, "TB törzsszám=", ertek);
        const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, {});
        const std::string t = pdf_szoveg(nyv_pdf(n, {IgazolasFajta::Tartozasok}, ceg.work / "tb.pdf"));
        // Without a number the line must consist of the caption alone; with one it has exactly two
        // columns.
        std::vector<std::string> vart{"4. TB törzsszám:"};
        if (!ertek.empty()) vart.push_back(ertek);
        EXPECT_EQ(nyv_sor(t, "4. TB törzsszám:"), vart);
        // This searches the whole text, so no other value of the fixture may contain these four
        // digits, or the test would fail for the wrong reason.
        EXPECT_EQ(t.find("6920"), std::string::npos);  // the TEÁOR number is not on this form
    }
}

TEST(IgazolasNyomtatvany, EmploymentCertificateStartsTheInsuranceTimeInTheTaxYear) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    auto d = NyvCeg::szemely();
    // Another tax number makes this a second person instead of a second relationship of the first,
    // so both can be asked for with relationship 1.
    d.adojel = "8000000016";
    d.belepes = Date{2026, 3, 2};
    ceg.dolgozo(d);
    // The insurance time in the tax year starts at the later of 1 January and the entry. The first
    // person entered in 2023, so 2026.01.01 is printed; the second entered on 2 March 2026, so
    // that day is. The two texts also differ in form: the first has no point at the end. Only page
    // 2 is read, where the caption stands.
    for (const auto& [adojel, vart] : {std::pair{"8000000008", "2026.01.01"}, {"8000000016", "2026.03.02."}}) {
        const auto n = nyomtatas_adatai(ceg.ctx, adojel, 1, {});
        const std::string t = pdf_szoveg(nyv_pdf(n, {IgazolasFajta::Foglalkoztatoi}, ceg.work / "f.pdf"), 2, 2);
        EXPECT_EQ(nyv_alatta(t, "24. A tárgyévben fennállt biztosítási idő kezdete időpontja (év,hó,nap)"),
                  std::vector<std::string>{vart});
    }
}

TEST(IgazolasNyomtatvany, EndOfEmploymentWithoutDatesAndWithTheTicks) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    // The start of the employment is left empty although the person's record has one, 2023.09.01.
    // The form must then show dots, which proves that the sentence takes its dates from the boxes
    // and not from the record.
    Igazolas a;
    a.set(kulcs::MunkaviszonyVege, "2026.05.31.");
    a.set(kulcs::EmeltVegkielegites, "1");
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, a);
    const std::string t = pdf_szoveg(nyv_pdf(n, {IgazolasFajta::Munkaltatoi}, ceg.work / "m.pdf"));
    // The pattern wants the line to begin with blanks and three points set apart by blanks,
    // directly followed by the ending and the given end date. The number of blanks is left open,
    // as it depends on how the text is laid out.
    EXPECT_TRUE(std::regex_search(t, std::regex(R"(\n *\. +\. +\.-től 2026\.05\.31\.-ig állt munkaviszonyban\.)")))
        << t;
    // These two sentences are the opposite of those in the table of all the certificates: there
    // the debt is ticked and the raised severance pay is not.
    EXPECT_NE(t.find("levonandó tartozás nem áll fenn."), std::string::npos);
    EXPECT_NE(t.find("Emelt összegű végkielégítésben részesült."), std::string::npos);
}

// ---- Within the page ---------------------------------------------------------------

// "bruttó" and "/nettó" of item 21 stand between the label and the value
// column, on the PDF and on a 600 dpi printer alike.
void nyv_brutto_netto(const fs::path& pdf) {
    // The words are kept in a variable because the four pointers below lead into it. All are
    // looked for on page 2, and the amount is found without "Ft.", which is a separate word there.
    // The ASSERT only leaves this helper, not the test that called it.
    const auto sz = nyv_szavak(pdf);
    const NyvSzo *osszeg = nyv_szo(sz, 2, "összeg"), *brutto = nyv_szo(sz, 2, "bruttó"),
                 *netto = nyv_szo(sz, 2, "/nettó"), *ertek = nyv_szo(sz, 2, "452300");
    ASSERT_TRUE(osszeg && brutto && netto && ertek);
    // At least 5 points of white must lie between neighbours, so a wider font on the printer that
    // pushes the words together is noticed even before they overlap.
    EXPECT_LT(osszeg->x1 + 5, brutto->x0);
    EXPECT_LT(brutto->x1 + 5, netto->x0);
    EXPECT_LT(netto->x1 + 5, ertek->x0);
    EXPECT_LT(ertek->x1, ertek->w);
    // The upper edges may differ by 2 points at most, which still means the same line but allows
    // for fonts of slightly different height.
    for (const auto* s : {brutto, netto, ertek}) EXPECT_NEAR(s->y0, osszeg->y0, 2) << s->t;
}

// The printer of the tests: a 600 dpi PDF per print job, named after its
// job title, left in landscape by an earlier printout.
CimesNyomtatoGyar nyv_nyomtato(const fs::path& mappa, std::vector<std::string>& cimek) {
    // The list of titles is captured by reference and must outlive the factory; the folder is
    // copied. Each call notes its title first, so the list shows the order of the jobs and also
    // leads to the files. The title is used whole, so one ending in a point gives a name with two
    // points before "pdf".
    return [&cimek, mappa](const std::string& cim) -> std::unique_ptr<QPagedPaintDevice> {
        cimek.push_back(cim);
        auto d = std::make_unique<QPdfWriter>(QString::fromStdString((mappa / (cim + ".pdf")).string()));
        d->setResolution(600);
        d->setPageSize(QPageSize(QPageSize::A4));
        // Set on purpose to the wrong orientation. The forms are upright, so printing has to turn
        // the device back; the page sizes checked in the print job test would otherwise be
        // swapped.
        d->setPageOrientation(QPageLayout::Landscape);
        return d;
    };
}

TEST(IgazolasNyomtatvany, GrossAndNetStandBetweenTheLabelAndTheValue) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    // Empty boxes are enough here: the amount 452300 comes from the person's basic wage, not from
    // a box.
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, {});
    nyv_brutto_netto(nyv_pdf(n, {IgazolasFajta::Munkanelkuli}, ceg.work / "mn.pdf"));
    std::vector<std::string> cimek;
    RecordingMessenger msg;
    // The return value is the number of certificates printed. It is an ASSERT, since the file read
    // on the next line exists only after a successful job.
    ASSERT_EQ(igazolasok_nyomtatas(n, {IgazolasFajta::Munkanelkuli}, nyv_nyomtato(ceg.work.path(), cimek), "", msg), 1);
    nyv_brutto_netto(ceg.work / "Bér-Állaskereső ig..pdf");
}

// Fills the name, address and settings fields with texts far longer than their places, then prints
// all six certificates both into one PDF and as separate jobs. The two ways differ in resolution
// and font size, so a text that fits in one may still run off the page in the other.
TEST(IgazolasNyomtatvany, LongNamesAndAddressesAreShortenedToThePage) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    auto d = NyvCeg::szemely();
    d.adojel = "8000000016";
    d.nev = {"Szentgyörgyvölgyiné", "Hódmezővásárhelyi", "Kisasszonyfalvi"};
    d.szul_nev = d.nev;
    d.anyja = d.nev;
    d.szul_hely = "Balatonfüredfürdőtelep";
    d.cime = {"8230", "Balatonfüredfürdőtel", "Szentgyörgyvölgyi Ka", "mellékútvonala", "123/B/456", "földszint",
              "balra 12."};
    d.munkakor = "bérszámfejtési és munkaügyi ";
    ceg.dolgozo(d);
    // The employer's data are changed in the context itself, so this has to happen before
    // nyomtatas_adatai collects them.
    ceg.ctx.ceg_nev = "Hódmezővásárhelyi Mezőgazdasági Termelő, Értékesítő és Szolgáltató Korlátolt Felelősségű "
                      "Társaság Balatonfüredfürdőtelepi Fióktelepe";
    ceg.ctx.ceg_cim1 = "8230 Balatonfüredfürdőtelep-Szentgyörgyvölgyi Kertváros";
    ceg.ctx.ceg_cim2 = "Szentgyörgyvölgyi Kisasszonyfalvi mellékútvonala 123/B/456. földszint balra";
    // A single word of 70 digits has no blank where it could be broken, so it can only be cut.
    ceg.ini(shell::cfg::kCegAdatok, "TEAOR=", std::string(70, '9'));
    Igazolas a = kitoltott();
    const std::string hosszu = "Hódmezővásárhelyi Takarékszövetkezet Balatonfüredfürdőtelepi Kirendeltsége "
                               "Szentgyörgyvölgyi Kisasszonyfalvi mellékútvonala 123.";
    // The same long text goes into three boxes printed on different forms: the payee of a debt,
    // the beneficiary's address and the last job.
    a.set(tartozas_kulcs(1, kulcs::TartozasJogosult), hosszu);
    a.set(tartas_kulcs(1, kulcs::TartasKedvCim), hosszu);
    a.set(kulcs::UtolsoMunkakor, hosszu);
    a.set(kulcs::NegyedevJarulekalap, "-777777777");
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000016", 1, a);

    std::vector<IgazolasFajta> mind;
    for (const auto& l : fajtak()) mind.push_back(l.fajta);
    std::vector<std::string> cimek;
    RecordingMessenger msg;
    ASSERT_EQ(igazolasok_nyomtatas(n, mind, nyv_nyomtato(ceg.work.path(), cimek), "", msg), 6);
    // The combined PDF stands first, followed by the six print jobs, so seven files go through the
    // same checks. The later readings rely on front() being the combined one.
    std::vector<fs::path> pdfek{nyv_pdf(n, mind, ceg.work / "mind.pdf")};
    for (const auto& c : cimek) pdfek.push_back(ceg.work / (c + ".pdf"));
    for (const auto& pdf : pdfek) {
        SCOPED_TRACE(pdf.filename().string());
        const auto sz = nyv_szavak(pdf);
        ASSERT_FALSE(sz.empty());
        for (const auto& s : sz) {
            // Each word is measured against the size of its own page. The upper limits would miss
            // a text that is aligned to the right or centred and grows out at the left, hence the
            // checks against 0.
            EXPECT_GE(s.x0, 0) << s.oldal << ": " << s.t;
            EXPECT_GE(s.y0, 0) << s.oldal << ": " << s.t;
            EXPECT_LE(s.x1, s.w) << s.oldal << ": " << s.t;
            EXPECT_LE(s.y1, s.h) << s.oldal << ": " << s.t;
        }
        // The long texts are there, shortened, not left out.
        const std::string t = pdf_szoveg(pdf);
        EXPECT_NE(t.find("Hódmezővásárhelyi Mezőgazdasági"), std::string::npos);
        // The mark of a shortened text must be in each of the seven files, so each certificate has
        // at least one line that did not fit.
        EXPECT_NE(t.find("…"), std::string::npos);
    }
    // Each certificate's own long lines: the employer on the job seeker's
    // form, the payee of the debt, the beneficiary's address.
    const std::string t = pdf_szoveg(pdfek.front());
    EXPECT_NE(t.find("Takarékszövetkezet"), std::string::npos);
    EXPECT_NE(t.find("azaz "), std::string::npos);
    // A part of the long text is found above and the whole is not: together they show that it was
    // cut, not left out.
    EXPECT_EQ(t.find(hosszu), std::string::npos);
}

// ---- Into one PDF, or print jobs -----------------------------------------------------

TEST(IgazolasNyomtatvany, OnePdfInThePrintingOrderEachFromANewPage) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, kitoltott());
    // Asked in any order, each once: printed in the screen's order.
    const fs::path pdf = nyv_pdf(n,
                                 {IgazolasFajta::Foglalkoztatoi, IgazolasFajta::Tartasi, IgazolasFajta::Munkanelkuli,
                                  IgazolasFajta::Tartasi, IgazolasFajta::Jarulekok},
                                 ceg.work / "ig.pdf");
    // Four different certificates are asked for, one of them twice: 1 + 2 + 1 + 3 pages make 7.
    // Printing the repeated one again would give 8.
    EXPECT_NE(pdfinfo(pdf).find("Pages:           7\n"), std::string::npos);
    const struct {
        int oldal;
        const char* cim;
    } oldalak[] = {{1, "ADATLAP"},
                   {2, "Igazolólap az álláskeresési járadék"},
                   {3, "17. A munkaviszony, a negbízási jogviszony"},
                   {4, "JÁRULÉKOK IGAZOLÁSA"},
                   {5, "(Kovács Anna 1.old.)"},
                   {6, "(Kovács Anna 2.old.)"},
                   {7, "Nyilatkozat"}};
    // Reads one page at a time, so a heading that is present but on another page fails. Pages 2
    // and 3 belong to one certificate and 5 to 7 to another, which also shows that each form
    // begins on a new page.
    for (const auto& o : oldalak) EXPECT_NE(pdf_szoveg(pdf, o.oldal, o.oldal).find(o.cim), std::string::npos) << o.cim;

    // Nothing asked, nothing written; a file that cannot be written is
    // reported and an earlier copy stays as it was.
    RecordingMessenger msg;
    EXPECT_FALSE(igazolasok_pdf(n, {}, ceg.work / "ures.pdf", msg));
    EXPECT_FALSE(fs::exists(ceg.work / "ures.pdf"));
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Nincs kiválasztott igazolás."});
    msg.clear();
    // The folder "nincs" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(igazolasok_pdf(n, {IgazolasFajta::Tartasi}, ceg.work / "nincs" / "x.pdf", msg));
    // An ASSERT, because the next line reads the first entry and there must be one.
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("A PDF fájl nem írható"), std::string::npos);
}

TEST(IgazolasNyomtatvany, EachCertificateOnePrintJobWithItsTitle) {
    BER_POPPLER_KELL();
    NyvCeg ceg;
    const auto n = nyomtatas_adatai(ceg.ctx, "8000000008", 1, kitoltott());
    std::vector<IgazolasFajta> mind;
    std::vector<std::string> vart_cimek;
    for (const auto& l : fajtak()) {
        mind.push_back(l.fajta);
        vart_cimek.emplace_back(l.munka_cim);
    }
    // The request is turned round while the expected titles keep the order of fajtak(). Equal
    // lists then prove that the jobs follow that order and not the order of the request.
    std::reverse(mind.begin(), mind.end());
    std::vector<std::string> cimek;
    RecordingMessenger msg;
    EXPECT_EQ(igazolasok_nyomtatas(n, mind, nyv_nyomtato(ceg.work.path(), cimek), "Irodai", msg), 6);
    EXPECT_EQ(cimek, vart_cimek);
    EXPECT_TRUE(msg.log().empty());
    // Page counts in the order of fajtak(), so they can be matched to the titles by index. A new
    // certificate or a changed order needs this list changed too, besides the counts of 6.
    const int oldalak[] = {1, 1, 2, 1, 1, 3};
    for (std::size_t i = 0; i < cimek.size(); ++i) {
        const fs::path pdf = ceg.work / (cimek[i] + ".pdf");
        const std::string info = pdfinfo(pdf);
        EXPECT_NE(info.find("Pages:           " + std::to_string(oldalak[i]) + "\n"), std::string::npos) << cimek[i];
        EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << cimek[i];  // portrait again
    }
    // The printer's size: the Courier forms one size larger than in the PDF.
    const auto betu = [](const fs::path& pdf) {
        // The height of the word's box stands for the font size. It is 0 when the word is not
        // found, so the comparison below can only hold if the printout really contains the word.
        // More than a tenth larger is asked for.
        const auto sz = nyv_szavak(pdf);
        const auto* s = nyv_szo(sz, 1, "Munkavállaló");
        return s ? s->y1 - s->y0 : 0.0;
    };
    EXPECT_GT(betu(ceg.work / "Bér-tartási ig..pdf"),
              1.1 * betu(nyv_pdf(n, {IgazolasFajta::Tartasi}, ceg.work / "tartas.pdf")));

    // A printer that fails on the third job: reported, the rest not tried.
    int munkak = 0;
    const reports::NyomtatoGyar elromlik = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        // Jobs 1 and 2 get a file that can be written, job 3 one in a folder that does not exist.
        // Creating the device succeeds in each case; the failure comes when printing on it begins.
        const fs::path p = ++munkak < 3 ? ceg.work / "jo.pdf" : ceg.work / "nincs" / "x.pdf";
        return std::make_unique<QPdfWriter>(QString::fromStdString(p.string()));
    };
    // Two certificates were finished and three devices were asked for, so the last three were not
    // tried after the failure. The message names the third certificate in the order of fajtak(),
    // although the request is still turned round.
    EXPECT_EQ(igazolasok_nyomtatas(n, mind, elromlik, "Irodai", msg), 2);
    EXPECT_EQ(munkak, 3);
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"A nyomtató nem érhető el: Irodai. A(z) „Munkanélküli ig.” "
                                                    "igazolás nem lett kinyomtatva."});
}

}  // namespace
}  // namespace ber::test
