/*
 * Builds the page where an employee's dependents are leafed through one at a time and added,
 * changed or deleted, together with the employee's own family claim. Choosing an employee sets the
 * record number, which sizes the pager from the count stored on that record; the pager's position
 * then selects the dependent loaded into the boxes. The buttons write to the store through the
 * employees functions and, on success, reload the page from it, so the boxes follow what was
 * stored. The claim travels separately: it is shown and collected with the employee's data, and is
 * also sent along when a dependent is modified.
 */
#include "ui/person_dependents_tab.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/compounds.hpp"
#include "employees/dependents.hpp"
#include "store/data_dir.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

// Builds the widgets first and connects the signals at the very end, so the pager cannot call
// gyerek_mutatasa before the boxes it fills exist.
GyerekFul::GyerekFul(AppState& app, QWidget* parent) : SzemelyFul(app, parent) {
    auto* v = new QVBoxLayout(this);

    auto* fej = new QHBoxLayout;
    eltartottak_szama_ = szoveg("eltartottak_szama", 2);
    // Display only: the number comes from the employee's record in gyerekek_betoltese and is not
    // collected by gyujt. It takes no focus and is absent from the tab order.
    eltartottak_szama_->setReadOnly(true);
    eltartottak_szama_->setFocusPolicy(Qt::NoFocus);
    eltartottak_szama_->setAlignment(Qt::AlignRight);
    eltartottak_szama_->setFixedWidth(szelesseg(eltartottak_szama_, "0000"));
    auto* ecimke = new QLabel("Eltartottak száma");
    ecimke->setBuddy(eltartottak_szama_);
    lapozo_ = new QScrollBar(Qt::Horizontal);
    lapozo_->setObjectName("eltartott_lapozo");
    // Positions are zero-based, so the empty state and a single dependent both have the range 0 to
    // 0; only the label beside the pager tells them apart, as "0/0" or "1/1".
    lapozo_->setRange(0, 0);
    lapozo_->setPageStep(1);
    lapozo_->setMinimumWidth(160);
    pozicio_ = new QLabel("0/0");
    pozicio_->setObjectName("eltartott_pozicio");
    pozicio_->setMinimumWidth(szelesseg(pozicio_, "00/00"));
    fej->addWidget(ecimke);
    fej->addWidget(eltartottak_szama_);
    fej->addSpacing(16);
    fej->addWidget(lapozo_);
    fej->addWidget(pozicio_);
    fej->addStretch(1);
    v->addLayout(fej);

    auto* ket = new QHBoxLayout;
    auto* f1 = urlap();
    gy_adojel_ = szamjegyek("gy_adojel", 10);
    gy_adojel_->setMaximumWidth(szelesseg(gy_adojel_, "00000000000"));
    f1->addRow("Adojel", gy_adojel_);
    gy_nev_ = szoveg("gy_nev", 60);
    f1->addRow("Születési neve", gy_nev_);
    gy_szul_hely_ = szoveg("gy_szul_hely", 30);
    f1->addRow("Születési hely", gy_szul_hely_);
    gy_szul_datum_ = new DatumMezo("gy_szul_datum", "Születési idő");
    gy_szul_datum_->mai_nap_lenyitaskor = true;
    f1->addRow("Születési idő", gy_szul_datum_);
    gy_anyja_neve_ = szoveg("gy_anyja_neve", 60);
    f1->addRow("Anyja neve", gy_anyja_neve_);
    // Index i means the same address part in cim_mezok, cim_helyek, gy_cim_ and the pointer arrays
    // of gyerek_mutatasa and gyerek_modositas, from the postcode at 0 to the door at 6.
    // kAddressWidths is read with the same index. Reordering one of them alone would show or store
    // parts in the wrong place.
    static const char* cim_mezok[7] = {"gy_irsz",    "gy_varos",  "gy_kozter_nev", "gy_kozter_jelleg",
                                       "gy_hazszam", "gy_emelet", "gy_ajto"};
    static const char* cim_helyek[7] = {"ir.szám", "Város", "Közter neve", "Közter jellege", "Házszám",
                                        "Emelet", "Ajtó"};
    for (int i = 0; i < 7; ++i) {
        gy_cim_[i] = szoveg(cim_mezok[i], static_cast<int>(kAddressWidths[static_cast<std::size_t>(i)]));
        gy_cim_[i]->setPlaceholderText(cim_helyek[i]);
        gy_cim_[i]->setToolTip(cim_helyek[i]);
    }
    gy_cim_[0]->setFixedWidth(szelesseg(gy_cim_[0], "ir.szám"));
    gy_cim_[3]->setMinimumWidth(szelesseg(gy_cim_[3], "Közter jellege"));
    auto* cim = new QWidget;
    auto* cg = new QGridLayout(cim);
    cg->setContentsMargins(0, 0, 0, 0);
    // Three columns: box 0 takes one and box 1 two in the first row, box 2 takes two and box 3 one
    // in the second, and boxes 4 to 6 share a nested row across all three.
    cg->addWidget(gy_cim_[0], 0, 0);
    cg->addWidget(gy_cim_[1], 0, 1, 1, 2);
    cg->addWidget(gy_cim_[2], 1, 0, 1, 2);
    cg->addWidget(gy_cim_[3], 1, 2);
    auto* hsor = new QHBoxLayout;
    for (int i = 4; i < 7; ++i) hsor->addWidget(gy_cim_[i]);
    cg->addLayout(hsor, 2, 0, 1, 3);
    cg->setColumnStretch(1, 2);
    cg->setColumnStretch(2, 1);
    auto* cimcimke = new QLabel("Címe");
    cimcimke->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cimcimke->setBuddy(gy_cim_[0]);
    f1->addRow(cimcimke, cim);
    ket->addLayout(f1, 1);
    ket->addSpacing(12);

    auto* jobb = new QVBoxLayout;
    auto* f2 = urlap();
    gy_minoseg_ = new KodLista("gy_minoseg", employees::minoseg_lista());
    f2->addRow("Eltartott minősége", gy_minoseg_);
    gy_jogosult_ = new KodLista("gy_jogosult", employees::jogosult_lista());
    f2->addRow("Jogosultság jogcíme", gy_jogosult_);
    gy_valtozas_ = new DatumMezo("gy_valtozas", "Változás dátuma");
    f2->addRow("Változás dátuma", gy_valtozas_);
    gy_kedvezmeny_ = new KodLista("gy_kedvezmeny", employees::kedvezmeny_lista());
    f2->addRow("Kedv. tipusa", gy_kedvezmeny_);
    gy_kedv_30_ = new KodLista("gy_kedv_30", employees::kedv30_lista());
    f2->addRow("30 év alatti jogcím", gy_kedv_30_);
    // Lets eventFilter see key presses before the lists handle them. A list added here must also
    // be added to the loop there, otherwise its Backspace is not intercepted.
    for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_}) c->installEventFilter(this);
    jobb->addLayout(f2);

    auto* igeny = new QGroupBox("Érvényesítés módja");
    igeny->setObjectName("ervenyesites_modja");
    auto* f3 = urlap();
    igeny->setLayout(f3);
    egyedul_ = new QCheckBox("Egyedül");
    egyedul_->setObjectName("egyedul");
    kozosen_ = new QCheckBox("Közösen");
    kozosen_->setObjectName("kozosen");
    kizaro(egyedul_, {kozosen_});
    kizaro(kozosen_, {egyedul_});
    f3->addRow(egy_sorban({egyedul_, kozosen_}));
    tars_nev_ = szoveg("tars_nev", 40);
    f3->addRow("Társ név", tars_nev_);
    tars_ado_ = szamjegyek("tars_ado", 10);
    tars_ado_->setMaximumWidth(szelesseg(tars_ado_, "00000000000"));
    f3->addRow("Társ adójele", tars_ado_);
    cs_ossz_ = new SzamMezo("cs_ossz", "Érvényesítendő összeg Ft.", SzamMezo::Osszeg);
    cs_ossz_->setMaximumWidth(szelesseg(cs_ossz_, "00 000 000 00"));
    f3->addRow("Érvényesítendő összeg Ft.", cs_ossz_);
    jobb->addWidget(igeny);
    ket->addLayout(jobb, 1);
    v->addLayout(ket);
    v->addStretch(1);

    auto* uj = gomb("Új", "gy_uj");
    auto* torles = gomb("Törlés", "gy_torles");
    auto* modositas = gomb("Módosítás", "gy_modositas");
    v->addLayout(gombsor({}, {uj, torles, modositas}));

    // The pager, the dependent's left column, the right column with the
    // claim; Enter from the last box reaches "Módosítás", which stores
    // them ("Új" and "Törlés" come after it).
    tab_sorrend({lapozo_, gy_adojel_, gy_nev_, gy_szul_hely_, gy_szul_datum_, gy_anyja_neve_, gy_cim_[0], gy_cim_[1],
                 gy_cim_[2], gy_cim_[3], gy_cim_[4], gy_cim_[5], gy_cim_[6], gy_minoseg_, gy_jogosult_, gy_valtozas_,
                 gy_kedvezmeny_, gy_kedv_30_, egyedul_, kozosen_, tars_nev_, tars_ado_, cs_ossz_, modositas, uj,
                 torles});

    connect(uj, &QPushButton::clicked, this, &GyerekFul::gyerek_uj);
    connect(torles, &QPushButton::clicked, this, &GyerekFul::gyerek_torles);
    connect(modositas, &QPushButton::clicked, this, &GyerekFul::gyerek_modositas);
    // The slot takes no argument, so Qt drops the new value; gyerek_mutatasa reads the position
    // from the pager itself.
    connect(lapozo_, &QScrollBar::valueChanged, this, &GyerekFul::gyerek_mutatasa);
}

// Fills only the claim, which belongs to the employee; the dependent's boxes are loaded through
// dolgozo. Any code other than "T" or "R" leaves both check boxes clear.
void GyerekFul::mutat(const employees::DolgozoAdatok& d) {
    egyedul_->setChecked(d.csaladi == "T");
    kozosen_->setChecked(d.csaladi == "R");
    tars_nev_->setText(qs(d.tars_nev));
    tars_ado_->setText(qs(d.tars_ado));
    cs_ossz_->beallit(d.cs_ossz);
}

// The reverse of mutat, also used by gyerek_modositas to read the claim. No tick gives "N", and
// "T" would win if both boxes were ticked.
void GyerekFul::gyujt(employees::DolgozoAdatok& d) const {
    d.csaladi = egyedul_->isChecked() ? "T" : kozosen_->isChecked() ? "R" : "N";
    d.cs_ossz = cs_ossz_->szoveg();
    d.tars_nev = ss(tars_nev_->text());
    d.tars_ado = ss(tars_ado_->text());
}

// The event type is tested before the cast, since only a key event may be read as QKeyEvent.
// Returning true keeps the key from the list itself; everything else goes on to the base class.
bool GyerekFul::eventFilter(QObject* o, QEvent* e) {
    // Backspace empties a dependent's code list.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace)
        for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_})
            if (o == c) {
                c->setCurrentIndex(-1);
                msg().info("Adat nélküli rögzítés");
                return true;
            }
    return SzemelyFul::eventFilter(o, e);
}

// Gives null when no data is open, so callers must test the result before using it.
const store::DbfTable* GyerekFul::szemely() const {
    return app_.open() ? app_.ctx->data->table_if_exists(employees::kSzemelyFile) : nullptr;
}

// The count is the number kept in the employee's record, not a count of dependent records. No
// table, no chosen employee, or a record number at or past the table's size gives 0; with 5
// records, number 5 is already out of range.
int GyerekFul::eltartottak() const {
    const store::DbfTable* t = szemely();
    return t && rekord_ && *rekord_ < t->size() ? static_cast<int>(t->number(*rekord_, "eltartott")) : 0;
}

// Guarded like eltartottak, giving an empty string instead of 0. This is the key by which
// gyerek_mutatasa finds the dependents.
std::string GyerekFul::adojel() const {
    const store::DbfTable* t = szemely();
    return t && rekord_ && *rekord_ < t->size() ? t->text(*rekord_, "adojel") : std::string();
}

int GyerekFul::pozicio() const { return lapozo_->value(); }

// A newly chosen employee starts at the first dependent. With no record the count is 0, so the
// same path empties the page.
void GyerekFul::dolgozo(std::optional<std::size_t> rekord) {
    rekord_ = rekord;
    gyerekek_betoltese(0);
}

// Rereads the count, so it must run after every stored change that may alter it. The position is
// zero-based and may lie outside the range.
void GyerekFul::gyerekek_betoltese(int pozicio) {
    const int n = eltartottak();
    eltartottak_szama_->setText(n > 0 ? QString::number(n) : QString());
    // Setting the range and then the value could each emit valueChanged and load a dependent
    // halfway through. With signals blocked, the explicit call at the end loads once, and does so
    // even when the position has not changed.
    const QSignalBlocker tilt(lapozo_);
    lapozo_->setRange(0, std::max(0, n - 1));
    // If the last of three was deleted, position 2 arrives with a count of 2: the range becomes 0
    // to 1, the value 1, and the label reads "2/2".
    lapozo_->setValue(std::clamp(pozicio, 0, std::max(0, n - 1)));
    gyerek_mutatasa();
}

// Leaves the claim boxes alone, because they hold the employee's data and do not change from one
// dependent to the next.
void GyerekFul::gyerek_uritese() {
    for (auto* e : {gy_adojel_, gy_nev_, gy_szul_hely_, gy_anyja_neve_}) e->clear();
    for (auto* e : gy_cim_) e->clear();
    gy_szul_datum_->clear();
    gy_valtozas_->clear();
    for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_}) c->setCurrentIndex(-1);
}

void GyerekFul::gyerek_mutatasa() {
    const int n = eltartottak();
    const int k = lapozo_->value() + 1;
    pozicio_->setText(n >= 1 ? QString("%1/%2").arg(k).arg(n) : QString("0/0"));
    // Emptying comes before the early returns below, so that nothing of the previously shown
    // dependent stays in the boxes when there is none to load.
    gyerek_uritese();
    const store::DbfTable* gy = app_.open() ? app_.ctx->data->table_if_exists(employees::kGyerekekFile) : nullptr;
    if (n < 1 || !gy) return;
    const auto rekordok = employees::eltartottak(*gy, adojel());
    // The count and the records found by key come from different tables and may differ. With a
    // count of 3 but two records found, position 3 stays blank while the label still reads "3/3".
    if (static_cast<std::size_t>(k) > rekordok.size()) return;
    const auto d = employees::load_dependent(*gy, rekordok[static_cast<std::size_t>(k - 1)]);
    gy_adojel_->setText(qs(d.adojel));
    gy_nev_->setText(qs(d.nev));
    gy_szul_hely_->setText(qs(d.szul_hely));
    gy_anyja_neve_->setText(qs(d.anyja_neve));
    gy_szul_datum_->beallit(d.szul_datum);
    gy_valtozas_->beallit(d.valtozas);
    const std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                                 &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) gy_cim_[i]->setText(qs(*cim[i]));
    gy_minoseg_->kod_szerint(d.minoseg);
    gy_jogosult_->kod_szerint(d.jogosult);
    gy_kedvezmeny_->kod_szerint(d.kedvezmeny);
    gy_kedv_30_->kod_szerint(d.kedv_30);
}

// Only the chosen kedvezmeny code is passed on for the new dependent; the reload then replaces
// whatever else stands in the dependent's boxes.
void GyerekFul::gyerek_uj() {
    if (!rekord_) return;
    int pozicio = 0;
    const bool ok = futtat([&] {
        pozicio = employees::dependent_add(*app_.ctx->data, *rekord_, gy_kedvezmeny_->valasztott());
    });
    if (ok) emit irt("eltartott hozzáadva");
    if (!ok) return;
    // dependent_add returns a one-based position, the pager is zero-based: a returned 3 moves the
    // pager to 2. On failure this is not reached and the page stays as it was.
    gyerekek_betoltese(pozicio - 1);
    gy_adojel_->setFocus();
}

// Stores the shown dependent and the employee's claim in one call, then reloads the same position.
void GyerekFul::gyerek_modositas() {
    if (!rekord_) return;
    // Checked before anything is collected, so a faulty box stops the whole save and gets the
    // focus. The claim's amount is included because it is stored along with the dependent.
    if (auto* hibas = elso_hibas({gy_szul_datum_, gy_valtozas_, cs_ossz_})) {
        hibas->jelez(true);
        hibas->setFocus();
        return;
    }
    employees::EltartottAdatok d;
    d.adojel = ss(gy_adojel_->text());
    d.nev = ss(gy_nev_->text());
    d.szul_hely = ss(gy_szul_hely_->text());
    d.anyja_neve = ss(gy_anyja_neve_->text());
    d.szul_datum = gy_szul_datum_->datum();
    d.valtozas = gy_valtozas_->datum();
    std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                           &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) *cim[i] = ss(gy_cim_[i]->text());
    d.minoseg = gy_minoseg_->valasztott();
    d.jogosult = gy_jogosult_->valasztott();
    d.kedvezmeny = gy_kedvezmeny_->valasztott();
    d.kedv_30 = gy_kedv_30_->valasztott();
    // A temporary record lets gyujt do the reading, so the check boxes are turned into codes in
    // one place; just the four claim fields are copied out of it.
    employees::DolgozoAdatok igeny_mezok;
    gyujt(igeny_mezok);
    employees::CsaladiIgenyles igeny;
    igeny.csaladi = igeny_mezok.csaladi;
    igeny.cs_ossz = igeny_mezok.cs_ossz;
    igeny.tars_nev = igeny_mezok.tars_nev;
    igeny.tars_ado = igeny_mezok.tars_ado;
    const int pozicio = lapozo_->value();
    const bool ok = futtat([&] { employees::dependent_save(*app_.ctx->data, *rekord_, pozicio + 1, d, igeny); });
    if (ok) emit irt("eltartott rögzítve");
    if (ok) gyerekek_betoltese(pozicio);
}

void GyerekFul::gyerek_torles() {
    // With no dependents the pager still stands at 0, which would ask for the deletion of
    // dependent 1.
    if (!rekord_ || eltartottak() <= 0) return;
    const int pozicio = lapozo_->value();
    const bool ok = futtat([&] { employees::dependent_delete(*app_.ctx->data, *rekord_, pozicio + 1); });
    if (ok) emit irt("eltartott törölve");
    // The old position is kept, so the dependent that followed the deleted one comes into view;
    // after deleting the last, the clamp steps back to the new last.
    if (ok) gyerekek_betoltese(pozicio);
}

}  // namespace ber::ui
