// The module's side: its commands by name, the filing of payslips after a
// payroll is stored, and Qt's own diagnostics kept off standard error.
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "cli/modul.hpp"
#include "reports/page_engine.hpp"
#include "reports/payslips.hpp"

namespace ber::cli {

namespace {

// Qt's own diagnostics (no XDG_RUNTIME_DIR, a font it substituted, the
// platform plugin's remarks) are not the program's messages: standard error
// carries only ours. BER_QT_DEBUG=1 lets them through; a fatal one always
// passes, as Qt ends the process after it.
void qt_uzenet(QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
    static const bool mutat = [] {
        const char* v = std::getenv("BER_QT_DEBUG");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    if (mutat || type == QtFatalMsg) std::cerr << qFormatLogMessage(type, ctx, text).toStdString() << std::endl;
}

int parancs(const std::string& nev, const Args& a, Io& io) {
    const auto& m = modul_munkak();
    const auto it = m.find(nev);
    if (it == m.end()) throw std::logic_error("a modulban nincs ilyen parancs: " + nev);
    return it->second(a, io);
}

std::optional<std::filesystem::path> rogzites_utan(const shell::EmployerContext& ctx, int honap,
                                                   const std::string& adojel, int sorsz, int F, int L,
                                                   Messenger& msg) {
    reports::GuiAlkalmazas gui;  // fonts and drawing; no window is opened
    return reports::rogzites_utan(ctx, honap, adojel, sorsz, F, L, msg);
}

std::size_t havi_iktatas(const shell::EmployerContext& ctx, int honap, Messenger& msg) {
    reports::GuiAlkalmazas gui;
    return reports::havi_berjegyzekek_archiv(ctx, honap, {}, msg).size();
}

}  // namespace

const Munkak& modul_munkak() {
    static const Munkak m = [] {
        Munkak all;
        for (auto&& group : {print_munkak(), occasional_print_munkak(), declaration_munkak(), certificate_munkak(),
                             register_munkak(), maintenance_munkak()})
            all.insert(group.begin(), group.end());
        return all;
    }();
    return m;
}

const Modul& modul_leiras() {
    static const Modul m = [] {
        qInstallMessageHandler(qt_uzenet);
        return Modul{kModulValtozat, parancs, rogzites_utan, havi_iktatas};
    }();
    return m;
}

}  // namespace ber::cli
