/*
 * Lists employers by name and signals the directory of the one activated. betolt fills the list
 * and cegek_ in the same order, so a row number serves as the index into cegek_.
 */
#include "ui/employer_list_screen.hpp"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

EmployerListScreen::EmployerListScreen(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Válassza ki a céget (dupla kattintás):"));
    lista_ = new QListWidget;
    lista_->setObjectName("cegek");
    sormagassag(lista_);
    lay->addWidget(lista_, 1);
    auto nyit = [this] {
        const int i = lista_->currentRow();
        // Without a current row currentRow is -1, so the range test must come before currentItem
        // is used.
        if (i >= 0 && i < static_cast<int>(cegek_.size()) && lista_->currentItem()->isSelected())
            emit valasztva(cegek_[static_cast<std::size_t>(i)].directory);
    };
    connect(lista_, &QListWidget::itemActivated, this, nyit);
}

void EmployerListScreen::betolt(const std::vector<shell::CegListaTetel>& lista) {
    cegek_ = lista;
    lista_->clear();
    for (const auto& c : lista) lista_->addItem(qs(trim(c.name)));
}

}  // namespace ber::ui
