/*
 * Draws the data check's findings as a paged list and writes it to PDF. Positions are shares of
 * the page's width and height, so the layout follows the canvas size. `y` is the running line
 * position, shared by the heading and the list: the heading sets it, and the lines move it down.
 */
#include "maintenance/hibalista.hpp"

#include "common/text.hpp"
#include "reports/print_jobs.hpp"

namespace ber::maintenance {

using reports::Igazitas;
using reports::Vaszon;

void Hibalista(Vaszon& v, const std::vector<HibasDolgozo>& hibak, const reports::CegAdatok& ceg) {
    const int W = v.W();
    const int H = v.H();
    const int L = Vaszon::kerekit(H / 57.0);
    const int nev_x = Vaszon::kerekit(W * 0.05);
    const int uzenet_x = Vaszon::kerekit(W * 0.1);
    const int alja = Vaszon::kerekit(H * 0.9515);
    int y = 0;

    // Runs again after a page change. It must leave the regular 10-point font set, since the list
    // lines rely on it.
    auto fejlec = [&] {
        v.betu(reports::kArial, 10, false);
        reports::Cegnev(v, Vaszon::kerekit(H * 0.035), Vaszon::kerekit(W * 0.0898), ceg);
        const int cim_y = Vaszon::kerekit(H * 0.13);
        v.betu(reports::kArial, 16, true);
        v.szoveg(Vaszon::kerekit(W / 2.0), cim_y, kHibalistaCim, Igazitas::Kozep);
        v.betu(reports::kArial, 10, false);
        y = cim_y + 4 * L;
    };

    fejlec();
    bool ures_oldal = true;
    for (const auto& d : hibak) {
        // The employee's lines stay together: a long list of messages near
        // the bottom starts on the next page instead of running off it.
        const int sorok = 1 + static_cast<int>(d.uzenetek.size());
        // With a page height of 5700 a line is 100 and the bottom about 5424. A name with three
        // messages fits from 5000 (ends at 5400) but moves on from 5100. `ures_oldal` stops a
        // block taller than a page from leaving a page with the heading alone.
        if (!ures_oldal && y + sorok * L > alja) {
            v.uj_oldal();
            fejlec();
        }
        v.felkover(true);
        v.szoveg(nev_x, y, Magyarkod(d.nev) + (d.adojel.empty() ? "" : " (" + d.adojel + ")"));
        v.felkover(false);
        y += L;
        for (const auto& u : d.uzenetek) {
            v.szoveg(uzenet_x, y, Magyarkod(u));
            y += L;
        }
        ures_oldal = false;
    }
}

bool hibalista_pdf(const shell::EmployerContext& ctx, const std::filesystem::path& fajl, Messenger& msg) {
    // The data are gathered before the PDF is begun, so a refusal for no opened employer comes
    // before any drawing.
    const auto hibak = adatok_ellenorzese(ctx);
    const auto ceg = reports::ceg_adatok(ctx);
    return reports::pdf_irasa(fajl, "Hibalista", false, msg, [&](Vaszon& v) { Hibalista(v, hibak, ceg); });
}

}  // namespace ber::maintenance
