// ber-cli print: printouts into PDF files. The payslips of a stored month,
// one employee's or everybody's, into one file or filed per employee in the
// employer's "doku" folder; the employee list.
#include <nlohmann/json.hpp>

#include "cli/cli.hpp"
#include "common/text.hpp"
#include "reports/dolgozo_lista.hpp"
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
    };
}

}  // namespace ber::cli
