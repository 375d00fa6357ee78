#include "ui/formatting.hpp"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <cmath>

#include "common/numbers.hpp"

namespace ber::ui {

QString forint(double amount) {
    const std::string digits = format_fixed(std::fabs(Rnd(amount)), 0);
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QChar(0x00A0);  // no-break space between groups
        out += QChar(digits[i]);
    }
    return (amount < 0 && Rnd(amount) != 0 ? "-" : "") + out;
}

QString datum(const std::optional<Date>& d) {
    if (!d || is_zero_date(*d)) return {};
    return QString::fromStdString(d->display());
}

QString honap_szoveg(int ev, int honap) {
    return QString::number(ev) + ". " + QString::fromStdString(Honapnev(honap)).toLower();
}

QString egesz_szoveg(double v) { return QString::fromStdString(format_fixed(v, 0)); }

void egeszszam_be(QLineEdit* e) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9]*"), e));
    e->setAlignment(Qt::AlignRight);
}

void tizedesszam_be(QLineEdit* e) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9.]*"), e));
    e->setAlignment(Qt::AlignRight);
}

QColor tcolor(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace ber::ui
