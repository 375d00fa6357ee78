/*
 * Runs a drawing callback against a PDF file or a printer device, and supplies the employer data
 * and period text that go onto the printouts. Both output functions build a canvas, pass it to the
 * callback and then call befejez, whose result decides success. A VaszonHiba thrown on the way
 * becomes a false return, so a caller has one flag to test.
 */
#include "reports/print_jobs.hpp"

#include <QPagedPaintDevice>
#include <QSaveFile>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace fs = std::filesystem;

CegAdatok ceg_adatok(const shell::EmployerContext& ctx) {
    CegAdatok c;
    c.ceg_nev = ctx.ceg_nev;
    c.ceg_cim1 = ctx.ceg_cim1;
    c.ceg_cim2 = ctx.ceg_cim2;
    c.ceg_adoszam = ctx.ceg_adoszam;
    c.lista_idoszak = "20" + ctx.ev_rovid;
    c.lista_helyseg = trim(ctx.ini().ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kVaros));
    c.datum = store::today();
    return c;
}

std::string honap_idoszak(const shell::EmployerContext& ctx, int honap) {
    return "20" + ctx.ev_rovid + " " + Honapnev(honap);
}

bool pdf_irasa(const fs::path& cel, const std::string& cim, bool fekvo, Messenger& msg,
               const std::function<void(Vaszon&)>& rajz) {
    QSaveFile f(QString::fromStdString(cel.string()));
    f.setDirectWriteFallback(false);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        try {
            // The canvas lives only inside this block, so it is destroyed before commit or
            // cancelWriting deals with the file it writes to.
            PdfVaszon v(f, cel, cim, fekvo);
            rajz(v);
            ok = v.befejez();
        } catch (const VaszonHiba&) {
            ok = false;
        }
    }
    // commit can still fail after a complete drawing, so its result replaces ok before the warning
    // below is decided.
    if (ok) ok = f.commit();
    else f.cancelWriting();
    if (!ok) msg.warning("A PDF fájl nem írható: " + store::display_path(cel));
    return ok;
}

bool nyomtatasi_munka(const NyomtatoGyar& nyomtato, QPageLayout::Orientation irany,
                      const std::function<void(Vaszon&)>& rajz) {
    try {
        // Calling an empty std::function would throw, so a missing factory is treated like one
        // that returned no device.
        const auto dev = nyomtato ? nyomtato() : nullptr;
        if (!dev) return false;
        dev->setPageOrientation(irany);
        EszkozVaszon v(*dev, "");
        rajz(v);
        return v.befejez();
    } catch (const VaszonHiba&) {
        return false;
    }
}

std::string nyomtato_hiba(const std::string& nyomtato_nev, const std::string& mi) {
    return "A nyomtató nem érhető el" + (nyomtato_nev.empty() ? std::string() : ": " + nyomtato_nev) + ". " + mi +
           " nem lett kinyomtatva.";
}

}  // namespace ber::reports
