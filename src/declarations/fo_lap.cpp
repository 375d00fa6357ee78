#include "declarations/fo_lap.hpp"

#include "common/text.hpp"
#include "declarations/ertekek.hpp"
#include "declarations/values.hpp"
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"

namespace ber::declarations {

namespace {

namespace cfg = shell::cfg;

// Labels the main sheet sums, matched by their beginning.
constexpr const char* kFoAlapnorma = "---Alapnorma";
constexpr const char* kFoSzepSzja = "SZÉP kártya SZJA";
constexpr const char* kFoSzepAktiv = "SZÉP kártya/aktív m.";
constexpr const char* kFoLakhatasi = "Lakhatási támogatás";
constexpr const char* kFoSzepSzocho = "SZÉP kártya Szoc.";

}  // namespace

FoLapOsszegek fo_lap_osszegek(const store::DbfTable& t) {
    FoLapOsszegek o;
    for (const auto& b : payroll::blokkok(t)) {
        bool szamolt = false;  // the block is counted in N once, however many norm rows it has
        for (const auto& s : payroll::blokk_sorai(t, b)) {
            if (s.cimke_kezdete(kFoAlapnorma)) {
                o.R = forint_gyujtes(o.R, s.szamitott());
                if (!szamolt) ++o.N;
                szamolt = true;
            } else if (s.cimke_kezdete(kFoSzepSzja)) {
                o.P = forint_gyujtes(o.P, static_cast<double>(s.osszeg()));
            } else if (s.cimke_kezdete(kFoSzepAktiv)) {
                // The income tax of the active-leisure part, also contained in P.
                o.A = forint_gyujtes(o.A, static_cast<double>(s.osszeg()) / 100 * 15);
            } else if (s.cimke_kezdete(kFoLakhatasi)) {
                o.L = forint_gyujtes(o.L, static_cast<double>(s.osszeg()) / 100 * 15);
            } else if (s.cimke_kezdete(kFoSzepSzocho)) {
                o.Z = forint_gyujtes(o.Z, static_cast<double>(s.osszeg()));
            }
        }
    }
    return o;
}

LapAdozo adozo_08(const shell::EmployerContext& ctx, const shell::IniKep& ini) {
    LapAdozo a;
    a.nev = cegnev_szoveg(ctx.ceg_nev);
    a.adoszam = ctx.ceg_adoszam;
    if (auto v = ini.ini_beolvas(cfg::kEgyeniVall, "ev_adójel"); !v.empty()) a.adoazonosito.push_back(v);
    if (auto v = ini.ini_beolvas(cfg::kOstermelo, "adójel"); !v.empty()) a.adoazonosito.push_back(v);
    return a;
}

Lap nav08export_lap(shell::EmployerContext& ctx, int honap) {
    const int ev = ctx.ev();
    // The employer's name and address are read from ber1.ini up to the
    // length a setting holds: one written longer by another editor would go
    // into the declaration cut, so the declaration waits until it is
    // shortened. Other sections are no concern of the 08 declaration.
    {
        std::vector<std::string> sorok = ctx.ini().lines();
        bool ceg = false;
        for (auto& l : sorok) {
            if (!l.empty() && l[0] == '[') ceg = starts_with(l, cfg::kCegAdatok);
            else if (!ceg) l = ";";
        }
        if (const auto h = shell::ini_tul_hosszu(sorok))
            throw Refusal(*h + " A 08 bevallás nem készült el: rövidítse az értéket a beállítások szerkesztőjében.");
    }
    const shell::IniKep ini(ctx.ini());
    auto beall = [&](const char* szakasz, const char* kulcs) { return ini.ini_beolvas(szakasz, kulcs); };

    Lap lap;
    lap.info = LapInfo(kUrlap08Fo);
    lap.info.adozo = adozo_08(ctx, ini);
    lap.info.tol = ertek::honap_elso(ev, honap);
    lap.info.ig = ertek::honap_utolso(ev, honap);
    lap.info.megjegyzes = cegnev_szoveg(ctx.ceg_nev);

    // Who declares: a sole proprietor, a primary producer, or a company.
    const std::string ev_adojel = beall(cfg::kEgyeniVall, "ev_adójel");
    const std::string ost_adojel = beall(cfg::kOstermelo, "adójel");
    if (!ev_adojel.empty()) {
        lap.mezo("0A0001C004A", ev_adojel);
        std::string adoszam = beall(cfg::kEgyeniVall, cfg::kEvAdoszam);
        std::erase(adoszam, '-');
        lap.mezo("0A0001C002A", adoszam);
        lap.mezo("0A0001C008A", beall(cfg::kEgyeniVall, "név"));
        lap.mezo("0A0001C009A", beall(cfg::kEgyeniVall, "keresztnév"));
    } else if (!ost_adojel.empty()) {
        lap.mezo("0A0001C004A", ost_adojel);
        for (const auto& [eazon, kulcs] : {std::pair{"0A0001C006A", "családi gazd."},
                                           std::pair{"0A0001C008A", "név"}, std::pair{"0A0001C009A", "keresztnév"}})
            if (auto v = beall(cfg::kOstermelo, kulcs); !v.empty()) lap.mezo(eazon, v);
    } else {
        lap.mezo("0A0001C002A", ctx.ceg_adoszam);
        lap.mezo("0A0001C013A", cegnev_szoveg(ctx.ceg_nev));
    }
    // One rule for a KIVA employer, the payroll's own.
    if (shell::kiva_ceg(ctx.ini())) lap.mezo("0A0001C034A", "X");
    lap.mezo("0A0001C026A", beall(cfg::kUgyintezo, "telefon"));
    lap.mezo("0A0001C025A", beall(cfg::kUgyintezo, "név"));
    lap.mezo("0A0001C016A", beall(cfg::kCegAdatok, cfg::kIrSzam));
    lap.mezo("0A0001C017A", beall(cfg::kCegAdatok, cfg::kVaros));
    lap.mezo("0A0001C018A", beall(cfg::kCegAdatok, cfg::kKozterNev));
    lap.mezo("0A0001C019A", beall(cfg::kCegAdatok, cfg::kKozterJelleg));
    lap.mezo("0A0001C020A", beall(cfg::kCegAdatok, cfg::kHazszam));
    lap.mezo("0A0001C023A", beall(cfg::kCegAdatok, "emelet"));
    lap.mezo("0A0001C024A", beall(cfg::kCegAdatok, "ajtó"));
    lap.mezo("0A0001C027A", ertek::datum(lap.info.tol));
    lap.mezo("0A0001C028A", ertek::datum(lap.info.ig));

    FoLapOsszegek o;
    if (const store::DbfTable* t = ctx.data->table_if_exists(payroll::honap_fajl(ev, honap)))
        o = fo_lap_osszegek(*t);
    // The SZÉP card tax without its active-leisure part, the active-leisure
    // part, and the housing support tax; then the sum of the three as written.
    const Forint szep = o.P - o.A;
    Forint osszesen = 0;
    if (szep >= 1) {
        lap.mezo("0B0001D0020DA", ertek::ft(ezer_forint(szep)));
        osszesen += ezer_forint(szep);
    }
    if (o.A > 0) {
        lap.mezo("0B0001D0021DA", ertek::ft(ezer_forint(o.A)));
        osszesen += ezer_forint(o.A);
    }
    if (o.L > 0) {
        lap.mezo("0B0001D0022DA", ertek::ft(ezer_forint(o.L)));
        osszesen += ezer_forint(o.L);
    }
    if (osszesen > 0) lap.mezo("0B0001C0003CA", ertek::ft(osszesen));
    if (o.N > 0) {
        lap.mezo("0C0001D0030AA", std::to_string(o.N));
        lap.mezo("0C0001D0030CA", ertek::ft(ezer_forint(o.R)));
        if (o.R > 0) lap.mezo("0C0001D0026CA", ertek::ft(ezer_forint(o.R)));
    }
    if (o.Z > 0) lap.mezo("0B0001C0015CA", ertek::ft(ezer_forint(o.Z)));
    return lap;
}

}  // namespace ber::declarations
