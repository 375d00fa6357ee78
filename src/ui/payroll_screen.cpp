/*
 * Runs the monthly payroll of one employee at a time, from choosing the month to storing the
 * result. megnyit() creates the session szf_, which holds the month sheet; the absence and
 * modifier forms add lines to it, and lap_frissites() redraws the view from it after each change.
 * lap_modositva_ marks lines that are not stored yet, and month or row changes are held back by
 * elhagyhato(). valtas_tiltva_ silences the selection handlers while the code moves the selection
 * itself. Storing empties the sheet and then makes the copies.
 */
#include "ui/payroll_screen.hpp"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "common/contracts.hpp"
#include "common/dates.hpp"
#include "common/numbers.hpp"
#include "reference/modifier_catalogue.hpp"
#include "reports/payslip_printout.hpp"
#include "reports/payslips.hpp"
#include "shell/open_employer.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

using payroll::HaviLap;

namespace {

// A box as the engine takes it: empty means "not given" (the engine's
// default). The boxes are checked before (see jok): a bad one never gets here.
std::optional<double> doboz_ha_nyitott(const SzamMezo* e) { return e->isEnabled() ? e->ertek() : std::nullopt; }

// The boxes start at "0" and not empty, since an empty box would reach the engine as "not given".
SzamMezo* szamdoboz(const char* nev, const QString& megnevezes, SzamMezo::Fajta fajta, bool negativ = false) {
    auto* e = new SzamMezo(nev, megnevezes, fajta, negativ);
    e->setText("0");
    return e;
}

// Reports the first open box that holds no number of its kind and puts the
// cursor in it; true when every open box is good.
bool jok(std::initializer_list<SzamMezo*> mezok) {
    for (auto* e : mezok)
        if (e->isEnabled() && !e->jelez(true)) {
            e->setFocus();
            return false;
        }
    return true;
}

// The code of an absence kind ("-2" of "-2 - Munkaidőkeret havi egyenleg").
QString kieso_kod(const QString& fajta) { return fajta.section(' ', 0, 0); }

// A list that shows at least a few lines and takes the height there is.
void lista_magassag(QListWidget* l, int sorok) {
    sormagassag(l);
    // The 8 pixels are added once for the whole list, not per line: with a row height of 20, five
    // lines give a minimum of 108.
    l->setMinimumHeight(sormagassag(l->fontMetrics().lineSpacing()) * sorok + 8);
}

}  // namespace

PayrollScreen::PayrollScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);

    // Left: the month and the employees.
    auto* bal = new QVBoxLayout;
    honap_ = new QComboBox;
    honap_->setObjectName("honap");
    honap_->setPlaceholderText("Válasszon hónapot");
    // The month number is stored as item data. Reading the current data with nothing chosen gives
    // 0, which megnyit() uses as "no month yet".
    for (int m = 1; m <= 12; ++m) honap_->addItem(qs(Honapnev(m)), m);
    honap_->setCurrentIndex(-1);
    honap_->setMaxVisibleItems(12);
    bal->addWidget(honap_);
    racs_ = new EmployeeGrid;
    racs_->setObjectName("dolgozo_racs");
    bal->addWidget(racs_, 1);
    fo->addLayout(bal, 4);

    // Middle: the entries.
    auto* kozep = new QVBoxLayout;
    auto* kieso = new QGroupBox("Kieső idők");
    auto* kl = new QGridLayout(kieso);
    kieso_lista_ = new QListWidget;
    kieso_lista_->setObjectName("kieso_lista");
    for (const auto& k : payroll::kieso_idok()) kieso_lista_->addItem(qs(k));
    lista_magassag(kieso_lista_, 5);
    kl->addWidget(kieso_lista_, 0, 0, 1, 4);
    tol_ = new QComboBox;
    tol_->setObjectName("kieso_tol");
    ig_ = new QComboBox;
    ig_->setObjectName("kieso_ig");
    // Days are never negative; hours only as the working-time frame's
    // monthly balance (a month worked under the norm), see kieso_valasztva.
    napok_ = szamdoboz("kieso_napok", "Napok", SzamMezo::Tizedes);
    orak_ = szamdoboz("kieso_orak", "Órák", SzamMezo::Tizedes);
    auto cimke = [](const QString& t, QWidget* buddy) {
        auto* l = new QLabel(t);
        l->setBuddy(buddy);
        return l;
    };
    // A labelled box at (row, column) of a grid: the label, then the box.
    auto mezo = [&cimke](QGridLayout* g, int sor, int oszlop, const QString& felirat, QWidget* w) {
        g->addWidget(cimke(felirat, w), sor, oszlop);
        g->addWidget(w, sor, oszlop + 1);
    };
    mezo(kl, 1, 0, "Kezdő nap :", tol_);
    mezo(kl, 1, 2, "Utolsó nap :", ig_);
    mezo(kl, 2, 0, "Napok :", napok_);
    mezo(kl, 2, 2, "Órák :", orak_);
    kieso_rogzit_ = gomb("Rögzít", "kieso_rogzit");
    kl->addWidget(kieso_rogzit_, 3, 3, Qt::AlignRight);
    kl->setColumnStretch(1, 1);
    kl->setColumnStretch(3, 1);
    kl->setRowStretch(0, 1);
    kozep->addWidget(kieso, 1);

    auto* mod = new QGroupBox("bérmódosítók");
    auto* ml = new QGridLayout(mod);
    modosito_lista_ = new QListWidget;
    modosito_lista_->setObjectName("modosito_lista");
    lista_magassag(modosito_lista_, 5);
    ml->addWidget(modosito_lista_, 0, 0, 1, 4);
    // The amount may take away as well as add (the allowance of the severely
    // disabled is a negative line); the percentage, its bounds and the
    // quantity may not.
    osszeg_ = szamdoboz("modosito_osszeg", "Összeg", SzamMezo::Osszeg, true);
    szazalek_ = szamdoboz("modosito_szazalek", "%", SzamMezo::Tizedes);
    minimum_ = szamdoboz("modosito_minimum", "Minimum", SzamMezo::Osszeg);
    maximum_ = szamdoboz("modosito_maximum", "Maximum", SzamMezo::Osszeg);
    mennyiseg_ = szamdoboz("modosito_mennyiseg", "óra", SzamMezo::Tizedes);
    mennyiseg_felirat_ = cimke("óra :", mennyiseg_);
    mennyiseg_felirat_->setObjectName("modosito_mennyiseg_felirat");
    mezo(ml, 1, 0, "Összeg:", osszeg_);
    mezo(ml, 1, 2, "% :", szazalek_);
    mezo(ml, 2, 0, "Minimum", minimum_);
    mezo(ml, 2, 2, "Maximum", maximum_);
    ml->addWidget(mennyiseg_felirat_, 3, 0);
    ml->addWidget(mennyiseg_, 3, 1);
    modosito_rogzit_ = gomb("Rögzít", "modosito_rogzit");
    ml->addWidget(modosito_rogzit_, 3, 3, Qt::AlignRight);
    ml->setColumnStretch(1, 1);
    ml->setColumnStretch(3, 1);
    ml->setRowStretch(0, 1);
    kozep->addWidget(mod, 1);
    fo->addLayout(kozep, 5);

    // Right: the month sheet.
    auto* jobb = new QVBoxLayout;
    nev_ = new QLabel;
    nev_->setObjectName("dolgozo_neve");
    QFont f = nev_->font();
    f.setBold(true);
    nev_->setFont(f);
    jobb->addWidget(nev_);
    tetelek_ = new QListWidget;
    tetelek_->setObjectName("tetelek");
    sormagassag(tetelek_);
    jobb->addWidget(tetelek_, 1);
    mutat_ = gomb("Mutat", "mutat");
    rogzites_ = gomb("Bérszámfejtés rögzítése", "rogzites");
    // Read-only: the sheet can still be filled and previewed, not stored.
    irasi({rogzites_});
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(mutat_);
    gombok->addWidget(rogzites_, 1);
    jobb->addLayout(gombok);
    fo->addLayout(jobb, 4);

    // Tab order: month, employees, the absence entry, the modifier entry,
    // the sheet and its buttons.
    tab_sorrend({honap_, racs_->kereso(), racs_->tabla(), kieso_lista_, tol_, ig_, napok_, orak_, kieso_rogzit_,
                 modosito_lista_, osszeg_, szazalek_, minimum_, maximum_, mennyiseg_, modosito_rogzit_, tetelek_,
                 mutat_, rogzites_});

    connect(honap_, &QComboBox::currentIndexChanged, this, &PayrollScreen::honap_valtozott);
    connect(racs_, &EmployeeGrid::megnyitva, this, &PayrollScreen::dolgozo_megnyitas);
    connect(racs_, &EmployeeGrid::aktualis_valtozott, this, &PayrollScreen::valasztas_valtozott);
    // The fields form a chain: a changed day limit fills napok_, and the new text in napok_ fills
    // orak_. textChanged reacts to text set by the program too, which is what carries the second
    // step.
    connect(tol_, &QComboBox::currentIndexChanged, this, &PayrollScreen::napok_kitoltese);
    connect(ig_, &QComboBox::currentIndexChanged, this, &PayrollScreen::napok_kitoltese);
    connect(napok_, &QLineEdit::textChanged, this, &PayrollScreen::orak_kitoltese);
    // Both signals are needed because kieso_valasztva() looks at the current item and at whether
    // it is selected, and either can change without the other.
    connect(kieso_lista_, &QListWidget::itemSelectionChanged, this, &PayrollScreen::kieso_valasztva);
    connect(kieso_lista_, &QListWidget::currentItemChanged, this, &PayrollScreen::kieso_valasztva);
    connect(kieso_rogzit_, &QPushButton::clicked, this, &PayrollScreen::kieso_rogzites);
    connect(modosito_lista_, &QListWidget::currentItemChanged, this, &PayrollScreen::modosito_valasztva);
    // textEdited fires for typing alone, so resetting the quantity box from code does not
    // recalculate the amount.
    connect(mennyiseg_, &QLineEdit::textEdited, this, &PayrollScreen::megvaltas_osszege);
    connect(modosito_rogzit_, &QPushButton::clicked, this, &PayrollScreen::modosito_rogzites);
    connect(mutat_, &QPushButton::clicked, this, &PayrollScreen::elonezet);
    connect(rogzites_, &QPushButton::clicked, this, &PayrollScreen::tarolas);

    modosito_mezok_alaphelyzet();
}

void PayrollScreen::elenged() {
    szf_.reset();
    racs_->elenged();
}

void PayrollScreen::megnyit() {
    // The old session is destroyed before the new one is constructed, so two of them do not exist
    // side by side.
    szf_.reset();
    lap_modositva_ = false;
    szf_ = std::make_unique<payroll::Szamfejtes>(ctx(), msg());
    {
        // Loading the grid can move its current row. The guard keeps valasztas_valtozott() from
        // opening an employee now, before the session has a month; that happens once, further
        // down.
        const QScopedValueRollback<bool> tilt(valtas_tiltva_, true);
        racs_->betolt(&dir());
    }
    {
        // Clearing and refilling would fire currentItemChanged. It is blocked here, and the
        // modifier boxes are reset by a direct call afterwards.
        const QSignalBlocker b(modosito_lista_);
        modosito_lista_->clear();
        for (const auto& t : reference::bermodosito_lista(dir().table_if_exists(reference::kCsoportoFile))) {
            auto* i = new QListWidgetItem(qs(reference::list_line(t)));
            // The visible line is for reading; the code kept as item data is what the session is
            // asked for and what goes into the entry.
            i->setData(Qt::UserRole, t.kod);
            modosito_lista_->addItem(i);
        }
    }
    modosito_mezok_alaphelyzet();
    kieso_alaphelyzet();
    lap_frissites();
    // The combo box keeps its month between visits. honap_most_ remembers it as the place to
    // return to when a later month change is refused.
    honap_most_ = honap_->currentIndex();
    const int h = honap_->currentData().toInt();
    // Without a month the screen waits; honap_valtozott() sets the month and opens the employee
    // once one is chosen.
    if (h == 0) return;
    futtat([&] {
        // The month is set before an employee is opened, the same order as in honap_valtozott().
        szf_->honap(h);
        if (const auto r = racs_->aktualis()) szf_->megnyitas(*r);
    });
    lap_frissites();
}

// The flag alone is not enough: without a session, or with an empty sheet, there is nothing to
// lose and the screen counts as unchanged.
bool PayrollScreen::modositott() const { return szf_ && lap_modositva_ && !szf_->lap().empty(); }

bool PayrollScreen::mentes() { return tarolas_vegrehajtas(); }

void PayrollScreen::elvetes() {
    // The added lines go with the sheet: it is opened afresh when needed.
    lap_modositva_ = false;
}

// Moves the grid back to the employee whose sheet is open, after a refused change. The guard stops
// this move from being taken for a new choice by the user.
void PayrollScreen::kijeloles_vissza() {
    if (!szf_ || !szf_->rekord()) return;
    const QScopedValueRollback<bool> tilt(valtas_tiltva_, true);
    racs_->kivalaszt(static_cast<std::uint32_t>(*szf_->rekord()));
}

void PayrollScreen::valasztas_valtozott() {
    if (!szf_ || valtas_tiltva_) return;
    const auto r = racs_->aktualis();
    // A signal for the employee already open is ignored, so the sheet and its unsaved lines
    // survive repeated notifications.
    if (!r || szf_->rekord() == std::optional<std::size_t>(*r)) return;
    if (!elhagyhato()) {
        kijeloles_vissza();
        return;
    }
    dolgozo_megnyitas(*r);
}

void PayrollScreen::hideEvent(QHideEvent* e) {
    // Leaving the screen ends the session and drops its month sheet.
    if (!e->spontaneous()) {
        szf_.reset();
        if (elonezet_) elonezet_->hide();
    }
    Screen::hideEvent(e);
}

void PayrollScreen::honap_valtozott(int index) {
    if (!szf_ || index < 0 || valtas_tiltva_) return;
    if (!elhagyhato()) {
        // The combo box already shows the new month at this point. Setting the old index back
        // would run this handler again, so the guard makes that second call return at once.
        const QScopedValueRollback<bool> tilt(valtas_tiltva_, true);
        honap_->setCurrentIndex(honap_most_);
        return;
    }
    honap_most_ = index;
    lap_modositva_ = false;
    const int h = honap_->itemData(index).toInt();
    futtat([&] {
        szf_->honap(h);  // reopens the employee whose month is open
        const auto r = racs_->aktualis();
        // Setting the month may already have reopened the right employee; a second opening is
        // needed just when the grid stands on a different record.
        if (r && szf_->rekord() != std::optional<std::size_t>(*r)) szf_->megnyitas(*r);
    });
    kieso_alaphelyzet();
    lap_frissites();
}

// Both a double click and an accepted row change lead here. The grid is moved to the record first
// if it stands elsewhere, and the sheet is redrawn even when opening fails, so the view matches
// what the session holds.
void PayrollScreen::dolgozo_megnyitas(std::uint32_t rekord) {
    if (!szf_) return;
    lap_modositva_ = false;
    if (racs_->aktualis() != std::optional<std::uint32_t>(rekord)) {
        const QScopedValueRollback<bool> tilt(valtas_tiltva_, true);
        racs_->kivalaszt(rekord);
    }
    if (futtat([&] { szf_->megnyitas(rekord); })) kieso_alaphelyzet();
    lap_frissites();
}

// Rebuilds the name line, the item list and the day boxes from the session. With no session or an
// empty sheet it stops after clearing the name and the items, so it can be called in any state.
void PayrollScreen::lap_frissites() {
    tetelek_->clear();
    nev_->clear();
    if (!szf_) return;
    const HaviLap& lap = szf_->lap();
    if (lap.empty()) return;
    // Whose sheet this is: the name, the relationship and the month.
    nev_->setText(qs(lap.nev()) + " — " + QString::number(lap.sorsz()) + ". jogviszony (" +
                  qs(lap.adojel()) + "), " + honap_szoveg(ctx().ev(), szf_->honap()));
    const auto ft = [](double v) { return ss(forint(v)); };
    for (int r = payroll::sor::ElsoTetel; r <= lap.sorok(); ++r)
        tetelek_->addItem(qs(payroll::tetel_szoveg(lap, r, ft)));
    // The absence days offered are the employed days of the month.
    const int F = lap.F(), L = lap.L();
    // The day boxes are refilled just when the range differs, so days already picked survive a
    // redraw. First day and count together fix the range: F = 5 and L = 31 need 27 entries
    // beginning with 5. With F = 0 the boxes have to be empty.
    if (tol_->count() != (L >= F && F > 0 ? L - F + 1 : 0) || (F > 0 && tol_->itemData(0).toInt() != F)) {
        for (QComboBox* c : {tol_, ig_}) {
            // Filling an empty combo box changes its current index, which would start the day
            // count in the middle of the rebuild.
            const QSignalBlocker b(c);
            c->clear();
            if (F > 0)
                for (int d = F; d <= L; ++d) c->addItem(QString::number(d), d);
            c->setCurrentIndex(-1);
        }
    }
}

// Empties the absence form. The selection and the current row are cleared separately because the
// list keeps them apart, and kieso_valasztva() reads both.
void PayrollScreen::kieso_alaphelyzet() {
    kieso_lista_->clearSelection();
    kieso_lista_->setCurrentRow(-1);
    tol_->setCurrentIndex(-1);
    ig_->setCurrentIndex(-1);
    napok_->setText("0");
    // The hours are set after the days, because a change of napok_ makes orak_kitoltese()
    // overwrite this box.
    orak_->setText("0");
}

void PayrollScreen::napok_kitoltese() {
    if (!szf_ || szf_->lap().empty()) return;
    const int tol = tol_->currentData().toInt(), ig = ig_->currentData().toInt();
    // An unpicked box reads as 0. With the first day at 10 and no last day yet, 0 < 10 ends the
    // method, and so does a reversed range.
    if (tol <= 0 || ig < tol) return;
    int n = 0;
    // The session does the counting, so the figure follows its rule and is not a plain difference
    // of the two dates.
    if (futtat([&] { n = szf_->napok(tol, ig).napok; })) napok_->setText(QString::number(n));
}

void PayrollScreen::orak_kitoltese() {
    if (!szf_ || szf_->lap().empty()) return;
    // When the days box gives no value the hours stay as they were, so clearing it in order to
    // retype does not wipe them.
    if (const auto n = napok_->ertek()) orak_->setText(qs(payroll::szam(szf_->orak(*n))));
}

void PayrollScreen::kieso_valasztva() {
    const auto* i = kieso_lista_->currentItem();
    // Set on each change of selection, so the permission for a minus sign is withdrawn as soon as
    // another kind, or none, is chosen.
    orak_->negativ(i && i->isSelected() && kieso_kod(i->text()) == "-2");
}

// Hands the absence form to the session as one entry. Choices not made are passed on as they are:
// an unselected kind leaves the default, an unpicked day gives 0, and judging them is left to the
// session. On failure the form keeps its content for correction; on success the sheet is marked
// changed and the form is emptied.
void PayrollScreen::kieso_rogzites() {
    if (!szf_ || !jok({napok_, orak_})) return;
    const bool ok = futtat([&] {
        payroll::KiesoBevitel k;
        if (const auto* i = kieso_lista_->currentItem(); i && i->isSelected()) k.fajta = ss(i->text());
        k.tol = tol_->currentData().toInt();
        k.ig = ig_->currentData().toInt();
        k.napok = napok_->ertek();
        k.orak = orak_->ertek();
        szf_->kieso_ido(k);
    });
    if (!ok) return;
    lap_modositva_ = true;
    lap_frissites();
    kieso_alaphelyzet();
}

void PayrollScreen::modosito_mezok_alaphelyzet() {
    // Clearing mezok_ matters as much as the boxes: its megvaltas flag would otherwise let
    // megvaltas_osszege() work for a modifier that is no longer chosen.
    mezok_ = {};
    for (SzamMezo* e : {osszeg_, szazalek_, minimum_, maximum_, mennyiseg_}) {
        e->setText("0");
        e->setEnabled(false);
    }
    mennyiseg_felirat_->setText("óra :");
    mennyiseg_->megnevezes("óra");
}

// Opens the boxes that the chosen modifier uses and fills in its default values. The reset comes
// first, so boxes opened by the previous modifier are closed again, also when nothing is chosen or
// the query fails.
void PayrollScreen::modosito_valasztva() {
    modosito_mezok_alaphelyzet();
    const auto* i = modosito_lista_->currentItem();
    if (!szf_ || !i) return;
    payroll::ModositoMezok m;
    if (!futtat([&] { m = szf_->modosito_valasztas(i->data(Qt::UserRole).toInt()); })) return;
    mezok_ = m;
    if (m.osszeg_be) {
        osszeg_->setEnabled(true);
        osszeg_->beallit(payroll::szam(m.osszeg));
    }
    if (m.szazalek_be) {
        // The percentage and its two bounds belong together and are opened by one flag.
        for (SzamMezo* e : {szazalek_, minimum_, maximum_}) e->setEnabled(true);
        szazalek_->beallit(payroll::szam(m.szazalek));
        minimum_->beallit(payroll::szam(m.minimum));
        maximum_->beallit(payroll::szam(m.maximum));
    }
    mennyiseg_->setEnabled(m.mennyiseg_be);
    const bool naponta = m.mennyiseg_felirat == "nap";
    mennyiseg_felirat_->setText(naponta ? "nap" : "óra :");
    mennyiseg_->megnevezes(naponta ? "nap" : "óra");
}

// Keeps the amount in step with the quantity for modifiers marked megvaltas. An empty quantity
// counts as 0 and an invalid one leaves the amount alone. Each accepted keystroke overwrites the
// amount box, including a figure typed there by hand.
void PayrollScreen::megvaltas_osszege() {
    if (!szf_ || !mezok_.megvaltas || !mennyiseg_->ervenyes()) return;
    const auto n = mennyiseg_->ertek();
    double osszeg = 0;
    if (futtat([&] { osszeg = szf_->megvaltas_osszeg(n.value_or(0)); })) osszeg_->beallit(payroll::szam(Rnd(osszeg)));
}

void PayrollScreen::modosito_rogzites() {
    if (!szf_ || !jok({osszeg_, szazalek_, minimum_, maximum_, mennyiseg_})) return;
    const auto* i = modosito_lista_->currentItem();
    const bool ok = futtat([&] {
        payroll::ModositoBevitel b;
        // With no modifier chosen the code is 0, and the session decides what becomes of it.
        b.kod = i ? i->data(Qt::UserRole).toInt() : 0;
        // A closed box is sent as "not given" and not as the 0 it displays, so the session can
        // tell an unused field from a zero that was entered.
        b.osszeg = doboz_ha_nyitott(osszeg_);
        b.szazalek = doboz_ha_nyitott(szazalek_);
        b.minimum = doboz_ha_nyitott(minimum_);
        b.maximum = doboz_ha_nyitott(maximum_);
        b.mennyiseg = doboz_ha_nyitott(mennyiseg_);
        szf_->modosito(b);
    });
    if (!ok) return;
    lap_modositva_ = true;
    lap_frissites();
}

void PayrollScreen::elonezet() {
    if (!szf_) return;
    // The preview works on a copy of the sheet; lap_modositva_ is untouched, so lines not yet
    // stored still count as changes afterwards.
    HaviLap lap;
    if (futtat([&] { lap = szf_->mutat(); })) elonezet_mutatasa(lap);
}

void PayrollScreen::tarolas() { tarolas_vegrehajtas(); }

// Stores the sheet and reports success to both the button and mentes(). Failure returns early with
// the sheet and the changed mark intact. After the store everything is taken from the returned
// copy, since the session's own sheet is empty by then.
bool PayrollScreen::tarolas_vegrehajtas() {
    if (!szf_) return false;
    HaviLap lap;
    if (!futtat([&] { lap = szf_->rogzites(); })) return false;
    lap_modositva_ = false;
    // The sheet is emptied by the store; the line above the (empty) sheet
    // and the status line say whose month was stored.
    const QString kesz = qs(lap.nev()) + " — " + honap_szoveg(ctx().ev(), szf_->honap()) + " rögzítve";
    emit allapot(kesz);
    lap_frissites();
    // Written after lap_frissites(), which clears this label.
    nev_->setText(kesz);
    kieso_alaphelyzet();
    {
        // The handler is blocked and the boxes are reset directly below, so the session is not
        // asked about a modifier here.
        const QSignalBlocker b(modosito_lista_);
        modosito_lista_->setCurrentRow(-1);
    }
    modosito_mezok_alaphelyzet();
    // The copies the settings ask for: a failure is reported and leaves the
    // stored payroll as it is.
    futtat([&] {
        shell::load_identity(ctx());
        reports::rogzites_utan(ctx(), szf_->honap(), lap.adojel(), lap.sorsz(), lap.F(), lap.L(), msg(),
                               nyomtato_gyar(app_, reports::kBerjegyzekMunkaCim), nyomtato_neve(app_));
    });
    // The result tells whether the payroll was stored; trouble with the copies does not turn it
    // into a failure.
    return true;
}

// Shows the page images in a dialog that is built on first use and reused afterwards. Later calls
// replace the pages alone, so the buttons are connected once.
void PayrollScreen::elonezet_mutatasa(const HaviLap& lap) {
    shell::load_identity(ctx());
    // The PDF button works later, when the lap argument no longer exists, so the sheet is kept in
    // a member.
    elonezet_lap_ = lap;
    const qreal arany = devicePixelRatioF();
    // Pages are drawn at the screen's real density: a ratio of 1.5 gives 144 dots per inch, which
    // keeps text sharp on scaled displays.
    const auto oldalak = reports::elonezet_kepek(ctx(), lap, szf_->honap(), msg(), 96.0 * arany);
    if (!elonezet_) {
        elonezet_ = new QDialog(this);
        elonezet_->setObjectName("berjegyzek_elonezet");
        elonezet_->setWindowTitle(reports::kElonezetCim);
        elonezet_->setModal(true);
        auto* lay = new QVBoxLayout(elonezet_);
        auto* gorgeto = new QScrollArea;
        gorgeto->setObjectName("elonezet_gorgeto");
        gorgeto->setAlignment(Qt::AlignHCenter);
        gorgeto->setBackgroundRole(QPalette::Dark);
        elonezet_oldalak_ = new QWidget;
        auto* oldal_lay = new QVBoxLayout(elonezet_oldalak_);
        oldal_lay->setSpacing(12);
        gorgeto->setWidget(elonezet_oldalak_);
        gorgeto->setWidgetResizable(true);
        lay->addWidget(gorgeto, 1);
        auto* gombok = new QDialogButtonBox(QDialogButtonBox::Close);
        auto* pdf = gombok->addButton("PDF megnyitása", QDialogButtonBox::ActionRole);
        pdf->setObjectName("elonezet_pdf");
        connect(pdf, &QPushButton::clicked, this, [this] {
            // The session can end while the dialog object lives on, so the button checks for it
            // before use.
            if (!szf_) return;
            std::optional<std::filesystem::path> f;
            if (futtat([&] { f = reports::elonezet_pdf(ctx(), elonezet_lap_, szf_->honap(), msg()); }) && f)
                pdf_mutatasa(app_, *f);
        });
        gombok->button(QDialogButtonBox::Close)->setText("Bezárás");
        gombok->button(QDialogButtonBox::Close)->setObjectName("elonezet_bezar");
        connect(gombok, &QDialogButtonBox::rejected, elonezet_, &QDialog::reject);
        lay->addWidget(gombok);
    }
    auto* oldal_lay = static_cast<QVBoxLayout*>(elonezet_oldalak_->layout());
    // takeAt() hands over ownership, so both the label and its layout item are deleted. The
    // closing stretch has no widget, and deleting the null pointer does nothing.
    while (QLayoutItem* it = oldal_lay->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    int szeles = 0;
    for (const QImage& kep : oldalak) {
        QPixmap pm = QPixmap::fromImage(kep);
        // Tells Qt that the image is dense, so it appears at normal size: 1191 pixels at a ratio
        // of 1.5 take up 794 on the screen.
        pm.setDevicePixelRatio(arany);
        auto* oldal = new QLabel;
        oldal->setObjectName("elonezet_oldal");
        oldal->setPixmap(pm);
        oldal->setFrameShape(QFrame::Box);
        oldal_lay->addWidget(oldal, 0, Qt::AlignHCenter);
        szeles = std::max(szeles, static_cast<int>(kep.width() / arany));
    }
    // The stretch went out with the old pages and is added again after the last one, which keeps a
    // short document at the top.
    oldal_lay->addStretch(1);
    // The widest page sets the dialog width, with 60 more for the surroundings: 794 gives 854.
    elonezet_->resize(szeles + 60, 860);
    elonezet_->show();
    elonezet_->raise();
    elonezet_->activateWindow();
}

}  // namespace ber::ui
