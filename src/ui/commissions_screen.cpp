/*
 * Edits one commission scale: its name and a fixed number of bands, each with an upper bound and a
 * rate. Choosing a scale empties the form and loads its bands; leaving a box checks that band and
 * opens the row below; storing collects all rows, saves them and closes the screen. Rows open from
 * the top down, and a closed row is read-only. A band's lower bound is never typed but comes from
 * the row above, so neighbouring bands meet without a gap.
 */
#include "ui/commissions_screen.hpp"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "reference/modifier_catalogue.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {
namespace {
// A bound as the band takes it: 0 for an empty or bad box (a bad box
// reports itself).
double szam(const SzamMezo* e) { return e->ertek().value_or(0); }
}  // namespace

CommissionsScreen::CommissionsScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    skala_ = new KodLista("jutalek");
    skala_->setPlaceholderText(" ");
    skala_->setMinimumWidth(260);
    nev_ = new QLineEdit;
    nev_->setObjectName("megnevezes");
    nev_->setMaxLength(40);
    auto* fej = new QFormLayout;
    fej->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fej->addRow("Jutalék", skala_);
    fej->addRow("Megnevezés", nev_);

    auto* savok = new QGroupBox("Sávok");
    auto* racs = new QGridLayout(savok);
    racs->addWidget(new QLabel("Alsó határ (Ft)"), 0, 1, Qt::AlignHCenter);
    racs->addWidget(new QLabel("Felső határ (Ft)"), 0, 2, Qt::AlignHCenter);
    racs->addWidget(new QLabel("Jutalék %"), 0, 3, Qt::AlignHCenter);
    for (std::size_t i = 0; i < sorok_.size(); ++i) {
        // Names and labels count from 1 while i counts from 0: index 0 is "felso1". It also lands
        // in grid row 1, as row 0 holds the headings.
        const QString n = QString::number(i + 1);
        Sor& s = sorok_[i];
        s.also = new QLineEdit;
        s.also->setObjectName("also" + n);
        s.felso = new SzamMezo(qPrintable("felso" + n), "Felső határ (Ft), " + n + ". sor", SzamMezo::Osszeg);
        s.szazalek = new SzamMezo(qPrintable("szazalek" + n), "Jutalék %, " + n + ". sor", SzamMezo::Tizedes);
        s.also->setAlignment(Qt::AlignRight);
        s.also->setReadOnly(true);
        s.also->setFocusPolicy(Qt::NoFocus);
        s.also->setFixedWidth(130);
        s.felso->setFixedWidth(130);
        s.szazalek->setFixedWidth(80);
        const int r = static_cast<int>(i) + 1;
        racs->addWidget(new QLabel(n + "."), r, 0, Qt::AlignRight);
        racs->addWidget(s.also, r, 1);
        racs->addWidget(s.felso, r, 2);
        racs->addWidget(s.szazalek, r, 3);
        // Both boxes lead to the same check, since a band is complete only with its bound and its
        // rate. The index is captured by value because the loop variable is gone when the signal
        // comes.
        connect(s.felso, &QLineEdit::editingFinished, this, [this, i] { sor_elhagyva(i); });
        connect(s.szazalek, &QLineEdit::editingFinished, this, [this, i] { sor_elhagyva(i); });
    }
    racs->setColumnStretch(4, 1);

    auto* tarol = gomb("Tárolás", "tarolas");
    irasi({savok, nev_, tarol});
    auto* gombok = gombsor({}, {tarol});

    auto* oszlop = new QVBoxLayout;
    oszlop->addLayout(fej);
    oszlop->addWidget(savok);
    oszlop->addLayout(gombok);
    oszlop->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(oszlop);
    lay->addStretch(1);

    // The scale, its name, the bands row by row, then "Tárolás".
    std::vector<QWidget*> sorrend{skala_, nev_};
    // Closed rows are in the chain too; Tab passes over them while their focus policy is NoFocus.
    for (const Sor& s : sorok_) sorrend.insert(sorrend.end(), {s.felso, s.szazalek});
    sorrend.push_back(tarol);
    tab_sorrend(sorrend);

    connect(skala_, &KodLista::currentIndexChanged, this, &CommissionsScreen::skala_valasztas);
    connect(tarol, &QPushButton::clicked, this, &CommissionsScreen::tarolas);
}

void CommissionsScreen::megnyit() {
    // Filling the list changes its current index, which would run skala_valasztas() in the middle
    // of loading. With the signal blocked, the name and rows are emptied by hand below.
    const QSignalBlocker b(skala_);
    skala_->elemek(reference::jutalek_lista(dir()));
    nev_->clear();
    sorok_uritese();
}

int CommissionsScreen::skala() const {
    const std::string k = skala_->kod();
    // The empty code is caught first because std::stoi throws on it. A code must begin with a
    // number: "85" gives 85.
    return k.empty() ? 0 : std::stoi(k);
}

// Read-only is more than looks: sor_elhagyva() takes it as the sign of a closed row.
void CommissionsScreen::sor_nyitas(std::size_t i, bool nyitva) {
    for (SzamMezo* e : {sorok_[i].felso, sorok_[i].szazalek}) {
        e->setReadOnly(!nyitva);
        e->setFocusPolicy(nyitva ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void CommissionsScreen::sorok_uritese() {
    for (std::size_t i = 0; i < sorok_.size(); ++i) {
        // The list type is spelled out because the elements are of two pointer types, from which
        // none could be deduced.
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{sorok_[i].also, sorok_[i].felso, sorok_[i].szazalek})
            e->clear();
        sor_nyitas(i, i == 0);
    }
    // The first band starts at 0, the same value sav(0) uses.
    sorok_[0].also->setText("0");
}

reference::JutalekSav CommissionsScreen::sav(std::size_t i) const {
    // A band starts where the previous one ends; the lower-bound column only shows it.
    const double also = i == 0 ? 0 : szam(sorok_[i - 1].felso);
    // With upper bounds 100000 and 200000 in the first two rows, sav(1) runs from 100000 to
    // 200000. The rate is passed on as text.
    return {also, szam(sorok_[i].felso), sorok_[i].szazalek->szoveg()};
}

void CommissionsScreen::skala_valasztas() {
    // Emptied before loading, so a scale that cannot be read leaves a blank form and not the bands
    // of the one before.
    sorok_uritese();
    nev_->clear();
    if (skala() == 0) return;
    reference::Jutalek j;
    if (!futtat([&] { j = reference::load_jutalek(dir(), skala()); })) return;
    nev_->setText(qs(trim(j.nev)));
    for (std::size_t i = 0; i < j.savok.size() && i < sorok_.size(); ++i) {
        sorok_[i].also->setText(forint(j.savok[i].also));
        sorok_[i].felso->beallit(ss(egesz_szoveg(j.savok[i].felso)));
        sorok_[i].szazalek->beallit(j.savok[i].szazalek);
        sor_nyitas(i, true);
    }
    // The row after the last band is open for one more.
    if (j.savok.size() < sorok_.size() && !j.savok.empty()) {
        // With three bands k is 3, so the fourth row opens and starts at the third band's upper
        // bound. A scale without bands skips this and has only the first row open.
        const std::size_t k = j.savok.size();
        sorok_[k].also->setText(forint(j.savok.back().felso));
        sor_nyitas(k, true);
    }
}

void CommissionsScreen::sor_elhagyva(std::size_t i) {
    // The message of a refused band takes the focus, which can make the box signal editingFinished
    // again; the flag keeps that from starting a second check inside the first.
    if (ellenoriz_ || sorok_[i].felso->isReadOnly()) return;
    // A box that holds no number reports itself as it is left.
    if (!sorok_[i].felso->ervenyes() || !sorok_[i].szazalek->ervenyes()) return;
    if (szam(sorok_[i].felso) <= 0) {  // an emptied row ends the scale
        // Only the rows below are emptied and closed; this one stays open so that a new bound can
        // be typed.
        for (std::size_t k = i + 1; k < sorok_.size(); ++k) {
            for (QLineEdit* e : std::initializer_list<QLineEdit*>{sorok_[k].also, sorok_[k].felso, sorok_[k].szazalek})
                e->clear();
            sor_nyitas(k, false);
        }
        return;
    }
    ellenoriz_ = true;
    const bool jo = futtat([&] { reference::jutalek_sav_ellenorzes(sav(i)); });
    ellenoriz_ = false;
    if (!jo) {
        // The focus returns to the upper bound even if the rate was the box just left.
        sorok_[i].felso->setFocus();
        sorok_[i].felso->selectAll();
        return;
    }
    // A zero or missing rate keeps the next row closed, so typing the bound alone opens nothing.
    // Bound 500000 with rate 10 opens the next row from 500000. The last row has none to open.
    if (i + 1 < sorok_.size() && szam(sorok_[i].szazalek) != 0) {
        sorok_[i + 1].also->setText(forint(szam(sorok_[i].felso)));
        sor_nyitas(i + 1, true);
    }
}

void CommissionsScreen::tarolas() {
    std::vector<EllenorzottMezo*> mezok;
    for (const Sor& s : sorok_) mezok.insert(mezok.end(), {s.felso, s.szazalek});
    // All rows are checked again, as a bad box can be left without being corrected. Only the first
    // bad one is reported and focused.
    if (auto* hibas = elso_hibas(mezok)) {
        hibas->jelez(true);
        hibas->setFocus();
        return;
    }
    std::vector<reference::JutalekSav> savok;
    // All rows go along, unused ones too; those have an upper bound of 0.
    for (std::size_t i = 0; i < sorok_.size(); ++i) savok.push_back(sav(i));
    if (!futtat([&] { reference::save_jutalek(dir(), skala(), ss(nev_->text()), savok); })) return;
    // Read again after the save, so that the program's modifier list reflects what was just
    // stored.
    ctx().bermodosito_lista = reference::bermodosito_lista(dir().table_if_exists(reference::kCsoportoFile));
    // Stored: back to the empty main window.
    emit allapot("Jutalékskála tárolva");
    emit bezar();
}

}  // namespace ber::ui
