/*
 * Shows the open employer's details, a table of its stored months and a grid of shortcut buttons.
 * The constructor builds the widgets once; megnyit fills the labels and the table from the current
 * context and can run again at each return to the screen. A button does no work itself: it emits
 * parancs with its menu path, and the same path is the key by which elerheto enables or disables
 * it.
 */
#include "ui/home_screen.hpp"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/dates.hpp"
#include "reports/payslips.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

struct Feladat {
    const char* felirat;
    const char* nev;
    // Emitted by parancs and used as the key of gombok_, so two entries must not share a path.
    const char* utvonal;
};

constexpr Feladat kFeladatok[] = {
    {"Bérszámfejtés", "kezdo_berszamfejtes", "Kifizetések/Bérszámfejtés"},
    {"Személyi adatok", "kezdo_szemelyi", "Adatok/Személyi adatok"},
    {"Bérjegyzék nyomtatása", "kezdo_berjegyzek", "Igazolások/Bérjegyzék"},
    {"Cégváltás", "kezdo_cegvaltas", "Karbantartás/Cégváltás"},
};

QTableWidgetItem* cella(const QString& s, bool jobbra) {
    auto* i = new QTableWidgetItem(s);
    // Leaving out Qt::ItemIsEditable keeps the cell read-only while it can still be selected.
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (jobbra) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

}  // namespace

HomeScreen::HomeScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* lay = new QVBoxLayout(this);
    ceg_ = new QLabel;
    ceg_->setObjectName("kezdo_ceg");
    QFont f = ceg_->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    ceg_->setFont(f);
    adatok_ = new QLabel;
    adatok_->setObjectName("kezdo_adatok");
    lay->addWidget(ceg_);
    lay->addWidget(adatok_);
    lay->addSpacing(12);

    lay->addWidget(new QLabel("Tárolt bérszámfejtések az évben:"));
    honapok_ = new QTableWidget(0, 4);
    honapok_->setObjectName("kezdo_honapok");
    honapok_->setHorizontalHeaderLabels({"Hónap", "Létszám", "Bruttó (Ft)", "Nettó (Ft)"});
    honapok_->verticalHeader()->hide();
    honapok_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    honapok_->setSelectionBehavior(QAbstractItemView::SelectRows);
    honapok_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    honapok_->horizontalHeader()->setStretchLastSection(false);
    sormagassag(honapok_);
    honapok_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // With both scroll bars off, rows beyond the height could not be reached; megnyit therefore
    // sets the height from the rows.
    honapok_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    honapok_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tabla_sor = new QHBoxLayout;
    tabla_sor->addWidget(honapok_);
    tabla_sor->addStretch(1);
    lay->addLayout(tabla_sor);
    lay->addSpacing(12);

    auto* gombok = new QGridLayout;
    int i = 0;
    for (const auto& fel : kFeladatok) {
        auto* b = gomb(fel.felirat, fel.nev);
        b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
        const QString ut = fel.utvonal;
        connect(b, &QPushButton::clicked, this, [this, ut] { emit parancs(ut); });
        gombok_[ut] = b;
        // Two to a row: the third button, i = 2, goes to row 1, column 0.
        gombok->addWidget(b, i / 2, i % 2);
        ++i;
    }
    auto* sor = new QHBoxLayout;
    sor->addLayout(gombok);
    sor->addStretch(1);
    lay->addLayout(sor);
    lay->addStretch(1);
}

void HomeScreen::elerheto(const std::function<bool(const QString&)>& engedelyezett) {
    for (auto it = gombok_.begin(); it != gombok_.end(); ++it) it.value()->setEnabled(engedelyezett(it.key()));
}

void HomeScreen::megnyit() {
    const auto& c = ctx();
    // An employer without a name is shown by the last part of its data directory's path.
    ceg_->setText(qs(c.ceg_nev.empty() ? c.adat_konyvtar.filename().string() : c.ceg_nev));
    QStringList sorok;
    if (!c.ceg_adoszam.empty()) {
        // Kept as eleven digits; read as "12345676-2-41".
        QString a = qs(c.ceg_adoszam).trimmed();
        // 12345676241 becomes 12345676-2-41; a number of another length, or with hyphens already,
        // is shown as it stands.
        if (a.size() == 11 && !a.contains('-')) a = a.left(8) + "-" + a.mid(8, 1) + "-" + a.mid(9);
        sorok << "Adószám: " + a;
    }
    const QString cim = qs(c.ceg_cim1 + (c.ceg_cim2.empty() ? "" : " " + c.ceg_cim2)).trimmed();
    if (!cim.isEmpty()) sorok << cim;
    sorok << "Adatkönyvtár: " + qs(c.adat_konyvtar.string());
    adatok_->setText(sorok.join("\n"));

    std::vector<reports::HaviOsszesito> h;
    futtat([&] { h = reports::havi_osszesitok(c); });
    // Drops the rows left from an earlier opening when there are now fewer months.
    honapok_->setRowCount(static_cast<int>(h.size()));
    for (int r = 0; r < static_cast<int>(h.size()); ++r) {
        const auto& o = h[static_cast<std::size_t>(r)];
        honapok_->setItem(r, 0, cella(honap_szoveg(c.ev(), o.honap), false));
        honapok_->setItem(r, 1, cella(QString::number(o.letszam) + " fő", true));
        honapok_->setItem(r, 2, cella(forint(static_cast<double>(o.brutto)), true));
        honapok_->setItem(r, 3, cella(forint(static_cast<double>(o.netto)), true));
    }
    // Every month in sight: the table is as tall as its rows.
    if (h.empty()) {
        // The placeholder needs a row of its own; the count was zero, so its other cells are
        // blank.
        honapok_->setRowCount(1);
        honapok_->setItem(0, 0, cella("Még nincs tárolt hónap", false));
    }
    // The frame counts twice, for top and bottom: a header of 25, a frame of 1 and three rows of
    // 20 give 87.
    int magas = honapok_->horizontalHeader()->height() + 2 * honapok_->frameWidth();
    for (int r = 0; r < honapok_->rowCount(); ++r) magas += honapok_->rowHeight(r);
    honapok_->setFixedHeight(magas);
}

}  // namespace ber::ui
