/*
 * Lets the user list, add, rename and delete the employer's sites or cost centres, one kind at a
 * time. The radio buttons decide which kind every engine call works on, and each list entry
 * carries its record number. Whether the name box is hidden is the screen's mode: hidden means
 * browsing, shown means editing, and the same button opens the editor and then stores. After a
 * successful store or delete the list is read again and the pick lists in the employer context are
 * rebuilt.
 */
#include "ui/sites_screen.hpp"
#include "ui/widgets.hpp"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/text.hpp"

namespace ber::ui {
namespace {
// An entry added with "Új" that is not stored yet carries no record number.
constexpr int kRekord = Qt::UserRole;
constexpr const char* kModositas = "Módosítás";
constexpr const char* kRogzites = "Rögzítés";
}  // namespace

SitesScreen::SitesScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* valasszon = new QGroupBox("Válasszon");
    telephely_ = new QRadioButton("Telephely");
    telephely_->setObjectName("telephely");
    koltseghely_ = new QRadioButton("Költséghely");
    koltseghely_->setObjectName("koltseghely");
    auto* csoport = new QButtonGroup(this);
    csoport->addButton(telephely_);
    csoport->addButton(koltseghely_);
    auto* vl = new QHBoxLayout(valasszon);
    vl->addWidget(telephely_);
    vl->addWidget(koltseghely_);
    vl->addStretch(1);

    lista_ = new QListWidget;
    lista_->setObjectName("helyek");

    nev_cimke_ = new QLabel("Megnevezés");
    nev_ = new QLineEdit;
    nev_->setObjectName("megnevezes");
    nev_->setMaxLength(60);
    nev_cimke_->setBuddy(nev_);
    auto* szerk = new QHBoxLayout;
    szerk->addWidget(nev_cimke_);
    szerk->addWidget(nev_, 1);

    uj_ = gomb("Új", "uj");
    torles_ = gomb("Törlés", "torles");
    modositas_ = gomb(kModositas, "modositas");
    auto* gombok = gombsor({uj_, torles_}, {modositas_});
    // The radio buttons and the list are left out, so a read-only employer's entries can still be
    // browsed.
    irasi({nev_, uj_, torles_, modositas_});

    // A narrow column on the left: the lists are short and the names brief.
    auto* oszlop = new QVBoxLayout;
    oszlop->addWidget(valasszon);
    oszlop->addWidget(lista_, 1);
    oszlop->addLayout(szerk);
    oszlop->addLayout(gombok);
    auto* keret = new QWidget;
    keret->setLayout(oszlop);
    keret->setMaximumWidth(520);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(keret, 1);
    lay->addStretch(1);

    sormagassag(lista_);
    // The kind, the list, the name, then "Módosítás"/"Rögzítés" before "Új"
    // and "Törlés".
    tab_sorrend({telephely_, koltseghely_, lista_, nev_, modositas_, uj_, torles_});

    connect(telephely_, &QRadioButton::clicked, this, &SitesScreen::fajta_valtas);
    connect(koltseghely_, &QRadioButton::clicked, this, &SitesScreen::fajta_valtas);
    connect(uj_, &QPushButton::clicked, this, &SitesScreen::uj);
    connect(modositas_, &QPushButton::clicked, this, &SitesScreen::modositas_vagy_rogzites);
    connect(torles_, &QPushButton::clicked, this, &SitesScreen::torles);
    // While the editor is open the name box follows the current row. The test for a current item
    // matters because clearing the list leaves none.
    connect(lista_, &QListWidget::currentRowChanged, this, [this] {
        // isHidden() tells whether the box itself was hidden, whatever the state of the screen
        // around it; isVisible() would also be false while the screen is not shown.
        if (!nev_->isHidden() && lista_->currentItem()) nev_->setText(lista_->currentItem()->text());
    });
    // Enter in the name box stores it (instead of moving to the next field).
    nev_->setProperty("enter_sajat", true);
    connect(nev_, &QLineEdit::returnPressed, this, &SitesScreen::modositas_vagy_rogzites);
}

// Anything but a checked cost centre button counts as a site.
employees::HelyFajta SitesScreen::fajta() const {
    return koltseghely_->isChecked() ? employees::HelyFajta::Koltseghely : employees::HelyFajta::Telephely;
}

void SitesScreen::megnyit() {
    // setChecked() does not emit clicked, so fajta_valtas() does not run and the list must be
    // loaded here.
    telephely_->setChecked(true);
    szerkeszto(false);
    lista_betoltes();
}

void SitesScreen::fajta_valtas() {
    // Closing the editor first keeps the row changes of the reload out of the name box. An entry
    // added but not stored disappears with the reload.
    szerkeszto(false);
    lista_betoltes();
}

void SitesScreen::lista_betoltes(std::optional<std::size_t> rekord) {
    lista_->clear();
    for (const auto& t : employees::hely_lista(dir(), fajta())) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(qs(trim(t.megnevezes)), lista_);
        item->setData(kRekord, QVariant::fromValue<qulonglong>(t.rekord));
        // Selection goes by record number rather than row or name, so it finds the entry wherever
        // it stands after a reload. Without a number this loop selects nothing.
        if (rekord && *rekord == t.rekord) lista_->setCurrentItem(item);
    }
}

void SitesScreen::szerkeszto(bool lathato) {
    nev_cimke_->setVisible(lathato);
    nev_->setVisible(lathato);
    modositas_->setText(lathato ? kRogzites : kModositas);
    if (lathato) {
        // Filled here as well, since the row change handler ignores rows chosen while the box was
        // hidden.
        nev_->setText(lista_->currentItem() ? lista_->currentItem()->text() : QString());
        nev_->setFocus();
        nev_->selectAll();
    }
}

void SitesScreen::uj() {
    // The new entry is stored by "Rögzítés" together with its name.
    const int utolso = lista_->count() - 1;
    // At most one blank entry waits at the end. With three stored rows the first press adds row 3;
    // a second press finds row 3 without a record number and reuses it.
    if (utolso < 0 || lista_->item(utolso)->data(kRekord).isValid()) lista_->addItem(QString());
    // The row must be current before the editor opens, because szerkeszto() takes its text from
    // the current item.
    lista_->setCurrentRow(lista_->count() - 1);
    szerkeszto(true);
}

void SitesScreen::modositas_vagy_rogzites() {
    // The first press only opens the editor; the next one, or Enter in the box, goes on to store.
    if (nev_->isHidden()) {
        szerkeszto(true);
        return;
    }
    QListWidgetItem* item = lista_->currentItem();
    const std::string nev = ss(nev_->text());
    std::optional<std::size_t> rekord;
    // Stays empty both for a new entry and when no row is current; the item pointer tells the two
    // apart below.
    if (item && item->data(kRekord).isValid()) rekord = item->data(kRekord).toULongLong();
    const bool ok = futtat([&] {
        // A new entry receives its record number here, which lets the reload below select it. With
        // no current row the largest size_t goes to the engine in place of a number.
        if (item && !rekord) rekord = employees::hely_felvesz(dir(), fajta(), nev);
        else employees::hely_rogzit(dir(), fajta(), rekord.value_or(static_cast<std::size_t>(-1)), nev);
    });
    // After a refusal the editor stays open with the typed name, ready to be corrected.
    if (!ok) return;
    emit allapot(qs(trim(nev)) + " rögzítve");
    szerkeszto(false);
    lista_betoltes(rekord);
    valasztolistak_frissitese();
}

void SitesScreen::torles() {
    QListWidgetItem* item = lista_->currentItem();
    if (item && !item->data(kRekord).isValid()) {  // an "Új" entry never stored
        // Destroying the item also takes it out of the list; the engine knows nothing of it and is
        // not called.
        delete item;
        szerkeszto(false);
        return;
    }
    const std::size_t rekord = item ? item->data(kRekord).toULongLong() : static_cast<std::size_t>(-1);
    bool torolve = false;
    // Copied now, while the item still has the text; the reload below destroys the items.
    const QString nev = item ? item->text() : QString();
    // The operation may also end without an error and without deleting, in which case list and
    // editor stay as they are.
    if (!futtat([&] { torolve = employees::hely_torol(dir(), fajta(), rekord, msg()); }) || !torolve) return;
    emit allapot(nev + " törölve");
    szerkeszto(false);
    lista_betoltes();
    valasztolistak_frissitese();
}

// Reads both kinds whatever is chosen on the screen. Sites go in as their plain names, cost
// centres as the line koltseghely_sor() makes of them; clearing first avoids duplicates.
void SitesScreen::valasztolistak_frissitese() {
    ctx().telephely_lista.clear();
    for (const auto& t : employees::hely_lista(dir(), employees::HelyFajta::Telephely))
        ctx().telephely_lista.push_back(t.megnevezes);
    ctx().koltseghely_lista.clear();
    for (const auto& t : employees::hely_lista(dir(), employees::HelyFajta::Koltseghely))
        ctx().koltseghely_lista.push_back(employees::koltseghely_sor(t));
}

}  // namespace ber::ui
