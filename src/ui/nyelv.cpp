/*
 * Makes Hungarian the default locale, even if the translations are then not found, and installs
 * Qt's translator.
 */
#include "ui/nyelv.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ber::ui {

bool magyar_nyelv() {
    const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    QLocale::setDefault(hu);
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(hu, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Never installed, so it is freed at once.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

}  // namespace ber::ui
