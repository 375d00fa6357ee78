/*
 * Runs the data check, the backups and the restore for the open employer and turns their outcome
 * into messages. With no employer open, each command returns at once; a std::exception from the
 * engine ends as a warning instead of leaving the command. Restoring takes two calls:
 * visszatoltendo_mentes yields the chosen path, and adatok_visszatoltese works on it.
 */
#include "ui/adatmentes_parancsok.hpp"

#include "common/rendszerhiba.hpp"
#include "maintenance/hibalista.hpp"
#include "maintenance/mentes.hpp"
#include "maintenance/visszatoltes.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "store/data_dir.hpp"
#include "ui/printing.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/visszatoltes_dialog.hpp"

namespace ber::ui {

void adatok_ellenorzese(AppState& app) {
    if (!app.open()) return;
    try {
        const auto pdf = reports::elonezet_fajl();
        if (maintenance::hibalista_pdf(*app.ctx, pdf, *app.msg)) pdf_mutatasa(app, pdf);
    } catch (const std::exception& e) {
        app.msg->warning(hiba_szoveg(e));
    }
}

void adatok_mentese(AppState& app) {
    if (!app.open()) return;
    try {
        const auto r = maintenance::adatmentes(*app.ctx, store::today());
        // A filled masodik_hiba only turns the box from information into a warning; mentes_uzenet
        // writes the text either way.
        if (r.masodik_hiba.empty()) app.msg->info(maintenance::mentes_uzenet(r));
        else app.msg->warning(maintenance::mentes_uzenet(r));
    } catch (const std::exception& e) {
        app.msg->warning(hiba_szoveg(e));
    }
}

void kilepeskori_mentes(AppState& app) {
    if (!app.open()) return;
    try {
        const auto r = maintenance::automatikus_mentes(*app.ctx, store::today());
        // Stays silent both when r is empty and when masodik_hiba is.
        if (r && !r->masodik_hiba.empty()) app.msg->warning(maintenance::mentes_uzenet(*r));
    } catch (const std::exception& e) {
        app.msg->warning(hiba_szoveg(e));
    }
}

std::optional<std::filesystem::path> visszatoltendo_mentes(AppState& app, QWidget* parent) {
    if (!app.open()) return std::nullopt;
    try {
        VisszatoltesDialog d(maintenance::mentesek(*app.ctx), maintenance::mentes_mappa(*app.ctx), parent);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.valasztott();
    } catch (const std::exception& e) {
        app.msg->warning(hiba_szoveg(e));
        return std::nullopt;
    }
}

bool adatok_visszatoltese(AppState& app, const std::filesystem::path& archiv) {
    if (!app.open()) return false;
    try {
        const auto r = maintenance::visszatoltes(*app.ctx, archiv, *app.msg);
        if (!r) return false;
        app.msg->info(maintenance::visszatoltes_uzenet(archiv, *r));
        return true;
    } catch (const std::exception& e) {
        app.msg->warning(hiba_szoveg(e));
        // ctx->data is also what open() tests, so true tells the caller that the employer is
        // closed, although a warning was just shown.
        return !app.ctx->data;  // a restore that finishes at the next opening
    }
}

}  // namespace ber::ui
