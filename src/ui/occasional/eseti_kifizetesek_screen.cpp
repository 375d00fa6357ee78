/*
 * Shows the stored occasional payments in a table and acts on the current or the selected rows.
 * Opening the screen or clicking a sortable title goes through rendez, which sets the order and
 * has betolt refill the model. The table is looked up anew through eseti, and a payment is carried
 * by its sequence number, because row positions change with every reload. Deletion and payment
 * marking act on the current row, then reload and choose it again; the documents and the
 * registration take the whole selection. Engine calls run inside futtat, and a success message
 * appears only when the call has brought a result.
 */
#include "ui/occasional/eseti_kifizetesek_screen.hpp"

#include <QCheckBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "declarations/bejelento.hpp"
#include "declarations/import_launcher.hpp"
#include "occasional/eseti_tabla.hpp"
#include "reports/eseti_printouts.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/dbf_model.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

// The orders the column titles choose, by column.
const char* const kRendezes[] = {"sorszam", "adojel", "nev", "veg"};

// The colour is built on the first call rather than at program start, and that one object is
// returned from then on.
const QColor& kToroltSzin() {
    static const QColor c(255, 170, 170);
    return c;
}

// Shared by the three amount columns, so that they are formatted alike.
QString osszeg(const store::DbfTable& t, std::uint32_t r, const char* mezo) { return forint(t.number(r, mezo)); }

}  // namespace

EsetiKifizetesekScreen::EsetiKifizetesekScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* kereso_sor = new QHBoxLayout;
    auto* cimke = new QLabel("Keresés");
    kereso_ = new QLineEdit;
    kereso_->setObjectName("kereses");
    kereso_->setClearButtonEnabled(true);
    cimke->setBuddy(kereso_);
    kereso_sor->addWidget(cimke);
    kereso_sor->addWidget(kereso_, 1);
    fo->addLayout(kereso_sor);

    tabla_ = new QTableView;
    tabla_->setObjectName("eseti_kifizetesek");
    // The model is not put into a layout, so it gets the screen as its parent and is destroyed
    // with it.
    modell_ = new DbfModel(this);
    using T = const store::DbfTable&;
    // The lambdas receive the table and a record number, not a row number. The first four columns
    // must stay in the order of kRendezes: the title click and the highlighted column both use the
    // position there as the column number.
    modell_->oszlopok({
        {"Sorszám", [](T t, std::uint32_t r) { return QString::number(int_or_zero(t.number(r, "sorszam"))); }, true},
        {"Adójel", [](T t, std::uint32_t r) { return qs(t.text(r, "adojel")); }},
        {"Név", [](T t, std::uint32_t r) { return qs(Magyarkod(trim(t.text(r, "nev")))); }},
        {"Jogviszony vége", [](T t, std::uint32_t r) { return datum(t.date(r, "veg")); }},
        {"Kifizetés", [](T t, std::uint32_t r) { return datum(t.date(r, "kifizetes")); }},
        {"Bruttó", [](T t, std::uint32_t r) { return osszeg(t, r, "brutto"); }, true},
        {"SZJA", [](T t, std::uint32_t r) { return osszeg(t, r, "szja"); }, true},
        {"Fizetendő", [](T t, std::uint32_t r) { return osszeg(t, r, "netto"); }, true},
        {"Megjegyzés", [](T t, std::uint32_t r) { return qs(Magyarkod(t.text(r, "megjegyzes"))); }},
    });
    // A type of "T" marks a deleted payment, which stays in the list in red; nullopt leaves the
    // row its normal background.
    modell_->hatter = [](T t, std::uint32_t r) -> std::optional<QColor> {
        if (trim(t.text(r, "tipus")) == "T") return kToroltSzin();
        return std::nullopt;
    };
    tabla_->setModel(modell_);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // Ctrl+A selects every payment
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->horizontalHeader()->setSectionsClickable(true);
    tabla_->horizontalHeader()->setHighlightSections(false);
    // The widths are measured on sample texts, so they follow the font in use instead of a fixed
    // number of pixels.
    tabla_->setColumnWidth(2, szelesseg(tabla_, "Kovácsné Nagy Erzsébet"));
    for (int c : {3, 4}) tabla_->setColumnWidth(c, szelesseg(tabla_, "Jogviszony vége  "));
    sormagassag(tabla_);
    fo->addWidget(tabla_, 1);

    masolat_ = gomb("Másolat", "masolat");
    torles_ = gomb("Törlés", "torles");
    igazolas_ = gomb("Igazolás", "igazolas");
    nyomtatas_ = new QCheckBox("Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    bejelento_ = gomb("Bejelentő (T1041)", "bejelento");
    bejelento_->setToolTip("Egy T1041 bejelentő a kijelölt kifizetések kedvezményezettjeiről");
    kifizetes_ = gomb("Kifizetés", "kifizetes");
    kifizetes_datum_ = new DatumMezo("kifizetes_datuma", "Kifizetés dátuma");
    kifizetes_datum_->setToolTip("Dátum törlése : Lenyitás és Backspace .");
    kilepes_ = gomb("Kilépés", "kilepes");
    irasi({torles_, kifizetes_, kifizetes_datum_});
    auto* gombok = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{masolat_, igazolas_, nyomtatas_, torles_, kifizetes_,
                                                      kifizetes_datum_, bejelento_})
        gombok->addWidget(w);
    gombok->addStretch(1);
    gombok->addWidget(kilepes_);
    fo->addLayout(gombok);
    tab_sorrend({kereso_, tabla_, masolat_, igazolas_, nyomtatas_, torles_, kifizetes_, kifizetes_datum_, kilepes_});

    // Only columns 0 to 3 have an order. A click on "Bruttó", column 5, fails the test and changes
    // nothing, which also keeps the index inside kRendezes.
    connect(tabla_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (col >= 0 && col < 4) rendez(kRendezes[col]);
    });
    // textEdited fires for the user's typing but not for the clear() in rendez, so changing the
    // order starts no search.
    connect(kereso_, &QLineEdit::textEdited, this, &EsetiKifizetesekScreen::keres);
    connect(torles_, &QPushButton::clicked, this, &EsetiKifizetesekScreen::torles);
    connect(kifizetes_, &QPushButton::clicked, this, &EsetiKifizetesekScreen::kifizetes);
    connect(masolat_, &QPushButton::clicked, this, &EsetiKifizetesekScreen::masolat);
    connect(igazolas_, &QPushButton::clicked, this, &EsetiKifizetesekScreen::igazolas);
    connect(bejelento_, &QPushButton::clicked, this, &EsetiKifizetesekScreen::bejelento);
    connect(kilepes_, &QPushButton::clicked, this, &Screen::bezar);
}

// The open check comes first because ctx is used only with an employer open. Callers must be ready
// for null, which stands both for no employer and for a year without a payment table.
const store::DbfTable* EsetiKifizetesekScreen::eseti() const {
    return app_.open() ? app_.ctx->data->table_if_exists(occasional::eseti_fajl(*app_.ctx)) : nullptr;
}

// Empties the model and takes the table pointer from it, so that no row is read from the table
// after the screen has let it go.
void EsetiKifizetesekScreen::elenged() { modell_->sorok(nullptr, {}); }

// Resets what an earlier visit left: printing is off, the offered payment date is today, and the
// list starts in name order. The call to rendez also loads the rows, so nothing else has to.
void EsetiKifizetesekScreen::megnyit() {
    nyomtatas_->setChecked(false);
    kifizetes_datum_->beallit(store::today());
    rendez("nev");
}

// The field must be stored before betolt, which reads it from rendezes_. The search text goes
// because it belonged to the former order, and the box is hidden for "veg", where keres does not
// search. An empty list leaves no row chosen.
void EsetiKifizetesekScreen::rendez(const std::string& mezo) {
    rendezes_ = mezo;
    kereso_->clear();
    kereso_->setVisible(mezo != "veg");
    betolt();
    if (modell_->rowCount() > 0) tabla_->selectRow(0);
}

// Refills the model in the order of rendezes_ but restores no selection: the caller has to choose
// a row afterwards. Without a table the model gets null and no rows.
void EsetiKifizetesekScreen::betolt() {
    const store::DbfTable* t = eseti();
    std::vector<std::uint32_t> sorok;
    if (t)
        for (const auto r : t->ordered(rendezes_)) sorok.push_back(r);
    // Turns the field back into its column: "nev" is found at index 2, so column 2 is highlighted.
    int oszlop = 0;
    for (int i = 0; i < 4; ++i)
        if (rendezes_ == kRendezes[i]) oszlop = i;
    modell_->kiemelt_oszlop = oszlop;
    modell_->sorok(t, std::move(sorok));
    // betolt runs many times on the same selection model; UniqueConnection keeps the slot from
    // being connected again, and so from running several times per change.
    connect(tabla_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EsetiKifizetesekScreen::aktualis_valtozott, Qt::UniqueConnection);
    // Called directly as well, since refilling the model need not signal a change of the current
    // row, and the payment button must match the new content.
    aktualis_valtozott();
}

// Jumps to the first row whose key begins with the typed text, in the field the list is ordered
// by. In sequence number order, with 2, 12 and 120 listed, "12" chooses 12, and going on to "120"
// chooses 120. Without a match the selection stays where it was.
void EsetiKifizetesekScreen::keres(const QString& szoveg) {
    const store::DbfTable* t = eseti();
    // Both sides are lowercased, so case does not matter. An empty pattern has to be turned away
    // below, because it would match the first row.
    const std::string minta = lower_hu(ss(szoveg.trimmed()));
    if (!t || minta.empty() || rendezes_ == "veg") return;
    for (int i = 0; i < modell_->rowCount(); ++i) {
        const auto r = modell_->rekord(i);
        std::string kulcs = rendezes_ == "sorszam" ? std::to_string(int_or_zero(t->number(r, "sorszam")))
                                                   : trim(t->text(r, rendezes_));
        if (starts_with(lower_hu(kulcs), minta)) {
            tabla_->selectRow(i);
            tabla_->scrollTo(modell_->index(i, 0));
            return;
        }
    }
}

// The row is checked against the model's row count before its record is read, so an index that no
// longer fits gives nullopt instead of a foreign record.
std::optional<int> EsetiKifizetesekScreen::aktualis_sorszam() const {
    const auto i = tabla_->currentIndex();
    const store::DbfTable* t = eseti();
    if (!t || !i.isValid() || i.row() >= modell_->rowCount()) return std::nullopt;
    return int_or_zero(t->number(modell_->rekord(i.row()), "sorszam"));
}

// Shows the payment button and its date together, and hides both when the current payment is paid
// or deleted or when there is no current row.
void EsetiKifizetesekScreen::aktualis_valtozott() {
    // The payment date can be recorded while the current payment has none.
    bool fizetetlen = false;
    const auto i = tabla_->currentIndex();
    if (const store::DbfTable* t = eseti(); t && i.isValid() && i.row() < modell_->rowCount()) {
        const auto r = modell_->rekord(i.row());
        fizetetlen = !t->date(r, "kifizetes") && trim(t->text(r, "tipus")) != "T";
    }
    kifizetes_->setVisible(fizetetlen);
    kifizetes_datum_->setVisible(fizetetlen);
}

// Reads the selection, not the current row, so the result may hold several numbers or none; the
// callers that make documents stop at an empty list.
std::vector<int> EsetiKifizetesekScreen::kijelolt_sorszamok() const {
    std::vector<int> out;
    const store::DbfTable* t = eseti();
    if (!t) return out;
    for (const QModelIndex& i : tabla_->selectionModel()->selectedRows())
        out.push_back(int_or_zero(t->number(modell_->rekord(i.row()), "sorszam")));
    return out;
}

// Searches the rows by sequence number, which still names the same payment after a reload. With
// false the selection is left unchanged.
bool EsetiKifizetesekScreen::kivalaszt(int sorszam) {
    const store::DbfTable* t = eseti();
    if (!t) return false;
    for (int i = 0; i < modell_->rowCount(); ++i)
        if (int_or_zero(t->number(modell_->rekord(i), "sorszam")) == sorszam) {
            tabla_->selectRow(i);
            tabla_->scrollTo(modell_->index(i, 0));
            return true;
        }
    return false;
}

// Two results are needed: futtat tells whether the call went through, torolt whether the payment
// was really deleted. If either is false, list and status line stay as they are.
void EsetiKifizetesekScreen::torles() {
    const auto n = aktualis_sorszam();
    if (!n) return;
    bool torolt = false;
    if (!futtat([&] { torolt = occasional::torles(ctx(), *n, msg()); }) || !torolt) return;
    // The reload shows the row's new state; then the number finds the payment again, so the user
    // keeps the place in the list.
    betolt();
    kivalaszt(*n);
    emit allapot(QString("%1. eseti kifizetés törölve").arg(*n));
}

// The date is checked before the engine is called; when there is none, the focus goes to the date
// box and nothing is written.
void EsetiKifizetesekScreen::kifizetes() {
    const auto n = aktualis_sorszam();
    if (!n) return;
    const auto nap = kifizetes_datum_->datum();
    if (!nap) {
        msg().warning("Adja meg a kifizetés dátumát");
        kifizetes_datum_->setFocus();
        return;
    }
    if (!futtat([&] { occasional::kifizetes_jeloles(ctx(), *n, *nap); })) return;
    // Choosing the payment again also runs the visibility test on its stored date, which decides
    // whether the button is still offered.
    betolt();
    kivalaszt(*n);
    emit allapot(QString("%1. eseti kifizetés kifizetve: %2").arg(*n).arg(datum(nap)));
}

// The chosen documents on the printer (one job each) or, unticked, in one
// temporary PDF shown in the viewer.
void EsetiKifizetesekScreen::masolat() {
    const auto sorszamok = kijelolt_sorszamok();
    if (sorszamok.empty()) return;
    // Stays 0 if the call fails before the count is assigned, so the tests on n below also cover
    // failure.
    int n = 0;
    if (nyomtatas_->isChecked()) {
        futtat([&] {
            n = reports::eseti_kifizetesek_nyomtatas(ctx(), sorszamok,
                                                     nyomtato_gyar(app_, reports::kEsetiKifizetesMunkaCim),
                                                     nyomtato_neve(app_), msg());
        });
        if (n > 0) emit allapot(QString("%1 kifizetési bizonylat nyomtatva").arg(n));
        return;
    }
    std::filesystem::path pdf;
    // The file name is chosen in the same futtat call as the drawing, so one result covers both.
    // With a count of 0 the viewer is not opened.
    if (futtat([&] {
            pdf = reports::elonezet_fajl();
            n = reports::eseti_kifizetesek_pdf(ctx(), sorszamok, pdf, msg());
        }) &&
        n > 0) {
        pdf_mutatasa(app_, pdf);
        emit allapot(QString("%1 kifizetési bizonylat megnyitva").arg(n));
    }
}

// Works in two steps: the selected payments are first turned into persons, then the certificates
// are made for those persons. The first step is common to printer and PDF, and its failure ends
// both.
void EsetiKifizetesekScreen::igazolas() {
    const auto sorszamok = kijelolt_sorszamok();
    if (sorszamok.empty()) return;
    std::vector<std::string> kik;
    if (!futtat([&] { kik = reports::igazolas_szemelyei(ctx(), sorszamok); })) return;
    int n = 0;
    if (nyomtatas_->isChecked()) {
        futtat([&] {
            // The list's current order is handed over along with the persons, here and in the PDF
            // branch alike.
            n = reports::eseti_igazolasok_nyomtatas(ctx(), kik, rendezes_,
                                                    nyomtato_gyar(app_, reports::kEsetiIgazolasMunkaCim),
                                                    nyomtato_neve(app_), msg());
        });
        if (n > 0) emit allapot(QString("%1 igazolás nyomtatva").arg(n));
        return;
    }
    std::filesystem::path pdf;
    if (futtat([&] {
            pdf = reports::elonezet_fajl();
            n = reports::eseti_igazolasok_pdf(ctx(), kik, rendezes_, pdf, msg());
        }) &&
        n > 0) {
        pdf_mutatasa(app_, pdf);
        emit allapot(QString("%1 igazolás megnyitva").arg(n));
    }
}

// "Bejelentő (T1041)": one T1041 of the selected payments' payees, in the
// list's order, handed to the authority's import.
void EsetiKifizetesekScreen::bejelento() {
    const store::DbfTable* t = eseti();
    if (!t) return;
    QModelIndexList sorok = tabla_->selectionModel()->selectedRows();
    // selectedRows follows the selection, not the screen. Rows chosen as 5, 2, 9 become 2, 5, 9
    // here, so the registration follows the list.
    std::sort(sorok.begin(), sorok.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> sorszamok;
    for (const QModelIndex& i : sorok) sorszamok.push_back(int_or_zero(t->number(modell_->rekord(i.row()), "sorszam")));
    declarations::CsoportEredmeny r;
    // The import below needs the file named in r, so a failed call must end here.
    if (!futtat([&] { r = declarations::csoport_t1041(ctx(), sorszamok, store::today(), msg()); })) return;
    emit allapot(QString("T1041 bejelentő, %1 személy: %2").arg(r.blokkok).arg(qs(store::display_path(r.fajl))));
    declarations::start_import(ctx().munka_konyvtar, r.fajl, msg());
}

}  // namespace ber::ui
