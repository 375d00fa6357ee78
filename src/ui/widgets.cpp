/*
 * Small builders that give the screens the same buttons, rows, forms, tab order and list row
 * height. Most widgets and layouts are created without a parent, so the caller has to place them
 * in a layout or window that takes them over.
 */
#include "ui/widgets.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ber::ui {

QPushButton* gomb(const QString& felirat, const char* nev) {
    auto* b = new QPushButton(felirat);
    b->setObjectName(nev);
    // In a dialog a push button is otherwise auto-default and could be pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* gombsor(std::initializer_list<QPushButton*> bal, std::initializer_list<QPushButton*> jobb) {
    auto* sor = new QHBoxLayout;
    for (auto* b : bal) sor->addWidget(b);
    // The stretch takes the spare width, pushing the first group to the left edge and the second
    // to the right.
    sor->addStretch(1);
    for (auto* b : jobb) sor->addWidget(b);
    return sor;
}

QFormLayout* urlap() {
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return f;
}

QLabel* felirat(const QString& t) {
    auto* l = new QLabel(t);
    // Keeps the label at the width of its text, leaving extra room to its neighbours.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

QWidget* egy_sorban(std::initializer_list<QWidget*> elemek, bool nyujt) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (auto* e : elemek) h->addWidget(e);
    // Without stretching, the spare width goes to the end of the row instead of into the widgets.
    if (!nyujt) h->addStretch(1);
    return w;
}

int szelesseg(const QWidget* w, const char* minta) {
    // The sample's width in the widget's current font plus 16 pixels of room, so set the font
    // before calling.
    return QFontMetrics(w->font()).horizontalAdvance(minta) + 16;
}

// Works one way: checking `a` clears the others. For mutual exclusion call it once for each box;
// this does not loop, since clearing a box sends false, which is ignored. All of them may be off.
void kizaro(QCheckBox* a, std::vector<QCheckBox*> tobbi) {
    QObject::connect(a, &QCheckBox::toggled, a, [tobbi](bool be) {
        if (be)
            for (auto* c : tobbi) c->setChecked(false);
    });
}

void tab_sorrend(const std::vector<QWidget*>& sorrend) {
    QWidget* elozo = nullptr;
    for (auto* w : sorrend) {
        // A null entry is skipped without breaking the chain: for A, null, C the order set is A to
        // C.
        if (!w) continue;
        if (elozo) QWidget::setTabOrder(elozo, w);
        elozo = w;
    }
}

// Adds a quarter of the line spacing above and below, at least 3 pixels each: 16 gives 16 + 2*4 =
// 24, and 8 gives 8 + 2*3 = 14.
int sormagassag(int sorkoz) { return sorkoz + 2 * std::max(3, sorkoz / 4); }

namespace {

// The rows of a list: at least the legible height.
class Sormagassag : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        // Only ever raises the height, so an item that needs more, for an icon or several lines,
        // keeps it.
        s.setHeight(std::max(s.height(), sormagassag(o.fontMetrics.lineSpacing())));
        return s;
    }
};

}  // namespace

void sormagassag(QAbstractItemView* nezet) {
    const int h = sormagassag(QFontMetrics(nezet->font()).lineSpacing());
    // A table takes its row heights from the vertical header, which is set directly and fixed
    // against dragging; other views ask their delegate.
    if (auto* t = qobject_cast<QTableView*>(nezet)) {
        t->verticalHeader()->setMinimumSectionSize(h);
        t->verticalHeader()->setDefaultSectionSize(h);
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
        // The view does not take ownership of a delegate set on it, so it is passed as parent to
        // have the delegate destroyed with it.
        nezet->setItemDelegate(new Sormagassag(nezet));
    }
}

}  // namespace ber::ui
