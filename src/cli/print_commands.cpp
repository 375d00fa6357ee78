// ber-cli print: printouts into PDF files. The payslips of a stored month,
// one employee's or everybody's, into one file or filed per employee in the
// employer's "doku" folder; the employee list.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/text.hpp"
#include "reports/dolgozo_lista.hpp"
#include "reports/bankfajl.hpp"
#include "reports/ido_listak.hpp"
#include "reports/karton.hpp"
#include "reports/kifizetes_rajz.hpp"
#include "reports/payslips.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

// "8000000008" or "8000000008/2", matched against the stored blocks (an
// employee deleted since still has his stored payslips).
reports::Kijeloles kijeloles(const std::string& s) {
    // Without a slash the whole text is the adojel and sorsz stays unset; "8000000008/2" gives
    // "8000000008" and 2. Blanks around either part are dropped, and a number outside 1 to 9 is
    // refused.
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
    // The two sides are equal when both options are given (true, true) or neither is (false,
    // false), so one comparison refuses both cases.
    if (pdf.has_value() == archiv) throw UsageError("a --pdf FÁJL vagy az --archive kapcsoló közül pontosan egy kell");
    // Left empty without --employee, which asks for everybody's payslips.
    std::vector<reports::Kijeloles> kik;
    if (const auto e = a.option("employee")) kik.push_back(kijeloles(*e));

    reports::GuiAlkalmazas gui;  // fonts and drawing; no window is opened
    auto e = open_employer_for(a, io);
    nlohmann::json fajlok = nlohmann::json::array();
    if (archiv) {
        // The archive form can yield several files, so the result is gathered in a list; the --pdf
        // form below adds at most one.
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
    // The output is written first, so with --json a run that produced no file still prints an
    // empty list before returning kRefused.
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
    // The frame for the printouts that need just a month and a target file: it checks the
    // arguments, opens the employer and lets the passed function draw. That function returns false
    // when there is no file, and then no path is printed.
    const int honap = honap_opcio(a);
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!pdf(e->ctx, honap, cel)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_pay_sheet(const Args& a, Io& io) {
    // The lambda adds the messenger, which the frame's signature doesn't pass on. Capturing by
    // reference is enough, as it is called before print_honap_pdf returns.
    return print_honap_pdf(a, io, [&](shell::EmployerContext& ctx, int honap, const std::filesystem::path& cel) {
        return reports::fizetesi_jegyzek_pdf(ctx, honap, cel, io.msg);
    });
}

// The transfer list into a PDF and/or the net pay transfers into a bank
// file (pain.001) to be executed on --date (a past day or a day that is no
// working day only with --yes), with --latin in the basic Latin set.
int print_transfers(const Args& a, Io& io) {
    // Two independent outputs, of which at least one must be asked for. The bank file comes first:
    // if it is refused, the exception ends the command before the PDF. If the PDF is the one
    // refused, the bank file has already been written and reported.
    const int honap = honap_opcio(a);
    const auto pdf = a.option("pdf");
    const auto bank = a.option("bank-file");
    if (!pdf && !bank) throw UsageError("a --pdf FÁJL és a --bank-file FÁJL közül legalább egy kell");
    std::optional<Date> nap;
    if (bank) {
        // --date is demanded only together with --bank-file. The check here is what allows nap to
        // be dereferenced further down, where bank is tested again.
        a.required("date");
        nap = datum_opcio(a, "date");
    }
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (bank) {
        const auto cel = std::filesystem::absolute(std::filesystem::u8path(*bank));
        reports::BankFajlKeres keres;
        keres.teljesites = *nap;
        keres.latin = a.flag("latin");
        // Today's date is passed in, so the function can compare the execution day with it without
        // reading the clock itself.
        const auto r = reports::bankfajl_irasa(e->ctx, honap, keres, cel, store::today(), io.msg);
        if (!r) throw Refusal("A bankfájl nem készült el (a teljesítési nap megerősítése: --yes).");
        io.out << store::display_path(cel) << ": " << r->darab << " átutalás, összesen " << forint_tagolt(r->osszeg)
               << " Ft, üzenetazonosító " << r->uzenet_azonosito << "\n";
    }
    if (pdf) {
        const auto cel = std::filesystem::absolute(std::filesystem::u8path(*pdf));
        // The transfers are collected from the stored month, then grouped, and the groups are
        // drawn; the bank file's result isn't used here.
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
    // Equal sides mean both or neither was given, and both cases are refused. Without this an
    // omitted --employee would quietly print everybody.
    if (egy.has_value() == a.flag("all")) throw UsageError("az --employee ADÓJEL vagy az --all közül pontosan egy kell");
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    std::vector<std::string> adojelek;
    if (egy) {
        const auto k = kijeloles(*egy);
        // Puts the selection together again from its checked parts, so " 8000000008 / 2" goes on
        // as "8000000008/2". Without a number the adojel stands alone.
        adojelek.push_back(k.sorsz ? k.adojel + "/" + std::to_string(*k.sorsz) : k.adojel);
    } else {
        const auto& sz = e->dir().table("szemely.dbf");
        // Walks the records that aren't deleted and skips those with alkalmaz 0 or a blank adojel.
        for (const auto r : sz.live()) {
            const std::string adojel = trim(sz.text(r, "adojel"));
            if (int_or_zero(sz.number(r, "alkalmaz")) == 0 || adojel.empty()) continue;
            // A person may have several records under one adojel, one for each sorsz; he is
            // entered once, at the place of his first matching record. The list keeps the table's
            // order, so the cards do not come sorted by this code.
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

// Turns --by into the grouping used by the time summary and the lost days list; without the option
// they are grouped by date. An unknown word is a usage error, raised before the employer is
// opened.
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
    // The grouping is checked and passed along with --annual as well, so a wrong --by is refused
    // in both forms.
    if (!reports::ido_adatok_pdf(e->ctx, a.flag("annual"), cs, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int print_lost_days(const Args& a, Io& io) {
    const auto cs = csoportositas(a);
    std::optional<std::string> adojel;
    // Takes the same form as the other commands but keeps just the adojel: "8000000008/2" selects
    // by "8000000008", after the 2 has passed its range check. Without --employee the optional
    // stays empty and no person is named to the report.
    if (const auto e = a.option("employee")) adojel = kijeloles(*e).adojel;
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::kieso_napok_pdf(e->ctx, adojel, cs, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

// Takes no month: the year comes with the opened employer's context.
int print_annual_summary(const Args& a, Io& io) {
    const std::filesystem::path cel = std::filesystem::absolute(std::filesystem::u8path(a.required("pdf")));
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    if (!reports::eves_osszesito_pdf(e->ctx, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

}  // namespace

// Connects the command names with the functions above; a new printout needs its line here to be
// reachable by name.
Munkak print_munkak() {
    return {
        {"print payslip", print_payslip},
        {"print employees", print_employees},
        {"print pay-sheet", print_pay_sheet},
        {"print transfers", print_transfers},
        {"print denominations", print_denominations},
        {"print wage-card", print_wage_card},
        {"print monthly-summary", print_monthly_summary},
        {"print time-summary", print_time_summary},
        {"print lost-days", print_lost_days},
        {"print annual-summary", print_annual_summary},
    };
}

}  // namespace ber::cli
