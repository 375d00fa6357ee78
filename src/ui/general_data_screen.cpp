/*
 * Builds one whole-number box for each general record and moves the values between the boxes and
 * the store. megnyit fills the boxes and keeps a snapshot of what each then returns; modositott
 * compares the boxes with that snapshot, and mentes renews it after a successful write. Boxes and
 * snapshot share the record's name as key, so a box counts as changed until megnyit has run.
 */
#include "ui/general_data_screen.hpp"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "reference/general_data.hpp"
#include "ui/fields.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {
namespace {
// The unit shown after a box.
QString mertekegyseg(const reference::AltalanosTetel& t) {
    // The name is tested before the field because days are neither per cent nor forints.
    // string_view compares the characters, where bare C strings would compare as pointers.
    if (std::string_view(t.megnevezes) == "tappenz_nap") return "nap";
    return std::string_view(t.mezo) == "szazalek" ? "%" : "Ft";
}
}  // namespace

GeneralDataScreen::GeneralDataScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* csoport = new QGroupBox;
    auto* form = new QFormLayout(csoport);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    std::vector<QWidget*> sorrend;
    for (const auto& t : reference::altalanos_tetelek()) {
        // Every record holds a whole number that cannot be negative: the
        // amounts in forints (shown grouped), the rates in per cent, the
        // sick days in days.
        const bool forintban = std::string_view(t.mezo) == "ertek1";
        auto* e = new SzamMezo(t.megnevezes, qs(trim(t.felirat)), forintban ? SzamMezo::Osszeg : SzamMezo::Egesz);
        e->setFixedWidth(120);
        auto* sor = new QHBoxLayout;
        sor->addWidget(e);
        sor->addWidget(new QLabel(mertekegyseg(t)));
        sor->addStretch(1);
        auto* cimke = new QLabel(qs(t.felirat));
        cimke->setBuddy(e);
        form->addRow(cimke, sor);
        mezok_[t.megnevezes] = e;
        // mezok_ is sorted by name, so this second list keeps the screen order in which elso_hibas
        // looks for the first bad box.
        sorban_.push_back(e);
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
    tab_sorrend(sorrend);
}

void GeneralDataScreen::megnyit() {
    const auto ertekek = reference::load_general_data(dir());
    for (auto& [nev, e] : mezok_) {
        const auto it = ertekek.find(nev);
        // A record absent from the store empties its box, so nothing from an earlier opening
        // stays.
        e->beallit(it == ertekek.end() ? std::string() : it->second);
        // Taken from the box, not from the store, so a difference in spelling alone is no change.
        betoltve_[nev] = e->szoveg();
    }
}

bool GeneralDataScreen::modositott() const {
    for (const auto& [nev, e] : mezok_) {
        const auto it = betoltve_.find(nev);
        if (it == betoltve_.end() || it->second != e->szoveg()) return true;
    }
    return false;
}

bool GeneralDataScreen::mentes() {
    // A box that holds no number stops the save before anything is written.
    if (auto* hibas = elso_hibas(sorban_)) {
        hibas->jelez(true);
        hibas->setFocus();
        return false;
    }
    std::map<std::string, std::string> mezok;
    for (const auto& [nev, e] : mezok_) mezok[nev] = e->szoveg();
    if (!futtat([&] { reference::save_general_data(dir(), mezok); })) return false;
    // Reached only after a successful write: when futtat returns false the old snapshot stays and
    // modositott still reports the edits.
    for (const auto& [nev, e] : mezok_) betoltve_[nev] = e->szoveg();
    emit allapot("Általános adatok rögzítve");
    return true;
}

}  // namespace ber::ui
