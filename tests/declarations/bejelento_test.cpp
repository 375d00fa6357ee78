// Employment registrations: the register bejelento.dbf and the ".imp" files
// of T1041 and T1042E recorded together with it, the checks and the
// registrations that contradict the register, the group T1041 of occasional
// payees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "bevallas_fixture.hpp"
#include "common/text.hpp"
#include "declarations/bejelento.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/values.hpp"
#include "store/file_io.hpp"

namespace ber::declarations {
namespace {

namespace fs = std::filesystem;
using test::ReadOnlyMark;
using test::TempDir;

constexpr const char* kAnna = "8123451237";
constexpr const char* kBela = "8000000008";
// Handed over as the current day, so that the dates in the files and in the file names do not
// depend on when the test runs.
const Date kMa{2026, 4, 15};
const Date kHetfo{2026, 5, 4};  // a Monday

// "3155[1]=8123451237": every field line of a file, in order.
std::vector<std::string> sorok(const ImpFajl& f) {
    // Lines outside a block come out without brackets, as "3069=20260415", so a test can tell the
    // head of the file from the blocks of the persons.
    std::vector<std::string> out;
    for (const auto& s : f.sorok)
        out.push_back(s.azonosito + (s.blokk ? "[" + std::to_string(*s.blokk) + "]" : "") + "=" + s.ertek);
    return out;
}

// Whether `resz` appears in `egesz` in this order (other lines between).
bool sorrendben(const std::vector<std::string>& egesz, const std::vector<std::string>& resz) {
    // Each search starts behind the line found last, so one line cannot serve twice. {"a", "x",
    // "b"} holds {"a", "b"} but not {"b", "a"}; an empty list is held by any file.
    auto it = egesz.begin();
    for (const auto& r : resz) {
        it = std::find(it, egesz.end(), r);
        if (it == egesz.end()) return false;
        ++it;
    }
    return true;
}

// A field ("3296[1]") or, given with its value, a line ("3202[1]=V") of the file.
bool van_kulcs(const std::vector<std::string>& egesz, const std::string& kulcs) {
    // With a "=" in the key the whole line must be equal. Without one the "=" is added before
    // comparing the beginnings, so a field with a longer name is not taken for this one.
    const bool sor = kulcs.find('=') != std::string::npos;
    return std::any_of(egesz.begin(), egesz.end(),
                       [&](const std::string& s) { return sor ? s == kulcs : starts_with(s, kulcs + "="); });
}

// An employer with two persons, a register and an export directory of its own. It is kept apart
// from the GoogleTest class so that a table test can build a new one for each row.
struct Nyilvantartas : test::BevallasCeg {
    TempDir nav;
    // Record positions in szemely.dbf, as set_text and set_deleted take them; not tax ids.
    std::size_t anna = 0, bela = 0;

    // Anna gets every detail the T1041 test looks for in the file, with a birth name that differs
    // from her name, so that mixed-up fields would show. Béla keeps the defaults of havi().
    Nyilvantartas() {
        ctx.nav_export_konyvtar = nav.path().string();
        auto a = havi(kAnna, 300000);
        a.nev = {"Kovács", "Anna", "Mária"};
        a.szul_nev = {"Kiss", "Anna", ""};
        a.anyja = {"Nagy", "Éva", ""};
        a.szul_hely = "Győr";
        a.tajszam = "123456788";
        a.allamp = "HU";
        anna = dolgozo(a);
        bela = dolgozo(havi(kBela, 300000));
    }

    // Null while the employer has no register table; rekordok() counts that as 0.
    const store::DbfTable* reg() { return dir().table_if_exists(kBejelentoFajl); }
    std::size_t rekordok() { return reg() ? reg()->size() : 0; }
    ImpFajl fajl(const fs::path& p) { return parse_imp(store::read_file(p)); }

    // A new T1041 of Anna: from kHetfo, 1101, FEOR 4112, 40 hours.
    static Bejelentes uj_t1041(std::size_t kit) {
        // Title, FEOR and hours are texts, as typed into the boxes. The tests change single boxes
        // of this complete registration, so each failure comes down to the one box changed.
        Bejelentes b;
        b.jelleg = "U";
        b.jogcim = "1101";
        b.feor = "4112";
        b.munkaido = "40";
        b.kezdete = kHetfo;
        b.ervenyes = kMa;
        b.szemely = kit;
        return b;
    }
    BejelentoEredmeny rogzit(const Bejelentes& b) { return rogzites(ctx, b, kMa); }
};

struct BejelentoTest : ::testing::Test, Nyilvantartas {};

TEST(BejelentoListak, JogcimekEsKodjaik) {
    // Fatal, because the loop below would pass on an empty list.
    ASSERT_EQ(t1041_jogcimek().size(), 33u);
    // Each item is a four-character code followed by " - ", which fills offsets 4 to 6.
    for (const auto& t : t1041_jogcimek()) EXPECT_EQ(t.substr(4, 3), " - ") << t;
    EXPECT_EQ(t1042e_munkafajtak().size(), 4u);
    EXPECT_EQ(bejelentes_jellegek(Urlap::T1041).size(), 4u);
    EXPECT_EQ(bejelentes_jellegek(Urlap::T1042E), (std::vector<std::string>{"U-Új", "T-Törlés"}));
    // The code is trimmed and may be just the beginning of an item, but it has to fit exactly one:
    // "06-A" finds "06-Alkalmi munka", while "11" fits several and gives nothing. Four characters
    // must be enough for T1042E, since that is what the register keeps, such as "03-M".
    const struct {
        Urlap u;
        const char* kod;
        std::optional<std::string> tetel;
    } esetek[] = {
        {Urlap::T1041, "1101", "1101 - Munkaviszony"},
        {Urlap::T1041, " 1202 ", "1202 - Megbízási jogviszony"},
        {Urlap::T1041, "11", std::nullopt},    // several begin so
        {Urlap::T1041, "9999", std::nullopt},  // none
        {Urlap::T1041, "03", std::nullopt},    // a kind of work is no legal title
        {Urlap::T1042E, "03", "03-Mezőgazdasági idénymunka"},
        {Urlap::T1042E, "06-A", "06-Alkalmi munka"},
        {Urlap::T1042E, "", std::nullopt},
    };
    for (const auto& e : esetek) EXPECT_EQ(jogcim_tetel(e.u, e.kod), e.tetel) << e.kod;
}

TEST_F(BejelentoTest, UjT1041ElsoSorszamEsFajl) {
    ASSERT_EQ(rekordok(), 0u);  // the employer starts with an empty register
    const auto e = rogzit(uj_t1041(anna));
    EXPECT_EQ(e.fajl, nav.path() / "T1041_8123451237.imp");
    EXPECT_EQ(e.rekord.sorszam, 1);
    // Read back from the table, so the comparison covers what was stored and not only what
    // rogzites returned.
    const auto r = BejelentoRekord::olvas(*reg(), 0);
    EXPECT_EQ(r, e.rekord);
    EXPECT_EQ(r.nev, "Kovács Anna Mária");
    EXPECT_EQ(r.tipus, "M");
    EXPECT_EQ(r.allapot, "U");
    // 0 means that it refers to no earlier registration.
    EXPECT_EQ(r.e_sorszam, 0);
    EXPECT_EQ(r.jogv_kod, "1101");
    EXPECT_EQ(r.feor, 4112);
    EXPECT_EQ(r.munkaido, 40);
    EXPECT_EQ(r.kezdete, kHetfo);
    EXPECT_FALSE(r.vege);

    const auto f = fajl(e.fajl);
    EXPECT_EQ(f.ny_azon, "T1041");
    EXPECT_EQ(f.info, std::vector<std::string>{"Kovács Anna Mária"});
    const auto s = sorok(f);
    // The parts of the names come padded to 20 characters, as they stand in the name compound:
    // "Kovács" with 14 blanks. The place of birth is written without padding.
    EXPECT_TRUE(sorrendben(s, {"1904=Próba Kft.", "3066=12345676241", "3068=Győr", "3069=20260415",
                               "3155[1]=8123451237", "3257[1]=123456788", "3170[1]=Kovács              ",
                               "3258[1]=Anna                ", "3261[1]=Mária               ",
                               "3262[1]=Kiss                ", "3268[1]=Nagy                ", "3171[1]=Győr",
                               "3158[1]=Magyarország", "3157[1]=" + szuletesi_datum(kAnna), "3172[1]=HU",
                               "3202[1]=U", "3292[1]=20260504", "3298[1]=1101", "3300[1]=4112", "3302[1]=40",
                               "4000[1]=1"}))
        << ::testing::PrintToString(s);
    EXPECT_FALSE(van_kulcs(s, "3296[1]"));  // no end date: no line, never "18991230"
    EXPECT_FALSE(van_kulcs(s, "3202[2]"));
    // Recorded again, the same registration gets the next number.
    EXPECT_EQ(rogzit(uj_t1041(bela)).rekord.sorszam, 2);
}

// Change, correction and deletion of Anna's registration 1, each from the
// boxes the screen fills from it.
TEST(Bejelento, ValtozasHelyesbitesTorlesFajljai) {
    // In a change or a correction the earlier values go out in fields of their own (3291 start,
    // 3297 title, 3438 FEOR, 3301 hours) and the new ones in others (3292, 3298, 3300, 3302).
    // Hours are repeated only if they differ: 30 after 40 gives a 3302, 40 after 40 gives none. A
    // change of start or title cannot go out as "V": block 1 deletes the old registration and
    // block 2 registers the new one, with its hours written in full.
    const struct Eset {
        const char* miert;
        const char* jelleg;
        std::function<void(Bejelentes&)> modositas;
        std::vector<std::string> sorrend;  // lines expected in this order
        std::vector<std::string> nincs;    // fields that must not be written
    } esetek[] = {
        {"same start and title: a change",
         "V",
         [](Bejelentes& b) { b.munkaido = "30"; },
         {"3202[1]=V", "3291[1]=20260504", "3297[1]=1101", "3438[1]=4112", "3301[1]=40", "3311[1]=20260415",
          "3300[1]=4112", "3302[1]=30", "3312[1]=20260501"},
         {"3202[2]", "3296[1]", "3308[1]", "3292[1]"}},
        {"hours unchanged are not repeated",
         "V",
         [](Bejelentes& b) { b.vege = Date{2026, 12, 31}; },
         {"3202[1]=V", "3296[1]=20261231", "3300[1]=4112", "3312[1]=20260501"},
         {"3302[1]", "3202[2]"}},
        {"another start: deletion and new registration",
         "V",
         [](Bejelentes& b) { b.kezdete = Date{2026, 5, 11}; },
         {"3155[1]=8123451237", "3158[1]=Magyarország", "3202[1]=T", "3291[1]=20260504", "3297[1]=1101",
          "3155[2]=8123451237", "3434[2]=1", "3271[2]=HU", "3202[2]=U", "3292[2]=20260511", "3298[2]=1101",
          "3300[2]=4112", "3302[2]=40", "4000[2]=1"},
         {"3202[1]=V", "3158[2]", "3172[2]", "3311[1]"}},
        {"another legal title: deletion and new registration",
         "V",
         [](Bejelentes& b) { b.jogcim = "1150"; },
         {"3202[1]=T", "3297[1]=1101", "3202[2]=U", "3292[2]=20260504", "3298[2]=1150"},
         {}},
        {"correction: the earlier values first, then the new ones",
         "H",
         [](Bejelentes& b) { b.feor = "4113"; },
         {"3202[1]=H", "3291[1]=20260504", "3297[1]=1101", "3438[1]=4112", "3301[1]=40", "3311[1]=20260415",
          "3292[1]=20260504", "3298[1]=1101", "3300[1]=4113", "4000[1]=1", "3312[1]=20260501"},
         {"3302[1]", "3296[1]"}},
        {"deletion: the earlier values",
         "T",
         [](Bejelentes&) {},
         {"3202[1]=T", "3291[1]=20260504", "3297[1]=1101", "3438[1]=4112", "3301[1]=40"},
         {"3202[2]", "3311[1]", "3312[1]", "4000[1]", "3292[1]"}},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.miert);
        // A new employer and register for each row, so the first registration is number 1 and the
        // one under test number 2, whatever the rows before it did.
        Nyilvantartas c;
        const auto u = c.rogzit(Nyilvantartas::uj_t1041(c.anna)).rekord;
        // Fills the boxes from the stored record, so a row needs to state only what it alters. The
        // date given here goes out as 3312.
        Bejelentes b = kitoltes(u, e.jelleg, Date{2026, 5, 1});
        e.modositas(b);
        const auto r = c.rogzit(b);
        EXPECT_EQ(r.rekord.sorszam, 2);
        // Points back to the registration that this one changes, corrects or deletes.
        EXPECT_EQ(r.rekord.e_sorszam, 1);
        EXPECT_EQ(r.rekord.allapot, e.jelleg);  // the register keeps "V" for a change written as T + U
        // The name is made of the form and the tax id, so this file takes the place of the one
        // written for registration 1.
        EXPECT_EQ(r.fajl, c.nav.path() / "T1041_8123451237.imp");
        const auto s = sorok(c.fajl(r.fajl));
        EXPECT_TRUE(sorrendben(s, e.sorrend)) << ::testing::PrintToString(s);
        // sorrendben lets other lines stand between the expected ones, so lines that must be
        // absent need this check of their own.
        for (const auto& k : e.nincs) EXPECT_FALSE(van_kulcs(s, k)) << k;
        if (std::string(e.jelleg) == "T") {
            // A deletion keeps only the dates of the boxes.
            EXPECT_EQ(r.rekord.feor, 0);
            EXPECT_EQ(r.rekord.jogv_kod, "");
            // Position 1 is the second record, counted from 0. The field has to be blank, which
            // reading it as a number might not tell from a stored 0.
            EXPECT_TRUE(c.reg()->is_blank(1, "munkaido"));
        }
    }
}

TEST_F(BejelentoTest, T1042EVegeKezdetPlusznapokEsTorlese) {
    Bejelentes b;
    b.urlap = Urlap::T1042E;
    b.jelleg = "U";
    b.jogcim = "03";
    b.munkaido = "2";
    b.kezdete = kHetfo;
    b.vege = Date{2026, 9, 9};  // not a box of T1042E: ignored
    b.szemely = anna;
    const auto u = rogzit(b);
    // The end is worked out from the start and the number in the hours box, which on this form
    // counts days.
    EXPECT_EQ(u.rekord.vege, (Date{2026, 5, 6}));  // Monday + 2 days = Wednesday
    EXPECT_EQ(u.rekord.vege->weekday(), 3);
    EXPECT_EQ(u.rekord.tipus, "E");
    // The "03" of the box finds the item "03-Mezőgazdasági idénymunka", and the register keeps its
    // first four characters.
    EXPECT_EQ(u.rekord.jogv_kod, "03-M");
    EXPECT_EQ(u.rekord.munkaido, 2);
    EXPECT_EQ(u.fajl, nav.path() / "T1042E_8123451237.imp");
    // Set only after the first file was written. That file therefore has an empty 1913, and the
    // deletion further down, written later, carries the name.
    ini(shell::cfg::kUgyintezo, "név=", "Szabó Éva");
    const auto f = fajl(u.fajl);
    EXPECT_EQ(f.ny_azon, "T1042E");
    // The whole file is compared here, so an extra line fails as well. On this form 3650 holds the
    // tax id and 3155 the name, whereas on T1041 the tax id is in 3155.
    EXPECT_EQ(sorok(f), (std::vector<std::string>{"3497=12345676241", "3495=", "1913=", "3454=", "3650[1]=8123451237",
                                                  "3257[1]=123456788", "3155[1]=Kovács Anna Mária", "3202[1]=U",
                                                  "3646[1]=03", "3647[1]=20260504", "3648[1]=2"}));

    // The deletion carries the kind of work of the registration it deletes.
    const auto t = rogzit(kitoltes(u.rekord, "T", kMa));
    EXPECT_EQ(t.rekord.e_sorszam, 1);
    // The record of the deletion keeps no kind of work although its file states one; e_sorszam
    // leads to the registration that has it.
    EXPECT_EQ(t.rekord.jogv_kod, "");
    const auto s = sorok(fajl(t.fajl));
    EXPECT_TRUE(sorrendben(s, {"1913=Szabó Éva", "3202[1]=T", "3646[1]=03", "3647[1]=20260504", "3648[1]=2"}))
        << ::testing::PrintToString(s);
}

// Every refused registration leaves the register and the export directory
// as they were.
TEST_F(BejelentoTest, ElutasitottBejelentesSemmitSemValtoztat) {
    // The five registrations set up the states the refusals need: 3 overtakes 1, 5 deletes 4, and
    // 2 belongs to the other form. The messages below quote these numbers, so the order matters.
    const auto u = rogzit(uj_t1041(anna)).rekord;                      // 1: Anna T1041
    Bejelentes e = uj_t1041(bela);
    e.urlap = Urlap::T1042E;
    e.jogcim = "05";
    e.munkaido = "3";
    const auto e2 = rogzit(e).rekord;                                   // 2: Béla T1042E
    const auto v = rogzit(kitoltes(u, "V", kMa)).rekord;               // 3: change of 1
    const auto b4 = rogzit(uj_t1041(bela)).rekord;                                // 4: Béla T1041
    const auto t5 = rogzit(kitoltes(b4, "T", kMa)).rekord;             // 5: deletion of 4

    const struct {
        const char* miert;
        // A function, not ready-made boxes, so that its side effects wait for its own row: the
        // last one points the export directory at a missing place, which would otherwise spoil the
        // rows before it.
        std::function<Bejelentes()> boxes;
        const char* uzenet;  // the refusal begins so
    } esetek[] = {
        {"no kind", [&] { auto b = uj_t1041(anna); b.jelleg = ""; return b; }, "Válassza ki a bejelentés jellegét"},
        {"no legal title", [&] { auto b = uj_t1041(anna); b.jogcim = ""; return b; }, "Válassza ki a jogcímkódot"},
        {"FEOR 0", [&] { auto b = uj_t1041(anna); b.feor = "0"; return b; }, "Adja meg a FEOR számot"},
        {"FEOR empty", [&] { auto b = uj_t1041(anna); b.feor = ""; return b; }, "Adja meg a FEOR számot"},
        {"no hours", [&] { auto b = uj_t1041(anna); b.munkaido = " "; return b; }, "Adja meg a heti munkaidőt"},
        {"no days", [&] { auto b = e; b.munkaido = "0"; return b; }, "Adja meg munkanapok számát"},
        {"change on T1042E", [&] { auto b = kitoltes(e2, "V", kMa); return b; }, "A(z) T1042E bejelentés jellege"},
        {"new without start", [&] { auto b = uj_t1041(anna); b.kezdete.reset(); return b; },
         "Adja meg a jogviszony kezdetét"},
        {"end before start", [&] { auto b = uj_t1041(anna); b.vege = Date{2026, 5, 1}; return b; },
         "A jogviszony vége nem lehet korábbi"},
        {"no person chosen", [&] { auto b = uj_t1041(anna); b.szemely.reset(); return b; },
         "Nincsenek meg a dolgozó adatai"},
        {"no registration chosen", [&] { auto b = kitoltes(u, "H", kMa); b.hivatkozas = 0; return b; },
         "Válassza ki a bejelentést"},
        {"no such registration", [&] { auto b = kitoltes(u, "H", kMa); b.hivatkozas = 99; return b; },
         "Nincs 99. sorszámú bejelentés"},
        {"another form's registration", [&] { auto b = kitoltes(u, "T", kMa); b.hivatkozas = e2.sorszam; return b; },
         "A(z) 2. sorszámú bejelentés T1042E, nem T1041"},
        {"already changed", [&] { return kitoltes(u, "T", kMa); }, "A(z) 1. sorszámú bejelentést a(z) 3. sorszámú "
                                                                   "bejelentés már módosította"},
        {"already deleted", [&] { return kitoltes(b4, "V", kMa); }, "A(z) 4. sorszámú bejelentést a(z) 5. sorszámú "
                                                                    "bejelentés már törölte"},
        {"deleting a deletion",
         [&] {
             auto b = kitoltes(t5, "T", kMa);  // a deletion stores no title, FEOR or hours
             // Filled in by hand, since an empty box has a refusal of its own that could come
             // first and hide the one this row is about.
             b.jogcim = "1101";
             b.feor = "4112";
             b.munkaido = "40";
             return b;
         },
         "A(z) 5. sorszámú bejelentés maga is törlés"},
        {"export directory missing",
         [&] {
             ctx.nav_export_konyvtar = (nav.path() / "nincs").string();
             return kitoltes(v, "H", kMa);
         },
         " A megadott NAV könyvtár nem létezik"},
    };
    // Taken after the five registrations and compared in each row, together with the bytes of the
    // register: neither a new file nor an altered record may be left by a refusal.
    const auto elotte = test::snapshot(nav.path());
    const std::string regi = store::read_file(dir().path() / kBejelentoFajl);
    for (const auto& c : esetek) {
        SCOPED_TRACE(c.miert);
        const std::string uzenet = test::refusal_of([&] { rogzit(c.boxes()); });
        // Only the beginning is compared; the messages may go on with details.
        EXPECT_TRUE(starts_with(uzenet, c.uzenet)) << uzenet;
        EXPECT_EQ(rekordok(), 5u);
        EXPECT_EQ(test::snapshot(nav.path()), elotte);
        EXPECT_EQ(store::read_file(dir().path() / kBejelentoFajl), regi);
        // Undoes what the last row does to the shared context, so that the order of the rows stays
        // free.
        ctx.nav_export_konyvtar = nav.path().string();
    }
    // The live registration of each: what a change refers to by default.
    EXPECT_EQ(elo_bejelentes(*reg(), kAnna, Urlap::T1041)->sorszam, 3);
    EXPECT_FALSE(elo_bejelentes(*reg(), kBela, Urlap::T1041));
    EXPECT_EQ(test::refusal_of([&] { alapertelmezett_hivatkozas(reg(), kBela, Urlap::T1041, "V"); }),
              "A(z) 8000000008 adóazonosító jelű személynek nincs élő T1041 bejelentése a nyilvántartásban, ezért "
              "nincs mit módosítani.");
}

// The register record and the file: both or neither.
TEST_F(BejelentoTest, NyilvantartasEsFajlEgyutt) {
    // Each block below makes one step of the recording fail by a read-only mark, which lasts until
    // the block ends. The blocks build on each other: the file left by one is what the next has to
    // preserve.
    const fs::path cel = nav.path() / "T1041_8123451237.imp";
    const fs::path tabla = dir().path() / kBejelentoFajl;
    const std::string ures_tabla = store::read_file(tabla);
    {
        SCOPED_TRACE("read-only export directory");
        ReadOnlyMark ro(nav.path());
        EXPECT_TRUE(starts_with(test::refusal_of([&] { rogzit(uj_t1041(anna)); }), " A megadott NAV könyvtár nem írható"));
    }
    {
        SCOPED_TRACE("the person's file marked read-only");
        // Written before the mark is set. It gives the failing attempts something to damage, here
        // and in the block after this one.
        store::atomic_write_file(cel, "korábbi");
        ReadOnlyMark ro(cel);
        // refusal_of returns "(no refusal)" if nothing was refused, so this asks for a refusal of
        // whatever wording.
        EXPECT_NE(test::refusal_of([&] { rogzit(uj_t1041(anna)); }), "(no refusal)");
        EXPECT_EQ(store::read_file(cel), "korábbi");
    }
    EXPECT_EQ(rekordok(), 0u);
    {
        SCOPED_TRACE("the register cannot be committed: the earlier file comes back");
        // Now the file can be written and the register cannot, so whatever was written over the
        // earlier file has to be undone.
        ReadOnlyMark ro(tabla);
        EXPECT_NE(test::refusal_of([&] { rogzit(uj_t1041(anna)); }), "(no refusal)");
        EXPECT_EQ(store::read_file(cel), "korábbi");
    }
    // With no earlier file there is nothing to put back, and undoing means deleting; the next
    // block tests that way.
    fs::remove(cel);
    {
        SCOPED_TRACE("the register cannot be committed: the new file is removed");
        ReadOnlyMark ro(tabla);
        EXPECT_NE(test::refusal_of([&] { rogzit(uj_t1041(anna)); }), "(no refusal)");
        EXPECT_FALSE(fs::exists(cel));
    }
    EXPECT_EQ(rekordok(), 0u);
    // Compared byte for byte, because a record count of 0 alone would not show other changes to
    // the table.
    EXPECT_EQ(store::read_file(tabla), ures_tabla);
    EXPECT_TRUE(test::snapshot(nav.path()).empty());
    // And with everything writable again, both are written.
    EXPECT_EQ(rogzit(uj_t1041(anna)).rekord.sorszam, 1);
    EXPECT_TRUE(fs::exists(cel));
}

TEST_F(BejelentoTest, AdojelNemTizJegyNemLeszFajlnev) {
    // An older directory may hold a tax id typed before it was checked.
    dir().update([&] { dir().table("szemely.dbf").set_text(bela, "adojel", "80000/0008"); });
    const auto elotte = test::snapshot(nav.path());
    EXPECT_NE(test::refusal_of([&] { rogzit(uj_t1041(bela)); }).find("nem tíz számjegyből áll"), std::string::npos);
    EXPECT_EQ(rekordok(), 0u);
    EXPECT_EQ(test::snapshot(nav.path()), elotte);
}

TEST_F(BejelentoTest, ExportUjraIrjaATaroltBejelentest) {
    const auto u = rogzit(uj_t1041(anna));
    const auto v = rogzit(kitoltes(u.rekord, "V", kMa));
    // Kept to compare with the export, which has to rebuild the same bytes after the file is
    // removed. Registration 2 is a change, so its file also needs the earlier values of number 1.
    const std::string irt = store::read_file(v.fajl);
    fs::remove(v.fajl);
    EXPECT_EQ(bejelento_export(ctx, 2, kMa), v.fajl);
    EXPECT_EQ(store::read_file(v.fajl), irt);
    // Exporting writes a file only; it must not add a registration.
    EXPECT_EQ(rekordok(), 2u);
    EXPECT_EQ(test::refusal_of([&] { bejelento_export(ctx, 7, kMa); }),
              "Nincs 7. sorszámú bejelentés a nyilvántartásban.");
    // The person left the person table: nothing is written.
    dir().update([&] { dir().table("szemely.dbf").set_deleted(anna, true); });
    fs::remove(v.fajl);
    EXPECT_EQ(test::refusal_of([&] { bejelento_export(ctx, 2, kMa); }), "Nincsenek meg a dolgozó adatai");
    EXPECT_FALSE(fs::exists(v.fajl));
}

// The start also serves as the date of the payment. A tipus of "T" makes it a deleted one.
occasional::EsetiRekord kifizetes(int sorszam, const std::string& adojel, const std::string& nev, Date kezd, Date veg,
                                  const std::string& tipus = "") {
    occasional::EsetiRekord e;
    e.sorszam = sorszam;
    e.adojel = adojel;
    e.nev = nev;
    e.datum = kezd;
    e.kezd = kezd;
    e.veg = veg;
    e.tipus = tipus;
    return e;
}

TEST_F(BejelentoTest, CsoportosT1041) {
    eseti(kifizetes(1, kBela, "Teszt 000008", Date{2026, 4, 1}, Date{2026, 4, 3}));
    eseti(kifizetes(2, "8111111111", "Idegen Ödön", Date{2026, 4, 1}, Date{2026, 4, 2}));  // not in the person table
    eseti(kifizetes(3, kAnna, "Kovács Anna Mária", Date{2026, 4, 7}, Date{2026, 4, 7}));
    eseti(kifizetes(4, kAnna, "Kovács Anna Mária", Date{2026, 4, 8}, Date{2026, 4, 8}, "T"));  // deleted
    eseti(kifizetes(5, "12345", "Rövid Adójel", Date{2026, 4, 8}, Date{2026, 4, 8}));
    // Stands for a registration of Anna's own. The group's file must leave it alone, although she
    // is in the group.
    store::atomic_write_file(nav.path() / "T1041_8123451237.imp", "Anna saját bejelentője");

    // Cleared so that the count of messages below covers this call only.
    msg.clear();
    // The blocks follow the order of the selection, not the numbers of the payments: 3 makes Anna
    // block 1 and 1 makes Béla block 2. The three skipped in between leave no gap in the block
    // numbers.
    const auto r = csoport_t1041(ctx, {3, 2, 4, 5, 1}, kMa, msg);
    EXPECT_EQ(r.fajl, nav.path() / "T1041_csoport_20260415.imp");
    EXPECT_EQ(r.blokkok, 2);
    const auto f = fajl(r.fajl);
    // A single registration puts the person's name here; for a group the one entry stays empty.
    EXPECT_EQ(f.info, std::vector<std::string>{""});
    const auto s = sorok(f);
    // The start and end of each payment become those of the registration, also when both are the
    // same day. The title is 1202 throughout.
    EXPECT_TRUE(sorrendben(s, {"1904=Próba Kft.", "3069=20260415", "3155[1]=8123451237", "3271[1]=HU",
                               "3202[1]=U", "3292[1]=20260407", "3296[1]=20260407", "3298[1]=1202", "4000[1]=1",
                               "3155[2]=8000000008", "3202[2]=U", "3292[2]=20260401", "3296[2]=20260403",
                               "3298[2]=1202", "4000[2]=1"}))
        << ::testing::PrintToString(s);
    EXPECT_FALSE(van_kulcs(s, "3155[3]"));
    EXPECT_FALSE(van_kulcs(s, "3158[1]"));
    EXPECT_EQ(msg.log().size(), 3u);  // the payee missing, the deleted payment, the short tax id
    EXPECT_EQ(store::read_file(nav.path() / "T1041_8123451237.imp"), "Anna saját bejelentője");

    // Again on the same day: a file of its own.
    EXPECT_EQ(csoport_t1041(ctx, {1}, kMa, msg).fajl, nav.path() / "T1041_csoport_20260415_2.imp");

    // Nobody to register: nothing written.
    const auto elotte = test::snapshot(nav.path());
    // These are the three that were skipped with a message above; with nobody else selected the
    // call is refused.
    EXPECT_TRUE(starts_with(test::refusal_of([&] { csoport_t1041(ctx, {2, 4, 5}, kMa, msg); }),
                            "A kijelölt kifizetések egyikének kedvezményezettje sem jelenthető be"));
    // An unknown number is refused outright, unlike a payee who cannot be registered and is passed
    // over with a message.
    EXPECT_EQ(test::refusal_of([&] { csoport_t1041(ctx, {9}, kMa, msg); }), "Nincs 9. sorszámú eseti kifizetés.");
    EXPECT_EQ(test::snapshot(nav.path()), elotte);
}

}  // namespace
}  // namespace ber::declarations
