#pragma once
// Small builders the screens share.
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace ber::ui {

// A named push button that Enter in a dialog does not press by itself.
QPushButton* gomb(const QString& felirat, const char* nev);

// A row of buttons: `bal` on the left, then the free space, then `jobb`.
QHBoxLayout* gombsor(std::initializer_list<QPushButton*> bal, std::initializer_list<QPushButton*> jobb = {});

}  // namespace ber::ui
