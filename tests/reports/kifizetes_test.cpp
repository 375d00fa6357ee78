// Paying out a stored month: the pay sheet's figures, the cash
// denominations, and the transfers with their groups, from months stored by
// the real payroll.
#include <gtest/gtest.h>

#include <regex>

#include "common/text.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/payroll_fixture.hpp"
#include "payroll/tarolt_sor.hpp"
#include "reports/bankfajl.hpp"
#include "reports/kifizetes.hpp"
#include "reference/calendar.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"
#include "store/catalogue.hpp"

namespace ber::test {
namespace {

using reports::Utalas;
using reports::UtalasSor;

TEST(Cimletezo, NotesAndCoinsLargestFirst) {
    const std::pair<Forint, reports::Darabok> esetek[] = {
        {38765, {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1}},
        {12347, {0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 1}},  // 2 forints left over
        {4, {}},
        {0, {}},
        {-500, {}},
        {60000, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [osszeg, vart] : esetek) EXPECT_EQ(reports::cimletezes(osszeg), vart) << osszeg;
}

// One employee paid in cash at site "Raktár", one by transfer at "Iroda"
// with union dues: the pay sheet lists "Iroda" first; each row's gross is
// its deductions, transfer and cash, and the amounts are the stored lines'.
TEST(FizetesiJegyzek, RowsBySiteFromTheStoredMonth) {
    Ceg c;
    auto kp = Ceg::havi("8000000008", 300000);
    kp.telephely = "Raktár";
    c.tarol(c.dolgozo(kp), 1);
    auto ut = Ceg::havi("8000000016", 400000);
    ut.telephely = "Iroda";
    ut.bankszamla = "11773016-11111018-00000000";
    const auto rec = c.dolgozo(ut);
    const int tagdij = c.katalogus("Szakszervezeti tagdíj", "00000001", "", "1", 9);
    const auto lap = c.tarol(rec, 1, Ceg::Muveletek([&](payroll::Szamfejtes& s) {
        payroll::ModositoBevitel m;
        m.kod = tagdij;
        s.modosito(m);
    }));
    EXPECT_FALSE(reports::fizetesi_jegyzek(c.ctx, 2));

    const auto sorok = *reports::fizetesi_jegyzek(c.ctx, 1);
    ASSERT_EQ(sorok.size(), 2u);
    EXPECT_EQ(sorok[0].telephely, "Iroda");
    EXPECT_EQ(sorok[1].telephely, "Raktár");
    EXPECT_EQ(sorok[0].nev, "Teszt 0016");
    // 400 000: income tax 60 000, TB 74 000, union dues 1 % = 4 000: the
    // net 262 000 goes by transfer.
    EXPECT_EQ(sorok[0].utalas, 262000);
    EXPECT_EQ(sorok[0].fizetendo, 0);
    EXPECT_EQ(sorok[0].levonasok, 60000 + 74000 + 4000);
    EXPECT_EQ(sorok[0].brutto, 400000);
    EXPECT_EQ(osszeg(lap, "Szakszervezeti tagdíj"), 4000);
    // 300 000 in cash, rounded to 5 forints as paid.
    EXPECT_EQ(sorok[1].utalas, 0);
    EXPECT_EQ(sorok[1].fizetendo, 300000 - 45000 - 55500);
    EXPECT_EQ(sorok[1].brutto, 300000);

    const auto cimlet = reports::cimletezo(c.ctx, 1);
    ASSERT_EQ(cimlet.size(), 1u);  // only the cash net
    EXPECT_EQ(cimlet[0].nev, "Teszt 0008");
    EXPECT_EQ(cimlet[0].osszeg, 199500);
    EXPECT_EQ(cimlet[0].darab, reports::cimletezes(199500));
    EXPECT_TRUE(reports::cimletezo(c.ctx, 2).empty());
}

// The groups of the transfer grid: members and their total, a transfer
// alone marked as its own total; editing a member updates its total only.
TEST(Utalasok, GroupsByAccountAndTheirTotals) {
    const std::vector<Utalas> u = {{"Kiss Anna", "111", 100}, {"Nagy Béla", "222", 200},
                                   {"Letiltás", "222", 50},  {"SZJA levonás", "333", 70},
                                   {"Tóth Ede", "444", 10},  {"Varga Vera", "444", 20}};
    auto g = reports::utalas_csoportok(u);
    const std::vector<UtalasSor> vart = {
        {true, "Kiss Anna", "111", 100},   {false, "Nagy Béla", "222", 200}, {false, "Letiltás", "222", 50},
        {true, "Összesen ", "222", 250},   {true, "SZJA levonás", "333", 70}, {false, "Tóth Ede", "444", 10},
        {false, "Varga Vera", "444", 20}, {true, "Összesen ", "444", 30}};
    EXPECT_EQ(g, vart);

    g[2].osszeg = 75;
    reports::csoport_ujraszamolas(g, 2);
    EXPECT_EQ(g[3].osszeg, 275);
    g[6].osszeg = 25;
    reports::csoport_ujraszamolas(g, 6);
    EXPECT_EQ(g[7].osszeg, 35);
    EXPECT_EQ(g[3].osszeg, 275);
    g[0].osszeg = 1;  // alone: no total to update
    reports::csoport_ujraszamolas(g, 0);
    EXPECT_EQ(g[1].osszeg, 200);
}

// A month's transfers: the lines with a target account added up by caption
// and account, the net pay under the employee's name (" (Vállalkozói)" for
// a sole proprietor), an occasional payment paid by transfer and its taxes;
// ordered by account.
TEST(Utalasok, TheMonthsTransfersFromTheStoredLines) {
    Ceg c;
    auto a = Ceg::havi("8000000008", 300000);
    a.bankszamla = "11773016-11111018-00000000";
    c.tarol(c.dolgozo(a), 1);
    auto v = Ceg::havi("8000000016", 400000);
    v.alkalmaz = 21;
    v.bankszamla = "10918001-00000068-81430004";
    c.tarol(c.dolgozo(v), 1);

    auto& t = c.dir().table("ber2601p.dbf");
    // What the stored lines say: every line with an account, by caption.
    std::map<std::pair<std::string, std::string>, Forint> tarolt;
    std::string nev;
    int kod = 0;
    for (const auto& b : payroll::blokkok(t)) {
        nev = trim(t.text(b.rekordok[0], "megnevezes"));
        kod = int_or_zero(payroll::tarolt_szam(t, b.rekordok[1], "minimum"));
        for (const auto& s : payroll::blokk_sorai(t, b)) {
            if (trim(s.bank()).empty()) continue;
            const std::string m = (s.cimke_kezdete("Utalás") ? nev : s.megnevezes()) +
                                  (contract::szja_vallalkozoi_kod(kod) ? " (Vállalkozói)" : "");
            tarolt[{trim(s.bank()), m}] += s.osszeg();
        }
    }
    ASSERT_FALSE(tarolt.empty());

    occasional::EsetiRekord e;
    e.sorszam = 1;
    e.adojel = "8000000024";
    e.nev = "Eseti Elek";
    e.kifizetes = Date{2026, 1, 20};
    e.brutto = 100000;
    e.netto = 66500;
    e.szja = 15000;
    e.tbjar = 18500;
    e.szoc_hoz = 13000;
    e.bankszamla = "12010611-01234567-00100002";
    c.dir().update([&] {
        auto& et = c.dir().create_table(occasional::eseti_fajl(c.ctx), store::template_image(store::TableId::Eseti));
        e.ir(et, et.append());
    });

    const auto u = reports::utalasok(c.ctx, 1);
    std::map<std::pair<std::string, std::string>, Forint> kapott;
    for (const auto& x : u) {
        if (x.megnevezes == "Eseti Elek" || x.megnevezes.find("eseti") != std::string::npos) continue;
        EXPECT_FALSE(kapott.count({x.szamla, x.megnevezes})) << x.megnevezes << " twice";
        kapott[{x.szamla, x.megnevezes}] = x.osszeg;
    }
    EXPECT_EQ(kapott, tarolt);
    EXPECT_TRUE(kapott.count({"11773016-11111018-00000000", "Teszt 0008"}));
    EXPECT_TRUE(kapott.count({"10918001-00000068-81430004", "Teszt 0016 (Vállalkozói)"}));
    EXPECT_NE(std::find(u.begin(), u.end(), Utalas{"Eseti Elek", "12010611-01234567-00100002", 66500}), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), Utalas{"SZJA eseti", reports::kSzamlaSzjaEseti, 15000}), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), Utalas{"TB járulék eseti", reports::kSzamlaTbEseti, 18500}), u.end());
    EXPECT_NE(std::find(u.begin(), u.end(), Utalas{"Szoc.hoz.adó eseti", reports::kSzamlaSzochoEseti, 13000}),
              u.end());
    EXPECT_TRUE(std::is_sorted(u.begin(), u.end(),
                               [](const Utalas& x, const Utalas& y) { return x.szamla < y.szamla; }));
    // Nothing quarterly in January; February has only what was paid in it.
    EXPECT_EQ(std::count_if(u.begin(), u.end(), [](const Utalas& x) { return x.megnevezes.find("negyedév") != std::string::npos; }), 0);
    EXPECT_TRUE(reports::utalasok(c.ctx, 2).empty());
}

// A KIVA employer whose quarter has only its last month stored: the
// quarter's KIVA is that month's (the months not stored add nothing).
TEST(Utalasok, QuarterlyKivaSkipsMonthsNotStored) {
    Ceg c("I");
    auto d = Ceg::havi("8000000008", 400000);
    d.belepes = Date{2026, 3, 1};
    const auto lap = c.tarol(c.dolgozo(d), 3);
    const double kiva = osszeg(lap, contract::kFizetendoKiva);
    ASSERT_GT(kiva, 0);
    const auto u = reports::utalasok(c.ctx, 3);
    EXPECT_NE(std::find(u.begin(), u.end(),
                        Utalas{"KIVA negyedév", reports::kSzamlaKivaNegyedev, static_cast<Forint>(kiva)}),
              u.end());
}

}  // namespace
}  // namespace ber::test

namespace ber::test {
namespace {

// The month's bank file made on 2026.02.01.; the questions answered by `msg`
// (No when none is given).
std::optional<reports::BankFajlEredmeny> irasa(Ceg& c, int honap, const Date& nap, const std::filesystem::path& fajl,
                                                Messenger* msg = nullptr, bool latin = false,
                                                const std::string& letrehozas = {}) {
    RecordingMessenger nem(false);
    reports::BankFajlKeres k;
    k.teljesites = nap;
    k.latin = latin;
    k.letrehozas = letrehozas;
    return reports::bankfajl_irasa(c.ctx, honap, k, fajl, Date{2026, 2, 1}, msg ? *msg : nem);
}

// Every text of an element of that name in the file, in order.
std::vector<std::string> elemek(const std::string& xml, const std::string& nev) {
    std::vector<std::string> out;
    const std::regex re("<" + nev + ">([^<]*)</" + nev + ">");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Two employees paid by transfer in January, the employer's account set.
void ket_utalt(Ceg& c) {
    c.ini(shell::cfg::kCegAdatok, "bankszámla=", "11773016-11111018-00000000");
    for (const char* adojel : {"8000000008", "8000000016"}) {
        auto a = Ceg::havi(adojel, 300000);
        a.bankszamla = "11737007-20345671-00000000";
        c.tarol(c.dolgozo(a), 1);
    }
}

TEST(Bankfajl, HungarianAccountsCheckedAndWrittenAsIban) {
    const std::pair<const char*, const char*> esetek[] = {
        {"11773016-11111018-00000000", "HU42117730161111101800000000"},
        {"11773016-11111018", "HU42117730161111101800000000"},  // 16 digits: eight zeros added
        {"1177 3016 1111 1018", "HU42117730161111101800000000"},
        {"HU42 1177 3016 1111 1018 0000 0000", "HU42117730161111101800000000"},
        {"HU43117730161111101800000000", nullptr},  // the IBAN's own check digits wrong
        {"11773016-11111019-00000000", nullptr},    // the account's check digit wrong
        {"11773017-11111018-00000000", nullptr},    // the bank block's check digit wrong
        {"11773016-1111101", nullptr},
        {"11773016-11111018-0000000A", nullptr},
        {"", nullptr},
    };
    for (const auto& [szamla, iban] : esetek) {
        const auto r = reports::magyar_iban(szamla);
        if (iban) EXPECT_EQ(r, std::optional<std::string>(iban)) << szamla;
        else EXPECT_FALSE(r) << szamla;
    }
}

// The month's net pay transfers into a pain.001 file; a person with a wrong
// account number stops it, naming the person, and no file is left.
TEST(Bankfajl, FileOfTheMonthsNetPayOrNothing) {
    Ceg c;
    c.ini(shell::cfg::kCegAdatok, "bankszámla=", "11773016-11111018-00000000");
    auto a = Ceg::havi("8000000008", 300000);
    a.bankszamla = "11737007-20345671-00000000";
    c.tarol(c.dolgozo(a), 1);
    auto b = Ceg::havi("8000000016", 200000);  // paid in cash: not in the file
    c.tarol(c.dolgozo(b), 1);
    TempDir d;
    const auto fajl = d / "januar.xml";
    const auto r = irasa(c, 1, Date{2026, 2, 5}, fajl);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->darab, 1);
    EXPECT_EQ(r->osszeg, 300000 - 45000 - 55500);
    const std::string x = store::read_file(fajl);
    EXPECT_NE(x.find("<NbOfTxs>1</NbOfTxs>"), std::string::npos);
    EXPECT_NE(x.find("<CtrlSum>199500.00</CtrlSum>"), std::string::npos);
    EXPECT_NE(x.find("<ReqdExctnDt>2026-02-05</ReqdExctnDt>"), std::string::npos);
    EXPECT_NE(x.find("<IBAN>HU42117730161111101800000000</IBAN>"), std::string::npos);
    EXPECT_NE(x.find("<Nm>Teszt 0008</Nm>"), std::string::npos);
    EXPECT_NE(x.find("<Ustrd>Munkabér 2026. január</Ustrd>"), std::string::npos);

    // A wrong check digit: refused by name, the earlier file left as it was.
    auto& sz = c.dir().table("szemely.dbf");
    auto rec = *employees::find_employee(sz, "8000000016", 1);
    c.dir().update([&] { sz.set_text(rec, "bankszamla", "11737007-20345672-00000000"); });
    c.tarol(rec, 2);
    c.tarol(*employees::find_employee(sz, "8000000008", 1), 2);
    std::string hiba;
    try {
        irasa(c, 2, Date{2026, 3, 5}, fajl);
    } catch (const Refusal& e) {
        hiba = e.what();
    }
    EXPECT_EQ(hiba.rfind("Teszt 0016: a számlaszám (11737007-20345672-00000000)", 0), 0u) << hiba;
    EXPECT_EQ(store::read_file(fajl), x);

    // Without the employer's account no file either.
    c.ini(shell::cfg::kCegAdatok, "bankszámla=", "");
    EXPECT_THROW(irasa(c, 1, Date{2026, 2, 5}, d / "masik.xml"), Refusal);
    EXPECT_FALSE(std::filesystem::exists(d / "masik.xml"));
}

// Files made within the same second differ in every id: the employer's
// number of the file goes into them and is kept with his data, so it
// carries on after the employer is opened again.
TEST(Bankfajl, IdsNeverRepeatedEvenWithinOneSecond) {
    Ceg c;
    ket_utalt(c);
    TempDir d;
    const std::string most = "2026-02-01T10:11:12";
    std::vector<std::string> azonositok;
    auto fajl = [&](const char* nev) {
        const auto r = irasa(c, 1, Date{2026, 2, 5}, d / nev, nullptr, false, most);
        ASSERT_TRUE(r);
        const std::string x = store::read_file(d / nev);
        EXPECT_EQ(elemek(x, "CreDtTm"), std::vector<std::string>{most});
        const auto msg_id = elemek(x, "MsgId");
        ASSERT_EQ(msg_id.size(), 1u);
        EXPECT_EQ(msg_id[0], r->uzenet_azonosito);
        for (const char* mezo : {"MsgId", "PmtInfId", "EndToEndId"})
            for (const auto& id : elemek(x, mezo)) {
                EXPECT_LE(id.size(), 35u) << id;  // Max35Text
                azonositok.push_back(id);
            }
    };
    fajl("a.xml");
    fajl("b.xml");
    // Opened again: the count goes on from the stored number.
    c.ctx.data.reset();
    c.ctx.data = std::make_unique<store::DataDir>(c.ctx.adat_konyvtar);
    fajl("c.xml");
    ASSERT_EQ(azonositok.size(), 3u * 4u);  // MsgId, PmtInfId and two EndToEndIds a file
    auto egyedi = azonositok;
    std::sort(egyedi.begin(), egyedi.end());
    EXPECT_EQ(std::unique(egyedi.begin(), egyedi.end()), egyedi.end()) << ::testing::PrintToString(azonositok);
    EXPECT_EQ(reports::uzenet_azonosito(most, 3), "BER20260201101112-3");
    EXPECT_EQ(elemek(store::read_file(d / "c.xml"), "MsgId"), std::vector<std::string>{"BER20260201101112-3"});
}

// A past day or a day that is no working day by the employer's calendar is
// asked about, naming the day and why; today is 2026.02.01., a Sunday.
TEST(Bankfajl, ExecutionDateAskedWhenPastOrNoWorkingDay) {
    Ceg c;
    reference::munkanap_rogzites(c.dir(), Date{2026, 2, 14}, 2);  // a Saturday worked as a Monday
    reference::munkanap_rogzites(c.dir(), Date{2026, 2, 13}, 8);  // a Friday made a holiday
    reference::munkanap_rogzites(c.dir(), Date{2026, 2, 12}, 7);  // a Thursday made a rest day
    const std::pair<Date, const char*> esetek[] = {
        {{2026, 2, 5}, nullptr},
        {{2026, 2, 2}, nullptr},
        {{2026, 2, 14}, nullptr},
        {{2026, 2, 7}, "Az átutalás teljesítési napja, 2026.02.07., szombat, nem munkanap."},
        {{2026, 2, 8}, "Az átutalás teljesítési napja, 2026.02.08., vasárnap, nem munkanap."},
        {{2026, 2, 13}, "Az átutalás teljesítési napja, 2026.02.13., a munkanap módosítások szerint ünnep, nem munkanap."},
        {{2026, 2, 12},
         "Az átutalás teljesítési napja, 2026.02.12., a munkanap módosítások szerint pihenőnap, nem munkanap."},
        {{2026, 1, 30}, "Az átutalás teljesítési napja, 2026.01.30., már elmúlt (ma 2026.02.01. van)."},
        {{2026, 1, 31},
         "Az átutalás teljesítési napja, 2026.01.31., már elmúlt (ma 2026.02.01. van), és szombat, nem munkanap."},
    };
    for (const auto& [nap, kerdes] : esetek) {
        const auto g = reports::teljesitesi_nap_gond(c.ctx, nap, Date{2026, 2, 1});
        if (kerdes) EXPECT_EQ(g, std::optional<std::string>(kerdes)) << nap.display();
        else EXPECT_FALSE(g) << nap.display() << ": " << *g;
    }

    // No writes nothing; Yes writes the day asked about.
    ket_utalt(c);
    TempDir d;
    RecordingMessenger nem(false), igen(true);
    EXPECT_FALSE(irasa(c, 1, Date{2026, 2, 7}, d / "szombat.xml", &nem));
    ASSERT_EQ(nem.log().size(), 1u);
    EXPECT_EQ(nem.log()[0].kind, RecordingMessenger::Entry::Question);
    EXPECT_EQ(nem.log()[0].caption, "Figyelmeztetés");
    EXPECT_EQ(nem.log()[0].text.rfind("Az átutalás teljesítési napja, 2026.02.07., szombat", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(d / "szombat.xml"));
    ASSERT_TRUE(irasa(c, 1, Date{2026, 2, 7}, d / "szombat.xml", &igen));
    EXPECT_EQ(elemek(store::read_file(d / "szombat.xml"), "ReqdExctnDt"), std::vector<std::string>{"2026-02-07"});
    EXPECT_EQ(igen.log().size(), 1u);
    RecordingMessenger csendes(false);
    ASSERT_TRUE(irasa(c, 1, Date{2026, 2, 5}, d / "csutortok.xml", &csendes));
    EXPECT_TRUE(csendes.log().empty());
}

// The account holder is the person: a second relationship's net pay goes
// to the person's name, without its number.
TEST(Bankfajl, PayeeNameWithoutTheRelationshipNumber) {
    Ceg c;
    c.ini(shell::cfg::kCegAdatok, "bankszámla=", "11773016-11111018-00000000");
    auto a = Ceg::havi("8000000008", 300000);
    a.nev = {"Molnár", "László", ""};
    a.bankszamla = "11737007-20345671-00000000";
    const auto elso = c.dolgozo(a);
    const auto masodik = c.dolgozo(a);  // the second relationship of the same person
    ASSERT_EQ(c.dir().table("szemely.dbf").number(masodik, "sorsz"), 2);
    c.tarol(elso, 1);
    c.tarol(masodik, 1);
    TempDir d;
    ASSERT_TRUE(irasa(c, 1, Date{2026, 2, 5}, d / "a.xml"));
    const auto nevek = elemek(store::read_file(d / "a.xml"), "Nm");
    EXPECT_EQ(nevek, (std::vector<std::string>{"Próba Kft.", "Próba Kft.", "Molnár László", "Molnár László"}));
}

TEST(Bankfajl, BasicLatinSet) {
    const std::pair<const char*, const char*> esetek[] = {
        {"Árvíztűrő tükörfúrógép", "Arvizturo tukorfurogep"},
        {"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "ARVIZTURO TUKORFUROGEP"},
        {"Munkabér 2026. január", "Munkaber 2026. januar"},
        {"Kovács & Társa Bt.", "Kovacs + Tarsa Bt."},
        {"„Öröm” Kft.", "'Orom' Kft."},
        {"Straße Łódź Øre Æsir", "Strasse Lodz Ore AEsir"},
        {"a;b_c–d [e]", "a,b-c-d (e)"},
        {"O'Neil / 12-3? (x): y+z,", "O'Neil / 12-3? (x): y+z,"},
        {"x@y #1 100%", "x.y .1 100."},
        {"Жуков", "....."},
        {" ﬁx", " fix"},
    };
    for (const auto& [be, ki] : esetek) EXPECT_EQ(reports::alap_latin(be), ki) << be;
}

// With the option every text of the file is in the basic Latin set (the
// whole file is then plain ASCII); without it the names are as stored.
TEST(Bankfajl, TransliteratedFileOnRequest) {
    Ceg c;
    c.ini(shell::cfg::kCegAdatok, "bankszámla=", "11773016-11111018-00000000");
    auto a = Ceg::havi("8000000008", 300000);
    a.nev = {"Őri", "Ödön", ""};
    a.bankszamla = "11737007-20345671-00000000";
    c.tarol(c.dolgozo(a), 1);
    TempDir d;
    ASSERT_TRUE(irasa(c, 1, Date{2026, 2, 5}, d / "latin.xml", nullptr, true));
    const std::string x = store::read_file(d / "latin.xml");
    EXPECT_EQ(elemek(x, "Nm"), (std::vector<std::string>{"Proba Kft.", "Proba Kft.", "Ori Odon"}));
    EXPECT_EQ(elemek(x, "Ustrd"), std::vector<std::string>{"Munkaber 2026. januar"});
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));

    ASSERT_TRUE(irasa(c, 1, Date{2026, 2, 5}, d / "utf8.xml"));
    const std::string u = store::read_file(d / "utf8.xml");
    EXPECT_EQ(elemek(u, "Nm"), (std::vector<std::string>{"Próba Kft.", "Próba Kft.", "Őri Ödön"}));
    EXPECT_EQ(elemek(u, "Ustrd"), std::vector<std::string>{"Munkabér 2026. január"});
}

}  // namespace
}  // namespace ber::test
