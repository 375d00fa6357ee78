/*
 * Lets the user tick one export job, choose the month or the people it covers, and writes the
 * files for the tax authority. feladat_valasztva() fills the left list for the job; start() then
 * goes on to havi_start() for a month or eves_start() for people, and both show the names
 * processed, describe the files and hand files to the import. For the monthly job honap_szamok_
 * runs parallel to the left list, so row i stands for month honap_szamok_[i]. Choosing another job
 * or month clears the results on show.
 */
#include "ui/declarations/nav_export_screen.hpp"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "declarations/eves_export.hpp"
#include "declarations/havi_export.hpp"
#include "declarations/import_launcher.hpp"
#include "shell/employer_context.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace decl = declarations;

NavExportScreen::NavExportScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);

    auto* konyvtar_sor = new QHBoxLayout;
    konyvtar_sor->addWidget(new QLabel("NAV export könyvtár"));
    konyvtar_ = new QLineEdit;
    konyvtar_->setObjectName("nav_export_konyvtar");
    konyvtar_->setMinimumWidth(szelesseg(konyvtar_, "/home/kovacs/abevjava/import/2026/bevallasok"));
    konyvtar_sor->addWidget(konyvtar_, 1);
    tallozas_ = gomb("Tallózás…", "tallozas");
    konyvtar_sor->addWidget(tallozas_);
    fo->addLayout(konyvtar_sor);

    auto* dobozok = new QHBoxLayout;
    havi_ = new QCheckBox("2608/2658");
    havi_->setObjectName("havi_bevallas");
    havi_->setToolTip("A havi 08-as bevallás és az egyéni vállalkozók 58-as bevallásai");
    adatlap_ = new QCheckBox("Adatlap");
    adatlap_->setObjectName("adatlap");
    m30_ = new QCheckBox("26M30");
    m30_->setObjectName("m30");
    adatlap_->setToolTip("A kiválasztott dolgozók éves adatlapja");
    m30_->setToolTip("A kiválasztott személyek éves M30-as igazolása");
    for (QCheckBox* b : {havi_, adatlap_, m30_}) dobozok->addWidget(b);
    dobozok->addStretch(1);
    fo->addLayout(dobozok);

    auto* listak = new QGridLayout;
    bal_felirat_ = new QLabel("Hónap");
    listak->addWidget(bal_felirat_, 0, 0);
    eredmeny_felirat_ = new QLabel("Dolgozók");
    listak->addWidget(eredmeny_felirat_, 0, 1);
    honapok_ = new QListWidget;
    honapok_->setObjectName("honapok");
    honapok_->setSelectionMode(QAbstractItemView::SingleSelection);
    honap_szelesseg_ = honapok_->fontMetrics().horizontalAdvance("Szeptember") * 2;
    honapok_->setFixedWidth(honap_szelesseg_);
    listak->addWidget(honapok_, 1, 0);
    eredmeny_ = new QListWidget;
    eredmeny_->setObjectName("eredmeny");
    eredmeny_->setFixedWidth(eredmeny_->fontMetrics().horizontalAdvance("M") * 30);
    eredmeny_->setToolTip("Dupla kattintás: Start");
    listak->addWidget(eredmeny_, 1, 1);
    listak->setRowStretch(1, 1);
    listak->setColumnStretch(2, 1);
    fo->addLayout(listak, 1);

    fajlok_ = new QLabel;
    fajlok_->setObjectName("fajlok");
    fajlok_->setWordWrap(true);
    fajlok_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fo->addWidget(fajlok_);
    start_ = gomb("Start", "start");
    kesz_ = gomb("Kész", "kesz");
    fo->addLayout(gombsor({start_}, {kesz_}));

    sormagassag(honapok_);
    sormagassag(eredmeny_);
    tab_sorrend({konyvtar_, tallozas_, havi_, adatlap_, m30_, honapok_, eredmeny_, start_, kesz_});
    irasi({konyvtar_, tallozas_});

    connect(konyvtar_, &QLineEdit::editingFinished, this, &NavExportScreen::konyvtar_tarolasa);
    connect(tallozas_, &QPushButton::clicked, this, &NavExportScreen::tallozas);
    // toggled is emitted for setChecked() too, so code that unticks a box has to block its
    // signals; otherwise feladat_valasztva() would run for it and empty the lists.
    for (QCheckBox* b : {havi_, adatlap_, m30_})
        connect(b, &QCheckBox::toggled, this, [this, b](bool be) { feladat_valasztva(b, be); });
    connect(honapok_, &QListWidget::currentRowChanged, this, &NavExportScreen::honap_valasztva);
    connect(eredmeny_, &QListWidget::itemDoubleClicked, this, &NavExportScreen::start);
    connect(start_, &QPushButton::clicked, this, &NavExportScreen::start);
    connect(kesz_, &QPushButton::clicked, this, &Screen::bezar);
}

// Starts with no job ticked and empty lists. The boxes are unticked before the month list is
// cleared: clearing can emit currentRowChanged, and honap_valasztva() stops early once havi_ is
// off.
void NavExportScreen::megnyit() {
    ctx().kepernyo_mod = "NAV export";
    konyvtar_->setText(qs(trim(ctx().nav_export_konyvtar)));
    for (QCheckBox* b : {havi_, adatlap_, m30_}) {
        const QSignalBlocker blokk(b);
        b->setChecked(false);
    }
    bal_felirat_->setText("Hónap");
    honapok_->clear();
    honap_szamok_.clear();
    eredmeny_->clear();
    eredmeny_felirat_->setText("Dolgozók");
    fajlok_->clear();
    kesz_elrejtese();
    havi_->setFocus();
}

void NavExportScreen::kesz_elrejtese() { kesz_->setVisible(false); }

// Leaving the box stores what it holds, trimmed (an unchanged directory is
// not written again).
void NavExportScreen::konyvtar_tarolasa() {
    // In read-only mode the typed directory is not stored, and the exports that call this first go
    // on with the one already set.
    if (csak_olvasas()) return;
    const std::string uj = trim(konyvtar_->text().toStdString());
    if (uj == trim(ctx().nav_export_konyvtar)) return;
    if (futtat([&] { shell::nav_export_beallitas(ctx(), uj); }))
        emit allapot("NAV export könyvtár beállítva: " + qs(uj));
}

void NavExportScreen::tallozas() {
    const QString d = QFileDialog::getExistingDirectory(this, "NAV export könyvtár", konyvtar_->text());
    // An empty string means that the dialog was cancelled, so the directory stays as it is.
    if (d.isEmpty()) return;
    konyvtar_->setText(d);
    // setText() does not emit editingFinished, so the new directory has to be stored explicitly.
    konyvtar_tarolasa();
}

// Ticking a job unticks the others and fills the list on the left: the
// months with something to declare, or the people to choose.
void NavExportScreen::feladat_valasztva(QCheckBox* doboz, bool be) {
    kesz_elrejtese();
    eredmeny_->clear();
    eredmeny_felirat_->setText("Dolgozók");
    fajlok_->clear();
    // Blocked until the method returns, so that clearing and refilling the list does not call
    // honap_valasztva() while rows and honap_szamok_ are out of step.
    const QSignalBlocker b(honapok_);
    honapok_->clear();
    honap_szamok_.clear();
    // Unticking ends here, with both lists empty and no job chosen.
    if (!be) return;
    for (QCheckBox* masik : {havi_, adatlap_, m30_})
        if (masik != doboz) {
            const QSignalBlocker blokk(masik);
            masik->setChecked(false);
        }
    if (doboz == havi_) {
        bal_felirat_->setText("Hónap");
        honapok_->setSelectionMode(QAbstractItemView::SingleSelection);
        honapok_->setFixedWidth(honap_szelesseg_);
        // The numbers are kept in the order in which the names are added, because the row chosen
        // later is used as an index into them. On failure the list stays empty.
        if (!futtat([&] { honap_szamok_ = decl::export_honapok(ctx()); })) return;
        for (int m : honap_szamok_) honapok_->addItem(qs(Honapnev(m)));
        // No month is preselected, so Start asks for one until the user has picked it.
        honapok_->setCurrentRow(-1);
        return;
    }
    bal_felirat_->setText(doboz == adatlap_ ? "Dolgozók (Ctrl+A: mind)" : "Személyek (Ctrl+A: mind)");
    // The yearly jobs accept several people at once. What counts for them is the selection,
    // whereas the monthly job goes by the current row.
    honapok_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    honapok_->setFixedWidth(eredmeny_->width());
    std::vector<decl::EvesJelolt> jeloltek;
    if (!futtat([&] { jeloltek = doboz == adatlap_ ? decl::adatlap_jeloltek(ctx()) : decl::m30_jeloltek(ctx()); }))
        return;
    // The tax id travels with the name: namesakes are two choices.
    for (const auto& j : jeloltek) {
        auto* item = new QListWidgetItem(qs(j.nev));
        item->setData(Qt::UserRole, qs(j.adojel));
        item->setToolTip("Adóazonosító jel: " + qs(j.adojel));
        honapok_->addItem(item);
    }
    honapok_->setCurrentRow(-1);
}

// Previews on the right the workers of the month chosen, before anything is exported. With a
// yearly job the left list holds people and not months, so only the old results are cleared.
void NavExportScreen::honap_valasztva() {
    kesz_elrejtese();
    eredmeny_->clear();
    eredmeny_felirat_->setText("Dolgozók");
    fajlok_->clear();
    if (!havi_->isChecked()) return;
    const int i = honapok_->currentRow();
    // The row is -1 when nothing is current, for example after the list has been emptied.
    if (i < 0 || i >= static_cast<int>(honap_szamok_.size())) return;
    std::vector<std::string> nevek;
    if (!futtat([&] { nevek = decl::honap_dolgozoi(ctx(), honap_szamok_[static_cast<std::size_t>(i)]); })) return;
    for (const auto& n : nevek) eredmeny_->addItem(qs(n));
}

// Reached from the button and from a double click on the right-hand list.
void NavExportScreen::start() {
    if (adatlap_->isChecked() || m30_->isChecked()) {
        eves_start();
        return;
    }
    // havi_start() uses the current row as an index without testing it again, so this check has to
    // come before it.
    const int i = honapok_->currentRow();
    if (!havi_->isChecked() || i < 0 || i >= static_cast<int>(honap_szamok_.size())) {
        // The focus goes to what is missing: the month list if the monthly job is ticked,
        // otherwise its box.
        msg().warning("Válassszon hónapot");
        (havi_->isChecked() ? static_cast<QWidget*>(honapok_) : havi_)->setFocus();
        return;
    }
    havi_start();
}

void NavExportScreen::havi_start() {
    const int i = honapok_->currentRow();
    konyvtar_tarolasa();  // a directory typed and not yet left counts
    const int honap = honap_szamok_[static_cast<std::size_t>(i)];
    // Cleared before the run, so that a failed export does not leave the names and files of an
    // earlier one on show.
    eredmeny_->clear();
    fajlok_->clear();
    decl::HaviExport r;
    if (!futtat([&] { r = decl::havi_export(ctx(), honap, msg()); })) return;

    // Until now the list on the right showed the workers of the month; from here on it shows the
    // names actually processed, and its title changes accordingly.
    eredmeny_felirat_->setText("Feldolgozva");
    for (const auto& n : r.feldolgozott) eredmeny_->addItem(qs(n));
    QString fajlok = "Elkészült: " + qs(store::display_path(r.nav08)) + " (főlap és " +
                     QString::number(r.munkavallaloi_lapok) + " munkavállalói lap)";
    for (const auto& f : r.bevallas58)
        fajlok += "\n" + qs(store::display_path(f.fajl)) + " (58-as bevallás: " + qs(f.nev) + ")";
    fajlok_->setText(fajlok);
    kesz_->setVisible(true);
    emit allapot(QString::number(ctx().ev()) + ". " + qs(Honapnev(honap)).toLower() + " NAV jelentése elkészült");
    // The declarations 58 first, then the 08 file, each handed to the
    // authority's program when it is installed.
    for (const auto& f : r.fajlok()) decl::start_import(ctx().munka_konyvtar, f, msg());
}

// The data sheets or certificates of the people chosen, in list order.
void NavExportScreen::eves_start() {
    const bool adatlap = adatlap_->isChecked();
    std::vector<std::string> adojelek;
    // Collects the tax ids stored with the items, not the names shown, so of two people with the
    // same name only the one selected is exported.
    for (int i = 0; i < honapok_->count(); ++i)
        if (honapok_->item(i)->isSelected())
            adojelek.push_back(honapok_->item(i)->data(Qt::UserRole).toString().toStdString());
    if (adojelek.empty()) {
        msg().warning(adatlap ? "Válasszon dolgozót" : "Válasszon személyt");
        honapok_->setFocus();
        return;
    }
    // Stores a directory still being typed before the export runs, as in havi_start().
    konyvtar_tarolasa();
    eredmeny_->clear();
    fajlok_->clear();
    decl::EvesExport r;
    const auto ny = adatlap ? decl::EvesNyomtatvany::Adatlap : decl::EvesNyomtatvany::M30;
    if (!futtat([&] { r = decl::eves_export(ctx(), ny, adojelek, msg(), store::today()); })) return;

    eredmeny_felirat_->setText("Feldolgozva");
    for (const auto& n : r.feldolgozott) eredmeny_->addItem(qs(n));
    const QString mi = adatlap ? "adatlap" : "M30-as igazolás";
    // The run can succeed without producing a file, and front() must not be called on an empty
    // list. The directory named is that of the first file.
    QString fajlok = r.fajlok.empty() ? "Nem készült " + mi + "."
                                      : "Elkészült " + QString::number(r.fajlok.size()) + " " + mi + " a(z) " +
                                            qs(store::display_path(r.fajlok.front().parent_path())) + " könyvtárba.";
    // The list of files is optional and is mentioned only when there is one.
    if (r.lista) fajlok += "\nA fájlok listája: " + qs(store::display_path(*r.lista));
    fajlok_->setText(fajlok);
    kesz_->setVisible(true);
    emit allapot(QString::number(r.fajlok.size()) + " " + mi + " elkészült");
    for (const auto& f : r.importalando()) decl::start_import(ctx().munka_konyvtar, f, msg());
}

}  // namespace ber::ui
