/*
 * Holds the layouts of the employer tables in one map, built on first use and only read
 * afterwards. The other functions work from a TableId: they look up its definition, form its file
 * name, or turn a file name back into an id by forming the candidate names and comparing. A new
 * table therefore has to appear in the map, in the id list and in the file name switch alike.
 * Empty tables get their header from the same field lists, so changing a width or the order of
 * fields here changes every table created afterwards.
 */
#include "store/catalogue.hpp"

#include <map>

#include "common/text.hpp"
#include "store/dbf_table.hpp"

namespace ber::store {
namespace {

// The length is the whole cell. A numeric cell counts the decimal point and any minus sign too, so
// N("KOLTSEG", 5, 2) holds at most 99.99.
FieldSpec C(const char* n, int len) { return {n, FieldType::Character, len, 0}; }
FieldSpec N(const char* n, int len, int dec = 0) { return {n, FieldType::Numeric, len, dec}; }
// Dates are stored as eight digits, YYYYMMDD, hence the fixed length.
FieldSpec D(const char* n) { return {n, FieldType::Date, 8, 0}; }

// Widths: where the screens or the compound layouts fix a width it is used
// as is (name compounds 60, address 89, tax id 10, TAJ 9, flag strings 22,
// ...); elsewhere the width holds every value the program stores.
std::vector<FieldSpec> payslip_fields() {
    // Both the month files and their template take their fields from here, so the two cannot drift
    // apart.
    return {C("MEGNEVEZES", 60), N("ORAK", 10, 2),     N("NAPOK", 10, 2),   N("OSSZEG", 14, 2),
            N("MINIMUM", 14, 2), N("MAXIMUM", 14, 2),  N("KOD", 3),         N("SZAZALEK", 10, 3),
            C("TIPUS", 22),      C("TBKOD", 6),        N("ALAP", 14, 2),    N("ALAP1", 14, 2),
            C("BANK", 26),       N("ADOKOD", 3),       N("SZAMITOTT", 14, 2)};
}

// The map is a function-local static: it is filled once, at the first call, and lives until the
// program ends. References into it stay valid because nothing changes it later.
const std::map<TableId, TableDef>& defs() {
    static const std::map<TableId, TableDef> m = [] {
        std::map<TableId, TableDef> d;
        d[TableId::Szemely] = {
            TableId::Szemely,
            {C("ADOJEL", 10),     N("SORSZ", 1),       C("TITULUS", 10),    C("NEV", 60),
             C("SZUL_NEV", 60),   C("ANYJA", 60),      D("SZUL_DATUM"),     C("SZUL_HELY", 30),
             C("ADOSZAM", 13),    C("TAJSZAM", 9),     C("BANKSZAMLA", 26), C("SZEP_BANK", 26),
             C("ALLAMP", 2),      C("NEME", 1),        C("CIME", 89),       C("E_MAIL", 50),
             C("TELEFON", 20),    D("BELEPES"),        D("FOLYAMATOS"),     D("KILEPES"),
             C("KI_MOD", 10),     N("ALKALMAZ", 3),    N("ALAPBER", 10),    C("BERTIPUS", 4),
             C("BERMINIMUM", 1),  C("FEOR", 5),        C("MUNKAKOR", 30),   N("MUNKAIDO", 2),
             C("MIDOKERET", 10),  C("TELEPHELY", 30),  N("KOLTSEG", 5, 2),  N("SZABI", 3),
             N("R_SZABI", 3),     C("ELSO_HAZAS", 1),  C("EKHO", 1),        N("ATALANY", 2),
             C("SZJAMENT", 1),    N("GY_OSSZEG", 10),  C("KEDV_TIP", 2),    D("KEDV_ERV"),
             C("NYUG_TIP", 2),    C("CSALADI", 1),     N("CS_OSSZ", 10),    C("TARS_NEV", 40),
             C("TARS_ADO", 10),   N("ELTARTOTT", 2),   N("KEPZESI", 10),    C("KEPZESI_SZ", 10)},
            {"adojel", "nev", "cime"}};
        d[TableId::Gyerekek] = {
            TableId::Gyerekek,
            {C("SZ_ADOJEL", 10), C("ADOJEL", 10), C("NEV", 60), C("SZUL_HELY", 30), D("SZUL_DATUM"),
             C("ANYJA_NEVE", 60), C("CIME", 89), D("VALTOZAS"), C("JOGOSULT", 1), N("MINOSEG", 1),
             C("KEDVEZMENY", 1), N("KEDV_30", 1), N("SORSZ", 1)},
            {}};
        // SZAZALEK has its own width in each table: 6,2 here (up to 999.99), 8,3 in AltAdat and
        // 10,3 in the payslip lines. A value copied between them may not fit or may lose its third
        // decimal.
        d[TableId::Levonaso] = {
            TableId::Levonaso,
            {C("ADOJEL", 10), N("SORSZ", 1), C("TIPUS", 22), C("MEGNEVEZES", 40), N("FIX_OSSZEG", 10),
             N("SZAZALEK", 6, 2), N("CSOP_KOD", 3), N("MINIMUM", 10), N("MAXIMUM", 10), C("BANKSZAMLA", 26),
             D("HATARIDO")},
            {}};
        d[TableId::Doku] = {
            TableId::Doku,
            {N("KOD", 6), C("ADOJEL", 10), N("TIPUS", 1), C("MEGNEVEZES", 40), C("FILE_NEV", 80)},
            {}};
        d[TableId::Csoporto] = {
            TableId::Csoporto,
            {N("KOD", 4), C("MEGNEVEZES", 40), C("TIPUS", 22), N("OSSZEG", 10), N("MINIMUM", 10),
             N("MAXIMUM", 10), N("SZAZALEK", 6, 2), N("SZAZ_KOD", 3)},
            {}};
        d[TableId::AltAdat] = {
            TableId::AltAdat,
            {C("KOD", 2), C("MEGNEVEZES", 40), N("TIPUS", 3), D("DATUM"), N("ERTEK1", 14, 2),
             N("ERTEK2", 14, 2), N("SZAZALEK", 8, 3), N("OSSZEG", 14, 2), C("SZOVEG", 40)},
            {}};
        d[TableId::Tb] = {
            TableId::Tb,
            {C("ADOJEL", 10),   N("SORSZ", 1),      C("HONAP", 2),      N("TOL", 2),
             N("IG", 2),        N("SZABI", 5, 1),   N("O_SZABI", 5, 1), N("BETEGNAP", 3),
             N("O_BETEG", 3),   N("MIDOKERET", 9, 2), N("O_BER", 12),   N("O_ATAL", 12),
             N("O_SZJA_A", 12), N("O_SZOCALAP", 12), N("O_SZEP_K", 12), N("ATALANY", 12),
             N("SZJA_ALAP", 12), N("SZJA", 12),     N("SZOCALAP", 12),  N("BER", 12)},
            {}};
        d[TableId::BerHonap] = {TableId::BerHonap, payslip_fields(), {}};
        d[TableId::Havimunk] = {TableId::Havimunk, payslip_fields(), {}};
        d[TableId::Eseti] = {
            TableId::Eseti,
            {N("SORSZAM", 6),    C("ADOJEL", 10),    C("NEV", 60),        D("DATUM"),
             D("KIFIZETES"),     D("KEZD"),          D("VEG"),            C("TIPUS", 1),
             C("ONALLO", 1),     N("BRUTTO", 12),    N("NETTO", 12),      N("ADOALAP", 12),
             N("TBALAP", 12),    N("SZJA", 12),      N("NYUGDIJ", 12),    N("TBJAR", 12),
             N("EU_JAR", 12),    N("SZOC_HOZ", 12),  N("KIVA", 12),       N("KOZTEHER", 12),
             N("KEDV_25", 12),   N("KEDV_30", 12),   N("A_KOLTSEG", 12),  N("AM_KOLTSEG", 12),
             N("LEVONAS", 12),   C("LEV_MEGNEV", 40), N("KEREKITES", 6),  C("KOLTSEGH", 2),
             C("ADOTIPUS", 80),  C("JARULEKOK", 80), C("FEOR", 5),        C("EFEOR", 5),
             C("E_TIPUS", 2),    C("BANKSZAMLA", 26), C("NYUG_TIP", 2),   C("SZJAMENT", 1),
             N("SZAKKEP", 1),    N("M_PIACI", 12),   C("OSSZEVON", 1),    C("MEGJEGYZES", 80)},
            {"sorszam", "nev", "veg", "adojel", "kifizetes"}};
        // FEOR is numeric in this table but character in Szemely and Eseti, so it needs converting
        // when carried over, and a leading zero does not survive as a number.
        d[TableId::Bejelento] = {
            TableId::Bejelento,
            {N("SORSZAM", 6), C("NEV", 60), C("ADOJEL", 10), C("TIPUS", 1), C("ALLAPOT", 1), N("E_SORSZAM", 6),
             D("ERVENYES"), D("KEZDETE"), D("VEGE"), D("SZ_KEZDETE"), D("SZ_VEGE"), N("FEOR", 5),
             C("JOGV_KOD", 4), N("MUNKAIDO", 3)},
            {"nev", "adojel", "kezdete"}};
        return d;
    }();
    return m;
}

}  // namespace

// Throws std::out_of_range for an id that has no entry in the map.
const TableDef& table_def(TableId id) { return defs().at(id); }

// This order is also the order in which table_for_file tries the tables. An id left out here is
// never recognised from its file name.
const std::vector<TableId>& all_table_ids() {
    static const std::vector<TableId> ids = {TableId::Szemely, TableId::Gyerekek, TableId::Levonaso,
                                             TableId::Doku,    TableId::Csoporto, TableId::AltAdat,
                                             TableId::Tb,      TableId::BerHonap, TableId::Havimunk,
                                             TableId::Eseti,   TableId::Bejelento};
    return ids;
}

// The year is pasted in as given, without a check. Only the yearly and monthly tables use it, and
// only BerHonap uses the month.
std::string table_file(TableId id, std::string_view yy, int month) {
    const std::string y(yy);
    switch (id) {
        case TableId::Szemely: return "szemely.dbf";
        case TableId::Gyerekek: return "gyerekek.dbf";
        case TableId::Levonaso: return "levonaso.dbf";
        case TableId::Doku: return "doku.dbf";
        case TableId::Csoporto: return "csoporto.dbf";
        case TableId::AltAdat: return "alt_adat.dbf";
        case TableId::Tb: return "tb" + y + ".dbf";
        case TableId::BerHonap: {
            // Pads the month to two digits: year "26" gives "ber2603p.dbf" for month 3 and
            // "ber2612p.dbf" for 12. The default month 0 would give "ber2600p.dbf", so callers
            // must pass a real month for this table.
            const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
            return "ber" + y + mm + "p.dbf";
        }
        case TableId::Havimunk: return "havimunk.dbf";
        case TableId::Eseti: return "eseti" + y + ".dbf";
        case TableId::Bejelento: return "bejelento.dbf";
    }
    // Reached only with a value outside the enum; the result is then an empty name.
    return {};
}

// Matches the bare file name, without a directory, in any letter case. Only files of the given
// year match: with "26", "ber2512p.dbf" yields nullopt.
std::optional<TableId> table_for_file(std::string_view file_name, std::string_view yy) {
    const std::string n = ascii_lower(file_name);
    for (TableId id : all_table_ids()) {
        if (id == TableId::BerHonap) {
            // The month is not known in advance, so all twelve possible names are tried.
            for (int m = 1; m <= 12; ++m)
                if (n == table_file(id, yy, m)) return id;
            continue;
        }
        if (n == table_file(id, yy)) return id;
    }
    return std::nullopt;
}

std::optional<double> upgrade_default(const FieldSpec& f) {
    // The whole name must match, so SORSZAM in Eseti and Bejelento is not affected.
    if (iequals_ascii(f.name, "SORSZ")) return 1.0;
    return std::nullopt;
}

std::string template_image(TableId id) { return DbfTable::empty_image(table_def(id).fields); }

}  // namespace ber::store
