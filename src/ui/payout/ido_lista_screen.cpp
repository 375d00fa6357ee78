/*
 * Builds one of two yearly list screens, chosen by the kieso flag, and starts the matching report.
 * Widgets that belong to the other variant are not created and their pointers stay null, so the
 * methods test them before use. megnyit() restores the default choices, tipus_valtozott() keeps
 * the grouping box in step with the list type, and start() turns the buttons into report arguments
 * for the printer or for a preview PDF.
 */
#include "ui/payout/ido_lista_screen.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "reports/ido_listak.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "store/data_dir.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

QRadioButton* radio(const QString& felirat, const char* nev) {
    auto* r = new QRadioButton(felirat);
    r->setObjectName(nev);
    return r;
}

}  // namespace

IdoListaScreen::IdoListaScreen(AppState& app, bool kieso, QWidget* parent) : Screen(app, parent), kieso_(kieso) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* bal = new QVBoxLayout;
    // reszletes_ and eves_ exist in the working-time variant alone; with kieso_ set they keep
    // their null initial value.
    if (!kieso_) {
        auto* lista = new QGroupBox("Lista tipusa");
        auto* l = new QVBoxLayout(lista);
        reszletes_ = radio("Részletes lista", "reszletes");
        eves_ = radio("Éves összesítés", "eves");
        l->addWidget(reszletes_);
        l->addWidget(eves_);
        bal->addWidget(lista);
        connect(reszletes_, &QRadioButton::toggled, this, &IdoListaScreen::tipus_valtozott);
    }
    osszesites_ = new QGroupBox("Összesítés");
    // Radio buttons exclude each other within one parent widget. Giving the grouping its own box
    // keeps that choice independent of the list type above.
    auto* o = new QVBoxLayout(osszesites_);
    datum_ = radio("Dátum szerint", "datum_szerint");
    tipus_ = radio(kieso_ ? "tipusonként" : "Tipusonként", "tipusonkent");
    dolgozo_ = radio("Dolgozónként", "dolgozonkent");
    for (auto* r : {datum_, tipus_, dolgozo_}) o->addWidget(r);
    bal->addWidget(osszesites_);
    if (kieso_) {
        mindenki_ = new QCheckBox("Minden dolgozó");
        mindenki_->setObjectName("minden_dolgozo");
        bal->addWidget(mindenki_);
    }
    nyomtatas_ = new QCheckBox("Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    bal->addWidget(nyomtatas_);
    start_ = gomb(kieso_ ? "Start" : "Lista készítés", "start");
    bal->addWidget(start_);
    bal->addStretch(1);
    fo->addLayout(bal);
    // racs_ and mindenki_ are created under the same condition, so code that has found mindenki_
    // non-null may use racs_ without a further test.
    if (kieso_) {
        racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Alkalmazottak);
        racs_->setObjectName("dolgozo_racs");
        fo->addWidget(racs_, 1);
        // Everybody, or the one employee chosen in the grid.
        connect(mindenki_, &QCheckBox::toggled, racs_, [this](bool mind) { racs_->setVisible(!mind); });
    } else {
        fo->addStretch(1);
    }
    connect(start_, &QPushButton::clicked, this, &IdoListaScreen::start);
}

void IdoListaScreen::elenged() {
    if (racs_) racs_->elenged();
}

void IdoListaScreen::tipus_valtozott() {
    // The grouping belongs to the detailed list.
    osszesites_->setEnabled(!eves_ || !eves_->isChecked());
}

void IdoListaScreen::megnyit() {
    ctx().kepernyo_mod = kieso_ ? "kieso napok" : "ido adatok";
    if (reszletes_) reszletes_->setChecked(true);
    datum_->setChecked(true);
    nyomtatas_->setChecked(false);
    if (mindenki_) {
        mindenki_->setChecked(true);
        racs_->betolt(&dir());
        // toggled fires on a change of state, so ticking a box that is already ticked would not
        // hide the grid; it is hidden explicitly.
        racs_->setVisible(false);
    }
    // Called directly for the same reason: reszletes_ may have been checked before, and then no
    // signal arrives to set the grouping box.
    tipus_valtozott();
    start_->setFocus();
}

void IdoListaScreen::start() {
    // Falls back to grouping by date when neither of the other two buttons is checked.
    const auto cs = tipus_->isChecked()     ? reports::Csoportositas::Tipus
                    : dolgozo_->isChecked() ? reports::Csoportositas::Dolgozo
                                            : reports::Csoportositas::Datum;
    // Stays without a value when "Minden dolgozó" is ticked and in the working-time variant; a
    // value narrows the absence list to one employee.
    std::optional<std::string> adojel;
    if (mindenki_ && !mindenki_->isChecked()) {
        const auto r = racs_->aktualis();
        const store::DbfTable* sz = dir().table_if_exists("szemely.dbf");
        // A missing current row and a missing employee table end in the same warning, before a
        // report is started.
        if (!r || !sz) {
            msg().warning("Válasszon dolgozót");
            racs_->tabla()->setFocus();
            return;
        }
        adojel = trim(sz->text(*r, "adojel"));
    }
    // The grouping is passed on even when this is true; eves travels beside it as a separate
    // argument.
    const bool eves = eves_ && eves_->isChecked();
    futtat([&] {
        shell::load_identity(ctx());
        if (nyomtatas_->isChecked()) {
            const bool ok =
                kieso_ ? reports::kieso_napok_nyomtatas(ctx(), adojel, cs,
                                                        nyomtato_gyar(app_, reports::kKiesoNapokMunkaCim),
                                                        nyomtato_neve(app_), msg())
                       : reports::ido_adatok_nyomtatas(ctx(), eves, cs, nyomtato_gyar(app_, reports::kIdoAdatokMunkaCim),
                                                       nyomtato_neve(app_), msg());
            if (ok) emit allapot(cim() + " nyomtatva");
            return;
        }
        const auto pdf = reports::elonezet_fajl();
        const bool ok = kieso_ ? reports::kieso_napok_pdf(ctx(), adojel, cs, pdf, msg())
                               : reports::ido_adatok_pdf(ctx(), eves, cs, pdf, msg());
        if (ok) {
            pdf_mutatasa(app_, pdf);
            emit allapot(cim() + " megnyitva");
        }
    });
}

}  // namespace ber::ui
