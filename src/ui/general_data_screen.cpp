#include "ui/general_data_screen.hpp"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>
#include <vector>

#include "reference/general_data.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {
namespace {
// The unit shown after a box.
QString mertekegyseg(const reference::AltalanosTetel& t) {
    if (std::string_view(t.megnevezes) == "tappenz_nap") return "nap";
    return std::string_view(t.mezo) == "szazalek" ? "%" : "Ft";
}

// These two boxes take any text; the others only whole numbers while typing.
bool szabad_szoveg(std::string_view nev) { return nev == "potlekalap" || nev == "brutto_a_ber"; }
}  // namespace

GeneralDataScreen::GeneralDataScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* csoport = new QGroupBox;
    auto* form = new QFormLayout(csoport);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    std::vector<QWidget*> sorrend;
    for (const auto& t : reference::altalanos_tetelek()) {
        auto* e = new QLineEdit;
        e->setObjectName(qs(t.megnevezes));
        if (szabad_szoveg(t.megnevezes)) e->setAlignment(Qt::AlignRight);
        else egeszszam_be(e);
        e->setFixedWidth(120);
        auto* sor = new QHBoxLayout;
        sor->addWidget(e);
        sor->addWidget(new QLabel(mertekegyseg(t)));
        sor->addStretch(1);
        auto* cimke = new QLabel(qs(t.felirat));
        cimke->setBuddy(e);
        form->addRow(cimke, sor);
        mezok_[t.megnevezes] = e;
        sorrend.push_back(e);
    }

    auto* rogzit = gomb("Rögzít", "rogzit");
    irasi({csoport, rogzit});
    connect(rogzit, &QPushButton::clicked, this, [this] {
        // Saved: back to the home screen.
        if (mentes()) emit bezar();
    });
    sorrend.push_back(rogzit);
    auto* gombok = gombsor({}, {rogzit});

    auto* oszlop = new QVBoxLayout;
    oszlop->addWidget(csoport);
    oszlop->addLayout(gombok);
    oszlop->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(oszlop);
    lay->addStretch(1);
    for (std::size_t i = 1; i < sorrend.size(); ++i) setTabOrder(sorrend[i - 1], sorrend[i]);
}

void GeneralDataScreen::megnyit() {
    const auto ertekek = reference::load_general_data(dir());
    for (auto& [nev, e] : mezok_) {
        const auto it = ertekek.find(nev);
        e->setText(it == ertekek.end() ? QString() : qs(it->second));
        betoltve_[nev] = e->text();
    }
}

bool GeneralDataScreen::modositott() const {
    for (const auto& [nev, e] : mezok_) {
        const auto it = betoltve_.find(nev);
        if (it == betoltve_.end() || it->second != e->text()) return true;
    }
    return false;
}

bool GeneralDataScreen::mentes() {
    std::map<std::string, std::string> mezok;
    for (const auto& [nev, e] : mezok_) mezok[nev] = ss(e->text());
    if (!futtat([&] { reference::save_general_data(dir(), mezok); })) return false;
    for (const auto& [nev, e] : mezok_) betoltve_[nev] = e->text();
    emit allapot("Általános adatok rögzítve");
    return true;
}

}  // namespace ber::ui
