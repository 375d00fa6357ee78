// velkor: the updater. Started by the main program with the employer's tax
// number and the working directory:
//   velkor 12345678-1-12 --workdir ~/ber
#include <QApplication>
#include <QCommandLineParser>
#include <QProcess>
#include <QTimer>
#include <chrono>

#include "app/velkor_ablak.hpp"
#include "shell/workdir.hpp"
#include "updater/futo_program.hpp"

// Gathers directories, settings, key, tax number and two callbacks into one Frissites, hands it to
// the window and starts the run from the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Bér frissítő");
    QApplication::setApplicationDisplayName("Bér frissítő");
    QCommandLineParser args;
    args.setApplicationDescription("A bérprogram frissítője");
    args.addHelpOption();
    QCommandLineOption workdir_opt("workdir", "A munkakönyvtár (alapértelmezés: BER_HOME, különben ~/ber).",
                                   "KÖNYVTÁR");
    args.addOption(workdir_opt);
    args.addPositionalArgument("adószám", "A vállalkozás adószáma.");
    args.process(app);

    namespace fs = std::filesystem;
    using namespace ber::updater;
    Frissites f;
    // The main program is looked for beside this executable, whatever the current directory is.
    f.konyvtarak.program = QCoreApplication::applicationDirPath().toStdString();
    f.konyvtarak.munka = fs::absolute(args.isSet(workdir_opt) ? fs::path(args.value(workdir_opt).toStdString())
                                                              : ber::shell::default_workdir());
    // Reads from the working directory, so f.konyvtarak.munka has to be set first.
    f.beallitasok = beallitasok_beolvasasa(f.konyvtarak.munka);
    f.kulcs = kiadoi_kulcs();  // never anything else in the program
    if (!args.positionalArguments().isEmpty()) f.adoszam = args.positionalArguments().front().toStdString();
    // The path is captured by value, so this callback does not depend on f. The lambda passed on
    // keeps the window painted during the wait of up to 60 seconds.
    f.program_bezarasa = [munka = f.konyvtarak.munka] {
        return program_bezarasa(munka, std::chrono::seconds(60), [] { QApplication::processEvents(); });
    };
    // Captures main's own f by reference, while the window works on a copy of it. That holds
    // because f lives until exec() has returned; moving this setup into a helper function would
    // leave the reference dangling.
    f.program_inditasa = [&f] {
        const fs::path program = f.konyvtarak.program / f.beallitasok.program_fajl;
        return QProcess::startDetached(QString::fromStdString(program.string()),
                                       {"--workdir", QString::fromStdString(f.konyvtarak.munka.string())},
                                       QString::fromStdString(f.konyvtarak.munka.string()));
    };

    ber::velkor::AblakUzenetek uzenetek(nullptr);
    ber::velkor::FrissitoAblak ablak(f, uzenetek);
    ablak.show();
    // The zero timer delays the run until exec() is processing events. futtatas() closes the
    // window at its end, and closing the last window makes Qt quit the loop; before exec() that
    // quit would have no loop to end.
    QTimer::singleShot(0, &ablak, [&ablak] { ablak.futtatas(); });
    return QApplication::exec();
}
