/*
 * Runs the form on which an employment registration is entered, changed or exported. The ticked
 * form decides which kinds and titles are offered; the kind then decides whether the left side
 * shows the persons or the register, and whether the boxes get defaults or the data of the
 * register's current row. urlap_valtas() therefore ends in jelleg_valtas(), which loads the
 * register and calls elotoltes(). toltes_ is raised while the code itself writes to the boxes, so
 * that only the user's input sets modositott_. dobozok() gathers the boxes for rogzites(), which
 * hands them to the engine.
 */
#include "ui/declarations/bejelento_screen.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "declarations/import_launcher.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/dbf_model.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace decl = declarations;

namespace {

// The orders the register list's column titles choose, by column.
const char* const kBejelentesRendezes[] = {"nev", "adojel", "kezdete"};

// Leaves nothing chosen: Qt makes the first item added to an empty combo box current, so the index
// is put back to -1. A caller that wants a default sets it afterwards.
void lista_elemek(QComboBox* c, const std::vector<std::string>& elemek) {
    c->clear();
    for (const auto& e : elemek) c->addItem(qs(e));
    c->setCurrentIndex(-1);
}

}  // namespace

BejelentoScreen::BejelentoScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);

    // The lists: the persons (new registration) or the register.
    listak_ = new QStackedWidget;
    szemelyek_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Mindenki);
    szemelyek_->setObjectName("szemelyek");
    listak_->addWidget(szemelyek_);
    bejelentes_lap_ = new QWidget;
    {
        auto* lay = new QVBoxLayout(bejelentes_lap_);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* sor = new QHBoxLayout;
        auto* cimke = new QLabel("Keresés");
        kereso_ = new QLineEdit;
        kereso_->setObjectName("bejelentes_kereses");
        kereso_->setClearButtonEnabled(true);
        cimke->setBuddy(kereso_);
        sor->addWidget(cimke);
        sor->addWidget(kereso_, 1);
        lay->addLayout(sor);
        bejelentes_tabla_ = new QTableView;
        bejelentes_tabla_->setObjectName("bejelentesek");
        bejelentes_modell_ = new DbfModel(this);
        using T = const store::DbfTable&;
        bejelentes_modell_->oszlopok({
            {"Név", [](T t, std::uint32_t r) { return qs(Magyarkod(trim(t.text(r, "nev")))); }},
            {"Adójel", [](T t, std::uint32_t r) { return qs(t.text(r, "adojel")); }},
            {"Kezdete", [](T t, std::uint32_t r) { return datum(t.date(r, "kezdete")); }},
            {"Vége", [](T t, std::uint32_t r) { return datum(t.date(r, "vege")); }},
            {"Tipusa", [](T t, std::uint32_t r) { return qs(t.text(r, "allapot")); }},
            {"Sorszám", [](T t, std::uint32_t r) { return QString::number(int_or_zero(t.number(r, "sorszam"))); },
             true},
        });
        // A registration a later one changed, corrected or deleted is no
        // longer the one to refer to: shown greyed.
        bejelentes_modell_->hatter = [](T t, std::uint32_t r) -> std::optional<QColor> {
            if (decl::utodja(t, int_or_zero(t.number(r, "sorszam")))) return QColor(225, 225, 225);
            return std::nullopt;
        };
        bejelentes_tabla_->setModel(bejelentes_modell_);
        bejelentes_tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        bejelentes_tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
        bejelentes_tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        bejelentes_tabla_->verticalHeader()->hide();
        bejelentes_tabla_->horizontalHeader()->setStretchLastSection(true);
        bejelentes_tabla_->horizontalHeader()->setSectionsClickable(true);
        bejelentes_tabla_->horizontalHeader()->setHighlightSections(false);
        bejelentes_tabla_->setColumnWidth(0, szelesseg(bejelentes_tabla_, "Kovácsné Nagy Erzsébet"));
        sormagassag(bejelentes_tabla_);
        lay->addWidget(bejelentes_tabla_, 1);
    }
    listak_->addWidget(bejelentes_lap_);
    fo->addWidget(listak_, 3);

    // The boxes.
    auto* jobb = new QVBoxLayout;
    auto* urlapok = new QGroupBox("Nyomtatvány");
    {
        auto* sor = new QHBoxLayout(urlapok);
        t1041_ = new QCheckBox("08E (T1041)");
        t1041_->setObjectName("t1041");
        t1041_->setToolTip("Bejelentés a T1041 nyomtatványon; a NAV nyomtatványképén 2026-tól „08E”.");
        t1042e_ = new QCheckBox("T1042E");
        t1042e_->setObjectName("t1042e");
        t1042e_->setToolTip("Egyszerűsített foglalkoztatás bejelentése");
        anyk_ = new QCheckBox("ANYK indítás");
        anyk_->setObjectName("anyk_inditas");
        sor->addWidget(t1041_);
        sor->addWidget(t1042e_);
        sor->addStretch(1);
        sor->addWidget(anyk_);
    }
    jobb->addWidget(urlapok);

    auto* form = ui::urlap();
    jellegek_ = lista("jelleg", {});
    form->addRow("Bejelentés jellege", jellegek_);
    jogcimek_ = lista("jogcim", {});
    jogcimek_->setMinimumContentsLength(30);
    form->addRow("Jogcíme", jogcimek_);
    feor_ = szamjegyek("feor", 4);
    form->addRow("FEOR szám", feor_);
    munkaido_felirat_ = new QLabel("Heti munkaóraszám");
    munkaido_ = szamjegyek("munkaido", 3);
    munkaido_felirat_->setBuddy(munkaido_);
    form->addRow(munkaido_felirat_, munkaido_);
    auto datum_mezo = [&](const char* nev, const char* felirat) {
        auto* d = new DatumMezo(nev, felirat);
        d->setToolTip("Dátum törlése : Lenyitás és Backspace .");
        d->mai_nap_lenyitaskor = true;
        form->addRow(felirat, d);
        return d;
    };
    kezdete_ = datum_mezo("kezdete", "Kezdete");
    vege_ = datum_mezo("vege", "Vége");
    sz_kezdete_ = datum_mezo("sz_kezdete", "Szüneteltetés kezdete");
    sz_vege_ = datum_mezo("sz_vege", "Szüneteltetés vége");
    ervenyes_ = datum_mezo("ervenyes", "Hatálybalépés");
    jobb->addLayout(form);

    rogzites_gomb_ = gomb("Rögzítés", "rogzites");
    export_gomb_ = gomb("Export", "export");
    jobb->addLayout(gombsor({rogzites_gomb_, export_gomb_}));
    utolso_fajl_ = new QLabel;
    utolso_fajl_->setObjectName("utolso_fajl");
    utolso_fajl_->setWordWrap(true);
    utolso_fajl_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    jobb->addWidget(utolso_fajl_);
    jobb->addStretch(1);
    fo->addLayout(jobb, 2);

    irasi({jellegek_, jogcimek_, feor_, munkaido_, kezdete_, vege_, sz_kezdete_, sz_vege_, ervenyes_, rogzites_gomb_,
           export_gomb_});
    tab_sorrend({t1041_, t1042e_, anyk_, jellegek_, jogcimek_, feor_, munkaido_, kezdete_, vege_, sz_kezdete_, sz_vege_,
                 ervenyes_, rogzites_gomb_, export_gomb_});

    // One form at a time; unticking the ticked one leaves it ticked.
    connect(t1041_, &QCheckBox::clicked, this, [this] { urlap_valtas(decl::Urlap::T1041); });
    // clicked is emitted for the user's action but not for setChecked(), so urlap_valtas() can set
    // both ticks without being called again.
    connect(t1042e_, &QCheckBox::clicked, this, [this] { urlap_valtas(decl::Urlap::T1042E); });
    // activated is likewise sent only for the user's choice, also when the same kind is chosen
    // again, which puts the defaults back.
    connect(jellegek_, &QComboBox::activated, this, [this] { jelleg_valtas(); });
    connect(bejelentes_tabla_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // Only columns 0 to 2 have an entry in kBejelentesRendezes; a click on a later title, say
        // column 4, changes nothing.
        if (col >= 0 && col < 3) bejelentes_rendezes(kBejelentesRendezes[col]);
    });
    // textEdited is not emitted by clear(), so emptying the box from code starts no search.
    connect(kereso_, &QLineEdit::textEdited, this, &BejelentoScreen::bejelentes_kereses);
    // The model stays and only its rows change: one connection serves for good.
    connect(bejelentes_tabla_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BejelentoScreen::elotoltes);
    connect(rogzites_gomb_, &QPushButton::clicked, this, [this] { rogzites(); });
    connect(export_gomb_, &QPushButton::clicked, this, &BejelentoScreen::exportalas);

    // What the user types is kept until it is recorded or let go.
    auto jelol = [this] {
        // textChanged fires for text set from code as well, so toltes_ has to tell the two apart.
        if (!toltes_) modositott_ = true;
    };
    // The date boxes are cast so that all items of the braced list have one type.
    for (QLineEdit* e : {feor_, munkaido_, static_cast<QLineEdit*>(kezdete_), static_cast<QLineEdit*>(vege_),
                         static_cast<QLineEdit*>(sz_kezdete_), static_cast<QLineEdit*>(sz_vege_),
                         static_cast<QLineEdit*>(ervenyes_)})
        connect(e, &QLineEdit::textChanged, this, jelol);
    connect(jogcimek_, &QComboBox::activated, this, jelol);
}

// Null when nothing is open or the register does not exist yet, so callers have to test the
// result. The screen looks the table up each time; only the model keeps the pointer.
const store::DbfTable* BejelentoScreen::nyilvantartas() const {
    return app_.open() ? app_.ctx->data->table_if_exists(decl::kBejelentoFajl) : nullptr;
}

// The model holds a bare pointer to the register, so it must be emptied before the table goes
// away; otherwise the next repaint would read through a dangling pointer.
void BejelentoScreen::elenged() {
    szemelyek_->elenged();
    bejelentes_modell_->sorok(nullptr, {});
}

// Only the T1042E tick is read: with neither box ticked the form counts as T1041.
decl::Urlap BejelentoScreen::urlap() const { return t1042e_->isChecked() ? decl::Urlap::T1042E : decl::Urlap::T1041; }

std::string BejelentoScreen::jelleg() const { return char_left(valasztott(jellegek_), 1); }

// toltes_ stays raised through the whole setup, because the methods called restore the value they
// found and not false. rendezes_ has to be set before urlap_valtas(), since loading the register
// sorts by it.
void BejelentoScreen::megnyit() {
    toltes_ = true;
    ctx().kepernyo_mod = "bejelent";
    anyk_->setChecked(true);
    utolso_fajl_->clear();
    rendezes_ = "nev";
    szemelyek_->betolt(app_.ctx->data.get());
    urlap_valtas(decl::Urlap::T1041);
    toltes_ = false;
    modositott_ = false;
}

// The order matters: the ticks come first because urlap() reads them, then the kinds and titles,
// and jelleg_valtas() last because it reads both. Setting both ticks from the argument also
// restores the tick of a box the user has just unticked.
void BejelentoScreen::urlap_valtas(decl::Urlap u) {
    const bool regi = toltes_;
    toltes_ = true;
    const bool t1041 = u == decl::Urlap::T1041;
    t1041_->setChecked(t1041);
    t1042e_->setChecked(!t1041);
    lista_elemek(jellegek_, decl::bejelentes_jellegek(u));
    jellegek_->setCurrentIndex(0);
    lista_elemek(jogcimek_, decl::jogcimek(u));
    // The same box means weekly hours on T1041 and a number of working days on T1042E, so a value
    // left from the other form would be misread and is cleared.
    munkaido_felirat_->setText(t1041 ? "Heti munkaóraszám" : "Munkanapok száma");
    munkaido_->clear();
    if (!t1041) feor_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{feor_, vege_, sz_kezdete_, sz_vege_, ervenyes_})
        w->setEnabled(irhato(t1041));
    kereso_->clear();
    toltes_ = regi;
    // Called with the flag already restored: after a click toltes_ is false, so jelleg_valtas()
    // clears modositott_ at its end; within megnyit() it is still true and megnyit() clears it
    // itself.
    jelleg_valtas();
}

// Sets the dates to their defaults before choosing a list, so that they hold for both branches: if
// the register has no row to fill from, no date of the previous kind is left behind.
void BejelentoScreen::jelleg_valtas() {
    const bool regi = toltes_;
    toltes_ = true;
    const bool t1041 = urlap() == decl::Urlap::T1041;
    const Date ma = store::today();
    kezdete_->beallit(ma);
    // A new registration has no end unless one is typed: an end date of
    // today offered by default would end the employment the day it starts.
    vege_->beallit(std::nullopt);
    sz_kezdete_->beallit(std::nullopt);
    sz_vege_->beallit(std::nullopt);
    ervenyes_->beallit(t1041 ? std::optional<Date>(ma) : std::nullopt);
    if (jelleg() == "U" || jelleg().empty()) {
        feor_->clear();
        if (t1041) munkaido_->clear();
        // T1041 starts with no title, so the user has to choose one; T1042E starts with the first
        // of its list.
        jogcimek_->setCurrentIndex(t1041 ? -1 : 0);
        // Export works on a registration of the register, so it is off while the persons are
        // shown.
        export_gomb_->setEnabled(false);
        listak_->setCurrentWidget(szemelyek_);
    } else {
        export_gomb_->setEnabled(irhato());
        listak_->setCurrentWidget(bejelentes_lap_);
        bejelentesek_betoltese();
        // Fills the boxes from whichever row is current now, without relying on the load above to
        // have moved it and set off currentRowChanged.
        elotoltes();
    }
    toltes_ = regi;
    if (!toltes_) modositott_ = false;
}

void BejelentoScreen::bejelentes_rendezes(const std::string& mezo) {
    rendezes_ = mezo;
    // The search text was meant for the column ordered by until now, so it does not carry over to
    // the new order.
    kereso_->clear();
    bejelentesek_betoltese();
    elotoltes();
}

void BejelentoScreen::bejelentesek_betoltese() {
    const store::DbfTable* t = nyilvantartas();
    // Must be read before the model is refilled, because the reset drops the current row. The
    // registration is found again by its sequence number, since its row may differ under another
    // order.
    const auto elozo = aktualis_bejelentes();
    const std::string tipus = urlap() == decl::Urlap::T1042E ? decl::kTipusT1042E : decl::kTipusT1041;
    std::vector<std::uint32_t> sorok;
    if (t)
        for (const auto r : t->ordered(rendezes_)) {
            // Rows are split by one test: whatever is not marked T1042E, an empty type included,
            // is listed under T1041.
            const bool e = trim(t->text(r, "tipus")) == decl::kTipusT1042E;
            if (e == (tipus == decl::kTipusT1042E)) sorok.push_back(r);
        }
    // Set before sorok(), because assigning the field signals nothing; the model reset that
    // follows makes the header ask for its colours again.
    for (int i = 0; i < 3; ++i)
        if (rendezes_ == kBejelentesRendezes[i]) bejelentes_modell_->kiemelt_oszlop = i;
    bejelentes_modell_->sorok(t, std::move(sorok));
    // A default row is chosen when nothing was current or the earlier registration is not in the
    // new list. Having at least one row also proves that t is not null below, as rows are
    // collected only from a table.
    if (!(elozo && bejelentes_valasztas(elozo->sorszam)) && bejelentes_modell_->rowCount() > 0) {
        // The first registration that may still be referred to.
        int sor = 0;
        // Walking backwards leaves the lowest matching row in sor: if rows 1 and 3 have no
        // successor, 3 is stored first and then replaced by 1. If every row has one, sor stays 0.
        for (int i = bejelentes_modell_->rowCount() - 1; i >= 0; --i)
            if (!decl::utodja(*t, int_or_zero(t->number(bejelentes_modell_->rekord(i), "sorszam")))) sor = i;
        bejelentes_tabla_->selectRow(sor);
    }
}

// Jumps to the first match in the order shown, comparing the column the list is ordered by. An
// empty search, or one without a match, leaves the current row where it is.
void BejelentoScreen::bejelentes_kereses(const QString& szoveg) {
    const store::DbfTable* t = nyilvantartas();
    const std::string minta = lower_hu(ss(szoveg.trimmed()));
    if (!t || minta.empty()) return;
    const auto nap = rendezes_ == "kezdete" ? parse_date(minta) : std::nullopt;
    if (rendezes_ == "kezdete" && !nap) return;  // the start date is searched only by a whole date
    for (int i = 0; i < bejelentes_modell_->rowCount(); ++i) {
        const auto r = bejelentes_modell_->rekord(i);
        // A date finds the first row that starts on it or later: with starts of 1 February and 15
        // March, typing 10 March selects the second. Rows without a start date never match. Text
        // is matched by its beginning, ignoring case.
        const bool talalt = nap ? (t->date(r, "kezdete") && *t->date(r, "kezdete") >= *nap)
                                : starts_with(lower_hu(trim(t->text(r, rendezes_))), minta);
        if (talalt) {
            bejelentes_tabla_->selectRow(i);
            bejelentes_tabla_->scrollTo(bejelentes_modell_->index(i, 0));
            return;
        }
    }
}

// Reads the record from the table on each call, so the result follows the register and not the
// boxes. Empty without a table or a current row.
std::optional<decl::BejelentoRekord> BejelentoScreen::aktualis_bejelentes() const {
    const store::DbfTable* t = nyilvantartas();
    const auto i = bejelentes_tabla_->currentIndex();
    if (!t || !i.isValid() || i.row() >= bejelentes_modell_->rowCount()) return std::nullopt;
    return decl::BejelentoRekord::olvas(*t, bejelentes_modell_->rekord(i.row()));
}

// Searches only the rows shown: a number that belongs to the other form gives false and leaves the
// current row alone.
bool BejelentoScreen::bejelentes_valasztas(int sorszam) {
    const store::DbfTable* t = nyilvantartas();
    if (!t) return false;
    for (int i = 0; i < bejelentes_modell_->rowCount(); ++i)
        if (int_or_zero(t->number(bejelentes_modell_->rekord(i), "sorszam")) == sorszam) {
            bejelentes_tabla_->selectRow(i);
            bejelentes_tabla_->scrollTo(bejelentes_modell_->index(i, 0));
            return true;
        }
    return false;
}

void BejelentoScreen::elotoltes() {
    // The current row of the register can also be moved while the persons are shown, through
    // bejelentes_valasztas(); the boxes of a new registration must not be overwritten then.
    if (jelleg() == "U" || jelleg().empty()) return;
    const auto r = aktualis_bejelentes();
    if (!r) return;
    const bool regi = toltes_;
    toltes_ = true;
    const auto b = decl::kitoltes(*r, jelleg(), store::today());
    // findText() gives -1 for a title that the form's list does not contain, which leaves the box
    // with nothing chosen.
    jogcimek_->setCurrentIndex(jogcimek_->findText(qs(b.jogcim)));
    if (urlap() == decl::Urlap::T1041) feor_->setText(qs(b.feor));
    munkaido_->setText(qs(b.munkaido));
    kezdete_->beallit(b.kezdete);
    // On T1042E these dates keep the blanks set by jelleg_valtas(); only the title, munkaido_ and
    // the start come from the registration.
    if (urlap() == decl::Urlap::T1041) {
        vege_->beallit(b.vege);
        sz_kezdete_->beallit(b.sz_kezdete);
        sz_vege_->beallit(b.sz_vege);
        ervenyes_->beallit(b.ervenyes);
    }
    toltes_ = regi;
    // Boxes just filled from the register hold nothing of the user's, so there is nothing to save
    // until the next edit.
    if (!toltes_) modositott_ = false;
}

decl::Bejelentes BejelentoScreen::dobozok() const {
    decl::Bejelentes b;
    b.urlap = urlap();
    b.jelleg = jelleg();
    b.jogcim = valasztott(jogcimek_);
    b.feor = ss(feor_->text());
    b.munkaido = ss(munkaido_->text());
    b.kezdete = kezdete_->datum();
    b.vege = vege_->datum();
    b.sz_kezdete = sz_kezdete_->datum();
    b.sz_vege = sz_vege_->datum();
    b.ervenyes = ervenyes_->datum();
    // A new registration carries a person, the other kinds the sequence number of the registration
    // they refer to. Nothing is checked here: without a choice in the list the field keeps its
    // default.
    if (b.jelleg == "U") {
        if (const auto r = szemelyek_->aktualis()) b.szemely = *r;
    } else if (const auto r = aktualis_bejelentes()) {
        b.hivatkozas = r->sorszam;
    }
    return b;
}

// Takes the user to the box for the field a Refusal names. The names are those of the data, not of
// the widgets: "allapot" leads to the kind, "jogv_kod" to the title, and "adojel" to whichever
// list is shown. An unlisted name or a disabled box leaves the focus where it is.
void BejelentoScreen::mezo_fokusz(const std::string& mezo) {
    const std::pair<const char*, QWidget*> mezok[] = {
        {"allapot", jellegek_},       {"jogv_kod", jogcimek_}, {"feor", feor_},     {"munkaido", munkaido_},
        {"kezdete", kezdete_},        {"vege", vege_},         {"sz_kezdete", sz_kezdete_},
        {"sz_vege", sz_vege_},        {"ervenyes", ervenyes_}, {"e_sorszam", bejelentes_tabla_},
        {"adojel", listak_->currentWidget()},
    };
    for (const auto& [nev, w] : mezok)
        if (mezo == nev && w->isEnabled()) w->setFocus();
}

// Also serves as mentes(), so the result tells the caller whether the input was saved. Each return
// of false leaves modositott_ as it was, and what was typed still counts as unsaved.
bool BejelentoScreen::rogzites() {
    if (!app_.open() || csak_olvasas()) return false;
    // A date box found faulty stops the recording before the engine is called; it is marked and
    // gets the focus.
    if (auto* m = elso_hibas({kezdete_, vege_, sz_kezdete_, sz_vege_, ervenyes_})) {
        m->jelez(true);
        m->setFocus();
        return false;
    }
    decl::BejelentoEredmeny e;
    // A Refusal names the field concerned, so it is shown as a warning and moves the focus there;
    // other exceptions have no field and are shown as errors.
    try {
        e = decl::rogzites(ctx(), dobozok(), store::today());
    } catch (const Refusal& r) {
        msg().warning(r.what());
        mezo_fokusz(r.field());
        return false;
    } catch (const std::exception& x) {
        msg().error(x.what());
        return false;
    }
    modositott_ = false;
    const QString ut = qs(store::display_path(e.fajl));
    utolso_fajl_->setText("Megírva: " + ut);
    emit allapot(QString("%1 bejelentés rögzítve: %2. sorszám, %3 (%4) – %5")
                     .arg(qs(std::string(decl::urlap_nev(e.rekord.urlap()))))
                     .arg(e.rekord.sorszam)
                     .arg(qs(e.rekord.nev), qs(e.rekord.allapot), ut));
    // The register now has a new row, and the registration it refers to may have to turn grey, so
    // the list is loaded again. Making the new registration current then refills the boxes from it
    // through currentRowChanged.
    if (listak_->currentWidget() == bejelentes_lap_) {
        bejelentesek_betoltese();
        bejelentes_valasztas(e.rekord.sorszam);
    }
    if (urlap() == decl::Urlap::T1041 || anyk_->isChecked()) decl::start_import(ctx().munka_konyvtar, e.fajl, msg());
    return true;
}

// Works from the registration current in the register: whatever has been typed into the boxes is
// neither exported nor marked as saved.
void BejelentoScreen::exportalas() {
    const auto r = aktualis_bejelentes();
    if (!r) return;
    std::filesystem::path p;
    if (!futtat([&] { p = decl::bejelento_export(ctx(), r->sorszam, store::today()); })) return;
    const QString ut = qs(store::display_path(p));
    utolso_fajl_->setText("Megírva: " + ut);
    emit allapot(QString("%1. bejelentés exportálva – %2").arg(r->sorszam).arg(ut));
    // The form comes from the registration itself here, not from the ticks as in rogzites().
    if (r->urlap() == decl::Urlap::T1041 || anyk_->isChecked()) decl::start_import(ctx().munka_konyvtar, p, msg());
}

}  // namespace ber::ui
