/*
 * Shows the stored documents of one person and lets the user add, open and delete them. dolgozo()
 * sets the person and empties the tab; betolt() then reads lista_, and lista_mutatasa() fills the
 * list widget from it through the type boxes. Scanning and filing both check the typed type and
 * name first and end in tarol(), which stores the bytes, reads the list again and emits irt.
 * Reading and changing the stored data runs inside futtat(), which turns exceptions into messages.
 */
#include "ui/person_documents_tab.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "common/messages.hpp"
#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "employees/scanner.hpp"
#include "shell/pick_lists.hpp"
#include "ui/app_state.hpp"
#include "ui/printing.hpp"
#include "ui/qt_messenger.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

namespace emp = employees;

// "Dokumentum beolvasása": which scanner, how fine, in what form.
struct BeolvasasiBeallitas {
    // The scanner's name taken from the item data of the box, not the label the user sees.
    std::string eszkoz;
    int dpi = 200;
    emp::DokuFormatum formatum = emp::DokuFormatum::Png;
};

// Returns nullopt when the user cancels. The list should not be empty, or there would be no
// current scanner to return; beolvasas() checks that before calling.
std::optional<BeolvasasiBeallitas> beolvasas_parbeszed(QWidget* szulo, const std::vector<emp::ScannerDevice>& eszkozok) {
    QDialog d(szulo);
    d.setObjectName("beolvasas_parbeszed");
    d.setWindowTitle("Dokumentum beolvasása");
    auto* f = new QFormLayout(&d);
    auto* eszkoz = new QComboBox;
    eszkoz->setObjectName("scanner");
    // The label is shown, while the name travels as item data and is what scan_page() later
    // receives.
    for (const auto& e : eszkozok) eszkoz->addItem(qs(e.label), qs(e.name));
    auto* felbontas = new QComboBox;
    felbontas->setObjectName("felbontas");
    for (int dpi : {75, 150, 200, 300, 600}) felbontas->addItem(QString::number(dpi) + " dpi", dpi);
    // Index 2 is 200 dpi in the list above (75, 150, 200), the same as the default in
    // BeolvasasiBeallitas; a change to the list has to move this index too.
    felbontas->setCurrentIndex(2);
    auto* formatum = new QComboBox;
    formatum->setObjectName("formatum");
    // The format is kept as an int in the item data and cast back on return, so the order of the
    // entries is free.
    formatum->addItem("PNG kép", static_cast<int>(emp::DokuFormatum::Png));
    formatum->addItem("JPEG kép (kisebb fájl)", static_cast<int>(emp::DokuFormatum::Jpeg));
    formatum->addItem("PDF", static_cast<int>(emp::DokuFormatum::Pdf));
    f->addRow("Scanner", eszkoz);
    f->addRow("Felbontás", felbontas);
    f->addRow("Formátum", formatum);
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gombok->button(QDialogButtonBox::Ok)->setText("Beolvasás");
    gombok->button(QDialogButtonBox::Cancel)->setText("Mégse");
    QObject::connect(gombok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(gombok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    f->addRow(gombok);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return BeolvasasiBeallitas{ss(eszkoz->currentData().toString()), felbontas->currentData().toInt(),
                               static_cast<emp::DokuFormatum>(formatum->currentData().toInt())};
}

// A picture of a document in a window of its own, fitted to the screen.
void kep_mutatasa(QWidget* szulo, const QString& cim, const QImage& kep) {
    auto* ablak = new QDialog(szulo);
    ablak->setObjectName("dokumentum_kep");
    // The window is shown without waiting for it and outlives this function, so it deletes itself
    // when closed; otherwise closed pictures would stay in memory as children of the parent.
    ablak->setAttribute(Qt::WA_DeleteOnClose);
    ablak->setWindowTitle(cim);
    auto* lay = new QVBoxLayout(ablak);
    auto* gorgeto = new QScrollArea;
    auto* cimke = new QLabel;
    // The limit is nine tenths of the caller's window, or a fixed size without a parent.
    const QSize hely = szulo ? szulo->window()->size() * 0.9 : QSize(900, 700);
    // Pictures are shrunk, not enlarged. With a window of 1000x800 the limit is 900x720, so a
    // picture of 1800x1000 becomes 900x500, and one of 400x300 keeps its size.
    cimke->setPixmap(QPixmap::fromImage(kep.size().width() > hely.width() || kep.size().height() > hely.height()
                                            ? kep.scaled(hely, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                            : kep));
    gorgeto->setWidget(cimke);
    gorgeto->setAlignment(Qt::AlignCenter);
    lay->addWidget(gorgeto);
    // The 40 pixels leave some space around the picture; the limit still wins, so 900x500 gives a
    // window of 900x540.
    ablak->resize(std::min(hely.width(), cimke->pixmap().width() + 40),
                  std::min(hely.height(), cimke->pixmap().height() + 40));
    ablak->show();
}

}  // namespace

DokumentumFul::DokumentumFul(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    auto* fo = new QHBoxLayout(this);

    auto* bal = new QVBoxLayout;
    dokumentumok_ = new QListWidget;
    dokumentumok_->setObjectName("dokumentumok_lista");
    dokumentumok_->setToolTip("Dupla kattintás: a dokumentum megnyitása");
    sormagassag(dokumentumok_);
    bal->addWidget(dokumentumok_, 1);
    auto* szuro_sor = new QGridLayout;
    for (std::size_t i = 0; i < szurok_.size(); ++i) {
        // The index of a box is also its place in the array that lista_mutatasa() hands to
        // szurt(), so boxes and kDokuSzurok must keep the same order.
        szurok_[i] = new QCheckBox(emp::kDokuSzurok[i]);
        szurok_[i]->setObjectName(QString("szuro_%1").arg(i));
        // Ticked before toggled is connected, so that building the tab does not run
        // lista_mutatasa() for each box.
        szurok_[i]->setChecked(true);
        szuro_sor->addWidget(szurok_[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
        connect(szurok_[i], &QCheckBox::toggled, this, &DokumentumFul::lista_mutatasa);
    }
    bal->addLayout(szuro_sor);
    fo->addLayout(bal, 1);

    auto* jobb = new QVBoxLayout;
    auto* uj = new QGroupBox("Új dokumentum tárolása");
    auto* f = urlap();
    tipus_ = new QComboBox;
    tipus_->setObjectName("dokumentum_tipus");
    // The row in this box is the type number that tarol() stores, and lista_mutatasa() looks the
    // type's name up by it in the same list.
    for (const auto& t : shell::dokumentum_tipusok()) tipus_->addItem(qs(t));
    // No type is preselected: the user has to choose one, and uj_adatai_jok() passes -1 on as
    // "none".
    tipus_->setCurrentIndex(-1);
    nev_ = new QLineEdit;
    nev_->setObjectName("dokumentum_megnevezes");
    nev_->setMaxLength(40);
    f->addRow("Tipus", tipus_);
    f->addRow("Név", nev_);
    beolvasas_ = gomb("Dokumentum beolvasása", "dokumentum_beolvasas");
    fajlbol_ = gomb("Fájlból…", "dokumentum_fajlbol");
    fajlbol_->setToolTip("Kép (PNG, JPEG …) vagy PDF fájl tárolása a dolgozó dokumentumai közé");
    f->addRow(egy_sorban({beolvasas_, fajlbol_}));
    uj->setLayout(f);
    jobb->addWidget(uj);
    megnyitas_ = gomb("Megnyitás", "dokumentum_megnyitas");
    torles_ = gomb("Dokumentum törlése", "dokumentum_torles");
    jobb->addWidget(egy_sorban({megnyitas_, torles_}));
    jobb->addStretch(1);
    fo->addLayout(jobb, 1);

    connect(beolvasas_, &QPushButton::clicked, this, &DokumentumFul::beolvasas);
    connect(fajlbol_, &QPushButton::clicked, this, &DokumentumFul::fajlbol);
    connect(torles_, &QPushButton::clicked, this, &DokumentumFul::torles);
    connect(megnyitas_, &QPushButton::clicked, this, &DokumentumFul::megnyitas);
    connect(dokumentumok_, &QListWidget::itemDoubleClicked, this, &DokumentumFul::megnyitas);
}

std::vector<QWidget*> DokumentumFul::irasi_elemek() const { return {tipus_, nev_, beolvasas_, fajlbol_, torles_}; }

// Runs f and tells whether it finished. A Refusal is shown as a warning with its own text, another
// std::exception as an error; callers stop on false, since their results were not filled.
bool DokumentumFul::futtat(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Refusal& e) {
        app_.msg->warning(e.what());
    } catch (const std::exception& e) {
        app_.msg->error(hiba_szoveg(e));
    }
    return false;
}

// Only sets the person and clears the tab, including a half-typed type and name that would
// otherwise be stored with the next person. The list stays empty until betolt() is called.
void DokumentumFul::dolgozo(const std::string& adojel) {
    adojel_ = trim(adojel);
    lista_.clear();
    dokumentumok_->clear();
    tipus_->setCurrentIndex(-1);
    nev_->clear();
}

void DokumentumFul::betolt() {
    for (auto* s : szurok_) {
        // Without the blocker each box set back would redraw the list through toggled; it is drawn
        // once, at the end.
        const QSignalBlocker b(s);
        s->setChecked(true);
    }
    // Emptied before reading, so that a failed read leaves an empty list and not the previous one.
    lista_.clear();
    if (app_.open() && !adojel_.empty()) futtat([&] { lista_ = emp::doku_lista(*app_.ctx->data, adojel_); });
    lista_mutatasa();
}

void DokumentumFul::lista_mutatasa() {
    std::array<bool, 4> be{};
    for (std::size_t i = 0; i < szurok_.size(); ++i) be[i] = szurok_[i]->isChecked();
    dokumentumok_->clear();
    for (const auto& d : emp::szurt(lista_, be)) {
        auto* item = new QListWidgetItem(qs(d.bejegyzes()));
        // A filtered row number does not match the index in lista_: with the first document
        // hidden, row 0 is lista_[1]. The code on the item is what kivalasztott() searches by.
        item->setData(Qt::UserRole, d.kod);
        item->setToolTip(qs(shell::dokumentum_tipusok().at(static_cast<std::size_t>(d.tipus))));
        dokumentumok_->addItem(item);
    }
}

// Gives a copy, so torles() can still name the document after betolt() has replaced lista_.
std::optional<emp::Dokumentum> DokumentumFul::kivalasztott() const {
    const auto* item = dokumentumok_->currentItem();
    if (!item) return std::nullopt;
    const int kod = item->data(Qt::UserRole).toInt();
    for (const auto& d : lista_)
        if (d.kod == kod) return d;
    return std::nullopt;
}

// Checks the person first, then type and name. On a Refusal the cursor goes to the type box if
// that was the field at fault, otherwise to the name.
bool DokumentumFul::uj_adatai_jok() {
    if (adojel_.empty()) {
        app_.msg->warning("Előbb rögzítse a dolgozót, utána tárolhat hozzá dokumentumot.");
        return false;
    }
    try {
        const int t = tipus_->currentIndex();
        emp::dokumentum_ellenorzes(t >= 0 ? std::optional<int>(t) : std::nullopt, ss(nev_->text()));
        return true;
    } catch (const Refusal& e) {
        app_.msg->warning(e.what());
        (e.field() == "tipus" ? static_cast<QWidget*>(tipus_) : nev_)->setFocus();
    }
    return false;
}

// Expects that uj_adatai_jok() has passed, since the type index is used as it is. If storing
// fails, the typed type and name stay for another try.
void DokumentumFul::tarol(emp::DokuFormatum formatum, const std::string& bajtok) {
    emp::Dokumentum d;
    if (!futtat([&] {
            d = emp::dokumentum_tarolas(*app_.ctx->data, adojel_, tipus_->currentIndex(), ss(nev_->text()), formatum,
                                        bajtok);
        }))
        return;
    tipus_->setCurrentIndex(-1);
    nev_->clear();
    // Loading ticks the type boxes again, so the new document is not filtered out and can be
    // selected by its code below.
    betolt();
    for (int i = 0; i < dokumentumok_->count(); ++i)
        if (dokumentumok_->item(i)->data(Qt::UserRole).toInt() == d.kod) dokumentumok_->setCurrentRow(i);
    emit irt("dokumentum tárolva: " + qs(d.bejegyzes()));
}

void DokumentumFul::beolvasas() {
    // Asked before the scanner is touched, so that nobody scans a page only to learn that the name
    // is missing.
    if (!uj_adatai_jok()) return;
    std::vector<emp::ScannerDevice> eszkozok;
    if (!futtat([&] { eszkozok = emp::scanner_devices(); })) return;
    if (eszkozok.empty()) {
        app_.msg->warning("A scanner nem üzemkész");
        return;
    }
    const auto b = beolvasas_parbeszed(this, eszkozok);
    if (!b) return;
    QProgressDialog halad("Beolvasás…", "Mégse", 0, 100, this);
    halad.setWindowTitle("Dokumentum beolvasása");
    halad.setWindowModality(Qt::WindowModal);
    // A scan expected to finish within 300 ms brings up no progress window.
    halad.setMinimumDuration(300);
    std::string bajtok;
    // The scan runs in this thread, so processEvents() is what lets a click on "Mégse" through;
    // the callback then returns false to scan_page(). Converting the picture is inside the same
    // futtat(), so its errors are reported too.
    if (!futtat([&] {
            const QImage kep = emp::scan_page(b->eszkoz, b->dpi, [&](int sz) {
                halad.setValue(sz);
                QApplication::processEvents();
                return !halad.wasCanceled();
            });
            bajtok = emp::dokumentum_bajtok(kep, b->formatum);
        }))
        return;
    // Closes the progress window before tarol() can show a message of its own.
    halad.reset();
    tarol(b->formatum, bajtok);
}

void DokumentumFul::fajlbol() {
    if (!uj_adatai_jok()) return;
    const QString f = QFileDialog::getOpenFileName(this, "Dokumentum fájlból", QString(),
                                                   "Képek és PDF (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.pdf);;"
                                                   "Minden fájl (*)");
    // An empty name means that the file dialog was cancelled.
    if (f.isEmpty()) return;
    emp::DokuFormatum formatum{};
    std::string bajtok;
    if (!futtat([&] { bajtok = emp::dokumentum_fajlbol(ss(f), formatum); })) return;
    tarol(formatum, bajtok);
}

void DokumentumFul::torles() {
    const auto d = kivalasztott();
    if (!d) {
        app_.msg->warning("Válassza ki a törlendő dokumentumot.");
        return;
    }
    // Stays false if the call returns without deleting; the list is then read again, but no irt is
    // emitted.
    bool torolve = false;
    if (!futtat([&] { torolve = emp::dokumentum_torles(*app_.ctx->data, d->kod, *app_.msg); })) return;
    betolt();
    if (torolve) emit irt("dokumentum törölve: " + qs(d->bejegyzes()));
}

void DokumentumFul::megnyitas() {
    const auto d = kivalasztott();
    if (!d) return;
    std::filesystem::path p;
    if (!futtat([&] { p = emp::dokumentum_fajl(*app_.ctx->data, *d); })) return;
    // The record and the file are separate things, so the file can be gone while the document is
    // still listed.
    if (!std::filesystem::exists(p)) {
        app_.msg->warning("A(z) " + d->bejegyzes() + " dokumentum fájlja nem található: " + p.string());
        return;
    }
    // The file name decides: a PDF goes to pdf_mutatasa(), anything else is loaded as a picture.
    if (emp::formatum_nevbol(p) == emp::DokuFormatum::Pdf) {
        pdf_mutatasa(app_, p);
        return;
    }
    QImage kep;
    if (!kep.load(QString::fromStdString(p.string()))) {
        app_.msg->warning("A(z) " + d->bejegyzes() + " dokumentum képe nem olvasható: " + p.string());
        return;
    }
    kep_mutatasa(this, qs(d->bejegyzes()), kep);
}

}  // namespace ber::ui
