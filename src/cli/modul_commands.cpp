// The commands of the module as the command line knows them: names,
// summaries, help and what each takes. Their work is done in the module
// (printouts, declaration files, certificates, registrations, maintenance:
// everything that needs Qt, libarchive or the update connection), loaded
// only when one of them runs, so that the other commands and the help start
// without those libraries. The module's side of each group is the function
// of the same group name ending in "_munkak" (cli/modul.hpp).
#include <string>

#include "cli/cli.hpp"
#include "cli/modul.hpp"

namespace ber::cli {

namespace {

// Shared by "register new" and the three commands that refer to an earlier registration, so an
// option explained here is explained for all four. The names must agree with the lists in
// reg_bejelento_usage: a new option has to be added in both places. The last line must keep its
// line end, because the callers put "Példa: " directly after this text and the example would
// otherwise run into the --json line.
const char* const kRegBoxHelp =
    "--title KÓD: a jogcím (T1041: négyjegyű kód, pl. 1101) vagy a munka jellege (T1042E: 03, 05, 06, 07).\n"
    "--feor N (legfeljebb 4 számjegy), --hours N (heti munkaóraszám, T1041), --days N (munkanapok száma,\n"
    "T1042E; a jogviszony vége a kezdete + ennyi nap).\n"
    "Dátumok (ÉÉÉÉ.HH.NN.; „-”: üres): --start (kezdete), --end (vége), --suspend-from, --suspend-to\n"
    "(szüneteltetés kezdete, vége), --effective (hatálybalépés, alapértelmezés: ma). A --end, a két\n"
    "szüneteltetés, a --effective és a --feor csak a T1041-é.\n"
    "A bejelentés a nyilvántartásba (bejelento.dbf) és a NAV export könyvtárba (T1041_<adójel>.imp,\n"
    "T1042E_<adójel>.imp) együtt kerül, vagy egyikbe sem. Kiírja a megírt fájlt.\n"
    "--out: ebbe a (létező) könyvtárba ír, a beállítás nem változik. --import: a fájlt átadja a\n"
    "nyomtatványkitöltő program importjának. --json: a rögzített bejelentés JSON-ban.\n";

// Builds the accepted arguments of the four registration commands from one list, so that they
// can't drift apart. With ref false it is the set for "register new"; with ref true it also takes
// --ref, for change, correct and delete. Each call returns a fresh Usage, so adding to one
// command's list leaves the others alone.
Usage reg_bejelento_usage(bool ref) {
    // Names stand without their leading dashes. Entries in options take a value, those in flags
    // take none: "--out KÖNYVTÁR" but a bare "--import". The fields must be named in the order
    // Usage declares them, as C++ requires of designated initializers. --hours and --days are both
    // listed although the help offers them as alternatives; the lists only say what can be given,
    // not which go together.
    Usage u{.options = {"form", "title", "feor", "hours", "days", "start", "end", "suspend-from", "suspend-to",
                        "effective", "out"},
            .flags = {"import", "json"},
            .words = {"ADÓJEL[/SORSZ]"}};
    // A new registration has no earlier one to point to, so --ref is not offered there. Without
    // this line change, correct and delete would lack the option that their own help describes,
    // and could not be told which registration is meant.
    if (ref) u.options.push_back("ref");
    // The one positional word is the same for all four commands: the person's identifier, with the
    // employment's number after a slash when needed. It is declared as a single word, so
    // "ADÓJEL/SORSZ" reaches the command in one piece.
    return u;
}

// Makes the command entry for change, correct and delete, which differ only in four texts. nev is
// the last word of the command; jelleg is the kind letter shown in the summary; mit is the
// Hungarian noun with its ending, set into both the summary and the help, so it must fit after
// "bejelentés" and "bejelentésének"; pelda is the example line without its line end. The letter is
// used for the texts only: the handler is chosen by the command's name.
Command reg_kind_command(const char* nev, const char* jelleg, const char* mit, const char* pelda) {
    // Neighbouring literals are joined by the compiler first, and the + signs then work from left
    // to right. The leading std::string is therefore needed: without it the first + would try to
    // add two pointers. For "change" the text begins "Használat: ber-cli register change
    // ADÓJEL[/SORSZ]". kRegBoxHelp can be added without a cast, because the left side is already a
    // std::string by then.
    const std::string help =
        std::string("Használat: ber-cli register ") + nev +
        " ADÓJEL[/SORSZ] [--form T1041|T1042E] [--ref SORSZÁM] [--title KÓD] [--feor N]\n"
        "       [--hours N | --days N] [--start DÁTUM] [--end DÁTUM] [--suspend-from DÁTUM] [--suspend-to DÁTUM]\n"
        "       [--effective DÁTUM] [--out KÖNYVTÁR] [--import] [--json]\n" +
        "A személy egy korábbi bejelentésének " + mit +
        ": --ref a bejelentés sorszáma (register list), enélkül a\n"
        "személy legutóbbi élő bejelentése az adott nyomtatványon (amelyre még semmi sem hivatkozik). A jogcím, a\n"
        "FEOR, az óraszám és a dátumok a hivatkozott bejelentésből jönnek; a kapcsolók csak a változót írják\n"
        "felül. Elutasítja, ha nincs ilyen bejelentés, másik nyomtatványé, törlés, vagy egy későbbi bejelentés már\n"
        "módosította vagy törölte.\n" +
        kRegBoxHelp + "Példa: " + pelda + "\n";
    // The simplified employment knows only new registration and deletion.
    const std::string urlapok = std::string(jelleg) == "T" ? "T1041/T1042E" : "T1041";
    // The kind is compared as std::string, since == on two char pointers would compare addresses.
    // "T" gives "T1041/T1042E bejelentés törlése (jelleg T)", while "V" gives "T1041 bejelentés
    // változása (jelleg V)". The same full name, such as "register change", is the entry's name
    // and the name given to modul_parancs; the two must stay equal, for the module knows the
    // command by the second one.
    return {std::string("register ") + nev, urlapok + " bejelentés " + mit + " (jelleg " + jelleg + ")",
            help, reg_bejelento_usage(true), modul_parancs(std::string("register ") + nev)};
}

}  // namespace

// Building this list already has an effect: each modul_parancs call adds its name to the set that
// modul_parancsnevek() returns. The module is not touched by that. Calling the function again is
// harmless, because the set keeps one copy of a name. To add a printout, write the same name in
// the first field and in modul_parancs, and give the module a handler under that name; a slip in
// the second text shows only when the command is run.
std::vector<Command> print_commands() {
    // The last braces before the handler say how the arguments are read, and the help text has to
    // be kept in step by hand. In "print payslip", month, employee and pdf take a value, while
    // archive and json stand alone. Choices such as "--pdf or --archive" and "--employee or --all"
    // are told in the help, while the lists name both sides. "print transfers" speaks of --yes
    // without listing it among its flags, because that switch is not the command's own: the help
    // of "backup restore" shows it before the command's name.
    return {
        {"print payslip", "egy tárolt hónap bérjegyzékei PDF-be",
         "Használat: ber-cli print payslip --month HH [--employee ADÓJEL[/SORSZ]] (--pdf FÁJL | --archive) [--json]\n"
         "  --pdf FÁJL   a kiválasztott bérjegyzékek egy PDF fájlba, mindegyik új oldalon\n"
         "  --archive    dolgozónként és időszakonként külön PDF a cég „doku” mappájába\n"
         "               (ADÓJEL_HÓNAP.pdf; több jogviszony vagy időszak esetén\n"
         "               ADÓJEL_HÓNAP_SORSZ_ELSŐNAP-UTOLSÓNAP.pdf)\n"
         "Az --employee nélkül a hónap minden dolgozója.\n"
         "Példa: ber-cli print payslip --month 01 --employee 8000000008 --pdf januar.pdf\n",
         {.options = {"month", "employee", "pdf"}, .flags = {"archive", "json"}},
         modul_parancs("print payslip")},
        {"print employees", "a dolgozók listája PDF-be",
         "Használat: ber-cli print employees --pdf FÁJL\n"
         "  --pdf FÁJL   a bérszámfejtésben lévő dolgozók (alkalmazás kódja nem 0) adatlapjai,\n"
         "               oldalanként három dolgozó, számozott oldalakkal\n"
         "Példa: ber-cli print employees --pdf dolgozok.pdf\n",
         {.options = {"pdf"}},
         modul_parancs("print employees")},
        {"print pay-sheet", "egy tárolt hónap fizetési jegyzéke PDF-be",
         "Használat: ber-cli print pay-sheet --month HH --pdf FÁJL\n"
         "Telephelyenként új oldal: név, bruttó bér, levonások, egyéb bér, utalás, fizetendő és az aláírás\n"
         "helye a készpénzben átvett bérhez; telephelyenként összesen.\n"
         "Példa: ber-cli print pay-sheet --month 03 --pdf fizetesi_jegyzek.pdf\n",
         {.options = {"month", "pdf"}},
         modul_parancs("print pay-sheet")},
        {"print transfers", "egy hónap utalásai PDF-be",
         "Használat: ber-cli print transfers --month HH [--pdf FÁJL] [--bank-file FÁJL --date ÉÉÉÉ.HH.NN [--latin]]\n"
         "--pdf: a hónap minden átutalása számlaszám szerint: a nettó bérek, a letiltások, az adók és\n"
         "  járulékok a NAV számláira (a negyedév utolsó hónapjában a negyedéves befizetésekkel), az eseti\n"
         "  kifizetések; az egy számlára menő tételek után összesen.\n"
         "--bank-file: a dolgozóknak átutalandó nettó bérek és eseti kifizetések csoportos átutalási fájlja\n"
         "  (ISO 20022 pain.001.001.03, HUF, IBAN számlaszámokkal) a --date napjára; a terhelendő számla a\n"
         "  [CEG ADATOK] bankszámla= beállítás. Hibás számlaszámnál a fájl nem készül el. Múltbeli vagy a\n"
         "  munkanap-naptár szerint nem munkanapra eső --date esetén csak a --yes kapcsolóval készül el.\n"
         "  Minden fájl saját, a céghez tárolt sorszámot kap az üzenetazonosítóban.\n"
         "--latin: a nevek és a közlemények ékezetek nélkül, az ISO 20022 alap latin betűkészletével\n"
         "  (á→a, ő→o, ű→u; más jel helyett „.”); enélkül UTF-8-ban, ahogy tárolva vannak.\n"
         "Példa: ber-cli print transfers --month 03 --pdf utalasok.pdf --bank-file marcius.xml --date 2026.04.07\n",
         {.options = {"month", "pdf", "bank-file", "date"}, .flags = {"latin"}},
         modul_parancs("print transfers")},
        {"print denominations", "egy tárolt hónap készpénzes fizetéseinek címletezése PDF-be",
         "Használat: ber-cli print denominations --month HH --pdf FÁJL\n"
         "Dolgozónként a készpénzben fizetendő nettó és a hozzá kellő címletek (20000 … 5 Ft),\n"
         "telephelyenként és mindösszesen.\n"
         "Példa: ber-cli print denominations --month 03 --pdf cimletek.pdf\n",
         {.options = {"month", "pdf"}},
         modul_parancs("print denominations")},
        {"print wage-card", "bérkarton: egy dolgozó vagy mindenki éves bérei havonta, PDF-be",
         "Használat: ber-cli print wage-card (--employee ADÓJEL[/SORSZ] | --all) --pdf FÁJL\n"
         "Soronként a bérjegyzék tételei, oszloponként a hónapok és az összesen; az adóazonosító\n"
         "a dolgozó minden jogviszonyát egy kartonra veszi, az ADÓJEL/SORSZ csak az adott jogviszonyt.\n"
         "Az --all a bérszámfejtésben lévő minden dolgozó kartonja egy fájlban, mindegyik új oldalon.\n"
         "Példa: ber-cli print wage-card --employee 8406431318 --pdf karton.pdf\n",
         {.options = {"employee", "pdf"}, .flags = {"all"}},
         modul_parancs("print wage-card")},
        {"print monthly-summary", "havi összesítő telephelyenként, PDF-be",
         "Használat: ber-cli print monthly-summary --month HH --pdf FÁJL\n"
         "Oszloponként a telephelyek és az összesen, soronként a bérjegyzék tételei, a ledolgozott órák,\n"
         "a képzési kedvezmény és a statisztikai átlaglétszám.\n"
         "Példa: ber-cli print monthly-summary --month 03 --pdf havi.pdf\n",
         {.options = {"month", "pdf"}},
         modul_parancs("print monthly-summary")},
        {"print time-summary", "az év idő adatai (órák, napok) PDF-be",
         "Használat: ber-cli print time-summary --pdf FÁJL [--by date|employee|kind] [--annual]\n"
         "Minden órát vagy napot tartalmazó bérjegyzék-tétel hónapokra, dolgozókra vagy fajtákra\n"
         "összesítve; az --annual a tételek óráit adja havonta, kartonszerűen.\n"
         "Példa: ber-cli print time-summary --by employee --pdf ido.pdf\n",
         {.options = {"pdf", "by"}, .flags = {"annual"}},
         modul_parancs("print time-summary")},
        {"print lost-days", "az év kieső napjai (távollétek) PDF-be",
         "Használat: ber-cli print lost-days --pdf FÁJL [--by date|employee|kind] [--employee ADÓJEL]\n"
         "A táppénz, a betegszabadság és a többi távollét időszaka, fajtája és napjai, csoportonként\n"
         "összesítve; az --employee egy dolgozóé, különben mindenkié.\n"
         "Példa: ber-cli print lost-days --by kind --pdf kieso.pdf\n",
         {.options = {"pdf", "by", "employee"}},
         modul_parancs("print lost-days")},
        {"print annual-summary", "éves bérösszesítő (minden dolgozó együtt, havonta), PDF-be",
         "Használat: ber-cli print annual-summary --pdf FÁJL\n"
         "Példa: ber-cli print annual-summary --pdf osszesito.pdf\n",
         {.options = {"pdf"}},
         modul_parancs("print annual-summary")},
    };
}

// The names here have two or three words: "occasional copy" beside "occasional print voucher". The
// whole text with its spaces is the command's name, both in the table and towards the module. The
// copy command and the voucher command promise the same result and take the same arguments, yet
// each hands over its own name, so the module needs a handler for both. A change to the arguments
// of one should be made to the other as well.
std::vector<Command> occasional_print_commands() {
    // Several payments or persons are given as one word with commas, not as several words. "3,4"
    // reaches the handler as a single text and is split there; "3, 4" with a space would be two
    // words, and only one is declared. The period list takes no words at all: its limits are the
    // options from and to, so their order on the command line does not matter.
    return {
        {"occasional print voucher", "eseti kifizetések bizonylata (másolat) PDF-be",
         "Használat: ber-cli occasional print voucher SORSZAM[,SORSZAM...] --pdf FÁJL\n"
         "  SORSZAM      a kifizetés sorszáma; vesszővel elválasztva több is, mindegyik új oldalon\n"
         "  --pdf FÁJL   a PDF fájl\n"
         "A törölt kifizetés bizonylatán „/ TÖRÖLT KIFIZETÉS /” áll.\n"
         "Példa: ber-cli occasional print voucher 3,4 --pdf bizonylat.pdf\n",
         {.options = {"pdf"}, .words = {"SORSZAM[,SORSZAM...]"}},
         modul_parancs("occasional print voucher")},
        {"occasional copy", "a kifizetések „Másolat” gombja: bizonylat PDF-be",
         "Használat: ber-cli occasional copy SORSZAM[,SORSZAM...] --pdf FÁJL\n"
         "Ugyanaz, mint az „occasional print voucher”.\n",
         {.options = {"pdf"}, .words = {"SORSZAM[,SORSZAM...]"}},
         modul_parancs("occasional copy")},
        {"occasional print certificate", "személyenkénti éves igazolás az eseti kifizetésekről PDF-be",
         "Használat: ber-cli occasional print certificate ADÓJEL[,ADÓJEL...] [--order nev|sorszam|veg|adojel]\n"
         "               --pdf FÁJL\n"
         "  ADÓJEL       a kifizetett személy adóazonosító jele; vesszővel elválasztva több is,\n"
         "               mindenki egyszer, mindegyik igazolás új oldalon\n"
         "  --order      a kifizetések sorrendje az igazoláson (alapértelmezés: nev)\n"
         "  --pdf FÁJL   a PDF fájl\n"
         "Az igazoláson a személy minden nem törölt kifizetése szerepel, jövedelemfajtánként összesítve.\n"
         "Példa: ber-cli occasional print certificate 8000000008 --order sorszam --pdf igazolas.pdf\n",
         {.options = {"order", "pdf"}, .words = {"ADÓJEL[,ADÓJEL...]"}},
         modul_parancs("occasional print certificate")},
        {"occasional print list", "az eseti kifizetések listája egy időszakra PDF-be",
         "Használat: ber-cli occasional print list --from ÉÉÉÉ.HH.NN --to ÉÉÉÉ.HH.NN [--by contract|payment]\n"
         "               [--cost-centre N] [--person ADÓJEL] --pdf FÁJL\n"
         "  --from, --to   az időszak első és utolsó napja (mindkettő beleértve)\n"
         "  --by           contract: a szerződés vége szerint (alapértelmezés), payment: a kifizetés\n"
         "                 dátuma szerint\n"
         "  --cost-centre  csak ennek a költséghelynek a kifizetései (a költséghely száma)\n"
         "  --person       csak ennek a személynek a kifizetései (adóazonosító jel)\n"
         "  --pdf FÁJL     a PDF fájl\n"
         "Példa: ber-cli occasional print list --from 2026.01.01 --to 2026.03.31 --by payment --pdf lista.pdf\n",
         {.options = {"from", "to", "by", "cost-centre", "person", "pdf"}},
         modul_parancs("occasional print list")},
    };
}

// These commands end in files for the tax authority's form program, and three of them share the
// switches --out, --import and --json. They are declared separately in each entry, so a change to
// their meaning has to be carried through three help texts. "declare check" only reads a file, and
// therefore has neither --out nor --import. Its name does not clash with the plain "check" of the
// maintenance group, as the full text is what tells commands apart.
std::vector<Command> declaration_commands() {
    // employee stands under repeated and not under options in the datasheet and M30 entries: each
    // --employee adds one more person, so two of them give two values. A plain option would suit a
    // single value, as month does in "declare 08". all is a flag beside it, for the case where no
    // person is named. The date is optional in both entries, and the help gives today as its
    // default.
    return {
        {"declare 08", "a havi 08-as bevallás és az 58-as bevallások importfájljai a NAV export könyvtárba",
             "Használat: ber-cli declare 08 --month HH [--out KÖNYVTÁR] [--import] [--json]\n"
             "Megírja a hónap 08-as bevallását (NAV<éé>08.xml: főlap és a hónap dolgozóinak munkavállalói lapjai)\n"
             "és a 21, 26, 37 jogviszonykódú egyéni vállalkozók 58-as bevallásait (M<éé>58_<n>.xml) a beállított\n"
             "NAV export könyvtárba, előtte törli onnan az előző havi export fájljait. Kiírja a fájlokat és a\n"
             "rajtuk szereplő dolgozókat.\n"
             "--out: ebbe a (létező) könyvtárba ír, a beállítás nem változik.\n"
             "--import: a megírt fájlokat átadja a nyomtatványkitöltő program importjának.\n"
             "A december tárolt adat nélkül is választható, ha az évben egy–tíz hónapnak van adata (mint a\n"
             "képernyőn); ekkor a fájl csak a főlapot tartalmazza.\n"
             "A kilépési kód 1, ha a hónapra nincs tárolt adat vagy a könyvtár nem létezik.\n"
             "Példa: ber-cli declare 08 --month 03 --out /home/kovacs/nav\n",
             {.options = {"month", "out"}, .flags = {"import", "json"}},
         modul_parancs("declare 08")},
        {"declare datasheet", "a dolgozók éves adatlapja (ADATLAP_2026) .imp fájlba a NAV export könyvtárba",
             "Használat: ber-cli declare datasheet (--employee ADÓJEL ... | --all) [--date ÉÉÉÉ.HH.NN]\n"
             "                                      [--out KÖNYVTÁR] [--import] [--json]\n"
             "Megírja a megadott dolgozók adatlapját (adatlap_<adóazonosító>.imp) az év tárolt hónapjaiból és\n"
             "eseti kifizetéseiből; egy dolgozó minden jogviszonya egy adatlapra kerül. Kiírja a megírt fájlokat.\n"
             "--employee: a dolgozó adóazonosító jele (ADÓJEL vagy ADÓJEL/SORSZ), többször is megadható.\n"
             "--all: minden dolgozó, akinek van jogviszonykódja (ahogy a NAV jelentések képernyő kínálja).\n"
             "--date: az export dátuma a fájlban (alapesetben a mai nap).\n"
             "--out: ebbe a (létező) könyvtárba ír, a beállítás nem változik.\n"
             "--import: a fájlokat átadja a nyomtatványkitöltő program importjának.\n"
             "Akinek nem készülhet adatlap (nincs az évben kifizetése, hibás az adóazonosító jele), arról\n"
             "üzenet szól, a többieké elkészül; ilyenkor a kilépési kód 1.\n"
             "Példa: ber-cli declare datasheet --employee 8123456789 --employee 8234567890\n",
             {.options = {"out", "date"}, .flags = {"all", "import", "json"}, .repeated = {"employee"}},
         modul_parancs("declare datasheet")},
        {"declare m30", "az éves M30-as igazolások .imp fájlba a NAV export könyvtárba",
             "Használat: ber-cli declare m30 (--employee ADÓJEL ... | --all) [--date ÉÉÉÉ.HH.NN]\n"
             "                                [--out KÖNYVTÁR] [--import] [--json]\n"
             "Megírja a megadott személyek éves M30-as igazolását (m30_<adóazonosító>.imp, a nyomtatvány\n"
             "azonosítója 25M30) az év tárolt hónapjaiból és eseti kifizetéseiből; egy személy minden\n"
             "jogviszonya egy igazolásra kerül. Két vagy több személynél a fájlok útvonala a lista.txt-be is\n"
             "bekerül, és az import ezt a listát kapja. Kiírja a megírt fájlokat.\n"
             "--employee: a személy adóazonosító jele (ADÓJEL vagy ADÓJEL/SORSZ), többször is megadható.\n"
             "--all: a dolgozók és az év eseti kifizetéseinek kedvezményezettjei (ahogy a képernyő kínálja).\n"
             "--date: az igazolás dátuma (alapesetben a mai nap).\n"
             "--out: ebbe a (létező) könyvtárba ír, a beállítás nem változik.\n"
             "--import: a fájlokat (vagy a listát) átadja a nyomtatványkitöltő program importjának.\n"
             "Akinek nem készülhet igazolás, arról üzenet szól, a többieké elkészül; ilyenkor a kilépési kód 1.\n"
             "Példa: ber-cli declare m30 --all --out /home/kovacs/nav\n",
             {.options = {"out", "date"}, .flags = {"all", "import", "json"}, .repeated = {"employee"}},
         modul_parancs("declare m30")},
        {"declare check", "egy bevallási importfájl (XML vagy .imp) ellenőrzése és szerkezete",
             "Használat: ber-cli declare check FÁJL [--json]\n"
             "Beolvassa a NAV export könyvtárba írt XML vagy .imp importfájlt, és ellenőrzi, hogy olyan-e,\n"
             "amilyet a program ír: XML-nél UTF-8 bájtsorrend-jelző nélkül, a megadott deklarációs sor, CR LF\n"
             "sorvégek, a nyomtatvány-névtér, az abev fejléc és a nyomtatványok elemei sorrendben; .imp-nél\n"
             "1250-es kódlap, CR LF sorvégek, a fejléc sorai és a „$sorok_száma” egyezése a sorok számával.\n"
             "Hibás fájlnál a hiba leírása (a sor számával) a szabványos hibakimenetre kerül, a kilépési kód 1.\n"
             "--json: a fájl szerkezete JSON-ban (fejléc, nyomtatványok, mezők).\n"
             "Példa: ber-cli declare check /home/kovacs/nav/NAV2608.xml --json\n",
             {.flags = {"json"}, .words = {"FÁJL"}},
         modul_parancs("declare check")},
    };
}

// Computing and printing take the same person, date and corrections, so a correction tried with
// "certificate compute" can be repeated unchanged with "certificate print". The printing command
// adds just the kinds and the target file. When one of the shared arguments changes, both entries
// and both help texts need the change. The field names that --set accepts are not listed here: the
// help points to "certificate fields", which prints them.
std::vector<Command> certificate_commands() {
    // set is repeated, and each use brings one whole "MEZŐ=ÉRTÉK" text; taking it apart at the "="
    // is not done in this table. kinds goes the other way: it is an ordinary option given once,
    // with its values separated by commas, as in "job-seeker,employer". The empty braces of
    // "certificate fields" are a Usage with every list empty, so that command has no options,
    // flags or words of its own.
    return {
        {"certificate compute", "kilépési igazolások számított adatai JSON-ként",
         "Használat: ber-cli certificate compute ADÓJEL[/SORSZ] [--date DÁTUM] [--set MEZŐ=ÉRTÉK …]\n"
         "A tárolt hónapokból számolja az igazolások adatait (a „Számítás” gomb), a --set\n"
         "javításaival; a mezők nevei: ber-cli certificate fields. Semmit nem ír a táblákba.\n"
         "  --date DÁTUM   a kiállítás napja (alapértelmezés: ma); üres kilépési dátumnál ez a vége\n"
         "Példa: ber-cli certificate compute 8000000008 --date 2026.05.15.\n",
         {.options = {"date"}, .repeated = {"set"}, .words = {"ADÓJEL[/SORSZ]"}},
         modul_parancs("certificate compute")},
        {"certificate print", "kilépési igazolások PDF-be",
         "Használat: ber-cli certificate print ADÓJEL[/SORSZ] --kinds LISTA --pdf FÁJL [--date DÁTUM]\n"
         "                                [--set MEZŐ=ÉRTÉK …]\n"
         "  --kinds LISTA  vesszővel: maintenance (tartási kötelezettség), debts (tartozás igazolása),\n"
         "                 job-seeker (munkanélküli ig.), contributions (járulékok ig.),\n"
         "                 employer (munkáltatói ig.), employment (foglalkoztatási ig.), vagy all\n"
         "  --set          egy mező javítása vagy kitöltése, mint a képernyő fülein; többször is\n"
         "Az igazolások a nyomtatás sorrendjében, mindegyik új oldalon, egy PDF fájlban.\n"
         "Példa: ber-cli certificate print 8000000008 --kinds job-seeker,employer --pdf igazolas.pdf\n"
         "       --set tartozas1_jogcim=Letiltás --set levonando_tartozas=1\n",
         {.options = {"kinds", "pdf", "date"}, .repeated = {"set"}, .words = {"ADÓJEL[/SORSZ]"}},
         modul_parancs("certificate print")},
        {"certificate fields", "a kilépési igazolások mezői (a --set nevei)",
         "Használat: ber-cli certificate fields\n"
         "Fülenként a mezők neve, felirata és fajtája.\n",
         {},
         modul_parancs("certificate fields")},
    };
}

// "register new" is written out because its help and its required arguments differ, while change,
// correct and delete come from reg_kind_command. All four take their argument lists from
// reg_bejelento_usage, with --ref left out for the new one. The entries after them have lists of
// their own: they print the register, write a stored registration's file again, or make one file
// for several persons, and by their help none of these alters the register.
std::vector<Command> register_commands() {
    // In the first entry the shared help is wrapped in std::string, as a literal and a char
    // pointer can't be added to each other. The kind letters given below are V for change, H for
    // correct and T for delete; "register new" names its own letter, U, in the help. In "register
    // group-t1041" payment is repeated and keeps one number per use, while date is a single option
    // offered in its place. "register export" takes the registration's number as a word, not as an
    // option.
    return {
        {"register new", "új T1041/T1042E bejelentés (08E (T1041) vagy egyszerűsített foglalkoztatás)",
         "Használat: ber-cli register new ADÓJEL[/SORSZ] [--form T1041|T1042E] --title KÓD [--feor N]\n"
         "       (--hours N | --days N) --start DÁTUM [--end DÁTUM] [--suspend-from DÁTUM] [--suspend-to DÁTUM]\n"
         "       [--effective DÁTUM] [--out KÖNYVTÁR] [--import] [--json]\n"
         "A dolgozó új bejelentése (jelleg U) a T1041 nyomtatványon (a NAV nyomtatványképén 2026-tól „08E”),\n"
         "vagy --form T1042E esetén egyszerűsített foglalkoztatásként. Alapértelmezés: T1041.\n" +
             std::string(kRegBoxHelp) +
             "Példa: ber-cli register new 8406431318 --title 1101 --feor 4112 --hours 40 --start 2026.05.04.\n",
         reg_bejelento_usage(false), modul_parancs("register new")},
        reg_kind_command("change", "V", "változása",
                     "ber-cli register change 8406431318 --hours 30 --effective 2026.06.01."),
        reg_kind_command("correct", "H", "helyesbítése", "ber-cli register correct 8406431318 --ref 3 --feor 4113"),
        reg_kind_command("delete", "T", "törlése", "ber-cli register delete 8406431318 --form T1042E"),
        {"register list", "a bejelentések nyilvántartása (bejelento.dbf)",
         "Használat: ber-cli register list [--json]\n"
         "Kiírja a nyilvántartás bejelentéseit rögzítési sorrendben, soronként tabulátorral elválasztva:\n"
         "sorszám, nyomtatvány (T1041/T1042E), jelleg (U, V, H, T), adóazonosító jel, név, kezdete, vége és a\n"
         "hivatkozott bejelentés sorszáma („-> N”). --json: egy JSON tömb a bejelentések minden adatával.\n"
         "Példa: ber-cli register list --json\n",
         {.flags = {"json"}}, modul_parancs("register list")},
        {"register export", "egy rögzített bejelentés .imp fájlja újra (Export)",
         "Használat: ber-cli register export SORSZÁM [--out KÖNYVTÁR] [--import]\n"
         "Újra megírja a nyilvántartás SORSZÁM-ú bejelentésének fájlját (T1041_<adójel>.imp vagy\n"
         "T1042E_<adójel>.imp) a NAV export könyvtárba; a nyilvántartás nem változik. Kiírja a fájlt.\n"
         "--out: ebbe a (létező) könyvtárba ír. --import: átadja a nyomtatványkitöltő program importjának.\n"
         "Példa: ber-cli register export 3 --out /home/kovacs/nav\n",
         {.options = {"out"}, .flags = {"import"}, .words = {"SORSZÁM"}}, modul_parancs("register export")},
        {"register group-t1041", "egy T1041 bejelentő eseti kifizetések kedvezményezettjeiről",
         "Használat: ber-cli register group-t1041 (--payment SORSZÁM ... | --date DÁTUM) [--out KÖNYVTÁR] [--import]\n"
         "Egy T1041 bejelentőt ír a kijelölt eseti kifizetések kedvezményezettjeiről (személyenként egy új\n"
         "bejelentés blokk, 1202 Megbízási jogviszony, a kifizetés időszakával). A kifizetések: --payment a\n"
         "kifizetés sorszáma (többször is megadható, ebben a sorrendben), vagy --date: minden nem törölt kifizetés,\n"
         "amelynek időszaka (kezdete-vége) magában foglalja ezt a napot. A fájl neve T1041_csoport_<ééééhhnn>.imp\n"
         "(a mai nappal; ha már van ilyen, _2, _3 ... kerül a végére), így egyetlen személy saját bejelentőjét\n"
         "sem írja felül. Kimarad (és a hibakimeneten jelzi) a törölt kifizetés, a dolgozók között nem szereplő\n"
         "és a nem tízjegyű adóazonosító jelű kedvezményezett; ha senki sem marad, nem ír fájlt (kilépési kód 1).\n"
         "A nyilvántartás nem változik. --out, --import: mint a register new-nál.\n"
         "Példa: ber-cli register group-t1041 --payment 1 --payment 2\n",
         {.options = {"date", "out"}, .flags = {"import"}, .repeated = {"payment"}}, modul_parancs("register group-t1041")},
    };
}

// The four names match the keys in maintenance_munkak() letter by letter, and that is the whole
// link between an entry and its work. What a handler reads must also be declared here: the check
// reads the option pdf and the flag json, the restore reads word(0) and json, and the other two
// read json alone. A flag added to a handler but not to its entry would not be known to the
// command line as belonging to that command.
std::vector<Command> maintenance_commands() {
    // The exit statuses promised in the help rest on the handlers. The check returns kOk with
    // findings too, but kRefused when its PDF can't be made. The restore throws a Refusal when it
    // gets no result, which is what a run without --yes comes to. That switch is missing from the
    // restore's flags on purpose of its place: the usage line puts it before the command, as
    // "ber-cli --yes backup restore", so it is not one of the command's own flags.
    return {
        {"check", "adatok ellenőrzése: a családi kedvezmény adatainak hibái",
         "Használat: ber-cli check [--json] [--pdf FÁJL]\n"
         "Dolgozónként a családi kedvezmény és az eltartottak adatainak ellentmondásai, ahogy a\n"
         "„H I B A L I S T A” sorolja őket. A talált hibák adatok: a kilépési kód hibák esetén is 0.\n"
         "  --json      dolgozónként egy objektum: adojel, sorsz, nev, uzenetek\n"
         "  --pdf FÁJL  a hibalista PDF-be is\n"
         "Példa: ber-cli check --json\n",
         {.options = {"pdf"}, .flags = {"json"}},
         modul_parancs("check")},
        {"backup create", "a cég adatainak mentése (mentés/mentÉÉHHNN.zip)",
         "Használat: ber-cli backup create [--json]\n"
         "A cég tábláit, ber1.ini fájlját és „doku” mappájának dokumentumait a cég „mentés”\n"
         "mappájába menti mentÉÉHHNN.zip néven (ha már van ilyen, mentÉÉHHNN_2.zip stb.: meglévő\n"
         "mentést sosem ír felül), visszaolvasva ellenőrzi, és ha a ber1.ini [BEALLITASOK]\n"
         "Mentés= sora egy másik mappát ad meg, oda is másolja. Kiírja a mentés helyét.\n"
         "  --json   a mentés helye, a második példány, a fájlok mérete és CRC-32 összege\n"
         "Példa: ber-cli backup create\n",
         {.flags = {"json"}},
         modul_parancs("backup create")},
        {"backup list", "a cég mentései (a legújabb elöl)",
         "Használat: ber-cli backup list [--json]\n"
         "A „mentés” mappa és a Mentés= mappa .zip mentései, a legújabb elöl.\n"
         "Példa: ber-cli backup list --json\n",
         {.flags = {"json"}},
         modul_parancs("backup list")},
        {"backup restore", "mentés visszatöltése (--yes)",
         "Használat: ber-cli --yes backup restore FÁJL [--json]\n"
         "Ellenőrzi a mentést (olvasható, a cég adatait tartalmazza, az adószám ennek a cégnek\n"
         "az adószáma), és csak a program fájljait veszi át belőle (táblák, havi fájlok, ber1.ini,\n"
         "dokumentumok), mindet ellenőrizve. A kérdés felsorolja, mely fájlok törlődnek (a mentésben\n"
         "nem szereplők) és mit nem tölt vissza. A mostani adatokról biztonsági mentést készít a\n"
         "„mentés” mappába, majd a cég fájljait egy lépésben a mentésben lévőkre cseréli.\n"
         "--yes nélkül semmi sem változik.\n"
         "Példa: ber-cli --yes backup restore ceg/mentés/ment260315.zip\n",
         {.flags = {"json"}, .words = {"FÁJL"}},
         modul_parancs("backup restore")},
    };
}

}  // namespace ber::cli
