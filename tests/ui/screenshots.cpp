// Takes a picture of every screen of the desktop program on an employer's
// working directory: ui_screenshots WORKDIR OUTDIR. Run it under a virtual
// display (scripts/screenshots.sh) to see the screens as a user does.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "ui/main_window.hpp"
#include "ui/screen.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "Használat: ui_screenshots MUNKAKÖNYVTÁR KIMENETI_KÖNYVTÁR\n";
        return 2;
    }
    const std::filesystem::path workdir = std::filesystem::absolute(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    ber::ui::MainWindow w(workdir);
    w.resize(1280, 860);
    w.show();
    w.indulas();
    const std::pair<const char*, const char*> kepek[] = {
        {"Kifizetések/Bérszámfejtés", "berszamfejtes"},
        {"Adatok/Személyi adatok", "szemelyi_adatok"},
        {"Adatok/Bérmódosítók", "bermodositok"},
        {"Adatok/Általános adatok", "altalanos_adatok"},
        {"Adatok/Munkanap módosítások", "munkanap_modositasok"},
        {"Adatok/Járulékok módosítása", "jarulekok"},
        {"Adatok/Telephely/költséghely", "telephely"},
        {"Adatok/Jutalékok", "jutalekok"},
        {"Karbantartás/INI szerkesztés", "ini_szerkesztes"},
        {"Karbantartás/Bérszámfejtés törlése", "berszamfejtes_torlese"},
        {"Karbantartás/Cégváltás", "cegvaltas"},
    };
    int hiba = 0;
    for (const auto& [path, nev] : kepek) {
        QAction* a = w.parancs(path);
        if (!a) {
            std::cerr << "nincs ilyen menüpont: " << path << "\n";
            ++hiba;
            continue;
        }
        a->trigger();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const QString file = out + "/" + nev + ".png";
        if (!w.grab().save(file)) {
            std::cerr << "nem menthető: " << file.toStdString() << "\n";
            ++hiba;
        } else {
            std::cout << file.toStdString() << "\n";
        }
    }
    w.close();
    return hiba == 0 ? 0 : 1;
}
