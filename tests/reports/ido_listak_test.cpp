// Time data and lost days from months stored by the payroll: which lines
// are listed, the absence kinds and periods, the orderings and the list as
// printed.
#include <gtest/gtest.h>

#include "payroll/payroll_fixture.hpp"
#include "reports/ido_listak.hpp"
#include "reports/pdf_tools.hpp"

namespace ber::test {
namespace {

using reports::Csoportositas;
using reports::IdoSor;

TEST(IdoListak, CaptionsWithoutTheirPeriod) {
    const std::pair<const char*, const char*> esetek[] = {
        {"Szabadság /23-27/", "Szabadság"},        {"Betegszabadság /3-4/", "Betegszabadság"},
        {"Szabadság (APA) /1-5/", "Szabadság"},    {"Idöbér", "Idöbér"},
        {"Prémium/jutalom", "Prémium/jutalom"},    {"Táppénz /1-/", "Táppénz"},
    };
    for (const auto& [be, ki] : esetek) EXPECT_EQ(reports::idoszak_nelkul(be), ki) << be;
}

// Zala: a holiday in January (code -3) and sick leave in February (11,
// its first days "Betegszabadság"); Aba: unpaid leave (71) in February.
struct Ev : Ceg {
    Ev() {
        auto z = Ceg::havi("8000000008", 400000);
        z.nev = {"Zala", "Zoltán", ""};
        auto a = Ceg::havi("8000000016", 300000);
        a.nev = {"Aba", "Ágnes", ""};
        const auto rz = dolgozo(z), ra = dolgozo(a);
        tarol(rz, 1, [](payroll::Szamfejtes& s) { s.kieso_ido({"-3 - Szabadság", 12, 16, {}, {}}); });
        tarol(ra, 1);
        tarol(rz, 2, [](payroll::Szamfejtes& s) { s.kieso_ido({"11 - Táppénz", 9, 10, {}, {}}); });
        tarol(ra, 2, [](payroll::Szamfejtes& s) { s.kieso_ido({"71 - Fizetésnélküli szabadság", 23, 24, {}, {}}); });
    }
};

TEST(IdoListak, LostDaysOfEveryoneOrOne) {
    Ev c;
    auto k = reports::kieso_napok(c.ctx, std::nullopt);
    const std::vector<IdoSor> vart = {
        {1, "12-16", "Szabadság", 5, 0, "Zala Zoltán"},
        {2, "9-10", "Betegszabadság", 2, 0, "Zala Zoltán"},
        {2, "23-24", "Fizetésnélküli szabadság", 2, 0, "Aba Ágnes"},
    };
    EXPECT_EQ(k, vart);
    EXPECT_EQ(reports::kieso_napok(c.ctx, "8000000016"), std::vector<IdoSor>{vart[2]});

    reports::ido_rendezes(k, Csoportositas::Dolgozo, true);
    EXPECT_EQ(k, (std::vector<IdoSor>{vart[2], vart[0], vart[1]}));
    reports::ido_rendezes(k, Csoportositas::Tipus, true);
    EXPECT_EQ(k.front().tipus, "Betegszabadság");
    EXPECT_EQ(k.back().tipus, "Szabadság");
}

// The time data: every payslip line with hours or days; in a month the
// hours order as numbers (16 before 144, which text order would turn).
TEST(IdoListak, TimeDataAndItsOrder) {
    Ev c;
    auto t = reports::ido_adatok(c.ctx);
    ASSERT_FALSE(t.empty());
    for (const auto& s : t) {
        EXPECT_TRUE(s.napok != 0 || s.orak != 0) << s.tipus;
        EXPECT_EQ(s.tipus.find('/'), std::string::npos) << s.tipus;
    }
    reports::ido_rendezes(t, Csoportositas::Datum, false);
    for (std::size_t i = 1; i < t.size(); ++i) {
        EXPECT_LE(t[i - 1].honap, t[i].honap);
        if (t[i - 1].honap == t[i].honap) {
            EXPECT_LE(t[i - 1].orak, t[i].orak);
        }
    }
    // The year's hours by caption: January's time pay of both.
    const auto ev = reports::ido_eves(c.ctx);
    double jan = 0;
    for (const auto& s : t)
        if (s.honap == 1 && s.tipus == "Idöbér") jan += s.orak;
    ASSERT_TRUE(ev.sor("Idöbér"));
    EXPECT_EQ(ev.sor("Idöbér")->ertek[0], jan);
    EXPECT_GT(jan, 0);
}

TEST(IdoListak, LostDaysAsPrintedWithSubtotals) {
    Ev c;
    TempDir d;
    RecordingMessenger msg;
    reports::GuiAlkalmazas gui;
    ASSERT_TRUE(reports::kieso_napok_pdf(c.ctx, std::nullopt, Csoportositas::Dolgozo, d / "k.pdf", msg));
    std::vector<std::vector<std::string>> reszek;
    for (const auto& l : sorok(pdf_szoveg(d / "k.pdf")))
        if (l.find("összesen :") != std::string::npos) reszek.push_back(oszlopok(l));
    EXPECT_EQ(reszek, (std::vector<std::vector<std::string>>{{"Aba Ágnes összesen :", "2 nap"},
                                                            {"Zala Zoltán összesen :", "7 nap"}}));
}

}  // namespace
}  // namespace ber::test
