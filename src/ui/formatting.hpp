#pragma once
// How the screens show numbers and dates: amounts right-aligned with the
// thousands grouped ("1 234 567"), dates as "éééé.HH.nn.", the colours of
// the grids.
#include <QColor>
#include <QString>
#include <optional>

#include "common/dates.hpp"

namespace ber::ui {

QString forint(double amount);            // "1 234 567", "-12 500"
QString egesz_szoveg(double v);           // "1234567": a whole number for an edit box
QString datum(const std::optional<Date>& d);  // "2026.03.31." or empty
QString honap_szoveg(int ev, int honap);      // "2026. április"
// A colour given as one number with blue in the high byte, green in the
// middle and red in the low byte (0x00BBGGRR), as the grid colours are kept.
QColor tcolor(unsigned value);
inline const QColor& kKilepettSzin() {  // light orange: left employees
    static const QColor c = tcolor(12180223);
    return c;
}
inline const QColor& kRendezettSzin() {  // light blue: the ordering column's title
    static const QColor c = tcolor(15780518);
    return c;
}

}  // namespace ber::ui
