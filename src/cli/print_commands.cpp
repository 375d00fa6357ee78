// ber-cli print: printouts into PDF files. The payslips of a stored month,
// one employee's or everybody's, into one file or filed per employee in the
// employer's "doku" folder; the employee list.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/cli.hpp"
#include "common/text.hpp"
#include "reports/dolgozo_lista.hpp"
#include "reports/bankfajl.hpp"
#include "reports/ido_listak.hpp"
#include "reports/karton.hpp"
#include "reports/kifizetes_rajz.hpp"
#include "reports/payslips.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

// "8000000008" or "8000000008/2", matched against the stored blocks (an
// employee deleted since still has his stored payslips).
reports::Kijeloles kijeloles(const std::string& s) {
    reports::Kijeloles k;
    const auto per = s.find('/');
    k.adojel = trim(s.substr(0, per));
    if (k.adojel.empty()) throw UsageError("az --employee értéke ADÓJEL vagy ADÓJEL/SORSZ");
    if (per != std::string::npos) {
        const std::string n = trim(s.substr(per + 1));
        k.sorsz = whole_arg(n, 1, 9, "jogviszony sorszáma");
    }
    return k;
}

int print_payslip(const Args& a, Io& io) {
    const int honap = honap_opcio(a);
    const auto pdf = a.option("pdf");
    const bool archiv = a.flag("archive");
    if (pdf.has_value() == archiv) throw UsageError("a --pdf FÁJL vagy az --archive kapcsoló közül pontosan egy kell");
    std::vector<reports::Kijeloles> kik;
    if (const auto e = a.option("employee")) kik.push_back(kijeloles(*e));

    reports::GuiAlkalmazas gui;  // fonts and drawing; no window is opened
    auto e = open_employer_for(a, io);
    nlohmann::json fajlok = nlohmann::json::array();
    if (archiv) {
        for (const auto& f : reports::havi_berjegyzekek_archiv(e->ctx, honap, kik, io.msg))
            fajlok.push_back(store::display_path(f));
    } else {
        const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(*pdf));
        if (reports::havi_berjegyzekek_pdf(e->ctx, honap, kik, cel, io.msg) > 0)
            fajlok.push_back(store::display_path(cel));
    }
    if (a.flag("json")) {
        io.out << nlohmann::json{{"fajlok", fajlok}}.dump() << "\n";
    } else {
        for (const auto& f : fajlok) io.out << f.get<std::string>() << "\n";
    }
    return fajlok.empty() ? kRefused : kOk;
}

int print_employees(const Args& a, Io& io) {
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::dolgozo_lista_pdf(e->ctx, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

// The pay-out printouts of a stored month into one PDF each.
int print_honap_pdf(const Args& a, Io& io,
                    const std::function<bool(shell::EmployerContext&, int, const std::filesystem::path&)>& pdf) {
    const int honap = honap_opcio(a);
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!pdf(e->ctx, honap, cel)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_pay_sheet(const Args& a, Io& io) {
    return print_honap_pdf(a, io, [&](shell::EmployerContext& ctx, int honap, const std::filesystem::path& cel) {
        return reports::fizetesi_jegyzek_pdf(ctx, honap, cel, io.msg);
    });
}

// The transfer list into a PDF and/or the net pay transfers into a bank
// file (pain.001) to be executed on --date.
int print_transfers(const Args& a, Io& io) {
    const int honap = honap_opcio(a);
    const auto pdf = a.option("pdf");
    const auto bank = a.option("bank-file");
    if (!pdf && !bank) throw UsageError("a --pdf FÁJL és a --bank-file FÁJL közül legalább egy kell");
    std::optional<Date> nap;
    if (bank) {
        a.required("date");
        nap = datum_opcio(a, "date");
    }
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (bank) {
        const auto cel = std::filesystem::absolute(std::filesystem::u8path(*bank));
        const auto r = reports::bankfajl_irasa(e->ctx, honap, *nap, cel);
        io.out << store::display_path(cel) << ": " << r.darab << " átutalás, összesen " << forint_tagolt(r.osszeg)
               << " Ft\n";
    }
    if (pdf) {
        const auto cel = std::filesystem::absolute(std::filesystem::u8path(*pdf));
        if (!reports::utalasok_pdf(e->ctx, honap, reports::utalas_csoportok(reports::utalasok(e->ctx, honap)), cel,
                                   io.msg))
            return kRefused;
        io.out << store::display_path(cel) << "\n";
    }
    return kOk;
}

int print_denominations(const Args& a, Io& io) {
    return print_honap_pdf(a, io, [&](shell::EmployerContext& ctx, int honap, const std::filesystem::path& cel) {
        return reports::cimletezo_pdf(ctx, honap, cel, io.msg);
    });
}

// The wage cards of one person or of everybody in payroll, into one PDF.
int print_wage_card(const Args& a, Io& io) {
    const auto egy = a.option("employee");
    if (egy.has_value() == a.flag("all")) throw UsageError("az --employee ADÓJEL vagy az --all közül pontosan egy kell");
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    std::vector<std::string> adojelek;
    if (egy) {
        const auto k = kijeloles(*egy);
        adojelek.push_back(k.sorsz ? k.adojel + "/" + std::to_string(*k.sorsz) : k.adojel);
    } else {
        const auto& sz = e->dir().table("szemely.dbf");
        for (const auto r : sz.live()) {
            const std::string adojel = trim(sz.text(r, "adojel"));
            if (int_or_zero(sz.number(r, "alkalmaz")) == 0 || adojel.empty()) continue;
            if (std::find(adojelek.begin(), adojelek.end(), adojel) == adojelek.end()) adojelek.push_back(adojel);
        }
    }
    if (!reports::berkartonok_pdf(e->ctx, adojelek, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_monthly_summary(const Args& a, Io& io) {
    return print_honap_pdf(a, io, [&](shell::EmployerContext& ctx, int honap, const std::filesystem::path& cel) {
        return reports::havi_osszesito_pdf(ctx, honap, cel, io.msg);
    });
}

reports::Csoportositas csoportositas(const Args& a) {
    const std::string by = a.option("by").value_or("date");
    if (by == "date") return reports::Csoportositas::Datum;
    if (by == "employee") return reports::Csoportositas::Dolgozo;
    if (by == "kind") return reports::Csoportositas::Tipus;
    throw UsageError("a --by értéke date (dátum), employee (dolgozó) vagy kind (fajta) lehet");
}

// The time data of the year: every line with hours or days, or (--annual)
// the hours by caption and month.
int print_time_summary(const Args& a, Io& io) {
    const auto cs = csoportositas(a);
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::ido_adatok_pdf(e->ctx, a.flag("annual"), cs, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_lost_days(const Args& a, Io& io) {
    const auto cs = csoportositas(a);
    std::optional<std::string> adojel;
    if (const auto e = a.option("employee")) adojel = kijeloles(*e).adojel;
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::kieso_napok_pdf(e->ctx, adojel, cs, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_annual_summary(const Args& a, Io& io) {
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::eves_osszesito_pdf(e->ctx, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

}  // namespace

std::vector<Command> print_commands() {
    return {
        {"print payslip", "egy tárolt hónap bérjegyzékei PDF-be",
         "Használat: ber-cli print payslip --month HH [--employee ADÓJEL[/SORSZ]] (--pdf FÁJL | --archive) [--json]\n"
         "  --pdf FÁJL   a kiválasztott bérjegyzékek egy PDF fájlba, mindegyik új oldalon\n"
         "  --archive    dolgozónként és időszakonként külön PDF a cég „doku” mappájába\n"
         "               (ADÓJEL_HÓNAP.pdf; több jogviszony vagy időszak esetén\n"
         "               ADÓJEL_HÓNAP_SORSZ_ELSŐNAP-UTOLSÓNAP.pdf)\n"
         "Az --employee nélkül a hónap minden dolgozója.\n"
         "Példa: ber-cli print payslip --month 01 --employee 8000000008 --pdf januar.pdf\n",
         {.options = {"month", "employee", "pdf"}, .flags = {"archive", "json"}}, print_payslip},
        {"print employees", "a dolgozók listája PDF-be",
         "Használat: ber-cli print employees --pdf FÁJL\n"
         "  --pdf FÁJL   a bérszámfejtésben lévő dolgozók (alkalmazás kódja nem 0) adatlapjai,\n"
         "               oldalanként három dolgozó, számozott oldalakkal\n"
         "Példa: ber-cli print employees --pdf dolgozok.pdf\n",
         {.options = {"pdf"}}, print_employees},
        {"print pay-sheet", "egy tárolt hónap fizetési jegyzéke PDF-be",
         "Használat: ber-cli print pay-sheet --month HH --pdf FÁJL\n"
         "Telephelyenként új oldal: név, bruttó bér, levonások, egyéb bér, utalás, fizetendő és az aláírás\n"
         "helye a készpénzben átvett bérhez; telephelyenként összesen.\n"
         "Példa: ber-cli print pay-sheet --month 03 --pdf fizetesi_jegyzek.pdf\n",
         {.options = {"month", "pdf"}}, print_pay_sheet},
        {"print transfers", "egy hónap utalásai PDF-be",
         "Használat: ber-cli print transfers --month HH [--pdf FÁJL] [--bank-file FÁJL --date ÉÉÉÉ.HH.NN]\n"
         "--pdf: a hónap minden átutalása számlaszám szerint: a nettó bérek, a letiltások, az adók és\n"
         "  járulékok a NAV számláira (a negyedév utolsó hónapjában a negyedéves befizetésekkel), az eseti\n"
         "  kifizetések; az egy számlára menő tételek után összesen.\n"
         "--bank-file: a dolgozóknak átutalandó nettó bérek és eseti kifizetések csoportos átutalási fájlja\n"
         "  (ISO 20022 pain.001.001.03, HUF, IBAN számlaszámokkal) a --date napjára; a terhelendő számla a\n"
         "  [CEG ADATOK] bankszámla= beállítás. Hibás számlaszámnál a fájl nem készül el.\n"
         "Példa: ber-cli print transfers --month 03 --pdf utalasok.pdf --bank-file marcius.xml --date 2026.04.05\n",
         {.options = {"month", "pdf", "bank-file", "date"}}, print_transfers},
        {"print denominations", "egy tárolt hónap készpénzes fizetéseinek címletezése PDF-be",
         "Használat: ber-cli print denominations --month HH --pdf FÁJL\n"
         "Dolgozónként a készpénzben fizetendő nettó és a hozzá kellő címletek (20000 … 5 Ft),\n"
         "telephelyenként és mindösszesen.\n"
         "Példa: ber-cli print denominations --month 03 --pdf cimletek.pdf\n",
         {.options = {"month", "pdf"}}, print_denominations},
        {"print wage-card", "bérkarton: egy dolgozó vagy mindenki éves bérei havonta, PDF-be",
         "Használat: ber-cli print wage-card (--employee ADÓJEL[/SORSZ] | --all) --pdf FÁJL\n"
         "Soronként a bérjegyzék tételei, oszloponként a hónapok és az összesen; az adóazonosító\n"
         "a dolgozó minden jogviszonyát egy kartonra veszi, az ADÓJEL/SORSZ csak az adott jogviszonyt.\n"
         "Az --all a bérszámfejtésben lévő minden dolgozó kartonja egy fájlban, mindegyik új oldalon.\n"
         "Példa: ber-cli print wage-card --employee 8526018159 --pdf karton.pdf\n",
         {.options = {"employee", "pdf"}, .flags = {"all"}}, print_wage_card},
        {"print monthly-summary", "havi összesítő telephelyenként, PDF-be",
         "Használat: ber-cli print monthly-summary --month HH --pdf FÁJL\n"
         "Oszloponként a telephelyek és az összesen, soronként a bérjegyzék tételei, a ledolgozott órák,\n"
         "a képzési kedvezmény és a statisztikai átlaglétszám.\n"
         "Példa: ber-cli print monthly-summary --month 03 --pdf havi.pdf\n",
         {.options = {"month", "pdf"}}, print_monthly_summary},
        {"print time-summary", "az év idő adatai (órák, napok) PDF-be",
         "Használat: ber-cli print time-summary --pdf FÁJL [--by date|employee|kind] [--annual]\n"
         "Minden órát vagy napot tartalmazó bérjegyzék-tétel hónapokra, dolgozókra vagy fajtákra\n"
         "összesítve; az --annual a tételek óráit adja havonta, kartonszerűen.\n"
         "Példa: ber-cli print time-summary --by employee --pdf ido.pdf\n",
         {.options = {"pdf", "by"}, .flags = {"annual"}}, print_time_summary},
        {"print lost-days", "az év kieső napjai (távollétek) PDF-be",
         "Használat: ber-cli print lost-days --pdf FÁJL [--by date|employee|kind] [--employee ADÓJEL]\n"
         "A táppénz, a betegszabadság és a többi távollét időszaka, fajtája és napjai, csoportonként\n"
         "összesítve; az --employee egy dolgozóé, különben mindenkié.\n"
         "Példa: ber-cli print lost-days --by kind --pdf kieso.pdf\n",
         {.options = {"pdf", "by", "employee"}}, print_lost_days},
        {"print annual-summary", "éves bérösszesítő (minden dolgozó együtt, havonta), PDF-be",
         "Használat: ber-cli print annual-summary --pdf FÁJL\n"
         "Példa: ber-cli print annual-summary --pdf osszesito.pdf\n",
         {.options = {"pdf"}}, print_annual_summary},
    };
}

}  // namespace ber::cli
