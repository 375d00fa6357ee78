// Occasional payments: the live computation of the entry screen with worked
// examples computed by hand, the checks of "Rögzítés", the stored record and
// the marks of a stored payment.
#include <gtest/gtest.h>

#include "occasional/eseti_tabla.hpp"
#include "payroll/payroll_fixture.hpp"
#include "store/dbf_table.hpp"

namespace ber::test {
namespace {

using occasional::EsetiKifizetes;
using occasional::EsetiKornyezet;
using occasional::EsetiSzemely;
using occasional::Jelleg;

const Date kMa{2026, 3, 20};

struct EsetiCeg : Ceg {
    using Ceg::Ceg;

    // A payee: born 1980 unless said otherwise; `alkalmaz` 0 = not on the payroll.
    std::size_t szemely(const std::string& adojel, Date szul = {1980, 5, 5}, int alkalmaz = 0,
                        int szjament = 0) {
        auto d = havi(adojel, 300000);
        d.szul_datum = szul;
        d.alkalmaz = alkalmaz;
        d.szjament = szjament;
        d.feor = "2511";
        return dolgozo(d);
    }

    EsetiKifizetes kepernyo(std::size_t rec) {
        EsetiKifizetes k(EsetiKornyezet::betolt(ctx, kMa));
        k.szemely_valtas(EsetiSzemely::load(dir().table("szemely.dbf"), rec));
        return k;
    }

    const store::DbfTable& eseti() { return dir().table("eseti26.dbf"); }
};

// Types the gross (as the screen's handler does) and the contract days.
void beir(EsetiKifizetes& k, const std::string& brutto, Date kezd, Date veg) {
    k.szerzodes_valtas(kezd, veg);
    k.d.brutto = brutto;
    k.eseti_ado();
}

Forint n(const std::string& s) { return occasional::egesz_vagy_nulla(s); }

TEST(EsetiSzamitas, EachModeWithItsBaseTaxContributionsAndNet) {
    EsetiCeg c;
    const auto rec = c.szemely("8000000008");
    // Hand-computed, 1-day contracts (threshold 3,228), 15 % tax, TB 18.5 %.
    struct Eset {
        int mod;
        std::string brutto, adoalap_szazalek, ado_szazalek;
        Forint adoalap, szja, tb, netto, szoc_hoz;
        std::string onallo;
    } esetek[] = {
        // 100 %: 50,000 x 15 % = 7,500; TB 9,250; 50,000 - 7,500 - 9,250.
        {0, "50000", "", "", 50000, 7500, 9250, 33250, 6500, "I"},
        // 90 %: 90,000 x 15 % = 13,500; TB 16,650; 100,000 - 30,150 = 69,850.
        {1, "100000", "", "", 90000, 13500, 16650, 69850, 11700, "I"},
        // 60 % typed: 48,000; tax 7,200; TB 8,880; 80,000 - 16,080 = 63,920.
        {2, "80000", "60", "", 48000, 7200, 8880, 63920, 6240, "N"},
        // 50 % and 10 % typed: 20,000; tax 2,000; TB 3,700; 40,000 - 5,700.
        {3, "40000", "50", "10", 20000, 2000, 3700, 34300, 2600, "I"},
        // A tax rate of 0 typed: no tax.
        {3, "40000", "50", "0", 20000, 0, 3700, 36300, 2600, "I"},
        // Other non-independent: 100 %, stored "M".
        {4, "30000", "", "", 30000, 4500, 5550, 19950, 3900, "M"},
        // Student: no tax base, nothing deducted.
        {6, "30000", "", "", 0, 0, 0, 30000, 0, ""},
        // Dividend: 100 %, no TB; 200,000 x 15 % = 30,000.
        {7, "200000", "", "", 200000, 30000, 0, 170000, 26000, "O"},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE("mód " + std::to_string(e.mod) + " " + e.brutto);
        auto k = c.kepernyo(rec);
        k.mod_valtas(e.mod);
        if (e.mod <= 3) k.d.onallo = e.onallo;
        if (!e.adoalap_szazalek.empty()) k.d.adoalap_szazalek = e.adoalap_szazalek;
        if (!e.ado_szazalek.empty()) k.d.ado_szazalek = e.ado_szazalek;
        beir(k, e.brutto, {2026, 3, 10}, {2026, 3, 10});
        EXPECT_EQ(k.d.adoalap, e.adoalap);
        EXPECT_EQ(n(k.d.szja), e.szja);
        EXPECT_EQ(n(k.d.tb_jarulek), e.tb);
        EXPECT_EQ(n(k.d.fizetendo), e.netto);
        const auto r = occasional::rekord(k, 1, kMa);
        EXPECT_EQ(r.szoc_hoz, e.szoc_hoz);
        EXPECT_EQ(r.onallo, e.onallo);
        EXPECT_EQ(r.adoalap, r.tbalap);
        // The stored record adds up: gross and expenses less the deductions,
        // with the rounding difference, is the net.
        EXPECT_EQ(r.brutto + r.a_koltseg + r.am_koltseg + r.levonas - r.szja - r.nyugdij - r.tbjar - r.eu_jar +
                      r.kerekites,
                  r.netto);
    }
}

TEST(EsetiSzamitas, ChoosingAModeSetsItsBoxes) {
    EsetiCeg c;
    auto k = c.kepernyo(c.szemely("8000000008"));
    EXPECT_EQ(k.d.mod, occasional::Adoalap90);  // the screen opens on 90 %
    EXPECT_EQ(k.d.adoalap_szazalek, "90");
    EXPECT_EQ(k.d.szoc_hoz_kulcs, "13.0");
    EXPECT_FALSE(k.d.kiva_irhato);

    k.d.szoc_ado_kulcs = "13";
    k.mod_valtas(occasional::Osztalek);
    EXPECT_EQ(k.d.tb_kulcs, "0");
    EXPECT_EQ(k.d.szoc_ado_kulcs, "13");  // a dividend keeps the individual rate typed
    EXPECT_FALSE(k.d.onallo_lathato);
    EXPECT_EQ(k.d.onallo, "N");

    k.mod_valtas(occasional::AdoalapEsAdo);
    EXPECT_TRUE(k.d.adoalap_szazalek_lathato && k.d.ado_szazalek_lathato);
    EXPECT_EQ(k.d.ado_szazalek, "15");
    EXPECT_EQ(k.d.adoalap_szazalek, "");
    EXPECT_EQ(k.d.szoc_ado_kulcs, "0");
    EXPECT_TRUE(k.d.onallo_lathato);

    k.mod_valtas(occasional::Egyszerusitett);
    EXPECT_EQ(k.d.panel, occasional::Panel::Egyszerusitett);
    EXPECT_TRUE(k.d.szja_irhato);
    for (const auto* kulcs : {&k.d.nyugdij_kulcs, &k.d.tb_kulcs, &k.d.szoc_hoz_kulcs, &k.d.kiva_kulcs})
        EXPECT_EQ(*kulcs, "0");

    EXPECT_EQ(occasional::mod_szovegbol("Osztalék/Osztalékelőleg"), 7);
    EXPECT_EQ(occasional::mod_szovegbol("5"), 5);
    EXPECT_EQ(occasional::mod_szovegbol("9"), std::nullopt);
}

TEST(EsetiSzamitas, DailyThresholdOfContributions) {
    EsetiCeg c;
    auto k = c.kepernyo(c.szemely("8000000008"));
    k.mod_valtas(occasional::Adoalap100);
    k.d.nyugdij_kulcs = "10";
    // Five days: 5 x 3,228 = 16,140 bears no pension or TB contribution.
    beir(k, "16140", {2026, 3, 1}, {2026, 3, 5});
    EXPECT_EQ(n(k.d.nyugdij), 0);
    EXPECT_EQ(n(k.d.tb_jarulek), 0);
    // One forint more: 10 % of 16,141 = 1,614; 18.5 % = 2,986.
    beir(k, "16141", {2026, 3, 1}, {2026, 3, 5});
    EXPECT_EQ(n(k.d.nyugdij), 1614);
    EXPECT_EQ(n(k.d.tb_jarulek), 2986);
    // The individual social contribution applies below the threshold too.
    k.d.szoc_ado_kulcs = "13";
    beir(k, "16140", {2026, 3, 1}, {2026, 3, 5});
    EXPECT_EQ(n(k.d.szoc_ho), 2098);  // 16,140 x 13 % = 2,098.2
}

TEST(EsetiSzamitas, PublicBurdenOfSimplifiedEmployment) {
    EsetiCeg c;
    auto k = c.kepernyo(c.szemely("8000000008"));
    k.mod_valtas(occasional::Egyszerusitett);
    beir(k, "30000", {2026, 3, 3}, {2026, 3, 5});
    struct Eset {
        Jelleg j;
        Forint napi, harom_nap;
        std::string kod;
    } esetek[] = {
        {Jelleg::Turisztikai, 2400, 7200, "05"},
        {Jelleg::Alkalmi, 4800, 14400, "06"},
        {Jelleg::Filmipari, 9700, 29100, "07"},
        // Seasonal agriculture sets no code of its own: the last one stays.
        {Jelleg::Mezogazdasagi, 2400, 7200, "07"},
    };
    for (const auto& e : esetek) {
        k.jelleg_valtas(e.j);
        EXPECT_EQ(occasional::napi_kozteher(e.j), e.napi);
        EXPECT_EQ(n(k.d.kozteher), e.harom_nap);
        EXPECT_EQ(k.d.e_tipus, e.kod);
    }
    // No tax base; a recomputation sets SZJA to 0, a typed one counts in the net.
    EXPECT_EQ(k.d.adoalap, 0);
    EXPECT_EQ(n(k.d.fizetendo), 30000);
    k.d.szja = "1000";
    k.eseti_fizetendo();
    EXPECT_EQ(n(k.d.fizetendo), 29000);
    EXPECT_EQ(occasional::rekord(k, 1, kMa).szja, 1000);
    k.eseti_ado();
    EXPECT_EQ(n(k.d.szja), 0);
}

TEST(EsetiSzamitas, CashRoundingToFiveForints) {
    EsetiCeg c;
    auto k = c.kepernyo(c.szemely("8000000008"));
    k.mod_valtas(occasional::Tanulo);  // nothing deducted: the net is the gross
    for (const auto& [brutto, netto, kerekites] :
         {std::tuple{"12347", 12345, -2}, std::tuple{"12348", 12350, 2}, std::tuple{"12350", 12350, 0}}) {
        beir(k, brutto, {2026, 3, 10}, {2026, 3, 10});
        EXPECT_EQ(n(k.d.fizetendo), netto) << brutto;
        EXPECT_EQ(k.d.kerekites, kerekites) << brutto;
    }
}

TEST(EsetiSzamitas, AllowanceAndExemption) {
    EsetiCeg c;
    // Income tax exemption "1": no tax in any mode.
    auto k = c.kepernyo(c.szemely("8000000008", {1980, 5, 5}, 0, 1));
    beir(k, "100000", {2026, 3, 10}, {2026, 3, 10});
    EXPECT_EQ(n(k.d.szja), 0);

    // An allowance larger than the base is cut back to it: no tax.
    auto f = c.kepernyo(c.szemely("8000000019", {2004, 1, 1}));
    beir(f, "100000", {2026, 3, 10}, {2026, 3, 10});
    f.d.kedvezmeny = "95000";
    f.eseti_ado();
    EXPECT_EQ(f.d.kedvezmeny, "90000");
    EXPECT_EQ(n(f.d.szja), 0);
    // A part of the base: 90,000 - 40,000 = 50,000 taxed.
    f.d.kedvezmeny = "40000";
    f.eseti_ado();
    EXPECT_EQ(n(f.d.szja), 7500);
    EXPECT_EQ(occasional::rekord(f, 1, kMa).kedv_25, 40000);
}

TEST(EsetiSzamitas, UnderTwentyFiveRemainderAfterPayrollAndEarlierPayment) {
    EsetiCeg c;
    // Born 2004: under 25 all year; on the payroll at 400,000 a month.
    auto d = Ceg::havi("8000000019", 400000);
    d.szul_datum = Date{2004, 1, 1};
    d.szjament = 2;
    const auto rec = c.dolgozo(d);
    for (int honap : {1, 2, 3}) c.tarol(rec, honap);
    const auto& tb = c.dir().table("tb26.dbf");
    ASSERT_EQ(tb.live().size(), 3u);
    ASSERT_EQ(tb.number(tb.live()[2], "o_ber"), 400000);  // March's statistical wage

    // An earlier March payment used 50,000 of the allowance.
    auto elso = c.kepernyo(rec);
    elso.mod_valtas(occasional::Adoalap100);
    elso.d.onallo = "N";
    elso.d.feor = "2511";
    beir(elso, "50000", {2026, 3, 2}, {2026, 3, 2});
    elso.kifizetes_valtas(Date{2026, 3, 5});
    EXPECT_EQ(elso.d.kedvezmeny, "50000");  // prefilled, capped at the payment
    ASSERT_TRUE(occasional::rogzites(c.ctx, elso, c.msg, kMa));

    // The cap 693,700 (no stored value) less March's 400,000 less 50,000.
    auto k = c.kepernyo(rec);
    k.d.brutto = "500000";
    k.kifizetes_valtas(Date{2026, 3, 25});
    EXPECT_EQ(k.kedv25_eseti(), 693700 - 400000 - 50000);
    EXPECT_EQ(k.d.kedvezmeny, "243700");
    EXPECT_EQ(k.d.kedv_kor, 25);
    // April has had neither payroll nor payment.
    k.kifizetes_valtas(Date{2026, 4, 2});
    EXPECT_EQ(k.kedv25_eseti(), 693700);
    // A stored cap counts only when it is above the default, as in the payroll.
    c.altalanos("brutto_a_ber", "700000");
    auto k2 = c.kepernyo(rec);
    k2.kifizetes_valtas(Date{2026, 4, 2});
    EXPECT_EQ(k2.kedv25_eseti(), 700000);
}

// The young persons' allowances are judged on the first day of the
// payment's month: a birthday later in the month keeps the allowance for a
// payment of that month, and a payment of the next month has none.
TEST(EsetiSzamitas, YoungPersonsAllowanceJudgedOnTheFirstDayOfThePaymentMonth) {
    EsetiCeg c;
    const auto huszonot = c.szemely("8000000016", {2001, 4, 15});  // 25 on 15 April 2026
    const auto harminc = c.szemely("8000000024", {1996, 4, 15});   // 30 on 15 April 2026
    struct Eset {
        std::size_t rec;
        Date kifizetes;
        int kor;                 // the allowance offered: 25, 30 or none (0)
        std::string kedvezmeny;  // the box after the date was chosen (capped at the 90 % base)
    } esetek[] = {
        {huszonot, {2026, 4, 1}, 25, "90000"},
        {huszonot, {2026, 4, 20}, 25, "90000"},  // after the birthday, same month
        {huszonot, {2026, 4, 30}, 25, "90000"},
        {huszonot, {2026, 5, 2}, 30, "0"},         // next month: under 30 only
        {harminc, {2026, 4, 20}, 30, "0"},
        {harminc, {2026, 5, 2}, 0, "0"},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(std::to_string(e.rec) + " " + std::to_string(e.kifizetes.month) + "." +
                     std::to_string(e.kifizetes.day));
        auto k = c.kepernyo(e.rec);
        k.d.brutto = "100000";
        k.kifizetes_valtas(e.kifizetes);
        EXPECT_EQ(k.d.kedvezmeny_irhato, e.kor != 0);
        if (e.kor != 0) EXPECT_EQ(k.d.kedv_kor, e.kor);
        EXPECT_EQ(k.d.kedvezmeny, e.kedvezmeny);
        // Another person chosen while the date stays: the same judgement.
        k.szemely_valtas(EsetiSzemely::load(c.dir().table("szemely.dbf"), e.rec));
        EXPECT_EQ(k.d.kedvezmeny_irhato, e.kor != 0);
    }
}

TEST(EsetiSzamitas, KivaEmployer) {
    EsetiCeg c("I");
    auto k = c.kepernyo(c.szemely("8000000008"));
    EXPECT_TRUE(k.d.kiva_irhato);
    EXPECT_EQ(k.d.kiva_kulcs, "10.0");
    EXPECT_EQ(k.d.szoc_hoz_kulcs, "0.0");
    beir(k, "100000", {2026, 3, 10}, {2026, 3, 10});
    const auto r = occasional::rekord(k, 1, kMa);
    EXPECT_EQ(r.kiva, 9000);  // 10 % of the 90,000 base
    EXPECT_EQ(r.szoc_hoz, 0);
}

TEST(EsetiSzamitas, RatesOfAPensioner) {
    EsetiCeg c;
    auto d = Ceg::havi("8000000019", 300000);
    d.nyug_tip = "08";
    const auto nyugdijas = c.dolgozo(d);
    const auto dolgozo = c.szemely("8000000008");
    auto k = c.kepernyo(dolgozo);
    k.d.tb_kulcs = "20";
    k.szemely_valtas(EsetiSzemely::load(c.dir().table("szemely.dbf"), nyugdijas));
    EXPECT_EQ(k.d.tb_kulcs, "0");
    EXPECT_EQ(k.d.szoc_hoz_kulcs, "0");
    beir(k, "100000", {2026, 3, 10}, {2026, 3, 10});
    EXPECT_EQ(n(k.d.tb_jarulek), 0);
    EXPECT_EQ(occasional::rekord(k, 1, kMa).szoc_hoz, 0);
    // Another mode keeps the pensioner's rates; simplified employment has none.
    k.mod_valtas(occasional::Adoalap100);
    EXPECT_EQ(k.d.tb_kulcs, "0");
    k.mod_valtas(occasional::Egyszerusitett);
    k.szemely_valtas(EsetiSzemely::load(c.dir().table("szemely.dbf"), dolgozo));
    EXPECT_EQ(k.d.tb_kulcs, "0");
    EXPECT_EQ(k.d.szoc_hoz_kulcs, "0");
    // Back to the rates: those of a person who is not a pensioner.
    k.mod_valtas(occasional::Adoalap90);
    EXPECT_EQ(k.d.tb_kulcs, "18.5");
    EXPECT_EQ(k.d.szoc_hoz_kulcs, "13.0");
    k.mod_valtas(occasional::Osztalek);
    EXPECT_EQ(k.d.tb_kulcs, "0");
}

TEST(EsetiRogzites, StoredRecordFieldByField) {
    EsetiCeg c;
    const auto rec = c.szemely("8000000008");
    auto k = c.kepernyo(rec);
    k.mod_valtas(occasional::Adoalap100);
    k.d.onallo = "i";
    k.d.szoc_ado_kulcs = "13";  // an individual social contribution outside dividends
    k.d.koltseghely = "03-Bolt";
    k.d.adomentes_koltseg = "2000";
    k.d.adokoteles_koltseg = "1000";
    k.d.egyeb_nev = "Előleg";
    k.d.egyeb_osszeg = "-5000";
    k.d.megjegyzes = "Árvíztűrő tükörfúrógép";
    k.d.kozepfoku = false;
    beir(k, "60000", {2026, 3, 9}, {2026, 3, 13});
    k.kifizetes_valtas(std::nullopt);
    ASSERT_TRUE(occasional::rogzites(c.ctx, k, c.msg, kMa));
    EXPECT_EQ(c.msg.log().back().caption, "Rögzítés megerősítése");
    EXPECT_EQ(c.msg.log().back().text, "Rögzíthetem ?");

    // Read back from disk, as another program would.
    const auto t = store::DbfTable::load(c.dir().resolve("eseti26.dbf"));
    ASSERT_EQ(t.size(), 1u);
    const auto e = occasional::EsetiRekord::olvas(t, 0);
    EXPECT_EQ(e.sorszam, 1);
    EXPECT_EQ(e.adojel, "8000000008");
    EXPECT_EQ(e.nev, "Teszt 0008");
    EXPECT_EQ(e.datum, kMa);
    EXPECT_FALSE(e.kifizetes);  // cleared: unpaid
    EXPECT_EQ(e.onallo, "I");
    // Base 61,000 (100 % + taxable expense); tax 9,150; TB 11,285;
    // individual 7,930; 60,000 + 3,000 - 5,000 - 28,365 = 29,635.
    EXPECT_EQ(e.adoalap, 61000);
    EXPECT_EQ(e.szja, 9150);
    EXPECT_EQ(e.tbjar, 11285);
    EXPECT_EQ(e.eu_jar, 7930);
    EXPECT_EQ(e.netto, 29635);
    EXPECT_EQ(e.kerekites, 0);
    EXPECT_EQ(e.szoc_hoz, 7930);
    EXPECT_EQ(e.koltsegh, "03");
    EXPECT_EQ(e.adotipus, "100;15");
    EXPECT_EQ(e.jarulekok, "0.00;13;0;;13.0;0;18.5");
    EXPECT_EQ(e.feor, "9");
    EXPECT_EQ(e.efeor, "2511");
    EXPECT_EQ(e.e_tipus, "00");
    EXPECT_EQ(e.nyug_tip, "0");
    EXPECT_EQ(e.megjegyzes, "Árvíztűrő tükörfúrógép");
    EXPECT_EQ(e.levonas, -5000);
    EXPECT_EQ(e.a_koltseg, 1000);
    EXPECT_EQ(e.am_koltseg, 2000);
    EXPECT_EQ(e.kezd, (Date{2026, 3, 9}));
    EXPECT_EQ(e.veg, (Date{2026, 3, 13}));

    // The next one is numbered after the last.
    auto k2 = c.kepernyo(rec);
    k2.d.onallo = "N";
    beir(k2, "10000", {2026, 3, 2}, {2026, 3, 2});
    EXPECT_EQ(occasional::rogzites(c.ctx, k2, c.msg, kMa)->sorszam, 2);
}

// A rate left blank is stored as "0", the tax base percentage too: a
// typed-percentage mode with the box blank, and simplified employment,
// which has no percentage.
TEST(EsetiRogzites, BlankTaxBasePercentageStoredAsZero) {
    EsetiCeg c;
    const auto rec = c.szemely("8000000008");
    auto szazalek = c.kepernyo(rec);
    szazalek.mod_valtas(occasional::AdoalapSzazalek);
    szazalek.d.onallo = "N";
    beir(szazalek, "40000", {2026, 3, 9}, {2026, 3, 9});
    EXPECT_EQ(szazalek.d.adoalap, 40000);  // blank: the whole gross is the base
    const auto e1 = occasional::rogzites(c.ctx, szazalek, c.msg, kMa);
    ASSERT_TRUE(e1);
    EXPECT_EQ(e1->adotipus, "0;15");
    EXPECT_EQ(e1->adoalap, 40000);  // as computed, the "0" is not applied again

    auto egyszerusitett = c.kepernyo(rec);
    egyszerusitett.mod_valtas(occasional::Egyszerusitett);
    beir(egyszerusitett, "30000", {2026, 3, 3}, {2026, 3, 5});
    egyszerusitett.jelleg_valtas(Jelleg::Alkalmi);
    ASSERT_TRUE(occasional::rogzites(c.ctx, egyszerusitett, c.msg, kMa));

    const auto t = store::DbfTable::load(c.dir().resolve("eseti26.dbf"));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(occasional::EsetiRekord::olvas(t, 0).adotipus, "0;15");
    EXPECT_EQ(occasional::EsetiRekord::olvas(t, 1).adotipus, "0;15");
}

TEST(EsetiRogzites, ChecksInTheirOrderAndNothingStored) {
    EsetiCeg c;
    const auto rec = c.szemely("8000000008");
    struct Eset {
        std::function<void(EsetiKifizetes&)> allit;
        std::string uzenet, mezo;
    } esetek[] = {
        {[](EsetiKifizetes& k) { k.d.kezd = Date{2026, 3, 10}, k.d.veg = Date{2026, 3, 9}; },
         "A jogviszony vége nem lehet a szerződés kezdete előtt", "veg"},
        {[](EsetiKifizetes& k) { k.d.kezd = Date{2026, 3, 31}, k.d.veg = Date{2026, 4, 1}; },
         "A jogviszony kezdeztének és végének azonos hónapban kell lenni", "kezd"},
        {[](EsetiKifizetes& k) { k.mod_valtas(occasional::Egyszerusitett); },
         "A jogviszony jelleg megadása kötelező", "kozteher"},
        {[](EsetiKifizetes& k) { k.d.onallo = ""; }, "Jelölje hogy önálló tevékenység vagy nem (I/N)", "onallo"},
        {[](EsetiKifizetes& k) { k.d.onallo = "x"; }, "Jelölje hogy önálló tevékenység vagy nem (I/N)", "onallo"},
        {[](EsetiKifizetes& k) { k.d.feor = "998"; }, "FEOR szám megadása kötelező", "efeor"},
        {[](EsetiKifizetes& k) { k.d.kezd = k.d.veg = Date{2024, 12, 1}; },
         "A jogviszony kezdete 2025.01.01. és 2026.12.31. közé eshet", "kezd"},
        {[](EsetiKifizetes& k) { k.d.brutto = "12a"; }, "A(z) „Bruttó összege” mezőbe egész forintösszeget kell írni",
         "brutto"},
        {[](EsetiKifizetes& k) { k.d.egyeb_osszeg = "10.5"; },
         "A(z) „Egyéb módosító” mezőbe egész forintösszeget kell írni", "levonas"},
        {[](EsetiKifizetes& k) { k.d.brutto = "1000000000000"; }, "A(z) „Bruttó összege” összege túl nagy", "brutto"},
        {[](EsetiKifizetes& k) { k.d.tb_kulcs = "18,5"; }, "A(z) „TB járulék” kulcsa 0 és 100 közötti szám lehet",
         "jarulekok"},
        {[](EsetiKifizetes& k) { k.d.megjegyzes = "Ħ"; },
         "A megjegyzés olyan karaktert tartalmaz, amelyet a program nem tud tárolni", "megjegyzes"},
        {[](EsetiKifizetes& k) { k.d.megjegyzes = std::string(81, 'x'); }, "A megjegyzés legfeljebb 80 karakter lehet",
         "megjegyzes"},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.uzenet);
        auto k = c.kepernyo(rec);
        k.d.onallo = "I";
        beir(k, "10000", {2026, 3, 10}, {2026, 3, 10});
        e.allit(k);
        try {
            occasional::rogzites(c.ctx, k, c.msg, kMa);
            ADD_FAILURE() << "stored";
        } catch (const Refusal& r) {
            EXPECT_EQ(std::string(r.what()), e.uzenet);
            EXPECT_EQ(r.field(), e.mezo);
        }
        EXPECT_EQ(c.dir().table("eseti26.dbf").size(), 0u);
    }

    // Answering No stores nothing and keeps the boxes.
    auto k = c.kepernyo(rec);
    k.d.onallo = "I";
    beir(k, "10000", {2026, 3, 10}, {2026, 3, 10});
    RecordingMessenger nem(false);
    EXPECT_FALSE(occasional::rogzites(c.ctx, k, nem, kMa));
    EXPECT_EQ(k.d.brutto, "10000");
    EXPECT_EQ(c.dir().table("eseti26.dbf").size(), 0u);
    EXPECT_EQ(occasional::feor_hiba("251"), " A FEOR kódnak minimum 4 hosszúnak kell lenni");
    EXPECT_EQ(occasional::feor_hiba("2511"), std::nullopt);
}

TEST(EsetiRogzites, DeletionAndPaymentMarks) {
    EsetiCeg c;
    auto k = c.kepernyo(c.szemely("8000000008"));
    k.d.onallo = "I";
    beir(k, "10000", {2026, 3, 10}, {2026, 3, 10});
    k.kifizetes_valtas(std::nullopt);
    ASSERT_TRUE(occasional::rogzites(c.ctx, k, c.msg, kMa));

    occasional::kifizetes_jeloles(c.ctx, 1, Date{2026, 3, 25});
    EXPECT_THROW(occasional::kifizetes_jeloles(c.ctx, 1, Date{2026, 3, 26}), Refusal);  // paid already
    EXPECT_THROW(occasional::kifizetes_jeloles(c.ctx, 7, Date{2026, 3, 26}), Refusal);  // no such payment

    RecordingMessenger nem(false);
    EXPECT_FALSE(occasional::torles(c.ctx, 1, nem));
    EXPECT_EQ(nem.log().back().caption, "Törlés megerősítése");
    EXPECT_EQ(nem.log().back().text, "Törölhetem ?");
    EXPECT_TRUE(occasional::torles(c.ctx, 1, c.msg));
    EXPECT_THROW(occasional::torles(c.ctx, 1, c.msg), Refusal);  // deleted already

    const auto t = store::DbfTable::load(c.dir().resolve("eseti26.dbf"));
    ASSERT_EQ(t.size(), 1u);  // deletion only marks
    EXPECT_EQ(t.text(0, "tipus"), "T");
    EXPECT_EQ(t.date(0, "kifizetes"), (Date{2026, 3, 25}));
    occasional::EsetiSzuro elo;
    elo.toroltek = false;
    EXPECT_TRUE(occasional::eseti_rekordok(c.ctx, elo).empty());
}

}  // namespace
}  // namespace ber::test
