#pragma once
// A small employer for payroll tests: a fresh working directory and
// employer, employees added through the employee record's own save, and
// helpers to run a month the way the payroll screen does.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/contracts.hpp"
#include "employees/employee_record.hpp"
#include "employees/standing_modifiers.hpp"
#include "payroll/szamfejtes.hpp"
#include "reference/commissions.hpp"
#include "reference/general_data.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/config_keys.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "test_support.hpp"

namespace ber::test {

// A new catalogue entry: fixed amount or percentage of a base. Returns its code.
inline int katalogus_bejegyzes(store::DataDir& dir, const std::string& nev, const std::string& tipus,
                               const std::string& osszeg, const std::string& szazalek = "",
                               std::optional<int> szaz_kod = std::nullopt, const std::string& minimum = "",
                               const std::string& maximum = "") {
    reference::CatalogueInput in;
    in.kod = std::nullopt;
    in.megnevezes = nev;
    in.tipus = tipus;
    in.osszeg = osszeg;
    in.szazalek = szazalek;
    in.szaz_kod = szaz_kod;
    in.minimum = minimum;
    in.maximum = maximum;
    return reference::save_catalogue_entry(dir, in);
}

struct Ceg {
    TempDir work;
    shell::EmployerContext ctx;
    RecordingMessenger msg{true};

    // `kiva`: the [CEG ADATOK] KIVA setting ("N" unless said otherwise).
    explicit Ceg(const std::string& kiva = "N") {
        shell::NewEmployer e;
        e.nev = "Próba Kft.";
        e.adoszam = "12345676-2-41";
        e.varos = "Győr";
        shell::prepare_workdir(work.path());
        ctx.munka_konyvtar = work.path();
        ctx.adat_konyvtar = shell::create_employer(work.path(), "ceg", e);
        ctx.ev_rovid = "26";
        shell::file_nyitasok(ctx, msg);
        ini(shell::cfg::kCegAdatok, "KIVA=", kiva);
        msg.clear();
    }

    store::DataDir& dir() { return *ctx.data; }

    void ini(const char* section, const std::string& key_with_eq, const std::string& value) {
        ctx.ini().ini_beszur(section, key_with_eq, value);
    }

    // A monthly-paid full-time employee in payroll from 2026.01.01., born
    // 1980 (no age allowance), no bank account (paid in cash).
    static employees::DolgozoAdatok havi(const std::string& adojel, double alapber) {
        employees::DolgozoAdatok d;
        d.adojel = adojel;
        d.nev = {"Teszt", adojel.substr(6), ""};
        d.szul_datum = Date{1980, 5, 5};
        d.neme = "F";
        d.alkalmaz = 20;
        d.alapber = std::to_string(static_cast<long long>(alapber));
        d.bertipus = "Havibér";
        d.munkaido = "40";
        d.belepes = Date{2026, 1, 1};
        d.szabi = "25";
        return d;
    }

    std::size_t dolgozo(const employees::DolgozoAdatok& d) {
        RecordingMessenger yes(true);
        return employees::employee_add(dir(), d, yes).first;
    }

    void altalanos(const std::string& nev, const std::string& ertek) {
        reference::save_general_data(dir(), {{nev, ertek}});
    }

    int katalogus(const std::string& nev, const std::string& tipus, const std::string& osszeg,
                  const std::string& szazalek = "", std::optional<int> szaz_kod = std::nullopt,
                  const std::string& minimum = "", const std::string& maximum = "") {
        return katalogus_bejegyzes(dir(), nev, tipus, osszeg, szazalek, szaz_kod, minimum, maximum);
    }

    using Muveletek = std::function<void(payroll::Szamfejtes&)>;

    // Opens the month, runs the operations, previews.
    payroll::HaviLap mutat(std::size_t rec, int honap, const Muveletek& ops = {}) {
        payroll::Szamfejtes s(ctx, msg);
        s.honap(honap);
        s.megnyitas(rec);
        if (ops) ops(s);
        return s.mutat();
    }
    payroll::HaviLap tarol(std::size_t rec, int honap, const Muveletek& ops = {}) {
        payroll::Szamfejtes s(ctx, msg);
        s.honap(honap);
        s.megnyitas(rec);
        if (ops) ops(s);
        return s.rogzites();
    }
};

// The first line whose text is `szoveg` (exactly); -1 when none.
inline int sor_index(const payroll::HaviLap& lap, const std::string& szoveg, int from = 1) {
    for (int r = from; r <= lap.sorok(); ++r)
        if (lap.cell(r, 1) == szoveg) return r;
    return -1;
}
inline bool van_sor(const payroll::HaviLap& lap, const std::string& szoveg) { return sor_index(lap, szoveg) > 0; }

// The amount (cell 4) of the line `szoveg`; fails the test when missing.
inline double osszeg(const payroll::HaviLap& lap, const std::string& szoveg) {
    const int r = sor_index(lap, szoveg);
    if (r < 0) throw std::runtime_error("nincs ilyen sor: " + szoveg);
    return lap.num(r, payroll::cella::Osszeg);
}
inline std::string cella(const payroll::HaviLap& lap, const std::string& szoveg, int c) {
    const int r = sor_index(lap, szoveg);
    if (r < 0) throw std::runtime_error("nincs ilyen sor: " + szoveg);
    return lap.cell(r, c);
}

}  // namespace ber::test
