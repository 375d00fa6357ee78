// "Számítás" of the leaving certificates from months stored by the real
// payroll: every computed box of a leaver worked out from the stored lines,
// a leaver of the next year read from both years' month files, lines that
// move the figures, and what is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "certificates/szamitas.hpp"
#include "common/text.hpp"
#include "payroll/payroll_fixture.hpp"
#include "payroll/tarolt.hpp"

namespace ber::certificates {
namespace {

using test::Ceg;
namespace k = kulcs;
namespace cella = payroll::cella;

// Cell `c` of the sheet's line `szoveg` as a number.
double ertek(const payroll::HaviLap& lap, const std::string& szoveg, int c) {
    const int r = test::sor_index(lap, szoveg);
    if (r < 0) throw std::runtime_error("nincs ilyen sor: " + szoveg);
    return lap.num(r, c);
}
// The days of the sheet's lines beginning with `eleje` (absence lines carry
// their period: "Betegszabadság /3-4/").
double napok(const payroll::HaviLap& lap, const std::string& eleje) {
    double n = 0;
    for (int r = 1; r <= lap.sorok(); ++r)
        if (starts_with(lap.cell(r, cella::Szoveg), eleje)) n += lap.num(r, cella::Napok);
    return n;
}

std::string fajl_tartalom(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every message, for a failing check's report.
std::string uzenetek(const RecordingMessenger& m) {
    std::string s;
    for (const auto& t : m.texts()) s += t + " | ";
    return s;
}

void kilepes(Ceg& c, std::size_t rec, const Date& d) {
    c.dir().table(employees::kSzemelyFile).set_date(rec, "kilepes", d);
    c.dir().commit();
}

// A leaver on 30 April 2026 with sick leave in February, family leave in
// March and paternity leave in April; the same person's second relationship
// and another employee are stored in the same months and must not count.
TEST(Szamitas, EveryComputedBoxOfALeaverInTheTaxYear) {
    Ceg c;
    auto da = Ceg::havi("8000000008", 400000);
    da.kilepes = Date{2026, 4, 30};
    da.feor = "4112";
    const auto a = c.dolgozo(da);
    auto da2 = Ceg::havi("8000000008", 200000);  // the second relationship
    const auto a2 = c.dolgozo(da2);
    const auto b = c.dolgozo(Ceg::havi("8000000016", 300000));

    std::vector<payroll::HaviLap> lap;
    for (int m = 1; m <= 4; ++m) {
        lap.push_back(c.tarol(a, m, Ceg::Muveletek([m](payroll::Szamfejtes& s) {
            if (m == 2) s.kieso_ido(payroll::KiesoBevitel{"11 - Táppénz", 3, 4, {}, {}});
            if (m == 3) s.kieso_ido(payroll::KiesoBevitel{"-6 - Szabadság (10%)", 9, 10, {}, {}});
            if (m == 4) {
                s.kieso_ido(payroll::KiesoBevitel{"-5 - Szabadság (40%)", 14, 15, {}, {}});
                s.kieso_ido(payroll::KiesoBevitel{"-3 - Szabadság (APA)", 21, 22, {}, {}});
            }
        })));
        c.tarol(a2, m);
        c.tarol(b, m);
    }
    // A whole month of 400 000 without allowances, by hand: TB 18.5 %,
    // income tax 15 %, social contribution tax 13 %.
    EXPECT_EQ(ertek(lap[0], "Statisztikai bér", cella::Alap), 400000);
    EXPECT_EQ(ertek(lap[0], "TB járulék", cella::Osszeg), 74000);
    EXPECT_EQ(ertek(lap[0], "TB járulék", cella::Alap), 400000);
    EXPECT_EQ(ertek(lap[0], "SZJA levonás", cella::Osszeg), 60000);
    EXPECT_EQ(ertek(lap[0], "Szociális hoz. adó", cella::Osszeg), 52000);
    EXPECT_EQ(napok(lap[1], "Betegszabadság"), 2);
    EXPECT_EQ(napok(lap[2], "Szabadság (10%)"), 2);
    EXPECT_EQ(napok(lap[3], "Szabadság (40%)") + napok(lap[3], "Szabadság (APA)"), 4);

    double stat = 0, tb = 0, szja = 0, szocho = 0, tb_alap_jan_mar = 0;
    for (int i = 0; i < 4; ++i) {
        stat += ertek(lap[i], "Statisztikai bér", cella::Alap);
        tb += ertek(lap[i], "TB járulék", cella::Osszeg);
        szja += ertek(lap[i], "SZJA levonás", cella::Osszeg);
        szocho += ertek(lap[i], "Szociális hoz. adó", cella::Osszeg);
        if (i < 3) tb_alap_jan_mar += ertek(lap[i], "TB járulék", cella::Alap);
    }
    // The sick leave (70 %) lowers February's figures below a whole month's.
    EXPECT_LT(stat, 4 * 400000);

    Igazolas ig;
    ig.set(k::Fnsz1Oka, "Tanulmányok");  // typed: stays
    ig.set(k::LevontSzja, "123");         // computed: replaced
    const auto elotte = test::snapshot(c.ctx.adat_konyvtar);
    RecordingMessenger msg;
    szamitas(c.ctx, "8000000008", 1, Date{2026, 6, 1}, ig, msg);
    EXPECT_EQ(test::snapshot(c.ctx.adat_konyvtar), elotte);

    // The quarters before the second quarter of 2026: April 2025 to March
    // 2026, of which this directory holds 2026's months.
    EXPECT_EQ(ig.szoveg(k::NegyedevKezdete), "2025.04.01.");
    EXPECT_EQ(ig.egesz(k::NegyedevJarulekalap), tb_alap_jan_mar);
    EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "3.00");
    EXPECT_EQ(ig.szoveg(k::UtolsoMunkakor), "4112");

    EXPECT_EQ(ig.szoveg(k::JarulekKezdete), "2026.01.01.");
    EXPECT_EQ(ig.szoveg(k::JarulekVege), "2026.04.30.");
    EXPECT_EQ(ig.egesz(k::BiztositasiAlap), stat);
    EXPECT_EQ(ig.egesz(k::LevontTb), tb);
    EXPECT_EQ(ig.egesz(k::Szocho), szocho);
    EXPECT_EQ(ig.szoveg(k::EllatasKonyv), "0");
    EXPECT_EQ(ig.egesz(k::Betegszabadsag), 2);
    EXPECT_EQ(ig.egesz(k::CsaladiSzabadsag), 2);
    EXPECT_EQ(ig.egesz(k::ApasagiSzabadsag), 4);

    EXPECT_EQ(ig.szoveg(k::MunkaviszonyKezdete), "2026.01.01.");
    EXPECT_EQ(ig.szoveg(k::MunkaviszonyVege), "2026.04.30.");

    EXPECT_EQ(ig.egesz(k::Jovedelem), stat);
    EXPECT_EQ(ig.egesz(k::LevontSzja), szja);
    EXPECT_EQ(ig.szoveg(k::TavolletiDij), "0");
    EXPECT_EQ(ig.szoveg(k::CsaladiJarulekKedv), "0");
    EXPECT_EQ(ig.szoveg(k::JarulekosHonapok), "4");
    EXPECT_EQ(ig.szoveg(k::Fnsz1Oka), "Tanulmányok");

    // Only 2025 is missing, and said once.
    ASSERT_EQ(msg.log().size(), 1u) << uzenetek(msg);
    EXPECT_EQ(msg.log()[0].kind, RecordingMessenger::Entry::Warning);
    EXPECT_EQ(msg.log()[0].text, "A 2025. év bérszámfejtési adatai nincsenek meg ebben a cégkönyvtárban: " +
                                     c.ctx.adat_konyvtar.string() + " — a négy negyedév adatai hiányosak.");

    // The second relationship: its own months only.
    Igazolas ig2;
    RecordingMessenger msg2;
    szamitas(c.ctx, "8000000008", 2, Date{2026, 6, 1}, ig2, msg2);
    EXPECT_EQ(ig2.egesz(k::Jovedelem), 4 * 200000);
    EXPECT_EQ(ig2.egesz(k::LevontSzja), 4 * 30000);
}

// Entry on 16 November 2026 (a month of 30 days), exit in February 2027.
// The payroll stores one tax year, so the next year's months are made by
// storing December 2026 and copying its file to ber2701p.dbf and
// ber2702p.dbf in the same data directory: January and February 2027 then
// hold December's lines.
TEST(Szamitas, ALeaverOfTheNextYearReadsEachMonthFromItsOwnYear) {
    Ceg c;
    auto d = Ceg::havi("8000000024", 300000);
    d.belepes = Date{2026, 11, 16};
    const auto rec = c.dolgozo(d);
    const auto nov = c.tarol(rec, 11);
    const auto dec = c.tarol(rec, 12);
    EXPECT_EQ(ertek(dec, "Statisztikai bér", cella::Alap), 300000);
    EXPECT_EQ(ertek(dec, "TB járulék", cella::Osszeg), 55500);
    EXPECT_EQ(ertek(dec, "SZJA levonás", cella::Osszeg), 45000);
    EXPECT_EQ(ertek(dec, "Szociális hoz. adó", cella::Osszeg), 39000);
    EXPECT_LT(ertek(nov, "TB járulék", cella::Alap), 300000);
    const std::string decembere = fajl_tartalom(c.dir().resolve(payroll::honap_fajl(2026, 12)));
    c.dir().replace_file(payroll::honap_fajl(2027, 1), decembere);
    c.dir().replace_file(payroll::honap_fajl(2027, 2), decembere);
    c.dir().commit();
    kilepes(c, rec, Date{2027, 2, 20});

    const double nov_alap = ertek(nov, "TB járulék", cella::Alap), dec_alap = ertek(dec, "TB járulék", cella::Alap);
    {
        // The quarters of 2026; the year's figures from January and February 2027.
        Igazolas ig;
        RecordingMessenger msg;
        szamitas(c.ctx, "8000000024", 1, Date{2027, 3, 1}, ig, msg);
        EXPECT_TRUE(msg.log().empty()) << uzenetek(msg);
        EXPECT_EQ(ig.szoveg(k::NegyedevKezdete), "2026.01.01.");
        // November from the 16th: 15 of 30 days.
        EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "1.50");
        EXPECT_EQ(ig.egesz(k::NegyedevJarulekalap), nov_alap + dec_alap);
        EXPECT_EQ(ig.egesz(k::Jovedelem), 2 * 300000);
        EXPECT_EQ(ig.egesz(k::LevontTb), 2 * 55500);
        EXPECT_EQ(ig.egesz(k::LevontSzja), 2 * 45000);
        EXPECT_EQ(ig.egesz(k::Szocho), 2 * 39000);
        EXPECT_EQ(ig.egesz(k::JarulekosHonapok), 2);
        EXPECT_EQ(ig.szoveg(k::JarulekKezdete), "2027.01.01.");
        EXPECT_EQ(ig.szoveg(k::JarulekVege), "2027.02.20.");
        EXPECT_EQ(ig.szoveg(k::MunkaviszonyKezdete), "2026.11.16.");
    }
    {
        // Exit in May 2027: April 2026 to March 2027, across the year's end.
        kilepes(c, rec, Date{2027, 5, 10});
        Igazolas ig;
        RecordingMessenger msg;
        szamitas(c.ctx, "8000000024", 1, Date{2027, 6, 1}, ig, msg);
        EXPECT_TRUE(msg.log().empty()) << uzenetek(msg);
        EXPECT_EQ(ig.szoveg(k::NegyedevKezdete), "2026.04.01.");
        EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "3.50");
        EXPECT_EQ(ig.egesz(k::NegyedevJarulekalap), nov_alap + 3 * dec_alap);
    }

    // Without 2027's files the year is named; so is the person without a
    // stored month in it.
    c.dir().remove_file(payroll::honap_fajl(2027, 1));
    c.dir().remove_file(payroll::honap_fajl(2027, 2));
    c.dir().commit();
    const std::string hianyzik = "A 2027. év bérszámfejtési adatai nincsenek meg ebben a cégkönyvtárban: " +
                                 c.ctx.adat_konyvtar.string() + " — ";
    {
        Igazolas ig;
        RecordingMessenger msg;
        szamitas(c.ctx, "8000000024", 1, Date{2027, 6, 1}, ig, msg);
        // One message of as many lines as there are things missing.
        EXPECT_EQ(msg.texts(), (std::vector<std::string>{
                                   hianyzik + "a négy negyedév adatai és az év összegei hiányosak.\n"
                                   "Nincs tárolt havi bérszámfejtése: Teszt 0024 (8000000024) — a 2027. évben; az év "
                                   "összegei nullák."}));
        EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "1.50");
        EXPECT_EQ(ig.egesz(k::Jovedelem), 0);
        EXPECT_EQ(ig.egesz(k::JarulekosHonapok), 0);
    }
    {
        kilepes(c, rec, Date{2027, 2, 20});
        Igazolas ig;
        RecordingMessenger msg;
        szamitas(c.ctx, "8000000024", 1, Date{2027, 6, 1}, ig, msg);
        ASSERT_FALSE(msg.log().empty());
        EXPECT_TRUE(starts_with(msg.log()[0].text,
                                hianyzik + "az év összegei (járulékok, jövedelem, levont SZJA) hiányosak.\n"))
            << msg.log()[0].text;
        EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "1.50");
    }
}

// Lines added to stored blocks, each with the change it makes: the social
// contribution tax allowance lowers the tax whatever its sign, a tax line
// at an unknown rate is left out, the family contribution allowance lowers
// the contribution withheld but not its base, and a contribution line
// stored without a base gets one from its amount and rate.
TEST(Szamitas, StoredLinesThatMoveTheFigures) {
    Ceg c;
    const auto rec = c.dolgozo(Ceg::havi("8000000032", 400000));
    c.tarol(rec, 1);
    c.tarol(rec, 2);
    struct Sor {
        int honap;
        const char* megnevezes;
        double osszeg, alap, szazalek;
    };
    const Sor sorok[] = {
        {1, "Szoc.hoz.adó kedv.", 3000, 23077, 13},      // tax -3 000
        {2, "Szoc.hoz.adó kedv.", -3000, 23077, 13},     // tax -3 000
        {2, "Szociális hoz. adó", 9999, 64510, 15.5},    // not summed
        {2, "Szociális hoz. adó", 1750, 10000, 17.5},    // tax +1 750
        {1, "TB járulék kedv.", -5000, -33333, 18.5},    // TB -5 000, allowance 5 000, base unchanged
        {2, "TB járulék", 18500, 0, 18.5},               // TB +18 500, base +100 000
        {2, "TB járulék", 777, 0, 0},                    // no rate: neither
    };
    for (const auto& s : sorok) {
        auto& t = c.dir().table(payroll::honap_fajl(2026, s.honap));  // the employee's block is the last
        const auto r = t.append();
        t.set_text(r, "megnevezes", s.megnevezes);
        t.set_number(r, "osszeg", s.osszeg);
        t.set_number(r, "alap", s.alap);
        t.set_number(r, "szazalek", s.szazalek);
        t.set_text(r, "tipus", "00000001000");
    }
    c.dir().commit();

    Igazolas ig;
    RecordingMessenger msg;
    szamitas(c.ctx, "8000000032", 1, Date{2026, 4, 10}, ig, msg);  // no exit date: today
    EXPECT_EQ(ig.egesz(k::Szocho), 2 * 52000 - 3000 - 3000 + 1750);
    EXPECT_EQ(ig.egesz(k::LevontTb), 2 * 74000 - 5000 + 18500);
    EXPECT_EQ(ig.egesz(k::CsaladiJarulekKedv), 5000);
    EXPECT_EQ(ig.egesz(k::NegyedevJarulekalap), 2 * 400000 + 100000);
    EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "2.00");
    EXPECT_EQ(ig.szoveg(k::JarulekVege), "2026.04.10.");
    EXPECT_EQ(ig.szoveg(k::MunkaviszonyVege), "2026.04.10.");
    ASSERT_FALSE(msg.log().empty());
    EXPECT_EQ(msg.log()[0].kind, RecordingMessenger::Entry::Info);
    EXPECT_EQ(msg.log()[0].text,
              "Teszt 0032 (8000000032): a kilépés dátuma üres, a számítás a mai dátummal (2026.04.10.) készült.");
}

// Bytes `szoveg` written over field `mezo` of record `rec` of a table file.
void felulir(const std::filesystem::path& p, const store::DbfTable& t, std::size_t rec, const char* mezo,
             const std::string& szoveg) {
    std::string b = fajl_tartalom(p);
    const std::size_t fej = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    const std::size_t hossz = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
    const auto& f = t.field(mezo);
    b.replace(fej + rec * hossz + static_cast<std::size_t>(f.offset), szoveg.size(), szoveg);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
}

// The person not in the table is refused; one without a stored month is
// warned about and gets zeros; a damaged block is skipped where it cannot
// be read and never lends its lines to another person.
TEST(Szamitas, MissingPersonsAndDamagedBlocks) {
    Ceg c;
    const auto a = c.dolgozo(Ceg::havi("8000000008", 400000));
    const auto b = c.dolgozo(Ceg::havi("8000000016", 300000));
    c.dolgozo(Ceg::havi("8000000040", 250000));  // never stored
    const auto lap_a = c.tarol(a, 1);
    c.tarol(b, 1);

    Igazolas ig;
    RecordingMessenger msg;
    EXPECT_EQ(test::refusal_of([&] { szamitas(c.ctx, "8000000099", 1, Date{2026, 2, 10}, ig, msg); }),
              "Nincs ilyen dolgozó: 8000000099");
    EXPECT_EQ(test::refusal_of([&] { szamitas(c.ctx, "8000000008", 2, Date{2026, 2, 10}, ig, msg); }),
              "Nincs ilyen dolgozó: 8000000008 (2. jogviszony)");
    EXPECT_TRUE(ig.ertekek().empty());

    szamitas(c.ctx, "8000000040", 1, Date{2026, 2, 10}, ig, msg);
    EXPECT_EQ(msg.log().back().kind, RecordingMessenger::Entry::Warning);
    EXPECT_TRUE(msg.log().back().text.ends_with(
                          "\nNincs tárolt havi bérszámfejtése: Teszt 0040 (8000000040) — sem a 2026. évben, sem a "
                          "2025.01.01.–2025.12.31. közötti négy negyedévben; a számított összegek nullák."))
        << msg.log().back().text;
    EXPECT_EQ(ig.szoveg(k::Jovedelem), "0");
    EXPECT_EQ(ig.szoveg(k::NegyedevHonapok), "0.00");
    EXPECT_EQ(ig.szoveg(k::JarulekKezdete), "2026.01.01.");

    // January: the employee's income tax amount is not a number, the next
    // employee's first record (kod 99) is unreadable, and a block that is
    // only its first record ends the file.
    const std::string nev = payroll::honap_fajl(2026, 1);
    auto& t = c.dir().table(nev);
    const auto blokkok = payroll::blokkok(t);
    ASSERT_EQ(blokkok.size(), 2u);
    std::uint32_t szja_sor = 0;
    for (const auto r : blokkok[0].rekordok)
        if (t.text(r, "megnevezes") == "SZJA levonás") szja_sor = r;
    ASSERT_NE(szja_sor, 0u);
    const auto csonka = t.append();
    t.set_number(csonka, "kod", 99);
    c.dir().commit();
    const auto path = c.dir().resolve(nev);
    felulir(path, t, szja_sor, "osszeg", "ab");
    felulir(path, t, blokkok[1].rekordok.front(), "kod", "x9");
    c.ctx.data.reset();
    c.ctx.data = std::make_unique<store::DataDir>(c.ctx.adat_konyvtar);

    Igazolas ia;
    RecordingMessenger ma;
    szamitas(c.ctx, "8000000008", 1, Date{2026, 2, 10}, ia, ma);
    EXPECT_EQ(ia.egesz(k::Jovedelem), 400000);
    EXPECT_EQ(ia.egesz(k::LevontTb), ertek(lap_a, "TB járulék", cella::Osszeg));
    EXPECT_EQ(ia.egesz(k::LevontSzja), 0);
    EXPECT_EQ(ia.egesz(k::JarulekosHonapok), 1);
    // The other employee's block has no readable beginning: nothing of it.
    Igazolas ib;
    RecordingMessenger mb;
    szamitas(c.ctx, "8000000016", 1, Date{2026, 2, 10}, ib, mb);
    EXPECT_EQ(ib.egesz(k::Jovedelem), 0);
    EXPECT_EQ(ib.egesz(k::JarulekosHonapok), 0);
    ASSERT_FALSE(mb.log().empty());
    EXPECT_NE(mb.log().back().text.find("\nNincs tárolt havi bérszámfejtése: Teszt 0016"), std::string::npos);
}

}  // namespace
}  // namespace ber::certificates
