/*
 * Serves a Qt table view from a table it points to but does not own: row i of the grid is the
 * record number at position i of a list, and a cell is computed on request by its column's
 * function. Replacing the columns or the rows resets the model, so attached views drop their
 * current row and selection.
 */
#include "ui/dbf_model.hpp"

#include <algorithm>

#include "ui/formatting.hpp"

namespace ber::ui {

void DbfModel::oszlopok(std::vector<Oszlop> o) {
    beginResetModel();
    oszlopok_ = std::move(o);
    endResetModel();
}

void DbfModel::sorok(const store::DbfTable* t, std::vector<std::uint32_t> rekordok) {
    beginResetModel();
    t_ = t;
    // Without a table the record list is dropped too, so rowCount() is 0 and no stale record
    // number can be looked up.
    rekordok_ = t ? std::move(rekordok) : std::vector<std::uint32_t>{};
    endResetModel();
}

int DbfModel::sor(std::uint32_t rekord) const {
    // Linear search for the grid position: with records {7, 3, 9}, record 9 gives 2 and record 4
    // gives -1.
    const auto it = std::find(rekordok_.begin(), rekordok_.end(), rekord);
    return it == rekordok_.end() ? -1 : static_cast<int>(it - rekordok_.begin());
}

QVariant DbfModel::data(const QModelIndex& index, int role) const {
    if (!t_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const auto rec = rekordok_[static_cast<std::size_t>(index.row())];
    const auto& o = oszlopok_[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole: return o.ertek(*t_, rec);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment((o.jobbra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            if (hatter)
                if (auto c = hatter(*t_, rec)) return *c;
            return {};
        default: return {};
    }
}

QVariant DbfModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) return oszlopok_[static_cast<std::size_t>(section)].cim;
    if (role == Qt::BackgroundRole && kiemelt_oszlop == section) return kRendezettSzin();
    return {};
}

}  // namespace ber::ui
