#pragma once
// A grid model over a table of the engine: the columns are functions of a
// record, the rows a list of record numbers (a filter and an order chosen
// by the screen).
#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <optional>
#include <vector>

#include "store/dbf_table.hpp"

namespace ber::ui {

class DbfModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Oszlop {
        QString cim;
        std::function<QString(const store::DbfTable&, std::uint32_t)> ertek;
        bool jobbra = false;  // amounts: right-aligned
    };

    explicit DbfModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void oszlopok(std::vector<Oszlop> o);
    // Shows these records of `t` (t may be null: an empty grid).
    void sorok(const store::DbfTable* t, std::vector<std::uint32_t> rekordok);
    std::uint32_t rekord(int row) const { return rekordok_.at(static_cast<std::size_t>(row)); }
    int sor(std::uint32_t rekord) const;  // -1 when not shown
    const std::vector<std::uint32_t>& rekordok() const { return rekordok_; }
    // Background of a row (e.g. employees who have left).
    std::function<std::optional<QColor>(const store::DbfTable&, std::uint32_t)> hatter;
    // Background of a column title (the ordering column).
    std::optional<int> kiemelt_oszlop;

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rekordok_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(oszlopok_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const store::DbfTable* t_ = nullptr;
    std::vector<Oszlop> oszlopok_;
    std::vector<std::uint32_t> rekordok_;
};

}  // namespace ber::ui
