// The wage card and the annual summary: the row each stored line falls
// into, the year gathered from the stored months, the bands' sums, and the
// drawing read back from the PDF.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <functional>

#include "common/text.hpp"
#include "payroll/payroll_fixture.hpp"
#include "reports/ido_listak.hpp"
#include "reports/karton.hpp"
#include "reports/kifizetes.hpp"
#include "reports/kifizetes_rajz.hpp"
#include "reports/pdf_tools.hpp"
#include "store/catalogue.hpp"

namespace ber::test {
namespace {

using reports::Karton;
using reports::KartonSor;

// A month file with one line per case, to read them back as stored lines.
TEST(Karton, TheRowEachStoredLineFallsInto) {
    struct Eset {
        const char* megnevezes;
        const char* tbkod;
        const char* kulcs;
    };
    const Eset esetek[] = {
        {"Idöbér", "", "Idöbér"},
        {"Utalás 11737007-20345671-00000000", "", "Utalás"},
        {"Szabadság /23-27/", "2327-3", "Szabadság"},
        {"Táppénz /1-5/", "", "Táppénz"},
        {"Betegszabadság /30-31/", "303111", "Betegszabadság"},
        {"Évi/kivett szabadság:28(0)/5", "", "---"},
        {"Egy nagyon hosszú tétel neve, ami harminc fölött", "", "Egy nagyon hosszú tétel neve, "},
        {"Prémium/jutalom", "", "Prémium/jutalom"},  // no absence: the "/" stays
    };
    TempDir d;
    store::DataDir dir(d.path());
    auto& t = dir.create_table("ber2601p.dbf", store::template_image(store::TableId::BerHonap));
    for (const auto& e : esetek) {
        const auto r = t.append();
        t.set_text(r, "megnevezes", e.megnevezes);
        t.set_text(r, "tbkod", e.tbkod);
    }
    for (std::size_t i = 0; i < std::size(esetek); ++i)
        EXPECT_EQ(reports::karton_kulcs(payroll::TaroltSor(t, static_cast<std::uint32_t>(i))), esetek[i].kulcs)
            << esetek[i].megnevezes;
}

// Two months of one employee and one of another: each card has its own
// months; two sick-leave periods of a month share one row; the annual
// summary is the two cards together.
TEST(Karton, CardsAndTheAnnualSummaryFromTheStoredYear) {
    Ceg c;
    const auto a = c.dolgozo(Ceg::havi("8000000008", 400000));
    auto bd = Ceg::havi("8000000016", 300000);
    bd.belepes = Date{2026, 2, 1};
    const auto b = c.dolgozo(bd);
    c.tarol(a, 1);
    c.tarol(a, 2, [](payroll::Szamfejtes& s) {
        s.kieso_ido(payroll::KiesoBevitel{"11 - Táppénz", 3, 4, {}, {}});
        s.kieso_ido(payroll::KiesoBevitel{"11 - Táppénz", 16, 17, {}, {}});
    });
    c.tarol(b, 2);

    const auto kartonok = reports::berkartonok(c.ctx, {"8000000008", "8000000016", "8000000040"});
    const Karton& ka = kartonok.at("8000000008");
    const Karton& kb = kartonok.at("8000000016");
    EXPECT_TRUE(kartonok.at("8000000040").sorok.empty());
    // The statistical wage of each month as stored: February's is its time
    // pay and its sick leave (70 %).
    const KartonSor* stat = ka.sor("Statisztikai bér");
    ASSERT_TRUE(stat && ka.sor("Idöbér") && ka.sor("Betegszabadság"));
    EXPECT_EQ(stat->ertek[0], 400000);
    EXPECT_EQ(stat->ertek[1], ka.sor("Idöbér")->ertek[1] + ka.sor("Betegszabadság")->ertek[1]);
    EXPECT_LT(stat->ertek[1], 400000);
    EXPECT_EQ(stat->ertek[2], 0);
    EXPECT_EQ(kb.sor("Statisztikai bér")->ertek[0], 0);
    EXPECT_EQ(kb.sor("Statisztikai bér")->ertek[1], 300000);
    // Both sick-leave periods in one row; no row for the holiday line.
    int beteg = 0;
    for (const auto& s : ka.sorok) {
        if (s.cimke.starts_with("Betegszabadság")) ++beteg;
        EXPECT_NE(s.cimke.rfind("Évi/kivett", 0), 0u) << s.cimke;
    }
    EXPECT_EQ(beteg, 1);
    EXPECT_GT(ka.sor("Betegszabadság")->ertek[1], 0);

    const Karton ev = reports::eves_osszesito(c.ctx);
    for (const auto& s : ev.sorok) {
        for (std::size_t m = 0; m < 12; ++m) {
            double vart = 0;
            for (const Karton* k : {&ka, &kb})
                if (const auto* x = k->sor(s.cimke)) vart += x->ertek[m];
            EXPECT_EQ(s.ertek[m], vart) << s.cimke << " " << m + 1;
        }
    }
}

// The bands: an allowance of 4 000 lowers the social contribution tax to
// pay; the net pay transferred is none of the deductions; the contributions
// are the lines named so.
TEST(Karton, TheBandsSums) {
    Karton k;
    const std::string levon = "00000001000";
    k.hozzaad("Szociális hoz. adó", 0, 52000, "");
    k.hozzaad("Szoc.hoz.adó kedv.", 0, 4000, "");
    k.hozzaad("SZJA levonás", 0, 60000, levon);
    k.hozzaad("TB járulék", 0, 74000, levon);
    k.hozzaad("TB járulék kedv.", 0, -10000, levon);
    k.hozzaad("Letiltás", 0, 30000, "0000000100000000000000");
    k.hozzaad("Utalás", 0, 236000, "000000010000");
    k.hozzaad("Váll. TB járulék", 0, 1000, "");
    const auto o = reports::karton_osszegek(k);
    EXPECT_EQ(o.fizetendo_szocho[0], 48000);
    EXPECT_EQ(o.tb[0], 64000);
    EXPECT_EQ(o.levonasok[0], 60000 + 74000 - 10000 + 30000);
    EXPECT_EQ(o.jarulekok[0], 74000 - 10000 + 1000);
    EXPECT_EQ(o.levonasok[1], 0);
}

// The wage card as printed: the title, the person block and the rows with
// their totals, read back from the PDF.
TEST(Karton, TheWageCardAsPrinted) {
    Ceg c;
    auto d = Ceg::havi("8000000008", 400000);
    d.nev = {"Kártya", "Kata", ""};
    d.tajszam = "123456788";
    const auto a = c.dolgozo(d);
    c.tarol(a, 1);
    c.tarol(a, 2);
    TempDir t;
    const auto pdf = t / "karton.pdf";
    RecordingMessenger msg;
    reports::GuiAlkalmazas gui;
    ASSERT_TRUE(reports::berkartonok_pdf(c.ctx, {"8000000008"}, pdf, msg));
    const std::string szoveg = pdf_szoveg(pdf);
    EXPECT_NE(szoveg.find("2026. ÉVI BÉRKARTON"), std::string::npos);
    EXPECT_NE(szoveg.find("Kártya Kata"), std::string::npos);
    EXPECT_NE(szoveg.find("123456788"), std::string::npos);
    // Statistical wage: January and February 400 000, 800 000 in all.
    bool talalt = false;
    for (std::size_t p = 0; (p = szoveg.find("Statisztikai bér", p)) != std::string::npos; ++p) {
        const std::string sor = szoveg.substr(p, szoveg.find('\n', p) - p);
        if (sor.find("800 000") != std::string::npos && sor.find("400 000") != std::string::npos) talalt = true;
    }
    EXPECT_TRUE(talalt) << szoveg;
    EXPECT_NE(szoveg.find("Levonások összesen"), std::string::npos);
    EXPECT_NE(szoveg.find("Járulékok összesen"), std::string::npos);
}

}  // namespace
}  // namespace ber::test

namespace ber::test {
namespace {

// April (30 days), two sites in the order first met. At "Iroda": a full
// month (1.0) and one employed from the 11th to the 30th (20 / 30, shown
// 0.7); at "Raktár": a full month less child-care leave (code 22) on the
// 1st to the 15th (1 - 0.5). The time-pay hours go to "Ledolgozott óra",
// the amounts to the site's column.
TEST(HaviOsszesito, SiteColumnsHoursAndHeadcount) {
    Ceg c;
    auto egy = Ceg::havi("8000000008", 300000);
    egy.telephely = "Iroda";
    egy.belepes = Date{2026, 4, 1};
    auto ket = Ceg::havi("8000000016", 300000);
    ket.telephely = "Raktár";
    ket.belepes = Date{2026, 4, 1};
    auto har = Ceg::havi("8000000024", 300000);
    har.telephely = "Iroda";
    har.belepes = Date{2026, 4, 11};
    c.tarol(c.dolgozo(egy), 4);
    c.tarol(c.dolgozo(ket), 4, [](payroll::Szamfejtes& s) {
        s.kieso_ido(payroll::KiesoBevitel{"22 - Gyermekgonozási díj", 1, 15, {}, {}});
    });
    c.tarol(c.dolgozo(har), 4);
    EXPECT_FALSE(reports::havi_osszesito_karton(c.ctx, 5));

    const auto h = *reports::havi_osszesito_karton(c.ctx, 4);
    EXPECT_EQ(h.telephelyek, (std::vector<std::string>{"Iroda", "Raktár"}));
    const auto* rehab = h.karton.sor(reports::kRehabAtlag);
    ASSERT_TRUE(rehab);
    EXPECT_DOUBLE_EQ(rehab->ertek[0], 1.7);
    EXPECT_DOUBLE_EQ(rehab->ertek[1], 0.5);
    EXPECT_EQ(&h.karton.sorok.back(), rehab);  // last

    // Each column is its site's stored lines.
    auto& t = c.dir().table("ber2604p.dbf");
    std::array<double, 2> ido{}, orak{};
    for (const auto& b : payroll::blokkok(t)) {
        const auto sorok = payroll::blokk_sorai(t, b);
        const std::size_t o = trim(sorok[2].megnevezes()) == "Iroda" ? 0 : 1;
        orak[o] += sorok[5].orak();
        for (const auto& s : sorok)
            if (s.cimke(contract::kIdober)) ido[o] += static_cast<double>(s.osszeg());
    }
    EXPECT_EQ(h.karton.sor("Idöbér")->ertek[0], ido[0]);
    EXPECT_EQ(h.karton.sor("Idöbér")->ertek[1], ido[1]);
    EXPECT_EQ(h.karton.sor("Ledolgozott óra")->ertek[0], orak[0]);
    EXPECT_EQ(h.karton.sor("Ledolgozott óra")->ertek[1], orak[1]);
    EXPECT_GT(orak[0], 0);

    TempDir d;
    RecordingMessenger msg;
    reports::GuiAlkalmazas gui;
    ASSERT_TRUE(reports::havi_osszesito_pdf(c.ctx, 4, d / "havi.pdf", msg));
    const std::string szoveg = pdf_szoveg(d / "havi.pdf");
    EXPECT_NE(szoveg.find("2026 Április. HAVI BÉR ÖSSZESÍTŐ"), std::string::npos) << szoveg;
    EXPECT_NE(szoveg.find("Raktár"), std::string::npos);
    bool rehab_sor = false;
    for (const auto& l : sorok(szoveg))
        if (l.find("Rehab. stat. átlag") != std::string::npos)
            rehab_sor = oszlopok(l) == std::vector<std::string>{"Rehab. stat. átlag", "1.7", "0.5", "2.20"};
    EXPECT_TRUE(rehab_sor) << szoveg;
}

}  // namespace
}  // namespace ber::test

namespace ber::test {
namespace {

// Every pay-out and summary printout sent to a printer: a paged device at a
// printer's resolution stands in for it (one job each). The printout comes
// out whole, with its title and figures, on the page it is meant for, even
// after a device left in the other orientation.
TEST(Printouts, EachOnAPrinterAsOneJob) {
    BER_POPPLER_KELL();
    Ceg c;
    auto d = Ceg::havi("8000000008", 300000);
    d.telephely = "Raktár";
    const auto a = c.dolgozo(d);
    for (int m = 1; m <= 3; ++m) c.tarol(a, m);
    reports::GuiAlkalmazas gui;
    TempDir t;
    const auto pdf = t / "nyomtato.pdf";
    using reports::Csoportositas;
    using Nyomtat = std::function<bool(const reports::NyomtatoGyar&, Messenger&)>;
    const std::string nev = "Irodai";
    const struct {
        const char* cim;
        bool fekvo;
        const char* szam;  // a figure of the employee's month or year
        Nyomtat nyomtat;
    } esetek[] = {
        {"Fizetési jegyzék", false, "199 500",
         [&](auto& g, auto& m) { return reports::fizetesi_jegyzek_nyomtatas(c.ctx, 1, g, nev, m); }},
        {"Címletezési lista", false, "199 500",
         [&](auto& g, auto& m) { return reports::cimletezo_nyomtatas(c.ctx, 1, g, nev, m); }},
        {"Utalások listája", false, "10032000-06055819",
         [&](auto& g, auto& m) { return reports::utalasok_nyomtatas(c.ctx, 3, reports::utalas_csoportok(reports::utalasok(c.ctx, 3)), g, nev, m); }},
        {"2026. ÉVI BÉRKARTON", true, "900 000",
         [&](auto& g, auto& m) { return reports::berkartonok_nyomtatas(c.ctx, {"8000000008"}, g, nev, m); }},
        {"2026. ÉVI BÉR ÖSSZESÍTŐ", true, "900 000",
         [&](auto& g, auto& m) { return reports::eves_osszesito_nyomtatas(c.ctx, g, nev, m); }},
        {"HAVI BÉR ÖSSZESÍTŐ", true, "300 000",
         [&](auto& g, auto& m) { return reports::havi_osszesito_nyomtatas(c.ctx, 3, g, nev, m); }},
        {"Idő adatok listája", false, "Március",
         [&](auto& g, auto& m) { return reports::ido_adatok_nyomtatas(c.ctx, false, Csoportositas::Datum, g, nev, m); }},
        {"ÉVI IDŐ ADATOK ÖSSZESÍTŐ", true, "Összesen",
         [&](auto& g, auto& m) { return reports::ido_adatok_nyomtatas(c.ctx, true, Csoportositas::Datum, g, nev, m); }},
        {"Kieső napok listája", false, "Dátum",
         [&](auto& g, auto& m) {
             return reports::kieso_napok_nyomtatas(c.ctx, std::nullopt, Csoportositas::Datum, g, nev, m);
         }},
    };
    for (const auto& e : esetek) {
        std::filesystem::remove(pdf);
        int munkak = 0;
        const reports::NyomtatoGyar nyomtato = [&]() -> std::unique_ptr<QPagedPaintDevice> {
            ++munkak;
            auto dev = std::make_unique<QPdfWriter>(QString::fromStdString(pdf.string()));
            dev->setResolution(600);
            dev->setPageSize(QPageSize(QPageSize::A4));
            dev->setPageOrientation(e.fekvo ? QPageLayout::Portrait : QPageLayout::Landscape);
            return dev;
        };
        RecordingMessenger msg;
        EXPECT_TRUE(e.nyomtat(nyomtato, msg)) << e.cim;
        EXPECT_EQ(munkak, 1) << e.cim;
        EXPECT_TRUE(msg.log().empty()) << e.cim;
        const std::string szoveg = pdf_szoveg(pdf);
        EXPECT_NE(szoveg.find(e.cim), std::string::npos) << szoveg;
        EXPECT_NE(szoveg.find(e.szam), std::string::npos) << e.cim << "\n" << szoveg;
        EXPECT_NE(pdfinfo(pdf).find(e.fekvo ? "842 x 595 pts" : "595 x 842 pts"), std::string::npos) << e.cim;
    }
}

}  // namespace
}  // namespace ber::test
