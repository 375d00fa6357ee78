/*
 * Builds one employee's payroll sheet for a month, lets lines be added to it, computes it and
 * stores it, singly or for all employees in one run. The order is fixed by shared state: honap
 * sets honap_, megnyitas fills d_, naptar_ and lap_ from the stored records, kieso_ido and
 * modosito add lines to lap_, and mutat or rogzites compute a copy of it through futtatas. A step
 * called too early finds honap_ at 0 or lap_ empty and is refused. havi_futas drives the same
 * session over a list of employees within a single commit. The deletion functions at the end need
 * no session and work straight on the yearly and month tables.
 */
#include "payroll/szamfejtes.hpp"

#include <algorithm>
#include <cmath>

#include "common/compounds.hpp"
#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "reference/commissions.hpp"
#include "reference/employment_types.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/config_keys.hpp"
#include "shell/missing_tables.hpp"
#include "store/catalogue.hpp"
#include "store/dbf_table.hpp"

namespace ber::payroll {

namespace c = contract;
using Sor = HaviLap::Sor;

// An entry is a two-character code, " - " and a name that starts at column 6; kieso_ido cuts the
// chosen text at these places, so a new entry must keep the layout. Codes may repeat: "-3" stands
// before three names and "11" before two, and there the name alone tells the lines of the sheet
// apart.
const std::vector<std::string>& kieso_idok() {
    static const std::vector<std::string> l = {
        "-3 - Szabadság", "11 - Táppénz", "19 - Táppénz, betegszabadság nélkül", "12 - Baleseti táppénz",
        "21 - csecsemőgondozási díj", "22 - Gyermekgonozási díj", "23 - Gyermekgondozási segély",
        "41 - Előzetes letartóztatás", "42 - Szabadságvesztés", "73 - Igazolatlan távollét",
        "30 - Önkéntes katonai szolgálat", "46 - Munkavégzés alól felmentve", "84 - Pénzbeli ellátás nélküli",
        "51 - Ügyvédi tevékenység szünteltetése", "52 - Állatorvos tev. szüneteltetése",
        "53 - Tanulószerződés szüneteltetése", "71 - Fizetésnélküli szabadság",
        "69 - Fizetésnélküli szab. gyermekápolás, gondozás", "24 - Gyermeknevelési támogatás", "25 - Ápolási díj",
        "72 - Igazolt távollét", "-1 - Fiz. ünnep", "-2 - Munkaidőkeret havi egyenleg", "-4 - Képzési idő",
        "11 - Képzési táppénz", "-3 - Képzési szabadság", "-5 - Szabadság (40%)", "-6 - Szabadság (10%)",
        "-3 - Szabadság (APA)", "-7 - Távolléti díj"};
    return l;
}

namespace {

constexpr const char* kNincsHonap = "Először válasszon hónapot";
constexpr const char* kNincsDolgozo = "Először válassza ki a dolgozót";

// A number typed into the sheet ends up in the month file's field of the
// same name (the amount in "osszeg" and "alap", a quantity in "orak", ...):
// what that field cannot hold is refused where it is typed, naming the box
// (and the name ber-cli's sheet gives it), before it reaches any arithmetic.
void mezobe_fer(const std::optional<double>& v, const char* doboz, const char* kulcs, const char* mezo) {
    if (!v) return;
    const auto& fields = store::table_def(store::TableId::BerHonap).fields;
    const auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& x) { return iequals_ascii(x.name, mezo); });
    if (f == fields.end() || store::number_fits(f->length, f->decimals, *v)) return;
    // The minus sign takes one character of the field, so the lower limit is worked out for a
    // length one shorter than the upper one.
    const std::string hatar = store::number_limit(f->length, f->decimals);
    throw Refusal(std::string("A(z) „") + doboz + "” (" + kulcs + ") értéke nem fér el a havi bérfájlban: " +
                  store::number_as_typed(*v) + "; -" + store::number_limit(f->length - 1, f->decimals) + " és " +
                  hatar + " közötti érték lehet.");
}

// A missing table gives false just as a table without the record does, so megnyitas refuses a
// trainee in both cases.
bool any_record(const store::DbfTable* alt, const char* megnevezes) {
    if (!alt) return false;
    for (const auto r : alt->live())
        if (alt->text(r, "megnevezes") == megnevezes) return true;
    return false;
}

// A messenger that names the employee in front of every message of a
// whole-month run.
class NevesMessenger : public Messenger {
public:
    NevesMessenger(Messenger& inner) : inner_(inner) {}
    // Must be set before the employee's first message. havi_futas does so ahead of megnyitas, so
    // refusals and hints raised during the opening already carry the right name.
    std::string nev;
    void info(const std::string& t) override { inner_.info(nev + ": " + t); }
    void warning(const std::string& t) override { inner_.warning(nev + ": " + t); }
    bool ask(const std::string& c, const std::string& t) override { return inner_.ask(c, nev + ": " + t); }

private:
    // Held by reference: the wrapped messenger has to outlive this object.
    Messenger& inner_;
};

}  // namespace

// What a session reads once: the rates, the settings, the employment types
// and the commission scales.
struct SzamfejtesAlap {
    AltalanosErtekek alt;
    Beallitasok beall;
    std::vector<std::string> alkalm;
    // Commission bands by the number in the record's "tipus" field.
    std::map<int, std::vector<reference::JutalekSav>> jutalekok;
    // The setting as read, untrimmed, which megnyitas hands to the calendar; beall.fiz_unnep keeps
    // just the yes or no drawn from it.
    std::string fiz_unnep;
    std::string varos;  // the employer's town, printed on the lists
};

namespace {

SzamfejtesAlap alap_betoltes(shell::EmployerContext& ctx) {
    SzamfejtesAlap a;
    store::DataDir& dir = *ctx.data;
    const store::DbfTable* alt = dir.table_if_exists(reference::kAltAdatFile);
    a.alt = AltalanosErtekek::load(alt);
    const shell::IniKep ini(ctx.ini());
    a.fiz_unnep = ini.ini_beolvas(shell::cfg::kBeallitasok, "fiz.ünnep");
    a.varos = trim(ini.ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kVaros));
    const std::string f = trim(a.fiz_unnep);
    // Here anything other than an empty text or "N" counts as yes, while the "KJT" and "Kisadózó"
    // settings below need exactly "I".
    a.beall.fiz_unnep = !(f.empty() || f == "N");
    a.beall.kjt = trim(ini.ini_beolvas(shell::cfg::kBeallitasok, "KJT szerinti számítás")) == "I";
    a.beall.kiva = shell::kiva_ceg(ini);
    a.beall.kisadozo = trim(ini.ini_beolvas(shell::cfg::kCegAdatok, "Kisadózó")) == "I";
    a.beall.ostermelo_adojel = trim(ini.ini_beolvas(shell::cfg::kOstermelo, "adójel"));
    a.alkalm = reference::alkalm_lines_in_effect(ctx.munka_konyvtar, ctx.adat_konyvtar, ctx.ev_rovid);
    // A "jutalék" record becomes one band of its scale, in the order the live records come.
    // Without the table the map stays empty.
    if (alt)
        for (const auto r : alt->live())
            if (alt->text(r, "megnevezes") == "jutalék")
                a.jutalekok[int_or_zero(alt->number(r, "tipus"))].push_back(
                    {alt->number(r, "ertek1"), alt->number(r, "ertek2"), trim(alt->text(r, "szoveg"))});
    return a;
}

}  // namespace

// The rates and settings are read here and not at each opening, so honap and megnyitas do not pick
// up a change made to them later.
Szamfejtes::Szamfejtes(shell::EmployerContext& ctx, Messenger& msg)
    : ctx_(ctx), msg_(msg), tarolt_(*ctx.data), alap_(std::make_shared<SzamfejtesAlap>(alap_betoltes(ctx))) {}

// An invalid month is refused before anything changes. Choosing a month while an employee is open
// opens that employee again, even for the same month, and the sheet is rebuilt from the records:
// lines entered by hand are lost.
void Szamfejtes::honap(int h) {
    if (h < 1 || h > 12) throw Refusal("Hibás hónap: " + std::to_string(h));
    // The sheet belongs to its month: a new month starts from an empty
    // sheet even when the employee's month cannot be opened.
    if (h != honap_) lap_.clear();
    // Has to be set before megnyitas runs, which reads honap_ for the calendar and for the number
    // of days.
    honap_ = h;
    if (rec_) megnyitas(*rec_);
}

// Uses d_, which megnyitas replaces at its very end, so the answer concerns the employee whose
// opening last succeeded.
std::vector<std::uint32_t> Szamfejtes::eves_rekordjai() { return tarolt_.eves(ctx_.ev(), d_.adojel, d_.sorsz); }

namespace {

// Rows 1-6: name and the month's days and hours, tax id and monthly wage,
// site and hourly rate, job, mother's name, the time-wage line.
void fejlec_sorok(HaviLap& lap, const BerDolgozo& d, const HonapKeret& k, int napok_a_honapban) {
    lap.fejlec();
    lap.set(sor::Nev, 1, d.jonev);
    lap.set(sor::Nev, 2, k.H);
    lap.set(sor::Nev, 3, static_cast<double>(k.W));
    lap.set(sor::Nev, 5, static_cast<double>(k.F));
    lap.set(sor::Nev, 6, static_cast<double>(k.L));
    lap.set(sor::Nev, 7, "99");
    lap.set(sor::Adojel, 1, d.adojel);
    lap.set(sor::Adojel, 5, static_cast<double>(d.alkalmaz));
    lap.set(sor::Adojel, 6, d.kedv_tip);
    lap.set(sor::Adojel, 11, d.kepzesi);
    lap.set(sor::Adojel, 12, static_cast<double>(d.sorsz));
    lap.set(sor::Telephely, 1, d.telephely);
    ber_cellak(lap, d);
    lap.set(sor::Munkakor, 1, d.munkakor);
    lap.set(sor::Munkakor, 3, d.nyug_tip);
    lap.set(sor::Anyja, 1, d.anyja);
    lap.set(sor::Idober, cella::Szoveg, c::kIdober);
    lap.set(sor::Idober, cella::Orak, k.employed_hours);
    lap.set(sor::Idober, cella::Napok, static_cast<double>(k.E));
    lap.set(sor::Idober, cella::Tipus, c::kTipusIdober);
    // Starts as the calendar days of the month, and kieso_ido takes the calendar days of a dated
    // absence off it: in a 30-day month an absence from the 10th to the 14th leaves 25.
    lap.set(sor::Idober, cella::Szamitott, static_cast<double>(napok_a_honapban));
}

// The lines get hours, one day and a period code but no wage share yet. unnepek_napiberrel fills
// that in later, finding them by the code "-1" in the period cell.
void fizetett_unnep_sorok(HaviLap& lap, const HonapKeret& k) {
    for (const auto& u : k.fizetett_unnepek) {
        Sor s{};
        s[cella::Szoveg] = u.megnevezes;
        s[cella::Orak] = szam(u.orak);
        s[cella::Napok] = "1";
        s[cella::Tipus] = u.tipus;
        s[cella::Idoszak] = u.tbkod;
        lap.hozzaad(s);
    }
}

// The income tax allowance chosen on the employee record (szjament).
void valasztott_kedvezmeny_sor(HaviLap& lap, const BerDolgozo& d, double brutto_atlagber) {
    // A non-zero base is passed for szjament "2" alone. With an average wage of 600000 that line
    // carries -600000 as its amount and 600000 as its base; the other choices give a zero amount,
    // and their text and type string carry the meaning.
    auto kedv = [&](const char* nev, const char* tipus, double osszeg, double alap) {
        Sor s{};
        s[cella::Szoveg] = nev;
        HaviLap::set_osszeg(s, rnd_forint(osszeg));
        s[cella::Tipus] = tipus;
        if (alap != 0) {
            for (int i : {cella::Minimum, cella::Maximum, cella::SzazKod, cella::Szazalek}) s[i] = "0";
            s[cella::Alap] = szam(alap);
        }
        lap.hozzaad(s);
    };
    // Any other value adds no line. The same field also steers allando_modosito_sor, which looks
    // for "1" and "4", and the hint at the end of megnyitas, which looks for "2", so a new code
    // must be considered there too.
    if (d.szjament == "1") kedv(c::kAnya4, c::kTipusSzjaAlap, 0, 0);
    else if (d.szjament == "2") kedv(c::kAlatt25, c::kTipus25, -brutto_atlagber, brutto_atlagber);
    else if (d.szjament == "3") kedv(c::kAlatt30, c::kTipusSzjaAlap, 0, 0);
    else if (d.szjament == "4") kedv(c::kAnya3, c::kTipusSzjaAlap, 0, 0);
    else if (d.szjament == "5") kedv(c::kAnya2, c::kTipusSzjaAlap, 0, 0);
}

// A standing modifier (levonaso.dbf) as a line of the sheet. With the
// mothers' allowance a family-allowance line does not enter the income tax
// base.
Sor allando_modosito_sor(const store::DbfTable& lev, std::uint32_t r, const BerDolgozo& d) {
    Sor s{};
    s[cella::Szoveg] = lev.text(r, "megnevezes");
    const double fix = lev.number(r, "fix_osszeg");
    // A fixed amount takes precedence: a record with 5000 in fix_osszeg and 10 in szazalek gives a
    // line of 5000 whose percentage cell stays empty. The percentage is read when the fixed amount
    // is zero.
    if (fix != 0) {
        HaviLap::set_osszeg(s, rnd_forint(fix));
        s[cella::Alap] = szam(fix);
    } else {
        s[cella::Szazalek] = szam(lev.number(r, "szazalek"));
    }
    s[cella::Minimum] = szam(lev.number(r, "minimum"));
    s[cella::Maximum] = szam(lev.number(r, "maximum"));
    std::string tipus = lev.text(r, "tipus");
    // The flag is cleared in the sheet's copy of the type string; the record in levonaso.dbf keeps
    // it, so a later change of the employee's allowance takes effect at the next opening.
    if ((d.szjament == "1" || d.szjament == "4") && c::flag_at(tipus, c::flag::Csaladi))
        tipus = c::with_flag(tipus, c::flag::SzjaAlap, false);
    s[cella::Tipus] = tipus;
    s[cella::Bank] = trim(lev.text(r, "bankszamla"));
    s[cella::SzazKod] = szam(lev.number(r, "csop_kod"));
    return s;
}

// Paid holidays are priced at the daily wage; the time wage follows.
void unnepek_napiberrel(HaviLap& lap, const BerDolgozo& d) {
    const double W = lap.W();
    for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r)
        if (HaviLap::idoszak(lap.cell(r, cella::Idoszak)).kod == "-1")
            lap.set(r, cella::Alap, W == 0 ? 0.0 : Rnd(lap.havi_ber() / W));
    idober_osszeg(lap, d);
}

}  // namespace

// The new sheet is put together in local variables and reaches the members at the end, so a
// refusal anywhere on the way leaves lap_ empty. Whatever was added to the previous sheet is gone
// as soon as this is called.
void Szamfejtes::megnyitas(std::size_t rec) {
    // A refused opening leaves no sheet: nothing can then be previewed or
    // stored for the employee opened before by mistake.
    lap_.clear();
    // rec has to stay a by-value parameter: honap passes *rec_, and a reference to it would be
    // left without its value by this reset.
    rec_.reset();
    store::DataDir& dir = *ctx_.data;
    const store::DbfTable& sz = dir.table("szemely.dbf");
    if (rec >= sz.size() || sz.is_deleted(rec)) throw Refusal("A dolgozó rekordja nem található.");
    // Text another program left with control characters would be copied
    // into the month file and from there into every printout and
    // declaration: the month is refused until the record is corrected.
    if (const auto mezok = sz.control_char_fields(rec); !mezok.empty())
        throw Refusal(sz.control_char_message(rec, mezok) +
                      " A dolgozó bérszámfejtése nem készül el, amíg az adatait ki nem javítják.");
    BerDolgozo d = BerDolgozo::load(sz, rec);
    const store::DbfTable* alt = dir.table_if_exists(reference::kAltAdatFile);
    if (d.alkalmaz == 0) throw Refusal("A dolgozónak nincs alkalmazási típusa, nem szerepel a bérszámfejtésben.");
    if (d.alkalmaz == c::kKodTanulo && !any_record(alt, "képzési nap"))
        throw Refusal("A képzési napok száma nincs rögzítve !");
    if (d.munkaido == 0 && d.alkalmaz != c::kKodKoltseghanyad)
        throw Refusal("A dolgozó adatainál 0 munkaidő van rögzítve !");
    // Set before the month is checked on purpose of order: an employee chosen first is remembered
    // although the opening is refused, and honap then opens that employee once a month is picked.
    rec_ = rec;
    if (honap_ == 0) throw Refusal(kNincsHonap);

    const int ev = ctx_.ev();
    // The month is kept as two characters, "03" for March. These three fields live in the shared
    // context and are overwritten at each opening that gets this far.
    ctx_.aktualis_honap = (honap_ < 10 ? "0" : "") + std::to_string(honap_);
    ctx_.lista_idoszak = "20" + ctx_.ev_rovid + " " + Honapnev(honap_);
    ctx_.lista_helyseg = alap_->varos;

    MunkanapNaptar naptar = MunkanapNaptar::load(alt, ev, honap_, alap_->fiz_unnep);
    const HonapKeret k = honap_keret({d.belepes, d.kilepes, d.munkaido, d.alkalmaz, d.kepzesi}, naptar);
    HaviLap lap;
    fejlec_sorok(lap, d, k, days_in_month(ev, honap_));
    fizetett_unnep_sorok(lap, k);
    valasztott_kedvezmeny_sor(lap, d, alap_->alt.brutto_a_ber);
    // Standing modifiers of the relationship whose deadline has not passed.
    const Date utolso{ev, honap_, days_in_month(ev, honap_)};
    if (const store::DbfTable* lev = dir.table_if_exists("levonaso.dbf"))
        for (const auto r : levonasai(d.adojel, d.sorsz)) {
            const auto hatarido = lev->date(r, "hatarido");
            if (hatarido && !is_zero_date(*hatarido) && *hatarido > utolso) continue;
            lap.hozzaad(allando_modosito_sor(*lev, r, d));
        }
    // Has to follow fizetett_unnep_sorok, since it searches the sheet for the holiday lines, and
    // fejlec_sorok, which puts the wage on the sheet.
    unnepek_napiberrel(lap, d);

    // Eligibility is judged on the first day of the month. This informs and changes nothing: the
    // opening adds the under-25 line for szjament "2", not because the employee is entitled to it.
    if (kedv_25_ervenyes(d, Date{ev, honap_, 1}) && d.szjament != "2")
        msg_.info("25 év alatti SZJA kedvemény nincs igénybe véve");

    // The three members are replaced together after the last step that can refuse, so the sheet,
    // the employee and the calendar belong to one another.
    d_ = std::move(d);
    naptar_ = std::move(naptar);
    lap_ = std::move(lap);
}

// The first call scans levonaso.dbf once and groups its record numbers by tax id and relationship
// number; later calls look the answer up, which spares a whole-month run one scan per employee. A
// stored number below 1 is filed under 1. Without the table the index is simply empty.
const std::vector<std::uint32_t>& Szamfejtes::levonasai(const std::string& adojel, int sorsz) {
    if (!levonas_index_) {
        levonas_index_.emplace();
        if (const store::DbfTable* lev = ctx_.data->table_if_exists("levonaso.dbf"))
            for (const auto r : lev->live())
                (*levonas_index_)[{trim(lev->text(r, "adojel")), std::max(1, int_or_zero(lev->number(r, "sorsz")))}]
                    .push_back(r);
    }
    // Looking up an unknown employee inserts an empty list, so there is always something to refer
    // to; this is also why the method cannot be const.
    return (*levonas_index_)[{adojel, sorsz}];
}

NapSzam Szamfejtes::napok(int tol, int ig) const {
    return munkanap_szamlalo(naptar_, tol, ig, d_.munkaido, lap_.egynapos_napok());
}

double Szamfejtes::orak(double napok) const { return orak_napokra(napok, d_.munkaido); }

// Checks the entry, then adds its line and takes its hours and days off the time-wage line. Dates
// are optional: with both at 0 the quantities come from the typed boxes, and with one of them at 0
// the entry is refused.
void Szamfejtes::kieso_ido(const KiesoBevitel& k) {
    if (honap_ == 0) throw Refusal(kNincsHonap);
    if (lap_.empty()) throw Refusal(kNincsDolgozo);
    const auto& lista = kieso_idok();
    // The text must equal a list entry exactly, which is what allows the code and the name to be
    // cut out by position below.
    if (std::find(lista.begin(), lista.end(), k.fajta) == lista.end())
        throw Refusal("Válassza ki a kieső idő tipusát");
    const std::string kod = k.fajta.substr(0, k.fajta.find(' '));
    const std::string nev = columns(k.fajta, 6, 1000);
    const bool napos = k.tol != 0 || k.ig != 0;
    if (napos) {
        if (k.tol == 0 || k.ig == 0 || k.ig < k.tol) throw Refusal("Nem megfelelő kezdő- vagy végdátum");
        if (k.tol < lap_.F() || k.ig > lap_.L())
            throw Refusal("A kieső idő csak a hónap jogviszonyban töltött napjaira eshet (" + std::to_string(lap_.F()) +
                          "-" + std::to_string(lap_.L()) + ".)");
    }
    mezobe_fer(k.napok, "nap", "napok", "NAPOK");
    mezobe_fer(k.orak, "óra", "orak", "ORAK");
    // A typed number of days wins over the count between the dates, and typed hours win over hours
    // derived from the days. Typing days alone therefore changes the hours too, since these are
    // worked out from nap_db.
    const double nap_db = k.napok.value_or(napos ? static_cast<double>(napok(k.tol, k.ig).napok) : 0.0);
    const double ora_db = k.orak.value_or(orak(nap_db));
    // The month's working-time frame balance is negative when the month was
    // worked under the frame's norm; every other entry counts time off.
    if (nap_db < 0 || (ora_db < 0 && kod != "-2")) throw Refusal("A napok és az órák száma nem lehet negatív.");

    // The work is done on a copy that replaces lap_ at the end, so an overlap refused further down
    // leaves the sheet as it was.
    HaviLap lap = lap_;
    // Working-time frame: the month's balance, and the settlement at the
    // end of every frame.
    if (kod == "-2") {
        // midokeret is read by position: columns 1-2 hold the frame's length in months, 4-7 the
        // year and 9-10 the month it starts in.
        const int g = int_or_zero(number_or_zero(trim(columns(d_.midokeret, 1, 2))));
        if (g <= 0) throw Refusal("A dolgozó adatainál nincs munkaidőkeret rögzítve.");
        const int kev = int_or_zero(number_or_zero(columns(d_.midokeret, 4, 7)));
        const int kho = int_or_zero(number_or_zero(columns(d_.midokeret, 9, 10)));
        // The month's place within the frames, counted from 1. With a three-month frame from
        // January 2025, March 2025 gives 0 * 12 + 3 - 1 + 1 = 3, which three divides, so March
        // gets a settlement line.
        const int m = (ctx_.ev() - kev) * 12 + honap_ - kho + 1;
        Sor s{};
        s[cella::Szoveg] = c::kMidokeretEgyenleg;
        s[cella::Orak] = szam(ora_db);
        s[cella::Tipus] = c::kTipusMidokeret;
        s[cella::Idoszak] = idoszak_kod(k.tol, k.ig, "-2");
        lap.hozzaad(s);
        // The first test keeps out months before the frame starts: for a start in January 2025,
        // December 2024 gives m = 0, which would pass the remainder test as well.
        if (m > 0 && m % g == 0) {
            // The settlement is the balance line again, with the same hours, type and period,
            // under another text and with its own code and percentage.
            s[cella::Szoveg] = c::kMidokeretElszamolas;
            s[cella::SzazKod] = "1";
            s[cella::Szazalek] = "100";
            lap.hozzaad(s);
        }
        // A balance is not time off, so it ends here: no overlap check, and nothing is taken from
        // the time-wage line.
        lap_ = std::move(lap);
        return;
    }
    if (napos) {
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r) {
            const auto& p = lap.cell(r, cella::Idoszak);
            if (p.empty()) continue;
            const auto i = HaviLap::idoszak(p);
            // Paid holidays, lines with code "-4" and entries made without dates do not block a
            // new absence.
            if (i.kod == "-1" || i.kod == "-4" || i.tol == 0) continue;
            // Both ends belong to the period: 10-14 collides with 14-16 but not with 15-16.
            if (k.tol <= i.ig && i.tol <= k.ig) throw Refusal(" A kieső idők közt nem lehet átfedés");
        }
    }
    const int kodszam = int_or_zero(number_or_zero(kod));
    if (kodszam == 21 || kodszam == 22 || kodszam == 23) {
        // Child-care benefits take the paid holidays out of the month: each
        // holiday's wage share goes and it stops being a working day, once
        // per holiday however many such absences follow (a cleared holiday
        // keeps "0" as its wage share).
        int torolt = 0;
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r)
            if (HaviLap::idoszak(lap.cell(r, cella::Idoszak)).kod == "-1" && lap.cell(r, cella::Alap) != "0") {
                lap.set(r, cella::Alap, "0");
                ++torolt;
            }
        if (torolt > 0) {
            // With W at 21 and one holiday cleared, W becomes 20 and the hours of the month are
            // worked out again from it. When an earlier entry has already cleared the holidays,
            // torolt is 0 and W is not reduced a second time.
            const double W = std::max(0.0, lap.W() - torolt);
            lap.set(sor::Nev, 3, W);
            lap.set(sor::Nev, 2, orak_napokra(W, d_.munkaido));
        }
    }
    Sor s{};
    // The question is asked for code 11 starting on 1 January, when the sickness may have begun in
    // the previous year. A yes is recorded as "-1" in the percentage cell, which otherwise stays
    // empty on absence lines.
    if (kodszam == 11 && k.tol == 1 && honap_ == 1 && msg_.ask("Táppénz kérdés", "Áthúzódó táppénz ?"))
        s[cella::Szazalek] = "-1";
    // Read after the child-care step, so the absence is priced with W already reduced by the
    // cleared holidays.
    const double W = lap.W();
    s[cella::Szoveg] = nev + " /" + std::to_string(k.tol) + "-" + std::to_string(k.ig) + "/";
    s[cella::Orak] = szam(ora_db);
    s[cella::Napok] = szam(nap_db);
    // Five days at a monthly wage of 420000 and W at 21 give 5 * 420000 / 21 = 100000. The added
    // 0.001 lifts a quotient that floating-point division leaves a hair under a rounding boundary.
    s[cella::Alap] = szam(W == 0 ? 0.0 : Rnd(nap_db * lap.havi_ber() / W + 0.001));
    s[cella::Tipus] = c::kTipusIdober;
    s[cella::Idoszak] = idoszak_kod(k.tol, k.ig, kod);
    lap.hozzaad(s);
    // Typed quantities may exceed what is left on the time-wage line; it then stops at zero
    // instead of turning negative.
    lap.set(sor::Idober, cella::Orak, std::max(0.0, lap.idober_orak() - ora_db));
    lap.set(sor::Idober, cella::Napok, std::max(0.0, lap.idober_napok() - nap_db));
    // Calendar days are taken off here, not working days, so an entry without dates leaves this
    // cell alone.
    if (napos) lap.set(sor::Idober, cella::Szamitott, lap.num(sor::Idober, cella::Szamitott) - (k.ig - k.tol + 1));
    idober_osszeg(lap, d_);
    // For these two employment types the holidays still carrying a share are priced at a thirtieth
    // of the monthly wage, 14000 for 420000, instead of the daily wage. Those cleared to "0" must
    // stay so, since that mark prevents a second clearing.
    if (d_.alkalmaz == 21 || d_.alkalmaz == 30)
        for (int r = sor::ElsoTetel; r <= lap.sorok(); ++r)
            if (HaviLap::idoszak(lap.cell(r, cella::Idoszak)).kod == "-1" && lap.cell(r, cella::Alap) != "0")
                lap.set(r, cella::Alap, Rnd(lap.havi_ber() / 30));
    lap_ = std::move(lap);
}

// Tells which boxes the chosen catalogue entry opens and with what starting values; the sheet is
// not touched. modosito calls it again and refuses values for boxes left closed, so the two cannot
// disagree.
ModositoMezok Szamfejtes::modosito_valasztas(int kod) const {
    const auto lista = reference::bermodosito_lista(ctx_.data->table_if_exists(reference::kCsoportoFile));
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const auto& t) { return t.kod == kod; });
    if (it == lista.end()) throw Refusal("Nincs " + std::to_string(kod) + " kódú bérmódosító a katalógusban.");
    ModositoMezok m;
    m.kod = kod;
    m.megnevezes = trim(it->megnevezes);
    // A non-zero amount in the catalogue both opens the box and serves as its default; the
    // percentage below works the same way and brings the minimum and maximum with it.
    if (it->osszeg != 0) {
        m.osszeg_be = true;
        m.osszeg = it->osszeg;
    }
    if (it->szazalek != 0) {
        m.szazalek_be = true;
        m.szazalek = it->szazalek;
        m.minimum = it->minimum;
        m.maximum = it->maximum;
    }
    // A commission entry carries neither an amount nor a percentage: its
    // box takes the sales amount the scale is applied to. Its flag string
    // sets positions 6 and 16, which on other entries mean holiday
    // redemption and the under-30 allowance; here they mean neither.
    const bool jutalek = it->szaz_kod >= 80 && it->szaz_kod <= 89;
    if (jutalek) {
        m.osszeg_be = true;
        return m;
    }
    const std::string& t = it->tipus;
    if (c::flag_at(t, c::flag::Tulora) || c::flag_at(t, c::flag::EgyebOradij)) m.mennyiseg_be = true;
    if (c::flag_at(t, c::flag::Naponta)) {
        m.mennyiseg_be = true;
        m.mennyiseg_felirat = "nap";
    }
    if (c::flag_at(t, c::flag::SzabadsagMegvaltas)) {
        m.mennyiseg_be = true;
        m.mennyiseg_felirat = "nap";
        // Tells modosito that the amount may be worked out from the number of days when none is
        // typed.
        m.megvaltas = true;
    }
    return m;
}

// The stored average serves as the price of one day: 3 days at an average of 20000 make 60000.
double Szamfejtes::megvaltas_osszeg(double napok) {
    return napok * tarolt_.atlagber(ctx_.ev(), honap_, 6, d_.adojel);
}

// All checks come before the line is added in the last statement, so a refusal leaves lap_
// unchanged. The line is only entered here; its computing is left to futtatas.
void Szamfejtes::modosito(const ModositoBevitel& be) {
    if (honap_ == 0) throw Refusal("először válassszon hónapot");
    if (lap_.empty()) throw Refusal(kNincsDolgozo);
    if (be.kod == 0) throw Refusal("Válassza ki a bérmódosítót");
    const ModositoMezok m = modosito_valasztas(be.kod);
    // Looks at whether a value was given, not at how large it is: even a typed 0 is refused in a
    // closed box.
    auto tiltott = [](const std::optional<double>& v, bool be_van, const char* mezo) {
        if (v && !be_van)
            throw Refusal(std::string("A(z) „") + mezo + "” mező ennél a bérmódosítónál nem tölthető ki.");
    };
    tiltott(be.osszeg, m.osszeg_be, "Összeg:");
    tiltott(be.szazalek, m.szazalek_be, "% :");
    tiltott(be.minimum, m.szazalek_be, "Minimum");
    tiltott(be.maximum, m.szazalek_be, "Maximum");
    tiltott(be.mennyiseg, m.mennyiseg_be, m.mennyiseg_felirat == "nap" ? "nap" : "óra :");
    mezobe_fer(be.osszeg, "Összeg:", "osszeg", "OSSZEG");
    mezobe_fer(be.szazalek, "% :", "szazalek", "SZAZALEK");
    mezobe_fer(be.minimum, "Minimum", "minimum", "MINIMUM");
    mezobe_fer(be.maximum, "Maximum", "maximum", "MAXIMUM");
    mezobe_fer(be.mennyiseg, m.mennyiseg_felirat == "nap" ? "nap" : "óra :", "mennyiseg", "ORAK");

    // The list needs a name of its own, because tetel refers into it until the end of the method.
    const auto lista = reference::bermodosito_lista(ctx_.data->table_if_exists(reference::kCsoportoFile));
    // The search finds its entry, since modosito_valasztas has already refused a code the same
    // catalogue does not hold.
    const auto& tetel = *std::find_if(lista.begin(), lista.end(), [&](const auto& t) { return t.kod == be.kod; });
    const double mennyiseg = be.mennyiseg.value_or(0);
    double osszeg_doboz = m.osszeg_be ? be.osszeg.value_or(m.osszeg) : 0.0;
    // A typed amount wins; the average is consulted only when days are given without one.
    if (m.megvaltas && be.mennyiseg && !be.osszeg) {
        osszeg_doboz = megvaltas_osszeg(mennyiseg);
    }
    // Decides whether the amount cell is filled at all. Left empty it differs from a zero:
    // tetel_szoveg prints an amount of 0 on a line with a quantity but skips an empty cell.
    const bool osszeg_sor = m.osszeg_be || (m.megvaltas && be.mennyiseg);

    Sor s{};
    s[cella::Szoveg] = m.megnevezes;
    s[cella::Orak] = szam(mennyiseg);
    double osszeg = osszeg_doboz;
    const bool jutalek = tetel.szaz_kod >= 80 && tetel.szaz_kod <= 89;
    // The month's occasional allowances are added to the typed amount, while the base cell keeps
    // the typed part alone: 30000 from the table and 20000 typed give an amount of 50000 and a
    // base of 20000. Commission entries are left out because these flags mean something else on
    // them.
    if (!jutalek && (c::flag_at(tetel.tipus, c::flag::Alatt25) || c::flag_at(tetel.tipus, c::flag::Alatt30)))
        osszeg = eseti_kedvezmeny(c::flag_at(tetel.tipus, c::flag::Alatt25)) + osszeg_doboz;
    if (m.megvaltas) {
        // The days move into the text, as "/3 nap/", and the quantity cell becomes "0", so
        // tetel_szoveg does not print them a second time as hours.
        s[cella::Szoveg] = m.megnevezes + " /" + szam(mennyiseg) + " nap/";
        s[cella::Orak] = "0";
    }
    if (osszeg_sor) HaviLap::set_osszeg(s, rnd_forint(osszeg));
    s[cella::Alap] = szam(osszeg_doboz);
    s[cella::Minimum] = szam(m.szazalek_be ? be.minimum.value_or(m.minimum) : 0.0);
    s[cella::Maximum] = szam(m.szazalek_be ? be.maximum.value_or(m.maximum) : 0.0);
    s[cella::SzazKod] = szam(tetel.szaz_kod);
    if (m.szazalek_be) s[cella::Szazalek] = szam(be.szazalek.value_or(m.szazalek));
    s[cella::Tipus] = tetel.tipus;
    lap_.hozzaad(s);
}

// Makes the display text of one line from the cells that are filled. A line of 5 hours and 12000
// without a percentage reads as its name followed by "5 óra 12000 Ft.". The callback formats the
// amounts; an empty one falls back to szam.
std::string tetel_szoveg(const HaviLap& lap, int r, const std::function<std::string(double)>& osszeg) {
    const auto ft = [&](double v) { return (osszeg ? osszeg(v) : szam(v)) + " Ft."; };
    const Sor& s = lap.sor(r);
    const std::string& szoveg = s[cella::Szoveg];
    // Absence lines already have their dates in the text, so they are shown as they are; the
    // working-time balance is the exception and gets its hours.
    if (!s[cella::Idoszak].empty()) {
        if (HaviLap::idoszak(s[cella::Idoszak]).kod == "-2") return szoveg + " " + s[cella::Orak] + " óra";
        return szoveg;
    }
    // Lines entered on the screen carry their quantity (possibly "0");
    // standing modifiers and the allowance lines have none.
    if (!s[cella::Orak].empty()) {
        std::string t = szoveg;
        if (lap.num(r, cella::Orak) != 0)
            t += " " + s[cella::Orak] + (c::flag_at(s[cella::Tipus], c::flag::Naponta) ? " nap" : " óra");
        if (!s[cella::Osszeg].empty()) t += " " + ft(lap.num(r, cella::Osszeg));
        if (!s[cella::Szazalek].empty()) t += " " + s[cella::Szazalek] + " %";
        return t;
    }
    // Without a quantity a percentage takes precedence, and the amount is shown only when there is
    // none.
    if (!s[cella::Szazalek].empty()) return szoveg + " " + s[cella::Szazalek] + " %.";
    if (lap.num(r, cella::Osszeg) != 0) return szoveg + " " + ft(lap.num(r, cella::Osszeg));
    return szoveg;
}

// Sums the allowance over the payments dated in the open month. A missing table or column counts
// as no allowance. Records are matched by tax id alone, so payments under all of the person's
// relationships are included, while those of type "T" and those without a date are not.
double Szamfejtes::eseti_kedvezmeny(bool alatt25) const {
    const store::DbfTable* e = ctx_.data->table_if_exists("eseti" + ctx_.ev_rovid + ".dbf");
    if (!e) return 0;
    const char* mezo = alatt25 ? "kedv_25" : "kedv_30";
    if (!e->has_field(mezo)) return 0;
    double osszeg = 0;
    for (const auto r : e->live()) {
        if (trim(e->text(r, "adojel")) != d_.adojel || trim(e->text(r, "tipus")) == "T") continue;
        const auto k = e->date(r, "kifizetes");
        if (k && k->year == ctx_.ev() && k->month == honap_) osszeg += e->number(r, mezo);
    }
    return osszeg;
}

// Gathers what is known without searching the stored months. futtatas adds the opening values, the
// carried-over sick pay, the flat-rate history and the average afterwards, so this result alone is
// not yet enough for szamitas.
SzamitasBemenet Szamfejtes::bemenet() const {
    SzamitasBemenet be;
    be.d = d_;
    be.ev = ctx_.ev();
    be.honap = honap_;
    be.naptar = naptar_;
    be.alt = alap_->alt;
    be.beall = alap_->beall;
    be.jarulekok = reference::jarulekok(alap_->alkalm, d_.alkalmaz);
    be.jutalekok = alap_->jutalekok;
    return be;
}

// Shared by preview and storing. It computes on f.lap, a copy, so lap_ keeps the lines as entered
// and a preview can be followed by more lines and another run without computing on computed
// values.
Szamfejtes::Futas Szamfejtes::futtatas(bool tarol) {
    (void)tarol;
    if (honap_ == 0) throw Refusal(kNincsHonap);
    if (lap_.empty()) throw Refusal(kNincsDolgozo);
    if (lap_.L() == 0) throw Refusal("A dolgozó ebban a hónapban nem állt alkalmazásban ");
    shell::hianyzo_tablak_ellenorzes(ctx_);
    Futas f;
    f.be = bemenet();
    const store::DbfTable* tb = ctx_.data->table_if_exists(eves_fajl(f.be.ev));
    const bool belepett =
        d_.belepes && d_.belepes->year == f.be.ev && d_.belepes->month == honap_;
    // One search of the yearly table serves two steps: nyito and athuzodo_tappenz go into the
    // computation, and ugyanaz is kept in f for tarolas.
    f.eves = eves_kereses(tb, eves_rekordjai(), honap_, lap_.F(), lap_.L(), belepett);
    f.be.nyito = f.eves.nyito;
    f.be.athuzodo_tappenz = f.eves.athuzodo_tappenz;
    if (d_.atalany > 0) {
        // First month of the flat-rate history. No start date, or one in an earlier year, gives
        // January; a start in April of this year gives 4; a start in a later year gives the open
        // month itself.
        const int elso = !d_.belepes || d_.belepes->year < f.be.ev ? 1
                         : d_.belepes->year > f.be.ev              ? honap_
                                                                   : d_.belepes->month;
        f.be.atalany_elozmeny = tarolt_.atalany_elozmeny(f.be.ev, honap_, d_.adojel, d_.sorsz, elso);
    }
    // The average is looked up only when some line is based on it, and one lookup serves all such
    // lines, hence the break.
    for (int r = sor::ElsoTetel; r <= lap_.sorok(); ++r)
        if (int_or_zero(lap_.num(r, cella::SzazKod)) == c::kAlapAtlagber) {
            f.be.atlagber = tarolt_.atlagber(f.be.ev, honap_, 6, d_.adojel);
            break;
        }
    if (lap_.F() >= 2) f.be.korabbi_kedv_alap = tarolt_.korabbi_kedv_alap(f.be.ev, honap_, d_.adojel, d_.sorsz, lap_.F());
    f.lap = lap_;
    szamitas(f.lap, f.be, msg_);
    return f;
}

HaviLap Szamfejtes::mutat() { return futtatas(false).lap; }

// Stores the open sheet and returns it computed. The block and the tidying of the month file go
// into the same update, so they succeed or fail together.
HaviLap Szamfejtes::rogzites() {
    // Cleared first, so that a refusal during the computation does not leave the result of an
    // earlier storing in place.
    tarolas_.reset();
    Futas f = futtatas(true);
    TarolasEredmeny er;
    try {
        ctx_.data->update([&] {
            er = tarolas(*ctx_.data, tarolt_, f.lap, f.be, f.eves.ugyanaz);
            honap_tomorites(*ctx_.data, tarolt_, f.be.ev, honap_, Tomorites::HaTobbATorolt, &er);
        });
    } catch (...) {
        // tarolt_ may have taken in records of the failed update, and must not answer later
        // questions from them.
        tarolt_.elfelejt();
        throw;
    }
    tarolas_ = er;
    ctx_.feldolgozott_dolgozok.push_back({d_.adojel, d_.sorsz});
    // Ends the session for this employee: storing again needs a new opening, and with rec_ empty a
    // change of month does not bring the employee back.
    lap_.clear();
    rec_.reset();
    return f.lap;
}

// Leaves savepoint, commit and tidying to the caller; havi_futas does the tidying once for the
// whole month.
HaviLap Szamfejtes::rogzites_commit_nelkul() {
    tarolas_.reset();
    Futas f = futtatas(true);
    TarolasEredmeny er;
    try {
        // Only the writing stands inside the try. A Refusal from futtatas passes through unchanged
        // and means nothing was written, while a failure here becomes TarolasiHiba and tells the
        // caller that changes have to be undone.
        er = tarolas(*ctx_.data, tarolt_, f.lap, f.be, f.eves.ugyanaz);
    } catch (const std::exception& e) {
        throw TarolasiHiba(e.what());
    }
    tarolas_ = er;
    ctx_.feldolgozott_dolgozok.push_back({d_.adojel, d_.sorsz});
    lap_.clear();
    rec_.reset();
    return f.lap;
}

// With tarol false the whole run is carried out, writes included, and then rolled back, so the
// counts and refusals returned come from the same steps as in a real run. Refused employees are
// listed with the reason and do not stop the others.
HaviFutasEredmeny havi_futas(shell::EmployerContext& ctx, Messenger& msg, int honap, bool tarol) {
    shell::hianyzo_tablak_ellenorzes(ctx);
    HaviFutasEredmeny e;
    NevesMessenger nm(msg);
    Szamfejtes s(ctx, nm);
    // No employee is open yet, so this just sets the month, and an invalid one is refused here
    // before it is used to form the dates below.
    s.honap(honap);
    const int ev = ctx.ev();
    const Date elso{ev, honap, 1}, utolso{ev, honap, days_in_month(ev, honap)};
    std::vector<std::pair<std::size_t, std::string>> dolgozok;
    // Marks how much of the list was there before the run, so elfelejt can cut off exactly what
    // the run added.
    const std::size_t feldolgozott_elotte = ctx.feldolgozott_dolgozok.size();
    {
        const store::DbfTable& sz = ctx.data->table("szemely.dbf");
        for (const auto rec : sz.ordered("nev")) {
            if (sz.is_deleted(rec) || sz.number(rec, "alkalmaz") == 0) continue;
            const auto be = employees::stored_date(sz, rec, "belepes");
            const auto ki = employees::stored_date(sz, rec, "kilepes");
            // Both limits are inclusive: for March, someone starting on the 31st or leaving on the
            // 1st is still in the run.
            if (be && *be > utolso) continue;
            if (ki && *ki < elso) continue;
            dolgozok.emplace_back(rec,
                                  ber::jonev(sz.raw_text(rec, "nev"), std::max(1, int_or_zero(sz.number(rec, "sorsz")))));
        }
    }
    // The whole month is one commit: a durable commit per employee, or per
    // group of employees, would make the disk's flushes the cost of the run.
    // A refusal comes before anything changes and only skips that employee;
    // an error while writing one employee's block (a value that does not
    // fit its field) undoes that employee's changes alone, back to the
    // savepoint taken before them, and the others are stored.
    const store::DbfTable* meglevo = ctx.data->table_if_exists(honap_fajl(ev, honap));
    const std::size_t honap_elotte = meglevo ? meglevo->size() : 0;
    bool foglalva = false;
    for (std::size_t i = 0; i < dolgozok.size(); ++i) {
        nm.nev = dolgozok[i].second;
        try {
            s.megnyitas(dolgozok[i].first);
        } catch (const Refusal& r) {
            // No savepoint has been taken for this employee yet, so there is nothing to undo.
            e.elutasitva.emplace_back(nm.nev, r.what());
            continue;
        }
        ctx.data->savepoint();
        try {
            s.rogzites_commit_nelkul();
            ++e.tarolt;
            if (!foglalva) {
                // Room for the whole month at once, sized by the first
                // block: growing the month table step by step would copy it
                // and touch fresh memory again at every step.
                foglalva = true;
                if (store::DbfTable* t = ctx.data->table_if_exists(honap_fajl(ev, honap))) {
                    // Taking the smaller of the two sizes keeps the unsigned subtraction from
                    // wrapping round if the table is now shorter than before the run.
                    const std::size_t blokk = t->size() - std::min(t->size(), honap_elotte);
                    // With a first block of 20 records and 100 employees to go this reserves (20 +
                    // 4) * 100 * 5 / 4 = 3000 further records: four spare ones per employee and a
                    // quarter on top.
                    t->reserve(t->size() + (blokk + 4) * (dolgozok.size() - i) * 5 / 4);
                }
            }
        } catch (const Refusal& r) {
            e.elutasitva.emplace_back(nm.nev, r.what());  // nothing was changed
        } catch (const TarolasiHiba& h) {
            ctx.data->rollback_to_savepoint();
            // Goes together with the rollback, or tarolt_ could keep records that are no longer
            // there. The list of processed employees needs no repair, as it is extended only after
            // a successful write.
            s.tarolt().elfelejt();
            e.elutasitva.emplace_back(nm.nev, h.what());
        }
    }
    // Takes back the whole run in its three places: the tables, what tarolt_ remembers and the
    // list of processed employees. Used both for a trial run and when the final commit fails.
    auto elfelejt = [&] {
        ctx.data->rollback();
        s.tarolt().elfelejt();
        ctx.feldolgozott_dolgozok.resize(feldolgozott_elotte);
    };
    if (!tarol) {
        elfelejt();
        return e;
    }
    try {
        // A run again replaced every block it stored: the month file sheds
        // the old ones in the same commit.
        ctx.data->end_savepoint();
        honap_tomorites(*ctx.data, s.tarolt(), ev, honap, Tomorites::Mindig);
        ctx.data->commit();
    } catch (...) {
        elfelejt();
        throw;
    }
    return e;
}

namespace {

// Finds the year's last stored period: the highest month and, within it, the highest last day. Of
// March 1-15 and March 16-31 the second is chosen, and on a full tie the later record wins. jonev
// is left for the caller to fill.
std::optional<TorolhetoHonap> utolso_idoszak(shell::EmployerContext& ctx, const std::string& adojel, int sorsz) {
    const store::DbfTable* tb = ctx.data->table_if_exists(eves_fajl(ctx.ev()));
    if (!tb) return std::nullopt;
    std::optional<TorolhetoHonap> t;
    for (const auto r : eves_rekordok(*tb, adojel, sorsz)) {
        const int h = int_or_zero(number_or_zero(tb->text(r, "honap")));
        const int tol = int_or_zero(tb->number(r, "tol")), ig = int_or_zero(tb->number(r, "ig"));
        if (!t || h > t->honap || (h == t->honap && ig >= t->ig)) t = TorolhetoHonap{r, h, tol, ig, {}, {}};
    }
    if (t)
        t->felirat = "Törölhető hónap : " + Honapnev(t->honap) + " " + std::to_string(t->tol) + "-" +
                     std::to_string(t->ig);
    return t;
}

}  // namespace

// Only looks and changes nothing. Where berszamfejtes_torles would refuse, for a deleted record or
// a year without payroll, this returns an empty result.
std::optional<TorolhetoHonap> torolheto_honap(shell::EmployerContext& ctx, std::size_t rec) {
    const store::DbfTable& sz = ctx.data->table("szemely.dbf");
    if (rec >= sz.size() || sz.is_deleted(rec)) return std::nullopt;
    // A number below 1 counts as 1, as in levonasai, so the key agrees with the one used when
    // deleting.
    const int sorsz = std::max(1, int_or_zero(sz.number(rec, "sorsz")));
    auto t = utolso_idoszak(ctx, trim(sz.text(rec, "adojel")), sorsz);
    if (t) t->jonev = ber::jonev(sz.raw_text(rec, "nev"), sorsz);
    return t;
}

// Removes the last stored period of the year; earlier ones become reachable by calling it again.
// False means the user said no, while anything that prevents the deletion is thrown as a Refusal.
bool berszamfejtes_torles(shell::EmployerContext& ctx, Messenger& msg, std::optional<std::size_t> rec) {
    if (!rec) throw Refusal("Jelölje ki a dolgozót a törléshez");
    const store::DbfTable& sz = ctx.data->table("szemely.dbf");
    if (*rec >= sz.size() || sz.is_deleted(*rec)) throw Refusal("Jelölje ki a dolgozót a törléshez");
    const std::string adojel = trim(sz.text(*rec, "adojel"));
    const int sorsz = std::max(1, int_or_zero(sz.number(*rec, "sorsz")));
    const auto t = utolso_idoszak(ctx, adojel, sorsz);
    if (!t) throw Refusal("A dolgozónak nincs tárolt bérszámfejtése ebben az évben.");
    if (!msg.ask("Törlés megerősítése", "Törölhetem ?")) return false;
    const std::string fajl = honap_fajl(ctx.ev(), t->honap);
    // Checked before the update begins, so the yearly record is not deleted while the lines of its
    // month cannot be found.
    if (!ctx.data->table_if_exists(fajl))
        throw Refusal("A hónap bérállománya (" + fajl + ") nem található, semmit sem töröltem.");
    ctx.data->update([&] {
        ctx.data->table(eves_fajl(ctx.ev())).set_deleted(t->eves_rekord, true);
        store::DbfTable& m = ctx.data->table(fajl);
        // The block must match in its days as well as in the employee, so another period of the
        // same month stays.
        for (const auto& b : blokkok(m))
            if (b.adojel == adojel && b.sorsz == sorsz && b.L == t->ig && b.F == t->tol)
                for (const auto r : b.rekordok) m.set_deleted(r, true);
        // There is no session here to borrow from, so the tidying gets a TaroltHonapok of its own,
        // created after the records have been marked as deleted.
        TaroltHonapok tarolt(*ctx.data);
        honap_tomorites(*ctx.data, tarolt, ctx.ev(), t->honap, Tomorites::HaTobbATorolt);
    });
    return true;
}

}  // namespace ber::payroll
