// The page engine and the payslip's rules on hand-made rows: page breaks
// with the repeated header, the sections that take a line once, the social
// contribution tax allowance, the flat-rate tax data page; A4 sizes; the
// temporary files, the private folder of the previews and the stored
// printer choice.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "common/contracts.hpp"
#include "reports/payslip_printout.hpp"
#include "reports/pdf_darabolas.hpp"
#include "reports/pdf_tools.hpp"
#include "reports/print_jobs.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/ini_file.hpp"
#include "store/file_io.hpp"
#include "test_support.hpp"

namespace ber::test {
namespace {

namespace fs = std::filesystem;
using namespace ber::reports;

// Rows as the gathering hands them over: header rows 1-5, the time wage in
// row 6, then `tetelek` lines {caption, hours, days, amount, percent, flags,
// computed, base}.
ListaTabla tabla(const std::vector<std::vector<std::string>>& tetelek) {
    ListaTabla t(1, std::vector<std::string>(bj::Cellak));
    auto sor = [&](std::vector<std::string> cells) {
        std::vector<std::string> s(bj::Cellak);
        for (std::size_t i = 0; i < cells.size(); ++i) s[i + 1] = cells[i];
        for (int c : {bj::Orak, bj::Napok, bj::Osszeg, bj::Szazalek})
            if (s[static_cast<std::size_t>(c)].empty()) s[static_cast<std::size_t>(c)] = "0";
        t.push_back(s);
    };
    sor({"Kovács Anna"});
    sor({"8000000008", "0", "0", "300000", "0", "", "", "", "20"});
    sor({"Központ"});
    sor({"könyvelő"});
    sor({"Nagy                Mária"});
    sor({contract::kIdober, "168", "21", "300000", "0", contract::kTipusIdober});
    for (const auto& x : tetelek) sor(x);
    t.emplace_back(bj::Cellak);
    return t;
}

BerjegyzekKeret keret() {
    BerjegyzekKeret k;
    k.ceg = {"Próba Kft.", "9021 Győr", "Árpád út 12", "12345676241", "Győr", "2026 Március", Date{2026, 4, 2}};
    return k;
}

fs::path rajzol(const TempDir& dir, const ListaTabla& t, const char* nev = "p.pdf") {
    const fs::path p = dir / nev;
    PdfVaszon v(p, kBerjegyzekMunkaCim);
    berjegyzek(v, t, kBerjegyzekCim, keret());
    EXPECT_TRUE(v.befejez());
    return p;
}

TEST(PayslipRules, LongStatementContinuesWithTheHeaderRepeated) {
    BER_POPPLER_KELL();
    TempDir dir;
    std::vector<std::vector<std::string>> tetelek;
    for (int i = 1; i <= 40; ++i)
        tetelek.push_back({"Jutalék " + std::to_string(i), "0", "0", std::to_string(1000 + i), "0", "1"});
    const auto p = rajzol(dir, tabla(tetelek));
    const std::string egy = pdf_szoveg(p, 1, 1), ketto = pdf_szoveg(p, 2, 2);
    EXPECT_NE(pdfinfo(p).find("Pages:           2\n"), std::string::npos);
    EXPECT_NE(egy.find("Folytatás a következő oldalon"), std::string::npos);
    // The continuation page repeats the employer, title, period and the six
    // header lines.
    for (const char* s : {"Próba Kft.", "B É R J E G Y Z É K", "2026 Március", "Dolgozó neve", "Anyja neve",
                          "Dolgozó munkahelye", "Havibére"})
        EXPECT_NE(ketto.find(s), std::string::npos) << s;
    EXPECT_EQ(oszlopok(sor(ketto, "Anyja neve")), (std::vector<std::string>{"Anyja neve", "Nagy Mária"}));
    // Every line once, none lost at the break.
    const std::string t = pdf_szoveg(p);
    for (int i = 1; i <= 40; ++i) {
        const std::string l = sor(t, "Jutalék " + std::to_string(i));
        const std::string osszeg = "1 " + std::string(i < 10 ? "00" : "0") + std::to_string(i) + " Ft.";
        EXPECT_EQ(oszlopok(l), (std::vector<std::string>{"Jutalék " + std::to_string(i), osszeg}));
    }
    // The page breaks below 85 % of the page: the continuation note is the
    // last text of page 1 before the form feed.
    EXPECT_EQ(elofordul(t, "Folytatás a következő oldalon"), 1);
}

TEST(PayslipRules, SectionsTakeALineOnceAndTotalTheRest) {
    BER_POPPLER_KELL();
    TempDir dir;
    const auto p = rajzol(
        dir, tabla({
                 // statistical wage and deduction at once: printed in the first section only,
                 // not a deduction
                 {"Prémium", "0", "0", "20000", "0", "0000001100"},
                 {contract::kSzocAdoAlap, "0", "0", "320000", "0", contract::kTipusInfo11},
                 {contract::kSzocHozAdo, "0", "0", "41600", "13", contract::kTipusInfo11, "", "320000"},
                 {contract::kSzocHozAdoKedv, "0", "0", "5000", "0", contract::kTipusInfo11},
                 {contract::kTbJarulek, "0", "0", "59200", "18", contract::kTipusLevonas, "", "320000"},
                 {"Letiltás", "0", "0", "10000", "0", contract::kTipusLevonas},
                 {contract::kKerekites, "0", "0", "-2", "0", contract::kTipusKerekites},
                 {contract::kLakhatasi, "0", "0", "50000", "0", "0100000010000000000000"},
                 {contract::kFizetendo, "0", "0", "250800", "0", ""},
             }));
    const std::string t = pdf_szoveg(p);
    EXPECT_EQ(elofordul(t, "Prémium"), 1);
    EXPECT_NEAR(jobb_szel(p, "Prémium"), jobb_szel(p, "Idöbér"), 0.5);
    EXPECT_EQ(oszlopok(sor(t, "Szoc.hoz.adó kedv.")), (std::vector<std::string>{"Szoc.hoz.adó kedv.", "-5 000 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő szociális hoz. adó")),
              (std::vector<std::string>{"Fizetendő szociális hoz. adó", "36 600 Ft."}));
    // A negative rounding line is printed as a plus.
    EXPECT_EQ(oszlopok(sor(t, "Kerekites")), (std::vector<std::string>{"Kerekites", "2 Ft."}));
    // 59,200 + 10,000 - 2; the premium does not count.
    EXPECT_EQ(oszlopok(sor(t, "Levonások összesen")),
              (std::vector<std::string>{"Levonások összesen", "-69 198 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Fizetendő")), (std::vector<std::string>{"Fizetendő", "250 800 Ft."}));
    // The housing support is repeated under the amount paid out.
    const auto l = sorok(t);
    std::size_t fiz = 0;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == sor(t, "Fizetendő")) fiz = i;
    ASSERT_LT(fiz + 1, l.size());
    EXPECT_EQ(oszlopok(l[fiz + 1]), (std::vector<std::string>{"Lakhatási támogatás", "50 000 Ft."}));
    // Without a flat-rate line there is no tax data page.
    EXPECT_NE(pdfinfo(p).find("Pages:           1\n"), std::string::npos);
}

TEST(PayslipRules, AllowanceAboveTheTaxPaysNothingAndTrainingWageIsRenamed) {
    BER_POPPLER_KELL();
    TempDir dir;
    auto t = tabla({{contract::kSzocHozAdo, "0", "0", "3000", "13", contract::kTipusInfo11},
                    {contract::kSzocHozAdoKedv, "0", "0", "5000", "0", contract::kTipusInfo11}});
    t[2][bj::Minimum] = std::to_string(contract::kKodTanulo);
    const std::string s = pdf_szoveg(rajzol(dir, t));
    EXPECT_EQ(oszlopok(sor(s, "Fizetendő szociális hoz. adó")),
              (std::vector<std::string>{"Fizetendő szociális hoz. adó", "0 Ft."}));
    EXPECT_NE(sor(s, "Képzési bér"), "");
    EXPECT_EQ(sor(s, "Idöbér"), "");
}

TEST(PayslipRules, FlatRateTaxDataPage) {
    BER_POPPLER_KELL();
    TempDir dir;
    const auto p = rajzol(dir, tabla({
                                   {"Figyelembe vett átalány 40 %", "0", "0", "0", "40", contract::kTipusInfo11},
                                   {contract::kAtalanySzjaAlap, "0", "0", "1392001", "0", contract::kTipusInfo11},
                                   {contract::kInfoBevetel, "0", "0", "2320002", "0", ""},
                               }));
    EXPECT_NE(pdfinfo(p).find("Pages:           2\n"), std::string::npos);
    const std::string t = pdf_szoveg(p, 2, 2);
    EXPECT_NE(t.find("Adó és járulékszámításnál figyelembe vett adatok"), std::string::npos);
    EXPECT_EQ(oszlopok(sor(t, "Bevétel")), (std::vector<std::string>{"Bevétel", "2 320 002 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Költséghányad")), (std::vector<std::string>{"Költséghányad", "40 %."}));
    EXPECT_EQ(oszlopok(sor(t, "SZJA alap kedvezmény levonásával")),
              (std::vector<std::string>{"SZJA alap kedvezmény levonásával", "1 Ft."}));
    EXPECT_EQ(oszlopok(sor(t, "Dolgozó neve")), (std::vector<std::string>{"Dolgozó neve", "Kovács Anna"}));
}

TEST(PageEngine, PdfPagesAreExactlyA4EitherWay) {
    BER_POPPLER_KELL();
    TempDir dir;
    for (bool fekvo : {false, true}) {
        const fs::path p = dir / (fekvo ? "l.pdf" : "p.pdf");
        PdfVaszon v(p, "Bérkarton nyomtatás", fekvo);
        EXPECT_EQ(v.W(), fekvo ? 842 : 595);
        v.betu(kArial, 10, false);
        v.szoveg(v.W() / 2, v.H() / 2, "őŐűŰ", Igazitas::Kozep);
        v.uj_oldal();
        v.szoveg(10, 10, "második");
        ASSERT_TRUE(v.befejez());
        const std::string info = pdfinfo(p);
        EXPECT_NE(info.find(fekvo ? "Page size:       842 x 595 pts" : "Page size:       595 x 842 pts"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos);
        EXPECT_NE(pdf_szoveg(p, 1, 1).find("őŐűŰ"), std::string::npos);
    }
    // An unwritable file is an error of its own kind, not a crash.
    EXPECT_THROW(PdfVaszon(dir / "nincs" / "x.pdf", "x"), VaszonHiba);
}

TEST(PageEngine, ADocumentCutIntoPartsGivesEachItsOwnPagesComplete) {
    BER_POPPLER_KELL();
    TempDir dir;
    // Three statements of 1, 2 and 1 pages, drawn as one document; the logo
    // picture is shared by every page.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const fs::path egyben = dir / "egyben.pdf";
    {
        PdfVaszon v(egyben, "Bér-bérjegyzék");
        v.szoveg(10, 10, "első árvíztűrő");
        v.kep(logo, 300, 10, 40, 20);
        for (const char* t : {"második A", "második B", "harmadik"}) {
            v.uj_oldal();
            v.betu(kCourierNew, 9, std::string(t) == "második B");
            v.szoveg(10, 10, t);
            v.kep(logo, 300, 10, 40, 20);
        }
        ASSERT_TRUE(v.befejez());
    }
    const std::string pdf = store::read_file(egyben);
    std::vector<std::string> reszek(3);
    ASSERT_TRUE(pdf_darabolas(pdf, {1, 2, 1}, [&](std::size_t i, std::string&& r) { reszek.at(i) = std::move(r); }));
    const std::vector<std::pair<std::string, std::string>> vart = {
        {"1", "első árvíztűrő"}, {"2", "második A\fmásodik B"}, {"1", "harmadik"}};
    for (std::size_t i = 0; i < reszek.size(); ++i) {
        const fs::path p = dir / ("resz" + std::to_string(i) + ".pdf");
        std::ofstream(p, std::ios::binary) << reszek[i];
        const std::string info = pdfinfo(p);
        EXPECT_EQ(info.find("Error"), std::string::npos) << info;  // read without repairs
        EXPECT_NE(info.find("Pages:           " + vart[i].first + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           Bér-bérjegyzék"), std::string::npos) << info;
        std::string szoveg = pdf_szoveg(p);
        szoveg.erase(std::remove(szoveg.begin(), szoveg.end(), '\n'), szoveg.end());
        szoveg.erase(0, szoveg.find_first_not_of(' '));
        EXPECT_EQ(szoveg.substr(0, vart[i].second.size()), vart[i].second) << i;
        for (const auto& sor : sorok(pdffonts(p)))
            if (sor.find("TrueType") != std::string::npos) {
                EXPECT_NE(sor.find(" yes "), std::string::npos) << sor;
            }
        EXPECT_NE(parancs_kimenet("pdfimages -list " + idezve(p) + " 2>&1").find("image"), std::string::npos);
    }
    // Parts that do not add up to the pages, or what is not such a
    // document, are refused before any part is handed over.
    int atadva = 0;
    const auto szamol = [&](std::size_t, std::string&&) { ++atadva; };
    EXPECT_FALSE(pdf_darabolas(pdf, {1, 2}, szamol));
    EXPECT_FALSE(pdf_darabolas(pdf, {1, 2, 2}, szamol));
    EXPECT_FALSE(pdf_darabolas(pdf.substr(0, pdf.size() / 2), {1, 2, 1}, szamol));
    EXPECT_FALSE(pdf_darabolas("%PDF-1.4\nnot really\n", {1}, szamol));
    EXPECT_EQ(atadva, 0);
}

TEST(ReportFiles, TemporaryNamesAndCleanup) {
    TempDir dir;
    const std::regex minta("_[1-9][0-9]{0,7}\\.pdf|_0\\.pdf");
    std::set<std::string> nevek;
    for (int i = 0; i < 50; ++i) {
        const auto p = tmpfilenev(dir.path());
        EXPECT_EQ(p.parent_path(), dir.path());
        EXPECT_TRUE(std::regex_match(p.filename().string(), minta)) << p;
        EXPECT_FALSE(fs::exists(p));
        std::ofstream(p) << "x";
        nevek.insert(p.filename().string());
    }
    EXPECT_EQ(nevek.size(), 50u);
    for (const char* n : {"BER.TMP", "a.tmp", "ber1.ini", "doku.pdf"}) std::ofstream(dir / n) << "x";
    EXPECT_EQ(deletetmp(dir.path()), 51);
    EXPECT_TRUE(fs::exists(dir / "BER.TMP"));
    EXPECT_TRUE(fs::exists(dir / "ber1.ini"));
    EXPECT_TRUE(fs::exists(dir / "doku.pdf"));
    EXPECT_EQ(deletetmp(dir.path(), false), 1);  // the start-up clean-up spares nothing
}

unsigned jogok(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

// Previews carry personal data: they go into a folder of the run, the
// user's alone, and leave with it; what a run that died left is removed by
// the next, what a running one holds is not.
TEST(ReportFiles, PreviewsLiveInTheRunsPrivateFolderAndGoWithIt) {
    TempDir dir;
    const fs::path alap = dir / "ber";
    fs::path mappa, pdf;
    {
        PrivatMappa m(alap);
        pdf = m.uj_pdf();
        mappa = m.mappa();
        EXPECT_EQ(mappa.parent_path(), alap);
        EXPECT_EQ(pdf.parent_path(), mappa);
        EXPECT_TRUE(std::regex_match(pdf.filename().string(), std::regex("_[0-9]{1,8}\\.pdf")));
        EXPECT_EQ(jogok(alap), 0700u);
        EXPECT_EQ(jogok(mappa), 0700u);
        EXPECT_EQ(jogok(pdf), 0600u);
        // The printout written over the reserved name keeps it private.
        RecordingMessenger msg;
        ASSERT_TRUE(pdf_irasa(pdf, "Bérjegyzék", false, msg, [](Vaszon& v) {
            v.betu(kArial, 10, false);
            v.szoveg(10, 10, "Kovács Anna");
        }));
        EXPECT_GT(fs::file_size(pdf), 0u);
        EXPECT_EQ(jogok(pdf), 0600u);
        EXPECT_NE(m.uj_pdf(), pdf);

        // A run that died (its folder locked by nobody) and one that runs.
        const pid_t gyerek = ::fork();
        if (gyerek == 0) {
            PrivatMappa halott(alap);
            halott.uj_pdf();
            ::_exit(0);  // no clean-up: as a crash
        }
        int st = 0;
        ASSERT_EQ(::waitpid(gyerek, &st, 0), gyerek);
        PrivatMappa masik(alap);
        const fs::path masik_pdf = masik.uj_pdf();
        std::size_t futasok = 0;
        for (const auto& e : fs::directory_iterator(alap)) futasok += e.is_directory();
        EXPECT_EQ(futasok, 3u);
        EXPECT_EQ(m.regiek_torlese(), 1);
        EXPECT_TRUE(fs::exists(pdf));
        EXPECT_TRUE(fs::exists(masik_pdf));
        futasok = 0;
        for (const auto& e : fs::directory_iterator(alap)) futasok += e.is_directory();
        EXPECT_EQ(futasok, 2u);
    }
    EXPECT_FALSE(fs::exists(mappa));  // the run ended
    EXPECT_TRUE(fs::is_empty(alap));

    // A base folder others can read is narrowed; one that is a link to
    // elsewhere is refused.
    fs::permissions(alap, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    {
        PrivatMappa m(alap);
        m.uj_pdf();
        EXPECT_EQ(jogok(alap), 0700u);
    }
    fs::create_directory(dir / "mashol");
    fs::create_directory_symlink(dir / "mashol", dir / "link");
    PrivatMappa link(dir / "link");
    EXPECT_THROW(link.uj_pdf(), store::IoError);
    EXPECT_TRUE(fs::is_empty(dir / "mashol"));
}

TEST(ReportFiles, PrivateFolderIsUnderTheRuntimeOrTheCacheDirectory) {
    struct Kornyezet {
        const char* runtime;
        const char* cache;
        const char* home;
        fs::path vart;
    };
    const char* eredeti[3] = {std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")};
    const std::string mentett[3] = {eredeti[0] ? eredeti[0] : "", eredeti[1] ? eredeti[1] : "",
                                    eredeti[2] ? eredeti[2] : ""};
    const char* nevek[3] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    for (const Kornyezet& k : std::vector<Kornyezet>{{"/run/user/1000", "/c", "/h", "/run/user/1000/ber"},
                                                     {nullptr, "/c", "/h", "/c/ber"},
                                                     {"", "relativ", "/h", "/h/.cache/ber"},
                                                     {nullptr, nullptr, "/h", "/h/.cache/ber"}}) {
        const char* ertek[3] = {k.runtime, k.cache, k.home};
        for (int i = 0; i < 3; ++i)
            ertek[i] ? ::setenv(nevek[i], ertek[i], 1) : ::unsetenv(nevek[i]);
        EXPECT_EQ(privat_alap(), k.vart);
    }
    for (int i = 0; i < 3; ++i) eredeti[i] ? ::setenv(nevek[i], mentett[i].c_str(), 1) : ::unsetenv(nevek[i]);
}

TEST(ReportFiles, PrinterChoiceIsStoredAndRestored) {
    TempDir work, ceg;
    const fs::path ceg_ini = ceg / "ber1.ini";
    const std::vector<std::string> telepitett = {"Irodai_HP", "PDF", "Egy nagyon hosszú nevű nyomtató a folyosón"};
    EXPECT_EQ(nyomi_betolt(work.path(), telepitett), "");  // no file: the default printer

    nyomi_setup(work.path(), ceg_ini, "Irodai_HP");
    EXPECT_EQ(nyomi_betolt(work.path(), telepitett), "Irodai_HP");
    EXPECT_EQ(shell::IniFile(ceg_ini).ini_beolvas("[BEALLITASOK]", "nyomtató"), "Irodai_HP");
    EXPECT_EQ(nyomi_betolt(work.path(), {"PDF"}), "");  // no longer installed

    // Changing it replaces the line; a cancelled dialog stores an empty name.
    nyomi_setup(work.path(), ceg_ini, "PDF");
    EXPECT_EQ(elofordul(parancs_kimenet("cat " + idezve(work / "ber1.ini")), "nyomtat"), 1);
    EXPECT_EQ(nyomi_betolt(work.path(), telepitett), "PDF");
    nyomi_setup(work.path(), {}, "");
    EXPECT_EQ(nyomi_betolt(work.path(), telepitett), "");

    // A name longer than 30 characters is never restored.
    nyomi_setup(work.path(), {}, telepitett[2]);
    EXPECT_EQ(nyomi_betolt(work.path(), telepitett), "");
}

}  // namespace
}  // namespace ber::test
