/*
 * Builds the personal data form and carries its values between the boxes and an
 * employees::DolgozoAdatok record. The constructor creates the widgets, mutat fills them from a
 * record and gyujt reads them back. PersonScreen calls mutat when it loads a record, then gathers
 * the boxes again and keeps the result as its base for spotting typed changes, so a field added to
 * one of the two methods is needed in the other as well. The buttons only emit signals; storing
 * and deleting happen in PersonScreen.
 */
#include "ui/person_personal_tab.hpp"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/compounds.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

SzemelyiFul::SzemelyiFul(AppState& app, QWidget* parent) : SzemelyFul(app, parent) {
    auto* v = new QVBoxLayout(this);

    // The three name compounds, segment under segment.
    auto* nevek = new QGridLayout;
    // Column 0 holds the row labels and column 1 the fixed-width titulus_, so the spare width is
    // shared by the three name columns 2 to 4.
    nevek->setColumnStretch(2, 1);
    nevek->setColumnStretch(3, 1);
    nevek->setColumnStretch(4, 1);
    titulus_ = szoveg("titulus", 10);
    titulus_->setFixedWidth(szelesseg(titulus_, "dr. med."));
    titulus_->setPlaceholderText("titulus");
    static const char* nev_mezok[3][3] = {{"nev_csaladi", "nev_utonev1", "nev_utonev2"},
                                          {"szul_nev_csaladi", "szul_nev_utonev1", "szul_nev_utonev2"},
                                          {"anyja_csaladi", "anyja_utonev1", "anyja_utonev2"}};
    static const char* helyek[3] = {"családi név", "utónév", "2. utónév"};
    // These entries point at the member arrays themselves, so assigning sorok[s][k] in the loop
    // sets nev_, szul_nev_ and anyja_. For s = 1, k = 2 it creates szul_nev_[2] and places it in
    // row 1, column 4.
    QLineEdit** sorok[3] = {nev_, szul_nev_, anyja_};
    const char* cimkek[3] = {"Titulus/név", "Szül. név", "Anyja neve"};
    for (int s = 0; s < 3; ++s) {
        auto* l = new QLabel(cimkek[s]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nevek->addWidget(l, s, 0);
        if (s == 0) nevek->addWidget(titulus_, 0, 1);
        for (int k = 0; k < 3; ++k) {
            sorok[s][k] = szoveg(nev_mezok[s][k], static_cast<int>(kNameSegment));
            sorok[s][k]->setPlaceholderText(helyek[k]);
            nevek->addWidget(sorok[s][k], s, 2 + k);
        }
        l->setBuddy(s == 0 ? titulus_ : sorok[s][0]);
    }
    v->addLayout(nevek);

    auto* ket = new QHBoxLayout;
    auto* f1 = urlap();
    // The one box ellenorzott() hands to PersonScreen: mentes refuses to store while it is
    // reported faulty, and modositott then counts the record as changed.
    szul_datum_ = new DatumMezo("szul_datum", "Szül. dátum");
    f1->addRow("Szül. dátum", szul_datum_);
    szul_hely_ = szoveg("szul_hely", 30);
    f1->addRow("Szül- hely", szul_hely_);
    adojel_ = szamjegyek("adojel", 10);
    adojel_->setMaximumWidth(szelesseg(adojel_, "00000000000"));
    f1->addRow("Adójel", adojel_);
    adoszam_ = szoveg("adoszam", 13);
    adoszam_->setMaximumWidth(szelesseg(adoszam_, "00000000-0-000"));
    f1->addRow("Adószám", adoszam_);
    tajszam_ = szamjegyek("tajszam", 9);
    tajszam_->setMaximumWidth(szelesseg(tajszam_, "0000000000"));
    f1->addRow("TAJ szám", tajszam_);
    allamp_ = szoveg("allamp", 2);
    allamp_->setMaximumWidth(szelesseg(allamp_, "MMM"));
    f1->addRow("Állampolg.", allamp_);
    ferfi_ = new QRadioButton("Férfi");
    ferfi_->setObjectName("ferfi");
    no_ = new QRadioButton("Nő");
    no_->setObjectName("no");
    // One button is checked from the start because gyujt looks at ferfi_ alone; mutat later sets
    // the choice from the record.
    ferfi_->setChecked(true);
    f1->addRow("Neme", egy_sorban({ferfi_, no_}));
    ket->addLayout(f1, 1);

    auto* f2 = urlap();
    static const char* cim_mezok[7] = {"irsz", "varos", "kozter_nev", "kozter_jelleg", "hazszam", "emelet", "ajto"};
    // The index fixes the meaning of each address box, 0 for irsz up to 6 for ajto. The pointer
    // tables in mutat and gyujt follow the same order, and reordering just one of them would mix
    // up the address parts.
    for (int i = 0; i < 7; ++i) cim_[i] = szoveg(cim_mezok[i], static_cast<int>(kAddressWidths[static_cast<std::size_t>(i)]));
    // The star lets the box be empty, so a missing postcode can still be typed as such. The box is
    // the validator's parent and deletes it.
    cim_[0]->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), cim_[0]));
    cim_[0]->setFixedWidth(szelesseg(cim_[0], "00000"));
    f2->addRow("ir.szám", egy_sorban({cim_[0], felirat("Város"), cim_[1]}, true));
    f2->addRow("Közter neve", cim_[2]);
    f2->addRow("Közter jellege", cim_[3]);
    for (int i = 4; i < 7; ++i) cim_[i]->setMaximumWidth(szelesseg(cim_[i], "00000000"));
    f2->addRow("Házszám", egy_sorban({cim_[4], felirat("Emelet"), cim_[5], felirat("Ajtó"), cim_[6]}));
    bankszamla_ = szoveg("bankszamla", 26);
    f2->addRow("Bankszámlaszám", bankszamla_);
    szep_bank_ = szoveg("szep_bank", 26);
    f2->addRow("SZÉP kártya bankszámla", szep_bank_);
    e_mail_ = szoveg("e_mail", 50);
    f2->addRow("E-mail", e_mail_);
    telefon_ = szoveg("telefon", 20);
    f2->addRow("Telefon", telefon_);
    ket->addSpacing(12);
    ket->addLayout(f2, 1);
    v->addLayout(ket);
    v->addStretch(1);

    auto* uj = gomb("Új", "uj");
    auto* torles = gomb("Törlés", "torles");
    auto* rogzit = gomb("Rögzít/módosít", "rogzit");
    v->addLayout(gombsor({}, {uj, torles, rogzit}));

    // The names row by row, then the left column, then the right one; Enter
    // from the last box reaches "Rögzít/módosít", never "Új" ("Új" and
    // "Törlés" come after it).
    tab_sorrend({titulus_, nev_[0], nev_[1], nev_[2], szul_nev_[0], szul_nev_[1], szul_nev_[2], anyja_[0], anyja_[1],
                 anyja_[2], szul_datum_, szul_hely_, adojel_, adoszam_, tajszam_, allamp_, ferfi_, no_, cim_[0],
                 cim_[1], cim_[2], cim_[3], cim_[4], cim_[5], cim_[6], bankszamla_, szep_bank_, e_mail_, telefon_, rogzit,
                 uj, torles});

    // The first two connections forward a click as this tab's own signal, which PersonScreen ties
    // to uj and torol; mentes_kert is connected there for every data tab.
    connect(uj, &QPushButton::clicked, this, &SzemelyiFul::uj_kert);
    connect(torles, &QPushButton::clicked, this, &SzemelyiFul::torles_kert);
    connect(rogzit, &QPushButton::clicked, this, &SzemelyiFul::mentes_kert);
    connect(adojel_, &QLineEdit::editingFinished, this, &SzemelyiFul::adojel_ellenorzes);
    connect(tajszam_, &QLineEdit::editingFinished, this, &SzemelyiFul::taj_ellenorzes);
}

// With no record chosen PersonScreen passes a default-constructed one, which replaces whatever the
// boxes held. setText also clears a box's modified flag, so a number that was merely loaded is not
// checked when the user leaves it.
void SzemelyiFul::mutat(const employees::DolgozoAdatok& d) {
    titulus_->setText(qs(d.titulus));
    const NameParts* nevek[3] = {&d.nev, &d.szul_nev, &d.anyja};
    QLineEdit** sorok[3] = {nev_, szul_nev_, anyja_};
    for (int s = 0; s < 3; ++s) {
        sorok[s][0]->setText(qs(nevek[s]->csaladi));
        sorok[s][1]->setText(qs(nevek[s]->utonev1));
        sorok[s][2]->setText(qs(nevek[s]->utonev2));
    }
    szul_datum_->beallit(d.szul_datum);
    szul_hely_->setText(qs(d.szul_hely));
    adojel_->setText(qs(d.adojel));
    adoszam_->setText(qs(d.adoszam));
    tajszam_->setText(qs(d.tajszam));
    bankszamla_->setText(qs(d.bankszamla));
    szep_bank_->setText(qs(d.szep_bank));
    allamp_->setText(qs(d.allamp));
    (d.neme == "F" ? ferfi_ : no_)->setChecked(true);
    const std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                                 &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) cim_[i]->setText(qs(*cim[i]));
    e_mail_->setText(qs(d.e_mail));
    telefon_->setText(qs(d.telefon));
}

// Writes only this tab's fields and leaves the rest of d alone, because PersonScreen passes one
// record through all the data tabs in turn.
void SzemelyiFul::gyujt(employees::DolgozoAdatok& d) const {
    d.titulus = ss(titulus_->text());
    NameParts* nevek[3] = {&d.nev, &d.szul_nev, &d.anyja};
    QLineEdit* const* sorok[3] = {nev_, szul_nev_, anyja_};
    for (int s = 0; s < 3; ++s) {
        nevek[s]->csaladi = ss(sorok[s][0]->text());
        nevek[s]->utonev1 = ss(sorok[s][1]->text());
        nevek[s]->utonev2 = ss(sorok[s][2]->text());
    }
    d.szul_datum = szul_datum_->datum();
    d.szul_hely = ss(szul_hely_->text());
    // Surrounding blanks are dropped, so they alone do not make PersonScreen see a changed adojel.
    d.adojel = ss(adojel_->text().trimmed());
    d.adoszam = ss(adoszam_->text());
    d.tajszam = ss(tajszam_->text());
    d.bankszamla = ss(bankszamla_->text());
    d.szep_bank = ss(szep_bank_->text());
    d.allamp = ss(allamp_->text());
    // There are just two outcomes: a record whose neme was neither value was shown by mutat with
    // no_ checked and comes back as "N". PersonScreen compares with values read back from the
    // boxes, so this does not count as a typed change.
    d.neme = ferfi_->isChecked() ? "F" : "N";
    std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                           &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) *cim[i] = ss(cim_[i]->text());
    d.e_mail = ss(e_mail_->text());
    d.telefon = ss(telefon_->text());
}

// editingFinished also comes when the box is left untouched, hence the test of the modified flag,
// which typing sets.
void SzemelyiFul::adojel_ellenorzes() {
    if (!adojel_->isModified()) return;
    // Cleared before the warning: a message that takes the focus can trigger editingFinished
    // again, and the same text would be reported twice.
    adojel_->setModified(false);
    const std::string hiba = employees::adojel_hiba(ss(adojel_->text()));
    if (!hiba.empty()) msg().warning(hiba);
}

// Works like adojel_ellenorzes: an empty result means nothing to report, otherwise the text is
// shown as a warning. The box keeps what was typed, and the same number is not checked again until
// it is edited.
void SzemelyiFul::taj_ellenorzes() {
    if (!tajszam_->isModified()) return;
    tajszam_->setModified(false);
    const std::string hiba = employees::taj_hiba(ss(tajszam_->text()));
    if (!hiba.empty()) msg().warning(hiba);
}

}  // namespace ber::ui
