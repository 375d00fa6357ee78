#pragma once
// The choice of the backup to restore: the archives found, newest first,
// with their date, size and folder; another archive may be picked with a
// file dialog.
#include <QDialog>
#include <filesystem>
#include <optional>
#include <vector>

#include "maintenance/mentes.hpp"

class QTableWidget;
class QPushButton;

namespace ber::ui {

class VisszatoltesDialog : public QDialog {
    Q_OBJECT
public:
    VisszatoltesDialog(std::vector<maintenance::MentesFajl> mentesek, std::filesystem::path mentes_mappa,
                       QWidget* parent = nullptr);
    // The archive chosen (the row selected, or the file picked).
    std::optional<std::filesystem::path> valasztott() const { return valasztott_; }
    QTableWidget* lista() const { return lista_; }

private:
    void tallozas();
    void elfogad();

    std::vector<maintenance::MentesFajl> mentesek_;
    std::filesystem::path mappa_;
    QTableWidget* lista_;
    QPushButton* visszatoltes_;
    std::optional<std::filesystem::path> valasztott_;
};

}  // namespace ber::ui
