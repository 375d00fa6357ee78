/*
 * Handles two kinds of data with different ways of saving. The boxes on the left belong to the
 * person's record: mutat() fills them, gyujt() collects them, and saving is requested by a signal.
 * The standing modifiers on the right are written to the tables at once by the add, save and
 * delete methods, for the relationship set by kapcsolat(). These address a modifier by its 1-based
 * position in the list, so the list has to keep the order of the table query, and it is loaded
 * again after a change.
 */
#include "ui/person_modifiers_tab.hpp"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "employees/person_lists.hpp"
#include "employees/standing_modifiers.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/pick_lists.hpp"
#include "store/data_dir.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

ModositoFul::ModositoFul(AppState& app, QWidget* parent) : SzemelyFul(app, parent) {
    auto* ket = new QHBoxLayout(this);

    auto* bal = new QVBoxLayout;
    auto* f = urlap();
    nyug_tip_ = new KodLista("nyug_tip", employees::nyugdij_lista());
    f->addRow("Nyugdíj", nyug_tip_);
    kedv_tip_ = new KodLista("kedv_tip", employees::adokedvezmeny_lista());
    f->addRow("Adókedvezmény", kedv_tip_);
    kedv_erv_ = new DatumMezo("kedv_erv", "Kedv. kezdete");
    // Lets eventFilter() see when the box gets the focus, to propose today's date.
    kedv_erv_->installEventFilter(this);
    f->addRow("Kedv. kezdete", kedv_erv_);
    elso_hazas_ = new QCheckBox("Első házas");
    elso_hazas_->setObjectName("elso_hazas");
    f->addRow(QString(), elso_hazas_);
    gy_osszeg_ = new SzamMezo("gy_osszeg", "GYES/GYED összege Ft.", SzamMezo::Osszeg);
    gy_osszeg_->setMaximumWidth(szelesseg(gy_osszeg_, "00 000 000 00"));
    f->addRow("GYES/GYED összege Ft.", gy_osszeg_);
    static const char* atalany_nevek[3] = {"atalany45", "atalany80", "atalany90"};
    static const char* atalany_feliratok[3] = {"45 %", "80 %", "90 %"};
    for (int i = 0; i < 3; ++i) {
        atalany_[i] = new QCheckBox(atalany_feliratok[i]);
        atalany_[i]->setObjectName(atalany_nevek[i]);
    }
    // Each box is tied to the other two, so a further rate needs its own call and a place in the
    // lists of the others. No box ticked is a valid state, collected as 0.
    kizaro(atalany_[0], {atalany_[1], atalany_[2]});
    kizaro(atalany_[1], {atalany_[0], atalany_[2]});
    kizaro(atalany_[2], {atalany_[0], atalany_[1]});
    f->addRow("Átalányadó költség:", egy_sorban({atalany_[0], atalany_[1], atalany_[2]}));
    ekho_ = new KodLista("ekho", shell::ekho_lista());
    f->addRow("EKHO", ekho_);
    szjament_ = new KodLista("szjament", shell::szja_mentesseg_lista());
    f->addRow("SZJA mentesség", szjament_);
    bal->addLayout(f);
    bal->addStretch(1);
    auto* gs = new QHBoxLayout;
    gs->addStretch(1);
    modositok_rogzitese_ = gomb("Módosítók rögzítése", "modositok_rogzitese");
    gs->addWidget(modositok_rogzitese_);
    bal->addLayout(gs);
    ket->addLayout(bal, 1);
    ket->addSpacing(12);

    auto* jobb = new QVBoxLayout;
    auto* cimke = new QLabel("Rögzített módosítók");
    jobb->addWidget(cimke);
    modosito_lista_ = new QListWidget;
    modosito_lista_->setObjectName("rogzitett_modositok");
    sormagassag(modosito_lista_);
    cimke->setBuddy(modosito_lista_);
    jobb->addWidget(modosito_lista_, 1);
    auto* hozzaad = new QHBoxLayout;
    // Created empty; katalogus() fills it.
    egyeb_modosito_ = new KodLista("egyeb_modosito");
    auto* ecimke = new QLabel("Egyéb módosító");
    ecimke->setBuddy(egyeb_modosito_);
    auto* hozzaadas = gomb("Módosító hozzáadása", "modosito_hozzaadasa");
    jobb->addWidget(ecimke);
    hozzaad->addWidget(egyeb_modosito_, 1);
    hozzaad->addWidget(hozzaadas);
    jobb->addLayout(hozzaad);
    auto* gl = new QHBoxLayout;
    auto* valtoztat = gomb("Bérmódosító változtatás", "modosito_valtoztatas");
    auto* torol = gomb("Bérmódosító törlése", "modosito_torlese");
    gl->addStretch(1);
    gl->addWidget(valtoztat);
    gl->addWidget(torol);
    jobb->addLayout(gl);

    szerkeszto_ = new QGroupBox;
    szerkeszto_->setObjectName("modosito_szerkeszto");
    // Kept as a member because modosito_megnyitasa() rewrites the label of the amount row, which
    // it finds through the form.
    szerkeszto_form_ = urlap();
    szerkeszto_->setLayout(szerkeszto_form_);
    m_megnevezes_ = szoveg("modosito_megnevezes", 40);
    szerkeszto_form_->addRow("Megnevezés", m_megnevezes_);
    // A modifier may take away as well as add: its amount may be negative.
    m_mertek_ = new SzamMezo("modosito_mertek", "Mértéke Ft.", SzamMezo::Osszeg, true);
    m_mertek_->setMaximumWidth(szelesseg(m_mertek_, "00 000 000 00"));
    szerkeszto_form_->addRow("Mértéke Ft.", m_mertek_);
    m_minimum_ = new SzamMezo("modosito_minimum", "Minimum (Ft.)", SzamMezo::Osszeg);
    m_minimum_->setMaximumWidth(szelesseg(m_minimum_, "00 000 000 00"));
    szerkeszto_form_->addRow("Minimum (Ft.)", m_minimum_);
    m_maximum_ = new SzamMezo("modosito_maximum", "Maximum (Ft.)", SzamMezo::Osszeg);
    m_maximum_->setMaximumWidth(szelesseg(m_maximum_, "00 000 000 00"));
    szerkeszto_form_->addRow("Maximum (Ft.)", m_maximum_);
    m_bankszamla_ = szoveg("modosito_bankszamla", 26);
    szerkeszto_form_->addRow("Bankszámla", m_bankszamla_);
    m_hatarido_ = new DatumMezo("modosito_hatarido", "Határidő");
    auto* rogzites = gomb("Rögzítés", "modosito_rogzites");
    szerkeszto_form_->addRow("Határidő", egy_sorban({m_hatarido_}));
    auto* rl = new QHBoxLayout;
    rl->addStretch(1);
    rl->addWidget(rogzites);
    szerkeszto_form_->addRow(rl);
    // Stays out of sight until modosito_megnyitasa() has loaded a modifier into it.
    szerkeszto_->hide();
    jobb->addWidget(szerkeszto_);
    ket->addLayout(jobb, 1);

    // The record's boxes on the left, then the standing modifiers on the
    // right; the chain ends on "Módosítók rögzítése", which stores the
    // record (while the editor is open: on its "Rögzítés").
    tab_sorrend({nyug_tip_, kedv_tip_, kedv_erv_, elso_hazas_, gy_osszeg_, atalany_[0], atalany_[1], atalany_[2],
                 ekho_, szjament_, modosito_lista_, egyeb_modosito_, hozzaadas, valtoztat, torol, m_megnevezes_,
                 m_mertek_, m_minimum_, m_maximum_, m_bankszamla_, m_hatarido_, rogzites, modositok_rogzitese_});

    connect(modositok_rogzitese_, &QPushButton::clicked, this, &ModositoFul::mentes_kert);
    connect(hozzaadas, &QPushButton::clicked, this, &ModositoFul::modosito_hozzaadasa);
    connect(valtoztat, &QPushButton::clicked, this, &ModositoFul::modosito_megnyitasa);
    connect(torol, &QPushButton::clicked, this, &ModositoFul::modosito_torlese);
    connect(rogzites, &QPushButton::clicked, this, &ModositoFul::modosito_rogzitese);
    // A click may move to another row, so the editor is closed rather than left showing the
    // modifier opened before; a double click opens the row.
    connect(modosito_lista_, &QListWidget::itemClicked, this, &ModositoFul::szerkeszto_elrejtese);
    connect(modosito_lista_, &QListWidget::itemDoubleClicked, this, &ModositoFul::modosito_megnyitasa);
}

void ModositoFul::mutat(const employees::DolgozoAdatok& d) {
    nyug_tip_->kod_szerint(d.nyug_tip);
    kedv_tip_->kod_szerint(d.kedv_tip);
    kedv_erv_->beallit(d.kedv_erv);
    elso_hazas_->setChecked(d.elso_hazas);
    gy_osszeg_->beallit(d.gy_osszeg);
    // The rate is stored as its number; any value other than 45, 80 or 90 leaves the three boxes
    // unticked.
    atalany_[0]->setChecked(d.atalany == 45);
    atalany_[1]->setChecked(d.atalany == 80);
    atalany_[2]->setChecked(d.atalany == 90);
    ekho_->kod_szerint(std::to_string(d.ekho));
    szjament_->kod_szerint(std::to_string(d.szjament));
}

// Writes only the fields of this tab's left side. The standing modifiers are not part of d, as
// they are stored on their own.
void ModositoFul::gyujt(employees::DolgozoAdatok& d) const {
    d.nyug_tip = employees::ketjegyu_kod(nyug_tip_->valasztott());
    d.kedv_tip = employees::ketjegyu_kod(kedv_tip_->valasztott());
    d.kedv_erv = kedv_erv_->datum();
    d.elso_hazas = elso_hazas_->isChecked();
    d.gy_osszeg = gy_osszeg_->szoveg();
    d.atalany = atalany_[0]->isChecked() ? 45 : atalany_[1]->isChecked() ? 80 : atalany_[2]->isChecked() ? 90 : 0;
    // Turns the selected code into a number. No selection gives 0, tested first because std::stoi
    // throws on an empty string; a negative code also becomes 0.
    const auto index = [](const KodLista* c) { return c->kod().empty() ? 0 : std::max(0, std::stoi(c->kod())); };
    d.ekho = index(ekho_);
    d.szjament = index(szjament_);
}

bool ModositoFul::eventFilter(QObject* o, QEvent* e) {
    // Entering the empty allowance start proposes today's date.
    if (o == kedv_erv_ && e->type() == QEvent::FocusIn && !kedv_erv_->isReadOnly() &&
        kedv_erv_->text().trimmed().isEmpty())
        kedv_erv_->beallit(store::today());
    // The proposal does not consume the event: the base class still decides on it, so the box can
    // take the focus as usual.
    return SzemelyFul::eventFilter(o, e);
}

// To be called with an employer open, since the data is used without asking. The table itself may
// be absent; bermodosito_lista() then receives a null pointer.
void ModositoFul::katalogus() {
    std::vector<std::string> elemek;
    for (const auto& t : reference::bermodosito_lista(app_.ctx->data->table_if_exists(reference::kCsoportoFile)))
        elemek.push_back(reference::list_line(t));
    egyeb_modosito_->elemek(elemek);
}

// Sets whose modifiers are shown: the person and the number of the relationship. The other
// modifier methods use the same pair, so it has to be set before them; a blank adojel gives an
// empty list.
void ModositoFul::kapcsolat(const std::string& adojel, int sorsz) {
    adojel_ = adojel;
    sorsz_ = sorsz;
    modositok_betoltese();
}

// kijelol is a 1-based position: 1 selects row 0. A position outside the list is ignored and
// leaves no row selected by this method.
void ModositoFul::modositok_betoltese(std::optional<int> kijelol) {
    modosito_lista_->clear();
    // An open editor would refer to a position that may belong to another modifier after
    // reloading.
    szerkeszto_elrejtese();
    const store::DbfTable* lev = app_.open() ? app_.ctx->data->table_if_exists(employees::kLevonasoFile) : nullptr;
    if (!lev || trim(adojel_).empty()) return;
    // Added in the order of the query and not sorted: row n must stay the modifier at position n +
    // 1 for opening, saving and deleting.
    for (const auto r : employees::relationship_modifiers(*lev, adojel_, sorsz_))
        modosito_lista_->addItem(qs(trim(lev->text(r, "megnevezes"))));
    if (kijelol && *kijelol >= 1 && *kijelol <= modosito_lista_->count())
        modosito_lista_->setCurrentRow(*kijelol - 1);
}

// The counterpart of modosito_megnyitasa(): the editor goes and the button that saves the record
// comes back.
void ModositoFul::szerkeszto_elrejtese() {
    szerkeszto_->hide();
    modositok_rogzitese_->show();
}

void ModositoFul::modosito_hozzaadasa() {
    // Without a selected entry there is no code to convert, and without a person nothing to add
    // the modifier to.
    if (egyeb_modosito_->currentIndex() < 0 || trim(adojel_).empty()) return;
    const int kod = std::stoi(egyeb_modosito_->kod());
    std::optional<int> pozicio;
    const bool ok = futtat([&] { pozicio = employees::modifier_add(*app_.ctx->data, adojel_, sorsz_, kod); });
    // irt is emitted even when nothing was added, then with an empty text.
    if (ok) emit irt(pozicio ? "bérmódosító hozzáadva" : QString());
    if (!ok || !pozicio) return;  // no longer in the catalogue
    // The position returned for the new modifier selects it in the reloaded list; the editor stays
    // closed.
    modositok_betoltese(*pozicio);
    m_hatarido_->clear();
}

void ModositoFul::modosito_megnyitasa() {
    const int sor = modosito_lista_->currentRow();
    const store::DbfTable* lev = app_.open() ? app_.ctx->data->table_if_exists(employees::kLevonasoFile) : nullptr;
    if (sor < 0 || !lev) return;
    // The modifiers are queried again instead of being kept with the list, so the editor shows
    // what is stored now. The check below covers a table that has become shorter since the list
    // was filled.
    const auto rekordok = employees::relationship_modifiers(*lev, adojel_, sorsz_);
    if (static_cast<std::size_t>(sor) >= rekordok.size()) return;
    const auto m = employees::load_modifier(*lev, rekordok[static_cast<std::size_t>(sor)]);
    // Remembers the 1-based position for modosito_rogzitese(); row 0 is kept as 1, so that 0 can
    // mean that no modifier is being edited.
    szerkesztett_modosito_ = sor + 1;
    m_megnevezes_->setText(qs(m.megnevezes));
    // The amount is either a percentage or a sum in forints. The label, the name of the box and
    // its kind are changed together, and before the value is set, so that the value is handled as
    // the right kind.
    const QString mertek = m.szazalekos ? "Mértéke %" : "Mértéke Ft.";
    if (auto* l = qobject_cast<QLabel*>(szerkeszto_form_->labelForField(m_mertek_))) l->setText(mertek);
    m_mertek_->megnevezes(mertek);
    m_mertek_->fajta(m.szazalekos ? SzamMezo::Tizedes : SzamMezo::Osszeg);
    m_mertek_->beallit(m.mertek);
    m_minimum_->beallit(m.minimum);
    m_maximum_->beallit(m.maximum);
    m_bankszamla_->setText(qs(m.bankszamla));
    m_hatarido_->beallit(m.hatarido);
    szerkeszto_->setTitle(qs(trim(m.megnevezes)));
    szerkeszto_->show();
    // Leaves the editor's own button as the only one for saving while a modifier is open.
    modositok_rogzitese_->hide();
    m_mertek_->setFocus();
    // With the old amount selected, typing replaces it.
    m_mertek_->selectAll();
}

void ModositoFul::modosito_rogzitese() {
    if (szerkesztett_modosito_ < 1) return;
    // Nothing is stored while one of these boxes is invalid; only the first one found is marked
    // and gets the focus.
    if (auto* hibas = elso_hibas({m_mertek_, m_minimum_, m_maximum_, m_hatarido_})) {
        hibas->jelez(true);
        hibas->setFocus();
        return;
    }
    // Whether the amount is a percentage is not filled in, because the editor offers no way to
    // change it.
    employees::ModositoAdatok m;
    m.megnevezes = ss(m_megnevezes_->text());
    m.mertek = m_mertek_->szoveg();
    m.minimum = m_minimum_->szoveg();
    m.maximum = m_maximum_->szoveg();
    m.bankszamla = ss(m_bankszamla_->text());
    m.hatarido = m_hatarido_->datum();
    // Set to false by modifier_save() when the modifier did not survive the saving; the status
    // text then says deleted, and no row is selected afterwards.
    bool megmaradt = true;
    // Copied because the member is set back to 0 before the position is needed again for the
    // selection.
    const int pozicio = szerkesztett_modosito_;
    const bool ok = futtat(
        [&] { megmaradt = employees::modifier_save(*app_.ctx->data, adojel_, sorsz_, pozicio, m); });
    if (ok) emit irt(megmaradt ? "bérmódosító rögzítve" : "bérmódosító törölve");
    // After a failure the editor stays open with the typed values, and the remembered position
    // still holds for another try.
    if (!ok) return;
    szerkesztett_modosito_ = 0;
    modositok_betoltese(megmaradt ? std::optional<int>(pozicio) : std::nullopt);
}

void ModositoFul::modosito_torlese() {
    const int sor = modosito_lista_->currentRow();
    if (sor < 0) return;
    // Stays false if the call returns without deleting; the list is then left as it is and irt
    // carries an empty text.
    bool torolve = false;
    const bool ok = futtat([&] {
        torolve = employees::modifier_delete(*app_.ctx->data, adojel_, sorsz_, sor + 1, msg());
    });
    if (ok) emit irt(torolve ? "bérmódosító törölve" : QString());
    // The widget still holds the deleted row here, so count() - 1 is the new length. Of three
    // modifiers, deleting the second selects position min(2, 2), the former third; deleting the
    // third gives min(3, 2), the new last one. Deleting the only one gives 0, which
    // modositok_betoltese() ignores.
    if (ok && torolve) modositok_betoltese(std::min(sor + 1, modosito_lista_->count() - 1));
}

}  // namespace ber::ui
