/*
 * Collects the conditions of the occasional payments list and has it printed or shown as a PDF.
 * megnyit puts the boxes to their defaults and fills the cost centres and the person grid; the
 * button then runs lista, which gets its filter from szuro and goes on only when that is complete.
 * Both outputs receive the same filter, so they list the same payments.
 */
#include "ui/occasional/eseti_listak_screen.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "store/data_dir.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

EsetiListakScreen::EsetiListakScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* bal = new QVBoxLayout;
    auto* form = urlap();
    kezdo_ = new DatumMezo("kezdo_datum", "Kezdő dátum");
    veg_ = new DatumMezo("vegdatum", "Végdátum");
    form->addRow("Kezdő dátum", kezdo_);
    form->addRow("Végdátum", veg_);
    bal->addLayout(form);
    szerzodes_szerint_ = new QCheckBox("          Szerződés dátuma szerint");
    szerzodes_szerint_->setObjectName("szerzodes_szerint");
    kifizetes_szerint_ = new QCheckBox("            Kifizetés dátuma szerint");
    kifizetes_szerint_->setObjectName("kifizetes_szerint");
    bal->addWidget(szerzodes_szerint_);
    bal->addWidget(kifizetes_szerint_);
    koltseghely_ = new QComboBox;
    koltseghely_->setObjectName("koltseghely");
    auto* kh = urlap();
    kh->addRow("Költséghely", koltseghely_);
    bal->addLayout(kh);
    egy_dolgozo_ = new QCheckBox("                               Egy dolgozó");
    egy_dolgozo_->setObjectName("egy_dolgozo");
    nyomtatas_ = new QCheckBox("                                 Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    bal->addWidget(egy_dolgozo_);
    bal->addWidget(nyomtatas_);
    keszites_ = gomb("Lista készítése", "lista_keszitese");
    kilepes_ = gomb("Kilépés", "kilepes");
    bal->addLayout(gombsor({keszites_}, {kilepes_}));
    bal->addStretch(1);
    fo->addLayout(bal, 2);
    // The grid starts without data; megnyit gives it the open employer's directory, and elenged
    // lets it go again.
    racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Mindenki);
    racs_->setObjectName("dolgozo_racs");
    fo->addWidget(racs_, 3);
    tab_sorrend({kezdo_, veg_, szerzodes_szerint_, kifizetes_szerint_, koltseghely_, egy_dolgozo_, nyomtatas_,
                 keszites_, kilepes_});

    // The two orders exclude each other: ticking one unticks the other,
    // unticking one ticks the other.
    auto par = [](QCheckBox* a, QCheckBox* b) {
        // The test ends the exchange between the two boxes. Unticking A sends false to B; B is
        // unticked too, so it gets ticked and sends true back; A is unticked, which differs from
        // true, and nothing more happens.
        QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
            if (b->isChecked() == on) b->setChecked(!on);
        });
    };
    // Connected in both directions, so that exactly one order is ticked after a click on either
    // box.
    par(szerzodes_szerint_, kifizetes_szerint_);
    par(kifizetes_szerint_, szerzodes_szerint_);
    connect(keszites_, &QPushButton::clicked, this, &EsetiListakScreen::lista);
    connect(kilepes_, &QPushButton::clicked, this, &Screen::bezar);
}

void EsetiListakScreen::elenged() { racs_->elenged(); }

// Sets each condition anew at every opening: the range runs from 1 January of the working year to
// today, by contract date, with no cost centre and no single person.
void EsetiListakScreen::megnyit() {
    kezdo_->beallit(Date{ctx().ev(), 1, 1});
    veg_->beallit(store::today());
    szerzodes_szerint_->setChecked(true);
    kifizetes_szerint_->setChecked(false);
    egy_dolgozo_->setChecked(false);
    nyomtatas_->setChecked(false);
    // The old entries must go first, or each opening would add the list once more. The empty first
    // entry stands for no restriction by cost centre.
    koltseghely_->clear();
    koltseghely_->addItem("");
    for (const auto& k : ctx().koltseghely_lista) koltseghely_->addItem(qs(k));
    racs_->betolt(&dir());
}

// Checks the boxes in turn and stops at the first one that prevents a list, with a warning, so the
// caller needs no message of its own.
std::optional<reports::EsetiListaSzuro> EsetiListakScreen::szuro() {
    reports::EsetiListaSzuro sz;
    for (DatumMezo* m : {kezdo_, veg_}) {
        if (!m->datum()) {
            // The box's own error text is preferred, as it tells what is wrong with the typed
            // date; without one, the user is asked for the date by the box's name.
            msg().warning(m->hiba().isEmpty() ? "Adja meg a dátumot: " + ss(m->megnevezes()) : ss(m->hiba()));
            m->setFocus();
            return std::nullopt;
        }
    }
    // Both dates can be read without a test, since the loop above has returned if either was
    // missing.
    sz.tol = *kezdo_->datum();
    sz.ig = *veg_->datum();
    sz.kifizetes_szerint = kifizetes_szerint_->isChecked();
    // When the text is empty, the cost centre fields of the filter stay unset.
    const std::string kh = trim(ss(koltseghely_->currentText()));
    if (!kh.empty()) {
        // The entry starts with a two-digit number: "05-" followed by a name gives "05", stored as
        // 5.
        sz.koltseghely = int_or_zero(number_or_zero(kh.substr(0, 2)));
        sz.koltseghely_nev = char_substr(kh, 3, 35);  // the name after "01-"
    }
    if (egy_dolgozo_->isChecked()) {
        // The grid's current row counts only with the box ticked; otherwise a highlighted person
        // does not narrow the list.
        const auto r = racs_->aktualis();
        if (!r) {
            msg().warning("Válassza ki a dolgozót a listában");
            return std::nullopt;
        }
        const auto& t = dir().table("szemely.dbf");
        // The tax number is set first because the name is looked up by it on the next line.
        sz.adojel = trim(t.text(*r, "adojel"));
        sz.szemely_nev = reports::szemely_neve(ctx(), *sz.adojel);
    }
    return sz;
}

// The printer branch returns early, so a ticked box makes no PDF.
void EsetiListakScreen::lista() {
    const auto sz = szuro();
    if (!sz) return;
    if (nyomtatas_->isChecked()) {
        bool ok = false;
        futtat([&] {
            ok = reports::eseti_lista_nyomtatas(ctx(), *sz, nyomtato_gyar(app_, reports::kEsetiListaMunkaCim),
                                                nyomtato_neve(app_), msg());
        });
        if (ok) emit allapot("Eseti kifizetések listája nyomtatva");
        return;
    }
    std::filesystem::path pdf;
    // Two conditions open the viewer: futtat went through, and the report said it was made.
    // Starting from false keeps a broken call from counting as made.
    bool ok = false;
    if (futtat([&] {
            pdf = reports::elonezet_fajl();
            ok = reports::eseti_lista_pdf(ctx(), *sz, pdf, msg());
        }) &&
        ok) {
        pdf_mutatasa(app_, pdf);
        emit allapot("Eseti kifizetések listája megnyitva");
    }
}

}  // namespace ber::ui
