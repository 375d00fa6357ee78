/*
 * Lets the user pick employees in a grid and produces a wage card for them in one of three ways.
 * The constructor builds the widgets, megnyit() loads the employer's people each time the screen
 * opens, and elenged() passes the release on to the grid. Start turns the selected rows into tax
 * ids through kijelolt_adojelek(), then sends that list to the printer, to separate files or to a
 * preview PDF. The two check boxes decide the route, and the work runs inside futtat().
 */
#include "ui/payout/berkarton_screen.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/text.hpp"
#include "reports/karton.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

BerkartonScreen::BerkartonScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    // The grid is created without data; megnyit() hands it the open employer's directory through
    // betolt().
    racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Alkalmazottak);
    racs_->setObjectName("dolgozo_racs");
    racs_->tabla()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fo->addWidget(racs_, 1);
    nyomtatas_ = new QCheckBox("Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    fajlba_ = new QCheckBox("File-ba");
    fajlba_->setObjectName("fajlba");
    fajlba_->setToolTip("Minden karton külön PDF fájlba a cég „pdf” mappájában (adójel_év_karton.pdf)");
    start_ = gomb("Start", "start");
    auto* sor = new QHBoxLayout;
    sor->addWidget(nyomtatas_);
    sor->addWidget(fajlba_);
    sor->addStretch(1);
    sor->addWidget(start_);
    fo->addLayout(sor);
    kizaro(nyomtatas_, {fajlba_});
    kizaro(fajlba_, {nyomtatas_});
    tab_sorrend({static_cast<QWidget*>(racs_->kereso()), racs_->tabla(), nyomtatas_, fajlba_, start_});
    connect(start_, &QPushButton::clicked, this, &BerkartonScreen::start);
}

void BerkartonScreen::elenged() { racs_->elenged(); }

void BerkartonScreen::megnyit() {
    ctx().kepernyo_mod = "berkarton";
    racs_->betolt(&dir());
    // The selection is dropped after loading, so Start warns until the user has picked somebody on
    // this visit.
    racs_->tabla()->clearSelection();
    racs_->kereso()->setFocus();
}

// Rows are collected first and turned into tax ids afterwards. Without szemely.dbf the result is
// empty, which start() treats like an empty selection.
std::vector<std::string> BerkartonScreen::kijelolt_adojelek() const {
    std::vector<int> sorok;
    for (const QModelIndex& i : racs_->tabla()->selectionModel()->selectedRows()) sorok.push_back(i.row());
    // Qt does not promise that selectedRows() follows the order on the screen, so the row numbers
    // are sorted to get the cards in grid order.
    std::sort(sorok.begin(), sorok.end());
    std::vector<std::string> out;
    const store::DbfTable* sz = app_.ctx->data->table_if_exists("szemely.dbf");
    if (!sz) return out;
    for (int r : sorok) {
        const std::string a = trim(sz->text(racs_->modell()->rekord(r), "adojel"));
        // Rows with a blank tax id are left out, and a repeated id keeps its first place: rows
        // with A, B, A give A, B. The linear search keeps that order, which a set would lose.
        if (!a.empty() && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    }
    return out;
}

void BerkartonScreen::start() {
    const auto adojelek = kijelolt_adojelek();
    if (adojelek.empty()) {
        msg().warning("Válasszon dolgozót");
        racs_->tabla()->setFocus();
        return;
    }
    futtat([&] {
        shell::load_identity(ctx());
        // The printer is tested first and returns, so the file branch is reached with "Nyomtatás"
        // unticked, and the preview with both boxes unticked.
        if (nyomtatas_->isChecked()) {
            if (reports::berkartonok_nyomtatas(ctx(), adojelek, nyomtato_gyar(app_, reports::kBerkartonMunkaCim),
                                               nyomtato_neve(app_), msg()))
                emit allapot(QString("%1 bérkarton nyomtatva").arg(adojelek.size()));
            return;
        }
        if (fajlba_->isChecked()) {
            const auto fajlok = reports::berkartonok_fajlba(ctx(), adojelek, msg());
            // An empty result ends here without a success message; front() below needs at least
            // one path.
            if (fajlok.empty()) return;
            const std::string uzenet = std::to_string(fajlok.size()) + " bérkarton mentve: " +
                                       store::display_path(fajlok.front().parent_path());
            msg().info(uzenet);
            emit allapot(qs(uzenet));
            return;
        }
        const auto pdf = reports::elonezet_fajl();
        if (reports::berkartonok_pdf(ctx(), adojelek, pdf, msg())) pdf_mutatasa(app_, pdf);
    });
}

}  // namespace ber::ui
