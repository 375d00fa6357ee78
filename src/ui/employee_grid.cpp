/*
 * Shows a searchable, sortable table of employees read from szemely.dbf and signals which record
 * is current or opened. betolt stores the employer's directory and hands over to rendez, which
 * filters and orders the records, gives them to the model and restores the choice; a click on a
 * column title goes through rendez too. Rows are positions in the current order while callers deal
 * in record numbers, so the model translates between the two. The search compares the field named
 * in rendezes_, the order last set.
 */
#include "ui/employee_grid.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "store/data_dir.hpp"
#include "ui/formatting.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

// The column order is a contract: rendez highlights column 0, 1 or 2 by field name, and the title
// clicks map the same positions back to field names. Moving a column means changing both places.
std::vector<DbfModel::Oszlop> dolgozo_oszlopok() {
    return {
        {"Név", [](const store::DbfTable& t, std::uint32_t r) {
             // A sorsz of 0 or less is passed on as 1; larger values go through unchanged.
             return qs(jonev(t.raw_text(r, "nev"), std::max(1, static_cast<int>(t.number(r, "sorsz")))));
         }},
        {"Adójel", [](const store::DbfTable& t, std::uint32_t r) { return qs(t.text(r, "adojel")); }},
        {"Cím", [](const store::DbfTable& t, std::uint32_t r) { return qs(jocim(t.raw_text(r, "cime"))); }},
    };
}

EmployeeGrid::EmployeeGrid(QWidget* parent, Kor kor) : QWidget(parent), kor_(kor) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* sor = new QHBoxLayout;
    auto* cimke = new QLabel("Keresés :");
    kereso_ = new QLineEdit;
    kereso_->setObjectName("kereses");
    kereso_->setClearButtonEnabled(true);
    cimke->setBuddy(kereso_);
    sor->addWidget(cimke);
    sor->addWidget(kereso_, 1);
    lay->addLayout(sor);
    tabla_ = new QTableView;
    tabla_->setObjectName("dolgozok");
    modell_ = new DbfModel(this);
    modell_->oszlopok(dolgozo_oszlopok());
    modell_->hatter = [](const store::DbfTable& t, std::uint32_t r) -> std::optional<QColor> {
        if (employees::stored_date(t, r, "belepes") && employees::stored_date(t, r, "kilepes")) return kKilepettSzin();
        return std::nullopt;
    };
    tabla_->setModel(modell_);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->horizontalHeader()->setSectionsClickable(true);
    tabla_->horizontalHeader()->setHighlightSections(false);
    tabla_->setColumnWidth(0, szelesseg(tabla_, "Kovácsné Nagy Erzsébet"));
    tabla_->setColumnWidth(1, szelesseg(tabla_, "0000000000"));
    sormagassag(tabla_);
    lay->addWidget(tabla_, 1);

    connect(tabla_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        static const char* mezok[] = {"nev", "adojel", "cime"};
        if (col >= 0 && col < 3) rendez(mezok[col]);
    });
    connect(kereso_, &QLineEdit::textEdited, this, &EmployeeGrid::keres);
    // Listeners get the record number, because the row number changes with every new order.
    connect(tabla_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit megnyitva(modell_->rekord(i.row()));
    });
}

void EmployeeGrid::betolt(store::DataDir* dir) {
    dir_ = dir;
    rendez(rendezes_);
}

void EmployeeGrid::rendez(const std::string& mezo) {
    // The choice has to be read before the model gets its new rows: aktualis looks the record up
    // by row, and the same row may hold another employee afterwards.
    const auto elozo = aktualis();
    rendezes_ = mezo;
    const store::DbfTable* t = dir_ ? dir_->table_if_exists("szemely.dbf") : nullptr;
    std::vector<std::uint32_t> sorok;
    // Without a directory or a szemely.dbf the list stays empty, and the model is still given the
    // null table below.
    if (t)
        for (const auto r : t->ordered(mezo))
            if (!t->is_deleted(r) && (kor_ == Kor::Mindenki || t->number(r, "alkalmaz") != 0)) sorok.push_back(r);
    modell_->kiemelt_oszlop = mezo == "nev" ? 0 : mezo == "adojel" ? 1 : 2;
    modell_->sorok(t, std::move(sorok));
    kereso_->clear();
    // The earlier employee may have dropped out, for instance deleted or with alkalmaz now 0; then
    // the first row is taken, and with no rows nothing is selected.
    if (!(elozo && kivalaszt(*elozo)) && modell_->rowCount() > 0) tabla_->selectRow(0);
    // rendez runs again and again on the same view, so the unique connection keeps one row change
    // from being signalled several times.
    connect(tabla_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EmployeeGrid::aktualis_valtozott, Qt::UniqueConnection);
    // Sent explicitly so that listeners also hear of an empty grid or of an unchanged row.
    emit aktualis_valtozott();
}

void EmployeeGrid::elenged() {
    dir_ = nullptr;
    modell_->sorok(nullptr, {});
}

// Both calls are needed: clearing the selection leaves the current index in place, and that index
// is what aktualis reads.
void EmployeeGrid::kijeloles_nelkul() {
    tabla_->clearSelection();
    tabla_->setCurrentIndex(QModelIndex());
}

std::optional<std::uint32_t> EmployeeGrid::aktualis() const {
    const auto i = tabla_->currentIndex();
    if (!i.isValid() || i.row() >= modell_->rowCount()) return std::nullopt;
    return modell_->rekord(i.row());
}

// Returns false and leaves the choice alone when the record is not among the listed rows.
bool EmployeeGrid::kivalaszt(std::uint32_t rekord) {
    const int s = modell_->sor(rekord);
    if (s < 0) return false;
    tabla_->selectRow(s);
    tabla_->scrollTo(modell_->index(s, 0));
    return true;
}

// Goes through the rows from the top and stops at the first match; with no match the choice stays.
// Both sides are lowercased, so "kov" finds "Kovács" when the order is by name.
void EmployeeGrid::keres(const QString& text) {
    const store::DbfTable* t = dir_ ? dir_->table_if_exists("szemely.dbf") : nullptr;
    if (!t || text.trimmed().isEmpty()) return;
    const std::string minta = lower_hu(ss(text.trimmed()));
    for (int i = 0; i < modell_->rowCount(); ++i) {
        const auto r = modell_->rekord(i);
        std::string kulcs = rendezes_ == "nev"      ? jonev(t->raw_text(r, "nev"))
                            : rendezes_ == "adojel" ? t->text(r, "adojel")
                                                    : jocim(t->raw_text(r, "cime"));
        if (starts_with(lower_hu(kulcs), minta)) {
            tabla_->selectRow(i);
            tabla_->scrollTo(modell_->index(i, 0));
            return;
        }
    }
}

}  // namespace ber::ui
