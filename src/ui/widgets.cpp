#include "ui/widgets.hpp"

#include <QHBoxLayout>
#include <QPushButton>

namespace ber::ui {

QPushButton* gomb(const QString& felirat, const char* nev) {
    auto* b = new QPushButton(felirat);
    b->setObjectName(nev);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* gombsor(std::initializer_list<QPushButton*> bal, std::initializer_list<QPushButton*> jobb) {
    auto* sor = new QHBoxLayout;
    for (auto* b : bal) sor->addWidget(b);
    sor->addStretch(1);
    for (auto* b : jobb) sor->addWidget(b);
    return sor;
}

}  // namespace ber::ui
