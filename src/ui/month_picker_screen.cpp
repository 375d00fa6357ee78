/*
 * Lets the user pick a stored payroll month and some of its employees, then prints their payslips
 * or shows them as one PDF. megnyit fills the months, choosing one makes honap_valasztva load its
 * employees, and start collects the selected ones for the report. Each visible list has a vector
 * beside it, honap_szamok_ for the months and berjegyzekek_ for the employees, matched by row
 * number, so a list and its vector must change together.
 */
#include "ui/month_picker_screen.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "reports/payslip_printout.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

MonthPickerScreen::MonthPickerScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    // Two lists side by side with the choices under them, on the left.
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* oszlop = new QGridLayout;
    oszlop->addWidget(new QLabel("Hónap"), 0, 0);
    oszlop->addWidget(new QLabel("Dolgozók"), 0, 1);
    honapok_ = new QListWidget;
    honapok_->setObjectName("honapok");
    honapok_->setFixedWidth(honapok_->fontMetrics().horizontalAdvance("Szeptember") * 2);
    oszlop->addWidget(honapok_, 1, 0);
    dolgozok_ = new QListWidget;
    dolgozok_->setObjectName("dolgozok");
    dolgozok_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dolgozok_->setFixedWidth(dolgozok_->fontMetrics().horizontalAdvance("M") * 30);
    oszlop->addWidget(dolgozok_, 1, 1);
    oszlop->setRowStretch(1, 1);
    nyomtatas_ = new QCheckBox("Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    start_ = gomb("Start", "start");
    oszlop->addWidget(nyomtatas_, 2, 0);
    oszlop->addWidget(start_, 2, 1, Qt::AlignRight);
    fo->addLayout(oszlop);
    fo->addStretch(1);

    sormagassag(honapok_);
    sormagassag(dolgozok_);
    tab_sorrend({honapok_, dolgozok_, nyomtatas_, start_});

    // Fires for the mouse and the arrow keys alike, so the employees are loaded again at each step
    // through the months.
    connect(honapok_, &QListWidget::currentRowChanged, this, &MonthPickerScreen::honap_valasztva);
    connect(start_, &QPushButton::clicked, this, &MonthPickerScreen::start);
}

void MonthPickerScreen::megnyit() {
    // Set here because mutat clears the mode just before it calls megnyit.
    ctx().kepernyo_mod = "berjegyzek";
    honap_szamok_ = reports::tarolt_honapok(ctx());
    berjegyzekek_.clear();
    {
        // Without this, clearing and refilling would call honap_valasztva halfway, with rows that
        // don't yet match the new honap_szamok_.
        const QSignalBlocker b(honapok_);
        honapok_->clear();
        for (int m : honap_szamok_) honapok_->addItem(qs(Honapnev(m)));
        honapok_->setCurrentRow(-1);
    }
    dolgozok_->clear();
    honapok_->setFocus();
}

void MonthPickerScreen::honap_valasztva() {
    dolgozok_->clear();
    berjegyzekek_.clear();
    const int i = honapok_->currentRow();
    // Row -1 means that no month is current. Otherwise the row is an index: with the months 1 and
    // 3 stored, row 1 stands for month 3.
    if (i < 0 || i >= static_cast<int>(honap_szamok_.size())) return;
    std::vector<reports::TaroltBerjegyzek> lista;
    // If the loading fails, both the list and its vector stay empty, as they were cleared above.
    if (!futtat([&] { lista = reports::tarolt_berjegyzekek(ctx(), honap_szamok_[i]); })) return;
    for (auto& b : lista) {
        dolgozok_->addItem(qs(b.nev));
        // Added in the same step as the list item, so that row r and berjegyzekek_[r] belong to
        // the same payslip.
        berjegyzekek_.push_back(std::move(b.kijeloles));
    }
}

void MonthPickerScreen::start() {
    const int i = honapok_->currentRow();
    if (i < 0 || i >= static_cast<int>(honap_szamok_.size())) {
        msg().warning("Válassszon hónapot");
        honapok_->setFocus();
        return;
    }
    const int honap = honap_szamok_[i];
    std::vector<reports::Kijeloles> kik;
    // Goes by row, so the order is that of the list and not of the clicks: with rows 2 and 0
    // selected, kik holds entry 0 and then entry 2.
    for (int r = 0; r < dolgozok_->count(); ++r)
        if (dolgozok_->item(r)->isSelected()) kik.push_back(berjegyzekek_[static_cast<std::size_t>(r)]);
    if (kik.empty()) {
        msg().warning("Válasszon dolgozót");
        dolgozok_->setFocus();
        return;
    }
    futtat([&] {
        // Done before the branch, because the printed and the shown payslips both come after it.
        shell::load_identity(ctx());
        if (nyomtatas_->isChecked()) {
            reports::havi_berjegyzekek_nyomtatas(ctx(), honap, kik,
                                                 nyomtato_gyar(app_, reports::kBerjegyzekMunkaCim),
                                                 nyomtato_neve(app_), msg());
            return;
        }
        // The chosen payslips as one document in the viewer, each on its
        // own pages: one window to read and print, not one per person.
        const auto pdf = reports::elonezet_fajl();
        // The viewer is opened only when the result is above zero; otherwise there is no document
        // to show.
        if (reports::havi_berjegyzekek_pdf(ctx(), honap, kik, pdf, msg()) > 0) pdf_mutatasa(app_, pdf);
    });
}

}  // namespace ber::ui
