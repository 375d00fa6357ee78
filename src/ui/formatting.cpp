/*
 * Turns amounts, dates, months and packed colours into the text and colours the widgets show; a
 * missing or zero date becomes an empty string.
 */
#include "ui/formatting.hpp"

#include <cmath>

#include "common/numbers.hpp"

namespace ber::ui {

QString forint(double amount) { return QString::fromStdString(forint_tagolt(rnd_forint(amount))); }

QString datum(const std::optional<Date>& d) {
    if (!d || is_zero_date(*d)) return {};
    return QString::fromStdString(d->display());
}

QString honap_szoveg(int ev, int honap) {
    return QString::number(ev) + ". " + QString::fromStdString(Honapnev(honap)).toLower();
}

QString egesz_szoveg(double v) { return QString::fromStdString(format_fixed(v, 0)); }

// 12180223 unpacks to red 255, green 218, blue 185.
QColor tcolor(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace ber::ui
