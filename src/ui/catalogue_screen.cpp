/*
 * Edits the catalogue of wage modifiers, with the list on one side and the chosen entry's boxes
 * and flags on the other. lista_betoltes reads the table into tetelek_, fills the list and calls
 * kivalasztas, which finds the entry by the code kept with its line and shows it. A line without a
 * code stands for an entry not yet stored: rogzites hands the missing code on to the save, and
 * torles merely drops the line. After a successful save and after a delete the list is read from
 * the table again.
 */
#include "ui/catalogue_screen.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {
namespace {
constexpr int kKod = Qt::UserRole;  // the entry's code, kept with its line
constexpr const char* kUjModosito = "Új módosító";
}  // namespace

CatalogueScreen::CatalogueScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    lista_ = new QListWidget;
    lista_->setObjectName("modositok");
    lista_->setMinimumWidth(260);
    sormagassag(lista_);

    nev_ = new QLineEdit;
    nev_->setObjectName("megnevezes");
    nev_->setMaxLength(40);
    // A fixed amount may take away as well as add (an allowance the payroll
    // expects as a negative line); a percentage and its bounds may not.
    osszeg_ = new SzamMezo("osszeg", "Módosítás összege", SzamMezo::Osszeg, true);
    szazalek_ = new SzamMezo("szazalek", "Százalék", SzamMezo::Tizedes);
    minimum_ = new SzamMezo("minimum", "Minimum", SzamMezo::Osszeg);
    maximum_ = new SzamMezo("maximum", "Maximum", SzamMezo::Osszeg);
    for (SzamMezo* e : {osszeg_, szazalek_, minimum_, maximum_}) e->setFixedWidth(110);
    alap_ = new KodLista("szamitas_alapja", reference::szamitas_alapja_lista());
    alap_->setPlaceholderText(" ");

    auto mertekkel = [](QWidget* w, const char* egyseg) {
        auto* l = new QHBoxLayout;
        l->addWidget(w);
        l->addWidget(new QLabel(egyseg));
        l->addStretch(1);
        return l;
    };
    auto* adatok = new QGroupBox;
    auto* form = new QFormLayout(adatok);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow("Megnevezés ", nev_);
    form->addRow("Módosítás összege :", mertekkel(osszeg_, "Ft"));
    form->addRow("Százalék :", mertekkel(szazalek_, "%"));
    form->addRow("Számítás alapja", alap_);
    form->addRow("MInimum :", mertekkel(minimum_, "Ft"));
    form->addRow("Maximum :", mertekkel(maximum_, "Ft"));

    auto* jelzok = new QGroupBox;
    auto* racs = new QGridLayout(jelzok);
    racs->setVerticalSpacing(2);
    constexpr int kSorok = 11;  // two columns: positions 1-11 and 12-22
    for (std::size_t i = 0; i < reference::kFlagCount; ++i) {
        auto* c = new QCheckBox(qs(reference::flag_feliratok()[i]));
        // Padded to two digits: i = 0 gives "jelzo01" and i = 11 gives "jelzo12".
        c->setObjectName(QString("jelzo%1").arg(i + 1, 2, 10, QChar('0')));
        const int poz = static_cast<int>(i) + 1;
        // clicked comes only from the user, not from setChecked as toggled would, so tipus_mutatas
        // can set the boxes inside the handler without starting it again.
        connect(c, &QCheckBox::clicked, this, [this, poz] { jelolo_valtozott(poz); });
        // Fills column by column: i = 10 lands in row 10 of column 0, i = 11 in row 0 of column 1.
        racs->addWidget(c, static_cast<int>(i) % kSorok, static_cast<int>(i) / kSorok);
        jelolok_[i] = c;
    }

    auto* uj = gomb("Új  módosító", "uj_modosito");
    auto* rogzit = gomb("Rögzít", "rogzit");
    torol_ = gomb("Töröl", "torol");
    irasi({nev_, osszeg_, szazalek_, minimum_, maximum_, alap_, uj, rogzit, torol_});
    auto* gombok = gombsor({uj, torol_}, {rogzit});

    auto* jobb = new QVBoxLayout;
    jobb->addWidget(adatok);
    jobb->addWidget(jelzok);
    jobb->addLayout(gombok);
    jobb->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(lista_, 2);
    lay->addLayout(jobb, 3);

    // The list, the boxes top to bottom, the flags column by column, then
    // "Rögzít" before "Új  módosító" and "Töröl".
    std::vector<QWidget*> sorrend{lista_, nev_, osszeg_, szazalek_, alap_, minimum_, maximum_};
    sorrend.insert(sorrend.end(), jelolok_.begin(), jelolok_.end());
    sorrend.insert(sorrend.end(), {rogzit, uj, torol_});
    tab_sorrend(sorrend);

    connect(lista_, &QListWidget::currentRowChanged, this, &CatalogueScreen::kivalasztas);
    connect(uj, &QPushButton::clicked, this, &CatalogueScreen::uj_modosito);
    connect(rogzit, &QPushButton::clicked, this, &CatalogueScreen::rogzites);
    connect(torol_, &QPushButton::clicked, this, &CatalogueScreen::torles);
}

void CatalogueScreen::megnyit() {
    lista_betoltes();
    nev_->clear();
}

void CatalogueScreen::lista_betoltes(std::optional<int> kod) {
    tetelek_ = reference::bermodosito_lista(dir().table_if_exists(reference::kCsoportoFile));
    // The employer context holds a copy of this list, so it is renewed together with the screen's
    // own.
    ctx().bermodosito_lista = tetelek_;
    {
        // Clearing the list and setting the current line would otherwise run kivalasztas on a
        // half-filled list. The blocker ends with this block, and the explicit call below shows
        // the final selection once.
        const QSignalBlocker b(lista_);
        lista_->clear();
        for (const auto& t : tetelek_) {
            auto* item = new QListWidgetItem(qs(reference::list_line(t)), lista_);
            item->setData(kKod, t.kod);
            if (kod && *kod == t.kod) lista_->setCurrentItem(item);
        }
    }
    kivalasztas(lista_->currentRow());
}

// nullopt covers both no current line and a line without a code; a caller that must tell them
// apart looks at currentItem as well, as rogzites and torles do.
std::optional<int> CatalogueScreen::kivalasztott_kod() const {
    const QListWidgetItem* item = lista_->currentItem();
    if (!item || !item->data(kKod).isValid()) return std::nullopt;
    return item->data(kKod).toInt();
}

void CatalogueScreen::kivalasztas(int sor) {
    // Any current line enables the button, including one not yet stored, since torles can drop
    // that too.
    torol_->setEnabled(irhato(sor >= 0));
    const auto kod = kivalasztott_kod();
    const shell::BermodositoTetel* t = nullptr;
    // Searched by code and not by row, because the "Új módosító" line has no entry in tetelek_.
    // The pointer is good only until the next load replaces the vector.
    for (const auto& e : tetelek_)
        if (kod && e.kod == *kod) t = &e;
    if (!t) {  // no line, or the "Új módosító" line
        mezok_uritese();
        return;
    }
    tipus_mutatas(t->tipus);
    nev_->setText(qs(trim(t->megnevezes)));
    osszeg_->beallit(ss(egesz_szoveg(t->osszeg)));
    // Shortest form ("10", "12.5"): a box reading "0" leaves the amount alone.
    szazalek_->beallit(ss(QString::number(t->szazalek)));
    minimum_->beallit(ss(egesz_szoveg(t->minimum)));
    maximum_->beallit(ss(egesz_szoveg(t->maximum)));
    alap_->kod_szerint(std::to_string(t->szaz_kod));
}

void CatalogueScreen::tipus_mutatas(const std::string& tipus) {
    // Positions past the end of the string are unchecked: "101" sets flags 1 and 3 and clears the
    // rest, and "" clears them all.
    for (std::size_t i = 0; i < reference::kFlagCount; ++i) jelolok_[i]->setChecked(i < tipus.size() && tipus[i] == '1');
}

std::string CatalogueScreen::tipus() const {
    std::string t;
    for (QCheckBox* c : jelolok_) t += c->isChecked() ? '1' : '0';
    return t;
}

// The box has already changed when the click arrives, so tipus() includes it; the string the rules
// return is then written back over all the flags.
void CatalogueScreen::jelolo_valtozott(int pozicio) { tipus_mutatas(reference::apply_flag_rules(tipus(), pozicio)); }

void CatalogueScreen::uj_modosito() {
    mezok_uritese();
    const int utolso = lista_->count() - 1;
    // The fields were emptied above, so kivalasztas need not run; since it also sets the delete
    // button, that is done by hand below.
    const QSignalBlocker b(lista_);
    // Adds a line only when the last one has a code or the list is empty, so pressing the button
    // twice does not leave two new lines.
    if (utolso < 0 || lista_->item(utolso)->data(kKod).isValid()) lista_->addItem(kUjModosito);
    lista_->setCurrentRow(lista_->count() - 1);
    torol_->setEnabled(irhato());
    nev_->setFocus();
}

void CatalogueScreen::mezok_uritese() {
    tipus_mutatas("");
    nev_->clear();
    for (SzamMezo* e : {osszeg_, szazalek_, minimum_, maximum_}) e->clear();
    alap_->setCurrentIndex(-1);
}

void CatalogueScreen::rogzites() {
    // A box that holds no number of its kind stops the save.
    if (auto* hibas = elso_hibas({osszeg_, szazalek_, minimum_, maximum_})) {
        hibas->jelez(true);
        hibas->setFocus();
        return;
    }
    reference::CatalogueInput in;
    // Together with kod this separates three cases: no line (false, no code), a new entry (true,
    // no code) and a stored one (true, its code).
    in.selected = lista_->currentItem() != nullptr;
    in.kod = kivalasztott_kod();
    in.megnevezes = ss(nev_->text());
    in.tipus = tipus();
    in.osszeg = osszeg_->szoveg();
    in.szazalek = szazalek_->szoveg();
    // std::stoi throws on an empty string, so with no basis chosen szaz_kod keeps its default.
    if (const std::string k = alap_->kod(); !k.empty()) in.szaz_kod = std::stoi(k);
    in.minimum = minimum_->szoveg();
    in.maximum = maximum_->szoveg();
    int kod = 0;
    // The returned code lets lista_betoltes select the saved line again, for a new entry too. On
    // failure the typed values stay in the boxes.
    if (!futtat([&] { kod = reference::save_catalogue_entry(dir(), in); })) return;
    emit allapot("Bérmódosító rögzítve: " + qs(trim(in.megnevezes)));
    lista_betoltes(kod);
}

void CatalogueScreen::torles() {
    if (!lista_->currentItem()) return;
    const auto kod = kivalasztott_kod();
    if (!kod) {  // an "Új módosító" line never stored
        delete lista_->currentItem();
        lista_betoltes();
        return;
    }
    const QString nev = lista_->currentItem()->text();
    bool torolve = false;
    // The result of futtat is not needed: torolve turns true only if the delete itself returned
    // true, and the list is reloaded either way.
    futtat([&] { torolve = reference::delete_catalogue_entry(dir(), *kod, msg()); });
    if (torolve) emit allapot("Bérmódosító törölve: " + nev);
    lista_betoltes();
}

}  // namespace ber::ui
