/*
 * Moves a person's employment record between the table and DolgozoAdatok, where most figures are
 * texts as typed into boxes. A record is identified by the tax id and sorsz, the number of the
 * relationship; sorsz 0 marks a new record that has not been saved yet. Saving runs its checks
 * first, may ask about a further relationship, and then writes all fields in one update, giving a
 * new record its number. Adding appends a record and saves it, and takes it back when saving
 * throws or the user says No. Deletion depends on the payroll tables and takes dependent data
 * along. The remaining functions compute leave days, verify check digits and search.
 */
#include "employees/employee_record.hpp"

#include <algorithm>
#include <stdexcept>

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::employees {

// A zero date in the field counts as no date, so callers need to test only for nullopt.
std::optional<Date> stored_date(const store::DbfTable& sz, std::size_t r, const char* f) {
    auto d = sz.date(r, f);
    if (d && is_zero_date(*d)) return std::nullopt;
    return d;
}

namespace {

// A blank field gives an empty text, which keeps "not given" apart from 0. Whole values such as
// 1500 get no decimals, others such as 12.5 get two.
std::string number_text(const store::DbfTable& sz, std::size_t r, const char* f) {
    if (sz.is_blank(r, f)) return {};
    const double v = sz.number(r, f);
    return format_fixed(v, v == static_cast<double>(static_cast<long long>(v)) ? 0 : 2);
}

// A numeric box: nullopt when empty; a refusal naming the field otherwise.
std::optional<double> box(const std::string& text, const char* field) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    if (auto v = parse_number(t)) return v;
    throw Refusal("A(z) „" + std::string(field) + "” mező értéke nem szám: „" + t + "”.", field);
}

// An empty code means "00" and one digit is padded, so "5" becomes "05". Codes can therefore be
// compared as texts, as the check of kedv_tip does.
std::string two_digit_code(const std::string& code, const char* field) {
    const std::string t = trim(code);
    if (t.empty()) return "00";
    if (!is_integer_text(t) || t.size() > 2) throw Refusal("Hibás kód: „" + t + "” (két számjegy kell).", field);
    return t.size() == 1 ? "0" + t : t;
}

// join_name reports parts that are too long with std::length_error; it becomes a Refusal here, so
// saving fails in one way only and names the field.
std::string compound(const NameParts& p, const char* field) {
    try {
        return join_name(p);
    } catch (const std::length_error& e) {
        throw Refusal("A(z) „" + std::string(field) + "” mező: " + e.what(), field);
    }
}

// Runs a check whose refusal names the field by its caption only, and
// gives the refusal the stored field's name as well.
template <class F>
void for_field(const char* field, F check) {
    try {
        check();
    } catch (const Refusal& e) {
        // A refusal that already names a field is passed on unchanged; only one without a field is
        // made anew with the same text.
        if (!e.field().empty()) throw;
        throw Refusal(e.what(), field);
    }
}

// Only live records count, and the result is 0 when the person has none. If relationship 2 of 1
// and 2 was deleted, the next one gets number 2 again.
double max_sorsz(const store::DbfTable& sz, const std::string& adojel) {
    double n = 0;
    for (auto r : sz.live())
        if (sz.text(r, "adojel") == adojel) n = std::max(n, sz.number(r, "sorsz"));
    return n;
}

}  // namespace

void check_date_range(const std::optional<Date>& d, const char* field) {
    // A missing date passes, so whether a date is required is decided elsewhere. Both 1900 and
    // 2100 are allowed.
    if (d && (!d->valid() || d->year < 1900 || d->year > 2100))
        throw Refusal("A(z) „" + std::string(field) + "” mező dátuma 1900 és 2100 közé essen.", field);
}

void check_printable(const NameParts& p, const char* field) {
    const std::string f(field);
    refuse_control_chars(p.csaladi, f + ", családi név");
    refuse_control_chars(p.utonev1, f + ", 1. utónév");
    refuse_control_chars(p.utonev2, f + ", 2. utónév");
}

void check_printable(const AddressParts& a, const char* field) {
    // The captions and the pointers below are paired by index: both lists need the same order, and
    // the loop's 7 must follow their length.
    static constexpr const char* kParts[] = {"irányítószám", "város", "közterület neve", "közterület jellege",
                                             "házszám", "emelet", "ajtó"};
    const std::string* parts[] = {&a.irsz, &a.varos, &a.kozter_nev, &a.kozter_jelleg, &a.hazszam, &a.emelet, &a.ajto};
    for (std::size_t i = 0; i < 7; ++i) refuse_control_chars(*parts[i], std::string(field) + ", " + kParts[i]);
}

void check_figures(const DolgozoAdatok& d) {
    struct Szam {
        const std::string* text;
        const char* caption;
        const char* field;
    };
    // Only a text that parses to a negative number is refused. A text that is no number passes
    // here; where saving stores the figure as a number, box refuses it.
    for (const Szam& sz : {Szam{&d.alapber, "Alapbér Ft.", "alapber"}, {&d.szabi, "Szabadság", "szabi"},
                           {&d.munkaido, "Munkaidő óra/hét", "munkaido"}, {&d.koltseg, "Költséghányad %", "koltseg"},
                           {&d.kepzesi, "Képzési díj Ft.", "kepzesi"}, {&d.kepzesi_sz, "Képzési szorzó", "kepzesi_sz"},
                           {&d.gy_osszeg, "GYES/GYED összege Ft.", "gy_osszeg"},
                           {&d.cs_ossz, "Érvényesítendő összeg Ft.", "cs_ossz"}}) {
        const std::string t = trim(*sz.text);
        if (const auto v = parse_number(t); v && *v < 0)
            throw Refusal("A(z) „" + std::string(sz.caption) + "” (" + sz.field + ") mező értéke nem lehet negatív: „" +
                              t + "”.",
                          sz.field);
    }
    // Leaving on the day of entry is allowed, and the dates are compared only when both are given.
    if (d.belepes && d.kilepes && *d.kilepes < *d.belepes)
        throw Refusal("A kilépés dátuma (" + d.kilepes->display() + ") korábbi, mint a belépésé (" +
                          d.belepes->display() + ").",
                      "kilepes");
}

std::string szuletesi_datum_elteres(const std::string& adojel, const std::optional<Date>& szul_datum) {
    const std::string a = trim(adojel);
    // Compares only when there is a birth date and the tax id is ten digits starting with 8;
    // otherwise the empty result means no difference to report. It returns a text and does not
    // refuse, so the caller decides what a difference means.
    if (!szul_datum || a.size() != 10 || a[0] != '8' || a.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const auto adojelbol = szuletesi_datum_adojelbol(a);
    if (!adojelbol || *adojelbol == *szul_datum) return {};
    return "A születési dátum (" + szul_datum->display() + ") eltér az adójelben szereplőtől (" +
           adojelbol->display() + ").";
}

// Fields made of fixed columns (names, address, wage type, working-time frame) are read with
// raw_text, because their parts are found by position. The defaults for blank codes match what
// employee_save writes, so loading and saving an untouched record keeps them.
DolgozoAdatok load_employee(const store::DbfTable& sz, std::size_t r) {
    DolgozoAdatok d;
    d.titulus = sz.text(r, "titulus");
    d.nev = split_name(sz.raw_text(r, "nev"));
    d.szul_nev = split_name(sz.raw_text(r, "szul_nev"));
    d.anyja = split_name(sz.raw_text(r, "anyja"));
    d.szul_datum = stored_date(sz, r, "szul_datum");
    d.szul_hely = sz.text(r, "szul_hely");
    d.adojel = sz.text(r, "adojel");
    d.adoszam = trim(sz.text(r, "adoszam"));
    d.tajszam = sz.text(r, "tajszam");
    d.bankszamla = sz.text(r, "bankszamla");
    d.szep_bank = sz.text(r, "szep_bank");
    d.allamp = sz.text(r, "allamp");
    d.neme = sz.text(r, "neme") == "F" ? "F" : "N";
    d.cime = split_address(sz.raw_text(r, "cime"));
    d.e_mail = sz.text(r, "e_mail");
    d.telefon = sz.text(r, "telefon");
    d.telephely = sz.text(r, "telephely");
    d.alkalmaz = static_cast<int>(sz.number(r, "alkalmaz"));
    d.alapber = number_text(sz, r, "alapber");
    // Positions carry the meaning: '1' in the first means monthly pay, '1' in the second hourly
    // pay, and '2' in the fourth sets minimal_tb_ki. So "1  2" is monthly with the flag set. The
    // sizes are tested because the text may be shorter.
    const std::string bt = sz.raw_text(r, "bertipus");
    if (!bt.empty() && bt[0] == '1') d.bertipus = "Havibér";
    else if (bt.size() > 1 && bt[1] == '1') d.bertipus = "Órabér";
    d.minimal_tb_ki = bt.size() > 3 && bt[3] == '2';
    d.berminimum = sz.text(r, "berminimum") == "I";
    d.feor = sz.text(r, "feor");
    d.munkakor = sz.text(r, "munkakor");
    d.belepes = stored_date(sz, r, "belepes");
    d.folyamatos = stored_date(sz, r, "folyamatos");
    d.kilepes = stored_date(sz, r, "kilepes");
    d.ki_mod = sz.text(r, "ki_mod");
    d.szabi = number_text(sz, r, "szabi");
    d.r_szabi = number_text(sz, r, "r_szabi");
    d.munkaido = number_text(sz, r, "munkaido");
    d.koltseg = number_text(sz, r, "koltseg");
    const std::string frame = sz.raw_text(r, "midokeret");
    if (!trim(frame).empty()) {
        d.midokeret_honap = trim(columns(frame, 1, 2));
        // The frame holds only year and month, so the start is always the first day: " 3-2024.01"
        // gives 3 months from 2024.01.01.
        d.midokeret_kezdet = parse_date(columns(frame, 4, 10) + ".01.");
    }
    d.kepzesi = number_text(sz, r, "kepzesi");
    d.kepzesi_sz = sz.text(r, "kepzesi_sz");
    d.nyug_tip = trim(sz.text(r, "nyug_tip")).empty() ? "00" : sz.text(r, "nyug_tip");
    d.kedv_tip = trim(sz.text(r, "kedv_tip")).empty() ? "00" : sz.text(r, "kedv_tip");
    d.kedv_erv = stored_date(sz, r, "kedv_erv");
    d.elso_hazas = sz.text(r, "elso_hazas") == "I";
    d.gy_osszeg = number_text(sz, r, "gy_osszeg");
    d.atalany = static_cast<int>(sz.number(r, "atalany"));
    // ekho and szjament are text fields holding a digit, unlike atalany, so they are parsed here
    // and written back with std::to_string.
    d.ekho = static_cast<int>(number_or_zero(sz.text(r, "ekho")));
    d.szjament = static_cast<int>(number_or_zero(sz.text(r, "szjament")));
    d.csaladi = sz.text(r, "csaladi").empty() ? "N" : sz.text(r, "csaladi");
    d.cs_ossz = number_text(sz, r, "cs_ossz");
    d.tars_nev = sz.text(r, "tars_nev");
    d.tars_ado = sz.text(r, "tars_ado");
    return d;
}

std::size_t employee_new(store::DataDir& dir) {
    std::size_t r = 0;
    // The empty record is committed at once, unlike in employee_add. Its sorsz of 0 and empty tax
    // id are what employee_save later recognises as a new record.
    dir.update([&] {
        store::DbfTable& sz = dir.table(kSzemelyFile);
        r = sz.append();
        sz.set_text(r, "adoszam", " ");
        sz.set_number(r, "sorsz", 0);
    });
    return r;
}

// Returns the number of the relationship, or 0 when the user declines a further one; in that case
// nothing has been written. What can be checked beforehand is checked before the update, but a box
// that is no number or a text that is too long may still be refused inside it.
int employee_save(store::DataDir& dir, std::size_t rec, const DolgozoAdatok& d, Messenger& msg) {
    // Only these three rates count as flat rate here; any other value except 0 is refused further
    // down.
    const bool flat_rate = d.atalany == 45 || d.atalany == 80 || d.atalany == 90;
    if (flat_rate && number_or_zero(d.alapber) > 0)
        throw Refusal("Átalány adózás esetén a alapbérnek 0-nak kell lenni", "alapber");
    const std::string adojel = trim(d.adojel);
    if (adojel.empty()) throw Refusal("Az adójel megadása kötelező", "adojel");
    // The tax id keys the person's payroll and names their files: ten digits
    // and nothing else (a wrong check digit is only warned about).
    if (adojel.size() != 10 || adojel.find_first_not_of("0123456789") != std::string::npos)
        throw Refusal("Az adójel tíz számjegyből áll: „" + adojel + "”.", "adojel");
    // Normalising first makes an empty code, "0" and "00" all mean no allowance, which needs no
    // start date. A malformed code is refused here too.
    if (two_digit_code(d.kedv_tip, "kedv_tip") != "00" && !d.kedv_erv)
        throw Refusal("Adókedvezmény esetén a kedvezmény kezdetének megadása kötelező", "kedv_erv");
    // Any text in the wage box, even 0, requires a wage type.
    if (!trim(d.alapber).empty() && d.bertipus.empty())
        throw Refusal("Alapbér tipusának kiválasztása kötelező", "bertipus");
    check_figures(d);

    store::DbfTable& sz = dir.table(kSzemelyFile);
    // The range is tested before the record is looked at, as is_deleted needs an existing record.
    if (rec >= sz.size() || sz.is_deleted(rec)) throw Refusal("A dolgozó rekordja nem található.");
    const int s = static_cast<int>(sz.number(rec, "sorsz"));
    int n = s;
    if (s == 0) {
        // A record without a number must not have a tax id yet; one that has is not a fresh
        // record, and numbering it could mix up two relationships.
        if (!sz.text(rec, "adojel").empty()) throw Refusal("A dolgozó rekordja nem található.");
        // The next number follows the person's highest: with 1 and 2 stored, the question is asked
        // and the new one becomes 3. With none stored it becomes 1 without a question. With 9
        // stored, the limit below refuses even after a Yes.
        n = static_cast<int>(max_sorsz(sz, adojel));
        if (n > 0) {
            if (!msg.ask("Figyelmeztetés", "A dolgozó már rögzítve van\r\nRögzít többes jogviszonyt?")) return 0;
            n += 1;
        } else {
            n = 1;
        }
        if (n > 9) throw Refusal("Egy dolgozónak legfeljebb 9 jogviszonya lehet.", "adojel");
    } else if (sz.text(rec, "adojel") != adojel) {
        // The tax identification number is the key of the person's payroll,
        // modifiers and dependents: it cannot change under a stored record.
        throw Refusal("Rögzített dolgozó adójele nem módosítható (" + sz.text(rec, "adojel") + " → " + adojel +
                      "). Ha elírás volt, vegye fel a dolgozót újként a helyes adójellel.",
                      "adojel");
    }

    // Pointers to the optionals are paired with field names. The start of the frame has no field
    // of its own, so its refusal names midokeret.
    for (const auto& [date, field] : {std::pair{&d.szul_datum, "szul_datum"}, {&d.belepes, "belepes"},
                                      {&d.folyamatos, "folyamatos"}, {&d.kilepes, "kilepes"},
                                      {&d.kedv_erv, "kedv_erv"}, {&d.midokeret_kezdet, "midokeret"}})
        check_date_range(*date, field);
    if (d.atalany != 0 && !flat_rate) throw Refusal("Az átalány költséghányada 45, 80 vagy 90 % lehet.", "atalany");
    // check_printable names the part by its caption; for_field adds the stored field's name to the
    // refusal.
    for_field("nev", [&] { check_printable(d.nev, "Név"); });
    for_field("szul_nev", [&] { check_printable(d.szul_nev, "Szül. név"); });
    for_field("anyja", [&] { check_printable(d.anyja, "Anyja neve"); });
    for_field("cime", [&] { check_printable(d.cime, "Lakcím"); });
    // The caption goes into the message, the field name into the refusal.
    struct Szoveg {
        const std::string* text;
        const char* caption;
        const char* field;
    };
    // A named element, not a structured binding: the lambda captures it.
    for (const Szoveg& sz :
         {Szoveg{&d.titulus, "Titulus", "titulus"}, {&d.szul_hely, "Szül. hely", "szul_hely"},
          {&d.adoszam, "Adószám", "adoszam"}, {&d.tajszam, "TAJ szám", "tajszam"},
          {&d.bankszamla, "Bankszámlaszám", "bankszamla"}, {&d.szep_bank, "SZÉP kártya bankszámla", "szep_bank"},
          {&d.allamp, "Állampolg.", "allamp"}, {&d.e_mail, "E-mail", "e_mail"}, {&d.telefon, "Telefon", "telefon"},
          {&d.feor, "FEOR", "feor"}, {&d.munkakor, "Beosztás", "munkakor"}, {&d.ki_mod, "Kilépési mód", "ki_mod"},
          {&d.kepzesi_sz, "Képzési szorzó", "kepzesi_sz"}, {&d.tars_nev, "Házastárs neve", "tars_nev"},
          {&d.tars_ado, "Házastárs adóazonosító jele", "tars_ado"}, {&d.telephely, "Telephely", "telephely"}})
        for_field(sz.field, [&] { refuse_control_chars(*sz.text, sz.caption); });
    if (d.ekho < 0 || d.ekho > 3) throw Refusal("Hibás EKHO kategória.", "ekho");
    if (d.szjament < 0 || d.szjament > 5) throw Refusal("Hibás SZJA mentesség.", "szjament");

    // The working-time frame: months right-aligned in two, "-", "yyyy.mm".
    std::string frame = " ";
    // An empty box or 0 months stores a blank frame, and a start date given with it is then
    // ignored.
    if (const auto months = box(d.midokeret_honap, "midokeret"); months && *months != 0) {
        if (*months < 0 || *months > 12 || *months != static_cast<int>(*months))
            throw Refusal("Egy évben max, 12 hónap van", "midokeret");
        if (!d.midokeret_kezdet) throw Refusal("A munkaidőkeret kezdetének megadása kötelező.", "midokeret");
        char buf[16];
        // Three months from any day of January 2024 give " 3-2024.01", the columns load_employee
        // reads back. The padding matters: without it the year would shift. The date check above
        // keeps the year at four digits.
        std::snprintf(buf, sizeof buf, "%2d-%04d.%02d", static_cast<int>(*months), d.midokeret_kezdet->year,
                      d.midokeret_kezdet->month);
        frame = buf;
    }
    double koltseg = box(d.koltseg, "koltseg").value_or(0);
    // Too high a share is not refused but lowered: 60 is stored as 50 after the warning.
    if (koltseg > 50) {
        msg.warning("A költség max. 50 % lehet");
        koltseg = 50;
    }

    dir.update([&] {
        // A value that does not fit its field is refused naming that field.
        const auto set_text = [&](const char* f, const std::string& v) { for_field(f, [&] { sz.set_text(rec, f, v); }); };
        const auto set_number = [&](const char* f, double v) { for_field(f, [&] { sz.set_number(rec, f, v); }); };
        const auto set_date = [&](const char* f, const std::optional<Date>& v) {
            for_field(f, [&] { sz.set_date(rec, f, v); });
        };
        for (const auto& [field, value] :
             {std::pair{"titulus", &d.titulus}, {"szul_hely", &d.szul_hely}, {"adoszam", &d.adoszam},
              {"tajszam", &d.tajszam}, {"bankszamla", &d.bankszamla}, {"szep_bank", &d.szep_bank},
              {"allamp", &d.allamp}, {"e_mail", &d.e_mail}, {"telefon", &d.telefon}, {"feor", &d.feor},
              {"munkakor", &d.munkakor}, {"ki_mod", &d.ki_mod}, {"kepzesi_sz", &d.kepzesi_sz},
              {"tars_nev", &d.tars_nev}, {"tars_ado", &d.tars_ado}})
            set_text(field, *value);
        // The trimmed id is stored, since max_sorsz and the check for a changed id compare it
        // exactly.
        set_text("adojel", adojel);
        set_text("nev", compound(d.nev, "nev"));
        set_text("szul_nev", compound(d.szul_nev, "szul_nev"));
        set_text("anyja", compound(d.anyja, "anyja"));
        try {
            set_text("cime", join_address(d.cime));
        } catch (const std::length_error& e) {
            throw Refusal(std::string("A(z) „cime” mező: ") + e.what(), "cime");
        }
        set_text("neme", d.neme == "F" ? "F" : "N");
        set_text("berminimum", d.berminimum ? "I" : "N");
        set_text("elso_hazas", d.elso_hazas ? "I" : "N");
        set_date("szul_datum", d.szul_datum);
        set_date("belepes", d.belepes);
        set_date("folyamatos", d.folyamatos);
        set_date("kilepes", d.kilepes);
        set_date("kedv_erv", d.kedv_erv);
        // An empty wage box leaves the stored wage as it is. The same goes for szabi and r_szabi,
        // while an empty munkaido, gy_osszeg, cs_ossz or kepzesi is stored as 0.
        if (auto v = box(d.alapber, "alapber")) set_number("alapber", *v);
        // Only the positions known here change: with hourly pay chosen and the flag set, "1 x0"
        // becomes " 1x2". With no type chosen the first two stay as stored. The padding guarantees
        // that bt[3] exists.
        std::string bt = pad_right(sz.raw_text(rec, "bertipus"), 4);
        if (d.bertipus == "Havibér") bt = "1 " + bt.substr(2);
        else if (d.bertipus == "Órabér") bt = " 1" + bt.substr(2);
        bt[3] = d.minimal_tb_ki ? '2' : '0';
        set_text("bertipus", bt);
        set_number("alkalmaz", d.alkalmaz);
        set_text("midokeret", frame);
        // A blank site keeps the stored one.
        if (!trim(d.telephely).empty()) set_text("telephely", trim(d.telephely));
        if (auto v = box(d.szabi, "szabi")) set_number("szabi", *v);
        if (auto v = box(d.r_szabi, "r_szabi")) set_number("r_szabi", *v);
        set_number("munkaido", box(d.munkaido, "munkaido").value_or(0));
        set_number("koltseg", koltseg);
        set_text("ekho", std::to_string(d.ekho));
        set_number("atalany", d.atalany);
        set_text("szjament", std::to_string(d.szjament));
        set_number("gy_osszeg", box(d.gy_osszeg, "gy_osszeg").value_or(0));
        set_text("kedv_tip", two_digit_code(d.kedv_tip, "kedv_tip"));
        set_text("nyug_tip", two_digit_code(d.nyug_tip, "nyug_tip"));
        // Anything other than "T" or "R" counts as no claim.
        set_text("csaladi", d.csaladi == "T" || d.csaladi == "R" ? d.csaladi : "N");
        set_number("cs_ossz", box(d.cs_ossz, "cs_ossz").value_or(0));
        set_number("kepzesi", box(d.kepzesi, "kepzesi").value_or(0));
        // The number is given once, with the first save, and later saves keep it, because other
        // tables refer to the relationship by it.
        if (s == 0) sz.set_number(rec, "sorsz", n);
    });
    return n;
}

// The record is appended outside an update, so it stays pending until employee_save commits it
// together with its fields.
std::pair<std::size_t, int> employee_add(store::DataDir& dir, const DolgozoAdatok& d, Messenger& msg) {
    store::DbfTable& sz = dir.table(kSzemelyFile);
    const std::size_t r = sz.append();
    sz.set_text(r, "adoszam", " ");
    sz.set_number(r, "sorsz", 0);
    int n = 0;
    try {
        n = employee_save(dir, r, d, msg);  // commits the new record with its fields
    } catch (...) {
        dir.rollback();
        throw;
    }
    // The user said No, so the pending record is dropped. The returned position then refers to
    // nothing; callers must look at the number first.
    if (n == 0) dir.rollback();
    return {r, n};
}

// Both keys are needed, as one person may have up to nine records. The number is passed as a
// double, the type in which the table handles numeric fields.
std::optional<std::size_t> find_employee(const store::DbfTable& sz, const std::string& adojel, int sorsz) {
    return sz.locate({{"adojel", trim(adojel)}, {"sorsz", static_cast<double>(sorsz)}});
}

// yy is the suffix of the payroll tables searched, so only the tables of that year stand in the
// way of deletion. Returns false when the user says No.
bool employee_delete(store::DataDir& dir, std::size_t rec, Messenger& msg, const std::string& yy) {
    store::DbfTable& sz = dir.table(kSzemelyFile);
    if (rec >= sz.size() || sz.is_deleted(rec)) throw Refusal("A dolgozó rekordja nem található.");
    const std::string adojel = sz.text(rec, "adojel");
    const int sorsz = static_cast<int>(sz.number(rec, "sorsz"));
    if (!msg.ask("Törlés megerősítése", "Törölhetem " + trim(jonev(sz.raw_text(rec, "nev"), sorsz)) + " adatait?"))
        return false;
    bool eseti = false, ber = false;
    // A record without a tax id is not looked up, since it would match payroll rows with a blank
    // one. A missing table counts as no payments, and eseti rows of type "T" do not block the
    // deletion.
    if (!adojel.empty()) {
        if (const auto* e = dir.table_if_exists("eseti" + yy + ".dbf"))
            for (auto r : e->live())
                if (iequals_ascii(e->text(r, "adojel"), adojel) && e->text(r, "tipus") != "T") eseti = true;
        if (const auto* tb = dir.table_if_exists("tb" + yy + ".dbf"))
            for (auto r : tb->live())
                if (iequals_ascii(tb->text(r, "adojel"), adojel)) ber = true;
    }
    if (ber && eseti) throw Refusal(" A dolgozónak bérszámfejtése és eseti kifizetése van, nem törölhető");
    if (ber) throw Refusal(" A dolgozónak bérszámfejtése van, nem törölhető");
    if (eseti) throw Refusal(" A dolgozónak eseti kifizetése van, nem törölhető");
    dir.update([&] {
        sz.set_deleted(rec, true);
        // Leaves only the update: the record itself is already marked deleted, and the function
        // still returns true.
        if (adojel.empty()) return;
        // The relationship's standing modifiers go with it, so that a later
        // relationship with the same number does not inherit them.
        if (auto* lev = dir.table_if_exists("levonaso.dbf"))
            for (auto r : lev->live())
                if (lev->text(r, "adojel") == adojel && lev->number(r, "sorsz") == sorsz) lev->set_deleted(r, true);
        // With the person's last relationship, the dependents go too.
        const auto live = sz.live();
        // The live records are read after set_deleted, so this record no longer counts. Read
        // earlier, it would always find itself, and the dependents would stay behind.
        const bool others =
            std::any_of(live.begin(), live.end(), [&](auto r) { return sz.text(r, "adojel") == adojel; });
        if (!others)
            if (auto* gy = dir.table_if_exists("gyerekek.dbf"))
                for (auto r : gy->live())
                    if (gy->text(r, "sz_adojel") == adojel) gy->set_deleted(r, true);
    });
    return true;
}

int szabadsag_napok(const std::optional<Date>& szul, const std::optional<Date>& belepes, int ev) {
    if (!szul) throw Refusal("A szabadság számításához a születési dátum kell.");
    // The age reached in the year counts, whatever the birthday: someone born in 1990 is 34 for
    // all of 2024.
    const int age = ev - szul->year;
    static constexpr std::pair<int, int> kTable[] = {{45, 30}, {43, 29}, {41, 28}, {39, 27}, {37, 26}, {35, 25},
                                                     {33, 24}, {31, 23}, {28, 22}, {25, 21}, {19, 20}};
    int days = 25;  // 18 or younger
    // The first row whose age is reached wins, so the table must stay in descending order. Age 34
    // passes 35 and stops at 33, giving 24 days.
    for (const auto& [from, d] : kTable)
        if (age >= from) {
            days = d;
            break;
        }
    if (belepes && belepes->year == ev) {
        // Prorated over the days employed in the year, both ends counted.
        const long employed = Date{ev, 12, 31}.serial() - belepes->serial() + 1;
        // With 24 days and entry on 1 July 2024, 184 days are employed: 24 * 184 / 366 is about
        // 12.07, which gives 12 days.
        days = static_cast<int>(Rnd(static_cast<double>(days) * static_cast<double>(employed) / days_in_year(ev)));
    }
    return days;
}

// An empty result means the id is right; otherwise the text says what is wrong. Nothing is refused
// here.
std::string adojel_hiba(const std::string& adojel) {
    const std::string t = trim(adojel);
    if (char_count(t) != 10) return "hibás hosszúságú adójel";
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        if (t[static_cast<std::size_t>(i)] < '0' || t[static_cast<std::size_t>(i)] > '9') return "hibás adójel";
    // The first nine digits are weighted 1 to 9, and the sum modulo 11 must equal the tenth. For
    // 800000001 the sum is 8 + 9 = 17, so the last digit must be 6. A remainder of 10 matches no
    // digit, so such an id is always wrong.
    for (int i = 1; i <= 9; ++i) sum += i * (t[static_cast<std::size_t>(i - 1)] - '0');
    return sum % 11 == t[9] - '0' ? std::string() : "hibás adójel";
}

std::string taj_hiba(const std::string& taj) {
    const std::string t = trim(taj);
    if (char_count(t) != 9) return "hibás hosszúságú TAJ szám";
    for (char c : t)
        if (c < '0' || c > '9') return "hibás TAJ szám";
    auto dg = [&](int i) { return t[static_cast<std::size_t>(i - 1)] - '0'; };
    // Odd places weigh 3 and even places 7. For 12345678 that is 3 * 16 + 7 * 20 = 188, so the
    // ninth digit must be 8.
    const int check = (3 * (dg(1) + dg(3) + dg(5) + dg(7)) + 7 * (dg(2) + dg(4) + dg(6) + dg(8))) % 10;
    return check == dg(9) ? std::string() : "hibás TAJ szám";
}

// order names both the sorting and the field compared, so the hit is the first in the order the
// user sees. Case is ignored, Hungarian letters included, and an empty text finds the first
// record.
std::optional<std::size_t> employee_search(const store::DbfTable& sz, const std::string& order, const std::string& text) {
    const std::string want = lower_hu(trim(text));
    for (auto r : sz.ordered(order))
        if (starts_with(lower_hu(sz.text(r, order)), want)) return r;
    return std::nullopt;
}

// Both dates must be stored, and the exit must lie before today: on the last day of work the
// person is not yet a former employee.
bool former_employee(const store::DbfTable& sz, std::size_t rec, const Date& today) {
    const auto be = stored_date(sz, rec, "belepes");
    const auto ki = stored_date(sz, rec, "kilepes");
    return be && ki && *ki < today;
}

}  // namespace ber::employees
