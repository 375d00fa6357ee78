/*
 * Builds the screen that records working-day changes and the training days of each month. The
 * constructor only makes and connects the widgets; megnyit puts the boxes into their starting
 * state and loads the list. Both saves take the same path: read the boxes, run the reference
 * function through futtat, and only on success announce it with allapot and reload the list. The
 * list and the count shown for a chosen month come from the same table, kAltAdatFile.
 */
#include "ui/calendar_screen.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "reference/calendar.hpp"
#include "reference/general_data.hpp"
#include "ui/fields.hpp"

namespace ber::ui {
namespace {
constexpr const char* kNapokSzama = "Napok száma";
}  // namespace

CalendarScreen::CalendarScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    lista_ = new QListWidget;
    lista_->setObjectName("modositott_napok");
    auto* lista_cimke = new QLabel("Módosított munkanapok");
    lista_cimke->setBuddy(lista_);

    datum_ = new QDateEdit;
    datum_->setObjectName("modositando_nap");
    datum_->setDisplayFormat("yyyy.MM.dd.");
    datum_->setCalendarPopup(true);
    fajta_ = new QComboBox;
    fajta_->setObjectName("uj_ertek");
    // The order matters: munkanap_rogzites takes row + 1 as the kind, so the first item saves as
    // 1. Sorting or filtering these items would store wrong kinds.
    for (const auto& f : reference::nap_fajtak()) fajta_->addItem(qs(f));
    fajta_->setPlaceholderText(" ");
    auto* munkanap_gomb = gomb("Rögzítés", "munkanap_rogzites");
    auto* modositas = new QGroupBox;
    auto* mf = new QFormLayout(modositas);
    mf->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mf->addRow("Módosítandó nap", datum_);
    mf->addRow("Új érték", fajta_);
    mf->addRow(gombsor({}, {munkanap_gomb}));

    honap_ = new QComboBox;
    honap_->setObjectName("honap");
    // The month number travels as item data, so row 0 carries 1 and row 11 carries 12.
    for (int h = 1; h <= 12; ++h) honap_->addItem(qs(Honapnev(h)), h);
    honap_->setPlaceholderText(" ");
    honap_cimke_ = new QLabel(kNapokSzama);
    honap_cimke_->setObjectName("honap_cimke");
    kepzesi_napok_ = new SzamMezo("kepzesi_napok", "Képzési napok");
    kepzesi_napok_->setMaxLength(2);
    kepzesi_napok_->setFixedWidth(60);
    auto* kepzesi_gomb = gomb("Rögzítés", "kepzesi_rogzites");
    irasi({fajta_, munkanap_gomb, kepzesi_napok_, kepzesi_gomb});
    auto* kepzes = new QGroupBox("Képzési napok");
    auto* kf = new QFormLayout(kepzes);
    kf->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kf->addRow("Hónap", honap_);
    auto* darab = new QHBoxLayout;
    darab->addWidget(kepzesi_napok_);
    darab->addWidget(new QLabel("nap"));
    darab->addStretch(1);
    kf->addRow(honap_cimke_, darab);
    auto* kg = new QHBoxLayout;
    kg->addStretch(1);
    kg->addWidget(kepzesi_gomb);
    kf->addRow(kg);

    auto* bal = new QVBoxLayout;
    bal->addWidget(lista_cimke);
    bal->addWidget(lista_, 1);
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(modositas);
    jobb->addWidget(kepzes);
    jobb->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(bal, 1);
    lay->addLayout(jobb, 1);
    lay->addStretch(1);

    // The list on the left, then the working-day change and the training
    // days, each box before its own "Rögzítés".
    tab_sorrend({lista_, datum_, fajta_, munkanap_gomb, honap_, kepzesi_napok_, kepzesi_gomb});
    sormagassag(lista_);

    connect(munkanap_gomb, &QPushButton::clicked, this, &CalendarScreen::munkanap_rogzites);
    // Connected after the filling: adding the first month makes it current, and the slot would
    // then use honap_cimke_ and kepzesi_napok_ before they are created.
    connect(honap_, &QComboBox::currentIndexChanged, this, &CalendarScreen::honap_valasztas);
    connect(kepzesi_gomb, &QPushButton::clicked, this, &CalendarScreen::kepzesi_nap_rogzites);
}

void CalendarScreen::megnyit() {
    datum_->setDate(QDate::currentDate());
    fajta_->setCurrentIndex(-1);
    honap_->setCurrentIndex(-1);
    // Needed besides the line above: currentIndexChanged fires only on a change, so with no month
    // chosen before, honap_valasztas does not run and a typed number would stay.
    kepzesi_napok_->clear();
    lista_betoltes();
}

void CalendarScreen::lista_betoltes() {
    lista_->clear();
    for (const auto& s : reference::naptar_lista(dir().table_if_exists(reference::kAltAdatFile))) lista_->addItem(qs(s));
}

void CalendarScreen::munkanap_rogzites() {
    const QDate q = datum_->date();
    const Date d{q.year(), q.month(), q.day()};
    const int fajta = fajta_->currentIndex() + 1;  // the list is in kind order; none chosen gives 0
    // On failure the boxes and the list stay as they are, so the user can correct the entry and
    // try again.
    if (!futtat([&] { reference::munkanap_rogzites(dir(), d, fajta); })) return;
    emit allapot("Munkanap módosítás rögzítve: " + datum(d));
    lista_betoltes();
}

void CalendarScreen::honap_valasztas(int index) {
    // Index -1 means no month is chosen: the label returns to its general text and the count is
    // emptied.
    if (index < 0) {
        honap_cimke_->setText(kNapokSzama);
        kepzesi_napok_->clear();
        return;
    }
    const int honap = honap_->itemData(index).toInt();
    honap_cimke_->setText(qs(Honapnev(honap)));
    // The month's current count, to be changed or confirmed.
    const int n = reference::kepzesi_napok(dir().table_if_exists(reference::kAltAdatFile), honap);
    // A stored 3 shows as "3", while 0 leaves the box empty.
    kepzesi_napok_->setText(n > 0 ? QString::number(n) : QString());
}

void CalendarScreen::kepzesi_nap_rogzites() {
    if (!kepzesi_napok_->jelez(true)) {
        kepzesi_napok_->setFocus();
        return;
    }
    // With no month chosen 0 is passed on, which cannot be mistaken for a real month because the
    // item data runs from 1 to 12.
    const int honap = honap_->currentIndex() >= 0 ? honap_->currentData().toInt() : 0;
    if (!futtat([&] { reference::kepzesi_nap_rogzites(dir(), honap, kepzesi_napok_->szoveg()); })) return;
    emit allapot("Képzési napok rögzítve: " + qs(Honapnev(honap)));
    lista_betoltes();
}

}  // namespace ber::ui
