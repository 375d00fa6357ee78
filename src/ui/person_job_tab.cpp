/*
 * Builds the form for the job data of one employment and moves its values between the boxes and
 * DolgozoAdatok: mutat() fills the boxes, gyujt() collects them. Three handlers keep dependent
 * boxes in step while the user edits: the cost share has an upper limit and is shown only for some
 * legal relationships, and the length of the working time frame governs its start date. Saving and
 * counting the leave are not done here but requested by signals; the counted days come back
 * through szabadsag().
 */
#include "ui/person_job_tab.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "employees/person_lists.hpp"
#include "store/data_dir.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

MunkakoriFul::MunkakoriFul(AppState& app, QWidget* parent) : SzemelyFul(app, parent) {
    auto* v = new QVBoxLayout(this);
    auto* ket = new QHBoxLayout;

    // Kept as a member because jogviszony_valtozott() hides and shows the row of the cost share
    // through it.
    munka_form_ = urlap();
    auto* f1 = munka_form_;
    // Empty until telephelyek() brings the employer's sites.
    telephely_ = lista("telephely", {});
    f1->addRow("Telephely", telephely_);
    alkalmaz_ = new KodLista("alkalmaz", employees::jogviszony_lista());
    f1->addRow("Alkalmazás", alkalmaz_);
    alapber_ = new SzamMezo("alapber", "Alapbér Ft.", SzamMezo::Osszeg);
    alapber_->setMaximumWidth(szelesseg(alapber_, "00 000 000 00"));
    f1->addRow("Alapbér Ft.", alapber_);
    bertipus_ = lista("bertipus", {"Havibér", "Órabér"});
    bertipus_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    f1->addRow("Alapbér tipusa", egy_sorban({bertipus_}));
    minimal_tb_ki_ = new QCheckBox("Minimál TB kikapcsolás");
    minimal_tb_ki_->setObjectName("minimal_tb_ki");
    f1->addRow(QString(), minimal_tb_ki_);
    berminimum_ = new QCheckBox("Garantált bérminimum");
    berminimum_->setObjectName("berminimum");
    f1->addRow(QString(), berminimum_);
    feor_ = szamjegyek("feor", 5);
    feor_->setMaximumWidth(szelesseg(feor_, "000000"));
    f1->addRow("FEOR", feor_);
    munkakor_ = szoveg("munkakor", 30);
    f1->addRow("Beosztás", munkakor_);
    koltseg_ = new SzamMezo("koltseg", "Költséghányad %", SzamMezo::Tizedes);
    koltseg_->setMaxLength(5);
    koltseg_->setMaximumWidth(szelesseg(koltseg_, "00.000"));
    f1->addRow("Költséghányad %", koltseg_);
    ket->addLayout(f1, 1);

    auto* f2 = urlap();
    belepes_ = new DatumMezo("belepes", "Belépés");
    belepes_->mai_nap_lenyitaskor = true;
    f2->addRow("Belépés", belepes_);
    folyamatos_ = new DatumMezo("folyamatos", "Folyamatos");
    f2->addRow("Folyamatos", folyamatos_);
    kilepes_ = new DatumMezo("kilepes", "Kilépés");
    f2->addRow("Kilépés", kilepes_);
    ki_mod_ = szoveg("ki_mod", 10);
    ki_mod_->setMaximumWidth(szelesseg(ki_mod_, "MMMMMMMMMM"));
    f2->addRow("Kilépési mód", ki_mod_);
    szabi_ = new SzamMezo("szabi", "Szabadság");
    // The days carried over may be fewer than none (more was taken).
    r_szabi_ = new SzamMezo("r_szabi", "Szabadság (áthozott napok)", SzamMezo::Egesz, true);
    for (auto* e : {szabi_, r_szabi_}) {
        // The minus sign counts as a character, so the days carried over can go down to -99 and up
        // to 999.
        e->setMaxLength(3);
        e->setFixedWidth(szelesseg(e, "0000"));
    }
    auto* szamol = gomb("Számol", "szabi_szamol");
    f2->addRow("Szabadság", egy_sorban({szabi_, felirat("+"), r_szabi_, felirat("nap"), szamol}));
    munkaido_ = new SzamMezo("munkaido", "Munkaidő óra/hét");
    munkaido_->setMaxLength(2);
    munkaido_->setFixedWidth(szelesseg(munkaido_, "0000"));
    f2->addRow("Munkaidő óra/hét", egy_sorban({munkaido_}));
    midokeret_honap_ = new SzamMezo("midokeret_honap", "Munkaidőkeret");
    midokeret_honap_->setMaxLength(2);
    midokeret_honap_->setFixedWidth(szelesseg(midokeret_honap_, "0000"));
    midokeret_kezdet_ = new DatumMezo("midokeret_kezdet", "Munkaidőkeret kezdete");
    f2->addRow("Munkaidőkeret:", egy_sorban({midokeret_honap_, felirat("hónap")}));
    f2->addRow("Kezdete", midokeret_kezdet_);
    kepzesi_ = new SzamMezo("kepzesi", "Képzési díj Ft.", SzamMezo::Osszeg);
    kepzesi_->setMaximumWidth(szelesseg(kepzesi_, "00 000 000 00"));
    f2->addRow("Képzési díj Ft.", kepzesi_);
    kepzesi_sz_ = new SzamMezo("kepzesi_sz", "Képzési szorzó", SzamMezo::Tizedes);
    kepzesi_sz_->setMaxLength(10);
    kepzesi_sz_->setMaximumWidth(szelesseg(kepzesi_sz_, "0000000000"));
    auto* szorzo = new QLabel("Képzési szorzó\n(szakmai*évfolyam)");
    szorzo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // QFormLayout makes a buddy only for labels it creates from a string; this two-line label is
    // made by hand and needs its own.
    szorzo->setBuddy(kepzesi_sz_);
    f2->addRow(szorzo, kepzesi_sz_);
    ket->addSpacing(12);
    ket->addLayout(f2, 1);
    v->addLayout(ket);
    v->addStretch(1);

    auto* rogzit = gomb("Rögzít/módosít", "rogzit_munkakori");
    v->addLayout(gombsor({}, {rogzit}));

    // The left column, then the right one; the chain ends on "Rögzít/módosít".
    tab_sorrend({telephely_, alkalmaz_, alapber_, bertipus_, minimal_tb_ki_, berminimum_, feor_, munkakor_, koltseg_,
                 belepes_, folyamatos_, kilepes_, ki_mod_, szabi_, r_szabi_, szamol, munkaido_, midokeret_honap_,
                 midokeret_kezdet_, kepzesi_, kepzesi_sz_, rogzit});

    connect(rogzit, &QPushButton::clicked, this, &MunkakoriFul::mentes_kert);
    connect(szamol, &QPushButton::clicked, this, &MunkakoriFul::szamolas_kert);
    // textEdited reports typing, not setText(), so the handlers can correct their own box without
    // being called again.
    connect(koltseg_, &QLineEdit::textEdited, this, &MunkakoriFul::koltseg_valtozott);
    connect(midokeret_honap_, &QLineEdit::textEdited, this, &MunkakoriFul::keret_valtozott);
    // Unlike textEdited, this signal also comes when code changes the selection, but not when the
    // same entry is set again; mutat() therefore calls the handler itself.
    connect(alkalmaz_, &QComboBox::currentIndexChanged, this, &MunkakoriFul::jogviszony_valtozott);
}

// Holds the number and date boxes of the tab; a new one has to be added here to be checked with
// the others.
std::vector<EllenorzottMezo*> MunkakoriFul::ellenorzott() const {
    return {alapber_, koltseg_,  belepes_,         folyamatos_,       kilepes_, szabi_,
            r_szabi_, munkaido_, midokeret_honap_, midokeret_kezdet_, kepzesi_, kepzesi_sz_};
}

// Refilling drops the selected site, so the sites have to be set before mutat(), which looks the
// record's site up among them.
void MunkakoriFul::telephelyek(const std::vector<std::string>& nevek) {
    telephely_->clear();
    for (const auto& n : nevek) telephely_->addItem(qs(n));
    telephely_->setCurrentIndex(-1);
}

// Replaces the days of the year only; the days carried over in the box beside it stay.
void MunkakoriFul::szabadsag(int napok) { szabi_->setText(QString::number(napok)); }

void MunkakoriFul::mutat(const employees::DolgozoAdatok& d) {
    // findText() gives -1 for a name that is not in the list, so an unknown site leaves the box
    // unselected, like an empty one.
    telephely_->setCurrentIndex(d.telephely.empty() ? -1 : telephely_->findText(qs(d.telephely)));
    alkalmaz_->kod_szerint(std::to_string(d.alkalmaz));
    // Needed even though the signal is connected: if the previous person had the same
    // relationship, the index does not change and no signal comes.
    jogviszony_valtozott();
    alapber_->beallit(d.alapber);
    bertipus_->setCurrentIndex(bertipus_->findText(qs(d.bertipus)));
    minimal_tb_ki_->setChecked(d.minimal_tb_ki);
    berminimum_->setChecked(d.berminimum);
    feor_->setText(qs(d.feor));
    munkakor_->setText(qs(d.munkakor));
    belepes_->beallit(d.belepes);
    folyamatos_->beallit(d.folyamatos);
    kilepes_->beallit(d.kilepes);
    ki_mod_->setText(qs(d.ki_mod));
    szabi_->beallit(d.szabi);
    r_szabi_->beallit(d.r_szabi);
    munkaido_->beallit(d.munkaido);
    // A stored share is not shown for a relationship that has none: its row is hidden, and gyujt()
    // would carry the unseen value back into the record.
    koltseg_->beallit(employees::koltseghanyad_kell(d.alkalmaz) ? d.koltseg : std::string());
    midokeret_honap_->beallit(d.midokeret_honap);
    midokeret_kezdet_->beallit(d.midokeret_kezdet);
    kepzesi_->beallit(d.kepzesi);
    kepzesi_sz_->beallit(d.kepzesi_sz);
}

// Writes only the fields of this tab and leaves the rest of d alone. Amounts and numbers are
// passed on as text, and nothing is validated here.
void MunkakoriFul::gyujt(employees::DolgozoAdatok& d) const {
    d.telephely = valasztott(telephely_);
    d.alkalmaz = employees::jogviszony_kod(alkalmaz_->valasztott());
    d.alapber = alapber_->szoveg();
    d.bertipus = valasztott(bertipus_);
    d.minimal_tb_ki = minimal_tb_ki_->isChecked();
    d.berminimum = berminimum_->isChecked();
    d.feor = ss(feor_->text());
    d.munkakor = ss(munkakor_->text());
    d.belepes = belepes_->datum();
    d.folyamatos = folyamatos_->datum();
    d.kilepes = kilepes_->datum();
    d.ki_mod = ss(ki_mod_->text());
    d.szabi = szabi_->szoveg();
    d.r_szabi = r_szabi_->szoveg();
    d.munkaido = munkaido_->szoveg();
    // Empty for a relationship without a cost share, because jogviszony_valtozott() has cleared
    // the box.
    d.koltseg = koltseg_->szoveg();
    d.midokeret_honap = midokeret_honap_->szoveg();
    d.midokeret_kezdet = midokeret_kezdet_->datum();
    d.kepzesi = kepzesi_->szoveg();
    d.kepzesi_sz = kepzesi_sz_->szoveg();
}

void MunkakoriFul::koltseg_valtozott() {
    // An empty or unreadable box counts as 0. Exactly 50 is accepted; 51 is set back to 50 before
    // the message opens, so the box already holds a permitted value behind it.
    if (koltseg_->ertek().value_or(0) > 50) {
        koltseg_->setText("50");
        QMessageBox box(QMessageBox::Warning, "Figyelmeztetés", "A költség max. 50 % lehet", QMessageBox::Ok, this);
        box.setObjectName("uzenet");
        box.exec();
    }
}

// Runs after each edit, so it sees half-typed numbers. Typing "12" passes through "1", which
// already proposes a start date; the "2" then leaves that date alone.
void MunkakoriFul::keret_valtozott() {
    const double honap = midokeret_honap_->ertek().value_or(0);
    if (honap > 12) {
        QString t = midokeret_honap_->text();
        // Drops the last character: "13" becomes "1" again. The start date needs no change, as the
        // value was already at least 1 before.
        t.chop(1);
        midokeret_honap_->setText(t);
        msg().warning("Egy évben max, 12 hónap van");
    } else if (honap >= 1) {
        // Today is only a proposal for an empty box; a date already there is kept.
        if (midokeret_kezdet_->text().trimmed().isEmpty()) midokeret_kezdet_->beallit(store::today());
    } else {
        // With no months there is no frame, so its start goes as well. Deleting the number to type
        // another one therefore also loses the date, and today is proposed anew.
        midokeret_kezdet_->clear();
    }
}

// Asks by the relationship now selected in the box, not by the stored record, so the row follows
// the user's choice at once.
void MunkakoriFul::jogviszony_valtozott() {
    const bool kell = employees::koltseghanyad_kell(employees::jogviszony_kod(alkalmaz_->valasztott()));
    munka_form_->setRowVisible(koltseg_, kell);
    // Cleared as well as hidden, so that a share typed earlier is not collected from a row nobody
    // can see. Choosing the former relationship again shows the row empty.
    if (!kell) koltseg_->clear();
}

}  // namespace ber::ui
