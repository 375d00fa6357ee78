/*
 * Offers the backups it was given in a table and hands back the path of one of them, or of an
 * archive picked from disk. Both ways set the chosen path and then accept the dialog; cancelling
 * leaves the path empty. Nothing is restored here: the caller reads the choice once the dialog has
 * closed. Table rows and the stored vector share their order, which turns a selected row into a
 * backup.
 */
#include "ui/visszatoltes_dialog.hpp"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "store/file_io.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

namespace {

// Below 1 MB the size is rounded up to whole kB: 1 byte gives 1 kB, 1024 bytes still 1 kB, 1025
// bytes 2 kB, and only an empty file shows 0. From 1 MB on one decimal is shown, so 1572864 bytes
// give 1.5 MB.
QString meret_szoveg(std::uintmax_t b) {
    if (b < 1024 * 1024) return QString::number((b + 1023) / 1024) + " kB";
    return QString::number(static_cast<double>(b) / (1024.0 * 1024.0), 'f', 1) + " MB";
}

}  // namespace

// Both arguments are moved into the members, so the body must read mentesek_ and not the emptied
// parameter.
VisszatoltesDialog::VisszatoltesDialog(std::vector<maintenance::MentesFajl> mentesek, std::filesystem::path mappa,
                                       QWidget* parent)
    : QDialog(parent), mentesek_(std::move(mentesek)), mappa_(std::move(mappa)) {
    setWindowTitle("Adatok visszatöltése");
    setObjectName("visszatoltes_dialogus");
    auto* l = new QVBoxLayout(this);
    auto* magyarazat = new QLabel(
        "Válassza ki a visszatöltendő mentést. A cég mostani adatai a mentésben lévőkre cserélődnek;\n"
        "előtte a mostani adatokról biztonsági mentés készül a „mentés” mappába.",
        this);
    l->addWidget(magyarazat);

    lista_ = new QTableWidget(static_cast<int>(mentesek_.size()), 4, this);
    lista_->setObjectName("mentesek_listaja");
    lista_->setHorizontalHeaderLabels({"Mentés", "Készült", "Méret", "Hely"});
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    for (int i = 0; i < static_cast<int>(mentesek_.size()); ++i) {
        // Row i shows element i. Sorting is not switched on, and elfogad() depends on this match;
        // sorting the table would make it pick the wrong backup.
        const auto& m = mentesek_[static_cast<std::size_t>(i)];
        // A zero time counts as unknown and leaves the cell blank instead of showing a date in
        // 1970.
        const QString ido = m.modositva ? QDateTime::fromSecsSinceEpoch(m.modositva).toString("yyyy.MM.dd. HH:mm")
                                        : QString();
        // The last cell gives the folder only for a backup kept in the second place; the others
        // get a fixed text for the employer's own folder.
        const QString cellak[] = {qs(m.utvonal.filename().string()), ido, meret_szoveg(m.meret),
                                  m.masodik_helyen ? qs(store::display_path(m.utvonal.parent_path()))
                                                   : QString("a cég „mentés” mappája")};
        for (int c = 0; c < 4; ++c) lista_->setItem(i, c, new QTableWidgetItem(cellak[c]));
        lista_->item(i, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lista_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista_->horizontalHeader()->setStretchLastSection(true);
    // The first row is preselected, so the restore button works at once.
    if (!mentesek_.empty()) lista_->selectRow(0);
    l->addWidget(lista_);
    if (mentesek_.empty()) l->addWidget(new QLabel("Nincs mentés a cég „mentés” mappájában.", this));

    auto* gombok = new QDialogButtonBox(this);
    visszatoltes_ = gombok->addButton("Visszatöltés", QDialogButtonBox::AcceptRole);
    visszatoltes_->setObjectName("visszatoltes_gomb");
    auto* tallozo = gombok->addButton("Másik mentés…", QDialogButtonBox::ActionRole);
    tallozo->setObjectName("tallozas_gomb");
    gombok->addButton("Mégse", QDialogButtonBox::RejectRole);
    // The button's own click is connected, not the box's accepted signal, so the dialog cannot
    // close before elfogad() has noted the path.
    connect(visszatoltes_, &QPushButton::clicked, this, &VisszatoltesDialog::elfogad);
    connect(tallozo, &QPushButton::clicked, this, &VisszatoltesDialog::tallozas);
    connect(gombok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lista_, &QTableWidget::cellDoubleClicked, this, &VisszatoltesDialog::elfogad);
    auto frissit = [this] { visszatoltes_->setEnabled(!lista_->selectionModel()->selectedRows().isEmpty()); };
    connect(lista_->selectionModel(), &QItemSelectionModel::selectionChanged, this, frissit);
    // Needed once by hand: the first row was selected before the signal was connected, and with an
    // empty table no selection change would come to disable the button.
    frissit();
    l->addWidget(gombok);
    resize(640, 360);
}

void VisszatoltesDialog::elfogad() {
    const auto sorok = lista_->selectionModel()->selectedRows();
    // Keeps the dialog open when nothing is selected, whichever signal led here.
    if (sorok.isEmpty()) return;
    valasztott_ = mentesek_.at(static_cast<std::size_t>(sorok.front().row())).utvonal;
    accept();
}

void VisszatoltesDialog::tallozas() {
    const QString f = QFileDialog::getOpenFileName(this, "Mentés választása", qs(mappa_.string()), "Mentések (*.zip)");
    // Cancelling the file dialog returns to this one with its selection unchanged.
    if (f.isEmpty()) return;
    // The converted string is UTF-8, so the path is built as UTF-8; the plain path constructor
    // would use the platform's narrow encoding and could spoil accented names on Windows.
    valasztott_ = std::filesystem::u8path(ss(f));
    accept();
}

}  // namespace ber::ui
