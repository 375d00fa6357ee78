#pragma once
// The state of one opened employer: what the program keeps while it works on
// that employer's data. A new context is made for every employer opened;
// nothing carries over from the previous one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "shell/ini_file.hpp"
#include "store/data_dir.hpp"

namespace ber::shell {

// One entry of the wage modifier catalogue (a row of bermodosito_lista).
struct BermodositoTetel {
    int kod = 0;
    std::string megnevezes;
    std::string tipus;  // flag string as stored
    double osszeg = 0;
    double minimum = 0;
    double maximum = 0;
    double szazalek = 0;
    int szaz_kod = 0;
};

struct EmployerContext {
    std::filesystem::path munka_konyvtar;  // the program's working directory
    std::filesystem::path adat_konyvtar;   // the employer's data directory
    std::string ev_rovid = "26";

    // Employer identity from [CEG ADATOK] of ber1.ini.
    std::string ceg_nev;
    std::string ceg_cim1;
    std::string ceg_cim2;
    std::string ceg_adoszam;
    std::string nav_export_konyvtar;

    std::string aktualis_honap;
    std::string kepernyo_mod;
    // Report header slots.
    std::string lista_alcim, lista_idoszak, lista_helyseg, lista_kiegeszito;

    std::string ablak_cim;  // window caption
    // The date range of occasional payments: the tax year.
    Date eseti_tol, eseti_ig;

    // Lists loaded from the employer's data.
    std::vector<std::string> koltseghely_lista;  // "01-Name"
    std::vector<std::string> telephely_lista;
    std::vector<BermodositoTetel> bermodosito_lista;
    // Relationships whose payroll was stored since the program started (the
    // declaration export offers them), as (adojel, sorsz), in store order.
    struct Feldolgozott {
        std::string adojel;
        int sorsz = 1;
        bool operator==(const Feldolgozott&) const = default;
    };
    std::vector<Feldolgozott> feldolgozott_dolgozok;

    // Files of an employer with data found missing at opening, and whether
    // the user accepted them as empty (until then no payroll is run).
    std::vector<std::string> hianyzo_tablak;
    bool hianyzo_tablak_elfogadva = false;

    std::unique_ptr<store::DataDir> data;  // the open directory (lock, tables)

    IniFile ini() const;
    int ev() const { return 2000 + std::stoi(ev_rovid); }
};

// A KIVA employer: [CEG ADATOK] "KIVA" trimmed is "I" in any case, or empty
// (opening writes "N" into an empty one, so empty is only met in a file
// changed since).
bool kiva_ceg(const IniFile& ini);
bool kiva_ceg(const IniKep& ini);

// Leaving the export-directory box: the directory, trimmed, goes into
// [BEALLITASOK] "NAV export" and into nav_export_konyvtar.
void nav_export_beallitas(EmployerContext& ctx, const std::string& konyvtar);

}  // namespace ber::shell
