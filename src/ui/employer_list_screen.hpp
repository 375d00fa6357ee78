#pragma once
// The employer list: shown at start with several employers, and by
// "Cégváltás". A double click on a name opens that employer.
#include <QWidget>
#include <filesystem>
#include <vector>

#include "shell/employer_list.hpp"

class QListWidget;

namespace ber::ui {

class EmployerListScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmployerListScreen(QWidget* parent = nullptr);
    void betolt(const std::vector<shell::CegListaTetel>& lista);
    QListWidget* lista() const { return lista_; }

signals:
    void valasztva(std::filesystem::path dir);

private:
    QListWidget* lista_;
    std::vector<shell::CegListaTetel> cegek_;
};

}  // namespace ber::ui
