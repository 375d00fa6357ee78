#pragma once
// Small builders the screens share: buttons, rows and forms, the tab order
// of a form, and the row height of grids and lists.
#include <QString>
#include <initializer_list>
#include <vector>

class QAbstractItemView;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace ber::ui {

// A named push button that Enter in a dialog does not press by itself.
QPushButton* gomb(const QString& felirat, const char* nev);

// A row of buttons: `bal` on the left, then the free space, then `jobb`.
QHBoxLayout* gombsor(std::initializer_list<QPushButton*> bal, std::initializer_list<QPushButton*> jobb = {});

// A form of label-field rows, labels right-aligned, fields growing.
QFormLayout* urlap();
// A label inside a row of fields, as wide as its text.
QLabel* felirat(const QString& szoveg);
// Several widgets in one row of a form; without `nyujt` the free space
// follows them.
QWidget* egy_sorban(std::initializer_list<QWidget*> elemek, bool nyujt = false);
// The width that shows `minta` in the widget's font, with room for the frame.
int szelesseg(const QWidget* w, const char* minta);
// Checking one of the boxes unchecks the others.
void kizaro(QCheckBox* a, std::vector<QCheckBox*> tobbi);

// Tab (and Enter) moves through the widgets in the given order; a null
// entry is skipped. The last one is where the form's chain ends.
void tab_sorrend(const std::vector<QWidget*>& sorrend);

// Rows of a grid or list tall enough for accented capitals (É, Ő, Ü) in
// the view's font: the font's line spacing with a margin above and below.
void sormagassag(QAbstractItemView* nezet);
// That height for a font's line spacing.
int sormagassag(int sorkoz);

}  // namespace ber::ui
