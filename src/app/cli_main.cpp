#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cli/cli.hpp"
#include "common/memory.hpp"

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

}  // namespace

int main(int argc, char** argv) {
    ber::kupac_hangolas();
    qInstallMessageHandler(qt_uzenet);
    return ber::cli::run(argc, argv, std::cout, std::cerr);
}
