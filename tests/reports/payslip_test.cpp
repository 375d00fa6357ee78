// Payslips of a small employer, read back with poppler: the lines and
// amounts where they belong, A4 pages with embedded fonts, the preview
// agreeing with the stored month, filing in the "doku" folder, the logo and
// the printer path.
#include <QPdfWriter>
#include <fstream>

#include "payroll/payroll_fixture.hpp"
#include "reports/payslips.hpp"
#include "reports/pdf_tools.hpp"
#include "store/file_io.hpp"

namespace ber::test {
namespace {

namespace fs = std::filesystem;
using namespace ber::reports;

// January, 400,000 a month, paid in cash: TB 74,000, SZJA 60,000, net 266,000.
struct Januar : Ceg {
    std::size_t rec;
    Januar() {
        auto d = havi("8000000008", 400000);
        d.nev = {"Űrhajós", "Győző", ""};
        d.anyja = {"Őri", "Erzsébet", ""};
        d.munkakor = "raktáros";
        rec = dolgozo(d);
    }
};

std::size_t sorszam(const std::string& text, const std::string& caption) {
    const auto ls = sorok(text);
    for (std::size_t i = 0; i < ls.size(); ++i)
        if (ls[i] == sor(text, caption)) return i;
    return std::string::npos;
}

TEST(Payslip, StoredMonthPutsEveryFigureOnItsLineAndColumn) {
    BER_POPPLER_KELL();
    Januar ceg;
    ceg.tarol(ceg.rec, 1);
    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "januar.pdf";
    ASSERT_EQ(havi_berjegyzekek_pdf(ceg.ctx, 1, {}, pdf, msg), 1);
    EXPECT_TRUE(msg.log().empty());

    const std::string t = pdf_szoveg(pdf);
    EXPECT_NE(t.find("B É R J E G Y Z É K"), std::string::npos);
    EXPECT_NE(t.find("2026 Január"), std::string::npos);
    EXPECT_NE(t.find("Próba Kft."), std::string::npos);
    EXPECT_EQ(oszlopok(sor(t, "Dolgozó neve")), (std::vector<std::string>{"Dolgozó neve", "Űrhajós Győző"}));
    EXPECT_EQ(oszlopok(sor(t, "Anyja neve")), (std::vector<std::string>{"Anyja neve", "Őri Erzsébet"}));
    EXPECT_EQ(oszlopok(sor(t, "Dolgozó adóazonosító jele")),
              (std::vector<std::string>{"Dolgozó adóazonosító jele", "8000000008"}));
    EXPECT_EQ(oszlopok(sor(t, "Dolgozó beosztása")), (std::vector<std::string>{"Dolgozó beosztása", "raktáros"}));
    EXPECT_EQ(oszlopok(sor(t, "Havibére")), (std::vector<std::string>{"Havibére", "400 000 Ft."}));

    // The time wage with its days and hours; the amounts.
    const auto idober = oszlopok(sor(t, "Idöbér"));
    ASSERT_EQ(idober.size(), 4u);
    EXPECT_TRUE(idober[1].ends_with(" nap"));
    EXPECT_TRUE(idober[2].ends_with(" óra"));
    EXPECT_EQ(idober[3], "400 000 Ft.");
    EXPECT_EQ(oszlopok(sor(t, "SZJA levonás")), (std::vector<std::string>{"SZJA levonás", "-60 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "TB járulék")), (std::vector<std::string>{"TB járulék", "-74 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Levonások összesen")),
              (std::vector<std::string>{"Levonások összesen", "-134 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő szociális hoz. adó")),
              (std::vector<std::string>{"Fizetendő szociális hoz. adó", "52 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő")), (std::vector<std::string>{"Fizetendő", "266 000 Ft."}));
    EXPECT_EQ(t.find("Fizetendö"), std::string::npos);  // the stored spelling never shows
    EXPECT_EQ(t.find("----"), std::string::npos);       // nor the hidden accumulator lines

    // Deductions and the amount paid out in the right-hand column, the
    // figures they are built from in the middle one.
    const double F = jobb_szel(pdf, "Idöbér"), E = jobb_szel(pdf, "Statisztikai bér");
    EXPECT_NEAR(F, 595 * 0.92, 1);
    EXPECT_NEAR(E, 595 * 0.75, 1);
    EXPECT_NEAR(jobb_szel(pdf, "SZJA levonás"), F, 0.5);
    EXPECT_NEAR(jobb_szel(pdf, "TB járulék"), F, 0.5);
    EXPECT_NEAR(jobb_szel(pdf, "Fizetendő 266 000"), F, 0.5);
    EXPECT_NEAR(jobb_szel(pdf, "Levonások összesen"), E, 0.5);

    // Section order, then the signatures.
    const std::vector<std::string> rend = {"Idöbér",       "Statisztikai bér", "SZJA számítási alap",
                                           "SZJA levonás", "Szoc.adó alap",    "TB járulék",
                                           "Levonások összesen", "Fizetendő",  "Az összeget átvettem :"};
    for (std::size_t i = 1; i < rend.size(); ++i)
        EXPECT_LT(sorszam(t, rend[i - 1]), sorszam(t, rend[i])) << rend[i - 1] << " / " << rend[i];
    const auto alairasok = oszlopok(sor(t, "Kifizető"));
    EXPECT_EQ(alairasok, (std::vector<std::string>{"Kifizető", "Ellenjegyző", "Dolgozó"}));
    EXPECT_NE(t.find("Győr, "), std::string::npos);

    // Exactly A4, real fonts embedded.
    const std::string info = pdfinfo(pdf);
    EXPECT_NE(info.find("Page size:       595 x 842 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    const auto fonts = sorok(pdffonts(pdf));
    ASSERT_GT(fonts.size(), 2u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        EXPECT_TRUE(fonts[i].starts_with("Liberation")) << fonts[i];
        EXPECT_NE(fonts[i].find(" yes "), std::string::npos) << "not embedded: " << fonts[i];
    }
}

TEST(Payslip, AKivaEmployerSeesTheSmallBusinessTaxItOwes) {
    BER_POPPLER_KELL();
    Ceg ceg("I");
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 400000));
    ceg.tarol(rec, 1);
    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "kiva.pdf";
    ASSERT_EQ(havi_berjegyzekek_pdf(ceg.ctx, 1, {}, pdf, msg), 1);
    const std::string t = pdf_szoveg(pdf);
    // 10 % of the base 400000, in the place of the social contribution tax.
    EXPECT_EQ(oszlopok(sor(t, "KIVA alap(havi)")), (std::vector<std::string>{"KIVA alap(havi)", "400 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő KIVA (havi)")),
              (std::vector<std::string>{"Fizetendő KIVA (havi)", "40 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő KIVA")), (std::vector<std::string>{"Fizetendő KIVA", "40 000 Ft."}));
    EXPECT_EQ(t.find("szociális hoz. adó"), std::string::npos);
    EXPECT_LT(sorszam(t, "Fizetendő KIVA"), sorszam(t, "TB járulék")) << "before the deductions";
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő")), (std::vector<std::string>{"Fizetendő", "266 000 Ft."}));
}

// Paid in cash, the net is rounded to 5 forints: 300 003 less income tax
// 45 000 and TB 55 501 is 199 502; the rounding line takes 2 off, printed
// among the deductions as -2, and 199 500 is paid.
TEST(Payslip, TheCashRoundingIsADeduction) {
    BER_POPPLER_KELL();
    Ceg ceg;
    const auto rec = ceg.dolgozo(Ceg::havi("8000000008", 300003));
    const auto lap = ceg.tarol(rec, 1);
    ASSERT_EQ(osszeg(lap, contract::kKerekites), 2);
    RecordingMessenger msg;
    const fs::path pdf = ceg.work / "kerekites.pdf";
    ASSERT_EQ(havi_berjegyzekek_pdf(ceg.ctx, 1, {}, pdf, msg), 1);
    const std::string t = pdf_szoveg(pdf);
    EXPECT_EQ(oszlopok(sor(t, contract::kKerekites)), (std::vector<std::string>{contract::kKerekites, "-2 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő")), (std::vector<std::string>{"Fizetendő", "199 500 Ft."}));
}

TEST(Payslip, PreviewOfTheSheetMatchesTheStoredMonth) {
    BER_POPPLER_KELL();
    Januar ceg;
    RecordingMessenger msg;
    const auto lap = ceg.mutat(ceg.rec, 1);
    const auto elo = elonezet_pdf(ceg.ctx, lap, 1, msg, ceg.work / "elo.pdf");
    ASSERT_TRUE(elo);
    ceg.tarol(ceg.rec, 1);
    const fs::path tarolt = ceg.work / "tarolt.pdf";
    ASSERT_EQ(havi_berjegyzekek_pdf(ceg.ctx, 1, {{"8000000008", 1, {}}}, tarolt, msg), 1);

    const std::string a = pdf_szoveg(*elo), b = pdf_szoveg(tarolt);
    EXPECT_NE(a.find("BÉRJEGYZÉK ELŐNÉZET"), std::string::npos);
    // Everything from the header block on is the same.
    const auto tol = [](const std::string& s) { return s.substr(s.find("Dolgozó neve")); };
    EXPECT_EQ(tol(a), tol(b));

    // The screen's page images: A4 at the asked resolution, something drawn.
    const auto kepek = elonezet_kepek(ceg.ctx, lap, 1, msg, 96);
    ASSERT_EQ(kepek.size(), 1u);
    EXPECT_EQ(kepek[0].width(), 793);
    EXPECT_EQ(kepek[0].height(), 1123);
    int sotet = 0;
    for (int y = 0; y < kepek[0].height(); y += 2)
        for (int x = 0; x < kepek[0].width(); x += 2)
            if (qGray(kepek[0].pixel(x, y)) < 128) ++sotet;
    EXPECT_GT(sotet, 1000);
}

// The home screen's months: a person with two relationships counts once;
// gross and net add up over every block, the net paid in cash and by
// transfer alike (net = 66.5% of gross here: TB 18.5%, SZJA 15%).
TEST(Payslip, StoredMonthsInBriefCountPeopleAndAddUpGrossAndNet) {
    Ceg ceg;
    auto a = Ceg::havi("8000000008", 400000);
    const auto elso = ceg.dolgozo(a);
    a.alapber = "300000";
    const auto masodik = ceg.dolgozo(a);
    auto b = Ceg::havi("8000000016", 350000);
    b.bankszamla = "11737007-20789012-00000000";
    const auto masik = ceg.dolgozo(b);
    for (auto r : {elso, masodik, masik}) ceg.tarol(r, 1);
    ceg.tarol(masik, 2);
    bool utalva = false;
    const auto& jan = ceg.dir().table("ber2601p.dbf");
    for (std::uint32_t r = 0; r < jan.size(); ++r)
        utalva = utalva || jan.text(r, "megnevezes").rfind(contract::kUtalas, 0) == 0;
    ASSERT_TRUE(utalva) << "the third is paid by transfer";
    const auto h = havi_osszesitok(ceg.ctx);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].honap, 1);
    EXPECT_EQ(h[0].letszam, 2);
    EXPECT_EQ(h[0].brutto, 1050000);
    EXPECT_EQ(h[0].netto, 266000 + 199500 + 232750);
    EXPECT_EQ(h[1].honap, 2);
    EXPECT_EQ(h[1].letszam, 1);
    EXPECT_EQ(h[1].brutto, 350000);
    EXPECT_EQ(h[1].netto, 232750);
}

TEST(Payslip, ArchiveNameOfATaxIdThatWouldLeaveTheFolderIsRefused) {
    // Tax ids stored before they had to be ten digits may hold anything.
    const fs::path dir = "/adat/ceg";
    EXPECT_EQ(archiv_fajlnev(dir, "8000000008", 3, 1, 1, 31, false), dir / "doku" / "8000000008_3.pdf");
    EXPECT_EQ(archiv_fajlnev(dir, "8000000008", 3, 2, 1, 15, true), dir / "doku" / "8000000008_3_2_01-15.pdf");
    for (const char* adojel : {"../../../Q", "/tmp/x", "../ceg2/8000000008"})
        EXPECT_THROW(archiv_fajlnev(dir, adojel, 3, 1, 1, 31, false), Refusal) << adojel;
}

TEST(Payslip, FilingMakesTheFolderAndKeepsEveryBlockOfAPerson) {
    BER_POPPLER_KELL();
    Ceg ceg;
    auto a = Ceg::havi("8000000008", 400000);
    const auto elso = ceg.dolgozo(a);
    a.alapber = "300000";
    const auto masodik = ceg.dolgozo(a);  // the same person's second relationship
    const auto masik = ceg.dolgozo(Ceg::havi("8000000016", 350000));
    for (auto r : {elso, masodik, masik}) ceg.tarol(r, 1);
    // The employer lives in a subdirectory of the working directory.
    ASSERT_NE(ceg.ctx.adat_konyvtar, ceg.ctx.munka_konyvtar);
    const fs::path doku = ceg.ctx.adat_konyvtar / "doku";
    fs::remove_all(doku);

    RecordingMessenger msg;
    const auto fajlok = havi_berjegyzekek_archiv(ceg.ctx, 1, {}, msg);
    EXPECT_TRUE(msg.log().empty());
    ASSERT_EQ(fajlok.size(), 3u);
    for (const auto& f : fajlok) {
        EXPECT_EQ(f.parent_path(), doku);
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
    }
    // One block: the plain name. Two blocks of one person: two files, each
    // with its own relationship's figures.
    EXPECT_EQ(fajlok[2].filename(), "8000000016_1.pdf");
    EXPECT_NE(fajlok[0], fajlok[1]);
    EXPECT_FALSE(fs::exists(doku / "8000000008_1.pdf"));
    EXPECT_NE(pdf_szoveg(fajlok[0]).find("400 000 Ft."), std::string::npos);
    EXPECT_NE(pdf_szoveg(fajlok[1]).find("300 000 Ft."), std::string::npos);
    EXPECT_EQ(pdf_szoveg(fajlok[1]).find("400 000 Ft."), std::string::npos);
    // Each a document of its own, read without repairs, and nothing else in
    // the folder (no temporary left over).
    for (const auto& f : fajlok) {
        const std::string info = pdfinfo(f);
        EXPECT_EQ(info.find("Error"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(doku), fs::directory_iterator()), 3);

    // A file that cannot be put in place (its name taken by a folder) is
    // named in one message; the others of the batch are filed complete.
    fs::remove(fajlok[1]);
    fs::create_directories(fajlok[1] / "benne");
    const auto ujra = havi_berjegyzekek_archiv(ceg.ctx, 1, {}, msg);
    EXPECT_EQ(ujra, (std::vector<fs::path>{fajlok[0], fajlok[2]}));
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("nem írható"), std::string::npos) << msg.log()[0].text;
    EXPECT_NE(msg.log()[0].text.find(fajlok[1].filename().string()), std::string::npos) << msg.log()[0].text;
    EXPECT_EQ(msg.log()[0].text.find(fajlok[0].filename().string()), std::string::npos) << msg.log()[0].text;
    EXPECT_NE(pdf_szoveg(fajlok[2]).find("350 000 Ft."), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(doku), fs::directory_iterator()), 3);
    fs::remove_all(fajlok[1]);
    msg.clear();

    // After a store: filed only when the settings ask for it.
    const auto b = payroll::blokkok(ceg.dir().table("ber2601p.dbf"));
    EXPECT_FALSE(rogzites_utan(ceg.ctx, 1, "8000000016", b[2].sorsz, b[2].F, b[2].L, msg));
    ceg.ini(shell::cfg::kBeallitasok, "pdf tárolás=", "i");
    fs::remove_all(doku);
    const auto f = rogzites_utan(ceg.ctx, 1, "8000000016", b[2].sorsz, b[2].F, b[2].L, msg);
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, doku / "8000000016_1.pdf");
    EXPECT_TRUE(fs::is_regular_file(*f));

    // Printed copies: as many print jobs as "bér nyomtatás" says; a value
    // that is not a number prints none.
    int munkak = 0;
    const NyomtatoGyar nyomtato = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        ++munkak;
        return std::make_unique<QPdfWriter>(QString::fromStdString((ceg.work / "masolat.pdf").string()));
    };
    for (const auto& [ertek, vart] : {std::pair{"2", 2}, {"kettő", 0}, {"", 0}}) {
        ceg.ini(shell::cfg::kBeallitasok, "bér nyomtatás=", ertek);
        munkak = 0;
        msg.clear();
        EXPECT_TRUE(rogzites_utan(ceg.ctx, 1, "8000000016", b[2].sorsz, b[2].F, b[2].L, msg, nyomtato, "Irodai"));
        EXPECT_EQ(munkak, vart) << ertek;
        EXPECT_TRUE(msg.log().empty());
    }
}

TEST(Payslip, AFolderOrFileThatCannotBeWrittenIsReportedAndNothingElseIsLost) {
    Januar ceg;
    ceg.tarol(ceg.rec, 1);
    const fs::path doku = ceg.ctx.adat_konyvtar / "doku";
    fs::remove_all(doku);
    std::ofstream(doku) << "not a folder";
    RecordingMessenger msg;
    EXPECT_TRUE(havi_berjegyzekek_archiv(ceg.ctx, 1, {}, msg).empty());
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("„doku” mappa nem hozható létre"), std::string::npos);

    // An earlier copy stays when the new one cannot be written.
    fs::remove(doku);
    fs::create_directory(doku);
    const fs::path regi = doku / "8000000008_1.pdf";
    std::ofstream(regi) << "earlier copy";
    fs::permissions(doku, fs::perms::owner_read | fs::perms::owner_exec);
    msg.clear();
    const auto f = havi_berjegyzekek_archiv(ceg.ctx, 1, {}, msg);
    fs::permissions(doku, fs::perms::owner_all);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_TRUE(f.empty());
        ASSERT_EQ(msg.log().size(), 1u);
        EXPECT_NE(msg.log()[0].text.find("nem írható"), std::string::npos);
        std::ifstream in(regi);
        std::string s;
        std::getline(in, s);
        EXPECT_EQ(s, "earlier copy");
    }
    // The stored month is untouched.
    EXPECT_EQ(payroll::blokkok(ceg.dir().table("ber2601p.dbf")).size(), 1u);

    // Nothing stored, or nobody of that name: refused before writing.
    EXPECT_THROW(havi_berjegyzekek_pdf(ceg.ctx, 2, {}, ceg.work / "x.pdf", msg), Refusal);
    EXPECT_THROW(havi_berjegyzekek_pdf(ceg.ctx, 1, {{"8000000016", {}, {}}}, ceg.work / "x.pdf", msg), Refusal);
    EXPECT_FALSE(fs::exists(ceg.work / "x.pdf"));
}

TEST(Payslip, APdfIsNotWrittenThroughALinkLeftInTheFolder) {
    Januar ceg;
    ceg.tarol(ceg.rec, 1);
    // Links under the names a temporary file beside the PDF could get.
    const fs::path cel = ceg.work / "januar.pdf";
    const fs::path masik = ceg.work / "masik.txt";
    std::ofstream(masik) << "someone else's file";
    for (const char* nev : {"januar.pdf.tmp", "januar.tmp", ".januar.pdf.tmp"})
        fs::create_symlink(masik, ceg.work / nev);
    RecordingMessenger msg;
    ASSERT_EQ(havi_berjegyzekek_pdf(ceg.ctx, 1, {}, cel, msg), 1);
    EXPECT_EQ(store::read_file(masik), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(cel));
    EXPECT_EQ(store::read_file(cel).substr(0, 5), "%PDF-");
}

TEST(Payslip, LogoMissingUnreadableOrDrawn) {
    BER_POPPLER_KELL();
    Januar ceg;
    ceg.tarol(ceg.rec, 1);
    const fs::path pdf = ceg.work / "logo.pdf";
    auto futtat = [&](RecordingMessenger& msg) { return havi_berjegyzekek_pdf(ceg.ctx, 1, {}, pdf, msg); };

    ceg.ini(shell::cfg::kLogo, "logonév=", "nincs.jpg");
    RecordingMessenger msg;
    EXPECT_EQ(futtat(msg), 1);  // the payslip is still made, with every line
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("logó fájl nem található"), std::string::npos);
    EXPECT_NE(msg.log()[0].text.find("nincs.jpg"), std::string::npos);
    EXPECT_NE(sor(pdf_szoveg(pdf), "Fizetendő"), "");

    std::ofstream(ceg.ctx.adat_konyvtar / "rossz.JPG") << "not a picture";
    ceg.ini(shell::cfg::kLogo, "logonév=", "rossz.JPG");
    msg.clear();
    EXPECT_EQ(futtat(msg), 1);
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_NE(msg.log()[0].text.find("nem olvasható"), std::string::npos);

    QImage kep(200, 80, QImage::Format_RGB32);
    kep.fill(Qt::darkBlue);
    ASSERT_TRUE(kep.save(QString::fromStdString((ceg.ctx.adat_konyvtar / "logo.jpg").string()), "JPG"));
    ceg.ini(shell::cfg::kLogo, "logonév=", "logo.jpg");
    ceg.ini(shell::cfg::kLogo, "méret=", "20");
    msg.clear();
    EXPECT_EQ(futtat(msg), 1);
    EXPECT_TRUE(msg.log().empty());
    const auto lista = sorok(parancs_kimenet("pdfimages -list " + idezve(pdf) + " 2>/dev/null"));
    ASSERT_EQ(lista.size(), 3u);  // two header lines, one image
}

TEST(Payslip, PrinterPathUsesTheDevicesOwnResolution) {
    BER_POPPLER_KELL();
    Januar ceg;
    ceg.tarol(ceg.rec, 1);
    RecordingMessenger msg;
    // A paged device at a printer's resolution stands in for a QPrinter; a
    // new one for every print job.
    const fs::path pdf = ceg.work / "nyomtato.pdf";
    int munkak = 0;
    const NyomtatoGyar nyomtato = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        ++munkak;
        auto d = std::make_unique<QPdfWriter>(QString::fromStdString(pdf.string()));
        d->setResolution(600);
        d->setPageSize(QPageSize(QPageSize::A4));
        d->setPageOrientation(QPageLayout::Landscape);  // left over from an earlier printout
        return d;
    };
    EXPECT_EQ(havi_berjegyzekek_nyomtatas(ceg.ctx, 1, {}, nyomtato, "Irodai", msg), 1);
    EXPECT_EQ(munkak, 1);
    EXPECT_TRUE(msg.log().empty());
    const std::string t = pdf_szoveg(pdf);
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő")), (std::vector<std::string>{"Fizetendő", "266 000 Ft."}));
    EXPECT_NEAR(jobb_szel(pdf, "Fizetendő 266 000"), jobb_szel(pdf, "Idöbér"), 0.5);
    EXPECT_NE(pdfinfo(pdf).find("595 x 842 pts"), std::string::npos);  // portrait again

    // A printer that is gone.
    const NyomtatoGyar elment = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        return std::make_unique<QPdfWriter>(QString::fromStdString((ceg.work / "nincs" / "ilyen" / "x.pdf").string()));
    };
    EXPECT_EQ(havi_berjegyzekek_nyomtatas(ceg.ctx, 1, {}, elment, "Irodai", msg), 0);
    ASSERT_EQ(msg.log().size(), 1u);
    EXPECT_EQ(msg.log()[0].text, "A nyomtató nem érhető el: Irodai. A bérjegyzék nem lett kinyomtatva.");
}

}  // namespace
}  // namespace ber::test
