/*
 * Builds the form of one occasional payment, shows what the engine in k_ computes and has the
 * payment stored. Typing runs through bevitel, which writes the string tied to the box into k_->d
 * and calls the engine's handler; frissites then copies k_->d back to the widgets. While frissit_
 * is on, the change handlers return at once, so the program's own updates are not taken for
 * typing. k_ exists from megnyit until elenged, and without it the handlers do nothing. A
 * successful store prints the voucher copies and starts a new payment through alaphelyzet.
 */
#include "ui/occasional/eseti_kifizetes_screen.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "reports/eseti_printouts.hpp"
#include "store/data_dir.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

using occasional::EsetiDobozok;
using occasional::EsetiKifizetes;
using occasional::EsetiKornyezet;
using occasional::EsetiSzemely;

namespace {

// Keys a box takes; anything else typed is swallowed. Amounts also keep the
// blanks that group their thousands when shown.
constexpr const char* kEgeszOsszeg = "[0-9 \\x{00A0}]*";
// The pattern only filters characters: the minus may stand anywhere, so "5-3" can be typed.
// Whether the text is a number is asked when storing, through elso_hibas.
constexpr const char* kElojelesOsszeg = "[-0-9 \\x{00A0}]*";
constexpr const char* kTizedesKulcs = "[0-9.]*";
constexpr const char* kEgeszKulcs = "[0-9]*";

// Qt matches the pattern against the whole text, and the "*" in the number patterns lets a box be
// emptied. Text set with setText is not held back by the validator. The box owns the validator.
void szuro(QLineEdit* e, const char* minta) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(minta), e));
}

// negativ sets both the box's own flag and the key pattern, and the two must agree: with it "-5
// 000" can be typed, without it the minus is swallowed.
SzamMezo* osszeg(const char* nev, const QString& megnevezes, bool negativ = false) {
    auto* e = new SzamMezo(nev, megnevezes, SzamMezo::Osszeg, negativ);
    szuro(e, negativ ? kElojelesOsszeg : kEgeszOsszeg);
    e->setMinimumWidth(szelesseg(e, "000 000 000"));
    e->setMaximumWidth(szelesseg(e, "-000 000 000 000"));
    return e;
}

// tizedes picks the kind of number and the key pattern together: "15.5" can be typed with it,
// while without it the point is refused. Seven characters are what "000.000" needs, and the width
// is measured from the same sample.
SzamMezo* kulcs(const char* nev, const QString& megnevezes, bool tizedes) {
    auto* e = new SzamMezo(nev, megnevezes, tizedes ? SzamMezo::Tizedes : SzamMezo::Egesz);
    szuro(e, tizedes ? kTizedesKulcs : kEgeszKulcs);
    e->setMaxLength(7);
    e->setFixedWidth(szelesseg(e, "000.000"));
    return e;
}

// A computed amount: shown, never typed.
SzamMezo* eredmeny(const char* nev, const QString& megnevezes) {
    auto* e = new SzamMezo(nev, megnevezes, SzamMezo::Osszeg, true);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMinimumWidth(szelesseg(e, "000 000 000"));
    return e;
}

// A box the user may type or only read; the read-only one grey, and left
// out of the Tab chain.
void irhato_doboz(QLineEdit* e, bool irhato) {
    e->setReadOnly(!irhato);
    e->setFocusPolicy(irhato ? Qt::StrongFocus : Qt::ClickFocus);
    QPalette p = e->palette();
    // The normal colours come from the application's palette, because the box's own may still hold
    // the grey of an earlier call. frissites switches some boxes back and forth this way.
    const QPalette alap = QApplication::palette(e);
    p.setColor(QPalette::Base, irhato ? alap.color(QPalette::Base) : alap.color(QPalette::Window));
    e->setPalette(p);
}

QLabel* cimke(const QString& szoveg, QWidget* buddy) {
    auto* l = new QLabel(szoveg);
    l->setBuddy(buddy);
    return l;
}

// A rate with a good value for the engine: empty, or a number from 0 to 100.
bool jo_kulcs(const SzamMezo* m) {
    if (m->text().trimmed().isEmpty()) return true;
    // Text that gives no number is bad as well. The limits belong to the range: 0 and 100 pass,
    // 100.5 does not. mezo_doboza uses this to find the rate a refusal is about.
    const auto v = m->ertek();
    return v && *v >= 0 && *v <= 100;
}

}  // namespace

// The order matters here: the widgets are made first, then kot fills kotesek_, and only then does
// the loop over kotesek_ connect the boxes. A box tied after that loop would be filled by
// frissites, but typing in it would reach nobody. k_ is still empty, so signals raised during the
// building change nothing.
EsetiKifizetesScreen::EsetiKifizetesScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);

    // Left: every person of the employee table, those who have left painted.
    racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Mindenki);
    racs_->setObjectName("szemelyek");
    racs_->modell()->hatter = [](const store::DbfTable& t, std::uint32_t r) -> std::optional<QColor> {
        // The comparison is strict: a person whose leaving date is today is not painted yet, and
        // is from tomorrow on. A person without a leaving date gets no colour.
        const auto kilepes = employees::stored_date(t, r, "kilepes");
        if (kilepes && *kilepes < store::today()) return kKilepettSzin();
        return std::nullopt;
    };
    racs_->setMinimumWidth(260);
    // eventFilter watches the search box for the Insert key.
    racs_->kereso()->installEventFilter(this);
    racs_->kereso()->setToolTip("Új személy felvétele: Insert");
    fo->addWidget(racs_, 3);

    auto* jobb = new QVBoxLayout;
    fo->addLayout(jobb, 5);

    // The payment.
    auto* adatok = new QGroupBox;
    adatok->setObjectName("kifizetes_adatai");
    auto* a = new QGridLayout(adatok);
    kifizetes_ = new DatumMezo("kifizetes", "Kifizetés dátuma");
    kifizetes_->mai_nap_lenyitaskor = true;
    brutto_ = osszeg("brutto", "Bruttó összege");
    adomentes_ = osszeg("adomentes_koltseg", "Adómentes költség");
    adokoteles_ = osszeg("adokoteles_koltseg", "Adóköteles költség");
    mod_ = new QComboBox;
    mod_->setObjectName("adozas_modja");
    // The position in this list is the value itself: the index goes to mod_valtas, and frissites
    // selects the entry by d.mod. Sorting the entries or putting one in between would change what
    // a choice means.
    for (const char* m : occasional::kAdozasModok) mod_->addItem(qs(m));
    mod_->setMaxVisibleItems(static_cast<int>(occasional::kAdozasModok.size()));
    koltseghely_ = new QComboBox;
    koltseghely_->setObjectName("koltseghely");
    // The width follows the minimum length set below and not the longest entry, so a long cost
    // centre name does not push the form wider.
    koltseghely_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    koltseghely_->setMinimumContentsLength(18);
    kezd_ = new DatumMezo("jogviszony_kezdete", "Jogviszony kezdete");
    veg_ = new DatumMezo("jogviszony_vege", "Jogviszony vége");
    kedvezmeny_ = osszeg("kedvezmeny", "25 év alatti kedv.");
    kedvezmeny_felirat_ = cimke("25 év alatti kedv. ", kedvezmeny_);
    kedvezmeny_felirat_->setObjectName("kedvezmeny_felirat");
    feor_ = szamjegyek("feor", 5);
    feor_->setFixedWidth(szelesseg(feor_, "000000"));
    feor_->installEventFilter(this);
    egyeb_nev_ = szoveg("egyeb_nev", 40);
    egyeb_nev_->setPlaceholderText("megnevezés");
    // A deduction as well as an addition.
    egyeb_osszeg_ = osszeg("egyeb_osszeg", "Egyéb módosító", true);
    // Twelve characters hold "-999 999 999" with its sign and blanks.
    egyeb_osszeg_->setMaxLength(12);
    megjegyzes_ = szoveg("megjegyzes", 80);

    // Left the amounts, right how the payment is taxed; the modifier and
    // the remark across.
    a->addWidget(cimke("Kifizetés dátuma", kifizetes_), 0, 0);
    a->addWidget(kifizetes_, 0, 1);
    a->addWidget(cimke("Bruttó összege", brutto_), 1, 0);
    a->addWidget(brutto_, 1, 1);
    a->addWidget(cimke("Adómentes költség", adomentes_), 2, 0);
    a->addWidget(adomentes_, 2, 1);
    a->addWidget(cimke("Adóköteles költség", adokoteles_), 3, 0);
    a->addWidget(adokoteles_, 3, 1);
    a->addWidget(kedvezmeny_felirat_, 4, 0);
    a->addWidget(kedvezmeny_, 4, 1);
    a->addWidget(cimke("Adózás módja", mod_), 0, 3);
    a->addWidget(mod_, 0, 4);
    a->addWidget(cimke("Költséghely", koltseghely_), 1, 3);
    a->addWidget(koltseghely_, 1, 4);
    a->addWidget(cimke("Jogviszony kezdete/vége", kezd_), 2, 3);
    a->addWidget(egy_sorban({kezd_, felirat("–"), veg_}), 2, 4);
    a->addWidget(cimke("FEOR kód ", feor_), 3, 3);
    a->addWidget(egy_sorban({feor_}), 3, 4);
    a->addWidget(cimke("Egyéb módosító", egyeb_nev_), 5, 0);
    a->addWidget(egy_sorban({egyeb_nev_, egyeb_osszeg_}, true), 5, 1, 1, 4);
    a->addWidget(cimke("Megjegyzés", megjegyzes_), 6, 0);
    a->addWidget(megjegyzes_, 6, 1, 1, 4);
    a->setColumnMinimumWidth(2, 12);
    a->setColumnStretch(2, 1);
    a->setColumnStretch(4, 2);
    jobb->addWidget(adatok);

    // The rates, or simplified employment: one of them at a time.
    panelek_ = new QStackedWidget;
    panelek_->setObjectName("panelek");
    kulcsok_ = new QGroupBox;
    kulcsok_->setObjectName("kulcsok");
    auto* k = new QGridLayout(kulcsok_);
    onallo_ = new QLineEdit;
    onallo_->setObjectName("onallo");
    onallo_->setMaxLength(1);
    onallo_->setFixedWidth(szelesseg(onallo_, "MM"));
    onallo_->setAlignment(Qt::AlignCenter);
    szuro(onallo_, "[IiNn]");
    szoc_ado_kulcs_ = kulcs("szoc_ado_kulcs", "Egyéni szoc.adó", true);
    nyugdij_kulcs_ = kulcs("nyugdij_kulcs", "Nyugdíj járulék", false);
    tb_kulcs_ = kulcs("tb_kulcs", "TB járulék", true);
    kiva_kulcs_ = kulcs("kiva_kulcs", "KIVA", true);
    szoc_hoz_kulcs_ = kulcs("szoc_hoz_kulcs", "Szoc. hozzájárulási adó", true);
    adoalap_szazalek_ = kulcs("adoalap_szazalek", "Adóalap", false);
    ado_szazalek_ = kulcs("ado_szazalek", "Adó", false);
    // Whole percentages: three characters are enough for "100", in place of the seven kulcs
    // allows.
    for (auto* e : {adoalap_szazalek_, ado_szazalek_}) e->setMaxLength(3);
    // A rate: its caption, the box and "%" in three cells of a row.
    const auto kulcs_sor = [k](int sor, int oszlop, const QString& szoveg, QLineEdit* e) {
        // The three widgets are returned so that a row can be hidden as a whole. adoalap_sor_ and
        // ado_sor_ keep theirs, and frissites shows or hides the caption, the box and the "%"
        // together.
        std::vector<QWidget*> w{cimke(szoveg, e), e, new QLabel("%")};
        k->addWidget(w[0], sor, oszlop);
        k->addWidget(w[1], sor, oszlop + 1);
        k->addWidget(w[2], sor, oszlop + 2);
        return w;
    };
    onallo_sor_ = {cimke("Önálló tevékenység (I/N)", onallo_), onallo_};
    k->addWidget(onallo_sor_[0], 0, 0);
    k->addWidget(onallo_sor_[1], 0, 1);
    kulcs_sor(1, 0, "Egyéni szoc.adó", szoc_ado_kulcs_);
    kulcs_sor(1, 4, "Nyugdíj járulék", nyugdij_kulcs_);
    kulcs_sor(2, 0, "TB járulék", tb_kulcs_);
    kulcs_sor(2, 4, "KIVA", kiva_kulcs_);
    kulcs_sor(3, 0, "Szoc. hozzájárulási adó", szoc_hoz_kulcs_);
    adoalap_sor_ = kulcs_sor(4, 0, "Adóalap", adoalap_szazalek_);
    ado_sor_ = kulcs_sor(4, 4, "Adó", ado_szazalek_);
    k->setColumnMinimumWidth(3, 24);
    k->setColumnStretch(7, 1);
    panelek_->addWidget(kulcsok_);

    egyszerusitett_ = new QGroupBox;
    egyszerusitett_->setObjectName("egyszerusitett");
    auto* e = new QGridLayout(egyszerusitett_);
    auto* jellege = new QGroupBox("Jellege");
    jellege->setObjectName("jellege");
    auto* jl = new QGridLayout(jellege);
    jelleg_ = new QButtonGroup(this);
    static const char* jelleg_nevek[] = {"jelleg_mezogazdasagi", "jelleg_turisztikai", "jelleg_alkalmi",
                                         "jelleg_filmipari"};
    // jelleg_nevek is read with the same index, so it needs a name for each entry of kJellegek, in
    // the same order. The buttons fill two columns: index 0 gets id 1 in row 0, column 0, and
    // index 3 gets id 4 in row 1, column 1.
    for (std::size_t i = 0; i < occasional::kJellegek.size(); ++i) {
        auto* r = new QRadioButton(qs(occasional::kJellegek[i]));
        r->setObjectName(jelleg_nevek[i]);
        jelleg_->addButton(r, static_cast<int>(i) + 1);  // the ids are the kinds (Jelleg)
        jl->addWidget(r, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    }
    e->addWidget(jellege, 0, 0, 1, 3);
    kozteher_ = eredmeny("kozteher", "Közteher összege");
    irhato_doboz(kozteher_, false);
    e->addWidget(cimke("Közteher összege", kozteher_), 1, 0);
    e->addWidget(kozteher_, 1, 1);
    kozepfoku_ = new QCheckBox("Legalább középfokú végzettséget igényel");
    kozepfoku_->setObjectName("kozepfoku");
    e->addWidget(kozepfoku_, 2, 0, 1, 3);
    e->setColumnStretch(2, 1);
    e->setRowStretch(3, 1);
    panelek_->addWidget(egyszerusitett_);
    jobb->addWidget(panelek_);

    // The result row.
    auto* eredmenyek = new QGroupBox;
    eredmenyek->setObjectName("eredmenyek");
    auto* r = new QGridLayout(eredmenyek);
    szja_ = eredmeny("szja", "SZJA");
    // The one result box that can become typable (szja_irhato), so it alone among them needs a key
    // filter.
    szuro(szja_, kEgeszOsszeg);
    nyugdij_ = eredmeny("nyugdij", "Nyugdíj");
    tb_jarulek_ = eredmeny("tb_jarulek", "TB járulék");
    szoc_ho_ = eredmeny("szoc_ho", "Szoc.hó");
    fizetendo_ = eredmeny("fizetendo", "Fizetendő");
    QFont vastag = fizetendo_->font();
    vastag.setBold(true);
    fizetendo_->setFont(vastag);
    const std::pair<const char*, SzamMezo*> sor[] = {
        {"SZJA", szja_}, {"Nyugdíj", nyugdij_}, {"TB járulék", tb_jarulek_}, {"Szoc.hó", szoc_ho_},
        {"Fizetendő", fizetendo_}};
    int oszlop = 0;
    for (const auto& [szoveg, doboz] : sor) {
        irhato_doboz(doboz, false);
        r->addWidget(cimke(szoveg, doboz), 0, oszlop, Qt::AlignHCenter);
        r->addWidget(doboz, 1, oszlop++);
    }
    utalas_ = new QCheckBox("    Fizetés utalással");
    utalas_->setObjectName("utalas");
    r->addWidget(utalas_, 2, 0, 1, 2);
    rogzit_ = gomb("Rögzítés", "rogzites");
    r->addWidget(rogzit_, 2, 4);
    jobb->addWidget(eredmenyek);
    jobb->addStretch(1);

    // Read-only: the payment can still be computed, not stored.
    irasi({rogzit_});

    // szja_ has its place in the chain although it starts read-only: irhato_doboz sets its focus
    // policy, and that decides at run time whether Tab stops there. Hidden boxes are passed over,
    // so both panels can be listed.
    tab_sorrend({racs_->kereso(), racs_->tabla(), kifizetes_, brutto_, adomentes_, adokoteles_, kedvezmeny_, mod_,
                 koltseghely_, kezd_, veg_, feor_, egyeb_nev_, egyeb_osszeg_, megjegyzes_, onallo_,
                 szoc_ado_kulcs_, nyugdij_kulcs_, tb_kulcs_, kiva_kulcs_, szoc_hoz_kulcs_, adoalap_szazalek_,
                 ado_szazalek_, jelleg_->button(1), jelleg_->button(2), jelleg_->button(3), jelleg_->button(4),
                 kozepfoku_, szja_, utalas_, rogzit_});

    // Each box and the handler the engine runs when it is typed.
    using K = Kezelo;
    // The last argument says what bevitel runs after the string is written: Ado calls eseti_ado,
    // Fizetendo calls eseti_fizetendo and TbKulcs calls tb_kulcs_valtas. With Semmi the string
    // changes and nothing is recomputed.
    kot(brutto_, &EsetiDobozok::brutto, K::Ado);
    kot(adokoteles_, &EsetiDobozok::adokoteles_koltseg, K::Ado);
    kot(kedvezmeny_, &EsetiDobozok::kedvezmeny, K::Ado);
    kot(adoalap_szazalek_, &EsetiDobozok::adoalap_szazalek, K::Ado);
    kot(ado_szazalek_, &EsetiDobozok::ado_szazalek, K::Ado);
    kot(adomentes_, &EsetiDobozok::adomentes_koltseg, K::Fizetendo);
    kot(egyeb_osszeg_, &EsetiDobozok::egyeb_osszeg, K::Fizetendo);
    kot(nyugdij_kulcs_, &EsetiDobozok::nyugdij_kulcs, K::Fizetendo);
    kot(szoc_ado_kulcs_, &EsetiDobozok::szoc_ado_kulcs, K::Fizetendo);
    kot(szja_, &EsetiDobozok::szja, K::Fizetendo);
    kot(tb_kulcs_, &EsetiDobozok::tb_kulcs, K::TbKulcs);
    // These only go into the stored record.
    kot(kiva_kulcs_, &EsetiDobozok::kiva_kulcs, K::Semmi);
    kot(szoc_hoz_kulcs_, &EsetiDobozok::szoc_hoz_kulcs, K::Semmi);
    kot(onallo_, &EsetiDobozok::onallo, K::Semmi);
    kot(feor_, &EsetiDobozok::feor, K::Semmi);
    kot(egyeb_nev_, &EsetiDobozok::egyeb_nev, K::Semmi);
    kot(megjegyzes_, &EsetiDobozok::megjegyzes, K::Semmi);
    // Computed: shown only.
    kot(nyugdij_, &EsetiDobozok::nyugdij, K::Semmi);
    kot(tb_jarulek_, &EsetiDobozok::tb_jarulek, K::Semmi);
    kot(szoc_ho_, &EsetiDobozok::szoc_ho, K::Semmi);
    kot(fizetendo_, &EsetiDobozok::fizetendo, K::Semmi);
    kot(kozteher_, &EsetiDobozok::kozteher, K::Semmi);

    // "i" and "n" are taken as capitals (before the box goes to the engine).
    connect(onallo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText raises no textEdited, so this does not call itself. Qt runs slots in the order
        // they were connected, so bevitel, connected in the loop below, already reads the capital.
        if (t != t.toUpper()) onallo_->setText(t.toUpper());
    });
    for (const auto& kt : kotesek_) {
        QLineEdit* d = kt.doboz;
        connect(d, &QLineEdit::textEdited, this, [this, d] { bevitel(d); });
    }
    for (DatumMezo* m : {kifizetes_, kezd_, veg_}) {
        // textChanged and not textEdited, because a day put in by the program, as from the
        // calendar, must count too. It also fires when frissites writes the box; frissit_ stops
        // that round.
        connect(m, &QLineEdit::textChanged, this, [this, m] { datum_valtozott(m, false); });
        connect(m, &QLineEdit::editingFinished, this, [this, m] { datum_valtozott(m, true); });
    }
    connect(mod_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when the list has no current entry, and that is no way of taxing.
        if (!k_ || frissit_ || i < 0) return;
        k_->mod_valtas(i);
        frissites();
    });
    connect(koltseghely_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!k_ || frissit_) return;
        // The cost centre is kept by its text, not by its place in the list. Entry 0 is the blank
        // one and stands for none. No amount is recomputed, so frissites is not called.
        k_->d.koltseghely = i <= 0 ? std::string() : ss(koltseghely_->itemText(i));
    });
    connect(jelleg_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!k_ || frissit_) return;
        // The id is the Jelleg value, as given when the buttons were made. idClicked comes from
        // clicks only, not from the setChecked calls in frissites.
        k_->jelleg_valtas(static_cast<occasional::Jelleg>(id));
        frissites();
    });
    connect(kozepfoku_, &QCheckBox::toggled, this, [this](bool be) {
        if (!k_ || frissit_) return;
        k_->d.kozepfoku = be;
        k_->eseti_ado();
        frissites();
    });
    connect(utalas_, &QCheckBox::toggled, this, [this](bool be) {
        if (k_ && !frissit_) k_->d.utalas = be;
    });
    connect(racs_, &EmployeeGrid::aktualis_valtozott, this, &EsetiKifizetesScreen::szemely_valtozott);
    connect(rogzit_, &QPushButton::clicked, this, &EsetiKifizetesScreen::rogzites);
}

// Ties a box to its string in EsetiDobozok by a member pointer, so that bevitel and frissites can
// serve all tied boxes with one loop. The computed boxes are tied as well, since frissites fills
// only what is in kotesek_.
void EsetiKifizetesScreen::kot(QLineEdit* doboz, std::string EsetiDobozok::*tag, Kezelo kezelo) {
    kotesek_.push_back({doboz, tag, kezelo});
}

// ---------------------------------------------------------------------------
// Opening and the person

void EsetiKifizetesScreen::megnyit() {
    // The earlier payment is dropped first, and frissit_ is on while the grid loads and its first
    // row is selected. So the signals of the loading compute nothing, and alaphelyzet applies the
    // selected person once, at the end. With an empty employee table no row is selected and the
    // payment has no person.
    k_.reset();
    {
        const QScopedValueRollback<bool> tilt(frissit_, true);
        racs_->betolt(&dir());
        racs_->rendez("nev");  // also empties the search box
        if (racs_->modell()->rowCount() > 0) racs_->tabla()->selectRow(0);
        koltseghely_->clear();
        koltseghely_->addItem(QString());  // none chosen
        for (const auto& kh : ctx().koltseghely_lista) koltseghely_->addItem(qs(kh));
    }
    alaphelyzet();
}

void EsetiKifizetesScreen::elenged() {
    // From here on the handlers return at once and modositott says false, until megnyit makes a
    // new payment.
    k_.reset();
    const QScopedValueRollback<bool> tilt(frissit_, true);
    racs_->elenged();
}

void EsetiKifizetesScreen::alaphelyzet() {
    // A new engine with the settings as they are now and today's date. The person is then taken
    // from the grid's current row. Must not be called while frissit_ is on: szemely_valtozott
    // would return at once, leaving the payment without its person and the boxes unrefreshed.
    k_ = std::make_unique<EsetiKifizetes>(EsetiKornyezet::betolt(ctx(), store::today()));
    szemely_valtozott();
}

bool EsetiKifizetesScreen::szemely_kivalasztasa(std::size_t rekord) {
    if (!racs_->kivalaszt(static_cast<std::uint32_t>(rekord))) return false;
    // The grid tells of the move itself; a record chosen already is applied
    // here.
    if (k_ && !(k_->szemely() && k_->szemely()->rec == rekord)) szemely_valtozott();
    return true;
}

void EsetiKifizetesScreen::szemely_valtozott() {
    if (!k_ || frissit_) return;
    const auto r = racs_->aktualis();
    const store::DbfTable* t = dir().table_if_exists(employees::kSzemelyFile);
    std::optional<EsetiSzemely> sz;
    // Without a current row, without the table, or with a record number past its end, sz stays
    // empty and the engine is told that nobody is chosen.
    if (r && t && *r < t->size()) sz = EsetiSzemely::load(*t, *r);
    k_->szemely_valtas(std::move(sz));
    // The allowance's caption (and so the field it is stored in) follows
    // the person's age on the payment date.
    k_->kifizetes_valtas(k_->d.kifizetes);
    frissites();
}

// Reads the employees and the settings again but keeps the payment as typed. Used after a failed
// store, so that the next try works with fresh data.
void EsetiKifizetesScreen::kornyezet_frissitese() {
    if (!k_ || !app_.open()) return;
    {
        const QScopedValueRollback<bool> tilt(frissit_, true);
        racs_->betolt(&dir());
    }
    // Copies, because the engine they come from is replaced below. The person goes into the new
    // engine first and the boxes after, so whatever szemely_valtas sets there is overwritten by
    // what the user had typed.
    const EsetiDobozok d = k_->d;
    auto sz = k_->szemely();
    auto uj = std::make_unique<EsetiKifizetes>(EsetiKornyezet::betolt(ctx(), store::today()));
    uj->szemely_valtas(std::move(sz));
    uj->d = d;
    k_ = std::move(uj);
    frissites();
}

// ---------------------------------------------------------------------------
// Typing

void EsetiKifizetesScreen::bevitel(QLineEdit* doboz) {
    if (!k_ || frissit_) return;
    for (const auto& kt : kotesek_) {
        if (kt.doboz != doboz) continue;
        const auto* szam = qobject_cast<const SzamMezo*>(doboz);
        // A number box hands over szoveg(), the same form frissites compares with later; the other
        // boxes give their text as it stands. The string must be written before the handler runs,
        // as the engine works from k_->d.
        k_->d.*kt.tag = szam ? szam->szoveg() : ss(doboz->text());
        switch (kt.kezelo) {
            case Kezelo::Ado: k_->eseti_ado(); break;
            case Kezelo::Fizetendo: k_->eseti_fizetendo(); break;
            case Kezelo::TbKulcs: k_->tb_kulcs_valtas(); break;
            case Kezelo::Semmi: break;
        }
    }
    frissites();
}

// Called on every change of the text with kesz false, and on leaving the box with kesz true.
// "éééé.HH.nn" is 10 characters and waits until the box is left; with the closing point it is 11
// and counts at once. An emptied box means no date and also counts at once.
void EsetiKifizetesScreen::datum_valtozott(DatumMezo* doboz, bool kesz) {
    if (!k_ || frissit_) return;
    const QString t = doboz->text().trimmed();
    std::optional<Date> nap;
    if (!t.isEmpty()) {
        nap = doboz->datum();
        // A date half typed waits; a whole one ("éééé.HH.nn.", or a picked
        // one) counts at once, any other form when the box is left.
        if (!nap || (!kesz && t.size() < 11)) return;
    }
    auto& d = k_->d;
    if (doboz == kifizetes_) {
        // Leaving the box reports a date that was already applied while typing; without this check
        // the engine would run again for nothing.
        if (nap == d.kifizetes) return;
        k_->kifizetes_valtas(nap);
    } else {
        // The engine takes the start and the end together: the changed box gives its new day, and
        // the other one comes from the engine's state.
        const auto kezd = doboz == kezd_ ? nap : d.kezd;
        const auto veg = doboz == veg_ ? nap : d.veg;
        if (kezd == d.kezd && veg == d.veg) return;
        k_->szerzodes_valtas(kezd, veg);
    }
    frissites();
}

void EsetiKifizetesScreen::frissites() {
    if (!k_) return;
    const QScopedValueRollback<bool> tilt(frissit_, true);
    const EsetiDobozok& d = k_->d;
    for (const auto& kt : kotesek_) {
        const std::string& v = d.*kt.tag;
        if (auto* szam = qobject_cast<SzamMezo*>(kt.doboz)) {
            // Written only when the value differs. Setting the text again would move the cursor in
            // the box being typed in.
            if (szam->szoveg() != v) szam->beallit(v);
        } else if (ss(kt.doboz->text()) != v) {
            kt.doboz->setText(qs(v));
        }
    }
    // A date box holding text that is no date keeps it: it is reported
    // when left, and stops the store.
    const std::pair<DatumMezo*, std::optional<Date>> datumok[] = {
        {kifizetes_, d.kifizetes}, {kezd_, d.kezd}, {veg_, d.veg}};
    for (const auto& [doboz, nap] : datumok)
        if (doboz->ervenyes() && doboz->datum() != nap) doboz->beallit(nap);

    mod_->setCurrentIndex(d.mod);
    // findText gives -1 for a cost centre that is not in the list; the blank entry 0 is shown
    // then.
    const int kh = d.koltseghely.empty() ? 0 : koltseghely_->findText(qs(d.koltseghely));
    koltseghely_->setCurrentIndex(std::max(kh, 0));
    if (d.jelleg == occasional::Jelleg::Nincs) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while all of them are cleared.
        jelleg_->setExclusive(false);
        for (auto* b : jelleg_->buttons()) b->setChecked(false);
        jelleg_->setExclusive(true);
    } else if (auto* b = jelleg_->button(static_cast<int>(d.jelleg))) {
        b->setChecked(true);
    }
    kozepfoku_->setChecked(d.kozepfoku);
    utalas_->setChecked(d.utalas);
    utalas_->setVisible(d.utalas_lathato);

    // The panel left out is only hidden; its boxes are still filled above, so they are right when
    // it comes forward.
    panelek_->setCurrentWidget(d.panel == occasional::Panel::Egyszerusitett ? egyszerusitett_ : kulcsok_);
    for (auto* w : onallo_sor_) w->setVisible(d.onallo_lathato);
    for (auto* w : adoalap_sor_) w->setVisible(d.adoalap_szazalek_lathato);
    for (auto* w : ado_sor_) w->setVisible(d.ado_szazalek_lathato);

    const QString kedv = d.kedv_kor == 30 ? "30 év alatti kedv. " : "25 év alatti kedv. ";
    kedvezmeny_felirat_->setText(kedv);
    kedvezmeny_->megnevezes(kedv.trimmed());
    irhato_doboz(kedvezmeny_, d.kedvezmeny_irhato);
    // A KIVA employer types the KIVA rate; the others the social
    // contribution tax rate.
    irhato_doboz(kiva_kulcs_, d.kiva_irhato);
    irhato_doboz(szoc_hoz_kulcs_, !d.kiva_irhato);
    irhato_doboz(szja_, d.szja_irhato);
}

bool EsetiKifizetesScreen::eventFilter(QObject* o, QEvent* e) {
    if (o == racs_->kereso() && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Insert) {
        // The key is used up here and the search box does not see it. The FEOR box's loss of focus
        // is only watched, and the event goes on as usual.
        emit uj_szemely_kert();
        return true;
    }
    if (o == feor_ && e->type() == QEvent::FocusOut) {
        const auto ok = static_cast<QFocusEvent*>(e)->reason();
        // Leaving for a message box, a popup or another window is no leaving.
        if (ok != Qt::ActiveWindowFocusReason && ok != Qt::PopupFocusReason) feor_elhagyva();
    }
    return Screen::eventFilter(o, e);
}

void EsetiKifizetesScreen::feor_elhagyva() {
    // Returns when a message is already waiting, or when the box lost the focus because the whole
    // screen was hidden.
    if (!k_ || feor_jelez_ || !isVisible()) return;
    const auto hiba = occasional::feor_hiba(ss(feor_->text()));
    if (!hiba) return;
    // After the focus has settled: the box takes it back, then the message.
    feor_jelez_ = true;
    // The text is copied into the lambda, since hiba is gone by the time it runs. The screen may
    // have been hidden in between, hence the second check. With the focus back in the box first,
    // the message takes it by a change of window, which eventFilter does not count as leaving.
    QTimer::singleShot(0, this, [this, uzenet = *hiba] {
        feor_jelez_ = false;
        if (!isVisible()) return;
        feor_->setFocus();
        msg().warning(uzenet);
        feor_->setFocus();
    });
}

// ---------------------------------------------------------------------------
// Storing

bool EsetiKifizetesScreen::modositott() const {
    if (!k_) return false;
    const EsetiDobozok& d = k_->d;
    // Only these four amounts make a payment worth asking about; an empty box or "0" counts as
    // nothing, and so does a remark or a FEOR code alone.
    for (const std::string* v : {&d.brutto, &d.adomentes_koltseg, &d.adokoteles_koltseg, &d.egyeb_osszeg})
        if (occasional::egesz_vagy_nulla(*v) != 0) return true;
    return false;
}

// Returns whether the payment was stored; false also covers an answer of No.
bool EsetiKifizetesScreen::mentes() { return rogzites_vegrehajtas(); }

void EsetiKifizetesScreen::elvetes() {
    if (k_) alaphelyzet();
}

void EsetiKifizetesScreen::rogzites() { rogzites_vegrehajtas(); }

bool EsetiKifizetesScreen::rogzites_vegrehajtas() {
    if (!k_ || csak_olvasas()) return false;
    // A box holding no number or date stops the store there.
    std::vector<EllenorzottMezo*> mezok;
    // Hidden and read-only boxes are left out, since the user could not correct them.
    // isVisibleTo(this) asks whether the box would show when the screen does, so the boxes of the
    // panel at the back are not checked.
    for (EllenorzottMezo* m : std::initializer_list<EllenorzottMezo*>{
             kifizetes_, brutto_, adomentes_, adokoteles_, egyeb_osszeg_, kezd_, veg_, kedvezmeny_, szoc_ado_kulcs_,
             nyugdij_kulcs_, tb_kulcs_, kiva_kulcs_, szoc_hoz_kulcs_, adoalap_szazalek_, ado_szazalek_, szja_})
        if (m->isVisibleTo(this) && !m->isReadOnly()) mezok.push_back(m);
    if (auto* m = elso_hibas(mezok)) {
        m->jelez(true);
        m->setFocus();
        return false;
    }
    std::optional<occasional::EsetiRekord> e;
    try {
        e = occasional::rogzites(ctx(), *k_, msg(), store::today());
    } catch (const Refusal& r) {
        // The reload comes before the message, so the screen is up to date behind it. It also
        // rewrites the boxes, so the focus is set last. A refusal about a field without a box
        // leaves the focus where it is.
        kornyezet_frissitese();
        msg().warning(r.what());
        if (QWidget* w = mezo_doboza(r.field())) w->setFocus();
        emit allapot("Eseti kifizetés — rögzítés elutasítva: " + qs(r.what()));
        return false;
    } catch (const std::exception& x) {
        kornyezet_frissitese();
        msg().error(x.what());
        return false;
    }
    if (!e) return false;  // answered No: the payment stays as typed
    const QString kesz = qs(e->nev) + " — eseti kifizetés rögzítve (" + QString::number(e->sorszam) +
                         ". sorszám, fizetendő: " + forint(static_cast<double>(e->netto)) + " Ft)";
    emit allapot(kesz);
    // The payment is stored by now, and the copies are printed from the returned record, not from
    // the boxes. With 0 copies nothing is printed and the status line keeps the notice of the
    // store.
    if (const int n = occasional::rogzites_utani_peldanyok(ctx()); n > 0) bizonylat_nyomtatas(*e, n, kesz);
    // Ready for the next payment: the boxes as on opening, the same person.
    {
        // Loading the grid may move its current row; frissit_ keeps that from the payment just
        // stored. The block has to end before alaphelyzet.
        const QScopedValueRollback<bool> tilt(frissit_, true);
        racs_->betolt(&dir());
    }
    alaphelyzet();
    return true;
}

void EsetiKifizetesScreen::bizonylat_nyomtatas(const occasional::EsetiRekord& e, int peldany,
                                               const QString& rogzitve) {
    // [BEALLITASOK] "eseti nyomtatás" copies of the voucher, one print job each.
    int n = 0;
    futtat([&] {
        // The list repeats the serial number once per copy: 3 copies of number 12 give {12, 12,
        // 12}. peldany must not be negative, as the cast would turn it into a huge size; the
        // caller prints only when it is above 0. The count returned is what the status line
        // reports.
        n = reports::eseti_kifizetesek_nyomtatas(ctx(), std::vector<int>(static_cast<std::size_t>(peldany), e.sorszam),
                                                 nyomtato_gyar(app_, reports::kEsetiKifizetesMunkaCim),
                                                 nyomtato_neve(app_), msg());
    });
    emit allapot(rogzitve + " — bizonylat nyomtatva: " + QString::number(n) + " példány");
}

QWidget* EsetiKifizetesScreen::mezo_doboza(const std::string& mezo) const {
    // Finds the box for the field name a refusal carries. The person is chosen in the grid, so
    // "adojel" leads to its table.
    if (mezo == "adojel") return racs_->tabla();
    if (mezo == "kozteher") return jelleg_->button(1);
    if (mezo == "jarulekok") {
        // One name stands for three rates, so the first with a bad value gets the focus: with 18.5
        // in the first box and 110 in the second, it is the second. If all three are good, the
        // first is taken.
        for (SzamMezo* m : {szoc_ado_kulcs_, nyugdij_kulcs_, tb_kulcs_})
            if (!jo_kulcs(m)) return m;
        return szoc_ado_kulcs_;
    }
    if (mezo == "adotipus") {
        // The base rate is taken when it is shown and bad. Otherwise the tax rate gets the focus
        // if it is shown, and the base rate if not.
        if (adoalap_szazalek_->isVisibleTo(this) && !jo_kulcs(adoalap_szazalek_)) return adoalap_szazalek_;
        return ado_szazalek_->isVisibleTo(this) ? ado_szazalek_ : adoalap_szazalek_;
    }
    const std::pair<const char*, QWidget*> dobozok[] = {
        {"kifizetes", kifizetes_},   {"kezd", kezd_},           {"veg", veg_},
        {"onallo", onallo_},         {"efeor", feor_},          {"brutto", brutto_},
        {"am_koltseg", adomentes_},  {"a_koltseg", adokoteles_}, {"kedv_25", kedvezmeny_},
        {"levonas", egyeb_osszeg_},  {"lev_megnev", egyeb_nev_}, {"szja", szja_},
        {"kiva", kiva_kulcs_},       {"szoc_hoz", szoc_hoz_kulcs_}, {"megjegyzes", megjegyzes_},
    };
    // A name not in the table gives nullptr, and the caller must check for it.
    for (const auto& [nev, w] : dobozok)
        if (mezo == nev) return w;
    return nullptr;
}

}  // namespace ber::ui
