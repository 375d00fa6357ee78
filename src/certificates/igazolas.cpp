/*
 * Describes every box of the certificates in one table and keeps a person's values as text under
 * the boxes' keys. Input enters through Igazolas::set(), which looks up the box with mezo(),
 * checks the text by the box's kind and stores one canonical form. The typed setters write to the
 * same map without that check. All readers go through szoveg(), which supplies the defaults for
 * boxes not stored, and the typed ones parse its text on each call. A second small table describes
 * the printable certificates and is searched by kind or by key.
 */
#include "certificates/igazolas.hpp"

#include <cmath>

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::certificates {

namespace {

using F = MezoFajta;

// Row order matters, as it is the order of the screen. Boxes with fixed keys are written out,
// while the repeated debt and maintenance boxes are generated between them.
std::vector<Mezo> mezo_tabla() {
    namespace k = kulcs;
    std::vector<Mezo> t = {
        {k::NegyedevKezdete, Ful::Munkanelkuli, "Utolsó 4 naptári negyedév kezdete", F::Datum, true},
        {k::NegyedevJarulekalap, Ful::Munkanelkuli, "4 negyedév járulékalapja", F::Egesz, true},
        {k::NegyedevHonapok, Ful::Munkanelkuli, "4 negyedév járulékos hónapok száma", F::Tizedes, true},
        {k::UtolsoMunkakor, Ful::Munkanelkuli, "Utolsó legalább 6 hónapos munkaköre", F::Szoveg, true},
        {k::Fnsz1Kezdete, Ful::Munkanelkuli, "1. fizetés nélküli szabadság kezdete", F::Datum, false},
        {k::Fnsz1Vege, Ful::Munkanelkuli, "1. fizetés nélküli szabadság vége", F::Datum, false},
        {k::Fnsz1Oka, Ful::Munkanelkuli, "1. fizetés nélküli szabadság oka", F::Szoveg, false},
        {k::Fnsz2Kezdete, Ful::Munkanelkuli, "2. fizetés nélküli szabadság kezdete", F::Datum, false},
        {k::Fnsz2Vege, Ful::Munkanelkuli, "2. fizetés nélküli szabadság vége", F::Datum, false},
        {k::Fnsz2Oka, Ful::Munkanelkuli, "2. fizetés nélküli szabadság oka", F::Szoveg, false},

        {k::JarulekKezdete, Ful::Jarulekok, "Járulékfizetés kezdete", F::Datum, true},
        {k::JarulekVege, Ful::Jarulekok, "Járulékfizetés vége", F::Datum, true},
        {k::BiztositasiAlap, Ful::Jarulekok, "Biztosítási járulék alap", F::Egesz, true},
        {k::LevontTb, Ful::Jarulekok, "Levont TB járulék", F::Egesz, true},
        {k::Szocho, Ful::Jarulekok, "Szociális hozzájárulási adó", F::Egesz, true},
        {k::EllatasKonyv, Ful::Jarulekok, "Bizt. és Eü. ellátás könyv (db.) ", F::Egesz, true},
        {k::Betegszabadsag, Ful::Jarulekok, "Igénybe vett betgszabadság", F::Egesz, true},
        {k::CsaladiSzabadsag, Ful::Jarulekok, "Családi szabadság ", F::Egesz, true},
        {k::ApasagiSzabadsag, Ful::Jarulekok, "Apasági szabadság", F::Egesz, true},
    };
    // Mezo holds bare char pointers, so the generated texts need an owner that outlives the table.
    // These static vectors are filled once and never changed afterwards, which keeps each c_str()
    // valid.
    static const std::vector<std::string> tartozas_kulcsok = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 3; ++n)
            for (const char* e : {kulcs::TartozasHatarozat, kulcs::TartozasJogcim, kulcs::TartozasHatralek,
                                  kulcs::TartozasReszlet, kulcs::TartozasJogosult})
                v.push_back(tartozas_kulcs(n, e));
        return v;
    }();
    // Paired with the keys by index: both lists need the same five entries in the same order, or
    // captions would land on the wrong boxes.
    static const std::vector<std::string> tartozas_feliratok = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 3; ++n)
            for (const char* e : {"Határozat száma", "Tartozás jogcíme", "Hátralék összege", "Részlet (Ft. vagy %)",
                                  "Jogosult neve vagy Bankszámlaszáma"})
                v.push_back(std::to_string(n) + ". tartozás: " + e);
        return v;
    }();
    for (std::size_t i = 0; i < tartozas_kulcsok.size(); ++i) {
        // Each debt takes five rows and the arrears are the third, so i = 2, 7 and 12 match. For
        // example i = 7 is "tartozas2_hatralek" with the caption "2. tartozás: Hátralék összege".
        const bool osszeg = i % 5 == 2;  // the arrears
        t.push_back({tartozas_kulcsok[i].c_str(), Ful::Tartozas, tartozas_feliratok[i].c_str(),
                     osszeg ? F::Egesz : F::Szoveg, false});
    }
    static const std::vector<std::string> tartas_kulcsok = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 2; ++n)
            for (const char* e : {kulcs::TartasHatarozatszam, kulcs::TartasMegitelt, kulcs::TartasHaviMinimum,
                                  kulcs::TartasSzazalek, kulcs::TartasHatralek, kulcs::TartasKedvNev,
                                  kulcs::TartasKedvCim, kulcs::TartasBankszamla, kulcs::TartasSzamlavezetoNev,
                                  kulcs::TartasSzamlavezetoCim})
                v.push_back(tartas_kulcs(n, e));
        return v;
    }();
    // Ten captions for each obligation, in the order of the keys above. Index 13 is the fourth of
    // the second ten: "tartas2_szazalek" with "2. kötelezettség: Százalék érték".
    static const std::vector<std::string> tartas_feliratok = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 2; ++n)
            for (const char* e : {"Határozatszám", "Megítélt összeg", "Havi minimum", "Százalék érték",
                                  "Fizetési hátralék", "Kedvezményezett neve", "Kedvezményezett címe", "Bankszámlaszám",
                                  "Számlavezető neve", "Számlavezető címe"})
                v.push_back(std::to_string(n) + ". kötelezettség: " + e);
        return v;
    }();
    // All of these are free text, even the amounts and the percentage, so set() only trims them
    // and checks no number.
    for (std::size_t i = 0; i < tartas_kulcsok.size(); ++i)
        t.push_back({tartas_kulcsok[i].c_str(), Ful::Tartasi, tartas_feliratok[i].c_str(), F::Szoveg, false});
    // Kept apart from the first list so that these tabs follow the generated rows.
    const std::vector<Mezo> tobbi = {
        {k::MunkaviszonyKezdete, Ful::Munkaltatoi, "Munkaviszony kezdete", F::Datum, true},
        {k::MunkaviszonyVege, Ful::Munkaltatoi, "Munkaviszony vége", F::Datum, true},
        {k::LevonandoTartozas, Ful::Munkaltatoi, "Levonandó tartozás", F::Jelolo, false},
        {k::EmeltVegkielegites, Ful::Munkaltatoi, "Emelt összegű végkielégítés", F::Jelolo, false},

        {k::JogelodNev, Ful::Foglalkoztatoi, "Jogelőd neve", F::Szoveg, false},
        {k::JogelodSzekhely1, Ful::Foglalkoztatoi, "Jogelőd székhelye", F::Szoveg, false},
        {k::JogelodSzekhely2, Ful::Foglalkoztatoi, "Jogelőd székhelye (2. sor)", F::Szoveg, false},
        {k::JogelodAdoszam, Ful::Foglalkoztatoi, "Jogelőd adószáma", F::Szoveg, false},
        {k::JogelodEv, Ful::Foglalkoztatoi, "Jogviszony a jogelődnél: év", F::Egesz, false},
        {k::JogelodHonap, Ful::Foglalkoztatoi, "Jogviszony a jogelődnél: hónap", F::Egesz, false},
        {k::JogelodNap, Ful::Foglalkoztatoi, "Jogviszony a jogelődnél: nap", F::Egesz, false},
        {k::JogelodMunkaviszony, Ful::Foglalkoztatoi, "Munkaviszony a jogelődnél", F::Szoveg, false},
        {k::Hatarozott, Ful::Foglalkoztatoi, "Határozott", F::Jelolo, false},
        {k::Jovedelem, Ful::Foglalkoztatoi, "Jövedelem", F::Egesz, true},
        {k::LevontSzja, Ful::Foglalkoztatoi, "Levont SZJA", F::Egesz, true},
        {k::TavolletiDij, Ful::Foglalkoztatoi, "Távolléti díj, végkielégítés", F::Egesz, true},
        {k::CsaladiJarulekKedv, Ful::Foglalkoztatoi, "Családi járulék kedv.", F::Egesz, true},
        {k::JarulekosHonapok, Ful::Foglalkoztatoi, "Jár.alappal rend.hónapok", F::Egesz, true},
    };
    t.insert(t.end(), tobbi.begin(), tobbi.end());
    return t;
}

// "12 345", "-3000", "12345.0" → a whole number; nullopt when it is none.
std::optional<std::int64_t> egesz_szam(const std::string& s) {
    // Blanks are dropped anywhere in the text, so thousands may be grouped: "12 345" becomes
    // "12345".
    std::string t;
    for (char c : s)
        if (c != ' ' && c != '\t') t += c;
    const auto v = parse_number(t);
    // The limit of 9e15 lies just below 2^53, up to which a double holds every whole number
    // exactly, so the cast loses nothing. "12345.0" passes, while 12.5 differs from its floor and
    // is turned down.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 9e15 || *v != std::floor(*v)) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

}  // namespace

// Built at the first call and constant from then on, so the pointers mezo() returns stay valid for
// the rest of the run.
const std::vector<Mezo>& mezok() {
    static const std::vector<Mezo> t = mezo_tabla();
    return t;
}

// An unknown key gives nullptr, which callers have to test; set() turns it into a Refusal and
// szoveg() into empty text.
const Mezo* mezo(const std::string& k) {
    for (const auto& m : mezok())
        if (k == m.kulcs) return &m;
    return nullptr;
}

const char* ful_felirat(Ful f) {
    switch (f) {
        case Ful::Munkanelkuli: return "Munkanélküli ig.";
        case Ful::Jarulekok: return "Járulékok ig.";
        case Ful::Tartozas: return "Tartozás igazolása";
        case Ful::Tartasi: return "Tartási köt.";
        case Ful::Munkaltatoi: return "Munkáltatói ig.";
        case Ful::Foglalkoztatoi: return "Foglalkoztatói";
    }
    return "";
}

std::string tartozas_kulcs(int n, const char* vege) { return "tartozas" + std::to_string(n) + "_" + vege; }
std::string tartas_kulcs(int n, const char* vege) { return "tartas" + std::to_string(n) + "_" + vege; }

// A stored value wins even when it is empty; the defaults apply only to a key absent from the map.
// "Határozott" therefore reads "1" until something is stored for it. An unknown key reads as empty
// text and raises no error.
std::string Igazolas::szoveg(const std::string& k) const {
    const auto it = ertekek_.find(k);
    if (it != ertekek_.end()) return it->second;
    if (k == kulcs::Hatarozott) return "1";
    const Mezo* m = mezo(k);
    return m && m->fajta == MezoFajta::Jelolo ? "0" : "";
}

// Each case finishes its checks before it assigns to ertekek_, so a Refusal leaves the earlier
// value in place. A new kind of box needs its own case here.
void Igazolas::set(const std::string& k, const std::string& ertek) {
    const Mezo* m = mezo(k);
    if (!m) throw Refusal("Nincs ilyen mező: " + k, k);
    const std::string v = trim(ertek);
    // Some captions in the table end in a blank, which would otherwise show before the closing
    // quotation mark.
    const std::string nev = std::string("„") + trim(m->felirat) + "”";
    switch (m->fajta) {
        case MezoFajta::Datum: {
            if (v.empty()) {
                // Clearing stores an empty text and does not erase the key. The box reads as empty
                // either way, but operator== compares the maps, so a cleared box differs from one
                // never set.
                ertekek_[k] = "";
                return;
            }
            const auto d = parse_date(v);
            if (!d) throw Refusal(nev + ": érvénytelen dátum: " + v + " (például 2026.05.15.)", k);
            // Stores the parsed date in display form, not the text as typed, so different
            // spellings of one day compare equal.
            ertekek_[k] = d->display();
            return;
        }
        case MezoFajta::Egesz: {
            if (v.empty()) {
                ertekek_[k] = "";
                return;
            }
            const auto n = egesz_szam(v);
            if (!n) throw Refusal(nev + ": egész számot kell megadni, nem ezt: " + v, k);
            // Written back from the number, so "12 345" and "12345.0" are both kept as "12345".
            ertekek_[k] = std::to_string(*n);
            return;
        }
        case MezoFajta::Tizedes: {
            if (v.empty()) {
                ertekek_[k] = "";
                return;
            }
            std::string t = v;
            // Accepts the Hungarian decimal comma: "10,5" becomes "10.5" and is stored as "10.50".
            for (auto& c : t)
                if (c == ',') c = '.';
            const auto n = parse_number(t);
            if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e9)
                throw Refusal(nev + ": számot kell megadni, nem ezt: " + v, k);
            ertekek_[k] = format_fixed(*n, 2);
            return;
        }
        case MezoFajta::Jelolo: {
            // The spellings are matched exactly, so "Igen" with a capital is refused. Empty input
            // counts as no.
            if (v == "1" || v == "i" || v == "I" || v == "igen") {
                ertekek_[k] = "1";
            } else if (v == "0" || v == "n" || v == "N" || v == "nem" || v.empty()) {
                ertekek_[k] = "0";
            } else {
                throw Refusal(nev + ": 1 (igen) vagy 0 (nem) lehet, nem ezt: " + v, k);
            }
            return;
        }
        case MezoFajta::Szoveg:
            ertekek_[k] = v;
            return;
    }
}

// Text that is no date and the zero date also give nullopt, so a caller gets either a usable date
// or none.
std::optional<Date> Igazolas::datum(const std::string& k) const {
    const std::string s = szoveg(k);
    if (s.empty()) return std::nullopt;
    auto d = parse_date(s);
    if (d && is_zero_date(*d)) return std::nullopt;
    return d;
}

// Empty text and text that is no whole number both read as 0; a caller that must tell them from a
// real zero has to look at szoveg().
std::int64_t Igazolas::egesz(const std::string& k) const { return egesz_szam(szoveg(k)).value_or(0); }

double Igazolas::tizedes(const std::string& k) const {
    // Free text boxes keep a comma as it was typed, so it is replaced here as well before parsing.
    std::string t = szoveg(k);
    for (auto& c : t)
        if (c == ',') c = '.';
    return parse_number(t).value_or(0.0);
}

// Comparing with "1" is enough because set() reduces every accepted spelling of a tick box to "1"
// or "0".
bool Igazolas::jelolt(const std::string& k) const { return szoveg(k) == "1"; }

// Unlike set(), the typed setters check neither the key nor the kind of box, so a mistyped key
// would be stored silently. A missing date and the zero date are both stored as empty text.
void Igazolas::datum(const std::string& k, const std::optional<Date>& d) {
    ertekek_[k] = d && !is_zero_date(*d) ? d->display() : std::string();
}
void Igazolas::egesz(const std::string& k, std::int64_t v) { ertekek_[k] = std::to_string(v); }
// The same two decimals as in set(), so a computed value and the same value typed in give equal
// text.
void Igazolas::tizedes(const std::string& k, double v) { ertekek_[k] = format_fixed(v, 2); }

// The row order is the printing order, and the first row is also what leiras() falls back to.
const std::vector<FajtaLeiras>& fajtak() {
    static const std::vector<FajtaLeiras> t = {
        {IgazolasFajta::Tartasi, "maintenance", "Tartási kötelezettség", "Bér-tartási ig."},
        {IgazolasFajta::Tartozasok, "debts", "Tartozás igazolása", "Bér-tartozások ig."},
        {IgazolasFajta::Munkanelkuli, "job-seeker", "Munkanélküli ig.", "Bér-Állaskereső ig."},
        {IgazolasFajta::Jarulekok, "contributions", "Járulékok ig.", "Bér-járulékok ig."},
        {IgazolasFajta::Munkaltatoi, "employer", "Munkáltatói ig.", "Kilépési ig."},
        {IgazolasFajta::Foglalkoztatoi, "employment", "Foglalkoztatási ig.", "foglalkoztatási ig."},
    };
    return t;
}

const FajtaLeiras& leiras(IgazolasFajta f) {
    for (const auto& l : fajtak())
        if (l.fajta == f) return l;
    // Each enumerator has a row, so this is reached only for a value outside the enum or for a new
    // kind not yet added to the table.
    return fajtak().front();
}

// The key must match exactly, including case; nullopt leaves it to the caller to deal with an
// unknown name.
std::optional<IgazolasFajta> fajta_kulcsbol(const std::string& k) {
    for (const auto& l : fajtak())
        if (k == l.kulcs) return l.fajta;
    return std::nullopt;
}

}  // namespace ber::certificates
