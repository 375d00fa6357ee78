// ber: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <filesystem>

#include "common/memory.hpp"
#include "shell/workdir.hpp"
#include "ui/main_window.hpp"
#include "ui/nyelv.hpp"
#include "ui/password_dialog.hpp"
#include "ui/qt_messenger.hpp"

// A failure before the window opens, in preparing the directory or at login, ends the program with
// exit code 1; otherwise the exit code is the event loop's.
int main(int argc, char** argv) {
    ber::kupac_hangolas();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Bér program");
    QApplication::setApplicationDisplayName("Bér program");
    ber::ui::magyar_nyelv();
    QCommandLineParser args;
    args.setApplicationDescription("Bérszámfejtő program");
    args.addHelpOption();
    QCommandLineOption workdir_opt("workdir", "A munkakönyvtár (alapértelmezés: BER_HOME, különben ~/ber).",
                                   "KÖNYVTÁR");
    args.addOption(workdir_opt);
    args.process(app);

    std::filesystem::path workdir = args.isSet(workdir_opt)
                                        ? std::filesystem::path(args.value(workdir_opt).toStdString())
                                        : ber::shell::default_workdir();
    // A relative --workdir is resolved against the current directory once, here, so preparation,
    // login and the main window all get the same absolute path.
    workdir = std::filesystem::absolute(workdir);
    try {
        ber::shell::prepare_workdir(workdir);
    } catch (const std::exception& e) {
        // The QApplication already exists at this point, so the error can be shown in a window
        // rather than on standard error.
        ber::ui::QtMessenger m;
        m.error(e.what());
        return 1;
    }
    ber::ui::QtMessenger login_msg;
    if (!ber::ui::bejelentkezes(nullptr, workdir, login_msg)) return 1;  // three wrong entries

    ber::ui::MainWindow w(workdir);
    w.show();
    // Called after show() but before exec(), so the window is already shown while the event loop
    // has not yet started.
    w.indulas();
    return QApplication::exec();
}
