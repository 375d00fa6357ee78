/*
 * Ties the printer name held in the program state to the print jobs, the printer dialog and the
 * stored setting. The name is loaded or chosen here, and each device factory reads it again when a
 * job asks for a device; an empty name leaves the system default.
 */
#include "ui/printing.hpp"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "reports/report_files.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

namespace {

QString qstr(const std::string& s) { return QString::fromUtf8(s.c_str()); }

}  // namespace

reports::NyomtatoGyar nyomtato_gyar(AppState& app, const std::string& munka_cim) {
    // The title is copied but the state is held by reference: a printer chosen later applies to a
    // factory already handed out, and the state must outlive the factory.
    return [&app, munka_cim]() -> std::unique_ptr<QPagedPaintDevice> {
        // A device maker set in the state takes the place of the real printer altogether.
        if (app.nyomtato_keszites) return app.nyomtato_keszites(munka_cim);
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!app.nyomtato.empty()) p->setPrinterName(qstr(app.nyomtato));
        p->setDocName(qstr(munka_cim));
        return p;
    };
}

std::string nyomtato_neve(const AppState& app) {
    if (!app.nyomtato.empty()) return app.nyomtato;
    return QPrinterInfo::defaultPrinterName().toStdString();
}

void nyomtato_betoltes(AppState& app) {
    std::vector<std::string> telepitett;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) telepitett.push_back(n.toStdString());
    app.nyomtato = reports::nyomi_betolt(app.workdir, telepitett);
}

void nyomtato_valasztas(AppState& app, QWidget* parent) {
    QPrinter p;
    if (!app.nyomtato.empty()) p.setPrinterName(qstr(app.nyomtato));
    QPrintDialog d(&p, parent);
    d.setObjectName("nyomtato_valasztas");
    d.setWindowTitle("Nyomtatók");
    std::string nev;
    if (d.exec() == QDialog::Accepted) nev = p.printerName().toStdString();
    try {
        // Runs after a cancel too, with an empty name. With no employer open there is no second
        // ini file to pass, so its path is empty.
        reports::nyomi_setup(app.workdir, app.open() ? app.ctx->ini().path() : std::filesystem::path{}, nev);
    } catch (const Refusal& e) {
        app.msg->warning(e.what());
        return;
    }
    // Reached only when storing succeeded; after a refusal the previous printer stays in use.
    app.nyomtato = nev;
}

void pdf_mutatasa(AppState& app, const std::filesystem::path& pdf) {
    reports::pdf_megmutatas(pdf, app.pdf_olvaso, *app.msg);
}

}  // namespace ber::ui
