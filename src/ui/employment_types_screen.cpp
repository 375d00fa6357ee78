/*
 * Edits the employment types of one year in memory and writes them to file on "Rögzítés". The list
 * row doubles as the index into tipusok_, so list and data must keep the same order and length.
 * Choosing a row fills the boxes through kivalasztas; typing goes the other way through valtozas,
 * straight into the selected entry. Adding, deleting and reloading change the data first, then the
 * list, and finish with valaszt to bring the boxes back in step.
 */
#include "ui/employment_types_screen.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/text.hpp"
#include "store/file_io.hpp"
#include "ui/fields.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

EmploymentTypesScreen::EmploymentTypesScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    lista_ = new QListWidget;
    lista_->setObjectName("tipusok");
    lista_->setMinimumWidth(340);

    nev_ = new QLineEdit;
    nev_->setObjectName("megnevezes");
    nev_->setMaxLength(45);
    nev_->setMinimumWidth(300);
    // The code the employee records point at, and the rates in per cent:
    // none of them can be negative.
    kod_ = new SzamMezo("nav_kod", "NAV kód");
    kod_->setMaxLength(3);
    nyugdij_ = new SzamMezo("nyugdij", "Nyugdíj járulék", SzamMezo::Tizedes);
    szocho_ = new SzamMezo("szocho", "Szociális hozzájárulási adó", SzamMezo::Tizedes);
    tb_ = new SzamMezo("tb", "TB járulék", SzamMezo::Tizedes);
    // Four characters are enough for a rate such as "18.5" or "100".
    for (SzamMezo* e : {nyugdij_, szocho_, tb_}) e->setMaxLength(4);
    for (SzamMezo* e : {kod_, nyugdij_, szocho_, tb_}) e->setFixedWidth(60);
    eu_ = new QCheckBox("Eü. szolgáltatási járulék");
    eu_->setObjectName("eu");
    szja_ = new QCheckBox("SZJA levonás");
    szja_->setObjectName("szja");

    auto szazalekkal = [](QLineEdit* e) {
        auto* l = new QHBoxLayout;
        l->addWidget(e);
        l->addWidget(new QLabel("%"));
        l->addStretch(1);
        return l;
    };
    auto* adatok = new QGroupBox;
    auto* form = new QFormLayout(adatok);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow("Megnevezés", nev_);
    form->addRow("NAV kód", kod_);
    form->addRow("Nyugdíj járulék", szazalekkal(nyugdij_));
    form->addRow("Szociális hozzájárulási adó", szazalekkal(szocho_));
    form->addRow("TB járulék", szazalekkal(tb_));
    form->addRow(QString(), eu_);
    form->addRow(QString(), szja_);
    fajl_ = new QLabel;
    fajl_->setObjectName("fajl");
    fajl_->setWordWrap(true);
    fajl_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont kicsi = fajl_->font();
    kicsi.setPointSizeF(kicsi.pointSizeF() * 0.9);
    fajl_->setFont(kicsi);

    auto* uj = gomb("Új", "uj");
    auto* torol = gomb("Törlés", "torles");
    auto* rogzit = gomb("Rögzítés", "rogzites");
    auto* gombok = gombsor({uj, torol}, {rogzit});
    irasi({adatok, uj, torol, rogzit});

    auto* jobb = new QVBoxLayout;
    jobb->addWidget(adatok);
    jobb->addLayout(gombok);
    jobb->addWidget(fajl_);
    jobb->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(lista_, 1);
    lay->addLayout(jobb, 1);

    // The list, the boxes top to bottom, then "Rögzítés" before "Új" and "Törlés".
    tab_sorrend({lista_, nev_, kod_, nyugdij_, szocho_, tb_, eu_, szja_, rogzit, uj, torol});
    sormagassag(lista_);

    connect(lista_, &QListWidget::currentRowChanged, this, &EmploymentTypesScreen::kivalasztas);
    connect(uj, &QPushButton::clicked, this, &EmploymentTypesScreen::uj);
    connect(torol, &QPushButton::clicked, this, &EmploymentTypesScreen::torles);
    connect(rogzit, &QPushButton::clicked, this, &EmploymentTypesScreen::rogzites);
    using T = reference::AlkalmazasTipusok;
    // textEdited fires for typing but not for setText, so filling the boxes from an entry does not
    // write the values back into it. The handlers of the other text boxes rely on the same
    // difference.
    connect(nev_, &QLineEdit::textEdited, this, [this] {
        valtozas(&T::set_nev, nev_);
        if (auto* item = lista_->currentItem()) item->setText(nev_->text());  // the list shows it as typed
    });
    connect(kod_, &QLineEdit::textEdited, this, [this] { valtozas(&T::set_kod, kod_); });
    connect(nyugdij_, &QLineEdit::textEdited, this, [this] { valtozas(&T::set_nyugdij, nyugdij_); });
    connect(szocho_, &QLineEdit::textEdited, this, [this] { valtozas(&T::set_szocho, szocho_); });
    connect(tb_, &QLineEdit::textEdited, this, [this] { valtozas(&T::set_tb, tb_); });
    // clicked, unlike toggled, stays silent when kivalasztas calls setChecked, so showing an entry
    // does not change it.
    connect(eu_, &QCheckBox::clicked, this, [this](bool be) {
        const int i = lista_->currentRow();
        if (tipusok_ && i >= 0) futtat([&] { tipusok_->set_eu(static_cast<std::size_t>(i), be); });
    });
    connect(szja_, &QCheckBox::clicked, this, [this](bool be) {
        const int i = lista_->currentRow();
        if (tipusok_ && i >= 0) futtat([&] { tipusok_->set_szja(static_cast<std::size_t>(i), be); });
    });
}

void EmploymentTypesScreen::megnyit() { betoltes(0); }

// Loading replaces tipusok_, so entries changed but not yet saved are lost here.
void EmploymentTypesScreen::betoltes(int sor) {
    tipusok_ = reference::AlkalmazasTipusok::load(ctx().munka_konyvtar, ctx().adat_konyvtar, ctx().ev_rovid);
    fajl_->setText("Fájl: " + qs(store::display_path(tipusok_->target())));
    lista_feltoltes();
    // The wanted row may no longer exist: with 4 entries a request for row 5 selects row 3, and -1
    // selects row 0. An empty list gives -1, which empties the boxes.
    valaszt(lista_->count() > 0 ? std::clamp(sor, 0, lista_->count() - 1) : -1);
}

// The signal is blocked and kivalasztas called by hand because setCurrentRow reports nothing when
// the row number stays the same. After a deletion row 2 can hold a different entry, and the boxes
// would still show the old one.
void EmploymentTypesScreen::valaszt(int sor) {
    {
        const QSignalBlocker b(lista_);
        lista_->setCurrentRow(sor);
    }
    kivalasztas(sor);
}

void EmploymentTypesScreen::lista_feltoltes() {
    // Clearing a list moves its current row, which would otherwise run kivalasztas while list and
    // data are out of step.
    const QSignalBlocker b(lista_);
    lista_->clear();
    for (const auto& t : tipusok_->tipusok()) lista_->addItem(qs(trim(t.nev)));
}

// A row outside the entries, such as -1, disables and empties all the boxes. tipusok_ is tested
// first because it holds nothing until the first load.
void EmploymentTypesScreen::kivalasztas(int sor) {
    const bool van = tipusok_ && sor >= 0 && sor < static_cast<int>(tipusok_->tipusok().size());
    // The text boxes follow the presence of an entry alone; the check boxes also go through
    // irhato.
    for (QWidget* w : std::initializer_list<QWidget*>{nev_, kod_, nyugdij_, szocho_, tb_, eu_, szja_})
        w->setEnabled(qobject_cast<QCheckBox*>(w) ? irhato(van) : van);
    if (!van) {
        nev_->clear();
        for (SzamMezo* e : {kod_, nyugdij_, szocho_, tb_}) e->clear();
        eu_->setChecked(false);
        szja_->setChecked(false);
        return;
    }
    const auto& t = tipusok_->tipusok()[static_cast<std::size_t>(sor)];
    nev_->setText(qs(trim(t.nev)));
    kod_->beallit(trim(t.kod));
    nyugdij_->beallit(trim(t.nyugdij));
    szocho_->beallit(trim(t.szocho));
    tb_->beallit(trim(t.tb));
    // The two flags treat other values in opposite ways: eu is ticked for "I" alone, szja for
    // everything except "N". A blank field therefore shows eu off and szja on.
    eu_->setChecked(t.eu == "I");
    szja_->setChecked(t.szja != "N");
}

// The setter is passed as a member pointer, so one routine serves all five text boxes. While a
// number box holds something invalid, the entry keeps its last valid value. Number boxes hand over
// their cleaned text, so a typed "18,5" is stored as "18.5".
void EmploymentTypesScreen::valtozas(void (reference::AlkalmazasTipusok::*setter)(std::size_t, const std::string&),
                                     QLineEdit* e) {
    const int i = lista_->currentRow();
    if (!tipusok_ || i < 0) return;
    auto* szam = qobject_cast<SzamMezo*>(e);
    if (szam && !szam->ervenyes()) return;  // reported when the box is left, refused by "Rögzítés"
    const std::string ertek = szam ? szam->szoveg() : ss(e->text());
    futtat([&] { ((*tipusok_).*setter)(static_cast<std::size_t>(i), ertek); });
}

// The empty row is added at the end of the list and the index returned by the data is selected, so
// both must mean the same line. Focus goes to the name, the first box to fill.
void EmploymentTypesScreen::uj() {
    if (!tipusok_) return;
    const std::size_t i = tipusok_->uj();
    lista_->addItem(QString());
    valaszt(static_cast<int>(i));
    nev_->setFocus();
}

void EmploymentTypesScreen::torles() {
    const int i = lista_->currentRow();
    if (!tipusok_ || i < 0) return;
    std::optional<std::size_t> kovetkezo;
    // If futtat returns false, the list and the boxes are left as they are.
    if (!futtat([&] { kovetkezo = tipusok_->torles(static_cast<std::size_t>(i)); })) return;
    lista_feltoltes();
    valaszt(kovetkezo ? static_cast<int>(*kovetkezo) : -1);
}

// Invalid boxes are looked for before saving, since valtozas does not pass their text on and the
// file would get the earlier value. The first one found is reported even if the user has already
// seen the message, and gets the focus.
void EmploymentTypesScreen::rogzites() {
    if (!tipusok_) return;
    if (auto* hibas = elso_hibas({kod_, nyugdij_, szocho_, tb_})) {
        hibas->jelez(true);
        hibas->setFocus();
        return;
    }
    if (!futtat([&] { tipusok_->save(); })) return;
    emit allapot("Járulékok rögzítve");
    // What the file holds now: entries without a code are not written.
    betoltes(lista_->currentRow());
}

}  // namespace ber::ui
