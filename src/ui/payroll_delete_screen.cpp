/*
 * Deletes the payroll of an employee's deletable month after showing which month that is. Opening
 * an employee in the grid runs dolgozo_valasztas(), which remembers the record in valasztott_ and
 * fills the two labels; torles() then acts on that record. megnyit() and a successful deletion
 * both clear the choice, so a record is not carried over to the next deletion.
 */
#include "ui/payroll_delete_screen.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "payroll/szamfejtes.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {
constexpr const char* kHonapFelirat = "Törölhető hónap :";
constexpr const char* kNevFelirat = "Dolgozó neve       :";
}  // namespace

PayrollDeleteScreen::PayrollDeleteScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    racs_ = new EmployeeGrid;
    racs_->setObjectName("dolgozo_racs");
    fo->addWidget(racs_, 3);

    auto* doboz = new QGroupBox;
    auto* jobb = new QVBoxLayout(doboz);
    honap_ = new QLabel;
    honap_->setObjectName("torolheto_honap");
    nev_ = new QLabel;
    nev_->setObjectName("dolgozo_neve");
    for (QLabel* l : {honap_, nev_}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    jobb->addWidget(honap_);
    jobb->addWidget(nev_);
    torles_ = gomb("Törlés", "torles");
    irasi({torles_});
    jobb->addSpacing(8);
    jobb->addLayout(gombsor({}, {torles_}));
    auto* oszlop = new QVBoxLayout;
    oszlop->addWidget(doboz);
    oszlop->addStretch(1);
    fo->addLayout(oszlop, 2);

    tab_sorrend({racs_->kereso(), racs_->tabla(), torles_});

    connect(racs_, &EmployeeGrid::megnyitva, this, &PayrollDeleteScreen::dolgozo_valasztas);
    connect(torles_, &QPushButton::clicked, this, &PayrollDeleteScreen::torles);
    feliratok_alaphelyzet();
}

void PayrollDeleteScreen::elenged() {
    racs_->elenged();
}

void PayrollDeleteScreen::megnyit() {
    racs_->betolt(&dir());
    valasztott_.reset();
    feliratok_alaphelyzet();
}

void PayrollDeleteScreen::feliratok_alaphelyzet() {
    honap_->setText(kHonapFelirat);
    nev_->setText(kNevFelirat);
}

void PayrollDeleteScreen::dolgozo_valasztas(std::uint32_t rekord) {
    std::optional<payroll::TorolhetoHonap> t;
    // When the query fails, the earlier choice and its labels both stay, so they still belong
    // together.
    if (!futtat([&] { t = payroll::torolheto_honap(ctx(), rekord); })) return;
    valasztott_ = rekord;
    feliratok_alaphelyzet();
    // An employee without a deletable month is still remembered as chosen; the labels then show
    // their bare captions.
    if (!t) return;
    honap_->setText(qs(t->felirat));
    nev_->setText("Dolgozó neve    : " + qs(t->jonev));
}

void PayrollDeleteScreen::torles() {
    bool torolt = false;
    std::optional<payroll::TorolhetoHonap> mit;
    // The month is looked up before the deletion, because afterwards the same query no longer
    // describes what was removed. Its result serves the status line alone: if it fails, the
    // deletion still goes ahead.
    if (valasztott_) futtat([&] { mit = payroll::torolheto_honap(ctx(), *valasztott_); });
    if (!futtat([&] { torolt = payroll::berszamfejtes_torles(ctx(), msg(), valasztott_); })) return;
    // Nothing was deleted, so the choice and the labels are left for another attempt.
    if (!torolt) return;
    if (mit) emit allapot(qs(mit->jonev) + " — " + honap_szoveg(ctx().ev(), mit->honap) + " bérszámfejtése törölve");
    valasztott_.reset();
    feliratok_alaphelyzet();
}

}  // namespace ber::ui
