#include "ui/person_screen.hpp"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/dependents.hpp"
#include "employees/person_lists.hpp"
#include "employees/sites.hpp"
#include "employees/standing_modifiers.hpp"
#include "reference/modifier_catalogue.hpp"
#include "shell/pick_lists.hpp"
#include "ui/dbf_model.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace szemely {

// A date box: "éééé.HH.nn." typed or picked from a calendar; empty means
// no date. Backspace in the open calendar empties the box.
class DatumMezo : public QLineEdit {
public:
    explicit DatumMezo(const char* nev, QWidget* parent = nullptr) : QLineEdit(parent) {
        setObjectName(nev);
        setPlaceholderText("éééé.HH.nn.");
        setMaxLength(11);
        setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.\\-]*"), this));
        setToolTip("Dátum törlése : Lenyitás és Backspace .");
        QAction* lenyit = addAction(nyil_ikon(), QLineEdit::TrailingPosition);
        lenyit->setObjectName(QString(nev) + "_naptar");
        lenyit->setToolTip("Naptár");
        QObject::connect(lenyit, &QAction::triggered, this, [this] { naptar(); });
        const QFontMetrics fm(font());
        setMinimumWidth(fm.horizontalAdvance("0000.00.00.") + 48);
        setMaximumWidth(fm.horizontalAdvance("0000.00.00.") + 64);
    }

    // The date, nullopt when the box is empty or does not hold a real date.
    std::optional<Date> datum() const { return parse_date(ss(text().trimmed())); }
    bool ervenyes() const { return text().trimmed().isEmpty() || datum().has_value(); }
    void beallit(const std::optional<Date>& d) { setText(ui::datum(d)); }

    // Opening the calendar of the empty box puts today's date in it.
    bool mai_nap_lenyitaskor = false;

    void naptar() {
        if (text().trimmed().isEmpty() && mai_nap_lenyitaskor) beallit(store::today());
        auto* popup = new QCalendarWidget(this);
        popup->setObjectName("naptar");
        popup->setWindowFlags(Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setGridVisible(true);
        if (const auto d = datum()) popup->setSelectedDate(QDate(d->year, d->month, d->day));
        auto* szuro = new Torlo(this, popup);
        popup->installEventFilter(szuro);
        for (auto* c : popup->findChildren<QWidget*>()) c->installEventFilter(szuro);
        QObject::connect(popup, &QCalendarWidget::clicked, this, [this, popup](QDate q) {
            beallit(Date{q.year(), q.month(), q.day()});
            popup->close();
        });
        QObject::connect(popup, &QCalendarWidget::activated, this, [this, popup](QDate q) {
            beallit(Date{q.year(), q.month(), q.day()});
            popup->close();
        });
        popup->move(mapToGlobal(rect().bottomLeft()));
        popup->show();
        popup->setFocus();
    }

private:
    // A small drop-down arrow in the text colour, as on a combo box.
    QIcon nyil_ikon() const {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(palette().color(QPalette::Text));
        g.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
        return QIcon(p);
    }

    // Backspace in the calendar clears the date and closes it.
    class Torlo : public QObject {
    public:
        Torlo(DatumMezo* m, QWidget* popup) : QObject(popup), m_(m), popup_(popup) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
                m_->clear();
                popup_->close();
                return true;
            }
            return false;
        }

    private:
        DatumMezo* m_;
        QWidget* popup_;
    };
};

namespace {

QLineEdit* szoveg(const char* nev, int hossz) {
    auto* e = new QLineEdit;
    e->setObjectName(nev);
    e->setMaxLength(hossz);
    return e;
}

// Digits only (tax identification number, TAJ number, FEOR, postcode).
QLineEdit* szamjegyek(const char* nev, int hossz) {
    auto* e = szoveg(nev, hossz);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

QLineEdit* egesz(const char* nev, int hossz) {
    auto* e = szoveg(nev, hossz);
    egeszszam_be(e);
    return e;
}

QLineEdit* tizedes(const char* nev, int hossz) {
    auto* e = szoveg(nev, hossz);
    tizedesszam_be(e);
    return e;
}

// An amount in forints typed as digits and shown with grouped thousands.
QString csoportos(const QString& t) {
    const std::string s = trim(ss(t));
    if (!s.empty() && is_integer_text(s)) return forint(sstrtofloat(s));
    return t;
}

std::string szam(const QLineEdit* e) {
    QString t = e->text();
    t.remove(' ').remove(QChar(0x00A0));
    return ss(t);
}

QLineEdit* osszeg(const char* nev) {
    auto* e = new QLineEdit;
    e->setObjectName(nev);
    e->setMaxLength(14);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9 \\x{00A0}]*"), e));
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(csoportos(e->text())); });
    return e;
}

void osszeg_be(QLineEdit* e, const std::string& ertek) { e->setText(csoportos(qs(ertek))); }

QComboBox* lista(const char* nev, const std::vector<std::string>& elemek) {
    auto* c = new QComboBox;
    c->setObjectName(nev);
    for (const auto& s : elemek) c->addItem(qs(s));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    c->setCurrentIndex(-1);
    return c;
}

void valaszt(QComboBox* c, std::optional<std::size_t> i) { c->setCurrentIndex(i ? static_cast<int>(*i) : -1); }

std::string valasztott(const QComboBox* c) { return c->currentIndex() < 0 ? std::string() : ss(c->currentText()); }

// The entry of a code list whose first character is the stored code.
void kod_szerint(QComboBox* c, const std::string& kod) {
    c->setCurrentIndex(-1);
    if (trim(kod).empty()) return;
    for (int i = 0; i < c->count(); ++i)
        if (ss(c->itemText(i)).substr(0, 1) == trim(kod)) {
            c->setCurrentIndex(i);
            return;
        }
}

QLabel* felirat(const QString& t) {
    auto* l = new QLabel(t);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

// Several widgets in one row of a form.
QWidget* egy_sorban(std::initializer_list<QWidget*> elemek, bool nyujt = false) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (auto* e : elemek) h->addWidget(e);
    if (!nyujt) h->addStretch(1);
    return w;
}

QFormLayout* urlap() {
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return f;
}

int szelesseg(QWidget* w, const char* minta) { return QFontMetrics(w->font()).horizontalAdvance(minta) + 16; }

// Checking one of the boxes unchecks the others.
void kizaro(QCheckBox* a, std::vector<QCheckBox*> tobbi) {
    QObject::connect(a, &QCheckBox::toggled, a, [tobbi](bool be) {
        if (be)
            for (auto* c : tobbi) c->setChecked(false);
    });
}

}  // namespace
}  // namespace szemely

using namespace szemely;

PersonScreen::PersonScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* oszto = new QSplitter(Qt::Horizontal);
    oszto->setObjectName("oszto");
    oszto->setChildrenCollapsible(false);
    lay->addWidget(oszto);

    // The employee grid with its search box.
    auto* bal = new QWidget;
    auto* bl = new QVBoxLayout(bal);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* keres_sor = new QHBoxLayout;
    auto* keres_cimke = new QLabel("Keresés :");
    kereso_ = new QLineEdit;
    kereso_->setObjectName("kereses");
    kereso_->setClearButtonEnabled(true);
    keres_cimke->setBuddy(kereso_);
    keres_sor->addWidget(keres_cimke);
    keres_sor->addWidget(kereso_, 1);
    bl->addLayout(keres_sor);
    dolgozok_ = new QTableView;
    dolgozok_->setObjectName("dolgozok");
    modell_ = new DbfModel(this);
    modell_->oszlopok(dolgozo_oszlopok());
    modell_->hatter = [](const store::DbfTable& t, std::uint32_t r) -> std::optional<QColor> {
        if (employees::former_employee(t, r, store::today())) return kKilepettSzin();
        return std::nullopt;
    };
    dolgozok_->setModel(modell_);
    dolgozok_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dolgozok_->setSelectionMode(QAbstractItemView::SingleSelection);
    dolgozok_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dolgozok_->setAlternatingRowColors(false);
    dolgozok_->verticalHeader()->hide();
    dolgozok_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    dolgozok_->horizontalHeader()->setStretchLastSection(true);
    dolgozok_->horizontalHeader()->setSectionsClickable(true);
    dolgozok_->horizontalHeader()->setHighlightSections(false);
    dolgozok_->setColumnWidth(0, szelesseg(dolgozok_, "Kovácsné Nagy Erzsébet"));
    dolgozok_->setColumnWidth(1, szelesseg(dolgozok_, "0000000000"));
    bl->addWidget(dolgozok_, 1);
    oszto->addWidget(bal);
    connect(dolgozok_->horizontalHeader(), &QHeaderView::sectionClicked, this, &PersonScreen::rendez);
    connect(kereso_, &QLineEdit::textEdited, this, &PersonScreen::keres);
    connect(dolgozok_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PersonScreen::sor_valtozott);

    fulek_ = new QTabWidget;
    fulek_->setObjectName("fulek");
    fulek_->addTab(szemelyi_ful(), "Személyi adatok");
    fulek_->addTab(munkakori_ful(), "Munkaköri adatok");
    fulek_->addTab(modosito_ful(), "Bérmódosítók");
    fulek_->addTab(gyerek_ful(), "Gyerekek");
    auto* doku = new QWidget;
    doku->setObjectName("dokumentumok");
    fulek_->addTab(doku, "Dokumentumok");
    fulek_->setTabEnabled(kDokumentumok, false);
    oszto->addWidget(fulek_);
    oszto->setStretchFactor(0, 0);
    oszto->setStretchFactor(1, 1);
    oszto->setSizes({310, 900});
    connect(fulek_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == kModositok) modositok_betoltese();
        else if (i == kGyerekek) gyerekek_betoltese(lapozo_->value());
    });
}

QWidget* PersonScreen::szemelyi_ful() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);

    // The three name compounds, segment under segment.
    auto* nevek = new QGridLayout;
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
    szul_datum_ = new DatumMezo("szul_datum");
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
    ferfi_->setChecked(true);
    f1->addRow("Neme", egy_sorban({ferfi_, no_}));
    ket->addLayout(f1, 1);

    auto* f2 = urlap();
    static const char* cim_mezok[7] = {"irsz", "varos", "kozter_nev", "kozter_jelleg", "hazszam", "emelet", "ajto"};
    for (int i = 0; i < 7; ++i) cim_[i] = szoveg(cim_mezok[i], static_cast<int>(kAddressWidths[static_cast<std::size_t>(i)]));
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
    connect(uj, &QPushButton::clicked, this, &PersonScreen::uj);
    connect(torles, &QPushButton::clicked, this, &PersonScreen::torol);
    connect(rogzit, &QPushButton::clicked, this, &PersonScreen::rogzit);
    connect(adojel_, &QLineEdit::editingFinished, this, &PersonScreen::adojel_ellenorzes);
    connect(tajszam_, &QLineEdit::editingFinished, this, &PersonScreen::taj_ellenorzes);
    return w;
}

QWidget* PersonScreen::munkakori_ful() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* ket = new QHBoxLayout;

    munka_form_ = urlap();
    auto* f1 = munka_form_;
    telephely_ = lista("telephely", {});
    f1->addRow("Telephely", telephely_);
    alkalmaz_ = lista("alkalmaz", employees::jogviszony_lista());
    f1->addRow("Alkalmazás", alkalmaz_);
    alapber_ = osszeg("alapber");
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
    koltseg_ = tizedes("koltseg", 5);
    koltseg_->setMaximumWidth(szelesseg(koltseg_, "00.000"));
    f1->addRow("Költséghányad %", koltseg_);
    ket->addLayout(f1, 1);

    auto* f2 = urlap();
    belepes_ = new DatumMezo("belepes");
    belepes_->mai_nap_lenyitaskor = true;
    f2->addRow("Belépés", belepes_);
    folyamatos_ = new DatumMezo("folyamatos");
    f2->addRow("Folyamatos", folyamatos_);
    kilepes_ = new DatumMezo("kilepes");
    f2->addRow("Kilépés", kilepes_);
    ki_mod_ = szoveg("ki_mod", 10);
    ki_mod_->setMaximumWidth(szelesseg(ki_mod_, "MMMMMMMMMM"));
    f2->addRow("Kilépési mód", ki_mod_);
    szabi_ = egesz("szabi", 3);
    r_szabi_ = egesz("r_szabi", 3);
    szabi_->setFixedWidth(szelesseg(szabi_, "0000"));
    r_szabi_->setFixedWidth(szelesseg(r_szabi_, "0000"));
    auto* szamol = gomb("Számol", "szabi_szamol");
    f2->addRow("Szabadság", egy_sorban({szabi_, felirat("+"), r_szabi_, felirat("nap"), szamol}));
    munkaido_ = egesz("munkaido", 2);
    munkaido_->setFixedWidth(szelesseg(munkaido_, "0000"));
    f2->addRow("Munkaidő óra/hét", egy_sorban({munkaido_}));
    midokeret_honap_ = egesz("midokeret_honap", 2);
    midokeret_honap_->setFixedWidth(szelesseg(midokeret_honap_, "0000"));
    midokeret_kezdet_ = new DatumMezo("midokeret_kezdet");
    f2->addRow("Munkaidőkeret:", egy_sorban({midokeret_honap_, felirat("hónap")}));
    f2->addRow("Kezdete", midokeret_kezdet_);
    kepzesi_ = osszeg("kepzesi");
    kepzesi_->setMaximumWidth(szelesseg(kepzesi_, "00 000 000 00"));
    f2->addRow("Képzési díj Ft.", kepzesi_);
    kepzesi_sz_ = tizedes("kepzesi_sz", 10);
    kepzesi_sz_->setMaximumWidth(szelesseg(kepzesi_sz_, "0000000000"));
    auto* szorzo = new QLabel("Képzési szorzó\n(szakmai*évfolyam)");
    szorzo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    szorzo->setBuddy(kepzesi_sz_);
    f2->addRow(szorzo, kepzesi_sz_);
    ket->addSpacing(12);
    ket->addLayout(f2, 1);
    v->addLayout(ket);
    v->addStretch(1);

    auto* rogzit = gomb("Rögzít/módosít", "rogzit_munkakori");
    v->addLayout(gombsor({}, {rogzit}));
    connect(rogzit, &QPushButton::clicked, this, &PersonScreen::rogzit);
    connect(szamol, &QPushButton::clicked, this, &PersonScreen::szamol);
    connect(koltseg_, &QLineEdit::textEdited, this, &PersonScreen::koltseg_valtozott);
    connect(midokeret_honap_, &QLineEdit::textEdited, this, &PersonScreen::keret_valtozott);
    connect(alkalmaz_, &QComboBox::currentIndexChanged, this, &PersonScreen::jogviszony_valtozott);
    return w;
}

QWidget* PersonScreen::modosito_ful() {
    auto* w = new QWidget;
    auto* ket = new QHBoxLayout(w);

    auto* bal = new QVBoxLayout;
    auto* f = urlap();
    nyug_tip_ = lista("nyug_tip", employees::nyugdij_lista());
    f->addRow("Nyugdíj", nyug_tip_);
    kedv_tip_ = lista("kedv_tip", employees::adokedvezmeny_lista());
    f->addRow("Adókedvezmény", kedv_tip_);
    kedv_erv_ = new DatumMezo("kedv_erv");
    kedv_erv_->installEventFilter(this);
    f->addRow("Kedv. kezdete", kedv_erv_);
    elso_hazas_ = new QCheckBox("Első házas");
    elso_hazas_->setObjectName("elso_hazas");
    f->addRow(QString(), elso_hazas_);
    gy_osszeg_ = osszeg("gy_osszeg");
    gy_osszeg_->setMaximumWidth(szelesseg(gy_osszeg_, "00 000 000 00"));
    f->addRow("GYES/GYED összege Ft.", gy_osszeg_);
    static const char* atalany_nevek[3] = {"atalany45", "atalany80", "atalany90"};
    static const char* atalany_feliratok[3] = {"45 %", "80 %", "90 %"};
    for (int i = 0; i < 3; ++i) {
        atalany_[i] = new QCheckBox(atalany_feliratok[i]);
        atalany_[i]->setObjectName(atalany_nevek[i]);
    }
    kizaro(atalany_[0], {atalany_[1], atalany_[2]});
    kizaro(atalany_[1], {atalany_[0], atalany_[2]});
    kizaro(atalany_[2], {atalany_[0], atalany_[1]});
    f->addRow("Átalányadó költség:", egy_sorban({atalany_[0], atalany_[1], atalany_[2]}));
    ekho_ = lista("ekho", shell::ekho_lista());
    f->addRow("EKHO", ekho_);
    szjament_ = lista("szjament", shell::szja_mentesseg_lista());
    f->addRow("SZJA mentesség", szjament_);
    bal->addLayout(f);
    bal->addStretch(1);
    auto* gs = new QHBoxLayout;
    gs->addStretch(1);
    modositok_rogzitese_ = gomb("Módosítók rögzítése", "modositok_rogzitese");
    gs->addWidget(modositok_rogzitese_);
    bal->addLayout(gs);
    ket->addLayout(bal, 1);
    ket->addSpacing(12);

    auto* jobb = new QVBoxLayout;
    auto* cimke = new QLabel("Rögzített módosítók");
    jobb->addWidget(cimke);
    modosito_lista_ = new QListWidget;
    modosito_lista_->setObjectName("rogzitett_modositok");
    cimke->setBuddy(modosito_lista_);
    jobb->addWidget(modosito_lista_, 1);
    auto* hozzaad = new QHBoxLayout;
    egyeb_modosito_ = lista("egyeb_modosito", {});
    auto* ecimke = new QLabel("Egyéb módosító");
    ecimke->setBuddy(egyeb_modosito_);
    auto* hozzaadas = gomb("Módosító hozzáadása", "modosito_hozzaadasa");
    jobb->addWidget(ecimke);
    hozzaad->addWidget(egyeb_modosito_, 1);
    hozzaad->addWidget(hozzaadas);
    jobb->addLayout(hozzaad);
    auto* gl = new QHBoxLayout;
    auto* valtoztat = gomb("Bérmódosító változtatás", "modosito_valtoztatas");
    auto* torol = gomb("Bérmódosító törlése", "modosito_torlese");
    gl->addStretch(1);
    gl->addWidget(valtoztat);
    gl->addWidget(torol);
    jobb->addLayout(gl);

    szerkeszto_ = new QGroupBox;
    szerkeszto_->setObjectName("modosito_szerkeszto");
    szerkeszto_form_ = urlap();
    szerkeszto_->setLayout(szerkeszto_form_);
    m_megnevezes_ = szoveg("modosito_megnevezes", 40);
    szerkeszto_form_->addRow("Megnevezés", m_megnevezes_);
    m_mertek_ = szoveg("modosito_mertek", 14);
    m_mertek_->setAlignment(Qt::AlignRight);
    m_mertek_->setMaximumWidth(szelesseg(m_mertek_, "00 000 000 00"));
    szerkeszto_form_->addRow("Mértéke Ft.", m_mertek_);
    m_minimum_ = osszeg("modosito_minimum");
    m_minimum_->setMaximumWidth(szelesseg(m_minimum_, "00 000 000 00"));
    szerkeszto_form_->addRow("Minimum (Ft.)", m_minimum_);
    m_maximum_ = osszeg("modosito_maximum");
    m_maximum_->setMaximumWidth(szelesseg(m_maximum_, "00 000 000 00"));
    szerkeszto_form_->addRow("Maximum (Ft.)", m_maximum_);
    m_bankszamla_ = szoveg("modosito_bankszamla", 26);
    szerkeszto_form_->addRow("Bankszámla", m_bankszamla_);
    m_hatarido_ = new DatumMezo("modosito_hatarido");
    auto* rogzites = gomb("Rögzítés", "modosito_rogzites");
    szerkeszto_form_->addRow("Határidő", egy_sorban({m_hatarido_}));
    auto* rl = new QHBoxLayout;
    rl->addStretch(1);
    rl->addWidget(rogzites);
    szerkeszto_form_->addRow(rl);
    szerkeszto_->hide();
    jobb->addWidget(szerkeszto_);
    ket->addLayout(jobb, 1);

    connect(modositok_rogzitese_, &QPushButton::clicked, this, &PersonScreen::rogzit);
    connect(hozzaadas, &QPushButton::clicked, this, &PersonScreen::modosito_hozzaadasa);
    connect(valtoztat, &QPushButton::clicked, this, &PersonScreen::modosito_megnyitasa);
    connect(torol, &QPushButton::clicked, this, &PersonScreen::modosito_torlese);
    connect(rogzites, &QPushButton::clicked, this, &PersonScreen::modosito_rogzitese);
    connect(modosito_lista_, &QListWidget::itemClicked, this, &PersonScreen::szerkeszto_elrejtese);
    connect(modosito_lista_, &QListWidget::itemDoubleClicked, this, &PersonScreen::modosito_megnyitasa);
    return w;
}

QWidget* PersonScreen::gyerek_ful() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);

    auto* fej = new QHBoxLayout;
    eltartottak_szama_ = szoveg("eltartottak_szama", 2);
    eltartottak_szama_->setReadOnly(true);
    eltartottak_szama_->setFocusPolicy(Qt::NoFocus);
    eltartottak_szama_->setAlignment(Qt::AlignRight);
    eltartottak_szama_->setFixedWidth(szelesseg(eltartottak_szama_, "0000"));
    auto* ecimke = new QLabel("Eltartottak száma");
    ecimke->setBuddy(eltartottak_szama_);
    lapozo_ = new QScrollBar(Qt::Horizontal);
    lapozo_->setObjectName("eltartott_lapozo");
    lapozo_->setRange(0, 0);
    lapozo_->setPageStep(1);
    lapozo_->setMinimumWidth(160);
    pozicio_ = new QLabel("0/0");
    pozicio_->setObjectName("eltartott_pozicio");
    pozicio_->setMinimumWidth(szelesseg(pozicio_, "00/00"));
    fej->addWidget(ecimke);
    fej->addWidget(eltartottak_szama_);
    fej->addSpacing(16);
    fej->addWidget(lapozo_);
    fej->addWidget(pozicio_);
    fej->addStretch(1);
    v->addLayout(fej);

    auto* ket = new QHBoxLayout;
    auto* f1 = urlap();
    gy_adojel_ = szamjegyek("gy_adojel", 10);
    gy_adojel_->setMaximumWidth(szelesseg(gy_adojel_, "00000000000"));
    f1->addRow("Adojel", gy_adojel_);
    gy_nev_ = szoveg("gy_nev", 60);
    f1->addRow("Születési neve", gy_nev_);
    gy_szul_hely_ = szoveg("gy_szul_hely", 30);
    f1->addRow("Születési hely", gy_szul_hely_);
    gy_szul_datum_ = new DatumMezo("gy_szul_datum");
    gy_szul_datum_->mai_nap_lenyitaskor = true;
    f1->addRow("Születési idő", gy_szul_datum_);
    gy_anyja_neve_ = szoveg("gy_anyja_neve", 60);
    f1->addRow("Anyja neve", gy_anyja_neve_);
    static const char* cim_mezok[7] = {"gy_irsz",    "gy_varos",  "gy_kozter_nev", "gy_kozter_jelleg",
                                       "gy_hazszam", "gy_emelet", "gy_ajto"};
    static const char* cim_helyek[7] = {"ir.szám", "Város", "Közter neve", "Közter jellege", "Házszám",
                                        "Emelet", "Ajtó"};
    for (int i = 0; i < 7; ++i) {
        gy_cim_[i] = szoveg(cim_mezok[i], static_cast<int>(kAddressWidths[static_cast<std::size_t>(i)]));
        gy_cim_[i]->setPlaceholderText(cim_helyek[i]);
        gy_cim_[i]->setToolTip(cim_helyek[i]);
    }
    gy_cim_[0]->setFixedWidth(szelesseg(gy_cim_[0], "ir.szám"));
    gy_cim_[3]->setMinimumWidth(szelesseg(gy_cim_[3], "Közter jellege"));
    auto* cim = new QWidget;
    auto* cg = new QGridLayout(cim);
    cg->setContentsMargins(0, 0, 0, 0);
    cg->addWidget(gy_cim_[0], 0, 0);
    cg->addWidget(gy_cim_[1], 0, 1, 1, 2);
    cg->addWidget(gy_cim_[2], 1, 0, 1, 2);
    cg->addWidget(gy_cim_[3], 1, 2);
    auto* hsor = new QHBoxLayout;
    for (int i = 4; i < 7; ++i) hsor->addWidget(gy_cim_[i]);
    cg->addLayout(hsor, 2, 0, 1, 3);
    cg->setColumnStretch(1, 2);
    cg->setColumnStretch(2, 1);
    auto* cimcimke = new QLabel("Címe");
    cimcimke->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cimcimke->setBuddy(gy_cim_[0]);
    f1->addRow(cimcimke, cim);
    ket->addLayout(f1, 1);
    ket->addSpacing(12);

    auto* jobb = new QVBoxLayout;
    auto* f2 = urlap();
    gy_minoseg_ = lista("gy_minoseg", employees::minoseg_lista());
    f2->addRow("Eltartott minősége", gy_minoseg_);
    gy_jogosult_ = lista("gy_jogosult", employees::jogosult_lista());
    f2->addRow("Jogosultság jogcíme", gy_jogosult_);
    gy_valtozas_ = new DatumMezo("gy_valtozas");
    f2->addRow("Változás dátuma", gy_valtozas_);
    gy_kedvezmeny_ = lista("gy_kedvezmeny", employees::kedvezmeny_lista());
    f2->addRow("Kedv. tipusa", gy_kedvezmeny_);
    gy_kedv_30_ = lista("gy_kedv_30", employees::kedv30_lista());
    f2->addRow("30 év alatti jogcím", gy_kedv_30_);
    for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_}) c->installEventFilter(this);
    jobb->addLayout(f2);

    auto* igeny = new QGroupBox("Érvényesítés módja");
    igeny->setObjectName("ervenyesites_modja");
    auto* f3 = urlap();
    igeny->setLayout(f3);
    egyedul_ = new QCheckBox("Egyedül");
    egyedul_->setObjectName("egyedul");
    kozosen_ = new QCheckBox("Közösen");
    kozosen_->setObjectName("kozosen");
    kizaro(egyedul_, {kozosen_});
    kizaro(kozosen_, {egyedul_});
    f3->addRow(egy_sorban({egyedul_, kozosen_}));
    tars_nev_ = szoveg("tars_nev", 40);
    f3->addRow("Társ név", tars_nev_);
    tars_ado_ = szamjegyek("tars_ado", 10);
    tars_ado_->setMaximumWidth(szelesseg(tars_ado_, "00000000000"));
    f3->addRow("Társ adójele", tars_ado_);
    cs_ossz_ = osszeg("cs_ossz");
    cs_ossz_->setMaximumWidth(szelesseg(cs_ossz_, "00 000 000 00"));
    f3->addRow("Érvényesítendő összeg Ft.", cs_ossz_);
    jobb->addWidget(igeny);
    ket->addLayout(jobb, 1);
    v->addLayout(ket);
    v->addStretch(1);

    auto* uj = gomb("Új", "gy_uj");
    auto* torles = gomb("Törlés", "gy_torles");
    auto* modositas = gomb("Módosítás", "gy_modositas");
    v->addLayout(gombsor({}, {uj, torles, modositas}));
    connect(uj, &QPushButton::clicked, this, &PersonScreen::gyerek_uj);
    connect(torles, &QPushButton::clicked, this, &PersonScreen::gyerek_torles);
    connect(modositas, &QPushButton::clicked, this, &PersonScreen::gyerek_modositas);
    connect(lapozo_, &QScrollBar::valueChanged, this, &PersonScreen::gyerek_mutatasa);
    return w;
}

// ---------------------------------------------------------------------------
// Opening and the grid

void PersonScreen::megnyit() {
    // Pick lists that other screens may have changed.
    telephely_->clear();
    for (const auto& h : employees::hely_lista(dir(), employees::HelyFajta::Telephely))
        telephely_->addItem(qs(trim(h.megnevezes)));
    telephely_->setCurrentIndex(-1);
    egyeb_modosito_->clear();
    for (const auto& t : reference::bermodosito_lista(dir().table_if_exists(reference::kCsoportoFile)))
        egyeb_modosito_->addItem(qs(reference::list_line(t)), t.kod);
    egyeb_modosito_->setCurrentIndex(-1);

    rendezes_ = "nev";
    kereso_->clear();
    rekord_.reset();
    lista_frissites(std::nullopt);
    fulek_->setCurrentIndex(kSzemelyi);
    betolt(true);
}

const store::DbfTable* PersonScreen::szemely() const {
    return app_.open() ? app_.ctx->data->table_if_exists(employees::kSzemelyFile) : nullptr;
}

void PersonScreen::lista_frissites(std::optional<std::size_t> kijelol) {
    const bool tiltva = betoltes_tiltva_;
    betoltes_tiltva_ = true;
    const store::DbfTable* t = szemely();
    std::vector<std::uint32_t> sorok;
    if (t) sorok = t->ordered(rendezes_);
    modell_->kiemelt_oszlop = rendezes_ == "nev" ? 0 : rendezes_ == "adojel" ? 1 : 2;
    modell_->sorok(t, std::move(sorok));
    int sor = kijelol ? modell_->sor(static_cast<std::uint32_t>(*kijelol)) : -1;
    if (sor < 0 && modell_->rowCount() > 0) sor = 0;
    if (sor >= 0) {
        dolgozok_->selectRow(sor);
        dolgozok_->scrollTo(modell_->index(sor, 0));
        rekord_ = modell_->rekord(sor);
    } else {
        rekord_.reset();
    }
    betoltes_tiltva_ = tiltva;
}

bool PersonScreen::kivalaszt(std::size_t rekord) {
    const int sor = modell_->sor(static_cast<std::uint32_t>(rekord));
    if (sor < 0) return false;
    dolgozok_->selectRow(sor);
    dolgozok_->scrollTo(modell_->index(sor, 0));
    return true;
}

void PersonScreen::sor_valtozott() {
    if (betoltes_tiltva_) return;
    const auto i = dolgozok_->currentIndex();
    if (i.isValid() && i.row() < modell_->rowCount()) rekord_ = modell_->rekord(i.row());
    else rekord_.reset();
    betolt(true);
}

void PersonScreen::rendez(int oszlop) {
    static const char* mezok[] = {"nev", "adojel", "cime"};
    if (oszlop < 0 || oszlop > 2) return;
    rendezes_ = mezok[oszlop];
    kereso_->clear();
    lista_frissites(rekord_);
}

void PersonScreen::keres(const QString& text) {
    const store::DbfTable* t = szemely();
    if (!t || text.trimmed().isEmpty()) return;
    if (const auto r = employees::employee_search(*t, rendezes_, ss(text.trimmed()))) kivalaszt(*r);
}

std::string PersonScreen::rekord_adojel() const {
    const auto* t = szemely();
    return t && rekord_ ? t->text(*rekord_, "adojel") : std::string();
}

int PersonScreen::rekord_sorsz() const {
    const auto* t = szemely();
    return t && rekord_ ? static_cast<int>(t->number(*rekord_, "sorsz")) : 0;
}

// ---------------------------------------------------------------------------
// The employee record

void PersonScreen::betolt(bool elso_ful) {
    const store::DbfTable* t = szemely();
    employees::DolgozoAdatok d;
    if (t && rekord_) d = employees::load_employee(*t, *rekord_);
    mutat(d);
    szerkeszto_elrejtese();
    modositok_betoltese();
    gyerekek_betoltese(0);
    if (elso_ful) fulek_->setCurrentIndex(kSzemelyi);
}

void PersonScreen::mutat(const employees::DolgozoAdatok& d) {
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

    telephely_->setCurrentIndex(d.telephely.empty() ? -1 : telephely_->findText(qs(d.telephely)));
    valaszt(alkalmaz_, employees::jogviszony_index(d.alkalmaz));
    jogviszony_valtozott();
    osszeg_be(alapber_, d.alapber);
    bertipus_->setCurrentIndex(bertipus_->findText(qs(d.bertipus)));
    minimal_tb_ki_->setChecked(d.minimal_tb_ki);
    berminimum_->setChecked(d.berminimum);
    feor_->setText(qs(d.feor));
    munkakor_->setText(qs(d.munkakor));
    belepes_->beallit(d.belepes);
    folyamatos_->beallit(d.folyamatos);
    kilepes_->beallit(d.kilepes);
    ki_mod_->setText(qs(d.ki_mod));
    szabi_->setText(qs(d.szabi));
    r_szabi_->setText(qs(d.r_szabi));
    munkaido_->setText(qs(d.munkaido));
    koltseg_->setText(employees::koltseghanyad_kell(d.alkalmaz) ? qs(d.koltseg) : QString());
    midokeret_honap_->setText(qs(d.midokeret_honap));
    midokeret_kezdet_->beallit(d.midokeret_kezdet);
    osszeg_be(kepzesi_, d.kepzesi);
    kepzesi_sz_->setText(qs(d.kepzesi_sz));

    valaszt(nyug_tip_, employees::ketjegyu_index(employees::nyugdij_lista(), d.nyug_tip));
    valaszt(kedv_tip_, employees::ketjegyu_index(employees::adokedvezmeny_lista(), d.kedv_tip));
    kedv_erv_->beallit(d.kedv_erv);
    elso_hazas_->setChecked(d.elso_hazas);
    osszeg_be(gy_osszeg_, d.gy_osszeg);
    atalany_[0]->setChecked(d.atalany == 45);
    atalany_[1]->setChecked(d.atalany == 80);
    atalany_[2]->setChecked(d.atalany == 90);
    ekho_->setCurrentIndex(d.ekho >= 0 && d.ekho < ekho_->count() ? d.ekho : -1);
    szjament_->setCurrentIndex(d.szjament >= 0 && d.szjament < szjament_->count() ? d.szjament : -1);

    egyedul_->setChecked(d.csaladi == "T");
    kozosen_->setChecked(d.csaladi == "R");
    tars_nev_->setText(qs(d.tars_nev));
    tars_ado_->setText(qs(d.tars_ado));
    osszeg_be(cs_ossz_, d.cs_ossz);
}

std::optional<employees::DolgozoAdatok> PersonScreen::gyujt() {
    // A date box holding text that is no date stops the save at that box.
    const std::pair<DatumMezo*, int> datumok[] = {{szul_datum_, kSzemelyi},       {belepes_, kMunkakori},
                                                  {folyamatos_, kMunkakori},      {kilepes_, kMunkakori},
                                                  {midokeret_kezdet_, kMunkakori}, {kedv_erv_, kModositok}};
    for (const auto& [m, ful] : datumok)
        if (!m->ervenyes()) {
            msg().warning("Hibás dátum: „" + ss(m->text()) + "” (éééé.HH.nn.)");
            fulek_->setCurrentIndex(ful);
            m->setFocus();
            return std::nullopt;
        }
    employees::DolgozoAdatok d;
    d.titulus = ss(titulus_->text());
    NameParts* nevek[3] = {&d.nev, &d.szul_nev, &d.anyja};
    QLineEdit** sorok[3] = {nev_, szul_nev_, anyja_};
    for (int s = 0; s < 3; ++s) {
        nevek[s]->csaladi = ss(sorok[s][0]->text());
        nevek[s]->utonev1 = ss(sorok[s][1]->text());
        nevek[s]->utonev2 = ss(sorok[s][2]->text());
    }
    d.szul_datum = szul_datum_->datum();
    d.szul_hely = ss(szul_hely_->text());
    d.adojel = ss(adojel_->text().trimmed());
    d.adoszam = ss(adoszam_->text());
    d.tajszam = ss(tajszam_->text());
    d.bankszamla = ss(bankszamla_->text());
    d.szep_bank = ss(szep_bank_->text());
    d.allamp = ss(allamp_->text());
    d.neme = ferfi_->isChecked() ? "F" : "N";
    std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                           &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) *cim[i] = ss(cim_[i]->text());
    d.e_mail = ss(e_mail_->text());
    d.telefon = ss(telefon_->text());

    d.telephely = valasztott(telephely_);
    d.alkalmaz = alkalmaz_->currentIndex() < 0 ? 0 : employees::jogviszony_kod(valasztott(alkalmaz_));
    d.alapber = szam(alapber_);
    d.bertipus = valasztott(bertipus_);
    d.minimal_tb_ki = minimal_tb_ki_->isChecked();
    d.berminimum = berminimum_->isChecked();
    d.feor = ss(feor_->text());
    d.munkakor = ss(munkakor_->text());
    d.belepes = belepes_->datum();
    d.folyamatos = folyamatos_->datum();
    d.kilepes = kilepes_->datum();
    d.ki_mod = ss(ki_mod_->text());
    d.szabi = ss(szabi_->text());
    d.r_szabi = ss(r_szabi_->text());
    d.munkaido = ss(munkaido_->text());
    d.koltseg = ss(koltseg_->text());
    d.midokeret_honap = ss(midokeret_honap_->text());
    d.midokeret_kezdet = midokeret_kezdet_->datum();
    d.kepzesi = szam(kepzesi_);
    d.kepzesi_sz = ss(kepzesi_sz_->text());

    d.nyug_tip = employees::ketjegyu_kod(valasztott(nyug_tip_));
    d.kedv_tip = employees::ketjegyu_kod(valasztott(kedv_tip_));
    d.kedv_erv = kedv_erv_->datum();
    d.elso_hazas = elso_hazas_->isChecked();
    d.gy_osszeg = szam(gy_osszeg_);
    d.atalany = atalany_[0]->isChecked() ? 45 : atalany_[1]->isChecked() ? 80 : atalany_[2]->isChecked() ? 90 : 0;
    d.ekho = std::max(0, ekho_->currentIndex());
    d.szjament = std::max(0, szjament_->currentIndex());

    d.csaladi = egyedul_->isChecked() ? "T" : kozosen_->isChecked() ? "R" : "N";
    d.cs_ossz = szam(cs_ossz_);
    d.tars_nev = ss(tars_nev_->text());
    d.tars_ado = ss(tars_ado_->text());
    return d;
}

void PersonScreen::uj() {
    std::size_t r = 0;
    if (!futtat([&] { r = employees::employee_new(dir()); })) return;
    rekord_ = r;
    lista_frissites(r);
    betolt(true);
    nev_[0]->setFocus();
}

void PersonScreen::rogzit() {
    const auto d = gyujt();
    if (!d) return;
    std::optional<std::size_t> rec = rekord_;
    int n = 0;
    try {
        if (rec) {
            n = employees::employee_save(dir(), *rec, *d, msg());
        } else {
            // Nothing listed yet: the record is made and saved as one change.
            const auto [r, s] = employees::employee_add(dir(), *d, msg());
            if (s != 0) rec = r;
            n = s;
        }
    } catch (const Refusal& e) {
        msg().warning(e.what());
        visszautasitas_helye(e.what());
        return;
    } catch (const std::exception& e) {
        msg().error(e.what());
        return;
    }
    if (n == 0) return;  // answered No: the new record stays blank
    const int ful = fulek_->currentIndex();
    lista_frissites(rec);
    betolt(false);
    fulek_->setCurrentIndex(ful);
}

// Where the user goes to correct what a refused save named.
void PersonScreen::visszautasitas_helye(const std::string& uzenet) {
    if (uzenet == "Átalány adózás esetén a alapbérnek 0-nak kell lenni") {
        fulek_->setCurrentIndex(kMunkakori);
        alapber_->setFocus();
    } else if (uzenet == "Az adójel megadása kötelező") {
        fulek_->setCurrentIndex(kSzemelyi);
        adojel_->setFocus();
    } else if (uzenet == "Adókedvezmény esetén a kedvezmény kezdetének megadása kötelező") {
        fulek_->setCurrentIndex(kModositok);
        kedv_erv_->beallit(Date{ctx().ev(), 1, 1});
        kedv_erv_->setFocus();
    } else if (uzenet == "Alapbér tipusának kiválasztása kötelező") {
        fulek_->setCurrentIndex(kMunkakori);
        bertipus_->setFocus();
    }
}

void PersonScreen::torol() {
    if (!rekord_) return;
    const int sor = dolgozok_->currentIndex().row();
    bool torolve = false;
    if (!futtat([&] { torolve = employees::employee_delete(dir(), *rekord_, msg(), ctx().ev_rovid); }) || !torolve)
        return;
    rekord_.reset();
    lista_frissites(std::nullopt);
    if (modell_->rowCount() > 0) {
        const int uj_sor = std::min(std::max(sor, 0), modell_->rowCount() - 1);
        dolgozok_->selectRow(uj_sor);
        rekord_ = modell_->rekord(uj_sor);
    }
    betolt(true);
}

void PersonScreen::szamol() {
    if (!szul_datum_->ervenyes() || !belepes_->ervenyes()) {
        msg().warning("Hibás dátum (éééé.HH.nn.)");
        return;
    }
    int napok = 0;
    if (futtat([&] { napok = employees::szabadsag_napok(szul_datum_->datum(), belepes_->datum(), ctx().ev()); }))
        szabi_->setText(QString::number(napok));
}

// The two number checks warn when the user leaves a box he has changed.
void PersonScreen::adojel_ellenorzes() {
    if (!adojel_->isModified()) return;
    adojel_->setModified(false);
    const std::string hiba = employees::adojel_hiba(ss(adojel_->text()));
    if (!hiba.empty()) msg().warning(hiba);
}

void PersonScreen::taj_ellenorzes() {
    if (!tajszam_->isModified()) return;
    tajszam_->setModified(false);
    const std::string hiba = employees::taj_hiba(ss(tajszam_->text()));
    if (!hiba.empty()) msg().warning(hiba);
}

namespace {
void figyelmeztetes(QWidget* szulo, const QString& szoveg) {
    QMessageBox box(QMessageBox::Warning, "Figyelmeztetés", szoveg, QMessageBox::Ok, szulo);
    box.setObjectName("uzenet");
    box.exec();
}
}  // namespace

void PersonScreen::koltseg_valtozott() {
    if (number_or_zero(ss(koltseg_->text())) > 50) {
        koltseg_->setText("50");
        figyelmeztetes(this, "A költség max. 50 % lehet");
    }
}

void PersonScreen::keret_valtozott() {
    const double honap = number_or_zero(ss(midokeret_honap_->text()));
    if (honap > 12) {
        QString t = midokeret_honap_->text();
        t.chop(1);
        midokeret_honap_->setText(t);
        msg().warning("Egy évben max, 12 hónap van");
    } else if (honap >= 1) {
        if (midokeret_kezdet_->text().trimmed().isEmpty()) midokeret_kezdet_->beallit(store::today());
    } else {
        midokeret_kezdet_->clear();
    }
}

void PersonScreen::jogviszony_valtozott() {
    const bool kell = employees::koltseghanyad_kell(
        alkalmaz_->currentIndex() < 0 ? 0 : employees::jogviszony_kod(valasztott(alkalmaz_)));
    munka_form_->setRowVisible(koltseg_, kell);
    if (!kell) koltseg_->clear();
}

bool PersonScreen::eventFilter(QObject* o, QEvent* e) {
    // Entering the empty allowance start proposes today's date.
    if (o == kedv_erv_ && e->type() == QEvent::FocusIn && kedv_erv_->text().trimmed().isEmpty())
        kedv_erv_->beallit(store::today());
    // Backspace empties a dependent's code list.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace)
        for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_})
            if (o == c) {
                c->setCurrentIndex(-1);
                msg().info("Adat nélküli rögzítés");
                return true;
            }
    return Screen::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Standing modifiers

void PersonScreen::modositok_betoltese(std::optional<int> kijelol) {
    modosito_lista_->clear();
    szerkeszto_elrejtese();
    const std::string adojel = rekord_adojel();
    const store::DbfTable* lev = app_.open() ? dir().table_if_exists(employees::kLevonasoFile) : nullptr;
    if (!lev || trim(adojel).empty()) return;
    for (const auto r : employees::relationship_modifiers(*lev, adojel, rekord_sorsz()))
        modosito_lista_->addItem(qs(trim(lev->text(r, "megnevezes"))));
    if (kijelol && *kijelol >= 1 && *kijelol <= modosito_lista_->count())
        modosito_lista_->setCurrentRow(*kijelol - 1);
}

void PersonScreen::szerkeszto_elrejtese() {
    szerkeszto_->hide();
    modositok_rogzitese_->show();
}

void PersonScreen::modosito_hozzaadasa() {
    if (egyeb_modosito_->currentIndex() < 0 || !rekord_) return;
    const int kod = egyeb_modosito_->currentData().toInt();
    std::optional<int> pozicio;
    if (!futtat([&] { pozicio = employees::modifier_add(dir(), rekord_adojel(), rekord_sorsz(), kod); })) return;
    if (!pozicio) return;  // no longer in the catalogue
    modositok_betoltese(*pozicio);
    m_hatarido_->clear();
}

void PersonScreen::modosito_megnyitasa() {
    const int sor = modosito_lista_->currentRow();
    const store::DbfTable* lev = dir().table_if_exists(employees::kLevonasoFile);
    if (sor < 0 || !lev) return;
    const auto rekordok = employees::relationship_modifiers(*lev, rekord_adojel(), rekord_sorsz());
    if (static_cast<std::size_t>(sor) >= rekordok.size()) return;
    const auto m = employees::load_modifier(*lev, rekordok[static_cast<std::size_t>(sor)]);
    szerkesztett_modosito_ = sor + 1;
    m_megnevezes_->setText(qs(m.megnevezes));
    if (auto* l = qobject_cast<QLabel*>(szerkeszto_form_->labelForField(m_mertek_)))
        l->setText(m.szazalekos ? "Mértéke %" : "Mértéke Ft.");
    delete m_mertek_->validator();
    m_mertek_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(m.szazalekos ? "[-0-9.]*" : "-?[0-9 \\x{00A0}]*"), m_mertek_));
    m_mertek_->setText(m.szazalekos ? qs(m.mertek) : csoportos(qs(m.mertek)));
    osszeg_be(m_minimum_, m.minimum);
    osszeg_be(m_maximum_, m.maximum);
    m_bankszamla_->setText(qs(m.bankszamla));
    m_hatarido_->beallit(m.hatarido);
    szerkeszto_->setTitle(qs(trim(m.megnevezes)));
    szerkeszto_->show();
    modositok_rogzitese_->hide();
    m_mertek_->setFocus();
    m_mertek_->selectAll();
}

void PersonScreen::modosito_rogzitese() {
    if (szerkesztett_modosito_ < 1) return;
    if (!m_hatarido_->ervenyes()) {
        msg().warning("Hibás dátum: „" + ss(m_hatarido_->text()) + "” (éééé.HH.nn.)");
        m_hatarido_->setFocus();
        return;
    }
    employees::ModositoAdatok m;
    m.megnevezes = ss(m_megnevezes_->text());
    m.mertek = szam(m_mertek_);
    m.minimum = szam(m_minimum_);
    m.maximum = szam(m_maximum_);
    m.bankszamla = ss(m_bankszamla_->text());
    m.hatarido = m_hatarido_->datum();
    bool megmaradt = true;
    const int pozicio = szerkesztett_modosito_;
    if (!futtat([&] {
            megmaradt = employees::modifier_save(dir(), rekord_adojel(), rekord_sorsz(), pozicio, m);
        }))
        return;
    szerkesztett_modosito_ = 0;
    modositok_betoltese(megmaradt ? std::optional<int>(pozicio) : std::nullopt);
}

void PersonScreen::modosito_torlese() {
    const int sor = modosito_lista_->currentRow();
    if (sor < 0) return;
    bool torolve = false;
    if (!futtat([&] {
            torolve = employees::modifier_delete(dir(), rekord_adojel(), rekord_sorsz(), sor + 1, msg());
        }))
        return;
    if (torolve) modositok_betoltese(std::min(sor + 1, modosito_lista_->count() - 1));
}

// ---------------------------------------------------------------------------
// Dependents

void PersonScreen::gyerekek_betoltese(int pozicio) {
    const store::DbfTable* t = szemely();
    const int n = t && rekord_ ? static_cast<int>(t->number(*rekord_, "eltartott")) : 0;
    eltartottak_szama_->setText(n > 0 ? QString::number(n) : QString());
    const QSignalBlocker tilt(lapozo_);
    lapozo_->setRange(0, std::max(0, n - 1));
    lapozo_->setValue(std::clamp(pozicio, 0, std::max(0, n - 1)));
    gyerek_mutatasa();
}

void PersonScreen::gyerek_uritese() {
    for (auto* e : {gy_adojel_, gy_nev_, gy_szul_hely_, gy_anyja_neve_}) e->clear();
    for (auto* e : gy_cim_) e->clear();
    gy_szul_datum_->clear();
    gy_valtozas_->clear();
    for (auto* c : {gy_minoseg_, gy_jogosult_, gy_kedvezmeny_, gy_kedv_30_}) c->setCurrentIndex(-1);
}

void PersonScreen::gyerek_mutatasa() {
    const store::DbfTable* t = szemely();
    const int n = t && rekord_ ? static_cast<int>(t->number(*rekord_, "eltartott")) : 0;
    const int k = lapozo_->value() + 1;
    pozicio_->setText(n >= 1 ? QString("%1/%2").arg(k).arg(n) : QString("0/0"));
    gyerek_uritese();
    const store::DbfTable* gy = app_.open() ? dir().table_if_exists(employees::kGyerekekFile) : nullptr;
    if (n < 1 || !gy) return;
    const auto rekordok = employees::eltartottak(*gy, rekord_adojel());
    if (static_cast<std::size_t>(k) > rekordok.size()) return;
    const auto d = employees::load_dependent(*gy, rekordok[static_cast<std::size_t>(k - 1)]);
    gy_adojel_->setText(qs(d.adojel));
    gy_nev_->setText(qs(d.nev));
    gy_szul_hely_->setText(qs(d.szul_hely));
    gy_anyja_neve_->setText(qs(d.anyja_neve));
    gy_szul_datum_->beallit(d.szul_datum);
    gy_valtozas_->beallit(d.valtozas);
    const std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                                 &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) gy_cim_[i]->setText(qs(*cim[i]));
    kod_szerint(gy_minoseg_, d.minoseg);
    kod_szerint(gy_jogosult_, d.jogosult);
    kod_szerint(gy_kedvezmeny_, d.kedvezmeny);
    kod_szerint(gy_kedv_30_, d.kedv_30);
}

void PersonScreen::gyerek_uj() {
    if (!rekord_) return;
    int pozicio = 0;
    if (!futtat([&] { pozicio = employees::dependent_add(dir(), *rekord_, valasztott(gy_kedvezmeny_)); })) return;
    gyerekek_betoltese(pozicio - 1);
    gy_adojel_->setFocus();
}

void PersonScreen::gyerek_modositas() {
    if (!rekord_) return;
    if (!gy_szul_datum_->ervenyes() || !gy_valtozas_->ervenyes()) {
        msg().warning("Hibás dátum (éééé.HH.nn.)");
        return;
    }
    employees::EltartottAdatok d;
    d.adojel = ss(gy_adojel_->text());
    d.nev = ss(gy_nev_->text());
    d.szul_hely = ss(gy_szul_hely_->text());
    d.anyja_neve = ss(gy_anyja_neve_->text());
    d.szul_datum = gy_szul_datum_->datum();
    d.valtozas = gy_valtozas_->datum();
    std::string* cim[7] = {&d.cime.irsz,    &d.cime.varos,  &d.cime.kozter_nev, &d.cime.kozter_jelleg,
                           &d.cime.hazszam, &d.cime.emelet, &d.cime.ajto};
    for (int i = 0; i < 7; ++i) *cim[i] = ss(gy_cim_[i]->text());
    d.minoseg = valasztott(gy_minoseg_);
    d.jogosult = valasztott(gy_jogosult_);
    d.kedvezmeny = valasztott(gy_kedvezmeny_);
    d.kedv_30 = valasztott(gy_kedv_30_);
    employees::CsaladiIgenyles igeny;
    igeny.csaladi = egyedul_->isChecked() ? "T" : kozosen_->isChecked() ? "R" : "N";
    igeny.cs_ossz = szam(cs_ossz_);
    igeny.tars_nev = ss(tars_nev_->text());
    igeny.tars_ado = ss(tars_ado_->text());
    const int pozicio = lapozo_->value();
    if (!futtat([&] { employees::dependent_save(dir(), *rekord_, pozicio + 1, d, igeny); })) return;
    gyerekek_betoltese(pozicio);
}

void PersonScreen::gyerek_torles() {
    const store::DbfTable* t = szemely();
    if (!t || !rekord_ || t->number(*rekord_, "eltartott") <= 0) return;
    const int pozicio = lapozo_->value();
    if (!futtat([&] { employees::dependent_delete(dir(), *rekord_, pozicio + 1); })) return;
    gyerekek_betoltese(pozicio);
}

}  // namespace ber::ui
